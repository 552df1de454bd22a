// check NAME: loads the parameter file of configuration NAME as the Set
// Communication window does (defaults when there is none) and runs the
// checks that the window runs before it saves; then every table file of the
// variant that exists, with the check its table window runs on OK; for the
// M-Bus variants also reads the M-Bus network whole and checks its bytes
// against the data area.

#include <ostream>

#include "cli_session.h"
#include "command.h"
#include "mbus/network_check.h"
#include "params/parameter_checks.h"
#include "params/parameter_file.h"
#include "tables/detail_checks.h"
#include "tables/table_registry.h"

namespace braidor::cli {
namespace {

int run_check(CliContext& ctx) {
    if (ctx.args.size() != 1) return usage_error(ctx, "check");
    app::Session session = start_session(ctx);
    // The window would show defaults over an unreadable file; checking them
    // would say nothing about the file.
    const std::optional<ConfigurationParameters> parameters = open_parameters(ctx, session, ctx.args[0]);
    if (!parameters) return kExitRefused;
    const params::LoadedParameters& loaded = parameters->loaded;
    const params::PollCounts polls = params::count_polls(ctx.product_code, session.configuration_path());
    const Status checked = params::controllo_dati(loaded.values, polls, session.texts());
    if (!checked) {
        ctx.err << checked.message() << "\n";
        return kExitRefused;
    }
    for (const tables::TableEntry* table : tables::tables_of(ctx.product_code)) {
        std::vector<std::string> notes;
        const Status table_checked =
            tables::check_table_file(*table, ctx.product_code, session.files(), session.texts(), &notes);
        for (const std::string& note : notes) ctx.err << "Note: " << note << "\n";
        if (!table_checked) {
            ctx.err << table_checked.message() << "\n";
            return kExitRefused;
        }
    }
    if (const auto network = session.files().path(app::ProjectFile::MBus)) {
        const mbus::ProjectNetworkCheck checked_network = mbus::check_project_network(
            *network, session.files().parameter_file(), ctx.product_code, session.texts());
        if (!checked_network.status) {
            ctx.err << checked_network.status.message() << "\n";
            return kExitRefused;
        }
        if (!checked_network.warning.empty()) ctx.err << checked_network.warning << "\n";
    }
    if (const Status details = tables::check_detail_files(ctx.product_code, session.files(), session.texts()); !details) {
        ctx.err << details.message() << "\n";
        return kExitRefused;
    }
    ctx.out << "OK\n";
    return kExitOk;
}

const CommandRegistration registration(
    {"check", "NAME", "run the Set Communication checks over the parameter file of configuration NAME, "
     "the table checks over its table files and the M-Bus network checks where the variant has one",
     run_check});

}  // namespace
}  // namespace braidor::cli
