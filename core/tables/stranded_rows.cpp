/*
 * Finds rows lying past the end of a keyed grid, moves them up, and words them for a message.
 * stranded_rows takes used_rows as the table's end, so the row after it is the empty key row and
 * any non-empty row below that is stranded. move_stranded_rows_up and stranded_rows_text both work
 * from its result.
 */
#include "tables/stranded_rows.h"

#include "tables/table_descriptor.h"

namespace braidor::tables {
namespace {

// Joins numbers as "4", "4 and 7" or "4, 5 and 7": the last gap gets " and " and earlier gaps get
// ", ".
std::string row_list(const std::vector<int>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) text += i + 1 == rows.size() ? " and " : ", ";
        text += std::to_string(rows[i]);
    }
    return text;
}

}  // namespace

std::vector<StrandedRows> stranded_rows(const TableModel& model, int grid) {
    if (!model.grid_shown(grid) || model.grid(grid).key_column < 0) return {};
    const int used = model.used_rows(grid);
    // Example: with used_rows 2, the empty key row is 3, and rows 4 up to the row limit are
    // scanned.
    StrandedRows found{grid, used + 1, {}};
    for (int row = used + 2; row <= model.row_limit(grid); ++row)
        if (!model.row_is_empty(grid, row)) found.rows.push_back(row);
    if (found.rows.empty()) return {};
    return {found};
}

std::vector<StrandedRows> stranded_rows(const TableModel& model) {
    std::vector<StrandedRows> all;
    for (int g = 0; g < model.grid_count(); ++g)
        for (StrandedRows& found : stranded_rows(model, g)) all.push_back(std::move(found));
    return all;
}

void move_stranded_rows_up(TableModel& model) {
    // Walks upward from just above the last stranded row to the empty key row and deletes only
    // empty rows, so the rows still to visit lie above each deletion. With empty row 3 and
    // stranded rows 4 and 7, rows 6, 5 and 3 are deleted.
    for (const StrandedRows& found : stranded_rows(model))
        for (int row = found.rows.back() - 1; row >= found.empty_row; --row)
            if (model.row_is_empty(found.grid, row)) model.delete_row(found.grid, row);
}

std::string stranded_rows_text(const TableModel& model, const std::vector<StrandedRows>& stranded,
                               const app::UiTextTable& texts) {
    std::string text;
    for (const StrandedRows& found : stranded) {
        const GridDescriptor& grid = model.grid(found.grid);
        const std::string key = column_title(grid.columns[static_cast<std::size_t>(grid.key_column)], texts);
        if (!text.empty()) text += "\n";
        text += (found.rows.size() == 1 ? "Row " : "Rows ") + row_list(found.rows);
        // The grid is named, by its section or else by its name, only when the table has more than
        // one grid.
        if (model.grid_count() > 1) text += " of " + std::string(grid.section.empty() ? grid.name : grid.section);
        text += (found.rows.size() == 1 ? " comes" : " come") + std::string(" after row ") +
                std::to_string(found.empty_row) + ", whose " + key + " is empty: the table ends there, so " +
                (found.rows.size() == 1 ? "it" : "they") + " would not be saved.";
    }
    return text;
}

}  // namespace braidor::tables
