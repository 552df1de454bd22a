#pragma once
// Starting the program session for a command, as the configurator starts.

#include <optional>
#include <string>

#include "app/configuration_lock.h"
#include "app/session.h"
#include "params/parameter_file.h"
#include "project/history.h"
#include "command.h"

namespace braidor::cli {

app::Session start_session(const CliContext& ctx);

// Makes the existing configuration `name` active in its own model: without
// --product, the first configuration a command names sets the model (the one
// it records; the build's when it records none). A configuration of another
// model than the one set is refused with the message that names both (and
// one whose record cannot be read): nothing is done with it.
enum class Opened { yes, missing, other_model };
Opened open_configuration_in_model(CliContext& ctx, app::Session& session, const std::string& name);
// The same; prints a message and returns false when the configuration does
// not exist or is another model's.
bool open_configuration(CliContext& ctx, app::Session& session, const std::string& name);

// Takes the lock of the active configuration for a command that writes it,
// waiting a few seconds for another writer; prints who holds it and returns
// nothing when it stays taken.
std::optional<app::ConfigurationLock> lock_configuration(CliContext& ctx, const app::Session& session);

// After a command saved into the active configuration: one made without a
// model record gets the session's. Prints why and returns false when the
// record cannot be written.
bool record_model(CliContext& ctx, app::Session& session);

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
// With `lock`, the configuration's lock is taken into it before the file is
// read (a command that writes the file back).
std::optional<ConfigurationParameters> open_parameters(CliContext& ctx, app::Session& session,
                                                        const std::string& name,
                                                        std::optional<app::ConfigurationLock>* lock = nullptr);

// Records a version of configuration project after a save succeeded; a notice
// about the history (damaged and started anew, not recorded) goes to stderr.
void record_save(CliContext& ctx, const std::filesystem::path& project, const std::string& command,
                 project::VersionKind kind = project::VersionKind::save);

}  // namespace braidor::cli
