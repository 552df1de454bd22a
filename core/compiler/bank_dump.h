#pragma once
// A readable view of a compiled bank file: the blocks and sections of the
// file in the order of the product code's recipe, each with its fields by
// name, read back through the same layouts the compile writes with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"

namespace braidor::compiler {

using DumpedFields = std::vector<std::pair<std::string, std::string>>;  // name, value

struct DumpedEntry {
    std::size_t number = 0;  // 1 ... entries of its part
    DumpedFields fields;
};

// A run of entries of one layout inside a section (a section may hold
// several, e.g. read entries then write entries).
struct DumpedPart {
    std::string name;
    std::size_t entry_count = 0;
    // Entries that differ from an empty table's; the others are left out.
    std::vector<DumpedEntry> entries;
};

struct DumpedSection {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
    DumpedFields fields;             // parameter blocks and single bytes
    std::vector<DumpedPart> parts;   // table sections
    std::string note;                // checksum state, "not decoded", ...
};

struct BankDump {
    std::string file;
    std::size_t size = 0;
    std::vector<DumpedSection> sections;
    std::string problem;  // the file does not have the length its recipe gives
};

// The bank files a product code writes, in writing order.
std::vector<std::string> bank_file_names(int product_code);

// Reads bytes as the bank file `file` of product_code; snmp_map_variable
// decides the parts that depend on the SNMP map. Fails for a file the
// product code does not write.
Result<BankDump> dump_bank_file(int product_code, bool snmp_map_variable, std::string_view file,
                                std::span<const std::uint8_t> bytes);

// The dump as text: one header line per section, one line per field or
// entry.
std::string format_bank_dump(const BankDump& dump);

}  // namespace braidor::compiler
