// diff A B: compares configurations A and B (parameter keys, table rows and
// attributes, the M-Bus network) and prints each difference by name, one a
// line. Either side may name a version of a configuration's history as
// NAME@N. diff A --bin compares configuration A with the bank files of its
// bin folder (a compile in memory, section by section): whether the
// converter's last compiled files are up to date. Exit status 0 when they are
// equal, 1 when they differ or a configuration is another model's (refused
// like any other command's, with its message on stderr and nothing printed),
// 2 when they cannot be compared.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "common/text.h"
#include "project/config_diff.h"
#include "project/history_compare.h"

namespace braidor::cli {
namespace {

// NAME or NAME@N (a configuration whose own name ends in "@N" is taken whole).
struct Side {
    std::string name;
    std::optional<int> version;
};

std::optional<Side> side_argument(CliContext& ctx, const app::Session& session, const std::string& word) {
    const auto at = word.rfind('@');
    std::error_code ec;
    if (at == std::string::npos || std::filesystem::is_directory(session.folders().projects / word, ec))
        return Side{word, std::nullopt};
    const auto number = parse_decimal(std::string_view(word).substr(at + 1));
    if (!number || *number < 1) {
        ctx.err << "\"" << word << "\" does not name a version: NAME@N takes a version number\n";
        return std::nullopt;
    }
    return Side{word.substr(0, at), static_cast<int>(*number)};
}

int run_diff(CliContext& ctx) {
    if (ctx.args.size() != 2) return usage_error(ctx, "diff");
    app::Session session = start_session(ctx);
    const bool bin = ctx.args[1] == "--bin";
    std::vector<Side> sides;
    for (const std::string& word : ctx.args) {
        if (word == "--bin") continue;
        const auto side = side_argument(ctx, session, word);
        if (!side) return kExitUsage;
        sides.push_back(*side);
    }
    // Configurations of two models are not compared: refused like any other
    // command's (1), told apart from a missing one by the message.
    for (const Side& side : sides) {
        const Opened opened = open_configuration_in_model(ctx, session, side.name);
        if (opened == Opened::other_model) return kExitRefused;
        if (opened != Opened::yes) return kExitUsage;
    }
    const auto side_of = [&](const Side& side) {
        return project::HistorySide{session.folders().projects / side.name, side.version};
    };
    Result<std::vector<project::ConfigDifference>> differences = std::vector<project::ConfigDifference>{};
    if (bin) {
        if (sides.front().version) {
            ctx.err << "diff --bin compares a configuration as it is now with its bank files, not a version\n";
            return kExitUsage;
        }
        differences = project::compare_with_bank_files(ctx.product_code, session.folders().projects / sides.front().name);
    } else {
        differences = project::compare_history_sides(ctx.product_code, side_of(sides[0]), side_of(sides[1]));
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
