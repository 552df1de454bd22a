/*
 * Runs the gsd command end to end, which refuses to work until the project has ParGen.xml. Once
 * that file exists, the command takes the descriptor's byte counts from it and writes to the
 * project folder or to --out. The first test moves through a missing, a valid and an out-of-range
 * parameter file. The second test covers a product without the step, a missing project, a missing
 * output folder and usage errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "descriptors/gsd_check.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliGsd, WritesTheFileAsTheStepDoes) {
    ScratchDir home;
    ScratchDir out;
    ASSERT_EQ(run_cli(words(home, "23", {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";

    // Without a parameter file the step's message, and no file.
    const CliRun refused = run_cli(words(home, "23", {"gsd", "Plant1"}));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "Error! Please set the Set Communication Parameter before to create the GSD file\n");
    EXPECT_EQ(refused.out, "");

    write_file(project / "ParGen.xml",
               "<Par_Gen><PROFIBUS_SLAVE_NB_IN>10</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>20</PROFIBUS_SLAVE_NB_OUT></Par_Gen>");
    const CliRun plain = run_cli(words(home, "23", {"gsd", "Plant1"}));
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.out, (project / "GW-3113.gsd").string() + "\n");
    const std::string written = read_file(project / "GW-3113.gsd");
    // The parameter file sets NB_IN to 10 and NB_OUT to 20, and the descriptor reads
    // Max_Input_Len=20 and Max_Output_Len=10, so the two counts trade places.
    EXPECT_NE(written.find("\r\nMax_Input_Len=20\r\nMax_Output_Len=10\r\n"), std::string::npos);
    EXPECT_EQ(descriptors::gsd_problems(written), std::vector<std::string>{});

    const CliRun chosen = run_cli(words(home, "23", {"gsd", "Plant1", "--out", out.path().string()}));
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, (out / "GW-3113.gsd").string() + "\n");
    // With --out the command writes exactly the same bytes as at the default location.
    EXPECT_EQ(read_file(out / "GW-3113.gsd"), written);

    // A byte count out of range is refused with the Set Communication text of its key.
    write_file(project / "ParGen.xml", "<Par_Gen><PROFIBUS_SLAVE_NB_OUT>300</PROFIBUS_SLAVE_NB_OUT></Par_Gen>");
    const CliRun too_many = run_cli(words(home, "23", {"gsd", "Plant1"}));
    EXPECT_EQ(too_many.exit_code, 1);
    EXPECT_EQ(too_many.err, "Error PROFIBUS Slave!! Number Byte OUT must be between 0 and 244\n");
    // The refused run leaves the earlier descriptor unchanged.
    EXPECT_EQ(read_file(project / "GW-3113.gsd"), written);
}

TEST(CliGsd, RefusalsAndUsage) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant1"})).exit_code, 0);
    const CliRun no_step = run_cli(words(home, "9", {"gsd", "Plant1"}));
    EXPECT_EQ(no_step.exit_code, 1);
    EXPECT_EQ(no_step.err, "Product code 9 has no PROFIBUS GSD step\n");

    EXPECT_EQ(run_cli(words(home, "3", {"gsd", "Nowhere"})).exit_code, 1);
    ASSERT_EQ(run_cli(words(home, "3", {"new", "Plant2"})).exit_code, 0);
    // An empty Par_Gen element is enough to get past the missing-parameter refusal, so this run
    // reaches the --out check.
    write_file(home / "PROJECTS" / "Plant2" / "ParGen.xml", "<Par_Gen/>");
    const CliRun no_folder = run_cli(words(home, "3", {"gsd", "Plant2", "--out", (home / "none").string()}));
    EXPECT_EQ(no_folder.exit_code, 1);
    EXPECT_NE(no_folder.err.find("does not exist"), std::string::npos) << no_folder.err;

    // A missing project name, --out with no value, and a second positional argument each give
    // usage code 2.
    EXPECT_EQ(run_cli(words(home, "3", {"gsd"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "3", {"gsd", "Plant2", "--out"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "3", {"gsd", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
