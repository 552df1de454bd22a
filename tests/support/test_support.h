#pragma once
// Helpers shared by the test binaries: scratch folders and file access.

#include <filesystem>
#include <string>

namespace braidor::test {

// A fresh, empty folder under the system's temporary folder, removed when
// the object goes out of scope.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

// The shared test-data folder (real meter telegrams and the like), or an
// empty path when it is not beside the checkout.
std::filesystem::path shared_dir();

}  // namespace braidor::test
