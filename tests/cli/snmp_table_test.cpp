// The SNMP access table through braidor-cli: import, export and check, run
// as the real executable.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// A plain helper, not a gtest fixture. Each test builds one with its own product code, which
// creates Plant1 and points table at its SNMP_Trap.xml.
struct SnmpHome {
    explicit SnmpHome(int code) : product(std::to_string(code)) { fs::create_directories(project); }
    CliRun run(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", product};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    std::string product;
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
    fs::path table = project / "SNMP_Trap.xml";
};

TEST(CliSnmpTable, ImportExportAndCheckOfTheReadPage) {
    SnmpHome h(16);
    // Two read rows in the CSV layout, with a trailing semicolon and CRLF line ends; the second
    // row leaves Mnemonic empty.
    const std::string csv =
        "Enable;Community Name;Type;On Change;On CMD;On Timer;Time (ms);Position;Start Bit;Num Bits/Bytes;"
        "Description;IP Address;Mnemonic;\r\n"
        "Y;Public;Int;Y;N;N;;4;0;16;tempIn;192.168.1.125;T1;\r\n"
        "Y;Public;String;N;N;Y;5000;10;0;8;pumpName;10.0.0.7;;\r\n";
    write_file(h.home / "in.csv", csv);
    CliRun run = h.run({"import-csv", "Plant1", "snmp-read", (h.home / "in.csv").string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "Rows imported: 2\n");
    // The written table file carries a SW_VERSION comment.
    EXPECT_NE(read_file(h.table).find("<!--SW_VERSION = 1.103-->"), std::string::npos);
    run = h.run({"export-csv", "Plant1", "snmp-read"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Exporting gives back exactly the imported text, line ends and empty cells included.
    EXPECT_EQ(run.out, csv);
    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;

    // The same description on both pages is refused by check.
    write_file(h.table,
               "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"Public\" Type=\"Int\" Position=\"0\" Bit=\"0\" "
               "NumBits=\"8\" Description=\"level\" IP_Address=\"10.0.0.1\"/></SNMP_Trap_Read><SNMP_Trap_Write>"
               "<row Community_Name=\"Public\" Type=\"Int\" Position=\"1\" Bit=\"0\" NumBits=\"8\" "
               "Description=\"level\"/></SNMP_Trap_Write></SNMP_Trap>");
    // The table is written by hand so that the read page and the write page share the Description
    // "level". check refuses this with exit 1.
    run = h.run({"check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error!! The Descriptions must be all differents\n");
}

TEST(CliSnmpTable, TheMBusVariantHasNoWritePage) {
    SnmpHome h(21);
    write_file(h.home / "in.csv", "Enable;Community Name;Type;Position;Start Bit;Num Bits/Bytes;Description;"
                                  "Conversion;Mnemonic;\r\nY;Public;Int;1;0;8;setPoint;None;;\r\n");
    // Product code 21 has no snmp-write table. The import exits 1, and no table file is created.
    CliRun run = h.run({"import-csv", "Plant1", "snmp-write", (h.home / "in.csv").string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "This product code does not use the table snmp-write\n");
    EXPECT_FALSE(fs::exists(h.table));
}

}  // namespace
}  // namespace braidor::test
