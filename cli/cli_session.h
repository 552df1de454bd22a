#pragma once
// Starting the program session for a command, as the configurator starts.

#include <optional>
#include <string>

#include "app/session.h"
#include "params/parameter_file.h"
#include "project/history.h"
#include "command.h"

namespace braidor::cli {

app::Session start_session(const CliContext& ctx);

// Makes the existing configuration `name` active; prints a message and
// returns false when there is no such configuration.
bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name);

// Makes `name` active and reads its parameter file as the Set Communication
// window does (defaults when there is none). Prints a message and returns
// nothing when the product code has no parameters, there is no such
// configuration, or the file cannot be read: a command never works over a
// file it could not read.
struct ConfigurationParameters {
    const params::VariantParameters* variant;
    std::filesystem::path file;
    params::LoadedParameters loaded;
};
std::optional<ConfigurationParameters> open_parameters(CliContext& ctx, app::Session& session,
                                                        const std::string& name);

// Records a version of configuration project after a save succeeded; a notice
// about the history (damaged and started anew, not recorded) goes to stderr.
void record_save(CliContext& ctx, const std::filesystem::path& project, const std::string& command,
                 project::VersionKind kind = project::VersionKind::save);

}  // namespace braidor::cli
