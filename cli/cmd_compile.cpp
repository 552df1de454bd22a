// compile NAME: compiles the configuration NAME into its bank files, as the
// Update Device step does before the device update.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "compiler/compile.h"

namespace braidor::cli {
namespace {

int run_compile(CliContext& ctx) {
    if (ctx.args.size() != 1) return usage_error(ctx, "compile");
    app::Session session = start_session(ctx);
    if (!open_configuration(ctx, session, ctx.args[0])) return kExitRefused;
    // One compile at a time writes the bin folder, so its files are of one run.
    const std::optional<app::ConfigurationLock> lock = lock_configuration(ctx, session);
    if (!lock) return kExitRefused;
    const auto written = compiler::compile_project(session.product_code(), session.files());
    if (!written) {
        ctx.err << written.failure().message << "\n";
        return kExitRefused;
    }
    record_save(ctx, session.configuration_path(), "compile", project::VersionKind::compile);
    for (const compiler::WrittenBankFile& file : *written)
        ctx.out << file.path.string() << " " << file.size << "\n";
    return record_model(ctx, session) ? kExitOk : kExitRefused;
}

const CommandRegistration registration({"compile", "NAME",
                                        "compile the configuration NAME into the bank files of its bin folder",
                                        run_compile});

}  // namespace
}  // namespace braidor::cli
