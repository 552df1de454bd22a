// braidor-cli set and show, run as the real executable.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// Each test gets a fresh home with the Plant1 directory but no ParGen.xml. cli() puts --home and
// the given product code in front of the subcommand words.
struct CliSetShow : ::testing::Test {
    CliSetShow() { fs::create_directories(project); }
    CliRun cli(const std::string& product, std::vector<std::string> words) {
        std::vector<std::string> args = {"--home", home.path().string(), "--product", product};
        args.insert(args.end(), words.begin(), words.end());
        return run_cli(args);
    }
    ScratchDir home;
    fs::path project = home / "PROJECTS" / "Plant1";
    fs::path file = project / "ParGen.xml";
};

TEST_F(CliSetShow, SetChangesKeysWithTheWindowsChecksAndShowPrintsThem) {
    // show works on a project that has no ParGen.xml yet: it prints product 9's default value for
    // every key and does not create the file.
    CliRun run = cli("9", {"show", "Plant1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out,
              "PROFINET_IP1=192\nPROFINET_IP2=168\nPROFINET_IP3=0\nPROFINET_IP4=5\nPROFINET_SM1=255\n"
              "PROFINET_SM2=255\nPROFINET_SM3=255\nPROFINET_SM4=0\nPROFINET_GAT1=192\nPROFINET_GAT2=168\n"
              "PROFINET_GAT3=0\nPROFINET_GAT4=1\nPROFINET_EN_GAT=0\nPROFINET_PORT=34964\n"
              "PROFINET_NAME_STA=devicename1\nPROFINET_NB_IN=500\nPROFINET_NB_OUT=500\nSERIAL_SERIAL=0\n"
              "SERIAL_BAUDRATE=7\nSERIAL_PARITY=0\nSERIAL_DATABITS=0\n");
    EXPECT_FALSE(fs::exists(file));

    // List keys accept an item's text. RS485 is stored as position 1 and 921600 as position 10,
    // and show then prints the stored position.
    run = cli("9", {"set", "Plant1", "PROFINET_NB_IN=64", "SERIAL_SERIAL=RS485", "SERIAL_BAUDRATE=921600"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string written = read_file(file);
    // Keys that were not named, such as PROFINET_NB_OUT, are written with their defaults next to
    // the changed ones.
    EXPECT_NE(written.find("<PROFINET_NB_IN>64</PROFINET_NB_IN><PROFINET_NB_OUT>500</PROFINET_NB_OUT>"
                           "<SERIAL_SERIAL>1</SERIAL_SERIAL><SERIAL_BAUDRATE>10</SERIAL_BAUDRATE>"),
              std::string::npos)
        << written;
    run = cli("9", {"show", "Plant1"});
    EXPECT_NE(run.out.find("PROFINET_NB_IN=64\n"), std::string::npos);
    EXPECT_NE(run.out.find("SERIAL_BAUDRATE=10\n"), std::string::npos);

    // A check that fails: the window's message, nothing written.
    run = cli("9", {"set", "Plant1", "PROFINET_NB_IN=501"});
    // A failed check makes set exit 1 with exactly the check's message on stderr.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error PROFINET!! Number Byte IN must be between 1 and 500\n");
    // Setting only the serial type still fails: the checks run on the whole resulting
    // configuration, and it includes the 921600 baud rate stored earlier.
    run = cli("9", {"set", "Plant1", "SERIAL_SERIAL=0"});  // RS232 with 921600
    EXPECT_EQ(run.err, "Error Serial!! Baudrate 460800 and 921600 cannot be selected with RS232\n");
    // A value no control could hold.
    run = cli("9", {"set", "Plant1", "SERIAL_PARITY=3"});
    // The parity list has three items (positions 0..2), so position 3 is refused before any check
    // runs.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "SERIAL_PARITY: \"3\" is not accepted; it accepts a position 0..2 or one of \"NONE\", \"ODD\", "
              "\"EVEN\"\n");
    run = cli("9", {"set", "Plant1", "CAN_BAUDRATE=1"});
    // An unknown key is refused. The file is byte-for-byte what the last successful set wrote, so
    // none of these failed sets touched it.
    EXPECT_EQ(run.err, "Product code 9 has no key CAN_BAUDRATE; braidor-cli show lists the keys it has\n");
    EXPECT_EQ(read_file(file), written);

    run = cli("9", {"set", "Plant1", "PROFINET_NB_IN"});
    // A word without "=" is a usage error (exit 2) rather than a refused value.
    EXPECT_EQ(run.exit_code, 2);
    run = cli("9", {"set", "Plant2", "PROFINET_NB_IN=5"});
    EXPECT_EQ(run.exit_code, 1);
    // set does not create a missing project; it fails with exit 1 and no directory is made.
    EXPECT_FALSE(fs::exists(home / "PROJECTS" / "Plant2"));
}

TEST_F(CliSetShow, SnmpSettingsByTheirTexts) {
    CliRun run = cli("20", {"set", "Plant1", "PROFINET_NB_IN=100", "PROFINET_NB_OUT=100", "SNMP_VERSION=3",
                            "SNMP_VER3_SECURITY_LEVEL=Auth Priv", "SNMP_VER3_PRIVACY=" + std::string(17, 'p')});
    // The 17-character privacy text is over the 15-character limit. This is reported per key,
    // before the SNMP checks that span several keys.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "SNMP_VER3_PRIVACY: \"" + std::string(17, 'p') +
                           "\" is not accepted; it accepts a text of at most 15 characters\n");
    // A level that authenticates needs a user and keys of 8 characters.
    run = cli("20", {"set", "Plant1", "PROFINET_NB_IN=100", "PROFINET_NB_OUT=100", "SNMP_VERSION=3",
                     "SNMP_VER3_SECURITY_LEVEL=Auth Priv", "SNMP_VER3_AUTHORITY=authority", "SNMP_VER3_PRIVACY=secret12"});
    EXPECT_EQ(run.exit_code, 1);
    // With authentication or privacy in the security level, an empty user is refused.
    EXPECT_EQ(run.err, "Error SNMP!! User must not be empty when the Security Level uses authentication or privacy\n");
    run = cli("20", {"set", "Plant1", "PROFINET_NB_IN=100", "PROFINET_NB_OUT=100", "SNMP_VERSION=3",
                     "SNMP_VER3_SECURITY_LEVEL=Auth Priv", "SNMP_VER3_USER=operator", "SNMP_VER3_AUTHORITY=authority",
                     "SNMP_VER3_PRIVACY=secret"});
    EXPECT_EQ(run.exit_code, 1);
    // "secret" has 6 characters, below the minimum of 8 for the privacy password.
    EXPECT_EQ(run.err, "Error SNMP!! Privacy Password must have at least 8 characters\n");
    run = cli("20", {"set", "Plant1", "PROFINET_NB_IN=100", "PROFINET_NB_OUT=100", "SNMP_VERSION=3",
                     "SNMP_VER3_SECURITY_LEVEL=Auth Priv", "SNMP_VER3_USER=operator", "SNMP_VER3_AUTHORITY=authority",
                     "SNMP_VER3_PRIVACY=secret12"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // SNMP_VERSION=3 is stored as three separate flags, and only SNMP_VERSION3 is set to 1.
    EXPECT_NE(read_file(file).find("<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>0</SNMP_VERSION2>"
                                   "<SNMP_VERSION3>1</SNMP_VERSION3>"),
              std::string::npos);
    run = cli("20", {"show", "Plant1"});
    // show folds the three flags back into SNMP_VERSION=3 and prints the security level as its
    // item text.
    EXPECT_NE(run.out.find("SNMP_VERSION=3\nSNMP_VER3_USER=operator\nSNMP_VER3_SECURITY_LEVEL=Auth Priv\n"),
              std::string::npos)
        << run.out;
}

TEST_F(CliSetShow, AnUnreadableFileIsNeverOverwritten) {
    // The XML is cut off, so the file cannot be parsed.
    write_file(file, "<Par_Gen><PROFINET_NB_IN>64");
    CliRun run = cli("9", {"set", "Plant1", "PROFINET_NB_IN=65"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
    // The unreadable file is left byte-for-byte as it was; show prints nothing on stdout and exits
    // 1.
    EXPECT_EQ(read_file(file), "<Par_Gen><PROFINET_NB_IN>64");
    run = cli("9", {"show", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
}

TEST_F(CliSetShow, AutomaticByteCountOfAnMBusProject) {
    // A minimal M_Bus.xml with one enabled variable whose Dim is 2; the automatic byte count is
    // computed from this network.
    write_file(project / "M_Bus.xml",
               "<M-Bus_Network><Nodo Descrizione=\"a\" ID_Primary=\"1\" Node_State=\"1\">"
               "<Variabile Desc=\"x\" Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\"/>"
               "</Nodo></M-Bus_Network>");
    CliRun run = cli("10", {"set", "Plant1", "PROFINET_AUTO_CALC_BYTE=1"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // With the count on, PROFINET_NB_OUT is written as 5, a value derived from the network file
    // rather than given on the command line.
    EXPECT_NE(read_file(file).find("<PROFINET_NB_OUT>5</PROFINET_NB_OUT><PROFINET_AUTO_CALC_BYTE>1"),
              std::string::npos);
    run = cli("10", {"set", "Plant1", "Working_mode=1"});
    // The single slave mode is refused while the automatic byte count is on.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err,
              "Error!! The Single Slave Mode can be enable only if The Auto Calculation of Bytes Used is disable\n");

    // A network that cannot be read stops every change but turning the count off.
    write_file(project / "M_Bus.xml", "<M-Bus_Network><Nodo");
    // With a truncated M_Bus.xml, an unrelated key such as Meter_Req_Delay is refused because the
    // count cannot be computed.
    run = cli("10", {"set", "Plant1", "Meter_Req_Delay=50"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot be read"), std::string::npos) << run.err;
    // Turning the count off while setting PROFINET_NB_OUT by hand needs no network, so this
    // succeeds and writes 20.
    run = cli("10", {"set", "Plant1", "PROFINET_AUTO_CALC_BYTE=0", "PROFINET_NB_OUT=20"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(read_file(file).find("<PROFINET_NB_OUT>20</PROFINET_NB_OUT><PROFINET_AUTO_CALC_BYTE>0"),
              std::string::npos);
}

}  // namespace
}  // namespace braidor::test
