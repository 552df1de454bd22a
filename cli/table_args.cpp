/*
 * Looks up the TABLE argument among the product code's grids. When no grid has that name, it
 * writes one error line to the context's error stream, naming the grids or saying there are none.
 */
#include "table_args.h"

#include <ostream>

namespace braidor::cli {

std::optional<tables::GridRef> grid_argument(CliContext& ctx, const std::string& name) {
    if (auto found = tables::find_grid(ctx.product_code, name)) return found;
    const std::string names = tables::grid_names(ctx.product_code);
    ctx.err << "Table \"" << name << "\" does not exist for product code " << ctx.product_code;
    if (names.empty())
        ctx.err << ": it has no tables\n";
    else
        ctx.err << "; its tables are " << names << "\n";
    return std::nullopt;
}

}  // namespace braidor::cli
