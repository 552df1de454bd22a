#pragma once
// Configurations: project folders under the program's PROJECTS folder.

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui_text.h"
#include "common/result.h"

namespace braidor::app {

// The program folder and its three sub-folders.
struct ProgramFolders {
    std::filesystem::path program;
    std::filesystem::path master;
    std::filesystem::path projects;  // the configurations folder
    std::filesystem::path language;

    static ProgramFolders under(const std::filesystem::path& program_folder);
    // Creates each sub-folder that does not exist; failures are not reported.
    void create_missing() const;
    std::filesystem::path settings_file() const { return program / "Braidor.xml"; }
};

// The New Configuration rules: an empty name (UI text 45), an existing folder
// (UI text 44, found the way the file system finds it, so another letter
// case counts on a file system that ignores case), a name that is not one
// plain folder name or a folder that cannot be created (UI text 43). Creates
// configurations/name and its bin sub-folder; returns the project folder.
Result<std::filesystem::path> create_configuration(const std::filesystem::path& configurations,
                                                   const std::string& name,
                                                   const UiTextTable& texts);

// The configurations in the order in which the file system lists them: the
// sub-folders only, never plain files.
std::vector<std::string> list_configurations(const std::filesystem::path& configurations);

// The entry that Open pre-selects: the active name compared without regard to
// case, else the first entry; -1 for an empty list.
int preselected_configuration(const std::vector<std::string>& names, const std::string& active);

// What to do while no configuration is open: the text table's own hint, or,
// for a variant that cannot create one and finds none in `configurations`,
// how to get one there (the folder named).
std::string how_to_get_a_configuration(bool can_create, const std::filesystem::path& configurations,
                                       const UiTextTable& texts);

}  // namespace braidor::app
