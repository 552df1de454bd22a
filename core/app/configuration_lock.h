#pragma once
// One writer at a time for a configuration: every command and window that
// writes a configuration's files or its bin folder holds its lock.
//
// The lock is a file beside the configuration folder,
// "<configurations>/.<name>.braidor-lock", holding the owner's process
// number. It is held through an exclusive lock on the open file, which the
// system drops when the owner ends in any way (kill -9 included), so that the
// lock of a process that is no longer running is taken over by the next
// writer; the owner removes the file when it lets go. Two holders in one
// process (two sessions) exclude each other as two processes do.

#include <chrono>
#include <filesystem>
#include <string>

#include "common/result.h"

namespace braidor::app {

// How long a command waits for a configuration that another writer holds.
inline constexpr std::chrono::milliseconds kLockWait{5000};

// The lock file of the configuration folder `configuration`.
std::filesystem::path lock_file_of(const std::filesystem::path& configuration);

class ConfigurationLock {
public:
    // Why a lock was not taken: another process holds it, or the lock file
    // cannot be made at all (a read-only configurations folder).
    enum class Refusal { held, unavailable };

    // Takes the lock of `configuration`, waiting up to `wait` while another
    // holder has it. The failure names the configuration and the holder's
    // process; refusal() of the failed attempt says which case it was.
    static Result<ConfigurationLock> take(const std::filesystem::path& configuration,
                                          std::chrono::milliseconds wait, Refusal* refusal = nullptr);

    ConfigurationLock() = default;
    ConfigurationLock(ConfigurationLock&& other) noexcept;
    ConfigurationLock& operator=(ConfigurationLock&& other) noexcept;
    ConfigurationLock(const ConfigurationLock&) = delete;
    ConfigurationLock& operator=(const ConfigurationLock&) = delete;
    ~ConfigurationLock();

    bool held() const { return fd_ >= 0; }
    // Lets go: removes the lock file and drops the lock.
    void release();

private:
    ConfigurationLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    int fd_ = -1;
    std::filesystem::path file_;
};

// The process number written in a lock file (0 when there is none).
long lock_holder(const std::filesystem::path& lock_file);

}  // namespace braidor::app
