/*
 * Writes a file by filling a uniquely named temporary beside it and renaming that over the target,
 * and reads whole files up to a size limit. A temporary's name is the target's file name, a fixed
 * suffix, the process number and a per-process counter. remove_stale_temporaries runs at the start
 * of each write and parses that pattern back to delete leftovers whose writer is gone or whose
 * file is over an hour old. read_whole_file refuses non-regular paths and oversized files before
 * it reads in 64 KiB chunks.
 */
#include "common/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace braidor {
namespace fs = std::filesystem;

namespace {

// A temporary file older than this is stale even when its process number
// belongs to a running process (the number may have been reused).
constexpr auto kStaleAge = std::chrono::hours(1);

Failure write_failure(const fs::path& path, const std::string& why) {
    return Failure{-1, "Cannot write " + path.string() + ": " + why};
}

long current_process() {
#ifndef _WIN32
    return static_cast<long>(::getpid());
#else
    // Temporaries written on Windows carry 0, which matches this process in is_stale, so they are
    // never removed as stale.
    return 0;
#endif
}

fs::path temporary_beside(const fs::path& path) {
    // The counter keeps the names of successive saves, and of saves from several threads, distinct
    // within one process.
    static std::atomic<unsigned> counter{0};
    fs::path tmp = path;
    tmp.replace_filename(temporary_name_prefix(path) + std::to_string(current_process()) + "-" +
                         std::to_string(++counter));
    return tmp;
}

// The writer's process number of a temporary file name "<prefix><pid>-<n>",
// or nothing when the name does not follow the pattern.
std::optional<long> writer_of(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    const auto dash = rest.find('-');
    // At least one character must stand on each side of the dash. For "a.txt.braidor-tmp-412-3"
    // the writer is 412 and the counter is 3.
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc{} || end != rest.data() + dash) return std::nullopt;
    for (char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    return pid;
}

bool process_running(long pid) {
#ifndef _WIN32
    if (pid <= 0) return false;
    // Signal 0 only probes for the process. EPERM means the process exists but belongs to another
    // user, so it still counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#else
    (void)pid;
    return false;
#endif
}

bool is_stale(const fs::directory_entry& entry, long pid) {
    if (pid == current_process()) return false;  // another save of this process is under way
    // A dead writer makes the file stale at once, and a live one only after kStaleAge. A failed
    // time query keeps the file.
    if (!process_running(pid)) return true;
    std::error_code ec;
    const auto written = entry.last_write_time(ec);
    return !ec && fs::file_time_type::clock::now() - written > kStaleAge;
}

}  // namespace

std::string temporary_name_prefix(const fs::path& target) {
    return target.filename().string() + ".braidor-tmp-";
}

int remove_stale_temporaries(const fs::path& target) {
    const std::string prefix = temporary_name_prefix(target);
    fs::path folder = target.parent_path();
    // A bare file name has no parent, so the current folder is scanned.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const auto pid = writer_of(entry.path().filename().string(), prefix);
        if (!pid || !is_stale(entry, *pid)) continue;
        std::error_code type_ec;
        // A folder or other non-regular entry with a matching name is left alone.
        if (!entry.is_regular_file(type_ec)) continue;
        std::error_code remove_ec;
        if (fs::remove(entry.path(), remove_ec)) ++removed;
    }
    return removed;
}

Status write_file_atomically(const fs::path& path, std::string_view bytes) {
    remove_stale_temporaries(path);
    const fs::path tmp = temporary_beside(path);
    std::FILE* file = std::fopen(tmp.string().c_str(), "wb");
    if (file == nullptr) return write_failure(path, "the file cannot be created");
    // An empty view may hold no buffer at all, which fwrite must not be given.
    bool good = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Each later step runs even after an earlier one fails, so the file is always closed, and good
    // stays false once any step has failed.
    good = std::fflush(file) == 0 && good;
#ifndef _WIN32
    // fsync puts the bytes on disk before the rename makes them the target's content.
    good = ::fsync(::fileno(file)) == 0 && good;
#endif
    good = std::fclose(file) == 0 && good;
    std::error_code ec;
    if (!good) {
        fs::remove(tmp, ec);
        return write_failure(path, "the data could not be written");
    }
    // On POSIX the rename replaces the target in one step. On failure the temporary is removed and
    // the target keeps its old content.
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return write_failure(path, "the file cannot be replaced");
    }
    return Status::success();
}

std::optional<Failure> refuse_oversized(const fs::path& path, std::uintmax_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size <= limit) return std::nullopt;
    // The message rounds the file size up to whole megabytes and the limit down, so a file one
    // byte over 1 MB shows as 2 MB.
    constexpr std::uintmax_t kMegabyte = 1 << 20;
    return Failure{-1, path.filename().string() + " is " + std::to_string((size + kMegabyte - 1) / kMegabyte) +
                           " MB, more than any file the program reads (at most " + std::to_string(limit / kMegabyte) +
                           " MB); it is not read"};
}

Result<std::string> read_whole_file(const fs::path& path) {
    // A folder opens as a stream on some systems and reads as empty; it is
    // not a file, so it is refused like any other unreadable path.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Failure{-1, "Cannot read " + path.string()};
    if (std::optional<Failure> oversized = refuse_oversized(path)) return std::move(*oversized);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{-1, "Cannot read " + path.string()};
    std::string bytes;
    char chunk[65536];
    // Each read of up to 64 KiB is appended by its gcount, so a short final chunk is kept, and eof
    // ends the loop after it.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (in.eof()) break;
    }
    // Only a hard stream error fails here, because eof and the failbit left by the last short read
    // are expected.
    if (in.bad()) return Failure{-1, "Cannot read " + path.string()};
    return bytes;
}

}  // namespace braidor
