#pragma once
// The program-wide state of one run: variant, folders, settings, UI text
// table and the active configuration. The configurator's main window and
// braidor-cli both start one the same way.

#include <filesystem>
#include <string>

#include "app/configurations.h"
#include "app/project_files.h"
#include "app/settings.h"
#include "app/ui_text.h"
#include "app/variant.h"
#include "common/result.h"

namespace braidor::app {

class Session {
public:
    // The start sequence: create the missing program sub-folders, read the
    // settings, build the UI text table with the language file, restore the
    // remembered configuration when its folder still exists and it belongs
    // to this model (or records none), Set_Files.
    Session(int product_code, const std::filesystem::path& program_folder);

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
    // the file paths again.
    void activate(const std::string& name);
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
    // the settings.
    Status save_settings();

private:
    Variant variant_;
    ProgramFolders folders_;
    Settings settings_;
    UiTextTable texts_;
    std::string configuration_name_;
    ProjectFiles files_;
};

}  // namespace braidor::app
