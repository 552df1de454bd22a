/*
 * Takes and releases the writer lock of a configuration. The lock is an exclusive flock on a lock
 * file beside the configuration folder, and the file holds the owner's process number. take()
 * loops: it opens the file, tries a non-blocking lock, checks that the locked file is still the
 * one named on disk, then writes its process number. While another holder has the lock, take()
 * reads that holder's number, pauses and retries until the deadline. release() unlinks the file
 * before closing it, so a waiter that already opened the file sees another inode and reopens.
 * Builds for other systems lock nothing and always succeed.
 */
#include "app/configuration_lock.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace braidor::app {
namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kRetryPause{20};

// A path with a trailing separator such as "PROJECTS/m1/" has an empty filename, so the parent's
// name "m1" is used instead.
std::string configuration_name(const fs::path& configuration) {
    return configuration.filename().empty() ? configuration.parent_path().filename().string()
                                            : configuration.filename().string();
}

#ifndef _WIN32
// Parses the leading decimal digits of the first 31 bytes and stops at the newline. Empty,
// unreadable, non-numeric or non-positive content gives 0, which callers treat as no known holder.
long read_holder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    long pid = 0;
    const std::string_view digits(text, static_cast<std::size_t>(n));
    std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    return pid > 0 ? pid : 0;
}

// True when `fd` is still the file at `file`: a holder that let go removed
// the file, and whoever waited on the removed one must open it afresh.
bool still_the_lock_file(int fd, const fs::path& file) {
    struct stat open_file {};
    struct stat named_file {};
    return ::fstat(fd, &open_file) == 0 && ::stat(file.c_str(), &named_file) == 0 &&
           open_file.st_ino == named_file.st_ino && open_file.st_dev == named_file.st_dev;
}
#endif

}  // namespace

fs::path lock_file_of(const fs::path& configuration) {
    // Both "PROJECTS/m1" and "PROJECTS/m1/" give "PROJECTS/.m1.braidor-lock".
    fs::path folder = configuration.filename().empty() ? configuration.parent_path() : configuration;
    return folder.parent_path() / ("." + configuration_name(configuration) + ".braidor-lock");
}

#ifndef _WIN32

Result<ConfigurationLock> ConfigurationLock::take(const fs::path& configuration, std::chrono::milliseconds wait,
                                                  Refusal* refusal) {
    const fs::path file = lock_file_of(configuration);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // The file is opened again on every pass, because a holder's release unlinks it and a
        // descriptor kept from an earlier pass could point at the removed file.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (refusal) *refusal = Refusal::unavailable;
            return Failure{-1, "The lock file " + file.string() + " of configuration \"" +
                                   configuration_name(configuration) + "\" cannot be created (" +
                                   std::strerror(errno) + ")"};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // This descriptor locked a file that a releasing holder had already unlinked. Holding
            // that lock excludes nobody, so the loop reopens the file by name.
            if (!still_the_lock_file(fd, file)) {
                ::close(fd);
                continue;
            }
            const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
            // The file is truncated first so that a shorter number does not leave digits of a
            // longer one behind, e.g. "12\n" written over "123456\n".
            const bool written = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) ==
                                                                static_cast<ssize_t>(pid.size());
            (void)written;  // the process number only makes the waiter's message clearer
            return ConfigurationLock(fd, file);
        }
        // errno is saved before read_holder and close can change it. EINTR counts as busy and is
        // retried like EWOULDBLOCK.
        const int error = errno;
        const long holder = read_holder(fd);
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            if (refusal) *refusal = Refusal::unavailable;
            return Failure{-1, "The lock file " + file.string() + " cannot be locked (" + std::strerror(error) + ")"};
        }
        // The deadline is checked only after a failed try, so a wait of zero still makes one
        // attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            if (refusal) *refusal = Refusal::held;
            // A holder with this process's own number is another ConfigurationLock in this
            // process. flock locks belong to each open file, so two opens in one process conflict.
            const std::string who = holder == 0 ? std::string("another process")
                                    : holder == static_cast<long>(::getpid())
                                        ? "another window of this process (" + std::to_string(holder) + ")"
                                        : "process " + std::to_string(holder);
            return Failure{-1, "Configuration \"" + configuration_name(configuration) + "\" is in use by " + who +
                                   " (lock file " + file.string() + ")"};
        }
        std::this_thread::sleep_for(kRetryPause);
    }
}

void ConfigurationLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody takes a lock on a file that is
    // about to disappear (a waiter that opened it sees the change and retries).
    ::unlink(file_.c_str());
    ::close(fd_);
    fd_ = -1;
}

// Reads without locking or creating the file, so a missing lock file gives 0.
long lock_holder(const fs::path& lock_file) {
    const int fd = ::open(lock_file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    const long holder = read_holder(fd);
    ::close(fd);
    return holder;
}

#else  // Builds for other systems take no lock.

Result<ConfigurationLock> ConfigurationLock::take(const fs::path&, std::chrono::milliseconds, Refusal*) {
    return ConfigurationLock();
}
void ConfigurationLock::release() { fd_ = -1; }
long lock_holder(const fs::path&) { return 0; }

#endif

// The moved-from object is left with -1, so its destructor and release() do nothing.
ConfigurationLock::ConfigurationLock(ConfigurationLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

ConfigurationLock& ConfigurationLock::operator=(ConfigurationLock&& other) noexcept {
    if (this != &other) {
        // Any lock this object held is dropped, and its file removed, before it takes over the
        // other one's.
        release();
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
    }
    return *this;
}

ConfigurationLock::~ConfigurationLock() { release(); }

}  // namespace braidor::app
