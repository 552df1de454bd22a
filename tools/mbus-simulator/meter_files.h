#pragma once
// Simulated meters from telegram files: each file is one meter and holds
// its answer telegrams as hexadecimal text, one after another, separated by
// blank lines. The meter's primary address and identification number are
// those of its first telegram.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "converter_model.h"

namespace braidor::mbus::sim {

Result<SimMeter> meter_from_text(std::string_view text, std::string name);

struct LoadedMeters {
    std::vector<SimMeter> meters;
    std::vector<std::string> skipped;  // "file: why"
};

// Each path is a telegram file or a folder whose *.hex files are read in
// name order. Files that hold no valid long frame are skipped and named.
// With `assign_addresses` the meters get primary addresses 1, 2, ... in
// load order instead of their telegrams' own.
LoadedMeters load_meters(const std::vector<std::filesystem::path>& paths, bool assign_addresses);

}  // namespace braidor::mbus::sim
