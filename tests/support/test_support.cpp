/*
 * Supports the tests with a scratch folder that lives as long as its ScratchDir object, whole-file
 * reads and writes in binary mode, and the shared test-data folder when the build names one that
 * exists.
 */
#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace braidor::test {
namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::random_device random;
    for (;;) {
        path_ = fs::temp_directory_path() / ("braidor-test-" + std::to_string(random()));
        // create_directory returns false when the name already exists, so the loop retries with a
        // new random number until it makes a fresh folder.
        if (fs::create_directory(path_)) break;
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

fs::path shared_dir() {
#ifdef BRAIDOR_SHARED_DIR
    std::error_code ec;
    const fs::path dir = BRAIDOR_SHARED_DIR;
    if (fs::is_directory(dir, ec)) return dir;
#endif
    return {};
}

}  // namespace braidor::test
