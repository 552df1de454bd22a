/*
 * Holds the cells of a table's grids as strings indexed by grid, row - 1 and column, sized from
 * the descriptor and the showing's TableContext. The constructor and clear() give each grid
 * row_limit(g) rows of the columns' empty values. The row operations shift rows inside that fixed
 * count, so a grid never grows or shrinks. copy_row sets a per-grid copied flag that check_paste
 * requires before paste_row may write the clipboard back. The free lookup helpers serve both the
 * model and the table registry.
 */
#include "tables/table_model.h"

#include <algorithm>

#include "app/ui_text.h"
#include "common/text.h"

namespace braidor::tables {
namespace {

// A data area larger than any converter has still gives a list that a
// drop-down can show.
constexpr std::int64_t kMaxListItems = 65536;

}  // namespace

// A header_text index of 0 or more takes the UI text, trimmed; otherwise the descriptor's fixed
// header is used as it stands.
std::string column_title(const ColumnDescriptor& column, const app::UiTextTable& texts) {
    if (column.header_text >= 0) return trim(texts[column.header_text]);
    return std::string(column.fixed_header);
}

std::int64_t TableContext::limit(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    const auto found = limits.find(name);
    return found == limits.end() ? 0 : found->second;
}

bool TableContext::flag(std::string_view name) const { return flags.find(name) != flags.end(); }

std::int64_t TableContext::bound(const Bound& b) const {
    // An empty limit name makes the bound absolute; otherwise value is an offset from that limit,
    // so a limit of 100 and a value of -1 give 99, and an unset limit counts as 0.
    return b.limit.empty() ? b.value : limit(b.limit) + b.value;
}

TableModel::TableModel(const TableDescriptor& descriptor, TableContext context)
    : descriptor_(&descriptor), context_(std::move(context)) {
    // grids_ and copied_ must be sized before clear(), because grid_count() reads grids_.size();
    // without this clear() would loop over no grids and leave every grid without rows.
    grids_.resize(descriptor.grids.size());
    copied_.assign(descriptor.grids.size(), false);
    clear();
}

const GridDescriptor& TableModel::grid(int g) const { return descriptor_->grids[static_cast<std::size_t>(g)]; }

int grid_row_limit(const GridDescriptor& grid, const TableContext& context) {
    if (grid.rows_from_limit.empty()) return grid.row_limit;
    // An unset limit gives 0 rows, a negative one also gives 0, and a limit of 500 against a fixed
    // count of 256 gives 256.
    return static_cast<int>(std::clamp<std::int64_t>(context.limit(grid.rows_from_limit), 0, grid.row_limit));
}

bool column_used_by(const ColumnDescriptor& column, int product_code) {
    const auto& codes = column.product_codes;
    // An empty code list means the column is used by every product code.
    return codes.empty() || std::find(codes.begin(), codes.end(), product_code) != codes.end();
}

int TableModel::row_limit(int g) const { return grid_row_limit(grid(g), context_); }

int grid_index_in(const TableDescriptor& table, std::string_view name) {
    // The first grid with an exactly equal (case-sensitive) name wins.
    for (std::size_t g = 0; g < table.grids.size(); ++g)
        if (table.grids[g].name == name) return static_cast<int>(g);
    return -1;
}

int column_index_in(const GridDescriptor& grid, std::string_view attribute) {
    for (std::size_t c = 0; c < grid.columns.size(); ++c)
        if (grid.columns[c].attribute == attribute) return static_cast<int>(c);
    return -1;
}

int TableModel::grid_index(std::string_view name) const { return grid_index_in(*descriptor_, name); }

int TableModel::column_index(int g, std::string_view attribute) const { return column_index_in(grid(g), attribute); }

bool TableModel::grid_shown(int g) const {
    const std::string_view flag = grid(g).shown_when;
    return flag.empty() || context_.flag(flag);
}

std::string TableModel::row_number(int g, int row) const {
    const GridDescriptor& desc = grid(g);
    // The count is redone from row 1 on each call; for enable cells "Y", "N", "Y", row 3 shows "2"
    // and row 2 shows nothing.
    if (!desc.numbers_enabled_rows || desc.enable_column < 0) return std::to_string(row);
    if (cell(g, row, desc.enable_column) != "Y") return {};
    int number = 0;
    for (int r = 1; r <= row; ++r)
        if (cell(g, r, desc.enable_column) == "Y") ++number;
    return std::to_string(number);
}

bool TableModel::column_used(int g, int c) const { return column_used_by(column(g, c), product_code()); }

bool TableModel::column_shown(int g, int c) const {
    const std::string_view flag = column(g, c).shown_when;
    return column_used(g, c) && (flag.empty() || context_.flag(flag));
}

std::vector<std::string> TableModel::list_items(int g, int c) const {
    const ColumnDescriptor& col = column(g, c);
    std::vector<std::string> items;
    if (!col.items_to_limit.empty()) {
        // The count is clamped to 0 ... 65536, and the items are the texts "0" up to count - 1.
        const std::int64_t count = std::clamp<std::int64_t>(context_.limit(col.items_to_limit), 0, kMaxListItems);
        items.reserve(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) items.push_back(std::to_string(i));
        return items;
    }
    for (std::string_view item : col.items) items.emplace_back(item);
    return items;
}

const std::string& TableModel::cell(int g, int row, int c) const {
    // Nothing is range-checked: row must be 1 ... R and c a column of grid g.
    return grids_[static_cast<std::size_t>(g)][static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)];
}

void TableModel::set_cell(int g, int row, int c, std::string text) {
    row_ref(g, row)[static_cast<std::size_t>(c)] = std::move(text);
}

const std::vector<std::string>& TableModel::row_cells(int g, int row) const {
    return grids_[static_cast<std::size_t>(g)][static_cast<std::size_t>(row - 1)];
}

std::vector<std::string>& TableModel::row_ref(int g, int row) {
    return grids_[static_cast<std::size_t>(g)][static_cast<std::size_t>(row - 1)];
}

std::vector<std::string> TableModel::empty_row(int g) const {
    std::vector<std::string> cells;
    for (const ColumnDescriptor& col : grid(g).columns) cells.emplace_back(col.empty_value);
    return cells;
}

void TableModel::clear() {
    for (int g = 0; g < grid_count(); ++g)
        grids_[static_cast<std::size_t>(g)].assign(static_cast<std::size_t>(row_limit(g)), empty_row(g));
    clear_copy_flags();
}

void TableModel::clear_copy_flags() { std::fill(copied_.begin(), copied_.end(), false); }

bool TableModel::row_is_empty(int g, int row) const {
    // A grid without a key column never has an empty row, so used_rows counts every row of a shown
    // grid.
    if (grid(g).key_column < 0) return false;
    return trim_view(cell(g, row, grid(g).key_column)).empty();
}

int TableModel::used_rows(int g) const {
    if (!grid_shown(g)) return 0;
    int rows = 0;
    while (rows < row_limit(g) && !row_is_empty(g, rows + 1)) ++rows;
    return rows;
}

void TableModel::set_column(int g, int c, const std::string& text) {
    for (int row = 1; row <= row_limit(g); ++row) set_cell(g, row, c, text);
}

int TableModel::first_check_column(int g) const {
    for (int c = 0; c < column_count(g); ++c)
        if (column(g, c).editor == EditorKind::check) return c;
    return -1;
}

void TableModel::insert_row(int g, int row) {
    if (row < 1 || row > row_limit(g)) return;
    auto& rows = grids_[static_cast<std::size_t>(g)];
    // Dropping the last row before inserting keeps exactly R rows; inserting at R replaces row R
    // with an empty row.
    rows.pop_back();
    rows.insert(rows.begin() + (row - 1), empty_row(g));
}

bool TableModel::insert_loses_last_row(int g, int row) const {
    // Only row R's key cell is looked at; a row past R gives false.
    return row <= row_limit(g) && !row_is_empty(g, row_limit(g));
}

void TableModel::delete_row(int g, int row) {
    if (row < 1 || row > row_limit(g)) return;
    auto& rows = grids_[static_cast<std::size_t>(g)];
    rows.erase(rows.begin() + (row - 1));
    // Appending an empty row after the erase restores the count of R rows.
    rows.push_back(empty_row(g));
}

std::string TableModel::delete_question(int g, int row, const app::UiTextTable& texts) const {
    // The row number is appended directly to the grid's question text.
    return texts[grid(g).delete_question] + std::to_string(row);
}

void TableModel::copy_row(int g, int row, RowClipboard& clipboard) {
    clipboard = row_cells(g, row);
    copied_[static_cast<std::size_t>(g)] = true;
}

PasteCheck TableModel::check_paste(int g, int row, const RowClipboard& clipboard,
                                   const app::UiTextTable& texts) const {
    PasteCheck check;
    // The copy flag is tested before the clipboard size, so a grid never copied from gets 1102
    // even when the sizes differ.
    if (!copied(g)) {
        check.refused = Failure{1102, texts[1102]};
        return check;
    }
    if (clipboard.size() != static_cast<std::size_t>(column_count(g))) {
        check.refused = Failure{1101, texts[1101]};
        return check;
    }
    // Check-box columns are left out, so a row that holds only ticked boxes is pasted over without
    // the question.
    for (int c = 0; c < column_count(g); ++c)
        if (column(g, c).editor != EditorKind::check && !trim_view(cell(g, row, c)).empty())
            check.asks_overwrite = true;
    return check;
}

void TableModel::paste_row(int g, int row, const RowClipboard& clipboard) {
    // A clipboard of the wrong size is ignored; otherwise the whole row, hidden columns included,
    // is replaced.
    if (clipboard.size() == static_cast<std::size_t>(column_count(g))) row_ref(g, row) = clipboard;
}

const std::string& RowView::cell(std::string_view attribute) const {
    // A static empty string keeps the returned reference valid when the attribute is not found.
    static const std::string kEmpty;
    const int c = model_.column_index(grid_, attribute);
    return c < 0 ? kEmpty : cell(c);
}

}  // namespace braidor::tables
