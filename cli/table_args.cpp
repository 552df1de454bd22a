#include "table_args.h"

#include <ostream>

namespace braidor::cli {

std::optional<tables::GridRef> grid_argument(CliContext& ctx, const std::string& name) {
    if (auto found = tables::find_grid(ctx.product_code, name)) return found;
    std::string names;
    for (const tables::TableEntry* table : tables::tables_of(ctx.product_code))
        for (const tables::GridDescriptor& grid : table->descriptor->grids) {
            const std::string file(app::project_file_info(table->file).name);
            const std::string by_file =
                table->descriptor->grids.size() == 1 ? file : file + "/" + std::string(grid.section);
            names += (names.empty() ? "" : ", ") + std::string(grid.name) + " (" + by_file + ")";
        }
    ctx.err << "Table \"" << name << "\" does not exist for product code " << ctx.product_code;
    if (names.empty())
        ctx.err << ": it has no tables\n";
    else
        ctx.err << "; its tables are " << names << "\n";
    return std::nullopt;
}

}  // namespace braidor::cli
