#pragma once
// Comparing two configurations of one product code by name: every key of the
// parameter file, every row and attribute of every table file the product
// code uses, and the M-Bus network (nodes and variables by position, every
// attribute). Values are compared as the windows read them, so a file that
// lacks a key equals one that holds the key's default.

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace braidor::app {

struct ConfigDifference {
    std::string place;  // "PROFINET_IP4", "modbus-read row 3 Slave_ID", "M-Bus network node 2 Address"
    std::string old_value;
    std::string new_value;
    bool operator==(const ConfigDifference&) const = default;
};

// The differences from project folder a to project folder b, parameter keys
// first, then the tables in their list order, then the M-Bus network. A file
// that cannot be read whole is refused with its name, since comparing what
// could be read would hide differences.
Result<std::vector<ConfigDifference>> compare_configurations(int product_code, const std::filesystem::path& a,
                                                             const std::filesystem::path& b);

// PLACE: "OLD" -> "NEW"
std::string difference_line(const ConfigDifference& difference);

}  // namespace braidor::app
