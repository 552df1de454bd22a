// list: the configurations, in the order Open Configuration lists them, each
// with the converter model it was made for ("Plant1<TAB>TK-3130 (PROFINET /
// Serial)"; "no model recorded" for one made before configurations recorded it).

#include <ostream>

#include "app/configuration_model.h"
#include "cli_session.h"
#include "command.h"

namespace braidor::cli {
namespace {

int run_list(CliContext& ctx) {
    if (!ctx.args.empty()) return usage_error(ctx, "list");
    const app::Session session = start_session(ctx);
    for (const app::ConfigurationEntry& entry :
         app::list_configurations_with_models(session.folders().projects, session.product_code()))
        ctx.out << entry.name << "\t" << app::listed_model_text(entry) << "\n";
    return kExitOk;
}

const CommandRegistration registration(
    {"list", "", "list the configurations, each with the converter model it was made for", run_list});

}  // namespace
}  // namespace braidor::cli
