// list: the configurations, in the order Open Configuration lists them.

#include <ostream>

#include "app/configurations.h"
#include "cli_session.h"
#include "command.h"

namespace braidor::cli {
namespace {

int run_list(CliContext& ctx) {
    if (!ctx.args.empty()) return usage_error(ctx, "list");
    const app::Session session = start_session(ctx);
    for (const std::string& name : app::list_configurations(session.folders().projects))
        ctx.out << name << "\n";
    return kExitOk;
}

const CommandRegistration registration({"list", "", "list the configurations", run_list});

}  // namespace
}  // namespace braidor::cli
