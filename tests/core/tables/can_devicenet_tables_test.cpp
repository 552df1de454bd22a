// The CAN frame lists and the DeviceNet network: checks of every column,
// the identifier's range by frame type, file shapes and versions.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "table_cases_support.h"
#include "tables/table_file.h"

namespace braidor::tables::test {
namespace {

using S = app::Step;

// Drives the CAN receive and send frame tables and the DeviceNet network table through
// StepProject, which takes a variant code and a step. Each case changes one or two cells of a base
// row with with(), so that a single rule is hit at a time. It then compares the checker's first
// error message, or an empty string for a valid table. The file tests write the model with
// table_document_text and compare the exact text, whose closing SW_VERSION comment depends on the
// variant code. load_table_text shows which missing attributes are filled in on read.
const Cells kReceive = {{"Cob_Id", "0x7FF"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "8"}, {"TimeOut", "0"},
                        {"Mnemonic", ""}};
// kSend has a Dimension of 0, which passes for send frames even though receive frames need at
// least 1.
const Cells kSend = {{"Cob_Id", "385"},        {"Type", "2.0B (29 bits)"}, {"Dimension", "0"}, {"RTR", "N"},
                     {"Send_Type", "On Timer"}, {"Timer_Send", "100"},     {"Mnemonic", "x"}};
// kSlave sits at the top of the ID and NB_IN ranges (63, 65535) and the bottom of NB_OUT (0), so
// one step past either end is the first invalid value in the cases below.
const Cells kSlave = {{"ID", "63"}, {"NB_IN", "65535"}, {"NB_OUT", "0"}, {"Reset_DeviceNet", "N"},
                      {"Reset_PROFINET", "Y"}, {"Mnemonic", ""}};

TEST(CanFrameTables, FrameChecks) {
    StepProject receive(0, S::CanRecFrame);
    // The Type cell picks the Cob_Id bound. A type read as 2.0A, ignoring surrounding spaces and
    // letter case, allows 0x000 to 0x7FF. Any other non-blank type is held to the 29-bit bound, so
    // "extended" with 0x800 passes. A blank type is reported before the Cob_Id is looked at, and a
    // Cob_Id that is not a number gets the range message.
    const RowCase receive_cases[] = {
        {"2.0A 0x7FF", 0, kReceive, ""},
        {"2.0A 0x800", 0, with(kReceive, {{"Cob_Id", "0x800"}}), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {"2.0A, lower case", 0, with(kReceive, {{"Type", " 2.0a (11 BITS) "}, {"Cob_Id", "$800"}}),
         "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {"2.0B 0x1FFFFFFF", 0, with(kReceive, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "0x1FFFFFFF"}}), ""},
        {"2.0B 0x20000000", 0, with(kReceive, {{"Type", "2.0B (29 bits)"}, {"Cob_Id", "0x20000000"}}),
         "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
        {"other type counts as 2.0B", 0, with(kReceive, {{"Type", "extended"}, {"Cob_Id", "0x800"}}), ""},
        {"not a number", 0, with(kReceive, {{"Cob_Id", "abc"}}), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {"no type, checked first", 0, with(kReceive, {{"Type", " "}, {"Cob_Id", "abc"}}),
         "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
        {"dimension 0", 0, with(kReceive, {{"Dimension", "0"}}), "Error row 1!! CAN Dimension must be between 1 and 8"},
        {"timeout", 0, with(kReceive, {{"TimeOut", "10000001"}}),
         "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
    };
    expect_row_cases(receive, receive_cases);

    StepProject send(34, S::CanSendFrame);
    // Send rows share the Cob_Id rule, so the decimal 2048 (0x800) is refused for 2.0A. They allow
    // a Dimension of 0 to 8, report a bad Timer_Send with the TimeOut text and leave Send_Type
    // unchecked.
    const RowCase send_cases[] = {
        {"send dimension 0", 0, kSend, ""},
        {"send dimension 9", 0, with(kSend, {{"Dimension", "9"}}), "Error row 1!! CAN Dimension must be between 0 and 8"},
        {"send 2.0A 0x800", 0, with(kSend, {{"Type", "2.0A (11 bits)"}, {"Cob_Id", "2048"}}),
         "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {"timer", 0, with(kSend, {{"Timer_Send", "-1"}}), "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
        {"send type is not checked", 0, with(kSend, {{"Send_Type", ""}}), ""},
    };
    expect_row_cases(send, send_cases);
}

TEST(CanFrameTables, EveryRowUpToTheLimitIsChecked) {
    StepProject project(0, S::CanRecFrame);
    TableModel model = project.model();
    // Rows 1 to 500 are filled and only the last is broken, so the expected message shows the
    // check still reaches row 500.
    for (int row = 1; row <= 500; ++row) set_row(model, 0, row, kReceive);
    set_row(model, 0, 500, with(kReceive, {{"Dimension", "9"}}));
    EXPECT_EQ(check_table(model, project.texts).message(), "Error row 500!! CAN Dimension must be between 1 and 8");
}

TEST(CanFrameTables, FileShapesAndVersions) {
    struct Case {
        int code;
        const char* version;
    };
    // The same send row written under four variant codes differs only in the SW_VERSION value that
    // each code selects.
    for (const Case c : {Case{0, "1.115"}, Case{15, "1.202"}, Case{27, "1.000"}, Case{34, "1.000"}}) {
        StepProject project(c.code, S::CanSendFrame);
        TableModel model = project.model();
        set_row(model, 0, 1, kSend);
        // Rows are written in the table's column order, with two spaces of indent per level and a
        // " />" row close.
        EXPECT_EQ(table_document_text(model),
                  "<PROFINET_to_Send_CAN>\n"
                  "  <Send_Frames>\n"
                  "    <row Cob_Id=\"385\" Type=\"2.0B (29 bits)\" Dimension=\"0\" RTR=\"N\" Send_Type=\"On Timer\" "
                  "Timer_Send=\"100\" Mnemonic=\"x\" />\n"
                  "  </Send_Frames>\n"
                  "</PROFINET_to_Send_CAN>\n"
                  "<!--SW_VERSION = " + std::string(c.version) + "-->\n");
    }
    StepProject receive(0, S::CanRecFrame);
    TableModel model = receive.model();
    // A compact file with no whitespace loads and is written back in the indented form above.
    ASSERT_EQ(load_table_text(model,
                              "<PROFINET_to_Receive_CAN><Receive_Frames>"
                              "<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"5\" Mnemonic=\"m\"/>"
                              "</Receive_Frames></PROFINET_to_Receive_CAN>",
                              "CAN_Rec_Frames.xml")
                  .state,
              TableFileState::read);
    EXPECT_EQ(table_document_text(model),
              "<PROFINET_to_Receive_CAN>\n"
              "  <Receive_Frames>\n"
              "    <row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"5\" Mnemonic=\"m\" />\n"
              "  </Receive_Frames>\n"
              "</PROFINET_to_Receive_CAN>\n"
              "<!--SW_VERSION = 1.115-->\n");

    // RTR may be missing from older files.
    StepProject send(0, S::CanSendFrame);
    TableModel sent = send.model();
    EXPECT_EQ(load_table_text(sent,
                              "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" "
                              "Dimension=\"1\" Send_Type=\"On Timer\" Timer_Send=\"5\" Mnemonic=\"\"/>"
                              "</Send_Frames></PROFINET_to_Send_CAN>",
                              "CAN_Send_Frames.xml")
                  .state,
              TableFileState::read);
    // An RTR attribute missing from the file is filled with N on load.
    EXPECT_EQ(cell(sent, 0, 1, "RTR"), "N");
}

TEST(DeviceNetNetworkTable, ChecksShapeAndRowLimit) {
    StepProject project(1, S::DNetNet);
    // DeviceNet messages read "Error in row" where the CAN ones read "Error row". ID must be 0 to
    // 63 and both byte counts 0 to 65535, and non-numeric text fails the same range check.
    const RowCase cases[] = {
        {"valid", 0, kSlave, ""},
        {"ID 64", 0, with(kSlave, {{"ID", "64"}}), "Error in row 1!! ID must be between 0 and 63"},
        {"ID -1", 0, with(kSlave, {{"ID", "-1"}}), "Error in row 1!! ID must be between 0 and 63"},
        {"bytes in 65536", 0, with(kSlave, {{"NB_IN", "65536"}}), "Error in row 1!! Number Byte IN must be between 0 and 65535"},
        {"bytes out text", 0, with(kSlave, {{"NB_OUT", "many"}}), "Error in row 1!! Number Byte OUT must be between 0 and 65535"},
    };
    expect_row_cases(project, cases);

    TableModel model = project.model();
    // There are 64 rows and the last has ID 64; the error names row 64, so each of the 64 rows is
    // checked.
    for (int row = 1; row <= 64; ++row) set_row(model, 0, row, kSlave);
    set_row(model, 0, 64, with(kSlave, {{"ID", "64"}}));
    EXPECT_EQ(check_table(model, project.texts).message(), "Error in row 64!! ID must be between 0 and 63");

    TableModel one = project.model();
    set_row(one, 0, 1, kSlave);
    // Variant code 1 writes SW_VERSION 1.103, and the network rows sit directly under the root
    // with no grid element.
    EXPECT_EQ(table_document_text(one),
              "<DNET_Net>\n"
              "  <row ID=\"63\" NB_IN=\"65535\" NB_OUT=\"0\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"Y\" Mnemonic=\"\" />\n"
              "</DNET_Net>\n"
              "<!--SW_VERSION = 1.103-->\n");
    ASSERT_EQ(load_table_text(one, "<DNET_Net><row ID=\"2\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>",
                              "DNETM_Net.xml")
                  .state,
              TableFileState::read);
    // Both Reset columns missing from the file load as N, even for Reset_PROFINET, which kSlave
    // set to Y before the load.
    EXPECT_EQ(cell(one, 0, 1, "Reset_DeviceNet"), "N");
    EXPECT_EQ(cell(one, 0, 1, "Reset_PROFINET"), "N");
}

}  // namespace
}  // namespace braidor::tables::test
