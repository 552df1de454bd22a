#include "app/session.h"

#include <system_error>

namespace braidor::app {

Session::Session(int product_code, const std::filesystem::path& program_folder)
    : variant_(variant_for(product_code)), folders_(ProgramFolders::under(program_folder)) {
    folders_.create_missing();
    settings_ = read_settings(folders_.settings_file());
    load_language();
    std::error_code ec;
    const std::string& remembered = settings_.project_name;
    if (!remembered.empty() && std::filesystem::is_directory(folders_.projects / remembered, ec))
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
    activate(name);
    return Status::success();
}

void Session::load_language() {
    settings_.language = app::load_language(texts_, folders_.language, settings_.language);
}

Status Session::save_settings() {
    settings_.project_name = configuration_name_;
    return app::save_settings(settings_, folders_.settings_file());
}

}  // namespace braidor::app
