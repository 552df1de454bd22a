#pragma once
// What the records of a history share: numbered record files ("12.xml") in a
// folder, the list of files a record names, and the record's text.

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "common/result.h"
#include "project/history.h"

namespace braidor::project {

// A name of one file in a folder: no folder part, not "." or "..".
bool is_plain_file_name(std::string_view name);

// The numbers of the records "N.xml" in folder, ascending; other names
// (temporary files, records being written) are passed over.
std::vector<int> record_numbers_in(const std::filesystem::path& folder);

// One <File name size sha256> child of parent per file.
void append_file_entries(pugi::xml_node parent, const std::vector<VersionFile>& files);

// The <File> children of parent; a name that points outside the
// configuration or its bin folder, a hash or a size that is not one is a
// failure.
Result<std::vector<VersionFile>> read_file_entries(pugi::xml_node parent);

std::string record_document_text(const pugi::xml_document& document);

}  // namespace braidor::project
