/*
 * Records and reads the log of Update Device runs, one numbered XML entry per run in a devices
 * folder of the history. Each entry lists the files sent with their SHA-256 and size, the
 * updater's end status, and the history version that holds those files. record_device_send hashes
 * the sent files and searches read_history for a matching version, recording a compile version
 * first when none matches. read_device_log parses the entries back, setting unreadable ones aside
 * as problems. last_sent_per_address folds the log into one run per converter address.
 */
#include "project/device_log.h"

#include <algorithm>
#include <pugixml.hpp>
#include <system_error>

#include "app/project_files.h"
#include "common/atomic_file.h"
#include "project/content_store.h"
#include "project/history_records.h"
#include "update/updater_launch.h"

namespace braidor::project {
namespace fs = std::filesystem;
namespace {

fs::path devices_folder(const fs::path& project) { return history_folder(project) / "devices"; }

std::vector<int> entry_numbers(const fs::path& project) { return record_numbers_in(devices_folder(project)); }

// The number attribute must match the file name when read back, so read_device_log refuses an
// entry stored under another number.
std::string entry_text(const DeviceSend& send) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Sent");
    root.append_attribute("number") = send.number;
    root.append_attribute("time") = send.time.c_str();
    root.append_attribute("user") = send.user.c_str();
    root.append_attribute("address") = send.address.c_str();
    root.append_attribute("product_code") = send.product_code;
    root.append_attribute("version") = send.version;
    root.append_attribute("status") = send.status.c_str();
    append_file_entries(root, send.files);
    return record_document_text(document);
}

// The newest version that holds each sent file with the same contents.
int version_holding(const HistoryRead& history, const std::vector<VersionFile>& files) {
    // Walks versions newest first. A version matches when every sent file equals one of its
    // entries by VersionFile's ==, so a version holding extra files still matches. Gives 0 when
    // none matches.
    for (auto it = history.versions.rbegin(); it != history.versions.rend(); ++it)
        if (std::all_of(files.begin(), files.end(), [&](const VersionFile& file) {
                return std::find(it->files.begin(), it->files.end(), file) != it->files.end();
            }))
            return it->number;
    return 0;
}

}  // namespace

// Success is a text comparison with what the updater launcher writes for a finished run with exit
// code 0, so both must use the same wording.
bool DeviceSend::succeeded() const {
    return status == update::updater_end_text({app::ProgramRun::finished, 0});
}

std::vector<std::string> bank_files_to_send(const fs::path& project) {
    std::vector<std::string> names;
    std::error_code ec;
    // An error opening or advancing the listing ends the loop quietly, so a missing bin folder
    // yields an empty list.
    for (fs::directory_iterator it(app::bin_folder(project), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code type_ec;
        // Files carrying the temporary-file marker in their name are left out, as are folders and
        // other non-regular entries.
        if (it->is_regular_file(type_ec) && name.find(".braidor-tmp-") == std::string::npos)
            names.push_back("bin/" + name);
    }
    // Sorting makes the list independent of the order the directory listing returns.
    std::sort(names.begin(), names.end());
    return names;
}

RecordOutcome record_device_send(int product_code, const fs::path& project, const std::string& address,
                                 const std::vector<std::string>& files_sent, const std::string& status) {
    RecordOutcome outcome;
    DeviceSend send;
    send.time = current_time_text();
    send.user = current_user();
    send.address = address;
    send.product_code = product_code;
    send.status = status;
    // A file that cannot be read ends the recording: no entry is written and the outcome's version
    // is left unset.
    for (const std::string& name : files_sent) {
        const Result<std::string> bytes = read_whole_file(project / name);
        if (!bytes) {
            outcome.notice = "The update is not recorded in the device log: " + bytes.failure().message;
            return outcome;
        }
        send.files.push_back({name, sha256_hex(*bytes), bytes->size()});
    }
    send.version = version_holding(read_history(project), send.files);
    // No recorded version holds these exact files, so the configuration is recorded now as a
    // compile version. If that recording fails, its version, and so the entry's, is whatever
    // record_version left unset.
    if (send.version == 0) {
        const RecordOutcome recorded = record_version(product_code, project, "Update Device", VersionKind::compile);
        send.version = recorded.version;
        outcome.notice = recorded.notice;
    }
    std::error_code ec;
    fs::create_directories(devices_folder(project), ec);
    const std::vector<int> numbers = entry_numbers(project);
    // The new number follows the highest existing one: entries 1, 2 and 5 give 6.
    send.number = numbers.empty() ? 1 : numbers.back() + 1;
    const Status written =
        write_file_atomically(devices_folder(project) / (std::to_string(send.number) + ".xml"), entry_text(send));
    if (!written) {
        // A notice from recording the version is kept, and this one is added after a newline.
        outcome.notice += (outcome.notice.empty() ? "" : "\n") +
                          std::string("The update is not recorded in the device log: ") + written.message();
        return outcome;
    }
    // The version is reported only once the entry is on disk.
    outcome.version = send.version;
    return outcome;
}

DeviceLog read_device_log(const fs::path& project) {
    DeviceLog log;
    for (int number : entry_numbers(project)) {
        const fs::path file = devices_folder(project) / (std::to_string(number) + ".xml");
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_file(file.c_str());
        const pugi::xml_node root = document.child("Sent");
        Result<std::vector<VersionFile>> files = read_file_entries(root);
        // The entry becomes a problem when the XML does not parse, has no Sent root, carries a
        // number other than its file name, or has unreadable file entries. Only a parse failure
        // adds the parser's description.
        if (!parsed || !root || root.attribute("number").as_int() != number || !files) {
            log.problems.push_back("Entry " + std::to_string(number) + " of the device log cannot be read" +
                                   (parsed ? std::string() : std::string(": ") + parsed.description()));
            continue;
        }
        DeviceSend send;
        send.number = number;
        send.time = root.attribute("time").value();
        send.user = root.attribute("user").value();
        send.address = root.attribute("address").value();
        send.product_code = root.attribute("product_code").as_int();
        send.version = root.attribute("version").as_int();
        send.status = root.attribute("status").value();
        send.files = std::move(*files);
        log.sends.push_back(std::move(send));
    }
    return log;
}

std::map<std::string, DeviceSend> last_sent_per_address(const DeviceLog& log) {
    std::map<std::string, DeviceSend> last;
    for (const DeviceSend& send : log.sends) {
        const auto found = last.find(send.address);
        // A later run replaces the stored one when it succeeded or when the stored one failed. For
        // one address, ok 1 then failed 2 keeps 1; failed 1 then failed 2 keeps 2; ok 1, failed 2,
        // ok 3 keeps 3. This relies on sends being in log order.
        if (found == last.end() || send.succeeded() || !found->second.succeeded()) last[send.address] = send;
    }
    return last;
}

std::string device_send_text(const DeviceSend& send) {
    return std::to_string(send.number) + "\t" + send.time + "\t" + send.user + "\t" + send.address + "\tproduct " +
           std::to_string(send.product_code) + "\tversion " + std::to_string(send.version) + "\t" + send.status;
}

}  // namespace braidor::project
