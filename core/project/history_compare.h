#pragma once
// Comparing versions of a configuration's history, with each other or with
// the files now, through the configuration compare (config_diff.h), and the
// one-line summary of what each version changed.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "project/config_diff.h"
#include "project/history.h"

namespace braidor::project {

// One side of a compare: a configuration folder, as it is now or as one of
// its versions held it.
struct HistorySide {
    std::filesystem::path project;
    std::optional<int> version;
};

// The differences from side a to side b (versions are written into scratch
// folders that are removed afterwards).
Result<std::vector<ConfigDifference>> compare_history_sides(int product_code, const HistorySide& a,
                                                            const HistorySide& b);

// What version changed against the version before it (none: version is the
// first), through the compare of the files that differ. The files of both
// must be in the history's store.
std::string summary_against(int product_code, const std::filesystem::path& project, const Version* before,
                            const Version& version);

// A version with what it changed against the version before it.
struct VersionLine {
    Version version;
    std::string summary;  // "PROFINET_IP4: "1" -> "2"", "3 changes: ...", "no change", "first version (2 files)"
    bool pending = false;  // no summary recorded or kept yet: version_summary computes it
};

// The versions newest first with the summaries recorded with them (or kept
// once computed); nothing is compared, so this lists quickly. A summary that
// is not known yet is empty and its line pending.
std::vector<VersionLine> listed_versions(const std::filesystem::path& project, const HistoryRead& history);

// The summary of version `number` of history as listed: the recorded or kept
// one, else computed against the readable version before it and kept.
std::string version_summary(int product_code, const std::filesystem::path& project, const HistoryRead& history,
                            int number);

// The versions newest first with every summary (the pending ones computed).
std::vector<VersionLine> version_lines(int product_code, const std::filesystem::path& project,
                                       const HistoryRead& history);

// "5\t2026-12-13 16:20:05\tana\tbraidor-cli set\tPROFINET_IP4: "1" -> "2""
std::string version_line_text(const VersionLine& line);

}  // namespace braidor::project
