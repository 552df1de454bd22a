#pragma once
// Writing a project's GSD file: read the slave's byte counts from the
// parameter file, fill in the template of the variant and write the file
// whole.

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "common/result.h"
#include "descriptors/gsd_writer.h"

namespace braidor::descriptors {

// Whether the variant of a product code has a GSD file at all.
bool has_gsd(int product_code);

// The slave's byte counts from the project's parameter file; an absent key or
// a text that is not a number gives 0. Refused: a product code without a GSD
// file, a project without a parameter file (UI text 336), a parameter file
// that is not well-formed XML, and a byte count outside 0 to 244 (the Set
// Communication window's text of that key).
Result<GsdValues> read_gsd_values(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts);

// The file's bytes for the project; nothing is written.
Result<std::string> generate_gsd(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts);

// Where the file goes: the chosen file, with ".gsd" appended unless its name
// already ends in ".gsd" in any case.
std::filesystem::path gsd_target(const std::filesystem::path& chosen_file);

// Generates and writes the file whole (through a temporary file and a
// rename); on failure no file is written or replaced.
Status write_gsd(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                 const std::filesystem::path& target);

}  // namespace braidor::descriptors
