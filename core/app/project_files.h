#pragma once
// The files of a project folder and which product codes use each of them
// (Set_Files). A file that a product code does not use has no path.

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace braidor::app {

enum class ProjectFile {
    ParGen,
    CanRecFrames,
    CanSendFrames,
    CanRecInfo,
    CanSendInfo,
    DNetMNet,
    DNetMDefOff,
    ModbusMSetAccess,
    ModbusTcpMSetAccess,
    J1939RecFrames,
    J1939SendFrames,
    NmeaRecFrames,
    NmeaSendFrames,
    SdoServerCanopen,
    SdoClientCanopen,
    PdoCanopen,
    ReStartCanopen,
    NodeGuard,
    MBus,
    DmxDefaultValues,
    SnmpTrap,
};

struct ProjectFileInfo {
    ProjectFile file;
    std::string_view name;             // e.g. "ParGen.xml"
    std::span<const int> product_codes;  // empty: every product code
};

std::span<const ProjectFileInfo> all_project_files();
const ProjectFileInfo& project_file_info(ProjectFile file);
bool uses_project_file(int product_code, ProjectFile file);

// The bank-file folder of a project.
inline std::filesystem::path bin_folder(const std::filesystem::path& project) { return project / "bin"; }

// The paths that Set_Files derives for one product code and project folder.
class ProjectFiles {
public:
    ProjectFiles() = default;
    ProjectFiles(int product_code, std::filesystem::path project_folder);

    const std::filesystem::path& folder() const { return folder_; }
    // The path of file, or nothing when the product code does not use it or
    // no configuration is active.
    std::optional<std::filesystem::path> path(ProjectFile file) const;
    // The parameter file (every product code has one).
    std::filesystem::path parameter_file() const { return folder_ / "ParGen.xml"; }
    std::filesystem::path bin() const { return bin_folder(folder_); }

private:
    int product_code_ = -1;
    std::filesystem::path folder_;
};

}  // namespace braidor::app
