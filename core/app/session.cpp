/*
 * Starts a run's state in a set order: program sub-folders, settings, language table, then the
 * remembered configuration; afterwards it keeps the active configuration, its lock and the derived
 * file paths consistent as configurations and models change. Saving settings merges with what the
 * file holds now so that parallel instances keep each other's edits.
 */
#include "app/session.h"

#include <system_error>

#include "app/configuration_model.h"

namespace braidor::app {

Session::Session(int product_code, const std::filesystem::path& program_folder, ConfigurationHold hold)
    : variant_(variant_for(product_code)), folders_(ProgramFolders::under(program_folder)), hold_(hold) {
    folders_.create_missing();
    settings_ = read_settings(folders_.settings_file());
    // The copy as read is what save_settings later compares against to tell this session's own
    // changes.
    settings_read_ = settings_;
    load_language();
    std::error_code ec;
    const std::string remembered = settings_.project_name;
    // Starting with none active sets files_ even when the remembered configuration is not
    // restored.
    activate({});
    if (!remembered.empty() && std::filesystem::is_directory(folders_.projects / remembered, ec) &&
        check_configuration_model(folders_.projects / remembered, product_code)) {
        if (Status opened = activate(remembered); !opened) start_refusal_ = opened.message();
    }
}

std::filesystem::path Session::configuration_path() const {
    if (configuration_name_.empty()) return {};
    return folders_.projects / configuration_name_;
}

Status Session::activate(const std::string& name) {
    // Only a change of name touches the lock; activating the current name again keeps the held
    // lock.
    if (hold_ == ConfigurationHold::while_active && name != configuration_name_) {
        ConfigurationLock lock;
        if (!name.empty()) {
            ConfigurationLock::Refusal refusal{};
            Result<ConfigurationLock> taken =
                ConfigurationLock::take(folders_.projects / name, std::chrono::milliseconds(0), &refusal);
            // Any refusal other than held leaves lock empty, and the name is still activated
            // without a lock.
            if (taken) lock = std::move(*taken);
            else if (refusal == ConfigurationLock::Refusal::held)
                return Failure{-1, taken.failure().message + "; it can be opened here once it is closed there"};
        }
        // Replacing lock_ only here, after the refusal check, means a refused name leaves the old
        // lock and name untouched.
        lock_ = std::move(lock);
    }
    configuration_name_ = name;
    files_ = ProjectFiles(variant_.product_code, configuration_path());
    return Status::success();
}

Status Session::create_configuration(const std::string& name) {
    const auto created = app::create_configuration(folders_.projects, name, texts_);
    if (!created) return created.failure();
    if (Status recorded = write_model_record(*created, product_code()); !recorded) {
        // A configuration without its record would be taken as any model's.
        std::error_code ec;
        std::filesystem::remove_all(*created, ec);
        return recorded;
    }
    return activate(name);
}

Status Session::record_model() {
    if (!has_configuration()) return Status::success();
    return record_model_if_missing(configuration_path(), product_code());
}

void Session::change_model(int product_code) {
    variant_ = variant_for(product_code);
    const bool keeps = has_configuration() && check_configuration_model(configuration_path(), product_code);
    activate(keeps ? configuration_name_ : std::string());
}

void Session::load_language() {
    settings_.language = app::load_language(texts_, folders_.language, settings_.language);
}

Status Session::save_settings() {
    Settings merged = merge_settings(settings_read_, settings_, read_settings(folders_.settings_file()));
    // Name and model are written as this session has them, whatever the file holds.
    merged.project_name = configuration_name_;
    merged.product_code = product_code();
    if (Status saved = app::save_settings(merged, folders_.settings_file()); !saved) return saved;
    settings_ = merged;
    settings_read_ = merged;
    return Status::success();
}

}  // namespace braidor::app
