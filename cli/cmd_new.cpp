// new NAME: creates a configuration as New Configuration does.

#include <ostream>

#include "cli_session.h"
#include "command.h"

namespace braidor::cli {
namespace {

// Exactly one argument, the new name. When creation is refused its message goes to the error
// stream; on success the session's configuration path, now the new one, is printed.
int run_new(CliContext& ctx) {
    if (ctx.args.size() != 1) return usage_error(ctx, "new");
    app::Session session = start_session(ctx);
    const Status created = session.create_configuration(ctx.args[0]);
    if (!created) {
        ctx.err << created.message() << "\n";
        return kExitRefused;
    }
    ctx.out << session.configuration_path().string() << "\n";
    return kExitOk;
}

const CommandRegistration registration({"new", "NAME", "create the configuration NAME with its bin folder", run_new});

}  // namespace
}  // namespace braidor::cli
