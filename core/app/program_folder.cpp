/*
 * Decides where the program keeps its folders: choose_program_folder tests the executable's folder
 * with folder_is_writable and falls back to a given user data folder, such as the one
 * xdg_data_folder builds from the environment's values; describe_program_folder turns the choice
 * into one line for the user.
 */
#include "app/program_folder.h"

#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace braidor::app {
namespace fs = std::filesystem;

bool folder_is_writable(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
#ifndef _WIN32
    // Write and search rights are both needed to create a file inside a folder; access checks them
    // for the real user.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    // The administrator may write anywhere; a folder that grants nobody the
    // right to write counts as read-only for the administrator too.
    struct stat info {};
    if (::geteuid() == 0 && ::stat(folder.c_str(), &info) == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return true;
#else
    return true;
#endif
}

ProgramFolderChoice choose_program_folder(const fs::path& executable_folder, const fs::path& user_data_folder) {
    // An empty fallback leaves no other place, so the executable's folder is used even when it is
    // read-only.
    if (folder_is_writable(executable_folder) || user_data_folder.empty())
        return {executable_folder, ProgramFolderOrigin::beside_program};
    return {user_data_folder, ProgramFolderOrigin::user_data};
}

fs::path xdg_data_folder(const char* xdg_data_home, const char* home) {
    // A relative XDG_DATA_HOME is ignored and the HOME path used instead.
    if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / kDataFolderName;
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / kDataFolderName;
    return {};
}

std::string describe_program_folder(const ProgramFolderChoice& choice) {
    const std::string folder = choice.folder.string();
    switch (choice.origin) {
        case ProgramFolderOrigin::beside_program:
            return folder + " (beside the program)";
        case ProgramFolderOrigin::user_data:
            return folder + " (the user's data folder: the program's folder is not writable)";
        case ProgramFolderOrigin::given:
            return folder + " (given by --home)";
    }
    return folder;
}

}  // namespace braidor::app
