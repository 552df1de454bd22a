#pragma once
// Writing a project's EDS file: read the PDO and SDO server tables through
// their table models, fill in the template of the variant and write the
// file whole.

#include <filesystem>
#include <string>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "common/result.h"
#include "descriptors/eds_writer.h"

namespace braidor::descriptors {

// Whether the variant of a product code has an EDS file at all.
bool has_eds(int product_code);

// The PDOs and SDO server objects of the project. A missing table file
// gives no rows; every row element of a file counts. A PDO's COB-ID that is
// not a number counts as 0, a Dimension that is not a number as 8. SDO rows
// go into objects, the read page first, in order of first appearance; the
// entries of one sub-index from both pages become one entry (written "rw"
// when either page writes it).
// Refused, with a message that names the file and row: a product code
// without an EDS file; a table file that is not well-formed XML; more than
// kEdsMaxPdos PDOs of one direction or more SDO rows than the window holds;
// a COB-ID, Dimension, Index or SubIndex out of the range the table window
// allows; an Index, SubIndex or N Byte that is not a number; one sub-index
// with two byte counts; sub-index 0 together with other sub-indexes.
Result<EdsValues> read_eds_values(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts);

// Now, local time.
EdsMoment eds_moment_now();

// The file's bytes for the project; nothing is written.
Result<std::string> generate_eds(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                                 const EdsMoment& moment);

// Where the file goes: the chosen file, with ".eds" appended unless its name
// already ends in ".eds" in any case.
std::filesystem::path eds_target(const std::filesystem::path& chosen_file);

// Generates and writes the file whole (through a temporary file and a
// rename); on failure no file is written or replaced.
Status write_eds(int product_code, const app::ProjectFiles& files, const app::UiTextTable& texts,
                 const std::filesystem::path& target, const EdsMoment& moment);

}  // namespace braidor::descriptors
