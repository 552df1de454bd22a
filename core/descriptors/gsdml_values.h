#pragma once
// The generation values of a GSDML file, read from the project just before
// writing: the module's input and output lengths and the station name.

#include <cstdint>
#include <string>

#include "app/project_files.h"
#include "common/result.h"
#include "descriptors/gsdml_variants.h"

namespace braidor::descriptors {

struct GsdmlValues {
    std::int64_t input_length = 0;   // device to controller
    std::int64_t output_length = 0;  // controller to device
    std::string station_name;
};

// Reads the values of variant from the project's parameter file and frame
// tables. Absent files and keys, and texts that are not numbers, take the
// variant's defaults; a parameter or table file that is not well-formed XML,
// and a byte count that cannot be read where no default applies, are refused.
Result<GsdmlValues> read_gsdml_values(const GsdmlVariant& variant, const app::ProjectFiles& files);

}  // namespace braidor::descriptors
