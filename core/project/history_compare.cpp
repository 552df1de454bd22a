/*
 * Compares a configuration's versions with each other or with its files now, by writing each
 * version's files into its own scratch folder and running the configuration compare on two
 * folders, and produces the one-line summary of each version. compare_sides turns each side into a
 * folder through side_folder, reading the history only when the caller passed none, and renames
 * scratch paths in a failure's message after the versions they hold. A summary is taken against
 * the readable version before it; known_summary accepts a recorded or kept one only when it was
 * taken against that same version, and computed_summary computes a missing one and keeps it under
 * .history/summaries. listed_versions lists without comparing, and version_summary and
 * version_lines fill in the pending summaries.
 */
#include "project/history_compare.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "common/atomic_file.h"
#include "project/scratch_folder.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

// Every failure made here carries the code -1 and only its message tells the cause.
Failure fail(std::string message) { return Failure{-1, std::move(message)}; }

// The folder that holds side's files: the configuration itself, or a scratch
// folder with the version's files.
Result<fs::path> side_folder(const HistorySide& side, const HistoryRead* read, ScratchFolder& scratch) {
    // A side without a version is the configuration folder itself, so nothing is written and no
    // scratch folder is created.
    if (!side.version) return side.project;
    HistoryRead own;
    // own is local and read points at it only until this function returns; the returned path is
    // the scratch folder, not anything inside own.
    if (!read) {
        own = read_history(side.project);
        read = &own;
    }
    // read may be a reduced history (summary_against passes two versions with some files removed),
    // so the scratch folder receives only the files that history lists.
    const Version* version = find_version(*read, *side.version);
    if (!version)
        return fail("Version " + std::to_string(*side.version) + " does not exist in the history of " +
                    side.project.filename().string());
    // The returned path is valid only while scratch lives; compare_sides keeps both ScratchFolder
    // objects alive until the compare has finished, and their destructors remove the folders.
    if (Status written = write_version_files(side.project, *version, scratch.path()); !written)
        return written.failure();
    return scratch.path();
}

// A message about a scratch folder names the version it holds instead.
Failure naming_versions(Failure failure, const std::vector<std::pair<fs::path, const HistorySide*>>& folders) {
    for (const auto& [folder, side] : folders) {
        // A side without a version was compared in its own folder, so no scratch path of it can
        // appear in the message.
        if (!side->version) continue;
        const std::string scratch = folder.string();
        const std::string name = "version " + std::to_string(*side->version) + " of " + side->project.filename().string();
        // Each occurrence is replaced in turn, searching again from the start of the message after
        // every replacement.
        for (std::size_t at; (at = failure.message.find(scratch)) != std::string::npos;) {
            // "<scratch>/ParGen.xml" reads "ParGen.xml of version 3 of Plant".
            std::size_t end = at + scratch.size();
            std::string file;
            // Example: "<scratch>/ParGen.xml: bad" gives at 0, end at the '/', stop at the ':',
            // file "ParGen.xml of ", and the message becomes "ParGen.xml of version 3 of Plant:
            // bad"; with no stop character the file name runs to the end of the message.
            if (end < failure.message.size() && failure.message[end] == '/') {
                const std::size_t stop = failure.message.find_first_of(" :,()", end + 1);
                file = failure.message.substr(end + 1, stop - end - 1) + " of ";
                end = stop == std::string::npos ? failure.message.size() : stop;
            }
            failure.message.replace(at, end - at, file + name);
        }
    }
    return failure;
}

Result<std::vector<ConfigDifference>> compare_sides(int product_code, const HistorySide& a, const HistorySide& b,
                                                    const HistoryRead* read) {
    // Both folders share a prefix but get different random suffixes; they are declared before the
    // results so that they outlive the compare and are removed when this returns.
    ScratchFolder left_scratch("braidor-version-"), right_scratch("braidor-version-");
    const Result<fs::path> left = side_folder(a, read, left_scratch);
    if (!left) return left.failure();
    // The right side is written only after the left one succeeded, so a missing left version
    // leaves nothing written for the right.
    const Result<fs::path> right = side_folder(b, read, right_scratch);
    if (!right) return right.failure();
    auto compared = compare_configurations(product_code, *left, *right);
    if (!compared) return naming_versions(compared.failure(), {{left_scratch.path(), &a}, {right_scratch.path(), &b}});
    return compared;
}

// Bank files under "bin/" are dropped, so a compile that only rewrote bank files reads as "no
// change" in summary_against.
std::vector<VersionFile> configuration_files(const Version& version) {
    std::vector<VersionFile> files;
    for (const VersionFile& file : version.files)
        if (!file.name.starts_with("bin/")) files.push_back(file);
    return files;
}

fs::path summary_path(const fs::path& project, int number) {
    return history_folder(project) / "summaries" / std::to_string(number);
}

// The number a summary of history.versions[index] is taken against: the
// readable version before it, 0 for the first.
int summary_after(const HistoryRead& history, std::size_t index) {
    // Index, not number: when version 4 cannot be read, the readable list holds 3 then 5, and
    // version 5 is summarized against 3.
    return index == 0 ? 0 : history.versions[index - 1].number;
}

// The recorded or kept summary of history.versions[index], when it was taken
// against the version now before it (a damaged entry in between changes that).
std::optional<std::string> known_summary(const fs::path& project, const HistoryRead& history, std::size_t index) {
    const Version& version = history.versions[index];
    const int after = summary_after(history, index);
    // A summary recorded against another version (an entry between them became unreadable) is
    // passed over, and the kept file is tried instead.
    if (version.summary && version.summary->after == after) return version.summary->text;
    const std::string key = std::to_string(after) + "\n";
    // A kept file holds "<after>\n<summary>", so "3\nno change" answers only for after 3 and
    // yields "no change".
    if (Result<std::string> text = read_whole_file(summary_path(project, version.number)); text && text->starts_with(key))
        return text->substr(key.size());
    return std::nullopt;
}

// On a miss the summary is computed and kept; a folder that cannot be created or a file that
// cannot be written is ignored, so the summary is still returned and simply computed again next
// time.
std::string computed_summary(int product_code, const fs::path& project, const HistoryRead& history,
                             std::size_t index) {
    if (std::optional<std::string> known = known_summary(project, history, index)) return *known;
    const std::string summary = summary_against(product_code, project, index ? &history.versions[index - 1] : nullptr,
                                                history.versions[index]);
    const fs::path kept = summary_path(project, history.versions[index].number);
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    (void)write_file_atomically(kept, std::to_string(summary_after(history, index)) + "\n" + summary);
    return summary;
}

}  // namespace

Result<std::vector<ConfigDifference>> compare_history_sides(int product_code, const HistorySide& a,
                                                            const HistorySide& b) {
    // No history is passed, so each side with a version reads the history of its own project.
    return compare_sides(product_code, a, b, nullptr);
}

std::string summary_against(int product_code, const fs::path& project, const Version* before,
                            const Version& version) {
    const std::string compiled = version.kind == VersionKind::compile ? "compiled; " : "";
    if (!before) {
        // The first version counts all of its files, bank files included: two files give "first
        // version (2 files)".
        const std::size_t count = version.files.size();
        return compiled + "first version (" + std::to_string(count) + (count == 1 ? " file)" : " files)");
    }
    // The vectors compare entry by entry (name, hash, size), so only identical lists of
    // configuration files give "no change".
    if (configuration_files(*before) == configuration_files(version)) return compiled + "no change";
    // Only the files that changed are read (absent on both sides, the others
    // compare equal), and the parameter file, which the tables take limits from.
    HistoryRead changed{{*before, version}, {}};
    for (Version& side : changed.versions) {
        // other refers to the unmodified versions, never to the copy being pruned, so pruning the
        // first copy cannot change what the second keeps.
        const Version& other = &side == &changed.versions[0] ? version : *before;
        std::erase_if(side.files, [&](const VersionFile& file) {
            return file.name.starts_with("bin/") ||
                   (file.name != "ParGen.xml" &&
                    std::find(other.files.begin(), other.files.end(), file) != other.files.end());
        });
    }
    // The reduced history is passed on, so find_version returns the pruned copies and the scratch
    // folders hold only the changed files and ParGen.xml.
    const auto differences =
        compare_sides(product_code, {project, before->number}, {project, version.number}, &changed);
    // A failed compare becomes part of the summary text; a summary is never a failure.
    if (!differences) return compiled + "cannot compare: " + differences.failure().message;
    if (differences->empty()) return compiled + "same values, files rewritten";
    if (differences->size() == 1) return compiled + difference_line(differences->front());
    // Five differences give "5 changes: A, B, C, ..."; exactly three list all three without the
    // ellipsis.
    std::string text = compiled + std::to_string(differences->size()) + " changes: ";
    constexpr std::size_t kNamed = 3;
    for (std::size_t i = 0; i < std::min(kNamed, differences->size()); ++i)
        text += (i ? ", " : "") + (*differences)[i].place;
    if (differences->size() > kNamed) text += ", ...";
    return text;
}

std::vector<VersionLine> listed_versions(const fs::path& project, const HistoryRead& history) {
    std::vector<VersionLine> lines;
    lines.reserve(history.versions.size());
    // i runs from the last index down to 0, so the oldest-first history is listed newest first.
    for (std::size_t i = history.versions.size(); i-- > 0;) {
        std::optional<std::string> known = known_summary(project, history, i);
        lines.push_back({history.versions[i], known.value_or(std::string()), !known});
    }
    return lines;
}

std::string version_summary(int product_code, const fs::path& project, const HistoryRead& history, int number) {
    // A number that is not among the readable versions yields an empty summary.
    for (std::size_t i = 0; i < history.versions.size(); ++i)
        if (history.versions[i].number == number) return computed_summary(product_code, project, history, i);
    return {};
}

std::vector<VersionLine> version_lines(int product_code, const fs::path& project, const HistoryRead& history) {
    std::vector<VersionLine> lines = listed_versions(project, history);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].pending) continue;
        lines[i].summary = computed_summary(product_code, project, history, lines.size() - 1 - i);
        lines[i].pending = false;
    }
    return lines;
}

std::string version_line_text(const VersionLine& line) {
    const Version& v = line.version;
    return std::to_string(v.number) + "\t" + v.time + "\t" + v.user + "\t" + v.source + "\t" + line.summary;
}

}  // namespace braidor::project
