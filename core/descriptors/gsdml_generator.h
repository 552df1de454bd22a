#pragma once
// Writing a project's GSDML file: read the generation values, fill in the
// template of the variant and write the file whole.

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "common/result.h"

namespace braidor::descriptors {

// Whether the variant of a product code has a GSDML file at all.
bool has_gsdml(int product_code);

// The file's bytes for the project; nothing is written.
Result<std::string> generate_gsdml(int product_code, const app::ProjectFiles& files);

// Where the file goes: the folder of the file chosen in the save dialog and
// the composed name (the name typed in the dialog is not used).
std::filesystem::path gsdml_target(const std::filesystem::path& chosen_file, const std::string& composed_name);

// Generates and writes the file whole (through a temporary file and a
// rename); on failure no file is written or replaced.
Status write_gsdml(int product_code, const app::ProjectFiles& files, const std::filesystem::path& target);

}  // namespace braidor::descriptors
