// braidor-cli check NAME, run as the real executable.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "support/test_support.h"

namespace braidor::test {
namespace {
namespace fs = std::filesystem;

// The test rewrites one configuration folder between runs, and each run reads the files afresh, so
// every step sees only what was last written. A pass prints "OK" on standard output with exit 0. A
// refusal prints one "Error ..." line on standard error with exit 1 and leaves standard output
// empty.
TEST(CliCheck, ChecksTheConfigurationsParameterFileAsTheWindowDoes) {
    ScratchDir home;
    const fs::path project = home / "PROJECTS" / "Plant1";
    fs::create_directories(project);
    // Each call builds the full argument list with the scratch home. The product varies per call,
    // and the name defaults to Plant1.
    auto check = [&](const std::string& product, const std::string& name = "Plant1") {
        return run_cli({"--home", home.path().string(), "--product", product, "check", name});
    };

    // No parameter file: a new project's values pass.
    CliRun run = check("9");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "OK\n");
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(fs::exists(project / "ParGen.xml"));

    // 501 is one above the upper bound of 500 named in the expected message.
    write_file(project / "ParGen.xml",
               "<?xml version=\"1.0\"?><Par_Gen><PROFINET_NB_IN>501</PROFINET_NB_IN></Par_Gen>");
    run = check("9");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Error PROFINET!! Number Byte IN must be between 1 and 500\n");

    // The CAN tables of the project bound the poll-enable address.
    write_file(project / "ParGen.xml",
               "<Par_Gen><PROFINET_NB_OUT>100</PROFINET_NB_OUT><PROFINET_ENABLE_MODBUS_POLLS>1"
               "</PROFINET_ENABLE_MODBUS_POLLS><PROFINET_MODBUS_POLLS_ADDRESS>97</PROFINET_MODBUS_POLLS_ADDRESS>"
               "</Par_Gen>");
    // Twenty receive rows with Cob_Id 1 to 20, each of Dimension 1, give the CAN tables a known
    // size.
    std::string receive = "<PROFINET_to_Receive_CAN><Receive_Frames>";
    for (int i = 0; i < 20; ++i)
        receive += "<row Cob_Id=\"" + std::to_string(i + 1) +
                   "\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\" Mnemonic=\"\"/>";
    write_file(project / "CAN_Rec_Frames.xml", receive + "</Receive_Frames></PROFINET_to_Receive_CAN>");
    // The send table has five empty rows.
    write_file(project / "CAN_Send_Frames.xml",
               "<PROFINET_to_Send_CAN><Send_Frames><row/><row/><row/><row/><row/></Send_Frames>"
               "</PROFINET_to_Send_CAN>");
    run = check("0");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error PROFINET!! CAN Polls Address must be between 0 and 96\n");
    fs::remove(project / "CAN_Send_Frames.xml");
    run = check("0");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "OK\n");
}

// SNMPv3 settings the converter could not use are refused, naming the field.
TEST(CliCheck, SnmpV3WithoutUserOrWithAShortKeyIsRefused) {
    ScratchDir home;
    const fs::path project = home / "PROJECTS" / "Plant1";
    fs::create_directories(project);
    // Rewrites ParGen.xml so that only SNMP version 3 is on, at security level "Auth Priv", with
    // the given user and privacy password, then checks it under product 15.
    const auto parameters = [&](const std::string& user, const std::string& privacy) {
        write_file(project / "ParGen.xml",
                   "<Par_Gen><SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>0</SNMP_VERSION2>"
                   "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>" + user + "</SNMP_VER3_USER>"
                   "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                   "<SNMP_VER3_AUTHORITY>authority</SNMP_VER3_AUTHORITY><SNMP_VER3_PRIVACY_MODE>DES"
                   "</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY>" + privacy + "</SNMP_VER3_PRIVACY></Par_Gen>");
        return run_cli({"--home", home.path().string(), "--product", "15", "check", "Plant1"});
    };
    // An empty user is refused even though the privacy password is long enough.
    CliRun run = parameters("", "privacy1");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error SNMP!! User must not be empty when the Security Level uses authentication or privacy\n");
    // "short" has 5 characters, below the minimum of 8.
    run = parameters("operator", "short");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, "Error SNMP!! Privacy Password must have at least 8 characters\n");
    // "privacy1" has exactly 8 characters, the smallest length that passes.
    run = parameters("operator", "privacy1");
    EXPECT_EQ(run.exit_code, 0) << run.err;
}

// Unreadable parameters and names that do not resolve to a configuration exit 1, while a wrong
// number of arguments exits 2.
TEST(CliCheck, RefusesWhatItCannotCheck) {
    ScratchDir home;
    fs::create_directories(home / "PROJECTS" / "Plant1");
    // The XML stops after an opening element, so the parameter file cannot be parsed.
    write_file(home / "PROJECTS" / "Plant1" / "ParGen.xml", "<Par_Gen><PROFINET_IP1>1");
    const std::vector<std::string> base = {"--home", home.path().string(), "check"};

    CliRun run = run_cli({"--home", home.path().string(), "check", "Plant1"});
    EXPECT_EQ(run.exit_code, 1);
    // The message must name the parameter file that could not be read.
    EXPECT_NE(run.err.find("ParGen.xml"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    // Each refused name, including the empty one, must appear in double quotes in the message;
    // "../PROJECTS/Plant1" is refused although it leads to an existing folder.
    for (const std::string name : {"Plant2", "../PROJECTS/Plant1", ""}) {
        run = run_cli({"--home", home.path().string(), "check", name});
        EXPECT_EQ(run.exit_code, 1) << name;
        EXPECT_NE(run.err.find("\"" + name + "\""), std::string::npos) << run.err;
    }
    // Exit 2 marks wrong usage: a missing name, or one name too many on the next line.
    EXPECT_EQ(run_cli({"--home", home.path().string(), "check"}).exit_code, 2);
    EXPECT_EQ(run_cli({"--home", home.path().string(), "check", "a", "b"}).exit_code, 2);
}

}  // namespace
}  // namespace braidor::test
