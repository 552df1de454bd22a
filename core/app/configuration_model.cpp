/*
 * Reads, writes and checks a small XML record in a project folder that names the product code the
 * configuration belongs to. read_model_record turns the file into one of three states. The
 * checking and listing functions each map those states to their own outcome, and a missing record
 * counts as the running model in each of them. folder_stamp takes the names, sizes and change
 * times of the project and bin files, so two stamps taken before and after can be compared.
 */
#include "app/configuration_model.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>

#include "app/configurations.h"
#include "app/project_files.h"
#include "app/variant.h"
#include "common/atomic_file.h"
#include "common/text.h"
#include "common/xml_file.h"

namespace braidor::app {
namespace fs = std::filesystem;
namespace {

constexpr const char* kRoot = "Configuration_Model";
constexpr const char* kProductCode = "productcode";
// Written for people who open the file; the product code alone decides.
constexpr const char* kSoftwareCode = "softwarecode";

fs::path record_path(const fs::path& project) { return project / kModelRecordName; }

std::string quoted(const fs::path& project) { return "\"" + project.filename().string() + "\""; }

}  // namespace

ModelRecord read_model_record(const fs::path& project) {
    ModelRecord record;
    pugi::xml_document doc;
    const XmlLoad load = load_xml_file(record_path(project), doc);
    // A missing file keeps the default state; every later return reports the record as unreadable.
    if (load.state == XmlLoadState::missing) return record;
    record.state = ModelRecordState::unreadable;
    if (load.state == XmlLoadState::malformed) {
        record.problem = load.message;
        return record;
    }
    const std::string text = child_text(document_root(doc), kProductCode);
    // The text is trimmed, so " 3102 " is accepted. The range is checked before the cast to int.
    const auto code = parse_decimal(trim_view(text));
    if (!code || *code < 0 || *code > 65535 || !is_known_product_code(static_cast<int>(*code))) {
        // Empty text gets its own message; any other rejected text is quoted back in the problem.
        record.problem = text.empty() ? "it names no product code"
                                      : "it names the product code \"" + text + "\", which is not in the variant table";
        return record;
    }
    record.state = ModelRecordState::recorded;
    record.product_code = static_cast<int>(*code);
    return record;
}

std::string model_record_text(int product_code) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_child(kProductCode).text().set(product_code);
    root.append_child(kSoftwareCode).text().set(std::string(variant_for(product_code).software_code).c_str());
    std::ostringstream out;
    // The output has no declaration line and uses two-space indentation; it is the exact text that
    // write_model_record stores.
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

Status write_model_record(const fs::path& project, int product_code) {
    return write_file_atomically(record_path(project), model_record_text(product_code));
}

std::string model_name(int product_code) {
    const Variant variant = variant_for(product_code);
    if (!variant.known()) return "product code " + std::to_string(product_code);
    return std::string(variant.software_code) + " (" + std::string(variant.title_name) + ")";
}

Status check_configuration_model(const fs::path& project, int running_code) {
    const ModelRecord record = read_model_record(project);
    switch (record.state) {
        case ModelRecordState::missing:
            return {};
        // An unreadable record refuses the work instead of being overwritten. The message tells
        // the user that removing the file makes the configuration count as the running model's.
        case ModelRecordState::unreadable:
            return Failure{-1, "The model record " + record_path(project).string() + " of " + quoted(project) +
                                   " cannot be read (" + record.problem +
                                   "); nothing was done. Remove it to take the configuration as one of " +
                                   model_name(running_code) + "."};
        case ModelRecordState::recorded:
            break;
    }
    if (record.product_code == running_code) return {};
    return Failure{-1, quoted(project) + " was made for " + model_name(record.product_code) +
                           "; the configurator is set for " + model_name(running_code) + "."};
}

std::optional<int> configuration_model(const fs::path& project, int running_code) {
    const ModelRecord record = read_model_record(project);
    switch (record.state) {
        case ModelRecordState::missing: return running_code;
        case ModelRecordState::unreadable: return std::nullopt;
        case ModelRecordState::recorded: return record.product_code;
    }
    // Reached only for a value outside the three enumerators; it is treated like an unreadable
    // record.
    return std::nullopt;
}

Status record_model_if_missing(const fs::path& project, int running_code) {
    const ModelRecord record = read_model_record(project);
    // Only a missing record is written. A record of another model or an unreadable one goes
    // through check_configuration_model, which returns its refusal and leaves the file as it is.
    if (record.state == ModelRecordState::missing) return write_model_record(project, running_code);
    return check_configuration_model(project, running_code);
}

FolderStamp folder_stamp(const fs::path& project) {
    FolderStamp stamp;
    // The project folder comes first, then bin. Bin entries get a "bin/" prefix so that one name
    // in both folders gives two distinct entries.
    for (const bool in_bin : {false, true}) {
        const fs::path folder = in_bin ? bin_folder(project) : project;
        std::error_code ec;
        // A missing folder, or an error during listing, ends that folder's part with what was
        // gathered so far.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code file_ec;
            // Sub-folders, bin itself included, are skipped; only regular files count.
            if (!it->is_regular_file(file_ec)) continue;
            const std::uintmax_t size = it->file_size(file_ec);
            const fs::file_time_type changed = it->last_write_time(file_ec);
            stamp.files.push_back({(in_bin ? "bin/" : "") + it->path().filename().string(), size, changed});
        }
    }
    // Sorting by name makes two stamps of unchanged folders compare equal whatever order the
    // listing gave.
    std::sort(stamp.files.begin(), stamp.files.end(),
              [](const FolderStamp::File& a, const FolderStamp::File& b) { return a.name < b.name; });
    return stamp;
}

std::vector<ConfigurationEntry> list_configurations_with_models(const fs::path& configurations, int running_code) {
    std::vector<ConfigurationEntry> entries;
    for (std::string& name : list_configurations(configurations)) {
        ConfigurationEntry entry{std::move(name), {}, true};
        entry.record = read_model_record(configurations / entry.name);
        // A missing record counts as the running model and an unreadable one never does.
        entry.running_model = entry.record.state == ModelRecordState::missing ||
                              (entry.record.state == ModelRecordState::recorded &&
                               entry.record.product_code == running_code);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string listed_model_text(const ConfigurationEntry& entry) {
    switch (entry.record.state) {
        case ModelRecordState::recorded: return model_name(entry.record.product_code);
        case ModelRecordState::missing: return "no model recorded";
        case ModelRecordState::unreadable: return "model record unreadable";
    }
    return {};
}

}  // namespace braidor::app
