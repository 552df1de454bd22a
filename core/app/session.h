#pragma once
// The program-wide state of one run: variant, folders, settings, UI text
// table and the active configuration. The configurator's main window and
// braidor-cli both start one the same way.

#include <filesystem>
#include <string>

#include "app/configuration_lock.h"
#include "app/configurations.h"
#include "app/project_files.h"
#include "app/settings.h"
#include "app/ui_text.h"
#include "app/variant.h"
#include "common/result.h"

namespace braidor::app {

// When a session holds the lock of its configuration: a command takes it
// only while it writes (ConfigurationLock), the configurator holds it as
// long as the configuration is active, so that a second instance is told the
// configuration is in use instead of editing it at the same time.
enum class ConfigurationHold { while_writing, while_active };

class Session {
public:
    // The start sequence: create the missing program sub-folders, read the
    // settings, build the UI text table with the language file, restore the
    // remembered configuration when its folder still exists, it belongs to
    // this model (or records none) and, holding while active, its lock is
    // free, Set_Files.
    Session(int product_code, const std::filesystem::path& program_folder,
            ConfigurationHold hold = ConfigurationHold::while_writing);

    const Variant& variant() const { return variant_; }
    int product_code() const { return variant_.product_code; }
    const ProgramFolders& folders() const { return folders_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    UiTextTable& texts() { return texts_; }
    const UiTextTable& texts() const { return texts_; }

    // The active configuration; both empty when none is active.
    bool has_configuration() const { return !configuration_name_.empty(); }
    const std::string& configuration_name() const { return configuration_name_; }
    std::filesystem::path configuration_path() const;
    const ProjectFiles& files() const { return files_; }

    // Makes name the active configuration (an empty name: none) and derives
    // the file paths again. Holding while active, a configuration whose lock
    // another holder has is refused with its message and the active one
    // stays; a lock file that cannot be made (a read-only folder) does not
    // refuse it.
    Status activate(const std::string& name);
    // Why the remembered configuration was not restored at start (another
    // instance holds it); empty otherwise.
    const std::string& start_refusal() const { return start_refusal_; }
    // New Configuration: creates the folders, records this model in the new
    // configuration and activates the name.
    Status create_configuration(const std::string& name);
    // After a save into the active configuration: one made without a model
    // record gets this model's.
    Status record_model();
    // Another converter model for the rest of the run: the active
    // configuration stays active when it belongs to that model, else none is.
    void change_model(int product_code);
    // Load_Lang with the language in use (which may fall back to English).
    void load_language();
    // Save_Setting: the active configuration's name and this model go into
    // the settings. The items this session did not change keep what the file
    // holds now, so that another instance's changes written meanwhile are not
    // undone.
    Status save_settings();

private:
    Variant variant_;
    ProgramFolders folders_;
    Settings settings_;
    Settings settings_read_;  // as read from the file, to tell this session's changes
    UiTextTable texts_;
    std::string configuration_name_;
    ProjectFiles files_;
    ConfigurationHold hold_ = ConfigurationHold::while_writing;
    ConfigurationLock lock_;
    std::string start_refusal_;
};

}  // namespace braidor::app
