#pragma once
// Starting the program session for a command, as the configurator starts.

#include <optional>
#include <string>

#include "app/session.h"
#include "params/parameter_file.h"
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

}  // namespace braidor::cli
