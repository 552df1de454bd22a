/*
 * Checks whole-file reading and atomic writing. read_whole_file returns every byte or a failure,
 * and refuses a file larger than kLargestInputFile before reading it; load_xml_file refuses it
 * with the same message. write_file_atomically replaces the target as a whole through a temporary
 * file whose name starts with temporary_name_prefix(target) and then carries a process number and
 * a counter. A later save removes the target's temporaries left by ended processes, and old ones
 * of a running process, and keeps the rest. The last test kills saving children at random moments
 * to show that the target always holds one whole version.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/xml_file.h"
#include "support/test_support.h"

namespace braidor {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOfAFileAndRefusesWhatIsNoFile) {
    test::ScratchDir dir;
    // 200000 bytes with a NUL first and 0xFF last show that reading is binary and does not stop at
    // a NUL.
    std::string bytes(200000, 'x');
    bytes[0] = '\0';
    bytes.back() = '\xff';
    test::write_file(dir / "data.bin", bytes);
    test::write_file(dir / "empty.bin", "");
    // A folder named like an XML file must be refused because it is not a regular file.
    std::filesystem::create_directory(dir / "folder.xml");

    const auto read = read_whole_file(dir / "data.bin");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, bytes);
    const auto empty = read_whole_file(dir / "empty.bin");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, "");

    EXPECT_FALSE(read_whole_file(dir / "folder.xml").ok());
    EXPECT_FALSE(read_whole_file(dir / "missing.xml").ok());
}

// A file far larger than any the program reads is refused before it is
// read, by the whole-file reader and the XML loader alike (sparse: no disk).
TEST(ReadWholeFile, AFileLargerThanTheLimitIsRefusedUnread) {
    test::ScratchDir dir;
    const std::filesystem::path file = dir / "ParGen.xml";
    test::write_file(file, "<Par_Gen/>");
    EXPECT_FALSE(refuse_oversized(file));
    // One byte past the limit is enough to be refused; the message gives the size as 65 MB and the
    // limit as 64 MB.
    std::filesystem::resize_file(file, kLargestInputFile + 1);
    const std::string said = "ParGen.xml is 65 MB, more than any file the program reads (at most 64 MB); it is not read";
    const Result<std::string> read = read_whole_file(file);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.failure().message, said);
    pugi::xml_document doc;
    const XmlLoad loaded = load_xml_file(file, doc);
    // The XML loader reports the oversized file as malformed, with the same message.
    EXPECT_EQ(loaded.state, XmlLoadState::malformed);
    EXPECT_EQ(loaded.message, said);
    // A missing file is not reported as oversized.
    EXPECT_FALSE(refuse_oversized(dir / "missing.xml"));
}

TEST(WriteFileAtomically, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    test::ScratchDir dir;
    test::write_file(dir / "a.xml", "old contents that are longer");
    ASSERT_TRUE(write_file_atomically(dir / "a.xml", "new").ok());
    EXPECT_EQ(test::read_file(dir / "a.xml"), "new");
    // Only a.xml is left in the folder, so no temporary remains after the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

namespace fs = std::filesystem;

// Names of the files beside target that start with target's temporary-name prefix, meaning the
// temporaries of that target.
std::vector<std::string> temporaries_of(const fs::path& target) {
    std::vector<std::string> names;
    const std::string prefix = temporary_name_prefix(target);
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        const std::string name = entry.path().filename().string();
        // rfind starting at position 0 can only match at the start, so this is a prefix test.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// The number of a process that has ended and been reaped.
long ended_process() {
    // The child exits at once and is reaped before returning, so the returned number belongs to no
    // running process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(InterruptedSave, NextSaveRemovesOnlyTheTargetsStaleTemporaries) {
    test::ScratchDir dir;
    const fs::path target = dir / "bank.bin";
    const std::string dead = std::to_string(ended_process());
    // The parent of the test process is still running, so its number marks temporaries of a live
    // save.
    const std::string running = std::to_string(::getppid());
    // Temporaries of the target written by the ended process: target name, ".braidor-tmp-",
    // process number, "-" and a counter.
    const std::vector<std::string> stale = {"bank.bin.braidor-tmp-" + dead + "-1",
                                            "bank.bin.braidor-tmp-" + dead + "-27"};
    const std::vector<std::string> kept = {
        "bank.bin.braidor-tmp-" + running + "-3",  // a save of a running program
        "bank2.bin.braidor-tmp-" + dead + "-1",    // another target
        "bank.bin.braidor-tmp-x-1",                // not the pattern
        "bank.bin.braidor-tmp-" + dead + "-",      // not the pattern
        "bank.bin.tmp",
    };
    for (const auto& name : stale) test::write_file(dir / name, "half");
    for (const auto& name : kept) test::write_file(dir / name, "keep");
    const std::string old_running = "bank.bin.braidor-tmp-" + running + "-9";
    test::write_file(dir / old_running, "old");
    // Backdated two hours, so this temporary counts as stale even though its process is still
    // running, and must be removed.
    fs::last_write_time(dir / old_running, fs::file_time_type::clock::now() - std::chrono::hours(2));

    ASSERT_TRUE(write_file_atomically(target, "new").ok());

    EXPECT_EQ(test::read_file(target), "new");
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_FALSE(fs::exists(dir / old_running));
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST(InterruptedSave, AnEmptySaveLeavesAnEmptyFile) {
    test::ScratchDir dir;
    test::write_file(dir / "Braidor.xml", "old");
    ASSERT_TRUE(write_file_atomically(dir / "Braidor.xml", std::string_view{}).ok());
    EXPECT_EQ(test::read_file(dir / "Braidor.xml"), "");
    // An empty save still goes through a temporary and leaves none behind.
    EXPECT_EQ(temporaries_of(dir / "Braidor.xml"), std::vector<std::string>{});
}

// A child process saves the target and is killed at a random moment, a few
// hundred times: the target always holds one whole version, and the next save
// leaves no temporary file.
TEST(InterruptedSave, KilledSaveLeavesOldOrNewWholeFile) {
    test::ScratchDir dir;
    const fs::path target = dir / "bank.bin";
    // Sizes of 256 KiB and 192 KiB differ, so a partly written file matches neither version.
    const std::string first(256 * 1024, 'a');
    const std::string second(192 * 1024, 'b');
    ASSERT_TRUE(write_file_atomically(target, first).ok());

    auto save_in_child = [&](const std::string& bytes) {
        const pid_t child = ::fork();
        // The child exits with 0 only when its save succeeded; _exit ends it without running the
        // parent's exit handlers or flushing copied stream buffers.
        if (child == 0) ::_exit(write_file_atomically(target, bytes).ok() ? 0 : 1);
        return child;
    };

    // How long one whole save in a child takes, so that the kills spread over it.
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        const pid_t child = save_in_child(i % 2 ? first : second);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The average time of one save over five children, used to spread the kill delays.
    const auto one_save = (std::chrono::steady_clock::now() - started) / 5;
    ASSERT_TRUE(write_file_atomically(target, first).ok());

    // A fixed seed gives the same sequence of delays on every run.
    std::mt19937 random(20);
    // Delays range from zero to 1.5 times one save, so some kills land before the save starts and
    // some after it has ended.
    std::uniform_int_distribution<long long> delay_us(
        0, std::chrono::duration_cast<std::chrono::microseconds>(one_save).count() * 3 / 2);
    int left_behind = 0;
    int replaced = 0;
    std::string current = first;
    for (int round = 0; round < 300; ++round) {
        const std::string& next = current == first ? second : first;
        const pid_t child = save_in_child(next);
        const auto wait_until = std::chrono::steady_clock::now() + std::chrono::microseconds(delay_us(random));
        // The loop spins on the clock until the chosen moment, then sends the kill.
        while (std::chrono::steady_clock::now() < wait_until) {
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string seen = test::read_file(target);
        ASSERT_TRUE(seen == current || seen == next) << "round " << round << ": " << seen.size() << " bytes";
        if (seen == next) ++replaced;
        if (!temporaries_of(target).empty()) ++left_behind;

        // The version not seen is written next, so every round starts from a known whole file and
        // the following kill's save differs from it.
        current = seen == first ? second : first;
        ASSERT_TRUE(write_file_atomically(target, current).ok());
        // This save must also have removed any temporary that the killed child left.
        ASSERT_EQ(temporaries_of(target), std::vector<std::string>{}) << "round " << round;
    }
    // The kills landed before, during and after the saves.
    EXPECT_GT(left_behind, 0);
    // Some kills landed after the replacement and some before it, so both outcomes were reached.
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, 300);
}

}  // namespace
}  // namespace braidor
