#pragma once
// Writing a project's SNMP MIB module: the objects that the agent publishes
// are read from the project's SNMP access table (or, for the M-Bus agent with
// a fixed SNMP map, from its M-Bus network), the module is filled in and the
// file written whole.

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "common/result.h"
#include "descriptors/mib_writer.h"

namespace braidor::descriptors {

// Whether the variant of a product code has the SNMP MIB step.
bool has_mib(int product_code);

// The read and write lists of the project. A row counts when its Enable
// cell, trimmed and upper-cased, is "Y"; its description is the trimmed
// Description cell, and it is an integer when its Type is "INT" in any
// case. Every row that the file holds is looked at (up to 256 a page),
// whether or not an earlier row has an empty community name, as the
// compiler does. A missing file gives empty lists; a file that is not
// well-formed XML is refused with the parser's message, since a module
// without the configured objects would pass for a complete one.
Result<MibLists> read_mib_lists(int product_code, const app::ProjectFiles& files);

// The file's bytes for the project; nothing is written.
Result<std::string> generate_mib(int product_code, const app::ProjectFiles& files);

// Where the file goes: the chosen file, with ".mib" appended unless its name
// already ends in ".mib" in any case.
std::filesystem::path mib_target(const std::filesystem::path& chosen_file);

// Generates and writes the file whole (through a temporary file and a
// rename); on failure no file is written or replaced.
Status write_mib(int product_code, const app::ProjectFiles& files, const std::filesystem::path& target);

}  // namespace braidor::descriptors
