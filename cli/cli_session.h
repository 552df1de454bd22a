#pragma once
// Starting the program session for a command, as the configurator starts.

#include <optional>
#include <string>

#include "app/session.h"
#include "command.h"

namespace braidor::cli {

app::Session start_session(const CliContext& ctx);

// Makes the existing configuration `name` active; prints a message and
// returns false when there is no such configuration.
bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name);

}  // namespace braidor::cli
