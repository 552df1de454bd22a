// Undo and redo of the table windows' edits, as sequences of edits on a
// loaded Modbus master table: undoing every step gives the table as loaded,
// redoing every step gives it as edited, and an edit after an undo drops
// the steps that could have been redone.

#include <gtest/gtest.h>

#include <functional>

#include "tables/stranded_rows.h"
#include "tables/table_csv.h"
#include "tables/table_history.h"
#include "tables_test_support.h"

namespace braidor::tables::test {
namespace {

// Grid indices of the read and write pages, passed as the grid argument of every model and history
// call below.
constexpr int R = kModbusReadGrid;
constexpr int W = kModbusWriteGrid;

using Grids = std::vector<std::vector<std::vector<std::string>>>;

// Snapshots every grid's cells from row 1 to its row limit, empty rows included. Two snapshots are
// equal only when the whole table is, and the undo and redo checks compare tables this way.
Grids cells_of(const TableModel& model) {
    Grids grids(static_cast<std::size_t>(model.grid_count()));
    for (int g = 0; g < model.grid_count(); ++g)
        for (int row = 1; row <= model.row_limit(g); ++row) grids[static_cast<std::size_t>(g)].push_back(model.row_cells(g, row));
    return grids;
}

// A loaded table: read rows 1 ... 6 with Slave_IDs 1 ... 6, write rows 1, 2.
TableModel loaded_table(const ModbusProject& project) {
    TableModel model = project.model();
    for (int row = 1; row <= 6; ++row)
        set_row(model, R, row, read_row({{"Slave_ID", std::to_string(row)}, {"Mnemonic", "r" + std::to_string(row)}}));
    // Write rows get Slave_IDs 11 and 12 (10 + row), apart from the read rows' 1 ... 6.
    for (int row = 1; row <= 2; ++row) set_row(model, W, row, write_row({{"Slave_ID", std::to_string(10 + row)}}));
    return model;
}

int column(const TableModel& model, int g, const char* attribute) { return model.column_index(g, attribute); }

// One case of the sequence test: the name SCOPED_TRACE shows, the edits run through the history on
// a freshly loaded table, and the undo texts expected, which also fix how many steps the edits
// must make.
struct Sequence {
    const char* name;
    std::function<void(TableModel&, TableHistory&, const ModbusProject&)> edits;
    std::vector<std::string> texts;  // of the steps, last first (what Undo names in turn)
};

TEST(TableHistory, EverySequenceUndoesToTheLoadedTableAndRedoesToTheEditedOne) {
    const Sequence sequences[] = {
        {"a cell typed",
         [](TableModel& m, TableHistory& h, const ModbusProject&) { h.set_cell(R, 3, column(m, R, "Slave_ID"), "42"); },
         {"Edit row 3, Slave ID"}},
        {"Insert and Delete Row on both pages",
         [](TableModel&, TableHistory& h, const ModbusProject&) {
             // Inserting at read row 2 moves loaded rows 2 ... 6 down to 3 ... 7, so the later
             // delete of read row 6 removes the row loaded as row 5.
             h.insert_row(R, 2);
             h.delete_row(W, 1);
             h.delete_row(R, 6);
         },
         {"Delete row 6", "Delete row 1", "Insert row 2"}},
        {"Insert Row at the first and the last row",
         [](TableModel& m, TableHistory& h, const ModbusProject&) {
             h.insert_row(R, 1);
             // Inserts at the read page's row limit, 512 as the expected text shows.
             h.insert_row(R, m.row_limit(R));
         },
         {"Insert row 512", "Insert row 1"}},
        {"Paste Row over a used row and onto an empty one",
         [](TableModel& m, TableHistory& h, const ModbusProject&) {
             // Copying goes through the model, not the history, so it is no step: only the two
             // pastes are.
             RowClipboard clipboard;
             m.copy_row(R, 2, clipboard);
             h.paste_row(R, 5, clipboard);
             // Row 9 lies past the six loaded rows, so this paste fills an empty row.
             h.paste_row(R, 9, clipboard);
         },
         {"Paste row 9", "Paste row 5"}},
        {"Delete key over a block of cells, Select All and Clear All",
         [](TableModel& m, TableHistory& h, const ModbusProject&) {
             // Three cells over rows 3 and 4 make one step, whose text names the row span.
             h.clear_cells(R, {{3, column(m, R, "Slave_ID")}, {4, column(m, R, "Slave_ID")}, {4, column(m, R, "Swap")}});
             // set_column takes the step's text from its caller.
             h.set_column(R, column(m, R, "Swap"), "Y", "Select all");
             h.set_column(W, column(m, W, "Enable"), "N", "Clear all");
         },
         {"Clear all", "Select all", "Clear rows 3-4"}},
        {"rows after an empty key moved up on both pages as one step",
         [](TableModel& m, TableHistory& h, const ModbusProject&) {
             h.set_cell(R, 3, column(m, R, "Slave_ID"), "");
             h.set_cell(W, 1, column(m, W, "Slave_ID"), "");
             // change_table records what the function changed, here on both pages, as one step
             // named by its first argument, and only when the function returns true.
             EXPECT_TRUE(h.change_table("Move rows up", [&] {
                 move_stranded_rows_up(m);
                 return true;
             }));
             // Read row 3's key was emptied, so loaded row 4 moved up into it.
             EXPECT_EQ(cell(m, R, 3, "Mnemonic"), "r4");
         },
         {"Move rows up", "Edit row 1, Slave ID", "Edit row 3, Slave ID"}},
        {"Import CSV replacing the page, then a cell of it",
         [](TableModel& m, TableHistory& h, const ModbusProject& p) {
             // A second table from the same project, with read row 1 deleted so its read rows hold
             // Slave_IDs 2 ... 6, gives CSV text that differs from m's read page.
             TableModel other = loaded_table(p);
             other.delete_row(R, 1);
             const std::string shifted = export_csv(other, R, p.texts);
             // The whole import becomes one step only because the import reports ok.
             EXPECT_TRUE(h.change_grid(R, "Import CSV read.csv", [&] {
                 return import_csv(m, R, shifted, ImportMode::replace, p.texts).ok();
             }));
             h.set_cell(R, 1, column(m, R, "Mnemonic"), "first");
         },
         {"Edit row 1, Mnemonic", "Import CSV read.csv"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        ModbusProject project;
        TableModel model = loaded_table(project);
        TableHistory history(model, project.texts);
        const Grids loaded = cells_of(model);
        sequence.edits(model, history, project);
        const Grids edited = cells_of(model);
        // ASSERT, so a wrong step count stops this case before the loop undoes too few or too many
        // steps.
        ASSERT_EQ(history.undo_count(), sequence.texts.size());
        for (const std::string& text : sequence.texts) {
            // The text is read before each undo, so it names the step that undo takes back.
            EXPECT_EQ(history.undo_text(), text);
            ASSERT_TRUE(history.undo());
        }
        EXPECT_FALSE(history.can_undo());
        EXPECT_FALSE(history.undo());
        EXPECT_EQ(cells_of(model), loaded);
        // Redo walks the texts backwards, first step first.
        for (auto text = sequence.texts.rbegin(); text != sequence.texts.rend(); ++text) {
            EXPECT_EQ(history.redo_text(), *text);
            ASSERT_TRUE(history.redo());
        }
        EXPECT_FALSE(history.can_redo());
        EXPECT_EQ(cells_of(model), edited);
    }
}

// Rows 7 up to the limit get Slave_IDs equal to their row number, so the page is full and its last
// row holds "512".
TEST(TableHistory, UndoingAnInsertIntoAFullPageBringsTheLostRowBack) {
    ModbusProject project;
    TableModel model = loaded_table(project);
    for (int row = 7; row <= model.row_limit(R); ++row) set_row(model, R, row, read_row({{"Slave_ID", std::to_string(row)}}));
    TableHistory history(model, project.texts);
    const Grids full = cells_of(model);
    history.insert_row(R, 1);
    // Inserting at row 1 pushed every row down: the last row now holds what was row 511, and "512"
    // was dropped.
    EXPECT_EQ(cell(model, R, model.row_limit(R), "Slave_ID"), "511");
    history.undo();
    // The undo must restore the dropped row as well as shift the rows back.
    EXPECT_EQ(cells_of(model), full);
    EXPECT_EQ(cell(model, R, model.row_limit(R), "Slave_ID"), "512");
}

TEST(TableHistory, AnEditAfterAnUndoDropsTheRedoSteps) {
    ModbusProject project;
    TableModel model = loaded_table(project);
    TableHistory history(model, project.texts);
    // Two deletes of row 1 remove Slave_ID 1 and then 2; one undo brings "2" back to row 1.
    history.delete_row(R, 1);
    history.delete_row(R, 1);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.redo_text(), "Delete row 1");
    // Row 4 holds Slave_ID "5" at this point; editing it drops the redo of the second delete.
    history.set_cell(R, 4, column(model, R, "Slave_ID"), "77");
    EXPECT_FALSE(history.can_redo());
    EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "2");
    EXPECT_EQ(cell(model, R, 4, "Slave_ID"), "77");
    // Only two steps remain, the edit and the first delete, so undoing both gives the table as
    // loaded.
    history.undo();
    history.undo();
    EXPECT_FALSE(history.can_undo());
    EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "1");
    EXPECT_EQ(cell(model, R, 5, "Slave_ID"), "5");
}

TEST(TableHistory, AStepNamesTheRowsItChangedAndNothingChangedIsNoStep) {
    ModbusProject project;
    TableModel model = loaded_table(project);
    TableHistory history(model, project.texts);
    // Each of these four calls leaves the table as it was, so none may record a step.
    history.set_cell(R, 2, column(model, R, "Slave_ID"), "2");                       // as it was
    history.clear_cells(R, {{8, column(model, R, "Slave_ID")}});                     // already empty
    history.set_column(R, column(model, R, "Enable"), "Y", "Select all");            // every row is "Y"
    RowClipboard same = model.row_cells(R, 3);
    history.paste_row(R, 3, same);
    EXPECT_FALSE(history.can_undo());

    history.delete_row(W, 2);
    // undo returns the place it changed: a write-page delete reports row 2 down to the row limit,
    // since every later row moved.
    const auto place = history.undo();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->grid, W);
    EXPECT_EQ(place->first_row, 2);
    EXPECT_EQ(place->last_row, model.row_limit(W));
    history.redo();
    history.set_cell(R, 5, column(model, R, "Swap"), "Y");
    const auto cell_place = history.undo();
    ASSERT_TRUE(cell_place);
    EXPECT_EQ(cell_place->grid, R);
    EXPECT_EQ(cell_place->first_row, 5);
    EXPECT_EQ(cell_place->last_row, 5);
}

TEST(TableHistory, AFailedImportIsNoStepAndChangesNothing) {
    ModbusProject project;
    TableModel model = loaded_table(project);
    TableHistory history(model, project.texts);
    const Grids loaded = cells_of(model);
    EXPECT_FALSE(history.change_grid(R, "Import CSV bad.csv", [&] {
        // The import is expected to refuse this CSV, so change_grid returns false, records nothing
        // and leaves the read page untouched.
        return import_csv(model, R, "Slave ID;\n999999;\n", ImportMode::replace, project.texts).ok();
    }));
    EXPECT_FALSE(history.can_undo());
    EXPECT_EQ(cells_of(model), loaded);
}

}  // namespace
}  // namespace braidor::tables::test
