#include "app/session.h"

#include <system_error>

#include "app/configuration_model.h"

namespace braidor::app {

Session::Session(int product_code, const std::filesystem::path& program_folder)
    : variant_(variant_for(product_code)), folders_(ProgramFolders::under(program_folder)) {
    folders_.create_missing();
    settings_ = read_settings(folders_.settings_file());
    load_language();
    std::error_code ec;
    const std::string& remembered = settings_.project_name;
    if (!remembered.empty() && std::filesystem::is_directory(folders_.projects / remembered, ec) &&
        check_configuration_model(folders_.projects / remembered, product_code))
        activate(remembered);
    else
        activate({});
}

std::filesystem::path Session::configuration_path() const {
    if (configuration_name_.empty()) return {};
    return folders_.projects / configuration_name_;
}

void Session::activate(const std::string& name) {
    configuration_name_ = name;
    files_ = ProjectFiles(variant_.product_code, configuration_path());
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
    activate(name);
    return Status::success();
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
    settings_.project_name = configuration_name_;
    settings_.product_code = product_code();
    return app::save_settings(settings_, folders_.settings_file());
}

}  // namespace braidor::app
