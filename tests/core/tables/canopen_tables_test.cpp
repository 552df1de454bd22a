// The CANopen tables: checks of every column and the rules between them,
// data area sizes from the parameter file, the file shapes and the restart
// table's fixed rows.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "table_cases_support.h"
#include "tables/table_file.h"

namespace braidor::tables::test {
namespace {

using S = app::Step;

// Exercises the CANopen tables through StepProject with a variant code and a step: PDO, SDO
// client, SDO server, node guarding and device restart. Each case edits one cell of a base row,
// sets that row on grid 0 or 1 and compares the checker's first message, which is empty when the
// row is valid. The Address_B cells are checked against the PROFINET data area and against the
// row's Dimension or NByte, which says how many of them must be filled. The area's size comes from
// PROFINET_NB_IN or PROFINET_NB_OUT in the parameter file, depending on the grid. Further tests
// pin the exact written text, the defaults filled in for missing attributes, the 127 fixed rows of
// the restart table and which variant codes offer each table.
const Cells kReceivePdo = {{"COB-ID", "0x181"}, {"ADD_ID", "N"},       {"Dimension", "2"},  {"Address_B1", "0"},
                           {"Address_B2", "1"}, {"Address_B3", ""},      {"Address_B4", ""},  {"Address_B5", ""},
                           {"Address_B6", ""},  {"Address_B7", ""},      {"Address_B8", ""},  {"TimeOut", "1000"},
                           {"Mnemonic", "drive"}};
const Cells kTransmitPdo = {{"COB-ID", "0x201"}, {"ADD_ID", "N"},    {"Dimension", "1"}, {"Address_B1", "5"},
                            {"Send_Time", "100"}, {"On_Change", "Y"}, {"EnableSync", "N"}, {"NumSync", ""},
                            {"Mnemonic", ""}};
const Cells kSdoRead = {{"Device_ID", "2"}, {"Index", "0x6000"},   {"SubIndex", "1"}, {"NByte", "2"},
                        {"Poll_Time", "500"}, {"Address_B1", "10"}, {"Address_B2", "11"}, {"Mnemonic", ""}};
// kSdoWrite is the read row plus On_Change N and a Poll_Time of 0, which only the write grid
// accepts.
const Cells kSdoWrite = with(kSdoRead, {{"On_Change", "N"}, {"Poll_Time", "0"}});
const Cells kServer = {{"Index", "0x2000"}, {"SubIndex", "0"}, {"NByte", "1"}, {"Address_B1", "0"}, {"Mnemonic", ""}};
const Cells kGuard = {{"NodeID", "5"}, {"GuardTime", "1000"}, {"LifeTimeFactor", "3"}, {"Mnemonic", ""}};

TEST(CanopenTables, PdoChecks) {
    StepProject project(8, S::PdoCanopen);
    // In the receive PDO cases, Dimension decides how many Address_B columns are required. With 2,
    // B1 and B2 must hold 0 to 1439 while B3 may stay empty; with 8 and B1 to B7 set, the empty B8
    // is the one reported. Without a parameter file, 1439 is the last accepted address and 1440
    // fails. On the transmit grid, NumSync is held to 0 to 127 only when EnableSync is Y, so 500
    // passes with sync off.
    const RowCase cases[] = {
        {"valid receive", 0, kReceivePdo, ""},
        {"COB-ID 2048", 0, with(kReceivePdo, {{"COB-ID", "2048"}}),
         "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF"},
        {"dimension 0", 0, with(kReceivePdo, {{"Dimension", "0"}}),
         "Error row 1!! [Receive PDO] Dimension must be between 1 and 8"},
        {"dimension 2, byte 3 empty", 0, with(kReceivePdo, {{"Address_B3", ""}}), ""},
        {"dimension 2, byte 2 empty", 0, with(kReceivePdo, {{"Address_B2", ""}}),
         "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 1439"},
        {"address at the area's end", 0, with(kReceivePdo, {{"Address_B1", "1439"}}), ""},
        {"address past the area", 0, with(kReceivePdo, {{"Address_B1", "1440"}}),
         "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 1439"},
        {"dimension 8, byte 8 empty", 0,
         with(kReceivePdo, {{"Dimension", "8"}, {"Address_B3", "2"}, {"Address_B4", "3"}, {"Address_B5", "4"},
                            {"Address_B6", "5"}, {"Address_B7", "6"}}),
         "Error row 1!! [Receive PDO] Address Byte8 must be between 0 and 1439"},
        {"timeout", 0, with(kReceivePdo, {{"TimeOut", "100000001"}}),
         "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000"},
        {"valid transmit", 1, kTransmitPdo, ""},
        {"transmit byte 1", 1, with(kTransmitPdo, {{"Address_B1", "-1"}}),
         "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 1439"},
        {"send time", 1, with(kTransmitPdo, {{"Send_Time", "x"}}),
         "Error row 1!! [Transmit PDO] Send Time must be between 0 and 100000000"},
        {"no sync, NumSync 500", 1, with(kTransmitPdo, {{"NumSync", "500"}}), ""},
        {"sync, NumSync 500", 1, with(kTransmitPdo, {{"EnableSync", "Y"}, {"NumSync", "500"}}),
         "Error row 1!! [Transmit PDO] Num Sync must be between 0 and 127"},
        {"sync, NumSync 127", 1, with(kTransmitPdo, {{"EnableSync", "Y"}, {"NumSync", "127"}}), ""},
    };
    expect_row_cases(project, cases);
}

TEST(CanopenTables, SdoClientChecks) {
    StepProject project(24, S::SdoClientCanopen);
    // Poll_Time must be 1 to 100000000 on the read grid, while the write grid accepts 0. NByte is
    // limited to 1, 2 or 4 and sets how many address bytes are checked: with NByte 2 a nonsense B3
    // is ignored, and with NByte 4 the absent B4 is reported.
    const RowCase cases[] = {
        {"valid read", 0, kSdoRead, ""},
        {"device 0", 0, with(kSdoRead, {{"Device_ID", "0"}}), "Error row 1!! [SDO Read] Device ID must be between 1 and 127"},
        {"index 0xFFF", 0, with(kSdoRead, {{"Index", "0xFFF"}}),
         "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
        {"subindex 256", 0, with(kSdoRead, {{"SubIndex", "256"}}),
         "Error row 1!! [SDO Read] SubIndex must be between 0x00 and 0xFF"},
        {"N Byte 3", 0, with(kSdoRead, {{"NByte", "3"}}), "Error row 1!! [SDO Read] N Byte must be 1 or 2 or 4"},
        {"poll 0 on read", 0, with(kSdoRead, {{"Poll_Time", "0"}}),
         "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"},
        {"N Byte 2 checks two bytes only", 0, with(kSdoRead, {{"Address_B3", "x"}}), ""},
        {"N Byte 2 needs byte 2", 0, with(kSdoRead, {{"Address_B2", ""}}),
         "Error row 1!! [SDO Read] Address Byte2 must be between 0 and 1439"},
        {"N Byte 4 needs byte 4", 0, with(kSdoRead, {{"NByte", "4"}, {"Address_B3", "12"}}),
         "Error row 1!! [SDO Read] Address Byte4 must be between 0 and 1439"},
        {"valid write, poll 0", 1, kSdoWrite, ""},
        {"write byte 1", 1, with(kSdoWrite, {{"Address_B1", "1440"}}),
         "Error row 1!! [SDO Write] Address Byte1 must be between 0 and 1439"},
    };
    expect_row_cases(project, cases);
}

TEST(CanopenTables, SdoServerChecks) {
    StepProject project(33, S::SdoServerCanopen);
    // Server indexes must be 0x2000 to 0x7FFF and outside two blocks, 0x7000 to 0x701D and 0x7050
    // to 0x706D. The cases probe the block edges: 0x701E and 28782 (0x706E in decimal) pass, and
    // "$7050" shows that a leading $ is read as hexadecimal. The reserved blocks are refused on
    // grid 1 as well.
    const RowCase cases[] = {
        {"valid", 0, kServer, ""},
        {"0x1FFF", 0, with(kServer, {{"Index", "0x1FFF"}}),
         "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x7FFF"},
        {"0x7010 reserved", 0, with(kServer, {{"Index", "0x7010"}}),
         "Error row 1!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
        {"0x701E free", 0, with(kServer, {{"Index", "0x701E"}}), ""},
        {"0x7050 reserved", 0, with(kServer, {{"Index", "$7050"}}),
         "Error row 1!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
        {"0x706E free", 0, with(kServer, {{"Index", "28782"}}), ""},
        {"N Byte 0", 0, with(kServer, {{"NByte", "0"}}), "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4"},
        {"byte 2 names its bound", 0, with(kServer, {{"NByte", "2"}}),
         "Error row 1!! [SDO in Read] Address Byte2 must be between 0 and 1439"},
        {"write page reserved range", 1, with(kServer, {{"Index", "0x7000"}}),
         "Error row 1!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D"},
        {"write subindex", 1, with(kServer, {{"SubIndex", "-1"}}),
         "Error row 1!! [SDO in Write] SubIndex must be between 0x00 and 0xFF"},
    };
    expect_row_cases(project, cases);
}

TEST(CanopenTables, NodeGuardChecks) {
    StepProject project(8, S::NodeGuardCanopen);
    // The node guarding bounds are NodeID 1 to 127, GuardTime 1 to 65535 and LifeTimeFactor 1 to
    // 255.
    const RowCase cases[] = {
        {"valid", 0, kGuard, ""},
        {"node 128", 0, with(kGuard, {{"NodeID", "128"}}), "Error row 1!! Device ID must be between 1 and 127"},
        {"guard 0", 0, with(kGuard, {{"GuardTime", "0"}}), "Error row 1!! Guard Time must be between 1 and 65535 ms"},
        {"guard 65536", 0, with(kGuard, {{"GuardTime", "65536"}}),
         "Error row 1!! Guard Time must be between 1 and 65535 ms"},
        {"life factor 256", 0, with(kGuard, {{"LifeTimeFactor", "256"}}),
         "Error row 1!! Life Time Factor must be between 1 and 255 ms"},
    };
    expect_row_cases(project, cases);
}

TEST(CanopenTables, AddressBoundsFollowTheDataAreas) {
    struct Case {
        app::Step step;
        int grid;
        Cells row;
        const char* address;  // the byte attribute set to the bound
        // bounded_by_out is true when the grid's addresses are limited by PROFINET_NB_OUT and
        // false when they are limited by PROFINET_NB_IN.
        bool bounded_by_out;
    };
    // Receive PDO, SDO Read and the server's grid 1 follow PROFINET_NB_OUT. Transmit PDO, SDO
    // Write and the server's grid 0 follow PROFINET_NB_IN.
    const Case cases[] = {
        {S::PdoCanopen, 0, kReceivePdo, "Address_B1", true},   {S::PdoCanopen, 1, kTransmitPdo, "Address_B1", false},
        {S::SdoClientCanopen, 0, kSdoRead, "Address_B1", true}, {S::SdoClientCanopen, 1, kSdoWrite, "Address_B1", false},
        {S::SdoServerCanopen, 0, kServer, "Address_B1", false}, {S::SdoServerCanopen, 1, kServer, "Address_B1", true},
    };
    for (const Case& c : cases) {
        StepProject project(8, c.step);
        project.write_parameters("<PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>200</PROFINET_NB_OUT>");
        // With NB_IN 100 and NB_OUT 200, a receive PDO accepts 199 and refuses 200; a transmit PDO
        // accepts 99 and refuses 100.
        const int size = c.bounded_by_out ? 200 : 100;
        for (const int value : {size - 1, size}) {
            // The model is built after write_parameters, so its address bounds come from the 100
            // and 200 written there.
            TableModel model = project.model();
            set_row(model, c.grid, 1, with(c.row, {{c.address, std::to_string(value)}}));
            const Status checked = check_table(model, project.texts);
            EXPECT_EQ(checked.ok(), value < size) << static_cast<int>(c.step) << " grid " << c.grid << " " << value;
            // A refused address reports the last valid one, size - 1, at the end of its message,
            // for example 199 for a receive PDO.
            if (!checked.ok())
                EXPECT_TRUE(checked.message().ends_with(std::to_string(size - 1))) << checked.message();
        }
    }
}

TEST(CanopenTables, FileShapesAndVersions) {
    StepProject pdo(24, S::PdoCanopen);
    TableModel model = pdo.model();
    set_row(model, 1, 1, kTransmitPdo);
    // The empty receive grid is still written, as a self-closing element. All eight Address_B
    // columns appear on the transmit row even though only B1 was set, and code 24 writes version
    // 1.512.
    EXPECT_EQ(table_document_text(model),
              "<EtherNetIP_to_SDO_CANopen>\n"
              "  <Receive_PDO />\n"
              "  <Transmit_PDO>\n"
              "    <row COB-ID=\"0x201\" ADD_ID=\"N\" Dimension=\"1\" Address_B1=\"5\" Address_B2=\"\" "
              "Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
              "Send_Time=\"100\" On_Change=\"Y\" EnableSync=\"N\" NumSync=\"\" Mnemonic=\"\" />\n"
              "  </Transmit_PDO>\n"
              "</EtherNetIP_to_SDO_CANopen>\n"
              "<!--SW_VERSION = 1.512-->\n");

    StepProject client(33, S::SdoClientCanopen);
    TableModel sdo = client.model();
    set_row(sdo, 1, 1, kSdoWrite);
    // Cells are written in the grid's column order, not the order in which they were set, so
    // Poll_Time comes before On_Change. The SDO Write grid has four address columns, and the unset
    // B3 and B4 are written empty.
    EXPECT_EQ(table_document_text(sdo),
              "<EtherNetIP_to_SDO_CANopen>\n"
              "  <SDO_Read />\n"
              "  <SDO_Write>\n"
              "    <row Device_ID=\"2\" Index=\"0x6000\" SubIndex=\"1\" NByte=\"2\" Poll_Time=\"0\" On_Change=\"N\" "
              "Address_B1=\"10\" Address_B2=\"11\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\" />\n"
              "  </SDO_Write>\n"
              "</EtherNetIP_to_SDO_CANopen>\n"
              "<!--SW_VERSION = 1.001-->\n");

    StepProject guard(8, S::NodeGuardCanopen);
    TableModel guarded = guard.model();
    set_row(guarded, 0, 1, kGuard);
    EXPECT_EQ(table_document_text(guarded),
              "<Node_Guarding>\n"
              "  <row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"\" />\n"
              "</Node_Guarding>\n"
              "<!--SW_VERSION = 1.512-->\n");
}

TEST(CanopenTables, OptionalAttributesLoadTheirDefaults) {
    StepProject pdo(8, S::PdoCanopen);
    TableModel model = pdo.model();
    // The transmit row leaves out ADD_ID, EnableSync and NumSync, yet loading succeeds and fills
    // them with N, N and an empty NumSync.
    const TableLoad load = load_table_text(
        model,
        "<EtherNetIP_to_SDO_CANopen><Receive_PDO/><Transmit_PDO>"
        "<row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
        "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" Send_Time=\"0\" On_Change=\"N\" Mnemonic=\"\"/>"
        "</Transmit_PDO></EtherNetIP_to_SDO_CANopen>",
        "PDO_CANopen.xml");
    EXPECT_EQ(load.state, TableFileState::read) << load.message();
    EXPECT_EQ(cell(model, 1, 1, "ADD_ID"), "N");
    EXPECT_EQ(cell(model, 1, 1, "EnableSync"), "N");
    EXPECT_EQ(cell(model, 1, 1, "NumSync"), "");

    StepProject guard(8, S::NodeGuardCanopen);
    TableModel guarded = guard.model();
    // A node-guard row holding only NodeID loads, and the missing GuardTime stays empty instead of
    // taking a value.
    EXPECT_EQ(load_table_text(guarded, "<Node_Guarding><row NodeID=\"4\"/></Node_Guarding>", "NodeGuard.xml").state,
              TableFileState::read);
    EXPECT_EQ(cell(guarded, 0, 1, "NodeID"), "4");
    EXPECT_EQ(cell(guarded, 0, 1, "GuardTime"), "");
}

TEST(CanopenTables, RestartTableAlwaysHoldsEveryNodeId) {
    StepProject project(33, S::ReStartDevicesCanopen);
    TableModel model = project.model();
    // The file holds two rows, the second with no attributes, yet the table comes back with all
    // 127 rows. Row 1 comes from the file, every other row has Enable_ReStart N, and this full
    // table passes the check.
    ASSERT_EQ(load_table_text(model,
                              "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\" Mnemonic=\"pump\"/>"
                              "<row/></Enable_ReStart_CANopen>",
                              "ReStart_CANopen.xml")
                  .state,
              TableFileState::read);
    EXPECT_EQ(cell(model, 0, 1, "Enable_ReStart"), "Y");
    EXPECT_EQ(cell(model, 0, 2, "Enable_ReStart"), "N");
    EXPECT_EQ(cell(model, 0, 127, "Enable_ReStart"), "N");
    EXPECT_EQ(model.used_rows(0), 127);
    EXPECT_TRUE(check_table(model, project.texts).ok());

    const std::string text = table_document_text(model);
    std::size_t rows = 0;
    // Counts the "<row " matches in the written text, each search starting one past the previous
    // match. This shows that all 127 rows are saved, not only the two that were read.
    for (std::size_t at = text.find("<row "); at != std::string::npos; at = text.find("<row ", at + 1)) ++rows;
    EXPECT_EQ(rows, 127u);
    const std::string head = "<Enable_ReStart_CANopen>\n"
                             "  <row Enable_ReStart=\"Y\" Mnemonic=\"pump\" />\n"
                             "  <row Enable_ReStart=\"N\" Mnemonic=\"\" />\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("<!--SW_VERSION = 1.001-->"), std::string::npos);

    // Setting the first check column changes it on every row, down to row 127.
    model.set_column(0, model.first_check_column(0), "Y");
    EXPECT_EQ(cell(model, 0, 127, "Enable_ReStart"), "Y");
}

TEST(CanopenTables, TheVariantsThatHaveEachTable) {
    // Codes 8, 24 and 33 each offer the PDO table and both SDO tables. Of these, only code 24
    // lacks node guarding and restart, and code 0 has no PDO table.
    for (const int code : {8, 24, 33}) {
        EXPECT_NE(table_for_step(code, S::PdoCanopen), nullptr) << code;
        EXPECT_NE(table_for_step(code, S::SdoClientCanopen), nullptr) << code;
        EXPECT_NE(table_for_step(code, S::SdoServerCanopen), nullptr) << code;
        EXPECT_EQ(table_for_step(code, S::NodeGuardCanopen) != nullptr, code != 24) << code;
        EXPECT_EQ(table_for_step(code, S::ReStartDevicesCanopen) != nullptr, code != 24) << code;
    }
    EXPECT_EQ(table_for_step(0, S::PdoCanopen), nullptr);
}

}  // namespace
}  // namespace braidor::tables::test
