#include "cli_session.h"

#include <ostream>
#include <system_error>

#include "params/variant_parameters.h"

namespace braidor::cli {

app::Session start_session(const CliContext& ctx) { return app::Session(ctx.product_code, ctx.home); }

bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name) {
    std::error_code ec;
    const bool plain = !name.empty() && name != "." && name != ".." &&
                       name.find_first_of("/\\") == std::string::npos;
    if (!plain || !std::filesystem::is_directory(session.folders().projects / name, ec)) {
        ctx.err << "Configuration \"" << name << "\" does not exist in "
                << session.folders().projects.string() << "\n";
        return false;
    }
    session.activate(name);
    return true;
}

std::optional<app::ConfigurationLock> lock_configuration(CliContext& ctx, const app::Session& session) {
    Result<app::ConfigurationLock> lock = app::ConfigurationLock::take(session.configuration_path(), app::kLockWait);
    if (!lock) {
        ctx.err << lock.failure().message << "; nothing was written\n";
        return std::nullopt;
    }
    return std::move(*lock);
}

std::optional<ConfigurationParameters> open_parameters(CliContext& ctx, app::Session& session,
                                                        const std::string& name,
                                                        std::optional<app::ConfigurationLock>* lock) {
    const params::VariantParameters* variant = params::variant_parameters(ctx.product_code);
    if (!variant) {
        ctx.err << "braidor-cli: product code " << ctx.product_code << " has no parameters\n";
        return std::nullopt;
    }
    if (!open_configuration(ctx, session, name)) return std::nullopt;
    if (lock && !(*lock = lock_configuration(ctx, session))) return std::nullopt;
    std::filesystem::path file = session.files().parameter_file();
    params::LoadedParameters loaded = params::load_parameters(*variant, file);
    if (loaded.state == params::FileState::unreadable) {
        ctx.err << "The parameter file " << file.string() << " cannot be read (" << loaded.problem
                << "); it is left as it is\n";
        return std::nullopt;
    }
    return ConfigurationParameters{variant, std::move(file), std::move(loaded)};
}

}  // namespace braidor::cli
