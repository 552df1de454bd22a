// diff A B: compares configurations A and B (parameter keys, table rows and
// attributes, the M-Bus network) and prints each difference by name, one a
// line. Either side may name a version of a configuration's history as
// NAME@N. diff A --bin compares configuration A with the bank files of its
// bin folder (a compile in memory, section by section): whether the
// converter's last compiled files are up to date. Exit status 0 when they are
// equal, 1 when they differ, 2 when they cannot be compared.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/text.h"
#include "project/config_diff.h"
#include "project/history_compare.h"

namespace braidor::cli {
namespace {

// NAME or NAME@N (a configuration whose own name ends in "@N" is taken whole).
std::optional<project::HistorySide> side_argument(CliContext& ctx, app::Session& session, const std::string& word) {
    std::string name = word;
    std::optional<int> version;
    const auto at = word.rfind('@');
    std::error_code ec;
    if (at != std::string::npos && !std::filesystem::is_directory(session.folders().projects / word, ec)) {
        const auto number = parse_decimal(std::string_view(word).substr(at + 1));
        if (!number || *number < 1) {
            ctx.err << "\"" << word << "\" does not name a version: NAME@N takes a version number\n";
            return std::nullopt;
        }
        name = word.substr(0, at);
        version = static_cast<int>(*number);
    }
    if (!open_configuration(ctx, session, name)) return std::nullopt;
    return project::HistorySide{session.folders().projects / name, version};
}

int run_diff(CliContext& ctx) {
    if (ctx.args.size() != 2) return usage_error(ctx, "diff");
    app::Session session = start_session(ctx);
    const bool bin = ctx.args[1] == "--bin";
    Result<std::vector<project::ConfigDifference>> differences = std::vector<project::ConfigDifference>{};
    if (bin) {
        if (!open_configuration(ctx, session, ctx.args[0])) return kExitUsage;
        differences = project::compare_with_bank_files(ctx.product_code, session.folders().projects / ctx.args[0]);
    } else {
        const auto a = side_argument(ctx, session, ctx.args[0]);
        const auto b = a ? side_argument(ctx, session, ctx.args[1]) : std::nullopt;
        if (!a || !b) return kExitUsage;
        differences = project::compare_history_sides(ctx.product_code, *a, *b);
    }
    if (!differences) {
        ctx.err << differences.failure().message << "\n";
        return kExitUsage;
    }
    for (const project::ConfigDifference& difference : *differences) ctx.out << project::difference_line(difference) << "\n";
    return differences->empty() ? kExitOk : kExitRefused;
}

const CommandRegistration registration(
    {"diff", "A B | A --bin",
     "print every difference between configurations A and B (either may be a version NAME@N of the history), or "
     "between A and its compiled bank files; exit 1 when they differ",
     run_diff});

}  // namespace
}  // namespace braidor::cli
