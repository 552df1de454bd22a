/*
 * Keeps a configuration's version history. Each save gathers the product code's project files, and
 * each compile also gathers the bank files of bin/. The bytes go into a content store under their
 * SHA-256, and a numbered XML record names them with a summary against the record before.
 * record_version checks the newest record first and moves a damaged history aside before writing.
 * read_history parses every record, collecting unreadable ones as problems. restore_version writes
 * a version's files back, first recording current contents that no version holds, and then records
 * the result as a new version.
 */
#include "project/history.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <pugixml.hpp>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "app/project_files.h"
#include "common/atomic_file.h"
#include "project/content_store.h"
#include "project/history_compare.h"
#include "project/history_records.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kBinPrefix = "bin/";

Failure fail(std::string message) { return Failure{-1, std::move(message)}; }

fs::path objects_folder(const fs::path& project) { return history_folder(project) / "objects"; }
fs::path versions_folder(const fs::path& project) { return history_folder(project) / "versions"; }

bool is_temporary(const std::string& name) { return name.find(".braidor-tmp-") != std::string::npos; }

// Bank files carry the bin/ prefix that gather_files gives them; restore_version uses their
// presence to choose the kind.
bool is_bank_file(const VersionFile& file) { return file.name.starts_with(kBinPrefix); }

struct FileWithBytes {
    VersionFile file;
    std::string bytes;
};

// Project files the product code uses but that do not exist are skipped, not errors. Any read
// failure fails the whole gathering, so a version never holds only part of the files.
Result<std::vector<FileWithBytes>> gather_files(int product_code, const fs::path& project, VersionKind kind) {
    std::vector<FileWithBytes> files;
    auto add = [&](const fs::path& path, std::string name) -> Status {
        Result<std::string> bytes = read_whole_file(path);
        if (!bytes) return bytes.failure();
        files.push_back({{std::move(name), sha256_hex(*bytes), bytes->size()}, std::move(*bytes)});
        return {};
    };
    std::error_code ec;
    for (const app::ProjectFileInfo& info : app::all_project_files()) {
        if (!app::uses_project_file(product_code, info.file)) continue;
        const fs::path path = project / info.name;
        if (!fs::is_regular_file(path, ec)) continue;
        if (Status added = add(path, std::string(info.name)); !added) return added.failure();
    }
    if (kind == VersionKind::compile) {
        for (fs::directory_iterator it(app::bin_folder(project), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code type_ec;
            // Only plain, finished regular files of bin/ count: folders, temporary files and names
            // that is_plain_file_name refuses are skipped.
            if (!it->is_regular_file(type_ec) || is_temporary(name) || !is_plain_file_name(name)) continue;
            if (Status added = add(it->path(), std::string(kBinPrefix) + name); !added) return added.failure();
        }
    }
    // Sorting by name gives records a stable file order whatever the listing order was.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.file.name < b.file.name; });
    return files;
}

std::string record_text(const Version& version) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Version");
    root.append_attribute("number") = version.number;
    root.append_attribute("time") = version.time.c_str();
    root.append_attribute("user") = version.user.c_str();
    root.append_attribute("source") = version.source.c_str();
    // The kind is stored as text; parse_record accepts exactly these two words back.
    root.append_attribute("kind") = version.kind == VersionKind::compile ? "compile" : "save";
    append_file_entries(root, version.files);
    if (version.summary) {
        pugi::xml_node summary = root.append_child("Summary");
        summary.append_attribute("after") = version.summary->after;
        summary.text() = version.summary->text.c_str();
    }
    return record_document_text(document);
}

Result<Version> parse_record(const fs::path& file, int number) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(file.c_str());
    // A file that does not parse fails with the parser's own description.
    if (!parsed) return fail(parsed.description());
    const pugi::xml_node root = document.child("Version");
    // The record must carry the number its file is named by, so a record copied under another name
    // is refused.
    if (!root || root.attribute("number").as_int() != number) return fail("it is not the record of this version");
    Version version;
    version.number = number;
    version.time = root.attribute("time").value();
    version.user = root.attribute("user").value();
    version.source = root.attribute("source").value();
    const std::string_view kind = root.attribute("kind").value();
    if (kind != "save" && kind != "compile") return fail("unknown kind \"" + std::string(kind) + "\"");
    version.kind = kind == "compile" ? VersionKind::compile : VersionKind::save;
    Result<std::vector<VersionFile>> files = read_file_entries(root);
    if (!files) return files.failure();
    version.files = std::move(*files);
    // A summary that cannot be read is computed again when listed.
    if (const pugi::xml_node summary = root.child("Summary")) {
        const std::string_view after = summary.attribute("after").value();
        int number_after = -1;
        const auto [end, ec] = std::from_chars(after.data(), after.data() + after.size(), number_after);
        // The summary is kept only when after is a whole number below this version's number. For
        // version 5, after="3" keeps it, while "5" or "3x" drop it without failing the record.
        if (ec == std::errc{} && end == after.data() + after.size() && number_after >= 0 && number_after < number)
            version.summary = VersionSummary{number_after, summary.text().get()};
    }
    return version;
}

std::vector<int> record_numbers(const fs::path& project) { return record_numbers_in(versions_folder(project)); }

fs::path record_path(const fs::path& project, int number) {
    return versions_folder(project) / (std::to_string(number) + ".xml");
}

// Why the history cannot take another version (its folder is not a folder,
// or its newest record or the files it names cannot be read); nothing when
// it can. Only the newest record is read, which keeps a save cheap.
std::optional<std::string> history_damage(const fs::path& project) {
    const fs::path folder = history_folder(project);
    std::error_code ec;
    // A history that does not exist yet is not damage; the first save creates it.
    if (!fs::exists(folder, ec)) return std::nullopt;
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    const std::vector<int> numbers = record_numbers(project);
    if (numbers.empty()) return std::nullopt;
    const Result<Version> newest = parse_record(record_path(project, numbers.back()), numbers.back());
    if (!newest) return "version " + std::to_string(numbers.back()) + " cannot be read: " + newest.failure().message;
    const ContentStore store(objects_folder(project));
    // Only the existence of each named object is checked; objects damaged inside are found later
    // by ContentStore::get.
    for (const VersionFile& file : newest->files)
        if (!store.has(file.sha256))
            return "version " + std::to_string(numbers.back()) + " lacks its file " + file.name;
    return std::nullopt;
}

// Moves a damaged history aside (".history-damaged-1", ...); the caller then
// starts a new one. Returns the folder it was kept in.
Result<fs::path> move_history_aside(const fs::path& project) {
    std::error_code ec;
    // Names already in use are skipped, so earlier damaged histories are never overwritten; it
    // gives up after 9999 names.
    for (int n = 1; n < 10000; ++n) {
        const fs::path aside = project / (std::string(kHistoryFolderName) + "-damaged-" + std::to_string(n));
        if (fs::exists(aside, ec)) continue;
        fs::rename(history_folder(project), aside, ec);
        // A failed rename stops at once instead of trying the next name.
        if (ec) return fail("The damaged history " + history_folder(project).string() + " cannot be moved aside: " +
                            ec.message());
        return aside;
    }
    return fail("The damaged history " + history_folder(project).string() + " cannot be moved aside");
}

// Stores the files, then publishes the record under the next free number:
// the record is written whole beside its final name and linked to it, a link
// that fails when another save took the number first.
// The version's summary is taken against the newest record before it; when
// another save takes the number first, the summary names a version that is no
// longer the one before and is computed again when listed.
Result<int> write_version(int product_code, const fs::path& project, const std::vector<FileWithBytes>& files,
                          std::string_view source, VersionKind kind) {
    const ContentStore store(objects_folder(project));
    // Objects are stored before any record, so a published record does not name an object that was
    // never stored. A failure here leaves stored objects but no record.
    for (const FileWithBytes& file : files)
        if (Status stored = store.put(file.file.sha256, file.bytes); !stored) return stored.failure();
    std::error_code ec;
    fs::create_directories(versions_folder(project), ec);
    if (ec) return fail("The folder " + versions_folder(project).string() + " cannot be created: " + ec.message());

    Version version;
    version.time = current_time_text();
    version.user = current_user();
    version.source = std::string(source);
    version.kind = kind;
    for (const FileWithBytes& file : files) version.files.push_back(file.file);
    const std::vector<int> numbers = record_numbers(project);
    int number = numbers.empty() ? 1 : numbers.back() + 1;
    version.number = number;
    // With no records the summary is taken against nothing and says after 0. When the newest
    // record cannot be parsed, the version gets no summary at all.
    if (numbers.empty()) {
        version.summary = VersionSummary{0, summary_against(product_code, project, nullptr, version)};
    } else if (const Result<Version> before = parse_record(record_path(project, numbers.back()), numbers.back())) {
        version.summary = VersionSummary{before->number, summary_against(product_code, project, &*before, version)};
    }
    // The process id keeps pending files of two processes saving at once apart.
    const fs::path pending = versions_folder(project) / ("pending-" + std::to_string(::getpid()));
    // The number is inside the record, so each attempt rewrites the pending file before linking.
    // With records 1 to 4, if another save publishes 5 first, the link to 5 fails and this save
    // becomes 6. At most 100 numbers are tried.
    for (int attempt = 0; attempt < 100; ++attempt, ++number) {
        version.number = number;
        if (Status written = write_file_atomically(pending, record_text(version)); !written) return written.failure();
        const fs::path target = record_path(project, number);
        fs::create_hard_link(pending, target, ec);
        // The link failed and nothing holds the number, so the file system refuses links and the
        // pending file is renamed into place. A failed link with an existing target means another
        // save took the number, and the loop moves on.
        if (ec && !fs::exists(target)) {
            // A file system without links: the record is renamed instead.
            ec.clear();
            fs::rename(pending, target, ec);
            if (ec) return fail("The version record " + target.string() + " cannot be written: " + ec.message());
            return number;
        }
        if (!ec) {
            // The record stays reachable through the link; the pending name is dropped and an
            // error removing it is ignored.
            fs::remove(pending, ec);
            return number;
        }
    }
    fs::remove(pending, ec);
    return fail("No free version number in " + versions_folder(project).string());
}

}  // namespace

std::string current_user() {
#ifndef _WIN32
    // An entry that does not fit this buffer makes getpwuid_r fail, and the environment is used
    // instead.
    char buffer[4096];
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
#endif
    // Variables are tried in this order, and unset or empty ones are skipped.
    for (const char* name : {"USER", "LOGNAME", "USERNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "unknown";
}

std::string current_time_text() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifndef _WIN32
    localtime_r(&now, &local);
#else
    localtime_s(&local, &now);
#endif
    char text[32];
    // Local time to the second, such as "2026-12-13 16:20:05"; 32 bytes hold its 19 characters.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

RecordOutcome record_version(int product_code, const fs::path& project, std::string_view source, VersionKind kind) {
    RecordOutcome outcome;
    // Nothing is written when any file cannot be read; the notice says so and the version is left
    // unset.
    const auto files = gather_files(product_code, project, kind);
    if (!files) {
        outcome.notice = "The save is done, but no version of it could be recorded in the history: " +
                         files.failure().message;
        return outcome;
    }
    // Sets the notice either way and returns whether a fresh history can be started.
    auto start_anew = [&](const std::string& why) -> bool {
        const Result<fs::path> aside = move_history_aside(project);
        if (!aside) {
            outcome.notice = "The history of " + project.string() + " is damaged (" + why + ") and " +
                             aside.failure().message + "; the save is done without a version.";
            return false;
        }
        outcome.notice = "The history of " + project.string() + " is damaged (" + why + "). It is kept as " +
                         aside->filename().string() + " and a new history starts with this save.";
        return true;
    };
    // A damaged history is moved aside before writing, and when it cannot be moved nothing is
    // written.
    if (const std::optional<std::string> damage = history_damage(project); damage && !start_anew(*damage))
        return outcome;
    Result<int> written = write_version(product_code, project, *files, source, kind);
    // A failed write is retried once on a fresh history, but only when this call has not already
    // moved one aside (empty notice). A second failure replaces the notice.
    if (!written && outcome.notice.empty() && start_anew(written.failure().message))
        written = write_version(product_code, project, *files, source, kind);
    if (!written) {
        outcome.notice = "The save is done, but no version of it could be recorded in the history: " +
                         written.failure().message;
        return outcome;
    }
    outcome.version = *written;
    return outcome;
}

HistoryRead read_history(const fs::path& project) {
    HistoryRead history;
    std::error_code ec;
    const fs::path folder = history_folder(project);
    // A missing history reads as empty with no problems; something other than a folder in its
    // place gives one problem and no versions.
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        history.problems.push_back("The history " + folder.string() + " is not a folder");
        return history;
    }
    for (int number : record_numbers(project)) {
        Result<Version> version = parse_record(record_path(project, number), number);
        if (version)
            history.versions.push_back(std::move(*version));
        else
            history.problems.push_back("Version " + std::to_string(number) + " of the history cannot be read: " +
                                       version.failure().message);
    }
    return history;
}

// The pointer refers into history and is valid only while that HistoryRead lives unchanged.
const Version* find_version(const HistoryRead& history, int number) {
    for (const Version& version : history.versions)
        if (version.number == number) return &version;
    return nullptr;
}

// The same gathering as a version takes, keeping names, hashes and sizes and dropping the bytes.
Result<std::vector<VersionFile>> current_files(int product_code, const fs::path& project, VersionKind kind) {
    const auto files = gather_files(product_code, project, kind);
    if (!files) return files.failure();
    std::vector<VersionFile> entries;
    for (const FileWithBytes& file : *files) entries.push_back(file.file);
    return entries;
}

Result<std::string> version_file_bytes(const fs::path& project, const VersionFile& file) {
    // The recorded size bounds decompression, and get checks the hash, so a damaged object fails
    // here.
    return ContentStore(objects_folder(project)).get(file.sha256, file.size);
}

Status write_version_files(const fs::path& project, const Version& version, const fs::path& folder) {
    std::error_code ec;
    // bin/ is created first so bank-file names such as "bin/bank.bin" have a folder to land in.
    fs::create_directories(app::bin_folder(folder), ec);
    for (const VersionFile& file : version.files) {
        const Result<std::string> bytes = version_file_bytes(project, file);
        if (!bytes) return bytes.failure();
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        out.close();
        // Files are written directly, not through a temporary file; a failed write is only noticed
        // after close.
        if (!out) return fail("Cannot write " + (folder / file.name).string());
    }
    return {};
}

Result<RecordOutcome> restore_version(int product_code, const fs::path& project, int number,
                                      std::string_view source) {
    const HistoryRead history = read_history(project);
    const Version* target = find_version(history, number);
    if (!target)
        return fail("Version " + std::to_string(number) + " does not exist in the history of " +
                    project.filename().string());
    // Every file of the target is read before anything changes, so a missing or damaged object
    // refuses the restore and leaves the files as they are.
    std::vector<std::string> bytes;
    for (const VersionFile& file : target->files) {
        Result<std::string> read = version_file_bytes(project, file);
        if (!read) return fail("Version " + std::to_string(number) + " cannot be restored: " + read.failure().message);
        bytes.push_back(std::move(*read));
    }
    // A target with bank files restores and records bin/ as well. Otherwise current_files leaves
    // bin/ out, so its files are neither compared nor removed.
    const bool with_bank_files = std::any_of(target->files.begin(), target->files.end(), is_bank_file);
    const VersionKind kind = with_bank_files ? VersionKind::compile : VersionKind::save;

    // Files now whose contents no version holds are kept first.
    const auto now = current_files(product_code, project, kind);
    if (!now) return now.failure();
    const ContentStore store(objects_folder(project));
    RecordOutcome outcome;
    // Current files whose contents the store lacks are recorded as a version first; if that fails,
    // the restore stops.
    if (std::any_of(now->begin(), now->end(), [&](const VersionFile& file) { return !store.has(file.sha256); })) {
        outcome = record_version(product_code, project,
                                 std::string(source) + ", before restoring version " + std::to_string(number), kind);
        if (outcome.version == 0)
            return fail(outcome.notice + "\nThe files are left as they are: restoring would lose them.");
    }

    std::error_code ec;
    if (with_bank_files) fs::create_directories(app::bin_folder(project), ec);
    for (std::size_t i = 0; i < target->files.size(); ++i) {
        const VersionFile& file = target->files[i];
        // A file already identical by name, hash and size is not rewritten.
        const auto same = std::find(now->begin(), now->end(), file);
        if (same != now->end()) continue;
        if (Status written = write_file_atomically(project / file.name, bytes[i]); !written) return written.failure();
    }
    for (const VersionFile& file : *now) {
        const bool kept = std::any_of(target->files.begin(), target->files.end(),
                                      [&](const VersionFile& f) { return f.name == file.name; });
        // Current files whose name the target lacks are removed. A file already gone is not an
        // error, since remove then returns false without setting ec.
        if (!kept && !fs::remove(project / file.name, ec) && ec)
            return fail("Cannot remove " + (project / file.name).string() + ": " + ec.message());
    }
    const std::string notice = outcome.notice;
    // The restored state becomes a new version; its notice takes precedence, and the notice from
    // recording before the restore is kept only when it has none.
    outcome = record_version(product_code, project,
                             std::string(source) + ", restore of version " + std::to_string(number), kind);
    if (outcome.notice.empty()) outcome.notice = notice;
    return outcome;
}

}  // namespace braidor::project
