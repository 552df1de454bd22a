#pragma once
// Small text operations shared by the readers: trimming, case, numbers as
// the user types them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace braidor {

// Trims blanks and control characters (every byte up to 0x20) at both ends.
std::string_view trim_view(std::string_view text);
std::string trim(std::string_view text);

std::string to_upper_ascii(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);

// A whole decimal integer with an optional sign ("007" is 7). No blanks.
std::optional<std::int64_t> parse_decimal(std::string_view text);

// Integer input as the windows accept it: decimal, or hexadecimal with a
// "$" or "0x"/"0X" prefix. No blanks.
std::optional<std::int64_t> parse_integer(std::string_view text);

// A value as a CSV field: as it is, or quoted (quotes doubled) when it holds
// a ";", a quote or a line break.
std::string csv_field(std::string_view value);

}  // namespace braidor
