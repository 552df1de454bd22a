// braidor-cli on CANopen, DeviceNet and CAN projects: CSV through the grid
// names of their tables, and check over every table file including the
// frame info and DeviceNet offsets.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Scratch home whose PROJECTS/Plant1 is created by hand, not by "new", so tests can write table
// files into it directly. run() puts --home and --product with this fixture's code in front of the
// given words.
struct Home {
    explicit Home(int code) : code(code) { fs::create_directories(project); }
    CliRun run(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", std::to_string(code)};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    int code;
    ScratchDir home;
    // Members are initialised in declaration order and project is built from home, so it must stay
    // declared after home. The directories themselves are created in the constructor body, after
    // every member is initialised.
    fs::path project = home / "PROJECTS" / "Plant1";
};

// Importing and then exporting must give back the same bytes, including the trailing semicolons
// and the CRLF line ends.
TEST(CliCanopenTables, CsvAndCheckTakeTheSdoServerTable) {
    Home h(8);
    const std::string csv = "Index;SubIndex;N Byte;Add Byte1;Add Byte2;Add Byte3;Add Byte4;Mnemonic;\r\n"
                            "0x2000;0;2;0;1;;;speed;\r\n";
    write_file(h.home / "in.csv", csv);
    CliRun run = h.run({"import-csv", "Plant1", "sdo-server-write", (h.home / "in.csv").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    run = h.run({"export-csv", "Plant1", "sdo-server-write"});
    EXPECT_EQ(run.out, csv);
    EXPECT_EQ(h.run({"check", "Plant1"}).exit_code, 0);

    // Index 0x7001 lies in the range that the error text names as forbidden, so the import exits
    // with 1 and stderr carries that message.
    write_file(h.home / "bad.csv", "Index;SubIndex;N Byte;Add Byte1;Add Byte2;Add Byte3;Add Byte4;Mnemonic;\r\n"
                                   "0x7001;0;1;0;;;;;\r\n");
    run = h.run({"import-csv", "Plant1", "sdo-server-read", (h.home / "bad.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Index must be different from 0x7000 to 0x701D"), std::string::npos) << run.err;
}

// Two one-byte receive frames have their byte 1 mapped through CAN_Rec_Info.xml. Bytes 5 and 6
// pass the check; mapping both to 5 is refused with a message that names the later COB ID first.
TEST(CliDetailFiles, CheckRefusesSharedBytesOfFrameInfoAndOffsets) {
    Home can(0);
    write_file(can.project / "CAN_Rec_Frames.xml",
               "<PROFINET_to_Receive_CAN><Receive_Frames>"
               "<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\" Mnemonic=\"\"/>"
               "<row Cob_Id=\"2\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\" Mnemonic=\"\"/>"
               "</Receive_Frames></PROFINET_to_Receive_CAN>");
    write_file(can.project / "CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"5\"/><row B1=\"6\"/></Receive_Frames_Info>");
    EXPECT_EQ(can.run({"check", "Plant1"}).exit_code, 0);
    write_file(can.project / "CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"5\"/><row B1=\"5\"/></Receive_Frames_Info>");
    CliRun run = can.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error!! The Byte 5 is used in COB ID 2 in Byte 1 and in COB ID 1 in Byte 1\n");

    // Two DeviceNet nodes with one output byte each, both given offset 3. The refusal names the
    // node IDs but counts bytes from 0.
    Home dnet(1);
    write_file(dnet.project / "DNETM_Net.xml",
               "<DNET_Net><row ID=\"1\" NB_IN=\"0\" NB_OUT=\"1\" Mnemonic=\"\"/>"
               "<row ID=\"2\" NB_IN=\"0\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
    write_file(dnet.project / "DNETM_DefOff.xml",
               "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"3\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
               "<Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"3\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset>");
    run = dnet.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error in ByteOUT! The same byte of PROFINET is used in two bytes DeviceNet\n"
                       "(First ID = 1 Byte = 0, Second ID = 2 Byte = 0)\n");
}

}  // namespace
}  // namespace braidor::test
