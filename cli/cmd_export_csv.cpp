// export-csv NAME TABLE [FILE] [--overwrite]: writes one grid of a table of
// configuration NAME as the Export CSV button does (to standard output when
// no FILE is named). An existing FILE is replaced only with --overwrite.

#include <filesystem>
#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/atomic_file.h"
#include "table_args.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"

namespace braidor::cli {
namespace {

int run_export_csv(CliContext& ctx) {
    std::vector<std::string> words;
    bool overwrite = false;
    for (const std::string& arg : ctx.args) {
        if (arg == "--overwrite") overwrite = true;
        else words.push_back(arg);
    }
    if (words.size() < 2 || words.size() > 3) return usage_error(ctx, "export-csv");
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, words[0])) return kExitRefused;
    const auto grid = grid_argument(ctx, words[1]);
    if (!grid) return kExitRefused;

    tables::TableModel model = tables::make_table_model(*grid->table, ctx.product_code, session.files());
    const tables::TableLoad load = tables::load_table(model, *session.files().path(grid->table->file));
    // A table not read whole would be exported in part, or as a bare header
    // over a good CSV file: nothing is written.
    if (load.save_needs_confirmation()) {
        ctx.err << load.message() << "\nNothing was exported.\n";
        return kExitRefused;
    }
    if (!load.problems.empty()) ctx.err << load.message() << "\n";
    const std::string csv = tables::export_csv(model, grid->grid, session.texts());
    if (words.size() == 2) {
        ctx.out << csv;
        return kExitOk;
    }
    const std::filesystem::path file = words[2];
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !overwrite) {
        ctx.err << session.texts()[1103] << " (add --overwrite)\n";
        return kExitRefused;
    }
    const Status written = write_file_atomically(file, csv);
    if (!written) {
        ctx.err << written.message() << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

const CommandRegistration registration(
    {"export-csv", "NAME TABLE [FILE] [--overwrite]",
     "write a table of configuration NAME as CSV, as Export CSV does", run_export_csv});

}  // namespace
}  // namespace braidor::cli
