/*
 * Sets out the program's folders and handles configurations as sub-folders of PROJECTS. It creates
 * a configuration with its bin folder under the New Configuration rules, lists the configurations,
 * picks the one Open pre-selects, and gives the hint shown while none is open. Creation refusals
 * return the UI text number together with its text from the table.
 */
#include "app/configurations.h"

#include <system_error>

#include "common/text.h"

namespace braidor::app {
namespace fs = std::filesystem;

ProgramFolders ProgramFolders::under(const fs::path& program_folder) {
    ProgramFolders folders;
    folders.program = program_folder;
    folders.master = program_folder / "MASTER";
    folders.projects = program_folder / "PROJECTS";
    folders.language = program_folder / "LANGUAGE";
    return folders;
}

void ProgramFolders::create_missing() const {
    std::error_code ec;
    // Errors go into ec and are ignored, so a folder that cannot be created simply stays missing.
    for (const fs::path* folder : {&master, &projects, &language}) fs::create_directories(*folder, ec);
}

namespace {

// A name that would leave the configurations folder, or name a path rather
// than one folder, is refused like a name the file system cannot hold.
bool is_plain_folder_name(const std::string& name) {
    // "." and ".." would name the configurations folder itself or its parent.
    if (name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

}  // namespace

Result<fs::path> create_configuration(const fs::path& configurations, const std::string& name,
                                      const UiTextTable& texts) {
    if (name.empty()) return Failure{45, texts[45]};
    if (!is_plain_folder_name(name)) return Failure{43, texts[43]};
    const fs::path folder = configurations / name;
    std::error_code ec;
    // The exact path is checked first. The loop below also catches another letter case on a file
    // system that keeps case apart, e.g. "M1" when "m1" exists.
    if (fs::exists(folder, ec)) return Failure{44, texts[44]};
    // Configuration names are told apart without regard to case everywhere,
    // as on the file systems that ignore it (Open selects that way too).
    for (const std::string& existing : list_configurations(configurations))
        if (iequals_ascii(existing, name)) return Failure{44, texts[44]};
    // False means the folder already exists, e.g. it appeared after the check above. That still
    // gives text 43, not 44.
    if (!fs::create_directory(folder, ec) || ec) return Failure{43, texts[43]};
    fs::create_directories(folder / "bin", ec);
    if (ec) {
        // The new, still empty folder is removed again, so a failed creation leaves nothing
        // behind.
        fs::remove(folder, ec);
        return Failure{43, texts[43]};
    }
    return folder;
}

std::vector<std::string> list_configurations(const fs::path& configurations) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(configurations, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_directory(type_ec)) names.push_back(it->path().filename().string());
    }
    return names;
}

std::string how_to_get_a_configuration(bool can_create, const std::filesystem::path& configurations,
                                       const UiTextTable& texts) {
    // Text 10 is the table's own hint. It is used when the variant can create configurations or
    // when at least one already exists.
    if (can_create || !list_configurations(configurations).empty()) return texts[10];
    return "No configuration yet: copy a configuration folder into the PROJECTS folder " +
           configurations.lexically_normal().string() + ", then choose it with " + trim(texts[18]) + ".";
}

int preselected_configuration(const std::vector<std::string>& names, const std::string& active) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (iequals_ascii(names[i], active)) return static_cast<int>(i);
    // Without a match the first entry is chosen, e.g. ["a", "b"] with active "c" gives 0.
    return names.empty() ? -1 : 0;
}

}  // namespace braidor::app
