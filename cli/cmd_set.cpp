// set NAME KEY=VALUE...: changes keys of the parameter file of configuration
// NAME as the Set Communication window changes its controls, runs the checks
// that the window runs on OK and writes the file only when they all pass.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "params/auto_byte_count.h"
#include "params/parameter_checks.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "mbus/network_byte_counter.h"

namespace braidor::cli {
namespace {

int run_set(CliContext& ctx) {
    if (ctx.args.size() < 2) return usage_error(ctx, "set");
    std::vector<params::Assignment> assignments;
    for (std::size_t i = 1; i < ctx.args.size(); ++i) {
        Result<params::Assignment> parsed = params::parse_assignment(ctx.args[i]);
        if (!parsed) {
            ctx.err << parsed.failure().message << "\n";
            return usage_error(ctx, "set");
        }
        assignments.push_back(std::move(*parsed));
    }
    app::Session session = start_session(ctx);
    // The window would offer defaults over an unreadable file; a script must not.
    // Read, changed and written under the lock: a second writer waits.
    std::optional<app::ConfigurationLock> lock;
    std::optional<ConfigurationParameters> parameters = open_parameters(ctx, session, ctx.args[0], &lock);
    if (!parameters) return kExitRefused;
    const std::filesystem::path& file = parameters->file;
    params::ParameterSet values = std::move(parameters->loaded.values);
    const params::NetworkByteCounter count = mbus::project_network_counter(session.configuration_path());
    // A network that cannot be counted leaves Number Byte Out as loaded; the
    // file is written only when the automatic count is turned off.
    const Status counted = params::refresh_auto_count(values, count);
    if (Status applied = params::apply_assignments(values, assignments, count, session.texts()); !applied) {
        ctx.err << applied.message() << "\n";
        return kExitRefused;
    }
    if (!counted && params::auto_count_on(values)) {
        ctx.err << counted.message() << "\n";
        return kExitRefused;
    }
    const params::PollCounts polls = params::count_polls(ctx.product_code, session.configuration_path());
    if (Status checked = params::controllo_dati(values, polls, session.texts()); !checked) {
        ctx.err << checked.message() << "\n";
        return kExitRefused;
    }
    if (Status saved = params::save_parameters(values, file); !saved) {
        ctx.err << saved.message() << "\n";
        return kExitRefused;
    }
    if (!record_model(ctx, session)) return kExitRefused;
    record_save(ctx, session.configuration_path(), "set");
    return kExitOk;
}

const CommandRegistration registration(
    {"set", "NAME KEY=VALUE...",
     "change keys of the parameter file of configuration NAME with the Set Communication checks", run_set});

}  // namespace
}  // namespace braidor::cli
