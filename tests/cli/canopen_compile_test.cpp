// Compiling a CANopen configuration from the command line: the PDO, node
// guarding and restart tables reach the bank files and the dump shows them;
// a row without a required number stops the compile with the file, section,
// row and reason, and the earlier bank files stay.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Every command in this file runs for product 8 in the given scratch home.
std::vector<std::string> words(const ScratchDir& home, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", "8"};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// One transmit PDO, one node guarding entry and two restart rows are compiled, and the dump shows
// where they land.
TEST(CliCanopenCompile, TablesReachTheBankFilesAndTheDump) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";
    write_file(project / "PDO_CANopen.xml",
               "<EtherNetIP_to_SDO_CANopen><Receive_PDO/><Transmit_PDO><row COB-ID=\"0x181\" ADD_ID=\"Y\" "
               "Dimension=\"2\" Address_B1=\"4\" Address_B2=\"5\" Send_Time=\"0\" On_Change=\"Y\" EnableSync=\"Y\" "
               "NumSync=\"5\" Mnemonic=\"\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>");
    write_file(project / "NodeGuard.xml",
               "<Node_Guarding><row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"\"/></Node_Guarding>");
    write_file(project / "ReStart_CANopen.xml",
               "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\"/><row Enable_ReStart=\"N\"/></Enable_ReStart_CANopen>");
    const CliRun compiled = run_cli(words(home, {"compile", "Plant1"}));
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
    const fs::path bin = project / "bin";
    // Compile prints each bank file path with its size, one per line, in bank order.
    EXPECT_EQ(compiled.out, (bin / "bank1.bin").string() + " 2560\n" + (bin / "bank2.bin").string() + " 57344\n" +
                                (bin / "bank3.bin").string() + " 2048\n" + (bin / "bank4.bin").string() + " 57856\n");

    const CliRun dump = run_cli(words(home, {"dump", "Plant1", "bank1.bin"}));
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    // The restart bytes follow the rows: the first row is Y and shows 01, the second is N and
    // shows 00, and the rest of the 16 bytes stay 00.
    EXPECT_NE(dump.out.find("\n  canopen_counts.transmit_pdo = 1\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\n  canopen_restart = 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"),
              std::string::npos)
        << dump.out;
    // Node guarding has 128 entries; only the filled one is printed.
    EXPECT_NE(dump.out.find("[node guarding section] offset 2048, 512 bytes\n  entries: 128, 127 empty ones left out\n"
                            "    1: guard_time_ms=1000 node_id=5 life_time_factor=3\n"),
              std::string::npos)
        << dump.out;
    const CliRun section = run_cli(words(home, {"dump", "Plant1", "bank2.bin"}));
    ASSERT_EQ(section.exit_code, 0) << section.err;
    // COB-ID 0x181 appears as cob_id=385. With EnableSync Y, time shows NumSync's 5 rather than
    // Send_Time's 0. Dimension 2 fills two addresses and leaves b3 to b8 at 0.
    EXPECT_NE(section.out.find("  transmit PDO: 128, 127 empty ones left out\n    1: cob_id=385 time=5 address_b1=4 "
                               "address_b2=5 address_b3=0 address_b4=0 address_b5=0 address_b6=0 address_b7=0 "
                               "address_b8=0 data_bytes=2 kind=13\n"),
              std::string::npos)
        << section.out;
}

TEST(CliCanopenCompile, ARowWithoutARequiredNumberStopsTheCompile) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, {"new", "Plant1"})).exit_code, 0);
    const fs::path project = home / "PROJECTS" / "Plant1";
    // A first compile of the empty project creates the bank files, so the refused compile has
    // something to leave untouched.
    ASSERT_EQ(run_cli(words(home, {"compile", "Plant1"})).exit_code, 0);
    const std::string earlier = read_file(project / "bin" / "bank2.bin");

    // NByte is 2 but Address_B2 is empty, so the row lacks a required number.
    write_file(project / "SDO_Client_CANopen.xml",
               "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Device_ID=\"1\" Index=\"0x1000\" SubIndex=\"0\" NByte=\"2\" "
               "Poll_Time=\"100\" Address_B1=\"0\" Address_B2=\"\"/></SDO_Read><SDO_Write/></EtherNetIP_to_SDO_CANopen>");
    const CliRun refused = run_cli(words(home, {"compile", "Plant1"}));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "SDO_Client_CANopen.xml, SDO_Read row 1: Address_B2 is missing\n");
    // A refused compile prints no bank file lines on stdout.
    EXPECT_EQ(refused.out, "");
    // The bank file still holds what the first compile wrote.
    EXPECT_EQ(read_file(project / "bin" / "bank2.bin"), earlier);
}

}  // namespace
}  // namespace braidor::test
