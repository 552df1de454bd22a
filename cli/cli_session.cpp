/*
 * Opens configurations for command-line commands and builds the shared steps on top of that. A
 * name is checked and then activated in the session. The first configuration opened without a
 * chosen product can switch the session to the model that configuration records. open_parameters
 * goes through three steps in order: open, optionally lock, then read the parameter file. Every
 * failure prints a message to ctx.err and gives the caller a plain answer: false, std::nullopt or
 * an Opened value.
 */
#include "cli_session.h"

#include <ostream>
#include <system_error>

#include "app/configuration_model.h"
#include "params/variant_parameters.h"

namespace braidor::cli {

app::Session start_session(const CliContext& ctx) { return app::Session(ctx.product_code, ctx.home); }

Opened open_configuration_in_model(CliContext& ctx, app::Session& session, const std::string& name) {
    std::error_code ec;
    // A plain name keeps the folder directly under the projects folder. For example, "a/b", ".."
    // and "" are all reported as missing, even when such a path exists.
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of("/\\") == std::string::npos;
    const std::filesystem::path folder = session.folders().projects / name;
    // The error_code overload turns a path that cannot be inspected into "missing" instead of an
    // exception.
    if (!plain || !std::filesystem::is_directory(folder, ec)) {
        ctx.err << "Configuration \"" << name << "\" does not exist in "
                << session.folders().projects.string() << "\n";
        return Opened::missing;
    }
    // Only the first open can change the model. product_chosen is set even when there is no record
    // or the record already matches, so every later configuration must match the model fixed here.
    if (!ctx.product_chosen) {
        const app::ModelRecord record = app::read_model_record(folder);
        if (record.state == app::ModelRecordState::recorded && record.product_code != ctx.product_code) {
            ctx.product_code = record.product_code;
            session.change_model(record.product_code);
        }
        ctx.product_chosen = true;
    }
    // The check runs against the product code as it may have just been switched above.
    if (const Status model = app::check_configuration_model(folder, ctx.product_code); !model) {
        ctx.err << model.message() << "\n";
        return Opened::other_model;
    }
    session.activate(name);
    return Opened::yes;
}

bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name) {
    return open_configuration_in_model(ctx, session, name) == Opened::yes;
}

bool record_model(CliContext& ctx, app::Session& session) {
    const Status recorded = session.record_model();
    if (!recorded) ctx.err << "The model record cannot be written: " << recorded.message() << "\n";
    return recorded.ok();
}

std::optional<app::ConfigurationLock> lock_configuration(CliContext& ctx, const app::Session& session) {
    Result<app::ConfigurationLock> lock = app::ConfigurationLock::take(session.configuration_path(), app::kLockWait);
    if (!lock) {
        ctx.err << lock.failure().message << "; nothing was written\n";
        return std::nullopt;
    }
    // Moves the lock out of the Result, so only the returned optional holds it.
    return std::move(*lock);
}

std::optional<ConfigurationParameters> open_parameters(CliContext& ctx, app::Session& session,
                                                        const std::string& name,
                                                        std::optional<app::ConfigurationLock>* lock) {
    if (!open_configuration(ctx, session, name)) return std::nullopt;
    const params::VariantParameters* variant = params::variant_parameters(ctx.product_code);
    if (!variant) {
        ctx.err << "braidor-cli: product code " << ctx.product_code << " has no parameters\n";
        return std::nullopt;
    }
    // The lock is stored in the caller's optional before the file is read, so the file read is the
    // one the command writes back under that lock. If the lock is refused, the configuration is
    // already active but nothing is read.
    if (lock && !(*lock = lock_configuration(ctx, session))) return std::nullopt;
    std::filesystem::path file = session.files().parameter_file();
    params::LoadedParameters loaded = params::load_parameters(*variant, file);
    // Only an unreadable file is refused; any other state returns the loaded values to the caller.
    if (loaded.state == params::FileState::unreadable) {
        ctx.err << "The parameter file " << file.string() << " cannot be read (" << loaded.problem
                << "); it is left as it is\n";
        return std::nullopt;
    }
    return ConfigurationParameters{variant, std::move(file), std::move(loaded)};
}

void record_save(CliContext& ctx, const std::filesystem::path& project, const std::string& command,
                 project::VersionKind kind) {
    // The outcome is used only for its notice, so a version that is not recorded never fails the
    // command.
    const project::RecordOutcome recorded = project::record_version(ctx.product_code, project, "braidor-cli " + command, kind);
    if (!recorded.notice.empty()) ctx.err << recorded.notice << "\n";
}

}  // namespace braidor::cli
