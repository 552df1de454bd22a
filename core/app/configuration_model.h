#pragma once
// The converter model a configuration was made for: a small record of its own
// in the configuration's folder (no file of the converter's or of the table
// files' format), written when the configuration is created. A configuration
// without the record (made before configurations remembered their model) is
// taken as the running model's and gets the record at its next save.

#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace braidor::app {

inline constexpr std::string_view kModelRecordName = "Braidor_Model.xml";

enum class ModelRecordState { recorded, missing, unreadable };

struct ModelRecord {
    ModelRecordState state = ModelRecordState::missing;
    int product_code = -1;  // when recorded: a product code of the variant table
    std::string problem;    // when unreadable: why
};

// Reads the record of the project folder. A record that is not well-formed,
// has no product code or names one outside the variant table is unreadable.
ModelRecord read_model_record(const std::filesystem::path& project);
// The record's text, and writing it whole (through a temporary file).
std::string model_record_text(int product_code);
Status write_model_record(const std::filesystem::path& project, int product_code);

// A model as the user knows it: "TK-3102 (PROFINET / M-Bus)"; "product code
// 77" for a code outside the variant table.
std::string model_name(int product_code);

// Whether the configuration in `project` may be worked on with the running
// model: yes when it records that model or records none. Otherwise the one
// message of the refusal, naming the configuration (the folder's name) and
// both models, e.g. "\"m1\" was made for TK-3102 (PROFINET / M-Bus); the
// configurator is set for TK-3130 (PROFINET / Serial)."
Status check_configuration_model(const std::filesystem::path& project, int running_code);

// The model the configuration in `project` belongs to when `running_code` is
// in use: its record's, else running_code; nothing when the record cannot be read.
std::optional<int> configuration_model(const std::filesystem::path& project, int running_code);

// Writes the record of `running_code` when the configuration has none (the
// save of a configuration made without one). A configuration of another
// model, or with an unreadable record, is left as it is and refused.
Status record_model_if_missing(const std::filesystem::path& project, int running_code);

// What tells whether something was saved in a project folder: the names,
// sizes and times of last change of its files and of those in its bin folder.
struct FolderStamp {
    struct File {
        std::string name;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed;
        bool operator==(const File&) const = default;
    };
    std::vector<File> files;  // by name
    bool operator==(const FolderStamp&) const = default;
};
FolderStamp folder_stamp(const std::filesystem::path& project);

// One configuration of the configurations folder with its model.
struct ConfigurationEntry {
    std::string name;
    ModelRecord record;
    bool running_model = true;  // recorded for the running model, or no record
};

// The configurations in the order of list_configurations, each with its record.
std::vector<ConfigurationEntry> list_configurations_with_models(const std::filesystem::path& configurations,
                                                                int running_code);
// What a listing shows beside a name: the recorded model, or "no model
// recorded" / "model record unreadable".
std::string listed_model_text(const ConfigurationEntry& entry);

}  // namespace braidor::app
