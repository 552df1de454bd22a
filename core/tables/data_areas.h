#pragma once
// The sizes of the converter's PROFINET data areas as the table windows read
// them from the parameter file each time they are shown.

#include <cstdint>
#include <string>
#include <string_view>

namespace braidor::tables {

struct TableContext;

// Table limits set by read_data_areas.
inline constexpr std::string_view kAreaInLimit = "nb_in";    // PROFINET_NB_IN
inline constexpr std::string_view kAreaOutLimit = "nb_out";  // PROFINET_NB_OUT

struct DataAreas {
    std::int64_t in = 0;
    std::int64_t out = 0;
};

// PROFINET_NB_IN and PROFINET_NB_OUT; fallback for each when the file, the
// element or a number is missing.
DataAreas read_data_areas(const std::string& parameter_file, std::int64_t fallback);
// The same, stored as the table limits nb_in and nb_out.
void set_data_area_limits(TableContext& context, const std::string& parameter_file, std::int64_t fallback);

}  // namespace braidor::tables
