/*
 * Runs the real CLI executable against scratch projects to test the SNMP MIB step. A project
 * created with `new` is given a small trap table, and `mib` must write GW-3110.mib, into the
 * project or into an --out folder, byte for byte equal to the reference file and print its path. A
 * damaged table is refused without touching the earlier output. Products without the step, missing
 * projects or folders, and usage errors are also checked, with usage errors exiting 2 and refusals
 * exiting 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Builds the argument list with --home and --product ahead of the command words.
std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliMib, WritesTheFileAsTheStepDoes) {
    ScratchDir home;
    ScratchDir out;
    ASSERT_EQ(run_cli(words(home, "16", {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";
    const fs::path data = fs::path(BRAIDOR_TEST_DATA_DIR) / "mib";
    fs::copy_file(data / "SNMP_Trap-small.xml", project / "SNMP_Trap.xml");

    const CliRun plain = run_cli(words(home, "16", {"mib", "Plant1"}));
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.out, (project / "GW-3110.mib").string() + "\n");
    EXPECT_EQ(read_file(project / "GW-3110.mib"), read_file(data / "GW-3110-small.mib"));

    const CliRun chosen = run_cli(words(home, "16", {"mib", "Plant1", "--out", out.path().string()}));
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, (out / "GW-3110.mib").string() + "\n");
    EXPECT_EQ(read_file(out / "GW-3110.mib"), read_file(data / "GW-3110-small.mib"));

    // A table file that is not well-formed is refused; the file written before stays.
    write_file(project / "SNMP_Trap.xml", "<SNMP_Trap>");
    const CliRun broken = run_cli(words(home, "16", {"mib", "Plant1"}));
    EXPECT_EQ(broken.exit_code, 1);
    // rfind at position 0 tests that the error text begins with the table file's name.
    EXPECT_EQ(broken.err.rfind("SNMP_Trap.xml: ", 0), 0u) << broken.err;
    // The earlier output is compared again to prove the refused run left it as it was.
    EXPECT_EQ(read_file(project / "GW-3110.mib"), read_file(data / "GW-3110-small.mib"));
}

TEST(CliMib, RefusalsAndUsage) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "23", {"new", "Plant1"})).exit_code, 0);
    const CliRun no_step = run_cli(words(home, "23", {"mib", "Plant1"}));
    EXPECT_EQ(no_step.exit_code, 1);
    EXPECT_EQ(no_step.err, "Product code 23 has no SNMP MIB step\n");
    EXPECT_EQ(no_step.out, "");

    EXPECT_EQ(run_cli(words(home, "21", {"mib", "Nowhere"})).exit_code, 1);
    ASSERT_EQ(run_cli(words(home, "21", {"new", "Plant2"})).exit_code, 0);
    // The project exists but the --out folder does not, so the refusal is about the folder.
    const CliRun no_folder = run_cli(words(home, "21", {"mib", "Plant2", "--out", (home / "none").string()}));
    EXPECT_EQ(no_folder.exit_code, 1);
    EXPECT_NE(no_folder.err.find("does not exist"), std::string::npos) << no_folder.err;

    EXPECT_EQ(run_cli(words(home, "21", {"mib"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "21", {"mib", "Plant2", "--out"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "21", {"mib", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
