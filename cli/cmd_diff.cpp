// diff A B: compares configurations A and B (parameter keys, table rows and
// attributes, the M-Bus network) and prints each difference by name, one a
// line. diff A --bin compares configuration A with the bank files of its bin
// folder (a compile in memory, section by section): whether the converter's
// last compiled files are up to date. Exit status 0 when they are equal, 1
// when they differ or a configuration is another model's (refused like any
// other command's, with its message on stderr and nothing printed), 2 when
// they cannot be compared.

#include <ostream>

#include "project/config_diff.h"
#include "cli_session.h"
#include "command.h"

namespace braidor::cli {
namespace {

int run_diff(CliContext& ctx) {
    if (ctx.args.size() != 2) return usage_error(ctx, "diff");
    app::Session session = start_session(ctx);
    // Configurations of two models are not compared: refused like any other
    // command's (1), told apart from a missing one by the message.
    for (const std::string& name : ctx.args) {
        if (name == "--bin") continue;
        const Opened opened = open_configuration_in_model(ctx, session, name);
        if (opened == Opened::other_model) return kExitRefused;
        if (opened != Opened::yes) return kExitUsage;
    }
    const bool bin = ctx.args[1] == "--bin";
    const std::filesystem::path a = session.folders().projects / ctx.args[0];
    const auto differences = bin ? project::compare_with_bank_files(ctx.product_code, a)
                                 : project::compare_configurations(ctx.product_code, a,
                                                               session.folders().projects / ctx.args[1]);
    if (!differences) {
        ctx.err << differences.failure().message << "\n";
        return kExitUsage;
    }
    for (const project::ConfigDifference& difference : *differences) ctx.out << project::difference_line(difference) << "\n";
    return differences->empty() ? kExitOk : kExitRefused;
}

const CommandRegistration registration(
    {"diff", "A B | A --bin",
     "print every difference between configurations A and B, or between A and its compiled bank files; exit 1 "
     "when they differ",
     run_diff});

}  // namespace
}  // namespace braidor::cli
