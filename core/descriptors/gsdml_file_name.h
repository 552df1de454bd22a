#pragma once
// The name of a GSDML file: a fixed first part naming the device, the user's
// part, and a fixed second part with the date the program started.

#include <string>
#include <string_view>

#include "app/variant.h"
#include "common/result.h"

namespace braidor::descriptors {

struct CalendarDate {
    int year = 2000;
    int month = 1;
    int day = 1;
};

// Today's date in local time.
CalendarDate local_today();

// "GSDML-V2.31-Quorvane-" and the variant's hardware code.
std::string gsdml_first_fixed_part(const app::Variant& variant);
// "-", the date as YYYYMMDD, ".xml".
std::string gsdml_second_fixed_part(CalendarDate date);

// The first part, then "_" and the user part when it is not blank (no second
// "_" when it already begins with one; the part itself is kept untrimmed),
// then the second part.
std::string compose_gsdml_file_name(std::string_view first, std::string_view user_part, std::string_view second);

// A user part that would leave the chosen folder or that no file system takes
// in a name (path separators, : * ? " < > |, control characters) is refused.
Status check_gsdml_user_part(std::string_view user_part);

}  // namespace braidor::descriptors
