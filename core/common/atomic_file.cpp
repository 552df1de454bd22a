#include "common/atomic_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace braidor {
namespace fs = std::filesystem;

namespace {

Failure write_failure(const fs::path& path, const std::string& why) {
    return Failure{-1, "Cannot write " + path.string() + ": " + why};
}

fs::path temporary_beside(const fs::path& path) {
    static unsigned counter = 0;
    fs::path tmp = path;
#ifndef _WIN32
    tmp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
#else
    tmp += ".tmp" + std::to_string(++counter);
#endif
    return tmp;
}

}  // namespace

Status write_file_atomically(const fs::path& path, std::string_view bytes) {
    const fs::path tmp = temporary_beside(path);
    std::FILE* file = std::fopen(tmp.string().c_str(), "wb");
    if (file == nullptr) return write_failure(path, "the file cannot be created");
    bool good = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    good = std::fflush(file) == 0 && good;
#ifndef _WIN32
    good = ::fsync(::fileno(file)) == 0 && good;
#endif
    good = std::fclose(file) == 0 && good;
    std::error_code ec;
    if (!good) {
        fs::remove(tmp, ec);
        return write_failure(path, "the data could not be written");
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return write_failure(path, "the file cannot be replaced");
    }
    return Status::success();
}

Result<std::string> read_whole_file(const fs::path& path) {
    // A folder opens as a stream on some systems and reads as empty; it is
    // not a file, so it is refused like any other unreadable path.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Failure{-1, "Cannot read " + path.string()};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{-1, "Cannot read " + path.string()};
    std::string bytes;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (in.eof()) break;
    }
    if (in.bad()) return Failure{-1, "Cannot read " + path.string()};
    return bytes;
}

}  // namespace braidor
