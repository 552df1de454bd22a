/*
 * Runs the command-line program's eds command end to end and checks the exit code, the printed
 * path, and the written descriptor, which it passes through eds_problems. Each test first creates
 * a project with new under a scratch home, then runs eds with or without --out. The first test
 * takes one project through three states of PDO_CANopen.xml: absent, valid, then out of range. The
 * second test covers refusals, which exit with 1, and usage errors, which exit with 2.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "descriptors/eds_check.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Puts --home and --product in front of every command so each run reads and writes only the
// scratch home. For example, words(h, "33", {"eds", "Plant1"}) gives --home <h> --product 33 eds
// Plant1.
std::vector<std::string> words(const ScratchDir& home, const std::string& product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CliEds, WritesTheFileAsTheStepDoes) {
    ScratchDir home;
    ScratchDir out;
    // This is an ASSERT because every later step would fail for an unrelated reason if the project
    // folder were missing.
    ASSERT_EQ(run_cli(words(home, "33", {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";

    // Without tables: the fixed objects only.
    const CliRun plain = run_cli(words(home, "33", {"eds", "Plant1"}));
    EXPECT_EQ(plain.exit_code, 0) << plain.err;
    // Without --out the file goes into the project folder, and standard output holds only its full
    // path and a newline.
    EXPECT_EQ(plain.out, (project / "CANopen_SNMP_Agent.eds").string() + "\n");
    const std::string empty = read_file(project / "CANopen_SNMP_Agent.eds");
    // Both counts are matched together with their CRLF neighbours, so a key that merely ends in
    // the same text cannot satisfy the search.
    EXPECT_NE(empty.find("\r\nNrOfRXPDO=0\r\nNrOfTXPDO=0\r\n"), std::string::npos);
    EXPECT_EQ(descriptors::eds_problems(empty), std::vector<std::string>{});

    write_file(project / "PDO_CANopen.xml",
               "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"513\" Dimension=\"2\"/></Receive_PDO>"
               "<Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
    const CliRun chosen = run_cli(words(home, "33", {"eds", "Plant1", "--out", out.path().string()}));
    EXPECT_EQ(chosen.exit_code, 0) << chosen.err;
    EXPECT_EQ(chosen.out, (out / "CANopen_SNMP_Agent.eds").string() + "\n");
    const std::string written = read_file(out / "CANopen_SNMP_Agent.eds");
    // The row's COB-ID of 513 is 0x201, and it reaches the file as eight hex digits.
    EXPECT_NE(written.find("\r\nDefaultValue=0x00000201\r\n"), std::string::npos);
    EXPECT_EQ(descriptors::eds_problems(written), std::vector<std::string>{});

    // A table the node cannot describe is refused, and the file stays as it was.
    write_file(project / "PDO_CANopen.xml",
               "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"513\" Dimension=\"9\"/></Receive_PDO>"
               "<Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
    // This run uses the same --out folder as the valid run, so the earlier file can be compared
    // afterwards.
    const CliRun refused = run_cli(words(home, "33", {"eds", "Plant1", "--out", out.path().string()}));
    EXPECT_EQ(refused.exit_code, 1);
    // The message names the table file and the row, counting rows from one, and gives the allowed
    // range.
    EXPECT_EQ(refused.err, "PDO_CANopen.xml: Error row 1!! [Receive PDO] Dimension must be between 1 and 8\n");
    EXPECT_EQ(refused.out, "");
    // The refused run leaves the file from the valid run byte for byte, with nothing truncated or
    // partly rewritten.
    EXPECT_EQ(read_file(out / "CANopen_SNMP_Agent.eds"), written);
}

TEST(CliEds, RefusalsAndUsage) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "9", {"new", "Plant1"})).exit_code, 0);
    // A product without the step is refused with code 1, and the message names the product code.
    const CliRun no_step = run_cli(words(home, "9", {"eds", "Plant1"}));
    EXPECT_EQ(no_step.exit_code, 1);
    EXPECT_EQ(no_step.err, "Product code 9 has no EDS File step\n");
    EXPECT_FALSE(fs::exists(home / "PROJECTS" / "Plant1" / "PROFINET_CANopen.eds"));

    // A project that was never created is a refusal with code 1, not a usage error.
    EXPECT_EQ(run_cli(words(home, "8", {"eds", "Nowhere"})).exit_code, 1);
    ASSERT_EQ(run_cli(words(home, "8", {"new", "Plant2"})).exit_code, 0);
    // An --out folder that does not exist is refused, and only the phrase "does not exist" is
    // required in the message.
    const CliRun no_folder = run_cli(words(home, "8", {"eds", "Plant2", "--out", (home / "none").string()}));
    EXPECT_EQ(no_folder.exit_code, 1);
    EXPECT_NE(no_folder.err.find("does not exist"), std::string::npos) << no_folder.err;
    const CliRun written = run_cli(words(home, "8", {"eds", "Plant2"}));
    EXPECT_EQ(written.out, (home / "PROJECTS" / "Plant2" / "PROFINET_CANopen.eds").string() + "\n");

    // A missing project name, --out with no value, and an extra positional argument each give
    // usage code 2.
    EXPECT_EQ(run_cli(words(home, "8", {"eds"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "8", {"eds", "Plant2", "--out"})).exit_code, 2);
    EXPECT_EQ(run_cli(words(home, "8", {"eds", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
