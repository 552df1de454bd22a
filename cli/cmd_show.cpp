// show NAME: every key of the variant's parameters in file order with the
// value that the Set Communication window would show, one KEY=VALUE a line,
// in the form that set takes.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "params/auto_byte_count.h"
#include "params/parameter_edit.h"
#include "params/parameter_file.h"
#include "mbus/network_byte_counter.h"

namespace braidor::cli {
namespace {

int run_show(CliContext& ctx) {
    if (ctx.args.size() != 1) return usage_error(ctx, "show");
    app::Session session = start_session(ctx);
    std::optional<ConfigurationParameters> parameters = open_parameters(ctx, session, ctx.args[0]);
    if (!parameters) return kExitRefused;
    params::LoadedParameters& loaded = parameters->loaded;
    const params::VariantParameters* variant = parameters->variant;
    const Status counted =
        params::refresh_auto_count(loaded.values, mbus::project_network_counter(session.configuration_path()));
    if (!counted) ctx.err << counted.message() << "\n";
    for (const params::KeyDescriptor& field : variant->fields())
        ctx.out << field.key << "=" << params::field_value(loaded.values, field) << "\n";
    return kExitOk;
}

const CommandRegistration registration(
    {"show", "NAME", "print the parameters of configuration NAME, one KEY=VALUE a line, in file order", run_show});

}  // namespace
}  // namespace braidor::cli
