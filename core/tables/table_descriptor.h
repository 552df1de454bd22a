#pragma once
// What one mapping table is, as data: its grids, their columns (header text,
// editor, attribute, load default, the product codes that use it, the check
// with its message) and its file shape. One model, one check walk, one file
// reader and writer, one CSV reader and writer and one grid window serve every
// table described this way; a table's own code holds only the rules that span
// columns or read limits from the parameter file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/result.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::tables {

class TableModel;

enum class EditorKind {
    text,   // free text
    list,   // drop-down list: the cell holds the chosen item's text
    check,  // check box: "Y" ticked, "N" cleared, empty until first touched
};

enum class CheckKind {
    none,
    integer,     // an integer (decimal, "$" or "0x" hexadecimal) within bounds
    not_blank,   // any text but blanks
    in_list,     // one of the column's items
    identifier,  // digits and ASCII letters only (Check_Identifier)
};

// An integer bound: a fixed number, or a limit of the table plus an offset
// (a position list ends at the data area size - 1).
struct Bound {
    std::int64_t value = 0;
    std::string_view limit;  // empty: the fixed value
    static constexpr Bound fixed(std::int64_t v) { return {v, {}}; }
    static constexpr Bound of_limit(std::string_view name, std::int64_t offset = 0) { return {offset, name}; }
};

struct ColumnCheck {
    CheckKind kind = CheckKind::none;
    int message = -1;            // UI text number
    Bound min{};
    Bound max{};
    bool message_ends_with_max = false;  // the message is followed by the upper bound
    bool first_lower = false;            // identifier: the first character a lower-case letter
};

struct ColumnDescriptor {
    int header_text = -1;            // UI text number of the title
    std::string_view fixed_header;   // the title when it is not translated
    EditorKind editor = EditorKind::text;
    std::string_view attribute;      // XML attribute of the row element
    // Optional attribute: the value a row takes when the file lacks it.
    std::optional<std::string_view> load_default;
    // The value of the cell in an empty or inserted row.
    std::string_view empty_value;
    std::span<const std::string_view> items;  // fixed list items
    std::string_view items_to_limit;          // list items "0" ... limit - 1
    std::span<const int> product_codes;       // empty: every product code
    // The column is shown only while this flag of the table is set (it is
    // still saved for its product codes).
    std::string_view shown_when;
    ColumnCheck check;
    int hint_text = -1;       // UI text shown as the cell's hint; -1: none
    // A list column whose cell may also hold typed text (the items are
    // suggestions).
    bool free_text = false;
    bool read_only = false;   // shown, never edited
    int width_chars = 0;      // a text column's room in digits ("255.255.255.255": 15)
};

// A rule over several cells of one row, run at its place in the check
// order. Returns the message (UI text and complete detail) of a failure.
class RowView;
using RowRule = std::optional<Failure> (*)(const RowView& row, const app::UiTextTable& texts);

// One step of a row's check: a column's own check or a row rule.
struct CheckStep {
    int column = -1;          // index into the grid's columns, or -1
    RowRule rule = nullptr;   // used when column is -1
};

struct GridDescriptor {
    std::string_view name;       // unique among the tables ("modbus-read")
    std::string_view section;    // section element under the root; empty: rows under the root
    std::string_view control;    // the grid's control name ("ACG_Modbus_Read")
    int tab_text = -1;           // UI text of its tab page (two-grid windows)
    int row_limit = 0;           // R
    int key_column = 0;          // index into columns; -1: every row is in the table
    int enable_column = -1;      // only rows with "Y" here are checked; -1: every row
    int error_prefix = -1;       // UI text: "Error row "
    int delete_question = -1;    // UI text: "Are you sure to delete the Row number "
    std::span<const ColumnDescriptor> columns;  // columns 1 ... last (not the row-number column)
    std::span<const CheckStep> check_order;     // empty: every column in order
    int row_number_text = -1;    // UI text of the row-number column's title ("N")
    // The grid has as many rows as this limit of the table (at most
    // row_limit); empty: always row_limit rows.
    std::string_view rows_from_limit;
    // Messages about the whole table (a byte budget), shown without the row
    // prefix.
    std::span<const int> table_messages;
    // The grid is shown (checked and saved with rows) only while this flag
    // of the table is set; otherwise its section is written empty.
    std::string_view shown_when;
    // The row-number column counts only rows whose Enable cell is "Y";
    // other rows show no number.
    bool numbers_enabled_rows = false;
};

// A version comment that differs from the variant's version; the first row
// that names the product code holds.
struct VersionOverride {
    std::span<const int> product_codes;  // empty: every product code
    std::string_view version;
};

// Reads an attribute of the row element being loaded: nothing when the
// element lacks it.
class LoadedRow {
public:
    virtual ~LoadedRow() = default;
    virtual std::optional<std::string> attribute(std::string_view name) const = 0;
};
// Adjusts one loaded row (earlier attribute names, defaults for empty
// attributes); grid and row as in the model.
using LoadRowFn = void (*)(TableModel& model, int grid, int row, const LoadedRow& element);

// The limits and flags of one showing, read by the table's own code.
struct TableContext;
using PrepareFn = void (*)(TableContext& context, const std::string& parameter_file);

struct WindowLayout {
    std::string_view window_class;  // "TFSetAccess"
    int caption_text = -1;
    int heading_text = -1;
    int ok_text = -1;
    int cancel_text = -1;
    int delete_row_text = -1;  // -1 with insert_row_text: no Insert/Delete Row buttons
    int insert_row_text = -1;
    int copy_row_text = -1;    // -1: no Copy Row / Paste Row buttons
    int paste_row_text = -1;
    bool export_csv = false;   // Export CSV and Import CSV buttons
    int client_height = 337;
    // The grids follow the user's options enable_jump_field_tables (Enter
    // moves to the next column) and Double_Click_Auto_Size.
    bool follows_grid_options = false;
    // Select All and Clear All buttons that tick or clear every check box of
    // the first check-box column; -1: none.
    int select_all_text = -1;
    int clear_all_text = -1;
};

// A rule over the rows of every grid, run after each grid's rows passed.
// Returns the complete message of a failure.
using TableRule = std::optional<Failure> (*)(const TableModel& model, const app::UiTextTable& texts);

struct TableDescriptor {
    std::string_view id;           // "modbus-master"
    std::string_view root;         // document element
    std::string_view row_element;  // "row"
    std::span<const GridDescriptor> grids;
    std::span<const VersionOverride> versions;
    PrepareFn prepare = nullptr;   // reads limits and flags; may be empty
    // Client width for a product code and the table's flags.
    int (*client_width)(const TableContext& context) = nullptr;
    WindowLayout window;
    LoadRowFn adjust_loaded_row = nullptr;  // may be empty
    TableRule table_rule = nullptr;  // may be empty
};

// The title of a column in the current language.
std::string column_title(const ColumnDescriptor& column, const app::UiTextTable& texts);

}  // namespace braidor::tables
