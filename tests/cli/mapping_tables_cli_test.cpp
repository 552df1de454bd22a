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
