// import-csv NAME TABLE FILE [--append]: reads a CSV file into one grid of a
// table of configuration NAME as the Import CSV button does, then checks and
// saves the table as OK does. Nothing is written when the file is refused,
// the table fails its check, holds rows after an empty key row (which the
// save would leave out), or the table file could not be read whole.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/atomic_file.h"
#include "table_args.h"
#include "tables/stranded_rows.h"
#include "tables/table_check.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"

namespace braidor::cli {
namespace {

int run_import_csv(CliContext& ctx) {
    std::vector<std::string> words;
    tables::ImportMode mode = tables::ImportMode::replace;
    for (const std::string& arg : ctx.args) {
        if (arg == "--append") mode = tables::ImportMode::append;
        else words.push_back(arg);
    }
    if (words.size() != 3) return usage_error(ctx, "import-csv");
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, words[0])) return kExitRefused;
    const auto grid = grid_argument(ctx, words[1]);
    if (!grid) return kExitRefused;
    const std::optional<app::ConfigurationLock> lock = lock_configuration(ctx, session);
    if (!lock) return kExitRefused;

    const std::filesystem::path table_file = *session.files().path(grid->table->file);
    tables::TableModel model = tables::make_table_model(*grid->table, ctx.product_code, session.files());
    const tables::TableLoad load = tables::load_table(model, table_file);
    if (load.save_needs_confirmation()) {
        ctx.err << load.message() << "\nThe table file is left as it is.\n";
        return kExitRefused;
    }
    const Result<std::string> bytes = read_whole_file(words[2]);
    if (!bytes) {
        ctx.err << bytes.failure().message << "\n";
        return kExitRefused;
    }
    const Result<int> imported = tables::import_csv(model, grid->grid, *bytes, mode, session.texts());
    if (!imported) {
        ctx.err << imported.failure().message << "\n";
        return kExitRefused;
    }
    // Rows after an empty key row would be left out of the file.
    if (const auto stranded = tables::stranded_rows(model); !stranded.empty()) {
        ctx.err << tables::stranded_rows_text(model, stranded, session.texts())
                << "\nThe table file is left as it is: move those rows up or delete them in the table window.\n";
        return kExitRefused;
    }
    if (const Status checked = tables::check_table(model, session.texts()); !checked) {
        ctx.err << checked.message() << "\n";
        return kExitRefused;
    }
    if (const Status saved = tables::save_table(model, table_file); !saved) {
        ctx.err << saved.message() << "\n";
        return kExitRefused;
    }
    record_save(ctx, session.configuration_path(), "import-csv");
    ctx.out << "Rows imported: " << *imported << "\n";
    return record_model(ctx, session) ? kExitOk : kExitRefused;
}

const CommandRegistration registration(
    {"import-csv", "NAME TABLE FILE [--append]",
     "read a CSV file into a table of configuration NAME (replacing it, or appending) and save it", run_import_csv});

}  // namespace
}  // namespace braidor::cli
