#pragma once
// A scratch folder under the system's temporary folder, outside the
// configurations folder, removed with the object. It is not created here:
// the first write into it does that.

#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace braidor::project {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) {
        std::random_device random;
        std::error_code ec;
        path_ = std::filesystem::temp_directory_path(ec) /
                (std::string(prefix) + std::to_string(random()) + std::to_string(random()));
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace braidor::project
