// Fuzzes the CSV import of the mapping tables. The first input byte picks
// the row of the table registry, the second one of its product codes, the
// third the grid and whether the rows replace the table or are appended to
// it; the rest is the CSV file. An import either takes rows, every text of
// them valid UTF-8, or is refused with a message and leaves the table as it
// was. Imported rows exported again import again as the same rows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "table_models.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

using namespace braidor;
using braidor::fuzz::require;

namespace {

// Every cell of the model as the table file holds it.
std::string contents(const tables::TableModel& model) { return tables::table_document_text(model); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    const auto tables = tables::all_tables();
    const tables::TableEntry& table = tables[input.pick(tables.size())];
    const int product_code = table.product_codes[input.pick(table.product_codes.size())];
    const std::uint8_t choice = input.byte();
    const std::string_view csv = input.rest_text();

    tables::TableModel& model = fuzz::empty_model(table, product_code, 0);
    const int grid = (choice & 0x7F) % model.grid_count();
    const auto mode = (choice & 0x80) ? tables::ImportMode::append : tables::ImportMode::replace;
    const std::string before = contents(model);

    const Result<int> imported = tables::import_csv(model, grid, csv, mode, fuzz::ui_texts());
    if (!imported) {
        require(!imported.failure().message.empty());
        require(contents(model) == before);
        return 0;
    }
    require(*imported >= 0 && *imported <= model.row_limit(grid));
    for (int g = 0; g < model.grid_count(); ++g)
        for (int row = 1; row <= model.row_limit(g); ++row)
            for (const std::string& cell : model.row_cells(g, row)) fuzz::require_utf8(cell);

    // What was imported exports as CSV that imports again.
    const std::string exported = tables::export_csv(model, grid, fuzz::ui_texts());
    fuzz::require_utf8(exported);
    tables::TableModel& again = fuzz::empty_model(table, product_code, 1);
    const Result<int> reimported =
        tables::import_csv(again, grid, exported, tables::ImportMode::replace, fuzz::ui_texts());
    require(reimported.ok() && tables::export_csv(again, grid, fuzz::ui_texts()) == exported);
    return 0;
}
