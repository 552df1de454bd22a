// The Modbus TCP master access table: its checks, its limits from the
// parameter file and its file shape.

#include <gtest/gtest.h>

#include "tables/modbus_tcp_master_table.h"
#include "tables/table_file.h"
#include "table_project.h"

namespace braidor::tables::test {
namespace {

// Checks the Modbus TCP master access table for product codes 11 and 19 through TableProject at
// the ModMSetAccess step. It covers the file text and its round trip through save_table and
// load_table, the row checks in order, a blank IP address ending a page, the areas and Format_SNMP
// column taken from the parameter file, and the defaults given to attributes a file leaves out.
// Rows come from tcp_read_row and tcp_write_row as whole valid rows with named cells changed, and
// project.check returns the first error text or an empty string. Grid 0 is the read page and grid
// 1 the write page.
constexpr int R = 0;
constexpr int W = 1;

// Builds a valid read row keyed by IP_Address. Each change replaces the cell of that name, or is
// appended when the row has none, so Format_SNMP and the write-only columns can be added. A name
// given twice ends up with its later value.
Cells tcp_read_row(const Cells& changes = {}) {
    Cells cells = {{"IP_Address", "192.168.1.10"}, {"Port", "502"}, {"Slave_ID", "1"}, {"Type", "Holding Register"},
                   {"Address", "0"}, {"NPoint", "10"}, {"PollTime", "1000"}, {"MaxError", "3"},
                   {"Position", "0"}, {"Bit", ""}, {"Swap", "N"}, {"Swap_Word", "N"}, {"Mnemonic", "boiler"}};
    for (const auto& [name, value] : changes) {
        bool replaced = false;
        for (auto& cell : cells)
            if (cell.first == name) cell.second = value, replaced = true;
        if (!replaced) cells.emplace_back(name, value);
    }
    return cells;
}

// Places the write-only OnChange Y and Force_F16 N ahead of the caller's changes, so a caller
// naming either one overrides it. Although these cells are appended at the end, the file still
// shows them after PollTime and after Swap_Word, since attributes follow the column order rather
// than the order of cells.
Cells tcp_write_row(const Cells& changes = {}) {
    Cells all = {{"OnChange", "Y"}, {"Force_F16", "N"}};
    all.insert(all.end(), changes.begin(), changes.end());
    return tcp_read_row(all);
}

// Code 11 drops the Format_SNMP cell the test sets. Code 19 writes it just before Mnemonic on
// reads and before Force_F16 on writes. Neither page has an Enable attribute. Each case then
// saves, loads into a new model and expects identical text.
TEST(ModbusTcpMasterTable, FileShapeOfARowOnEachPage) {
    struct Case {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        {11,
         "<PROFINET_Master_to_Modbus_TCP_Master>\n"
         "  <Modbus_Read>\n"
         "    <row IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
         "NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" "
         "Mnemonic=\"boiler\" />\n"
         "  </Modbus_Read>\n"
         "  <Modbus_Write>\n"
         "    <row IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
         "NPoint=\"10\" PollTime=\"1000\" OnChange=\"Y\" MaxError=\"3\" Position=\"0\" Bit=\"\" Swap=\"N\" "
         "Swap_Word=\"N\" Force_F16=\"N\" Mnemonic=\"boiler\" />\n"
         "  </Modbus_Write>\n"
         "</PROFINET_Master_to_Modbus_TCP_Master>\n"
         "<!--SW_VERSION = 1.205-->\n"},
        {19,
         "<PROFINET_Master_to_Modbus_TCP_Master>\n"
         "  <Modbus_Read>\n"
         "    <row IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
         "NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" "
         "Format_SNMP=\"Int 8 bytes\" Mnemonic=\"boiler\" />\n"
         "  </Modbus_Read>\n"
         "  <Modbus_Write>\n"
         "    <row IP_Address=\"192.168.1.10\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
         "NPoint=\"10\" PollTime=\"1000\" OnChange=\"Y\" MaxError=\"3\" Position=\"0\" Bit=\"\" Swap=\"N\" "
         "Swap_Word=\"N\" Format_SNMP=\"Int 8 bytes\" Force_F16=\"N\" Mnemonic=\"boiler\" />\n"
         "  </Modbus_Write>\n"
         "</PROFINET_Master_to_Modbus_TCP_Master>\n"
         "<!--SW_VERSION = 1.506-->\n"},
    };
    for (const Case& c : cases) {
        TableProject project(c.code, app::Step::ModMSetAccess);
        TableModel model = project.model();
        set_row(model, R, 1, tcp_read_row({{"Format_SNMP", "Int 8 bytes"}}));
        set_row(model, W, 1, tcp_write_row({{"Format_SNMP", "Int 8 bytes"}}));
        EXPECT_EQ(table_document_text(model), c.expected) << c.code;
        // and it reads back to the same document
        ASSERT_TRUE(save_table(model, project.file()).ok());
        TableModel again = project.model();
        EXPECT_EQ(load_table(again, project.file()).state, TableFileState::read);
        EXPECT_EQ(table_document_text(again), c.expected);
    }
}

TEST(ModbusTcpMasterTable, RowChecksInTheirOrder) {
    struct Case {
        const char* what;
        int grid;
        Cells changes;
        const char* message;  // empty: passes
    };
    // Here the slave range is 0 to 255, poll time 0 passes only on the write page, and a Type of
    // one space is rejected. The IP address must have exactly four parts, none above 255. Coil
    // rows need a Bit from 0 to 7, and the default empty Bit fails. Position 503 fails on both
    // pages because ten registers need 20 bytes, running to byte 522 of the 512-byte area. 0x1F6
    // is hexadecimal for 502.
    const Case cases[] = {
        {"valid read", R, {}, ""},
        {"address part above 255", R, {{"IP_Address", "192.168.1.300"}},
         "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"three parts", R, {{"IP_Address", "192.168.1"}},
         "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"five parts", W, {{"IP_Address", "192.168.1.10.5"}},
         "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {"port 65536", R, {{"Port", "65536"}}, "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
        {"slave 255", R, {{"Slave_ID", "255"}}, ""},
        {"slave 256", W, {{"Slave_ID", "256"}}, "Error row 1!! [Modbus Write] Slave ID must be between 0 and 255"},
        {"no type", R, {{"Type", " "}},
         "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {"address", W, {{"Address", "-1"}}, "Error row 1!! [Modbus Write] Address must be between 0 and 65535"},
        {"register read of 126", R, {{"NPoint", "126"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"input status read of 2000", R, {{"Type", "Input Status"}, {"NPoint", "2000"}, {"Bit", "0"}}, ""},
        {"coil write of 1969", W, {{"Type", "Coil Status"}, {"NPoint", "1969"}, {"Bit", "0"}},
         "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
        {"register write of 124", W, {{"NPoint", "124"}}, "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
        {"read poll 0", R, {{"PollTime", "0"}}, "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
        {"write poll 0", W, {{"PollTime", "0"}}, ""},
        {"max error", R, {{"MaxError", "x"}}, "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000"},
        {"read position 512", R, {{"Position", "512"}}, "Error row 1!! [Modbus Read] Position must be between 0 and 511"},
        {"write position 512", W, {{"Position", "512"}},
         "Error row 1!! [Modbus Write] Position must be between 0 and 511"},
        {"coil read without start bit", R, {{"Type", "Coil Status"}},
         "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
        {"coil write without start bit", W, {{"Type", "Coil Status"}},
         "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
        {"read past the area", R, {{"Position", "503"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"write past the area", W, {{"Position", "503"}},
         "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
        {"hexadecimal port", R, {{"Port", "0x1F6"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses code 11, and the default row carries no Format_SNMP cell yet passes as a
        // valid read.
        TableProject project(11, app::Step::ModMSetAccess);
        TableModel model = project.model();
        set_row(model, c.grid, 1, c.grid == R ? tcp_read_row(c.changes) : tcp_write_row(c.changes));
        EXPECT_EQ(project.check(model), c.message);
    }
}

// Row 2's IP_Address holds only spaces, which counts as empty and ends the read page. used_rows
// therefore stops at 1, and row 3's non-numeric port is never checked.
TEST(ModbusTcpMasterTable, EmptyAddressEndsTheTable) {
    TableProject project(11, app::Step::ModMSetAccess);
    TableModel model = project.model();
    set_row(model, R, 1, tcp_read_row());
    set_row(model, R, 2, tcp_read_row({{"IP_Address", "  "}}));
    set_row(model, R, 3, tcp_read_row({{"Port", "bad"}}));
    EXPECT_EQ(model.used_rows(R), 1);
    EXPECT_EQ(project.check(model), "");
}

TEST(ModbusTcpMasterTable, AreasAndFormatColumnFromTheParameterFile) {
    {
        // NB_OUT at 100 gives a read area of 100 positions, from 0 to 99, while the non-numeric
        // NB_IN leaves the write area at 512. Position 95 then fails because ten registers need 20
        // bytes, up to byte 114 of the 100-byte area.
        TableProject project(11, app::Step::ModMSetAccess);
        project.write_parameters("<MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT>"
                                 "<MODBUS_TCP_MASTER_NB_IN>x</MODBUS_TCP_MASTER_NB_IN>");
        TableModel model = project.model();
        const auto positions = model.list_items(R, model.column_index(R, "Position"));
        ASSERT_EQ(positions.size(), 100u);
        EXPECT_EQ(positions.back(), "99");
        EXPECT_EQ(model.list_items(W, model.column_index(W, "Position")).size(), 512u);
        set_row(model, R, 1, tcp_read_row({{"Position", "95"}}));
        EXPECT_EQ(project.check(model),
                  "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate");
        EXPECT_EQ(model.descriptor().client_width(model.context()), 980);
    }
    // For code 19 the column is shown when SNMP_MapType is 0 or missing from an existing file, and
    // hidden with no file or with a 1. Showing it widens the client area by 140, from 980 to 1120.
    // Code 19 lists 1024 positions whatever the file holds, and the format list has ten entries.
    struct Case {
        const char* parameters;  // nullptr: no parameter file
        bool format_shown;
        int width;
    };
    for (const Case& c : {Case{nullptr, false, 980}, Case{"<SNMP_MapType>1</SNMP_MapType>", false, 980},
                          Case{"<SNMP_MapType>0</SNMP_MapType>", true, 1120}, Case{"", true, 1120}}) {
        TableProject project(19, app::Step::ModMSetAccess);
        if (c.parameters) project.write_parameters(c.parameters);
        TableModel model = project.model();
        EXPECT_EQ(model.column_shown(R, model.column_index(R, "Format_SNMP")), c.format_shown);
        EXPECT_EQ(model.descriptor().client_width(model.context()), c.width);
        EXPECT_EQ(model.list_items(R, model.column_index(R, "Position")).size(), 1024u);
        EXPECT_EQ(model.list_items(R, model.column_index(R, "Format_SNMP")).size(), 10u);
        // tcp_read_row carries no Format_SNMP cell, so the check fails exactly when the column is
        // shown.
        set_row(model, R, 1, tcp_read_row());
        EXPECT_EQ(project.check(model),
                  c.format_shown ? "Error row 1!! [Modbus Read] Select a Format SNMP from the list" : "");
    }
}

// The write row leaves out Swap, Swap_Word, Force_F16 and Format_SNMP, and the read page is empty.
// Loading still succeeds and fills in N, N, N and Byte.
TEST(ModbusTcpMasterTable, OptionalAttributesTakeTheirDefaults) {
    TableProject project(19, app::Step::ModMSetAccess);
    braidor::test::write_file(project.file(),
                              "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write>"
                              "<row IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"1\" Type=\"Coil Status\" "
                              "Address=\"0\" NPoint=\"8\" PollTime=\"0\" OnChange=\"N\" MaxError=\"0\" Position=\"0\" "
                              "Bit=\"0\" Mnemonic=\"\"/></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>");
    TableModel model = project.model();
    EXPECT_EQ(load_table(model, project.file()).state, TableFileState::read);
    for (const auto& [attribute, value] :
         Cells{{"Swap", "N"}, {"Swap_Word", "N"}, {"Force_F16", "N"}, {"Format_SNMP", "Byte"}})
        EXPECT_EQ(cell(model, W, 1, attribute), value) << attribute;
}

}  // namespace
}  // namespace braidor::tables::test
