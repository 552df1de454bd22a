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

namespace braidor::project {

struct ConfigDifference {
    std::string place;  // "PROFINET_IP4", "modbus-read row 3 Slave_ID", "M-Bus network node 2 Address"
    std::string old_value;
    std::string new_value;
    // The place in three parts, for a table of differences: a parameter key,
    // a grid, "M-Bus network" or a bank file and section; the row, node or
    // entry ("3", "node 2 variable 1", "Modbus access entry 4"; may be
    // empty); the attribute or field (empty for a key).
    std::string name;
    std::string row;
    std::string field;
    // The parts spell the place, so the place and values decide.
    bool operator==(const ConfigDifference& other) const {
        return place == other.place && old_value == other.old_value && new_value == other.new_value;
    }
};

// A difference whose place joins its parts with blanks.
ConfigDifference make_difference(std::string name, std::string row, std::string field, std::string old_value,
                                 std::string new_value);

// The differences from project folder a to project folder b, parameter keys
// first, then the tables in their list order, then the M-Bus network. A file
// that cannot be read whole is refused with its name, since comparing what
// could be read would hide differences.
Result<std::vector<ConfigDifference>> compare_configurations(int product_code, const std::filesystem::path& a,
                                                             const std::filesystem::path& b);

// A configuration against its last compiled bank files: the project is
// compiled in memory and every bank file of the bin folder is compared with
// its new image section by section, field by field, through the layouts the
// compile writes with. Old is what the bin folder holds, new what a compile
// would write ("bank.bin main parameter block station_name"). A bank file
// that is missing is one difference; bytes that differ where no field is
// decoded are named by their offset.
Result<std::vector<ConfigDifference>> compare_with_bank_files(int product_code,
                                                              const std::filesystem::path& project);

// PLACE: "OLD" -> "NEW" (a value that comes quoted is not quoted twice)
std::string difference_line(const ConfigDifference& difference);

}  // namespace braidor::project
