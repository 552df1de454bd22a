// The table commands on the J1939, DMX and Modbus TCP master tables: tables
// named by their file, the byte budget in check, an import refused whole.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

struct Home {
    explicit Home(int code) : product(std::to_string(code)) { fs::create_directories(project); }
    CliRun run(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", product};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    std::string product;
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
};

TEST(CliMappingTables, FrameTableByItsFileAndTheByteBudgetInCheck) {
    Home h(6);
    const std::string csv =
        "Data Page;PGN;Source Address;Transport Protocol;Start Byte;N° Byte;Cancel Data;On Request;Time(ms);Mnemonic;\r\n"
        "0;61444;0;N;;;N;N;1000;engine;\r\n"
        "0;65226;0;Y;0;1000;N;N;1000;faults;\r\n";
    write_file(h.home / "rx.csv", csv);
    CliRun run = h.run({"import-csv", "Plant1", "J1939_Rec_Frames.xml", (h.home / "rx.csv").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "Rows imported: 2\n");
    run = h.run({"export-csv", "Plant1", "j1939_rec_frames"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, csv);
    EXPECT_EQ(h.run({"check", "Plant1"}).exit_code, 0);

    // Appending 439 more bytes passes each row alone but not the budget: nothing is imported.
    write_file(h.home / "more.csv", "PGN;Data Page;Source Address;Transport Protocol;Start Byte;N° Byte\r\n1;0;0;Y;0;431\r\n");
    run = h.run({"import-csv", "Plant1", "J1939_Rec_Frames", (h.home / "more.csv").string(), "--append"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error line 2: Error!! Too many bytes of data, the max number is 1438\n");

    write_file(h.project / "J1939_Send_Frames.xml",
               "<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"0\" TP_NByte=\"1000\"/>"
               "<row Priority=\"6\" DP=\"0\" PGN=\"2\" SA=\"0\" TP_NByte=\"439\"/></Receive_J1939>");
    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error!! Too many bytes of data, the max number is 1438\n");
}

// The entry of an earlier send row, worked out from the bank layout: the
// identifier ((6 * 4 + 0) * 65536 + 65265) * 256 + 128, the timer's period,
// no time-out, position 0, eight bytes, one packet, options: always bit 0,
// bit 4 on the timer (and bit 5 on data change, with period 0).
TEST(CliMappingTables, EarlierJ1939SendRowsCompileAsTheirTriggerText) {
    Home h(6);
    write_file(h.project / "J1939_Send_Frames.xml",
               "<Receive_J1939><row Priority=\"6\" DP=\"0\" PGN=\"65265\" SA=\"128\" T_Type=\"cyclic\" "
               "SendTimer=\"250\"/><row Priority=\"3\" DP=\"1\" PGN=\"256\" SA=\"5\" TP_NByte=\"12\" "
               "T_Type=\"ON DATA CHANGE\" SendTimer=\"100\"/></Receive_J1939>");
    const CliRun run = h.run({"compile", "Plant1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string frames = read_file(h.project / "bin" / "bank2.bin");
    ASSERT_EQ(frames.size(), 32768u);
    const std::string timer("\x80\xF1\xFE\x18" "\xFA\0\0\0" "\xFF\xFF\xFF\xFF" "\0\0" "\0\0" "\x08\0"
                            "\0\0\0\0\0\0\0\0\0\0" "\0\0" "\x11" "\0", 32);
    const std::string data_change("\x05\x00\x01\x0D" "\0\0\0\0" "\xFF\xFF\xFF\xFF" "\x08\0" "\0\0" "\x0C\0"
                                  "\0\0\0\0\0\0\0\0\0\0" "\x01\0" "\x21" "\0", 32);
    EXPECT_EQ(frames.substr(16384, 32), timer);
    EXPECT_EQ(frames.substr(16384 + 32, 32), data_change);
}

// More default values than channels: the window and the compile leave the
// rows past the channel count out, and check passes with a note.
TEST(CliMappingTables, DmxDefaultValuesPastTheChannelCountPassCheck) {
    Home h(22);
    write_file(h.project / "ParGen.xml", "<Par_Gen><PROFINET_NB_IN>2</PROFINET_NB_IN></Par_Gen>");
    write_file(h.project / "DMX_Default_Values.xml",
               "<DMX_Default_Values><Row Default_Value=\"9\"/><Row Default_Value=\"8\"/><Row Default_Value=\"7\"/>"
               "<Row Default_Value=\"6\"/></DMX_Default_Values>");
    CliRun run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_NE(run.err.find("Note: DMX_Default_Values.xml"), std::string::npos) << run.err;
    EXPECT_EQ(h.run({"compile", "Plant1"}).exit_code, 0);

    // A value out of range within the channels still fails.
    write_file(h.project / "DMX_Default_Values.xml",
               "<DMX_Default_Values><Row Default_Value=\"300\"/><Row Default_Value=\"8\"/><Row Default_Value=\"7\"/>"
               "</DMX_Default_Values>");
    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1) << run.out;
}

TEST(CliMappingTables, EveryTableOfTheVariantIsNamed) {
    Home tcp(11);
    CliRun run = tcp.run({"export-csv", "Plant1", "nothing"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "Table \"nothing\" does not exist for product code 11; its tables are modbus-tcp-read "
              "(ModbusTCPM_SetAccess.xml/Modbus_Read), modbus-tcp-write (ModbusTCPM_SetAccess.xml/Modbus_Write)\n");
    run = tcp.run({"export-csv", "Plant1", "ModbusTCPM_SetAccess.xml/modbus_write"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.rfind("Slave IP Address;Port;Slave ID;Type;Address;NPoint;Poll Time;On Change;", 0), 0u) << run.out;

    Home dmx(22);
    write_file(dmx.project / "ParGen.xml", "<Par_Gen><PROFINET_NB_IN>3</PROFINET_NB_IN></Par_Gen>");
    write_file(dmx.project / "DMX_Default_Values.xml",
               "<DMX_Default_Values><Row Default_Value=\"9\" Mnemonic=\"a\"/></DMX_Default_Values>");
    run = dmx.run({"export-csv", "Plant1", "DMX_Default_Values.xml"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "Default Value;Mnemonic;\r\n9;a;\r\n0;;\r\n0;;\r\n");
}

}  // namespace
}  // namespace braidor::test
