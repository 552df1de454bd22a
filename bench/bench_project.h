#pragma once
// Project folders of the benchmarks: a scratch folder under the temporary
// folder, created empty with its bin folder and removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace braidor::bench {

class BenchProject {
public:
    explicit BenchProject(std::string_view prefix = "braidor-bench-") {
        std::random_device random;
        do folder_ = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
        while (!std::filesystem::create_directory(folder_));
        std::filesystem::create_directories(folder_ / "bin");
    }
    ~BenchProject() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file(std::string_view name) const { return folder_ / name; }
    // Writes a file of the project whole.
    void write(std::string_view name, std::string_view text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::filesystem::path folder_;
};

}  // namespace braidor::bench
