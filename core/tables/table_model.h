#pragma once
// The cells of one mapping table as its window holds them: every grid has
// exactly R rows of strings (row numbers 1 ... R, as the user sees them),
// one string per column of the grid's descriptor, hidden columns included.
// The row operations of every table window live here.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "tables/table_descriptor.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::tables {

// The limits and flags of one showing: data area sizes from the parameter
// file, the SNMP map type and the like, set by the table's own code.
struct TableContext {
    int product_code = 0;
    std::map<std::string, std::int64_t, std::less<>> limits;
    std::set<std::string, std::less<>> flags;

    std::int64_t limit(std::string_view name) const;  // 0 when not set
    bool flag(std::string_view name) const;
    std::int64_t bound(const Bound& bound) const;
};

// R of a grid for a showing: its fixed row count, or the limit it takes its
// count from (at most the fixed count).
int grid_row_limit(const GridDescriptor& grid, const TableContext& context);
// The column is saved and loaded for this product code.
bool column_used_by(const ColumnDescriptor& column, int product_code);
// The grid of the table whose name is name, or -1.
int grid_index_in(const TableDescriptor& table, std::string_view name);
// The column of the grid whose attribute is attribute, or -1.
int column_index_in(const GridDescriptor& grid, std::string_view attribute);

// The program-wide row clipboard of Copy Row and Paste Row.
using RowClipboard = std::vector<std::string>;

// What Paste Row may do on a row.
struct PasteCheck {
    std::optional<Failure> refused;  // UI text 1102 or 1101
    bool asks_overwrite = false;     // the row is in use: UI text 1100 first
};

class TableModel {
public:
    TableModel(const TableDescriptor& descriptor, TableContext context);

    const TableDescriptor& descriptor() const { return *descriptor_; }
    const TableContext& context() const { return context_; }
    TableContext& context() { return context_; }
    int product_code() const { return context_.product_code; }

    int grid_count() const { return static_cast<int>(grids_.size()); }
    const GridDescriptor& grid(int g) const;
    // R: the grid's fixed row count, or the limit it takes its count from.
    int row_limit(int g) const;
    int column_count(int g) const { return static_cast<int>(grid(g).columns.size()); }
    const ColumnDescriptor& column(int g, int c) const { return grid(g).columns[static_cast<std::size_t>(c)]; }
    // The grid whose name is name, or -1.
    int grid_index(std::string_view name) const;
    // The column whose attribute is attribute, or -1.
    int column_index(int g, std::string_view attribute) const;

    // Shown: its flag, when it has one, is set. A hidden grid's table has
    // no rows.
    bool grid_shown(int g) const;
    // The text of the row-number column: the row, or the count of enabled
    // rows down to it (empty for a disabled row) where the grid numbers
    // only enabled rows.
    std::string row_number(int g, int row) const;

    // Saved and loaded for this product code.
    bool column_used(int g, int c) const;
    // Shown (and checked and exported): used, and its flag set when it has one.
    bool column_shown(int g, int c) const;
    // The items of a list column: its fixed items, or "0" ... limit - 1.
    std::vector<std::string> list_items(int g, int c) const;

    // row 1 ... R, column 0 ... column_count - 1.
    const std::string& cell(int g, int row, int c) const;
    void set_cell(int g, int row, int c, std::string text);
    const std::vector<std::string>& row_cells(int g, int row) const;

    // Every row of every grid emptied (each cell its empty value); the copy
    // flags cleared.
    void clear();
    // The table: rows 1 ... the last row before the first whose key cell,
    // trimmed, is empty.
    int used_rows(int g) const;
    bool row_is_empty(int g, int row) const;  // key cell blank

    // Every row of grid g gets text in column c (Select All, Clear All).
    void set_column(int g, int c, const std::string& text);
    // The first check-box column of grid g, or -1.
    int first_check_column(int g) const;

    // Insert_Row: rows row ... R - 1 move down, row R's content is lost, the
    // new row takes the empty values.
    void insert_row(int g, int row);
    // True when inserting at row would push a used row off the end.
    bool insert_loses_last_row(int g, int row) const;
    // Delete_Row: rows row + 1 ... R move up, row R is emptied.
    void delete_row(int g, int row);
    // The question Delete Row asks first: the grid's text and the row number.
    std::string delete_question(int g, int row, const app::UiTextTable& texts) const;

    // Grid_Copy_Row: the clipboard gets the row's cells, hidden columns
    // included, and the grid remembers that it was copied from.
    void copy_row(int g, int row, RowClipboard& clipboard);
    bool copied(int g) const { return copied_[static_cast<std::size_t>(g)]; }
    void clear_copy_flags();
    // Grid_Paste_Row, first half: refused, or allowed after a question.
    PasteCheck check_paste(int g, int row, const RowClipboard& clipboard, const app::UiTextTable& texts) const;
    // Grid_Paste_Row, second half: writes the clipboard into the row.
    void paste_row(int g, int row, const RowClipboard& clipboard);

    // The cells of an empty row of grid g.
    std::vector<std::string> empty_row(int g) const;

private:
    std::vector<std::string>& row_ref(int g, int row);

    const TableDescriptor* descriptor_;
    TableContext context_;
    std::vector<std::vector<std::vector<std::string>>> grids_;  // grid, row - 1, column
    std::vector<bool> copied_;
};

// One row of a grid, for the checks and the rules that span columns.
class RowView {
public:
    RowView(const TableModel& model, int grid, int row) : model_(model), grid_(grid), row_(row) {}
    const TableModel& model() const { return model_; }
    int grid() const { return grid_; }
    int row() const { return row_; }
    const std::string& cell(int column) const { return model_.cell(grid_, row_, column); }
    // The cell of the column with this attribute (empty when there is none).
    const std::string& cell(std::string_view attribute) const;
    std::int64_t limit(std::string_view name) const { return model_.context().limit(name); }

private:
    const TableModel& model_;
    int grid_;
    int row_;
};

}  // namespace braidor::tables
