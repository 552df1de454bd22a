// braidor-cli history, diff with versions, restore and the device log, run as
// the real executable on a Modbus master configuration (product code 4).

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "cli/cli_runner.h"
#include "project/content_store.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// One header row and one enabled Holding Register row, separated by semicolons and ended with
// CRLF, imported below into the modbus-read table.
const char* kPollCsv =
    "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n"
    "Y;1;Holding Register;0;10;1000;3;0;;N;N;pump;\r\n";

// Keeps only lines that end in '\n', so text after the last newline is dropped: "a\nb" gives just
// "a", and an empty string gives no lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Every command of this fixture runs against the scratch home as product code 4. plant is the
// folder that new creates under PROJECTS.
struct HistoryHome : ::testing::Test {
    CliRun cli(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", "4"};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    // Demands an empty standard error as well as exit code 0, so any history notice, such as a
    // damaged history, fails the step.
    void run_ok(std::vector<std::string> words) {
        const CliRun run = cli(words);
        ASSERT_EQ(run.exit_code, 0) << run.err;
        ASSERT_EQ(run.err, "") << "no history notice";
    }
    // Four versions: two keys, a table, a compile.
    void four_saves() {
        // new records no version of its own; the first set becomes version 1, as the listing below
        // shows.
        run_ok({"new", "Plant"});
        run_ok({"set", "Plant", "PROFINET_IP4=5"});
        // The parameter file as it stood at version 1, kept so the restore test can compare
        // against it.
        par_v1 = read_file(plant / "ParGen.xml");
        write_file(home / "poll.csv", kPollCsv);
        run_ok({"import-csv", "Plant", "modbus-read", (home / "poll.csv").string()});
        run_ok({"set", "Plant", "PROFINET_IP4=6"});
        run_ok({"compile", "Plant"});
    }
    ScratchDir home;
    // This default member initialiser reads home, so home must stay declared before plant.
    fs::path plant = home / "PROJECTS" / "Plant";
    std::string par_v1;
};

TEST_F(HistoryHome, HistoryListsEverySaveNewestFirst) {
    four_saves();
    const CliRun listed = cli({"history", "Plant"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    const std::vector<std::string> lines = lines_of(listed.out);
    ASSERT_EQ(lines.size(), 4u) << listed.out;
    // The groups capture the version number, the command and the summary; the timestamp and the
    // tab-free field in between are only matched.
    const std::regex line(R"(^(\d+)\t\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t[^\t]+\t(braidor-cli [a-z-]+)\t(.*)$)");
    const std::vector<std::vector<std::string>> want = {
        {"4", "braidor-cli compile", "compiled; no change"},
        {"3", "braidor-cli set", "PROFINET_IP4: \"5\" -> \"6\""},
        {"2", "braidor-cli import-csv", ""},
        {"1", "braidor-cli set", "first version (1 file)"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(lines[i], parts, line)) << lines[i];
        EXPECT_EQ(parts[1], want[i][0]);
        EXPECT_EQ(parts[2], want[i][1]);
        // Version 2's summary is left empty in want and is checked by substring after the loop
        // instead.
        if (!want[i][2].empty()) {
            EXPECT_EQ(parts[3], want[i][2]);
        }
    }
    EXPECT_NE(lines[2].find("changes: modbus-read row 1"), std::string::npos) << lines[2];

    // Records without their summary (recorded before versions held one) list
    // the same lines, the summaries worked out by the compare.
    for (const auto& entry : fs::directory_iterator(plant / ".history" / "versions"))
        write_file(entry.path(),
                   std::regex_replace(read_file(entry.path()), std::regex("<Summary[^>]*>[^<]*</Summary>"), ""));
    // With every Summary element stripped from the stored records, the listing must not change, so
    // the summaries are worked out again from the versions themselves.
    const CliRun older = cli({"history", "Plant"});
    ASSERT_EQ(older.exit_code, 0) << older.err;
    EXPECT_EQ(older.out, listed.out);
    // Listing does not write the recomputed summary back into the record.
    EXPECT_EQ(read_file(plant / ".history" / "versions" / "3.xml").find("<Summary"), std::string::npos);
}

TEST_F(HistoryHome, DiffComparesVersionsWithTheOutputOfDiff) {
    four_saves();
    run_ok({"new", "Other"});
    struct Case {
        std::vector<std::string> words;
        int exit_code;
        std::string out;
    };
    // The exit codes follow diff's convention: 0 for equal, 1 for different, 2 for errors. Plant@3
    // equals the live project because the compile in version 4 changed no key.
    const std::vector<Case> cases = {
        {{"diff", "Plant@1", "Plant@3"}, 1, ""},
        {{"diff", "Plant@2", "Plant@3"}, 1, "PROFINET_IP4: \"5\" -> \"6\"\n"},
        {{"diff", "Plant@3", "Plant"}, 0, ""},
        {{"diff", "Plant", "Plant@2"}, 1, "PROFINET_IP4: \"6\" -> \"5\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[1] + " " + c.words[2]);
        const CliRun run = cli(c.words);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        if (!c.out.empty()) {
            EXPECT_EQ(run.out, c.out);
        }
    }
    // A version against another configuration reads as diff of two configurations.
    const CliRun now = cli({"diff", "Plant", "Other"});
    // Version 4 is the live state, so diffing it against Other must print exactly what diffing the
    // live project does.
    const CliRun newest = cli({"diff", "Plant@4", "Other"});
    EXPECT_EQ(newest.exit_code, 1);
    EXPECT_EQ(newest.out, now.out);
    const CliRun missing = cli({"diff", "Plant@9", "Plant"});
    // diff reports a missing version as code 2, while restore below reports the same case as code
    // 1.
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.err, "Version 9 does not exist in the history of Plant\n");
    const CliRun not_a_number = cli({"diff", "Plant@x", "Plant"});
    EXPECT_EQ(not_a_number.exit_code, 2);
    EXPECT_NE(not_a_number.err.find("NAME@N takes a version number"), std::string::npos);
}

TEST_F(HistoryHome, RestoreGivesTheVersionBackAsANewVersion) {
    four_saves();
    // The restore adds version 5 and leaves versions 1 to 4 in the history.
    const CliRun restored = cli({"restore", "Plant", "1"});
    ASSERT_EQ(restored.exit_code, 0) << restored.err;
    EXPECT_EQ(restored.out, "Version 1 restored as version 5\n");
    EXPECT_EQ(read_file(plant / "ParGen.xml"), par_v1);
    // The table added in version 2 is gone again, but the bin folder produced by compile remains.
    EXPECT_FALSE(fs::exists(plant / "ModbusM_SetAccess.xml")) << "version 1 had no table";
    EXPECT_TRUE(fs::exists(plant / "bin")) << "the bank files stay";
    const std::string top = lines_of(cli({"history", "Plant"}).out).front();
    EXPECT_TRUE(top.starts_with("5\t")) << top;
    EXPECT_NE(top.find("\tbraidor-cli restore, restore of version 1\t"), std::string::npos) << top;

    const CliRun missing = cli({"restore", "Plant", "9"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "Version 9 does not exist in the history of Plant\n");
    // A non-numeric version is a usage error with code 2, and the parameter file stays at version
    // 1.
    EXPECT_EQ(cli({"restore", "Plant", "first"}).exit_code, 2);
    EXPECT_EQ(read_file(plant / "ParGen.xml"), par_v1);
}

TEST_F(HistoryHome, SitesStartTheirOwnHistoryAndTheHistoryIsNeverCopied) {
    four_saves();
    // One site, North, with PROFINET_IP4 set to 11; sites builds it from Plant and compiles it.
    write_file(home / "sites.csv", "site;PROFINET_IP4;\r\nNorth;11;\r\n");
    run_ok({"sites", "Plant", (home / "sites.csv").string(), "--compile"});
    const std::vector<std::string> north = lines_of(cli({"history", "North"}).out);
    // North starts with only its own two entries, creation and compile, and none of Plant's four
    // versions.
    ASSERT_EQ(north.size(), 2u);
    EXPECT_NE(north[1].find("\tbraidor-cli sites\tfirst version (2 files)"), std::string::npos) << north[1];
    EXPECT_NE(north[0].find("\tbraidor-cli sites, compile\t"), std::string::npos) << north[0];
    // The history is neither a difference nor part of a compile.
    EXPECT_EQ(cli({"diff", "Plant", "North"}).out, "PROFINET_IP4: \"6\" -> \"11\"\n");
    EXPECT_EQ(cli({"diff", "Plant", "--bin"}).exit_code, 0);
}

TEST_F(HistoryHome, ADamagedHistoryIsSaidOnceAndTheSaveIsDone) {
    four_saves();
    // Overwriting the newest record with text that is not a record damages the history.
    write_file(plant / ".history" / "versions" / "4.xml", "not a record");
    const CliRun first = cli({"set", "Plant", "PROFINET_IP4=7"});
    EXPECT_EQ(first.exit_code, 0);
    EXPECT_NE(first.err.find("is damaged"), std::string::npos) << first.err;
    // The second save prints no notice because the damaged history was moved to
    // .history-damaged-1. A fresh history then holds just these two saves.
    const CliRun second = cli({"set", "Plant", "PROFINET_IP4=8"});
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(lines_of(cli({"history", "Plant"}).out).size(), 2u) << "a new history";
    EXPECT_TRUE(fs::is_directory(plant / ".history-damaged-1"));
}

TEST_F(HistoryHome, TheDeviceLogNamesWhatWasSentToWhichConverter) {
    four_saves();
    // Writes an Ethernet_Update shell script into the home that exits with the given status;
    // owner_all makes it executable.
    auto stand_in = [&](int exit_status) {
        write_file(home / "Ethernet_Update", "#!/bin/sh\nexit " + std::to_string(exit_status) + "\n");
        fs::permissions(home / "Ethernet_Update", fs::perms::owner_all);
    };
    stand_in(0);
    // job --start exits with 0 even when the updater fails, because the updater's status is logged
    // rather than passed on.
    ASSERT_EQ(cli({"job", "Plant", "--ip", "10.0.0.7", "--start"}).exit_code, 0);
    stand_in(3);
    ASSERT_EQ(cli({"job", "Plant", "--ip", "10.0.0.7", "--start"}).exit_code, 0);
    ASSERT_EQ(cli({"job", "Plant", "--ip", "10.0.0.8", "--start", "--no-conf"}).exit_code, 0);

    const CliRun log = cli({"history", "Plant", "--devices"});
    ASSERT_EQ(log.exit_code, 0) << log.err;
    const std::vector<std::string> lines = lines_of(log.out);
    std::vector<std::string> runs, files, converters;
    // The log holds run lines, each followed by tab-indented file lines, then an "On the
    // converters:" heading and one line per device address.
    bool after = false;
    for (const std::string& line : lines) {
        if (line == "On the converters:") after = true;
        else if (after) converters.push_back(line);
        else (line.starts_with("\t") ? files : runs).push_back(line);
    }
    ASSERT_EQ(runs.size(), 3u) << log.out;
    // The groups capture the run number, the device address, the configuration version and the
    // result text.
    const std::regex run(R"(^(\d)\t\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t[^\t]+\t([0-9.]+)\tproduct 4\tversion (\d)\t(.*)$)");
    // Newest first: the --no-conf run is run 3, and the failing status 3 is already in place for
    // runs 2 and 3.
    const std::vector<std::vector<std::string>> want = {
        {"3", "10.0.0.8", "4", "exit status 3"}, {"2", "10.0.0.7", "4", "exit status 3"},
        {"1", "10.0.0.7", "4", "exit status 0"}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        std::smatch parts;
        ASSERT_TRUE(std::regex_match(runs[i], parts, run)) << runs[i];
        for (int p = 0; p < 4; ++p) EXPECT_EQ(parts[p + 1], want[i][p]) << runs[i];
    }
    // Each run that sent the configuration names each bank file with its hash.
    ASSERT_FALSE(files.empty());
    for (const std::string& line : files) {
        // A file line is a tab, a path relative to the project, a tab and a hash. Searching from
        // position 1 skips the leading tab.
        const std::size_t tab = line.find('\t', 1);
        const std::string name = line.substr(1, tab - 1);
        EXPECT_TRUE(name.starts_with("bin/")) << line;
        // The hash must be the SHA-256 of the file as it is now on disk, which nothing has changed
        // since the sends.
        EXPECT_EQ(line.substr(tab + 1), project::sha256_hex(read_file(plant / name))) << line;
    }
    // There is one line per distinct address, so the two runs to the same device share a line.
    ASSERT_EQ(converters.size(), 2u) << log.out;
    EXPECT_TRUE(converters[0].starts_with("10.0.0.7\tversion 4\t")) << converters[0];
    // The second run to this address failed, so its line keeps the earlier run that succeeded.
    EXPECT_TRUE(converters[0].ends_with("\texit status 0")) << "the last run that succeeded";
    EXPECT_TRUE(converters[1].starts_with("10.0.0.8\tversion 4\t")) << converters[1];
}

}  // namespace
}  // namespace braidor::test
