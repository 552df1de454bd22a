// The SNMP access table: the columns and pages each variant shows, the row
// and page checks, the numbering of enabled rows and the file shape.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tables/snmp_tables.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables_test_support.h"

namespace braidor::tables::test {
namespace {

// Tests the SNMP trap table across product variants: which columns and pages show, the row checks
// and the checks across pages, how enabled rows are numbered, and how the table is saved and
// loaded. SnmpProject makes a scratch project folder for a product code, and each test builds a
// fresh model from that code's SNMP trap table entry. Rows are filled with set_row from the
// snmp_read_row and snmp_write_row templates and then passed to check_table, save_table,
// load_table or table_document_text. R and W name the read and write grids.
constexpr int R = kSnmpReadGrid;
constexpr int W = kSnmpWriteGrid;

struct SnmpProject {
    explicit SnmpProject(int code) : product_code(code), files(code, folder.path()) {}
    const TableEntry& table() const { return *table_for_step(product_code, app::Step::SnmpTrap); }
    TableModel model() const { return make_table_model(table(), product_code, files); }
    std::filesystem::path file() const { return *files.path(app::ProjectFile::SnmpTrap); }
    // Writes a parameter file holding nothing but SNMP_MapType, whose value changes which columns
    // some variants show.
    void write_map_type(const std::string& value) const {
        braidor::test::write_file(files.parameter_file(),
                                  "<Par_Gen><SNMP_MapType>" + value + "</SNMP_MapType></Par_Gen>");
    }

    // Members are initialised in declaration order, so folder exists before files is built from
    // its path.
    braidor::test::ScratchDir folder;
    int product_code;
    app::ProjectFiles files;
    app::UiTextTable texts;
};

// Overwrites every cell whose name matches a change and appends changes with new names; for
// example, with({{A,1}}, {{A,2},{B,3}}) gives A=2, B=3.
Cells with(Cells cells, const Cells& changes) {
    for (const auto& [name, value] : changes) {
        bool replaced = false;
        for (auto& cell : cells)
            if (cell.first == name) cell.second = value, replaced = true;
        if (!replaced) cells.emplace_back(name, value);
    }
    return cells;
}

// A valid enabled read row: an Int of 16 bits at position 4, sent on change.
Cells snmp_read_row(const Cells& changes = {}) {
    return with({{"Enable", "Y"}, {"Community_Name", "Public"}, {"Type", "Int"}, {"On_Change", "Y"},
                 {"On_Command", "N"}, {"On_Timer", "N"}, {"Time", ""}, {"Position", "4"}, {"Bit", "0"},
                 {"NumBits", "16"}, {"Description", "tempIn"}, {"IP_Address", "192.168.1.125"},
                 {"Conversion", "None"}, {"Mnemonic", "T1"}},
                changes);
}

// A valid enabled write row: a String of 8 bytes from bit 0 at position 10.
Cells snmp_write_row(const Cells& changes = {}) {
    return with({{"Enable", "Y"}, {"Community_Name", "Private"}, {"Type", "String"}, {"Position", "10"},
                 {"Bit", "0"}, {"NumBits", "8"}, {"Description", "setName"}, {"Conversion", "None"},
                 {"Mnemonic", ""}},
                changes);
}

TEST(SnmpTrapTable, ColumnsAndPagesFollowTheVariantAndMapType) {
    struct Case {
        int code;
        const char* map_type;  // nullptr: no parameter file
        bool on_command;
        bool conversion;
        bool write_page;
    };
    // Product 17 shows Conversion only with map type 1, so 0 or an unreadable x hides it. Product
    // 18 shows it with no parameter file but not with 0, and 21 shows it yet has no write page.
    // Among these cases On_Command shows only for 15, 16, 17 and 37, and Conversion is alike on
    // both pages.
    const Case cases[] = {
        {16, "1", true, false, true},   {15, nullptr, true, false, true}, {37, "0", true, false, true},
        {17, "1", true, true, true},    {17, "0", true, false, true},     {17, "x", true, false, true},
        {18, nullptr, false, true, true}, {18, "0", false, false, true},  {19, "1", false, true, true},
        {20, "1", false, false, true},  {21, "0", false, true, false},    {30, nullptr, false, true, true},
        {33, "0", false, true, true},   {35, "0", false, true, true},     {1018, "0", false, true, true},
    };
    for (const Case& c : cases) {
        SnmpProject project(c.code);
        if (c.map_type) project.write_map_type(c.map_type);
        const TableModel model = project.model();
        const std::string where = std::to_string(c.code) + " map type " + (c.map_type ? c.map_type : "(no file)");
        EXPECT_EQ(model.column_shown(R, model.column_index(R, "On_Command")), c.on_command) << where;
        EXPECT_EQ(model.column_shown(R, model.column_index(R, "Conversion")), c.conversion) << where;
        EXPECT_EQ(model.column_shown(W, model.column_index(W, "Conversion")), c.conversion) << where;
        EXPECT_EQ(model.grid_shown(W), c.write_page) << where;
    }
}

struct CheckCase {
    const char* what;
    int grid;
    Cells changes;
    const char* message;  // empty: passes
};

TEST(SnmpTrapTable, RowChecksInTheirOrder) {
    // Each case fills row 1 of a product 16 table alone, so the message names the first failing
    // check. Clearing Position beside Type or beside a timer still reports Type or Time, so those
    // are checked first. The time limit is inclusive, a lower-case int counts as Int, and a
    // disabled row skips every check.
    const CheckCase cases[] = {
        {"valid read", R, {}, ""},
        {"community with a blank", R, {{"Community_Name", "my public"}}, "Error row 1!! [SNMP Read] Community Name is not correct"},
        {"typed community", R, {{"Community_Name", "plant7"}}, ""},
        {"no type", R, {{"Type", ""}, {"Position", ""}}, "Error row 1!! [SNMP Read] Type must be selected"},
        {"timer without time", R, {{"On_Timer", "Y"}, {"Time", ""}, {"Position", ""}},
         "Error row 1!! [SNMP Read] Time must be between"},
        {"timer past the limit", R, {{"On_Timer", "Y"}, {"Time", "1000000001"}}, "Error row 1!! [SNMP Read] Time must be"},
        {"timer at the limit", R, {{"On_Timer", "Y"}, {"Time", "1000000000"}}, ""},
        {"time ignored without timer", R, {{"Time", "abc"}}, ""},
        {"no position", R, {{"Position", ""}}, "Error row 1!! [SNMP Read] Position must be selected"},
        {"position past the list", R, {{"Position", "1024"}}, "Error row 1!! [SNMP Read] Position must be selected"},
        {"no start bit", R, {{"Bit", ""}}, "Error row 1!! [SNMP Read] Start Bit must be selected"},
        {"string from bit 3", R, {{"Type", "String"}, {"Bit", "3"}, {"NumBits", "4"}},
         "Error row 1!! [SNMP Read] Start Bit must be 0 if Type is String"},
        {"int from bit 3", R, {{"Bit", "3"}}, ""},
        {"lower-case int type", R, {{"Type", "int"}, {"Bit", "3"}, {"NumBits", "64"}}, ""},
        {"int of 65 bits", R, {{"NumBits", "65"}}, "Error row 1!! [SNMP Read] Num Bits/Bytes must be between 1 and 64 bits"},
        {"string of 17 bytes", R, {{"Type", "String"}, {"NumBits", "17"}},
         "Error row 1!! [SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
        {"description upper first", R, {{"Description", "TempIn"}}, "Error row 1!! [SNMP Read] Description is not correct"},
        {"empty description", R, {{"Description", ""}}, ""},
        {"empty IP address", R, {{"IP_Address", ""}}, "Error row 1!! [SNMP Read] IP Address must be a valid"},
        {"IP part past 255", R, {{"IP_Address", "10.0.0.256"}}, "Error row 1!! [SNMP Read] IP Address must be a valid"},
        {"disabled row not checked", R, {{"Enable", "N"}, {"Type", ""}, {"IP_Address", ""}}, ""},
        {"valid write", W, {}, ""},
        {"write community", W, {{"Community_Name", "a-b"}}, "Error row 1!! [SNMP Write] Community Name is not correct"},
        {"write type", W, {{"Type", ""}}, "Error row 1!! [SNMP Write] Type must be selected"},
        {"write position", W, {{"Position", ""}}, "Error row 1!! [SNMP Write] Position must be selected"},
        {"write bit", W, {{"Bit", ""}}, "Error row 1!! [SNMP Write] Start Bit must be selected"},
        {"write string bit", W, {{"Bit", "1"}}, "Error row 1!! [SNMP Write] Start Bit must be 0 if Type is String"},
        {"write bits", W, {{"Type", "Int"}, {"NumBits", "0"}}, "Error row 1!! [SNMP Write] Num Bits/Bytes must be between 1 and 64 bits"},
        {"write bytes", W, {{"NumBits", "x"}}, "Error row 1!! [SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
        {"write description", W, {{"Description", "9lives"}}, "Error row 1!! [SNMP Write] Description is not correct"},
    };
    for (const CheckCase& c : cases) {
        SnmpProject project(16);
        TableModel model = project.model();
        set_row(model, c.grid, 1, c.grid == R ? snmp_read_row(c.changes) : snmp_write_row(c.changes));
        const Status checked = check_table(model, project.texts);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(checked) << c.what << ": " << checked.message();
        } else {
            ASSERT_FALSE(checked) << c.what;
            EXPECT_EQ(checked.message().rfind(c.message, 0), 0u) << c.what << ": " << checked.message();
        }
    }
}

TEST(SnmpTrapTable, ConversionIsCheckedOnlyWhereShown) {
    // Product 16 hides Conversion and 21 shows it, so only 21 refuses the empty value.
    for (const auto& [code, refused] : {std::pair{16, false}, std::pair{21, true}}) {
        SnmpProject project(code);
        TableModel model = project.model();
        set_row(model, R, 1, snmp_read_row({{"Conversion", ""}}));
        const Status checked = check_table(model, project.texts);
        EXPECT_EQ(!checked, refused) << code;
        if (refused) EXPECT_EQ(checked.message(), "Error row 1!! [SNMP Read] Conversion must be selected");
    }
}

TEST(SnmpTrapTable, DescriptionsDifferAcrossBothPages) {
    SnmpProject project(16);
    TableModel model = project.model();
    // A read row and a write row with the same description are refused, because uniqueness spans
    // both pages.
    set_row(model, R, 1, snmp_read_row({{"Description", "level"}}));
    set_row(model, W, 1, snmp_write_row({{"Description", "level"}}));
    Status checked = check_table(model, project.texts);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.message(), "Error!! The Descriptions must be all differents");

    // Two empty descriptions are equal too; a disabled row takes no part.
    set_row(model, W, 1, snmp_write_row({{"Description", ""}}));
    // With the write row's description emptied too, two enabled rows now share an empty
    // description and clash.
    set_row(model, R, 2, snmp_read_row({{"Description", ""}}));
    EXPECT_FALSE(check_table(model, project.texts));
    // Column 0 is Enable, so disabling row 2 takes it out of the comparison.
    model.set_cell(R, 2, 0, "N");
    EXPECT_TRUE(check_table(model, project.texts)) << check_table(model, project.texts).message();
}

TEST(SnmpTrapTable, EnabledRowsAreNumberedInOrder) {
    SnmpProject project(16);
    TableModel model = project.model();
    // In a fresh table the untouched rows are numbered by position, so row 256 shows 256.
    EXPECT_EQ(model.row_number(R, 256), "256");
    model.set_cell(R, 2, 0, "N");
    model.set_cell(R, 4, 0, "N");
    // Disabled rows get a blank number and are not counted, so rows 3 and 5 become 2 and 3.
    const std::vector<std::string> expected = {"1", "", "2", "", "3"};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(model.row_number(R, row), expected[row - 1]) << row;
}

TEST(SnmpTrapTable, FileEndsAtTheFirstEmptyCommunityAndKeepsDisabledRows) {
    SnmpProject project(16);
    TableModel model = project.model();
    set_row(model, R, 1, snmp_read_row());
    // Row 2 is disabled, so its empty Description and IP address pass the check, yet the row is
    // still written to the file.
    set_row(model, R, 2, snmp_read_row({{"Enable", "N"}, {"Description", "", }, {"IP_Address", ""}}));
    set_row(model, R, 4, snmp_read_row({{"Description", "later"}}));
    ASSERT_TRUE(check_table(model, project.texts));
    // Row 3 has no community name, so writing stops there and row 4 is left out. The empty write
    // page is still written as a self-closing section, and a version comment follows the root.
    ASSERT_TRUE(save_table(model, project.file()));
    EXPECT_EQ(braidor::test::read_file(project.file()),
              "<SNMP_Trap>\n"
              "  <SNMP_Trap_Read>\n"
              "    <row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
              "On_Timer=\"N\" Time=\"\" Position=\"4\" Bit=\"0\" NumBits=\"16\" Description=\"tempIn\" "
              "IP_Address=\"192.168.1.125\" Conversion=\"None\" Mnemonic=\"T1\" />\n"
              "    <row Enable=\"N\" Community_Name=\"Public\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" "
              "On_Timer=\"N\" Time=\"\" Position=\"4\" Bit=\"0\" NumBits=\"16\" Description=\"\" "
              "IP_Address=\"\" Conversion=\"None\" Mnemonic=\"T1\" />\n"
              "  </SNMP_Trap_Read>\n"
              "  <SNMP_Trap_Write />\n"
              "</SNMP_Trap>\n"
              "<!--SW_VERSION = 1.103-->\n");

    // Loading the file into a fresh model restores rows 1 and 2 cell for cell and leaves rows 3
    // and 4 empty.
    TableModel reread = project.model();
    const TableLoad load = load_table(reread, project.file());
    EXPECT_EQ(load.state, TableFileState::read) << load.message();
    for (int c = 0; c < reread.column_count(R); ++c) {
        EXPECT_EQ(reread.cell(R, 1, c), model.cell(R, 1, c)) << c;
        EXPECT_EQ(reread.cell(R, 2, c), model.cell(R, 2, c)) << c;
    }
    EXPECT_TRUE(reread.row_is_empty(R, 3));
    EXPECT_TRUE(reread.row_is_empty(R, 4));
}

TEST(SnmpTrapTable, MissingAttributesTakeTheirDefaults) {
    SnmpProject project(21);
    braidor::test::write_file(project.file(),
                              "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"Public\" Type=\"String\"/>"
                              "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
    TableModel model = project.model();
    const TableLoad load = load_table(model, project.file());
    EXPECT_EQ(load.state, TableFileState::read) << load.message();
    // Attributes missing from a row take these values, so the row loads enabled with all three
    // send options off.
    const Cells expected = {{"Enable", "Y"}, {"On_Change", "N"}, {"On_Command", "N"}, {"On_Timer", "N"},
                            {"Conversion", "None"}, {"Time", ""}, {"Position", ""}, {"Mnemonic", ""}};
    for (const auto& [attribute, value] : expected) EXPECT_EQ(cell(model, R, 1, attribute), value) << attribute;
}

TEST(SnmpTrapTable, UnreadableRowsAreNamedAndTheRestLoaded) {
    SnmpProject project(16);
    // The item element is reported by its position, row 2, and skipped, while the row after it
    // still lands in row 3. The missing write section is reported too, and saving then needs
    // confirmation.
    braidor::test::write_file(project.file(),
                              "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"Public\" Type=\"Int\"/>"
                              "<item Community_Name=\"Private\"/><row Community_Name=\"Private\" Type=\"String\"/>"
                              "</SNMP_Trap_Read></SNMP_Trap>");
    TableModel model = project.model();
    const TableLoad load = load_table(model, project.file());
    EXPECT_TRUE(load.save_needs_confirmation());
    EXPECT_NE(load.message().find("SNMP_Trap_Read row 2 is a \"item\" element"), std::string::npos) << load.message();
    EXPECT_NE(load.message().find("section SNMP_Trap_Write is missing"), std::string::npos) << load.message();
    EXPECT_EQ(cell(model, R, 1, "Type"), "Int");
    EXPECT_EQ(cell(model, R, 3, "Type"), "String");
}

TEST(SnmpTrapTable, WritePageOfTheMBusVariantIsWrittenEmpty) {
    SnmpProject project(21);
    TableModel model = project.model();
    set_row(model, R, 1, snmp_read_row());
    // Rows left on the hidden page (an older file, say) are neither checked nor kept.
    set_row(model, W, 1, snmp_write_row({{"Type", ""}, {"Description", "tempIn"}}));
    // The hidden write row has no type and repeats the read row's description, yet the check
    // passes.
    ASSERT_TRUE(check_table(model, project.texts)) << check_table(model, project.texts).message();
    const std::string text = table_document_text(model);
    // Product 21 writes its write page as an empty section and carries version 1.202 instead of
    // the 1.103 written for product 16.
    EXPECT_NE(text.find("<SNMP_Trap_Write />"), std::string::npos) << text;
    EXPECT_NE(text.find("SW_VERSION = 1.202"), std::string::npos) << text;
}

}  // namespace
}  // namespace braidor::tables::test
