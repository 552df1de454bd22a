// Two writers of one configuration at once, run as the real executable: the
// configuration lock makes them take turns, so no change is lost and the
// bank files of the bin folder always come from one compile.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <thread>

#include <unistd.h>

#include "app/configuration_lock.h"
#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

struct TwoWriters : ::testing::Test {
    TwoWriters() { fs::create_directories(project / "bin"); }
    CliRun cli(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", "9"};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    // Both at once, each on its own thread.
    std::pair<CliRun, CliRun> together(std::vector<std::string> a, std::vector<std::string> b) {
        auto first = std::async(std::launch::async, [&] { return cli(a); });
        auto second = std::async(std::launch::async, [&] { return cli(b); });
        return {first.get(), second.get()};
    }
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
};

TEST_F(TwoWriters, TwoSetsOnDifferentKeysBothSurviveEveryRound) {
    for (int round = 1; round <= 40; ++round) {
        SCOPED_TRACE(round);
        const std::string in = std::to_string(round), out = std::to_string(100 + round);
        const auto [a, b] = together({"set", "Plant1", "PROFINET_NB_IN=" + in}, {"set", "Plant1", "PROFINET_NB_OUT=" + out});
        ASSERT_EQ(a.exit_code, 0) << a.err;
        ASSERT_EQ(b.exit_code, 0) << b.err;
        const CliRun shown = cli({"show", "Plant1"});
        ASSERT_NE(shown.out.find("\nPROFINET_NB_IN=" + in + "\n"), std::string::npos) << shown.out;
        ASSERT_NE(shown.out.find("\nPROFINET_NB_OUT=" + out + "\n"), std::string::npos) << shown.out;
    }
    EXPECT_FALSE(fs::exists(app::lock_file_of(project)));
}

// Two parameter files whose compiles differ in both bank files.
constexpr const char* kVersions[] = {"PROFINET_NB_IN=11", "PROFINET_NB_IN=22"};

TEST_F(TwoWriters, TwoCompilesLeaveBankFilesOfOneRunWhileTheParameterFileIsReplaced) {
    const fs::path parameters = project / "ParGen.xml";
    std::string files[2];
    std::pair<std::string, std::string> banks[2];
    for (int v = 0; v < 2; ++v) {
        ASSERT_EQ(cli({"set", "Plant1", kVersions[v]}).exit_code, 0);
        ASSERT_EQ(cli({"compile", "Plant1"}).exit_code, 0);
        files[v] = read_file(parameters);
        banks[v] = {read_file(project / "bin" / "bank.bin"), read_file(project / "bin" / "bank_K64.bin")};
    }
    ASSERT_NE(banks[0].first, banks[1].first);
    ASSERT_NE(banks[0].second, banks[1].second) << "the two versions must differ in both files";

    // Another process replaces the parameter file by a rename, over and over.
    std::atomic<bool> done{false};
    std::thread replacer([&] {
        for (int n = 0; !done; ++n) {
            const fs::path temporary = project / ("ParGen.xml.replacing-" + std::to_string(n));
            write_file(temporary, files[n % 2]);
            fs::rename(temporary, parameters);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    int mixed = 0;
    for (int round = 0; round < 100; ++round) {
        const auto [a, b] = together({"compile", "Plant1"}, {"compile", "Plant1"});
        EXPECT_EQ(a.exit_code, 0) << a.err;
        EXPECT_EQ(b.exit_code, 0) << b.err;
        const std::pair<std::string, std::string> now = {read_file(project / "bin" / "bank.bin"),
                                                         read_file(project / "bin" / "bank_K64.bin")};
        if (now != banks[0] && now != banks[1]) ++mixed;
    }
    done = true;
    replacer.join();
    EXPECT_EQ(mixed, 0) << "rounds whose bank files came from two runs";
}

TEST_F(TwoWriters, AWriterThatCannotGetTheLockNamesTheHolderAndWritesNothing) {
    Result<app::ConfigurationLock> held = app::ConfigurationLock::take(project, std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    const CliRun run = cli({"set", "Plant1", "PROFINET_NB_IN=64"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Configuration \"Plant1\" is in use by process " + std::to_string(::getpid())),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("; nothing was written\n"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(project / "ParGen.xml"));
    // A reader needs no lock.
    EXPECT_EQ(cli({"show", "Plant1"}).exit_code, 0);
}

// Two site runs on one base at once, each giving the sites other values and
// compiling them: every site's bank files are those of its parameter file.
TEST_F(TwoWriters, TwoSiteRunsNeverLeaveASiteWhoseBankFilesDoNotMatchIt) {
    ASSERT_EQ(cli({"set", "Plant1", "PROFINET_NB_IN=40"}).exit_code, 0);
    write_file(home / "a.csv", "site;PROFINET_NB_IN;PROFINET_NB_OUT\nSiteA;11;12\nSiteB;13;14\n");
    write_file(home / "b.csv", "site;PROFINET_NB_IN;PROFINET_NB_OUT\nSiteA;21;22\nSiteB;23;24\n");
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const auto [a, b] = together({"sites", "Plant1", (home / "a.csv").string(), "--compile"},
                                     {"sites", "Plant1", (home / "b.csv").string(), "--compile"});
        EXPECT_EQ(a.exit_code, 0) << a.err;
        EXPECT_EQ(b.exit_code, 0) << b.err;
        for (const char* site : {"SiteA", "SiteB"}) {
            const CliRun compared = cli({"diff", site, "--bin"});
            EXPECT_EQ(compared.exit_code, 0) << site << ":\n" << compared.out << compared.err;
        }
    }
}

}  // namespace
}  // namespace braidor::test
