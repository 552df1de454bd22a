#pragma once
// The history of a configuration: every save records a version (the
// configuration's files as saved, the time, the user and what saved it) in
// the folder ".history" of the configuration. Files are stored once by their
// content (content_store.h), so a version costs a small record and the files
// that changed. A version record is written whole and appears under its
// number only when complete, so a killed save leaves the old or the new
// history, never half of one.
//
// Layout: .history/objects/<sha256> (compressed files),
// .history/versions/<number>.xml (one record a version),
// .history/summaries/<number> (the one-line summaries of versions recorded
// without one, kept once computed),
// .history/devices/<number>.xml (the device log, device_log.h).
// The compile, the compare and Site Variants read only the files they know,
// so the history folder is never part of a configuration's contents.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace braidor::project {

inline constexpr std::string_view kHistoryFolderName = ".history";

inline std::filesystem::path history_folder(const std::filesystem::path& project) {
    return project / kHistoryFolderName;
}

// A save writes the configuration's files; a compile writes the bank files
// too, and its version holds both.
enum class VersionKind { save, compile };

struct VersionFile {
    std::string name;    // relative to the configuration: "ParGen.xml", "bin/bank.bin"
    std::string sha256;
    std::uint64_t size = 0;
    bool operator==(const VersionFile&) const = default;
};

// What a version changed, in one line, against the version it followed
// (`after`; 0 when it was the first). Recorded with the version, so a
// listing reads it instead of comparing.
struct VersionSummary {
    int after = 0;
    std::string text;
    bool operator==(const VersionSummary&) const = default;
};

struct Version {
    int number = 0;
    std::string time;    // local time, "2026-12-13 16:20:05"
    std::string user;    // the operating-system user
    std::string source;  // what saved it: a window or a command
    VersionKind kind = VersionKind::save;
    std::vector<VersionFile> files;  // by name
    std::optional<VersionSummary> summary;  // none in versions recorded before summaries were
};

struct HistoryRead {
    std::vector<Version> versions;      // oldest first
    std::vector<std::string> problems;  // one line per entry that cannot be read
};

// The outcome of recording: the new version's number (0 when none could be
// recorded) and a message for the user when the history was damaged and a
// new one started beside it, or when the version could not be written. The
// save itself has succeeded in either case.
struct RecordOutcome {
    int version = 0;
    std::string notice;
};

// Records the configuration's files as they are now as a new version. Called
// by every window and command after its save succeeded; never fails the save.
RecordOutcome record_version(int product_code, const std::filesystem::path& project, std::string_view source,
                             VersionKind kind = VersionKind::save);

// Every readable version record; entries that cannot be read are named.
HistoryRead read_history(const std::filesystem::path& project);

const Version* find_version(const HistoryRead& history, int number);

// The configuration's files of product_code as they are now (bank files too
// for a compile), as a version would hold them; nothing is stored.
Result<std::vector<VersionFile>> current_files(int product_code, const std::filesystem::path& project,
                                              VersionKind kind);

// The bytes of one file of a version, checked against its hash.
Result<std::string> version_file_bytes(const std::filesystem::path& project, const VersionFile& file);

// Writes every file of version into folder (plain writes: for a scratch
// folder of a compare).
Status write_version_files(const std::filesystem::path& project, const Version& version,
                           const std::filesystem::path& folder);

// The current user and local time as versions record them.
std::string current_user();
std::string current_time_text();

// Restores version `number`: its files are written back byte for byte and
// project files it lacks are removed (bank files only when the version holds
// bank files); the result is recorded as a new version whose source names the
// restored one. When a file now holds contents that no version holds, the
// files now are first recorded themselves, so nothing is lost. A version that does not exist or whose
// files cannot be read is refused before anything is written.
Result<RecordOutcome> restore_version(int product_code, const std::filesystem::path& project, int number,
                                      std::string_view source);

}  // namespace braidor::project
