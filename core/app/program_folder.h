#pragma once
// Where the program folder (MASTER, PROJECTS, LANGUAGE, the settings file)
// lies: beside the executable when that folder is writable, as in a copied
// program folder; otherwise, as for an installed program, in the user's data
// folder.

#include <filesystem>
#include <string>

namespace braidor::app {

// The name of the user's data folder of this program (below the XDG data folder).
inline constexpr const char* kDataFolderName = "Braidor";

enum class ProgramFolderOrigin { beside_program, user_data, given };

struct ProgramFolderChoice {
    std::filesystem::path folder;
    ProgramFolderOrigin origin = ProgramFolderOrigin::beside_program;
};

// True when files can be created in `folder` (an existing folder). A folder
// without any write permission counts as not writable, even for root.
bool folder_is_writable(const std::filesystem::path& folder);

// The executable's folder when it is writable, else `user_data_folder`
// (when that is empty, the executable's folder all the same).
ProgramFolderChoice choose_program_folder(const std::filesystem::path& executable_folder,
                                          const std::filesystem::path& user_data_folder);

// The XDG data folder of this program: $XDG_DATA_HOME/Braidor when that
// variable holds an absolute path, else $HOME/.local/share/Braidor; empty
// when neither is set. Arguments are the variables' values (null: unset).
std::filesystem::path xdg_data_folder(const char* xdg_data_home, const char* home);

// One line that says which folder is in use and why, as
// "/home/ann/.local/share/Braidor (the user's data folder: the program's folder is not writable)".
std::string describe_program_folder(const ProgramFolderChoice& choice);

}  // namespace braidor::app
