#pragma once
// The cells of a loaded table file for a reader that only reads them (the
// compile): the rows and cells the table model holds after loading the same
// file, without a copy of any text from the file. A cell is the attribute's
// text in the parsed document (or the view's own copy of a load default or
// an empty value), so the document must outlive the view; one pointer a
// cell keeps a large table small. The rows are those the file holds, up to
// the row limit; rows beyond the file's are not kept.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_descriptor.h"
#include "tables/table_model.h"

namespace braidor::tables {

class TableView {
public:
    TableView(const TableDescriptor& descriptor, TableContext context);
    TableView(const TableView&) = delete;  // cells point into the view's own texts
    TableView& operator=(const TableView&) = delete;

    const TableDescriptor& descriptor() const { return *descriptor_; }
    const TableContext& context() const { return context_; }
    int product_code() const { return context_.product_code; }

    int grid_count() const { return static_cast<int>(descriptor_->grids.size()); }
    const GridDescriptor& grid(int g) const { return descriptor_->grids[static_cast<std::size_t>(g)]; }
    int row_limit(int g) const { return grid_row_limit(grid(g), context_); }
    int column_count(int g) const { return static_cast<int>(grid(g).columns.size()); }
    const ColumnDescriptor& column(int g, int c) const { return grid(g).columns[static_cast<std::size_t>(c)]; }
    bool column_used(int g, int c) const { return column_used_by(column(g, c), product_code()); }
    // The grid whose name is name, or -1.
    int grid_index(std::string_view name) const { return grid_index_in(*descriptor_, name); }
    // The column whose attribute is attribute, or -1.
    int column_index(int g, std::string_view attribute) const { return column_index_in(grid(g), attribute); }

    // The rows held of grid g (1 ... rows).
    int rows(int g) const { return static_cast<int>(cells_[static_cast<std::size_t>(g)].size()) / column_count(g); }
    // row 1 ... rows(g), column 0 ... column_count - 1.
    std::string_view cell(int g, int row, int c) const {
        return cells_[static_cast<std::size_t>(g)][static_cast<std::size_t>((row - 1) * column_count(g) + c)];
    }

    // The cells of a held row, column by column, as zero-terminated texts.
    std::span<const char* const> row_cells(int g, int row) const {
        const auto columns = static_cast<std::size_t>(column_count(g));
        return std::span(cells_[static_cast<std::size_t>(g)]).subspan(static_cast<std::size_t>(row - 1) * columns, columns);
    }

    // Loading: a new last row of grid g with each cell its empty value; a
    // cell of a held row: a text of the document, the column's load default,
    // or empty.
    void add_row(int g);
    void set_cell(int g, int row, int c, const char* text) { slot(g, row, c) = text; }
    void set_load_default(int g, int row, int c) {
        slot(g, row, c) = load_defaults_[static_cast<std::size_t>(g)][static_cast<std::size_t>(c)].c_str();
    }
    void set_empty(int g, int row, int c) { slot(g, row, c) = ""; }
    // Shows the rows 1 ... rows[g] of a loaded model (a table that adjusts
    // the rows it loads), kept as long as the view.
    void show_model(std::unique_ptr<const TableModel> model, const std::vector<int>& rows);

private:
    const char*& slot(int g, int row, int c) {
        return cells_[static_cast<std::size_t>(g)][static_cast<std::size_t>((row - 1) * column_count(g) + c)];
    }

    const TableDescriptor* descriptor_;
    TableContext context_;
    std::vector<std::vector<const char*>> cells_;  // per grid, row after row
    // Per grid and column, zero-terminated.
    std::vector<std::vector<std::string>> empty_values_;
    std::vector<std::vector<std::string>> load_defaults_;
    std::unique_ptr<const TableModel> model_;
};

}  // namespace braidor::tables
