// braidor-cli compile and dump for the CAN and DeviceNet master variants:
// the frame and node sections as the dump shows them, and a refused row that
// leaves the earlier bank files in place.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {

// Builds the argument list with --home and the product code given as text, such as "0".
std::vector<std::string> words(const ScratchDir& home, const char* product, std::vector<std::string> rest) {
    std::vector<std::string> all = {"--home", home.path().string(), "--product", product};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// One send frame is compiled and bank2.bin is dumped. Cob_Id 0x181 shows up as identifier=385
// (0x181 = 385); B1 12 and Dimension 1 appear as byte_1_position=12 and data_bytes=1, and the
// 65535 entries pass through unchanged.
TEST(CliCanDeviceNetCompile, FramesCompileAndARefusedRowKeepsTheEarlierFiles) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "0", {"new", "Line"})).exit_code, 0);
    const auto folder = home / "PROJECTS" / "Line";
    write_file(folder / "CAN_Send_Frames.xml",
               "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"1\" "
               "RTR=\"N\" Send_Type=\"On Data Change\" Timer_Send=\"100\" Mnemonic=\"\"/></Send_Frames>"
               "</PROFINET_to_Send_CAN>");
    write_file(folder / "CAN_Send_Info.xml",
               "<Send_Frames_Info><row B1=\"12\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" "
               "B7=\"65535\" B8=\"65535\"/></Send_Frames_Info>");
    ASSERT_EQ(run_cli(words(home, "0", {"compile", "Line"})).exit_code, 0);
    const CliRun dump = run_cli(words(home, "0", {"dump", "Line", "bank2.bin"}));
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "bank2.bin: 32 bytes\n[CAN frame section] offset 0, 32 bytes\n  frames: 1\n"
              "    1: identifier=385 send_period=0 time_out=0 send_flags=1 data_bytes=1 byte_1_position=12 "
              "byte_2_position=65535 byte_3_position=65535 byte_4_position=65535 byte_5_position=65535 "
              "byte_6_position=65535 byte_7_position=65535 byte_8_position=65535\n");

    // The bank file is saved before the bad compile so that the final comparison can show a
    // refused compile writes nothing.
    const std::string earlier = read_file(folder / "bin" / "bank2.bin");
    // The error names the file, the row (counted from 1), the field and the text that is not a
    // number.
    write_file(folder / "CAN_Send_Info.xml", "<Send_Frames_Info><row B1=\"twelve\"/></Send_Frames_Info>");
    const CliRun refused = run_cli(words(home, "0", {"compile", "Line"}));
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_NE(refused.err.find("CAN_Send_Info.xml row 1: B1 \"twelve\" is not a whole number"), std::string::npos)
        << refused.err;
    EXPECT_EQ(read_file(folder / "bin" / "bank2.bin"), earlier);
}

// One node with ID 3 and one input byte at offset 9. The dump counts every entry of a section but
// prints only the filled ones, so 64 nodes show as one line with 63 left out.
TEST(CliCanDeviceNetCompile, DeviceNetNodesAndMapWordsAreDumped) {
    ScratchDir home;
    ASSERT_EQ(run_cli(words(home, "1", {"new", "Net"})).exit_code, 0);
    const auto folder = home / "PROJECTS" / "Net";
    write_file(folder / "DNETM_Net.xml",
               "<DNET_Net><row ID=\"3\" NB_IN=\"1\" NB_OUT=\"0\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"Y\" "
               "Mnemonic=\"\"/></DNET_Net>");
    write_file(folder / "DNETM_DefOff.xml",
               "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"9\" Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET>"
               "</Define_Offset>");
    ASSERT_EQ(run_cli(words(home, "1", {"compile", "Net"})).exit_code, 0);
    const CliRun dump = run_cli(words(home, "1", {"dump", "Net"}));
    ASSERT_EQ(dump.exit_code, 0) << dump.err;
    // find is used rather than an exact match because the dump holds more sections than the ones
    // checked here.
    EXPECT_NE(dump.out.find("[DeviceNet section] offset 0, 14336 bytes\n  nodes: 64, 63 empty ones left out\n"
                            "    1: id=3 bytes_in=1 bytes_out=0 reset_bits=2 in_position=0 out_position=0\n"
                            "  reserve: 1, 1 empty ones left out\n  input map: 1536, 1535 empty ones left out\n"
                            "    1: source=3072 position=9\n  output map: 1536, 1536 empty ones left out\n"),
              std::string::npos)
        << dump.out;
    // A single input byte is reported as one DeviceNet input word.
    EXPECT_NE(dump.out.find("  devicenet_in_words = 1\n"), std::string::npos) << dump.out;
}

}  // namespace
}  // namespace braidor::test
