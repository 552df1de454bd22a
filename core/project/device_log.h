#pragma once
// The device log of a configuration: each Update Device run, kept in the
// configuration's history (.history/devices/<number>.xml): when, by whom, to
// which converter address and product code, the files sent with their
// hashes, the version they came from and how the updater ended.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "project/history.h"

namespace braidor::project {

struct DeviceSend {
    int number = 0;
    std::string time;
    std::string user;
    std::string address;      // the converter's IP address
    int product_code = 0;
    std::vector<VersionFile> files;  // the files sent
    int version = 0;          // the history version the files came from
    std::string status;       // "exit status 0", "not started", ...
    // Whether the updater ended with exit status 0.
    bool succeeded() const;
};

struct DeviceLog {
    std::vector<DeviceSend> sends;      // oldest first
    std::vector<std::string> problems;  // entries that cannot be read
};

// Records one Update Device run. files_sent are names relative to the
// configuration ("bin/bank.bin"). The version is the newest one that holds
// exactly these files; when none does, the files are recorded as a new
// version first. Never fails the update: a problem is returned as a notice.
RecordOutcome record_device_send(int product_code, const std::filesystem::path& project, const std::string& address,
                                 const std::vector<std::string>& files_sent, const std::string& status);

// The bank files of a configuration as an update sends them ("bin/<name>").
std::vector<std::string> bank_files_to_send(const std::filesystem::path& project);

DeviceLog read_device_log(const std::filesystem::path& project);

// What is on each converter: per address the newest run that succeeded, or
// the newest run when none did.
std::map<std::string, DeviceSend> last_sent_per_address(const DeviceLog& log);

// "3\t2026-12-13 16:20:05\tana\t192.168.1.10\tproduct 9\tversion 5\texit status 0"
std::string device_send_text(const DeviceSend& send);

}  // namespace braidor::project
