// The history of a configuration: versions recorded by saves, restore,
// storage of unchanged files, damaged histories, killed saves, and the
// device log. Product code 4 (Modbus master): a parameter file and a table.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "params/parameter_file.h"
#include "params/variant_parameters.h"
#include "project/content_store.h"
#include "project/device_log.h"
#include "project/history.h"
#include "project/history_compare.h"
#include "support/test_support.h"

namespace braidor::project {
namespace {
namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// Every test records versions of this one product. parameter_text and table_text build its two
// files.
constexpr int kProduct = 4;

// The parameter file of a new project with PROFINET_IP4 set to ip4.
std::string parameter_text(int ip4) {
    // Loading from a path that does not exist gives a new project's values. The regex then
    // rewrites only the PROFINET_IP4 text, so two results differ in that one key, as the expected
    // summaries need.
    const params::LoadedParameters defaults =
        params::load_parameters(*params::variant_parameters(kProduct), "/nonexistent/ParGen.xml");
    return std::regex_replace(params::parameter_file_text(defaults.values), std::regex("<PROFINET_IP4>[^<]*<"),
                              "<PROFINET_IP4>" + std::to_string(ip4) + "<");
}

// The Slave_ID is the only attribute that varies, which gives summaries such as modbus-read row 1
// Slave_ID.
std::string table_text(int slave) {
    return "<EtherNetIP_to_Modbus><Modbus_Read><row Enable=\"Y\" Slave_ID=\"" + std::to_string(slave) +
           "\" Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" "
           "Position=\"0\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"pump\"/></Modbus_Read><Modbus_Write/>"
           "</EtherNetIP_to_Modbus>";
}

// Entries of the objects folder are counted, except names that carry the temporary-file marker.
// Each bool from the find test adds 0 or 1.
int object_count(const fs::path& project) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(history_folder(project) / "objects"))
        count += entry.path().filename().string().find(".braidor-tmp-") == std::string::npos;
    return count;
}

// Takes the recorded summaries out of every version record, as in a history
// recorded before versions held them.
void strip_summaries(const fs::path& project) {
    // Both the paired and the self-closing form of Summary are removed from every record.
    for (const auto& entry : fs::directory_iterator(history_folder(project) / "versions"))
        write_file(entry.path(),
                   std::regex_replace(read_file(entry.path()), std::regex("<Summary[^>]*>[^<]*</Summary>|<Summary[^>]*/>"), ""));
}

struct Project : ::testing::Test {
    Project() { fs::create_directories(folder / "bin"); }
    // The file is written before record_version runs. The kind defaults to a save.
    RecordOutcome save(const std::string& file, const std::string& bytes, VersionKind kind = VersionKind::save) {
        write_file(folder / file, bytes);
        return record_version(kProduct, folder, "test", kind);
    }
    // Every file of the configuration (the history aside) by name.
    std::map<std::string, std::string> files_now() const {
        std::map<std::string, std::string> files;
        // Names are relative and in generic form, such as bin/bank.bin. The .history prefix also
        // leaves out .history-damaged-1.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).generic_string();
            if (entry.is_regular_file() && !name.starts_with(".history")) files[name] = read_file(entry.path());
        }
        return files;
    }
    test::ScratchDir home;
    // home must stay declared before folder, because this initializer reads home and members are
    // initialized in declaration order.
    fs::path folder = home / "Plant";
};

// A step of a save sequence: write a file (empty name: none), remove one, and
// record a save or a compile.
struct Step {
    const char* write;
    std::string bytes;
    const char* remove;
    VersionKind kind;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    // The files of each version, and each version's summary, oldest first.
    std::vector<std::vector<std::string>> files;
    std::vector<std::string> summaries;
    // The number of stored objects expected after all the steps.
    int objects;
};

TEST_F(Project, SaveSequencesGiveTheExpectedVersions) {
    const VersionKind save = VersionKind::save, compile = VersionKind::compile;
    const std::string table = "ModbusM_SetAccess.xml";
    // The object counts follow distinct contents. An unchanged save adds nothing and so stays at
    // 1, while parameter texts 5 and 6 plus a bank file make 3. An empty summary is left
    // unchecked.
    const std::vector<SequenceCase> cases = {
        {"one save", {{"ParGen.xml", parameter_text(5), nullptr, save}}, {{"ParGen.xml"}}, {"first version (1 file)"}, 1},
        {"a save without change",
         {{"ParGen.xml", parameter_text(5), nullptr, save}, {"ParGen.xml", parameter_text(5), nullptr, save}},
         {{"ParGen.xml"}, {"ParGen.xml"}},
         {"first version (1 file)", "no change"},
         1},
        {"a changed key",
         {{"ParGen.xml", parameter_text(5), nullptr, save}, {"ParGen.xml", parameter_text(7), nullptr, save}},
         {{"ParGen.xml"}, {"ParGen.xml"}},
         {"first version (1 file)", "PROFINET_IP4: \"5\" -> \"7\""},
         2},
        {"a table saved, then changed",
         {{"ParGen.xml", parameter_text(5), nullptr, save},
          {table.c_str(), table_text(1), nullptr, save},
          {table.c_str(), table_text(2), nullptr, save}},
         {{"ParGen.xml"},
          {"ModbusM_SetAccess.xml", "ParGen.xml"},
          {"ModbusM_SetAccess.xml", "ParGen.xml"}},
         {"first version (1 file)", "", "modbus-read row 1 Slave_ID: \"1\" -> \"2\""},
         3},
        {"a compile holds the bank files, a later save does not",
         {{"ParGen.xml", parameter_text(5), nullptr, save},
          {"bin/bank.bin", std::string("\x01\x02\x00\x03", 4), nullptr, compile},
          {"ParGen.xml", parameter_text(6), nullptr, save}},
         {{"ParGen.xml"}, {"ParGen.xml", "bin/bank.bin"}, {"ParGen.xml"}},
         {"first version (1 file)", "compiled; no change", "PROFINET_IP4: \"5\" -> \"6\""},
         3},
        {"a removed table",
         {{table.c_str(), table_text(1), nullptr, save}, {nullptr, "", table.c_str(), save}},
         {{"ModbusM_SetAccess.xml"}, {}},
         {"first version (1 file)", ""},
         1},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty folder. This also removes the history of the previous
        // case.
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        for (const Step& step : c.steps) {
            if (step.write) write_file(folder / step.write, step.bytes);
            if (step.remove) fs::remove(folder / step.remove);
            // An empty notice means no damaged history was reported.
            EXPECT_EQ(record_version(kProduct, folder, "test", step.kind).notice, "");
        }
        const HistoryRead history = read_history(folder);
        EXPECT_TRUE(history.problems.empty());
        ASSERT_EQ(history.versions.size(), c.files.size());
        const std::vector<VersionLine> lines = version_lines(kProduct, folder, history);
        for (std::size_t v = 0; v < c.files.size(); ++v) {
            const Version& version = history.versions[v];
            EXPECT_EQ(version.number, static_cast<int>(v + 1));
            EXPECT_EQ(version.source, "test");
            EXPECT_EQ(version.user, current_user());
            std::vector<std::string> names;
            for (const VersionFile& file : version.files) names.push_back(file.name);
            // The expected names are sorted before the comparison, which matches the version's own
            // file order.
            std::vector<std::string> want = c.files[v];
            std::sort(want.begin(), want.end());
            EXPECT_EQ(names, want) << "version " << version.number;
            // Newest first.
            const VersionLine& line = lines[c.files.size() - 1 - v];
            EXPECT_EQ(line.version.number, version.number);
            if (!c.summaries[v].empty()) {
                EXPECT_EQ(line.summary, c.summaries[v]) << "version " << version.number;
            }
        }
        EXPECT_EQ(object_count(folder), c.objects);
        // A kept summary is the one listed again.
        const std::vector<VersionLine> again = version_lines(kProduct, folder, history);
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(again[i].summary, lines[i].summary);

        // Every summary was recorded with its version and equals the one the
        // compare gives for a history whose records hold none; that one is
        // pending until computed, then kept.
        for (const Version& version : history.versions) EXPECT_TRUE(version.summary) << version.number;
        // With the summaries stripped, every line lists as pending until version_lines computes
        // it. The computed summaries must equal the recorded ones, and later listings show them as
        // kept.
        strip_summaries(folder);
        const HistoryRead older = read_history(folder);
        for (const VersionLine& line : listed_versions(folder, older)) EXPECT_TRUE(line.pending) << line.version.number;
        const std::vector<VersionLine> compared = version_lines(kProduct, folder, older);
        ASSERT_EQ(compared.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(compared[i].pending);
            EXPECT_EQ(compared[i].summary, lines[i].summary) << "version " << lines[i].version.number;
        }
        for (const VersionLine& line : listed_versions(folder, older)) EXPECT_FALSE(line.pending) << "kept";
    }
}

TEST_F(Project, RestoringAnyVersionGivesItsFilesByteForByte) {
    std::vector<std::map<std::string, std::string>> saved;
    const std::string table = "ModbusM_SetAccess.xml";
    // ASSERT inside the lambda only returns from the lambda. Each outcome must have no notice and
    // the next number, and the files are then snapshotted.
    auto keep = [&](RecordOutcome outcome) {
        ASSERT_EQ(outcome.notice, "");
        ASSERT_EQ(outcome.version, static_cast<int>(saved.size() + 1));
        saved.push_back(files_now());
    };
    keep(save("ParGen.xml", parameter_text(1)));
    keep(save(table, table_text(3)));
    // The explicit length keeps every byte, including those after an embedded NUL, which a plain
    // char pointer would cut off.
    keep(save("bin/bank.bin", std::string("\x00\xff\x10", 3), VersionKind::compile));
    keep(save("ParGen.xml", parameter_text(2)));
    fs::remove(folder / table);
    // With the kind argument left out, this records the removal of the table.
    keep(record_version(kProduct, folder, "test"));
    keep(save("ParGen.xml", ""));  // an empty file is a file too

    for (int number = 1; number <= static_cast<int>(saved.size()); ++number) {
        SCOPED_TRACE(number);
        const std::size_t versions_before = read_history(folder).versions.size();
        const auto restored = restore_version(kProduct, folder, number, "test");
        ASSERT_TRUE(restored.ok()) << restored.failure().message;
        EXPECT_EQ(restored->notice, "");
        // Versions are numbered from 1, so version N's snapshot sits at index N - 1.
        std::map<std::string, std::string> want = saved[number - 1];
        std::map<std::string, std::string> now = files_now();
        // A save version leaves the bank files as they are.
        if (!want.contains("bin/bank.bin")) {
            now.erase("bin/bank.bin");
        }
        EXPECT_EQ(now, want);
        const HistoryRead history = read_history(folder);
        // Each restore is recorded as one new version, whose source names the version restored.
        ASSERT_EQ(history.versions.size(), versions_before + 1) << "the restore is one new version";
        EXPECT_EQ(history.versions.back().source, "test, restore of version " + std::to_string(number));
    }

    // A version that does not exist is refused and nothing changes.
    const auto before = files_now();
    const auto missing = restore_version(kProduct, folder, 99, "test");
    ASSERT_FALSE(missing.ok());
    // The message names the configuration folder by its last path part.
    EXPECT_EQ(missing.failure().message, "Version 99 does not exist in the history of Plant");
    EXPECT_EQ(files_now(), before);
}

TEST_F(Project, EditsNotYetRecordedAreKeptBeforeARestore) {
    save("ParGen.xml", parameter_text(1));
    save("ParGen.xml", parameter_text(2));
    write_file(folder / "ParGen.xml", parameter_text(9));  // changed by hand, never recorded
    // The hand edit is recorded first as version 3, which is versions[2]. The restore itself then
    // becomes version 4.
    const auto restored = restore_version(kProduct, folder, 1, "test");
    ASSERT_TRUE(restored.ok()) << restored.failure().message;
    const HistoryRead history = read_history(folder);
    ASSERT_EQ(history.versions.size(), 4u);
    EXPECT_EQ(history.versions[2].source, "test, before restoring version 1");
    EXPECT_EQ(*version_file_bytes(folder, history.versions[2].files[0]), parameter_text(9));
    EXPECT_EQ(read_file(folder / "ParGen.xml"), parameter_text(1));
}

TEST_F(Project, UnchangedFilesAreStoredOnce) {
    // A large table that never changes and a parameter file that changes on
    // every save: the table is stored once, compressed.
    std::string rows;
    // The repeated slave numbers make the text very compressible.
    for (int i = 0; i < 1000; ++i) rows += table_text(i % 200 + 1);
    write_file(folder / "ModbusM_SetAccess.xml", rows);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(save("ParGen.xml", parameter_text(i)).notice, "");
    // There are 50 distinct parameter texts plus the single stored table.
    EXPECT_EQ(object_count(folder), 51);
    const HistoryRead history = read_history(folder);
    // Files are ordered by name, so the table comes before ParGen.xml.
    const VersionFile& table = history.versions.front().files.front();
    ASSERT_EQ(table.name, "ModbusM_SetAccess.xml");
    // The stored object must be under a tenth of the raw size, which shows the table was
    // compressed.
    EXPECT_LT(fs::file_size(history_folder(folder) / "objects" / table.sha256), rows.size() / 10);
    // Every version refers to the same stored table entry.
    for (const Version& version : history.versions) EXPECT_EQ(version.files.front(), table);
}

struct Damage {
    const char* name;
    // Damages the project's history, given its newest version as read back.
    void (*apply)(const fs::path& project, const Version& newest);
};

TEST_F(Project, ADamagedHistoryIsReportedOnceAndANewOneStartsBesideIt) {
    const std::vector<Damage> damages = {
        {"newest record not XML",
         [](const fs::path& p, const Version& v) {
             write_file(history_folder(p) / "versions" / (std::to_string(v.number) + ".xml"), "<Version");
         }},
        {"newest record names a file outside the configuration",
         [](const fs::path& p, const Version& v) {
             // The record is rewritten so that its file name climbs out of the folder while
             // keeping a real object hash.
             write_file(history_folder(p) / "versions" / (std::to_string(v.number) + ".xml"),
                        "<Version number=\"" + std::to_string(v.number) +
                            "\" kind=\"save\"><File name=\"../../evil\" size=\"1\" sha256=\"" + v.files[0].sha256 +
                            "\"/></Version>");
         }},
        {"a stored file missing",
         [](const fs::path& p, const Version& v) { fs::remove(history_folder(p) / "objects" / v.files[0].sha256); }},
        {"history is a file",
         [](const fs::path& p, const Version&) {
             fs::remove_all(history_folder(p));
             write_file(history_folder(p), "x");
         }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        save("ParGen.xml", parameter_text(1));
        save("ParGen.xml", parameter_text(2));
        // The two saves above give two versions, and the damage is aimed at the second.
        damage.apply(folder, read_history(folder).versions.back());

        // The save still succeeds. The old history is moved aside, a new one starts at version 1,
        // and the notice names both facts.
        const RecordOutcome first = save("ParGen.xml", parameter_text(3));
        EXPECT_EQ(first.version, 1) << "a new history";
        EXPECT_NE(first.notice.find("is damaged"), std::string::npos) << first.notice;
        EXPECT_NE(first.notice.find(".history-damaged-1"), std::string::npos) << first.notice;
        EXPECT_TRUE(fs::exists(folder / ".history-damaged-1"));
        EXPECT_EQ(read_file(folder / "ParGen.xml"), parameter_text(3)) << "the save is done";
        // The second save continues the new history, and the damage is not reported again.
        const RecordOutcome second = save("ParGen.xml", parameter_text(4));
        EXPECT_EQ(second.version, 2);
        EXPECT_EQ(second.notice, "") << "reported once";
    }
}

TEST_F(Project, ADamagedOlderEntryIsListedAndDoesNotBlockASave) {
    save("ParGen.xml", parameter_text(1));
    save("ParGen.xml", parameter_text(2));
    // The record of version 1 becomes unreadable while version 2 stays whole.
    write_file(history_folder(folder) / "versions" / "1.xml", "garbage");
    const RecordOutcome recorded = save("ParGen.xml", parameter_text(3));
    EXPECT_EQ(recorded.version, 3);
    EXPECT_EQ(recorded.notice, "");
    const HistoryRead history = read_history(folder);
    ASSERT_EQ(history.problems.size(), 1u);
    EXPECT_NE(history.problems[0].find("Version 1 of the history cannot be read"), std::string::npos);
    ASSERT_EQ(history.versions.size(), 2u);
    // Lines are newest first, so back() is version 2. With version 1 unreadable, it has no
    // predecessor.
    EXPECT_EQ(version_lines(kProduct, folder, history).back().summary, "first version (1 file)");
    // A damaged stored file refuses the restore of its version, before anything is written.
    write_file(history_folder(folder) / "objects" / history.versions[0].files[0].sha256, "not zlib");
    const auto refused = restore_version(kProduct, folder, 2, "test");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.failure().message.find("is damaged"), std::string::npos);
    EXPECT_EQ(read_file(folder / "ParGen.xml"), parameter_text(3));
}

TEST_F(Project, AKilledSaveLeavesTheFilesAndTheHistoryConsistent) {
    // A child saves and records versions in a loop and is killed at a moment
    // that differs from round to round; afterwards every version reads back
    // whole and the file is the newest version or the save after it.
    save("ParGen.xml", parameter_text(0));
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::smatch before;
        const std::string before_text = read_file(folder / "ParGen.xml");
        ASSERT_TRUE(std::regex_search(before_text, before, std::regex("<PROFINET_IP4>([0-9]+)<")));
        // Numbering continues from the current file, so every round writes texts not seen before.
        const int start = std::stoi(before[1]) + 1;
        // The child writes both files and records without end until it is killed. It never returns
        // into the test.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = start;; ++i) {
                (void)write_file_atomically(folder / "ParGen.xml", parameter_text(i));
                (void)write_file_atomically(folder / "ModbusM_SetAccess.xml", table_text(i));
                record_version(kProduct, folder, "child");
            }
        }
        // The delay grows each round. Round 0 waits 3000 µs and round 11 waits 21700 µs, which
        // moves the moment of the kill.
        usleep(static_cast<useconds_t>(3000 + round * 1700));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        const HistoryRead history = read_history(folder);
        // The streamed message is only evaluated on failure, so front() is read only when problems
        // is non-empty.
        EXPECT_TRUE(history.problems.empty()) << history.problems.front();
        for (const Version& version : history.versions)
            for (const VersionFile& file : version.files)
                EXPECT_TRUE(version_file_bytes(folder, file).ok()) << version.number << " " << file.name;
        // The file is whole: the newest version's or the one saved after it.
        const std::string now = read_file(folder / "ParGen.xml");
        std::smatch ip;
        ASSERT_TRUE(std::regex_search(now, ip, std::regex("<PROFINET_IP4>([0-9]+)<")));
        const int saved = std::stoi(ip[1]);
        // The file must be exactly one whole text, never a mix of two writes.
        EXPECT_EQ(now, parameter_text(saved));
        const Version& newest = history.versions.back();
        // ModbusM_SetAccess.xml sorts first, so back() is the parameter file.
        const std::string recorded = *version_file_bytes(folder, newest.files.back());
        // The child may have been killed after writing the file but before recording it. The
        // newest version then holds the text before.
        EXPECT_TRUE(recorded == now || parameter_text(saved - 1) == recorded) << "version " << newest.number;
        // After the kill, the history still accepts a new version.
        const RecordOutcome next = record_version(kProduct, folder, "test");
        EXPECT_EQ(next.notice, "");
        EXPECT_GT(next.version, 0);
    }
}

TEST_F(Project, VersionsCompareWithEachOtherAndWithTheFilesNow) {
    save("ParGen.xml", parameter_text(1));
    save("ParGen.xml", parameter_text(2));
    write_file(folder / "ParGen.xml", parameter_text(3));
    const auto versions = compare_history_sides(kProduct, {folder, 1}, {folder, 2});
    ASSERT_TRUE(versions.ok()) << versions.failure().message;
    ASSERT_EQ(versions->size(), 1u);
    EXPECT_EQ(difference_line(versions->front()), "PROFINET_IP4: \"1\" -> \"2\"");
    // A side whose version is nullopt stands for the files as they are now.
    const auto with_now = compare_history_sides(kProduct, {folder, 1}, {folder, std::nullopt});
    ASSERT_TRUE(with_now.ok());
    EXPECT_EQ(difference_line(with_now->front()), "PROFINET_IP4: \"1\" -> \"3\"");
    const auto missing = compare_history_sides(kProduct, {folder, 7}, {folder, std::nullopt});
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().message, "Version 7 does not exist in the history of Plant");
    // The history itself is not part of what a compare reads.
    test::ScratchDir other;
    // Only the parameter file is copied. An empty result proves that the .history folder of folder
    // was not compared.
    fs::copy(folder / "ParGen.xml", other / "ParGen.xml");
    const auto same = compare_configurations(kProduct, folder, other.path());
    ASSERT_TRUE(same.ok());
    EXPECT_TRUE(same->empty());
    // A version that cannot be read is named, not the scratch folder it was read from.
    save("ParGen.xml", "<Par_Gen");
    const auto unreadable = compare_history_sides(kProduct, {folder, 1}, {folder, 3});
    ASSERT_FALSE(unreadable.ok());
    EXPECT_TRUE(unreadable.failure().message.starts_with("The parameter file of version 3 of Plant cannot be read ("))
        << unreadable.failure().message;
}

TEST_F(Project, TheDeviceLogNamesTheVersionSentToEachConverter) {
    save("ParGen.xml", parameter_text(1));
    // The compile records the bank file as a new version.
    const RecordOutcome compiled = save("bin/bank.bin", "bank one", VersionKind::compile);
    const std::vector<std::string> sent = bank_files_to_send(folder);
    EXPECT_EQ(sent, std::vector<std::string>{"bin/bank.bin"});
    // Each send is logged with the version holding those bank bytes, whatever its exit status.
    EXPECT_EQ(record_device_send(kProduct, folder, "192.168.1.10", sent, "exit status 0").version, compiled.version);
    EXPECT_EQ(record_device_send(kProduct, folder, "192.168.1.11", sent, "exit status 3").version, compiled.version);
    // Bank files that no version holds are recorded as a version first.
    write_file(folder / "bin" / "bank.bin", "bank two");
    // The bank file's bytes have changed, so the send first records a version with the source
    // Update Device.
    const RecordOutcome unrecorded = record_device_send(kProduct, folder, "192.168.1.10", sent, "exit status 0");
    EXPECT_EQ(unrecorded.notice, "");
    EXPECT_EQ(unrecorded.version, compiled.version + 1);
    EXPECT_EQ(read_history(folder).versions.back().source, "Update Device");
    // This fourth send to the first address did not start.
    record_device_send(kProduct, folder, "192.168.1.10", sent, "not started");

    const DeviceLog log = read_device_log(folder);
    EXPECT_TRUE(log.problems.empty());
    ASSERT_EQ(log.sends.size(), 4u);
    const DeviceSend& first = log.sends[0];
    EXPECT_EQ(first.address, "192.168.1.10");
    EXPECT_EQ(first.product_code, kProduct);
    EXPECT_EQ(first.user, current_user());
    ASSERT_EQ(first.files.size(), 1u);
    // The send stores each file's hash, which is the hash of the bytes sent.
    EXPECT_EQ(first.files[0].sha256, sha256_hex("bank one"));
    const auto on_converters = last_sent_per_address(log);
    ASSERT_EQ(on_converters.size(), 2u);
    // For the first address the last send did not start, so the third send, the newest that
    // succeeded, is taken.
    EXPECT_EQ(on_converters.at("192.168.1.10").version, unrecorded.version) << "the newest run that succeeded";
    // The second address never had a successful run, so its only send is reported with its status.
    EXPECT_EQ(on_converters.at("192.168.1.11").status, "exit status 3") << "no run succeeded";
}

TEST(ContentStoreTest, FilesComeBackOnlyWhenWhole) {
    test::ScratchDir home;
    const ContentStore store(home.path());
    // sha256_hex is checked against the standard SHA-256 of "abc".
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The cases are empty, small and large contents. Each is read back with its exact size, and
    // any other size is refused.
    for (const std::string& bytes : {std::string(), std::string("abc"), std::string(100000, 'x')}) {
        const std::string hash = sha256_hex(bytes);
        ASSERT_TRUE(store.put(hash, bytes).ok());
        EXPECT_EQ(*store.get(hash, bytes.size()), bytes);
        EXPECT_FALSE(store.get(hash, bytes.size() + 1).ok()) << "another size";
    }
    // A hash that was never stored is refused.
    EXPECT_FALSE(store.get(sha256_hex("never stored"), 12).ok());
}

}  // namespace
}  // namespace braidor::project
