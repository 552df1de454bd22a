// The row operations and the file round of the generic table model, on the
// Modbus master table.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "app/ui_text.h"
#include "tables/stranded_rows.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables_test_support.h"

namespace braidor::tables::test {
namespace {

// Grid indices of the read and write pages.
constexpr int R = kModbusReadGrid;
constexpr int W = kModbusWriteGrid;

// Fills rows 1 ... rows with complete read rows whose Slave_ID is the row number. set_row skips
// attributes whose column index is negative.
void fill_slave_ids(TableModel& model, int grid, int rows) {
    for (int row = 1; row <= rows; ++row) set_row(model, grid, row, read_row({{"Slave_ID", std::to_string(row)}}));
}

TEST(TableModel, AnEmptyKeyEndsTheTableOnSaveAndReopen) {
    ModbusProject project;
    TableModel model = project.model();
    fill_slave_ids(model, R, 5);
    // Only the key changes. Blanks count as an empty key, so the table ends after row 2.
    set_row(model, R, 3, {{"Slave_ID", "  "}});
    EXPECT_EQ(model.used_rows(R), 2);
    ASSERT_TRUE(save_table(model, project.file()));

    TableModel reopened = project.model();
    EXPECT_EQ(load_table(reopened, project.file()).state, TableFileState::read);
    EXPECT_EQ(reopened.used_rows(R), 2);
    EXPECT_EQ(cell(reopened, R, 2, "Slave_ID"), "2");
    // Rows 3 ... 5 were not saved: the file holds only the rows before the empty key.
    for (int row : {3, 4, 5}) EXPECT_EQ(cell(reopened, R, row, "Slave_ID"), "");
    EXPECT_EQ(cell(reopened, R, 4, "Enable"), "Y");  // an empty row of this table
}

// The rows that an empty key would leave out of the file, and moving them up.
TEST(TableModel, RowsAfterAnEmptyKeyAreFoundAndMovedUpInTheirOrder) {
    ModbusProject project;
    TableModel model = project.model();
    // A table with no rows filled strands nothing.
    EXPECT_TRUE(stranded_rows(model).empty());
    fill_slave_ids(model, R, 7);
    // Read keys are now 1, 2, empty, empty, 5, empty, 7, so rows 5 and 7 lie after the first empty
    // key at row 3.
    for (int row : {3, 4, 6}) set_row(model, R, row, {{"Slave_ID", ""}});
    // Write row 1 stays empty, so giving row 2 a key strands it.
    set_row(model, W, 2, {{"Slave_ID", "9"}});
    const auto stranded = stranded_rows(model);
    // One entry per grid with stranded rows, read page first. Each names the first empty row and
    // the keyed rows after it.
    ASSERT_EQ(stranded.size(), 2u);
    EXPECT_EQ(stranded[0].grid, R);
    EXPECT_EQ(stranded[0].empty_row, 3);
    EXPECT_EQ(stranded[0].rows, (std::vector<int>{5, 7}));
    EXPECT_EQ(stranded[1].rows, (std::vector<int>{2}));
    EXPECT_EQ(stranded_rows_text(model, stranded, app::UiTextTable()),
              "Rows 5 and 7 of Modbus_Read come after row 3, whose Slave ID is empty: the table ends there, so they "
              "would not be saved.\nRow 2 of Modbus_Write comes after row 1, whose Slave ID is empty: the table ends "
              "there, so it would not be saved.");

    // Moving keeps the stranded rows' order and closes the gaps. Read keys become 1, 2, 5, 7, and
    // the write row moves to row 1.
    move_stranded_rows_up(model);
    EXPECT_TRUE(stranded_rows(model).empty());
    EXPECT_EQ(model.used_rows(R), 4);
    const char* ids[] = {"1", "2", "5", "7", ""};
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(cell(model, R, row, "Slave_ID"), ids[row - 1]) << row;
    EXPECT_EQ(cell(model, W, 1, "Slave_ID"), "9");
}

// With all 512 read rows used, inserting at row 1 must drop the last row.
TEST(TableModel, InsertIntoAFullTableMovesEveryRowDownAndLosesTheLast) {
    ModbusProject project;
    TableModel model = project.model();
    fill_slave_ids(model, R, 512);
    EXPECT_TRUE(model.insert_loses_last_row(R, 1));
    model.insert_row(R, 1);
    // The new row is empty except for the Enable box, which starts ticked.
    EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "");
    EXPECT_EQ(cell(model, R, 1, "Enable"), "Y");
    EXPECT_EQ(cell(model, R, 2, "Slave_ID"), "1");
    EXPECT_EQ(cell(model, R, 512, "Slave_ID"), "511");
}

// Deleting row 7 of a full page moves rows 8 ... 512 up one, and row 512 becomes a new empty row.
TEST(TableModel, DeleteAsksWithTheRowNumberAndEmptiesTheLastRow) {
    ModbusProject project;
    TableModel model = project.model();
    fill_slave_ids(model, R, 512);
    EXPECT_EQ(model.delete_question(R, 7, project.texts), "Are you sure to delete the Row number 7");
    model.delete_row(R, 7);
    EXPECT_EQ(cell(model, R, 7, "Slave_ID"), "8");
    EXPECT_EQ(cell(model, R, 511, "Slave_ID"), "512");
    EXPECT_EQ(cell(model, R, 512, "Slave_ID"), "");
    EXPECT_EQ(cell(model, R, 512, "Enable"), "Y");
}

TEST(TableModel, PasteNeedsACopyFromTheSameGridAndAsksBeforeOverwriting) {
    ModbusProject project;
    TableModel model = project.model();
    RowClipboard clipboard;
    set_row(model, R, 1, read_row());
    set_row(model, W, 1, write_row({{"Slave_ID", "9"}}));

    model.copy_row(R, 1, clipboard);
    // read_row sets twelve attributes, so the copy holds one cell more than the test set.
    EXPECT_EQ(clipboard.size(), 13u);  // hidden Format SNMP included
    // A row copied from the read page is refused on the write page.
    PasteCheck onto_write = model.check_paste(W, 2, clipboard, project.texts);
    ASSERT_TRUE(onto_write.refused);
    EXPECT_EQ(onto_write.refused->message, "Error!!! Copy a valid row before Paste it");

    model.copy_row(W, 1, clipboard);
    // Pasting onto a used row asks first; write row 2 holds nothing yet.
    EXPECT_TRUE(model.check_paste(W, 1, clipboard, project.texts).asks_overwrite);
    const PasteCheck onto_empty = model.check_paste(W, 2, clipboard, project.texts);
    EXPECT_FALSE(onto_empty.refused);
    EXPECT_FALSE(onto_empty.asks_overwrite);  // the ticked Enable box does not count as use
    model.paste_row(W, 2, clipboard);
    EXPECT_EQ(model.row_cells(W, 2), model.row_cells(W, 1));

    model.copy_row(R, 1, clipboard);  // both grids copied from, the clipboard holds a read row
    // Copying from the read page again makes the clipboard a read row, which the write page
    // refuses again.
    onto_write = model.check_paste(W, 3, clipboard, project.texts);
    ASSERT_TRUE(onto_write.refused);
    EXPECT_EQ(onto_write.refused->text_id, 1101);

    // With the copy flags cleared, the clipboard no longer counts as a copy, and even its own grid
    // refuses it.
    model.clear_copy_flags();
    EXPECT_TRUE(model.check_paste(R, 2, clipboard, project.texts).refused);
}

TEST(TableFile, OptionalAttributesTakeTheirDefaults) {
    // Product code 18. The row omits Enable, Swap, Swap_Word and Format_SNMP, and an XML
    // declaration and a comment come before the root.
    ModbusProject project(18);
    braidor::test::write_file(project.file(),
                              "<?xml version=\"1.0\"?><!-- note --><EtherNetIP_to_Modbus><Modbus_Read>"
                              "<row Slave_ID=\"4\" Type=\"Coil Status\" Address=\"1\" NPoint=\"8\" PollTime=\"10\" "
                              "MaxError=\"0\" Position=\"2\" Bit=\"0\" Mnemonic=\"m\"/></Modbus_Read>"
                              "<Modbus_Write/></EtherNetIP_to_Modbus>");
    TableModel model = project.model();
    const TableLoad load = load_table(model, project.file());
    EXPECT_EQ(load.state, TableFileState::read) << load.message();
    // A file read with its defaults filled in needs no confirmation before it is saved over.
    EXPECT_FALSE(load.save_needs_confirmation());
    EXPECT_EQ(cell(model, R, 1, "Enable"), "Y");
    EXPECT_EQ(cell(model, R, 1, "Swap"), "N");
    EXPECT_EQ(cell(model, R, 1, "Swap_Word"), "N");
    EXPECT_EQ(cell(model, R, 1, "Format_SNMP"), "Byte");
    EXPECT_EQ(cell(model, R, 1, "Mnemonic"), "m");
}

TEST(TableFile, WhatCannotBeReadIsNamedAndTheRestLoads) {
    // Each case holds the file text, the load state, a part of the message, and what read row 2's
    // Slave_ID shows after loading.
    struct Case {
        std::string text;
        TableFileState state;
        std::string problem;  // part of the message
        std::string row2_slave;
    };
    const std::string good = "<row Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" "
                             "MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"\"/>";
    const std::string no_address = "<row Slave_ID=\"2\" Type=\"Coil Status\" NPoint=\"1\" PollTime=\"1\" "
                                   "MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"\"/>";
    // A row 2 without Address still loads Slave_ID 2. Without Modbus_Write, both read rows still
    // load. A file cut off mid-element is unreadable, row 2 stays empty, and only the file-name
    // prefix of its message is checked.
    const Case cases[] = {
        {"<EtherNetIP_to_Modbus><Modbus_Read>" + good + no_address + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>",
         TableFileState::incomplete, "ModbusM_SetAccess.xml: Modbus_Read row 2 could not be read completely (missing Address)",
         "2"},
        {"<EtherNetIP_to_Modbus><Modbus_Read>" + good + good + "</Modbus_Read></EtherNetIP_to_Modbus>",
         TableFileState::incomplete, "ModbusM_SetAccess.xml: the section Modbus_Write is missing", "1"},
        {"<EtherNetIP_to_Modbus><Modbus_Read>" + good, TableFileState::unreadable, "ModbusM_SetAccess.xml: ", ""},
    };
    for (const Case& c : cases) {
        ModbusProject project;
        braidor::test::write_file(project.file(), c.text);
        TableModel model = project.model();
        const TableLoad load = load_table(model, project.file());
        EXPECT_EQ(load.state, c.state) << c.text;
        // A partial or failed load must ask before the file is saved over.
        EXPECT_TRUE(load.save_needs_confirmation());
        EXPECT_NE(load.message().find(c.problem), std::string::npos) << load.message();
        EXPECT_EQ(cell(model, R, 2, "Slave_ID"), c.row2_slave);
    }
}

TEST(TableFile, ReopeningShowsTheFileNotTheDiscardedEdits) {
    ModbusProject project;
    TableModel model = project.model();
    set_row(model, R, 1, read_row());
    ASSERT_TRUE(save_table(model, project.file()));
    // Unsaved edits to row 1 and a new row 2; loading again replaces both with the file's single
    // row.
    set_row(model, R, 1, {{"Slave_ID", "77"}});
    set_row(model, R, 2, read_row());
    load_table(model, project.file());  // shown again after Cancel
    EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "1");
    EXPECT_EQ(model.used_rows(R), 1);
}

}  // namespace
}  // namespace braidor::tables::test
