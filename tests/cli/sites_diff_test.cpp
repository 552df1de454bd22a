// braidor-cli sites and diff, run as the real executable on a Modbus master
// project (product code 4): a base with one read poll, sites that differ
// from it in a few keys and one table cell.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// The poll table imported into Base: semicolon-separated with CRLF line ends, and one enabled row
// reading 10 holding registers from slave 1 at address 0.
const char* kPollCsv =
    "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n"
    "Y;1;Holding Register;0;10;1000;3;0;;N;N;pump;\r\n";

// Only the first occurrence of from is replaced. A missing from records a test failure but returns
// the text unchanged, so the comparisons that follow still run.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each test starts from a Base project. ParGen.xml is created by setting PROFINET_IP4=5, and the
// poll table is imported into ModbusM_SetAccess.xml. Both files' texts are saved so site files can
// be compared against them byte for byte.
struct SitesHome : ::testing::Test {
    SitesHome() {
        fs::create_directories(projects / "Base");
        write_file(home / "poll.csv", kPollCsv);
        EXPECT_EQ(cli({"set", "Base", "PROFINET_IP4=5"}).exit_code, 0);
        EXPECT_EQ(cli({"import-csv", "Base", "modbus-read", (home / "poll.csv").string()}).exit_code, 0);
        base_par = read_file(projects / "Base" / "ParGen.xml");
        base_table = read_file(projects / "Base" / "ModbusM_SetAccess.xml");
    }
    CliRun cli(std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", "4"};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    // sites.csv is rewritten on every call, so a later run reads the new table.
    CliRun sites(const std::string& csv) {
        write_file(home / "sites.csv", csv);
        return cli({"sites", "Base", (home / "sites.csv").string()});
    }
    std::string par(const std::string& site) { return read_file(projects / site / "ParGen.xml"); }
    std::string table(const std::string& site) { return read_file(projects / site / "ModbusM_SetAccess.xml"); }

    ScratchDir home;
    fs::path projects = home / "PROJECTS";
    std::string base_par;
    std::string base_table;
};

// A header is either a parameter key or a cell named table:row:column. South's empty Slave_ID cell
// means the base's value is kept.
const char* kThreeSites =
    "site;PROFINET_IP4;PROFINET_NAME_STA;modbus-read:1:Slave_ID;\r\n"
    "North;11;north;2;\r\n"
    "South;12;south;;\r\n"
    "East;13;east;4;\r\n";

TEST_F(SitesHome, EachRowGivesACopyOfTheBaseThatDiffersExactlyInItsValues) {
    const CliRun run = sites(kThreeSites);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "line 2: North created (ModbusM_SetAccess.xml, ParGen.xml)\n"
              "line 3: South created (ModbusM_SetAccess.xml, ParGen.xml)\n"
              "line 4: East created (ModbusM_SetAccess.xml, ParGen.xml)\n");
    struct Expected {
        const char* site;
        const char* ip4;
        const char* station;
        const char* slave;  // nullptr: the base's
    };
    // For each site, the expected ParGen.xml is Base's text with only the IP4 and station name
    // swapped. When slave is null, the table must equal Base's exactly.
    for (const Expected& e : {Expected{"North", "11", "north", "2"}, Expected{"South", "12", "south", nullptr},
                              Expected{"East", "13", "east", "4"}}) {
        SCOPED_TRACE(e.site);
        std::string want = replaced(base_par, "<PROFINET_IP4>5<", std::string("<PROFINET_IP4>") + e.ip4 + "<");
        want = replaced(want, ">devicename1<", std::string(">") + e.station + "<");
        EXPECT_EQ(par(e.site), want);
        EXPECT_EQ(table(e.site),
                  e.slave ? replaced(base_table, "Slave_ID=\"1\"", std::string("Slave_ID=\"") + e.slave + "\"") : base_table);
        // Each created site also gets a bin directory.
        EXPECT_TRUE(fs::is_directory(projects / e.site / "bin"));
    }
    // Running sites leaves Base itself untouched.
    EXPECT_EQ(read_file(projects / "Base" / "ParGen.xml"), base_par);
}

TEST_F(SitesHome, ARefusedValueNamesItsLineAndLeavesItsSiteAsItWas) {
    ASSERT_EQ(sites(kThreeSites).exit_code, 0);
    const std::string south_par = par("South");
    const CliRun run = sites(
        "site,PROFINET_IP4,modbus-read:1:NPoint\n"
        "North,21,\n"
        "South,300,\n"
        "East,,200\n"
        "West,24,\n");
    // Commas and LF line ends are accepted as well. Refused rows go to stderr with their line
    // number and make the exit code 1, but the rows that passed are still written.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "line 3: South refused: Error PROFINET!! IP Address 4 must be between 0 and 255\n"
              "line 4: East refused: Error row 1!! [Modbus Read] NPoint must be between 1 and 125\n");
    // North's row no longer names its slave: it takes the base's again.
    EXPECT_EQ(run.out, "line 2: North updated (ModbusM_SetAccess.xml, ParGen.xml)\n"
                       "line 5: West created (ModbusM_SetAccess.xml, ParGen.xml)\n");
    // North's new row has no Slave_ID column, so its table returns to Base's. South keeps the file
    // from the first run because its row was refused.
    EXPECT_EQ(table("North"), base_table);
    EXPECT_EQ(par("South"), south_par);
    EXPECT_NE(par("North").find("<PROFINET_IP4>21<"), std::string::npos);
    EXPECT_NE(par("West").find("<PROFINET_IP4>24<"), std::string::npos);
}

TEST_F(SitesHome, ASecondRunWritesOnlyWhatChanged) {
    // Other is a project that the sites table does not name; the test checks it is left alone.
    fs::create_directories(projects / "Other");
    write_file(projects / "Other" / "ParGen.xml", "<Par_Gen/>");
    ASSERT_EQ(sites(kThreeSites).exit_code, 0);
    // Write times show whether a site's file was rewritten, not just whether its content matches.
    const auto stamp = [&](const std::string& site) { return fs::last_write_time(projects / site / "ParGen.xml"); };
    const auto north = stamp("North");
    const auto east = stamp("East");

    std::string changed = kThreeSites;
    changed = replaced(changed, "South;12;south", "South;12;south2");
    const CliRun run = sites(changed);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // Only South's station name differs from what it holds, so only South's ParGen.xml is written.
    EXPECT_EQ(run.out, "line 2: North unchanged\nline 3: South updated (ParGen.xml)\nline 4: East unchanged\n");
    EXPECT_NE(par("South").find(">south2<"), std::string::npos);
    EXPECT_EQ(stamp("North"), north);
    EXPECT_EQ(stamp("East"), east);
    EXPECT_EQ(read_file(projects / "Other" / "ParGen.xml"), "<Par_Gen/>");
    EXPECT_EQ(std::distance(fs::directory_iterator(projects / "Other"), fs::directory_iterator()), 1);
    // Besides Other, which still has just its one file, PROJECTS holds Base, Other, North, South
    // and East: five entries, so no stray file or directory was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(projects), fs::directory_iterator()), 5);

    // A change of the base reaches every site.
    ASSERT_EQ(cli({"set", "Base", "PROFINET_IP3=7"}).exit_code, 0);
    // Each site is rebuilt as Base plus its row, so a change to Base's PROFINET_IP3 makes all
    // three sites updated.
    EXPECT_EQ(sites(changed).out,
              "line 2: North updated (ParGen.xml)\nline 3: South updated (ParGen.xml)\nline 4: East updated (ParGen.xml)\n");
}

TEST_F(SitesHome, ADryRunShowsWhatEachSiteWouldGetAndWritesNothing) {
    write_file(home / "sites.csv", kThreeSites);
    // The lambda rereads whatever sites.csv holds at the time it is called.
    const auto dry_run = [&] { return cli({"sites", "Base", (home / "sites.csv").string(), "--dry-run"}); };
    CliRun run = dry_run();
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("line 3")),
              "line 2: North will be created\n"
              "  PROFINET_IP4: \"5\" -> \"11\"\n"
              "  PROFINET_NAME_STA: \"devicename1\" -> \"north\"\n"
              "  modbus-read:1:Slave_ID: \"1\" -> \"2\"\n");
    // A dry run creates no project directory.
    EXPECT_FALSE(fs::exists(projects / "North"));

    ASSERT_EQ(sites(kThreeSites).exit_code, 0);
    const auto stamp = fs::last_write_time(projects / "South" / "ParGen.xml");
    // One changed cell, one refused value, and a base change that reaches every site.
    ASSERT_EQ(cli({"set", "Base", "PROFINET_IP3=7"}).exit_code, 0);
    // South gets a new station name, and East's IP4 becomes 300, which is out of range.
    write_file(home / "sites.csv", replaced(replaced(kThreeSites, "South;12;south", "South;12;south2"), "East;13", "East;300"));
    run = dry_run();
    EXPECT_EQ(run.exit_code, 1);
    // For existing sites, columns that equal the current value print "(as now)", and keys changed
    // only in Base follow as extra lines. The refused East adds nothing to stdout.
    EXPECT_EQ(run.out,
              "line 2: North will be updated\n"
              "  PROFINET_IP4: \"11\" (as now)\n"
              "  PROFINET_NAME_STA: \"north\" (as now)\n"
              "  modbus-read:1:Slave_ID: \"2\" (as now)\n"
              "  PROFINET_IP3: \"0\" -> \"7\"\n"
              "line 3: South will be updated\n"
              "  PROFINET_IP4: \"12\" (as now)\n"
              "  PROFINET_NAME_STA: \"south\" -> \"south2\"\n"
              "  PROFINET_IP3: \"0\" -> \"7\"\n");
    EXPECT_EQ(run.err, "line 4: East refused: Error PROFINET!! IP Address 4 must be between 0 and 255\n");
    // The dry run neither rewrote South's file nor applied its new name.
    EXPECT_EQ(fs::last_write_time(projects / "South" / "ParGen.xml"), stamp);
    EXPECT_EQ(par("South").find(">south2<"), std::string::npos);
}

// A list's value reads as the text of its item, as the CSV gives it.
TEST_F(SitesHome, ListValuesReadAsTheirTexts) {
    // No trailing semicolon and an LF line end: the header parses without either.
    write_file(home / "sites.csv", "site;MODBUS_MASTER_BAUDRATE\nNorth;9600\n");
    CliRun run = cli({"sites", "Base", (home / "sites.csv").string(), "--dry-run"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The old value is Base's own baud rate, so only the start of the line and the new text are
    // checked.
    EXPECT_NE(run.out.find("  MODBUS_MASTER_BAUDRATE: \""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\" -> \"9600\"\n"), std::string::npos) << run.out;
    ASSERT_EQ(sites("site;MODBUS_MASTER_BAUDRATE\nNorth;9600\n").exit_code, 0);
    run = cli({"sites", "Base", (home / "sites.csv").string(), "--dry-run"});
    // After a real run, the text 9600 matches what the site stores, so a dry run reports North
    // unchanged.
    EXPECT_EQ(run.out, "line 2: North unchanged\n  MODBUS_MASTER_BAUDRATE: \"9600\" (as now)\n");
}

// With --progress (as on a terminal) the site in hand is shown as the run goes.
TEST_F(SitesHome, ProgressIsShownSiteBySite) {
    write_file(home / "sites.csv", kThreeSites);
    // Both passes give --progress, and the second adds --dry-run. Each site overwrites one
    // terminal line using a carriage return and an erase-to-end-of-line escape, and a final "done"
    // line ends with a newline. The last check, run without --progress, expects an empty stderr.
    for (const char* mode : {"--progress", "--dry-run"}) {
        std::vector<std::string> words = {"sites", "Base", (home / "sites.csv").string(), "--progress"};
        if (std::string(mode) == "--dry-run") words.push_back(mode);
        const CliRun run = cli(words);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err,
                  "\rsite 1 of 3: North\x1b[K\rsite 2 of 3: South\x1b[K\rsite 3 of 3: East\x1b[K\r3 sites done\x1b[K\n");
    }
    // Without a terminal and without --progress: nothing but the report.
    EXPECT_EQ(sites(kThreeSites).err, "");
}

TEST_F(SitesHome, ATableThatCannotBeUsedChangesNoSite) {
    struct Case {
        const char* header;
        const char* message;
    };
    for (const Case& c : {
             Case{"site;NO_SUCH_KEY", "column \"NO_SUCH_KEY\": this product code has no parameter key NO_SUCH_KEY"},
             Case{"site;can-receive:1:ID", "column \"can-receive:1:ID\": this product code has no table \"can-receive\"; "
                                           "its tables are modbus-read (ModbusM_SetAccess.xml/Modbus_Read), "
                                           "modbus-write (ModbusM_SetAccess.xml/Modbus_Write)"},
             Case{"site;modbus-read:0:Slave_ID", "column \"modbus-read:0:Slave_ID\": the row must be a number from 1 to 512"},
             Case{"site;modbus-read:1:Colour", "column \"modbus-read:1:Colour\": modbus-read has no column Colour"},
             Case{"PROFINET_IP4", "the sites table has no column \"site\""},
         }) {
        SCOPED_TRACE(c.header);
        const CliRun run = sites(std::string(c.header) + "\nNorth;1\n");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, std::string("") + (home / "sites.csv").string() + ": line 1: " + c.message +
                               "\nNo site was changed.\n");
    }
    EXPECT_FALSE(fs::exists(projects / "North"));
    // A base project that does not exist makes sites exit 1.
    EXPECT_EQ(cli({"sites", "Nowhere", (home / "sites.csv").string()}).exit_code, 1);
}

TEST_F(SitesHome, DiffPrintsExactlyTheKeysAndCellsThatDiffer) {
    ASSERT_EQ(sites("site;PROFINET_NAME_STA;modbus-read:1:Address\nNorth;north;40\n").exit_code, 0);
    // diff exits 1 when the projects differ. It prints keys first, then table cells as "table row
    // N column".
    CliRun run = cli({"diff", "Base", "North"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "PROFINET_NAME_STA: \"devicename1\" -> \"north\"\nmodbus-read row 1 Address: \"0\" -> \"40\"\n");

    // Comparing a project with itself prints nothing and exits 0.
    run = cli({"diff", "North", "North"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    // A file without the key equals one holding its default.
    fs::create_directories(projects / "Empty");
    // Empty has no files at all. Defaults sets only PROFINET_IP4=5, and the diff's exit 0 shows
    // that 5 counts as that key's default here.
    fs::create_directories(projects / "Defaults");
    ASSERT_EQ(cli({"set", "Defaults", "PROFINET_IP4=5"}).exit_code, 0);
    EXPECT_EQ(cli({"diff", "Empty", "Defaults"}).exit_code, 0);

    run = cli({"diff", "Base", "Missing"});
    // A missing project makes diff exit 2, which keeps it apart from exit 1 for a real difference.
    EXPECT_EQ(run.exit_code, 2);
    write_file(projects / "Empty" / "ModbusM_SetAccess.xml", "<EtherNetIP_to_Modbus><Modbus_Read>");
    // A table file that cannot be read also gives exit 2, and the error names the file.
    run = cli({"diff", "Empty", "Base"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("ModbusM_SetAccess.xml"), std::string::npos) << run.err;
}

TEST_F(SitesHome, DiffBinSaysWhetherTheCompiledFilesAreUpToDate) {
    // With --bin and one project, each bank file on disk is compared with what compiling the
    // project would give. Nothing is compiled yet, so every file shows as "absent".
    CliRun run = cli({"diff", "Base", "--bin"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "bank.bin: \"absent\" -> \"2080 bytes\"\nbank1.bin: \"absent\" -> \"2048 bytes\"\n"
                       "bank2.bin: \"absent\" -> \"32 bytes\"\n");

    write_file(home / "s.csv", "site;PROFINET_NAME_STA\nNorth;north\n");
    // --compile builds the bin files right after writing the site, and the report line ends with
    // "compiled".
    run = cli({"sites", "Base", (home / "s.csv").string(), "--compile"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "line 2: North created (ModbusM_SetAccess.xml, ParGen.xml), compiled\n");
    run = cli({"diff", "North", "--bin"});
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");

    // The station name appears in two bank files, and each place is reported by block and field.
    // No Modbus access difference appears, because the table did not change.
    ASSERT_EQ(cli({"set", "North", "PROFINET_NAME_STA=south"}).exit_code, 0);
    run = cli({"diff", "North", "--bin"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("bank.bin main parameter block station_name: \"north\" -> \"south\"\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("bank1.bin K64 parameter block station_name: \"north\" -> \"south\"\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("Modbus access"), std::string::npos) << run.out;

    // Changing a table cell shows up in bank2.bin as entry 1's start_address.
    write_file(home / "s.csv", "site;modbus-read:1:Address\nNorth;77\n");
    ASSERT_EQ(cli({"sites", "Base", (home / "s.csv").string()}).exit_code, 0);
    run = cli({"diff", "North", "--bin"});
    EXPECT_NE(run.out.find("bank2.bin Modbus access section entries entry 1 start_address: \"0\" -> \"77\"\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace braidor::test
