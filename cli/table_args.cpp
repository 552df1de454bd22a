#include "table_args.h"

#include <ostream>

namespace braidor::cli {

std::optional<tables::GridRef> grid_argument(CliContext& ctx, const std::string& name) {
    if (auto found = tables::find_grid(ctx.product_code, name)) return found;
    std::string names;
    for (const tables::TableEntry* table : tables::tables_of(ctx.product_code))
        for (const tables::GridDescriptor& grid : table->descriptor->grids)
            names += (names.empty() ? "" : ", ") + std::string(grid.name);
    ctx.err << "Table \"" << name << "\" does not exist for product code " << ctx.product_code;
    if (names.empty())
        ctx.err << ": it has no tables\n";
    else
        ctx.err << "; its tables are " << names << "\n";
    return std::nullopt;
}

}  // namespace braidor::cli
