/*
 * Mirrors a table model as rows of C-string pointers for display, each cell initially pointing at
 * its column's empty value. The constructor builds the per-grid empty values and load defaults
 * once, and show_model fills each grid with as many rows as requested, pointing the cells at the
 * held model's strings.
 */
#include "tables/table_view.h"

#include <algorithm>

namespace braidor::tables {

TableView::TableView(const TableDescriptor& descriptor, TableContext context)
    : descriptor_(&descriptor), context_(std::move(context)), cells_(descriptor.grids.size()) {
    for (const GridDescriptor& grid : descriptor.grids) {
        std::vector<std::string>& empty = empty_values_.emplace_back();
        std::vector<std::string>& defaults = load_defaults_.emplace_back();
        for (const ColumnDescriptor& column : grid.columns) {
            empty.emplace_back(column.empty_value);
            defaults.emplace_back(column.load_default.value_or(std::string_view()));
        }
    }
}

void TableView::add_row(int g) {
    std::vector<const char*>& cells = cells_[static_cast<std::size_t>(g)];
    // The first row reserves room for every row up to row_limit(g) at once.
    if (cells.empty()) cells.reserve(static_cast<std::size_t>(row_limit(g) * column_count(g)));
    for (const std::string& empty : empty_values_[static_cast<std::size_t>(g)]) cells.push_back(empty.c_str());
}

void TableView::show_model(std::unique_ptr<const TableModel> model, const std::vector<int>& rows) {
    model_ = std::move(model);
    for (int g = 0; g < grid_count(); ++g) {
        // A grid past the end of rows gets no rows, and a request above R is cut to R: rows {5}
        // with R = 3 fills 3 rows of grid 0 and none of the others.
        const int held = static_cast<std::size_t>(g) < rows.size() ? std::min(rows[static_cast<std::size_t>(g)], row_limit(g)) : 0;
        for (int row = 1; row <= held; ++row) {
            add_row(g);
            // The pointers refer into the model now held in model_, so they stay valid for as long
            // as that model is held.
            for (int c = 0; c < column_count(g); ++c) set_cell(g, row, c, model_->cell(g, row, c).c_str());
        }
    }
}

}  // namespace braidor::tables
