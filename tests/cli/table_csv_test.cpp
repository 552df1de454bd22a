// braidor-cli export-csv, import-csv and the table part of check, run as the
// real executable on a Modbus master project.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

const char* kHeader = "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n";

struct ModbusHome {
    ModbusHome() { fs::create_directories(project); }
    CliRun run(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", "4"};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
    fs::path table = project / "ModbusM_SetAccess.xml";
};

TEST(CliTables, ImportThenExportGivesTheFileBackAndCheckSeesTheTable) {
    ModbusHome h;
    const std::string csv = std::string(kHeader) + "Y;1;Holding Register;0;10;1000;3;0;;N;N;\"a;b\";\r\n" +
                            "N;999;Coil Status;5;8;100;0;4;0;N;N;;\r\n";
    write_file(h.home / "in.csv", csv);
    CliRun run = h.run({"import-csv", "Plant1", "modbus-read", (h.home / "in.csv").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "Rows imported: 2\n");
    EXPECT_NE(read_file(h.table).find("<!--SW_VERSION = 1.817-->"), std::string::npos);

    run = h.run({"export-csv", "Plant1", "modbus-read"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, csv);
    run = h.run({"export-csv", "Plant1", "modbus-read", (h.home / "in.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "File already exists. Do you want to overwrite? (add --overwrite)\n");

    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    write_file(h.table, "<EtherNetIP_to_Modbus><Modbus_Read/><Modbus_Write><row Slave_ID=\"1\" Type=\"Holding Register\" "
                        "Address=\"0\" NPoint=\"10\" PollTime=\"0\" OnChange=\"N\" MaxError=\"0\" Position=\"510\" "
                        "Bit=\"\" Mnemonic=\"\"/></Modbus_Write></EtherNetIP_to_Modbus>");
    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate\n");
}

// A table whose rows go on after an empty key row: the save would leave
// those rows out, so no import saves it.
TEST(CliTables, RowsAfterAnEmptyKeyRowStopTheImport) {
    ModbusHome h;
    const std::string row = "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"100\" MaxError=\"3\" "
                            "Position=\"0\" Bit=\"\" Mnemonic=\"\"";
    const std::string kept = "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" " + row + "/><row Slave_ID=\"\" " +
                             row + "/><row Slave_ID=\"3\" " + row + "/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>";
    write_file(h.table, kept);
    write_file(h.home / "in.csv", std::string(kHeader) + "Y;7;Holding Register;0;1;100;3;0;;N;N;;\r\n");
    const std::string stranded =
        "Row 3 of Modbus_Read comes after row 2, whose Slave ID is empty: the table ends there, so it would not be saved.\n";
    CliRun run = h.run({"import-csv", "Plant1", "modbus-read", (h.home / "in.csv").string(), "--append"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, stranded + "Move them up or delete them before appending: nothing was imported\n");
    run = h.run({"import-csv", "Plant1", "modbus-write", (h.home / "in.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, stranded + "The table file is left as it is: move those rows up or delete them in the table window.\n");
    EXPECT_EQ(read_file(h.table), kept);
}

TEST(CliTables, RefusedImportsLeaveTheTableFileAlone) {
    ModbusHome h;
    const std::string kept = "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"/></Modbus_Read>"
                             "<Modbus_Write/></EtherNetIP_to_Modbus>";
    write_file(h.table, kept);
    write_file(h.home / "in.csv", std::string(kHeader) + "Y;1;Holding Register;0;10;1000;3;0;;N;N;;\r\n");
    CliRun run = h.run({"import-csv", "Plant1", "modbus-read", (h.home / "in.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Modbus_Read row 1 could not be read completely"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(h.table), kept);

    fs::remove(h.table);
    write_file(h.home / "bad.csv", std::string(kHeader) + "Y;1;Holding Register;0;200;1000;3;0;;N;N;;\r\n");
    run = h.run({"import-csv", "Plant1", "modbus-read", (h.home / "bad.csv").string(), "--append"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error line 2!! [Modbus Read] NPoint must be between 1 and 125\n");
    EXPECT_FALSE(fs::exists(h.table));

    run = h.run({"export-csv", "Plant1", "can-receive"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Table \"can-receive\" does not exist for product code 4; its tables are modbus-read (ModbusM_SetAccess.xml/Modbus_Read), "
              "modbus-write (ModbusM_SetAccess.xml/Modbus_Write)\n");
}

}  // namespace
}  // namespace braidor::test
