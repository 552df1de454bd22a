/*
 * Runs the command-line tool through run_cli and checks the info, new, list and usage commands by
 * exit code and by the exact text on stdout and stderr. Each test that makes files uses its own
 * ScratchDir, passed as --home, so the projects one test makes are never seen by another.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Because the folder comes from --home, the info output ends with "(given by --home)". The second
// call has no --home and checks only that product 2004 prints a different model.
TEST(CliInfo, PrintsTheChosenVariant) {
    ScratchDir home;
    const CliRun run = run_cli({"--home", home.path().string(), "--product", "9", "info"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out,
              "product code: 9\nwindow title: Quorvane - Braidor TK-3130 - PROFINET / Serial \n"
              "software code: TK-3130\ndescription: PROFINET / Serial - Converter\nversion: 1.101\n"
              "program folder: " + home.path().string() + " (given by --home)\n");
    EXPECT_NE(run_cli({"--product", "2004", "info"}).out.find("TW-5520"), std::string::npos);
}

TEST(CliNew, CreatesTheConfigurationOrRefusesWithTheWindowsMessage) {
    ScratchDir home;
    const std::vector<std::string> base = {"--home", home.path().string()};
    // Puts the same --home in front of every command, so all the calls work on one scratch folder.
    auto with = [&](std::vector<std::string> words) {
        std::vector<std::string> all = base;
        all.insert(all.end(), words.begin(), words.end());
        return all;
    };
    const CliRun made = run_cli(with({"new", "Plant1"}));
    EXPECT_EQ(made.exit_code, 0) << made.err;
    EXPECT_TRUE(fs::is_directory(home / "PROJECTS" / "Plant1" / "bin"));

    // "plant1" differs from the existing "Plant1" only in case, yet the test expects "already
    // exists", so the existence check must ignore case.
    const CliRun again = run_cli(with({"new", "plant1"}));
    EXPECT_EQ(again.exit_code, 1);
    EXPECT_EQ(again.err, "Error! Name project is not valid because directory already exists\n");
    // A name that climbs out of PROJECTS gets the plain refusal. The check after it shows that
    // nothing was created above PROJECTS.
    const CliRun unsafe = run_cli(with({"new", "../Escape"}));
    EXPECT_EQ(unsafe.exit_code, 1);
    EXPECT_EQ(unsafe.err, "Error! Name project is not valid\n");
    EXPECT_FALSE(fs::exists(home / "Escape"));
    EXPECT_EQ(run_cli(with({"new", ""})).err, "Error! Name Project is not valid\n");

    // A stray file sits next to the project folders; the expected listing leaves it out, so list
    // shows folders only.
    fs::create_directories(home / "PROJECTS" / "Plant2");
    write_file(home / "PROJECTS" / "readme.txt", "x");
    const CliRun list = run_cli(with({"list"}));
    EXPECT_EQ(list.exit_code, 0);
    // Each with its model; Plant2 was made without the configurator.
    const std::string plant1 = "Plant1\tTK-3130 (PROFINET / Serial)\n";
    const std::string plant2 = "Plant2\tno model recorded\n";
    // The order of the listing is not fixed, so both orders are accepted.
    EXPECT_TRUE(list.out == plant1 + plant2 || list.out == plant2 + plant1) << list.out;
}

// Usage errors exit with 2; refusals of a valid command, as in the tests above, exit with 1.
TEST(CliUsage, WrongWordsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"frobnicate"}, {"--product", "99", "info"}, {"--product"}, {"new"}, {"new", "a", "b"},
        {"--product", "4294967305", "info"}};  // not 9 by wrapping round
    for (const auto& words : cases) EXPECT_EQ(run_cli(words).exit_code, 2) << words.size();
}

}  // namespace
}  // namespace braidor::test
