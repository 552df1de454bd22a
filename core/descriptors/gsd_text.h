#pragma once
// Reading GSD keyword text as a configuration tool does: lines ending in
// CR LF, ";" comments outside quotes, "\" continuing a line, and the
// "Keyword = value" statements after "#Profibus_DP"; and the value forms
// (numbers, quoted texts, value sets). Used by the checks of gsd_check.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace braidor::descriptors {

// One keyword line (continuation lines joined, comment removed).
struct GsdStatement {
    int line = 0;         // where it starts, from 1
    std::string keyword;  // before "=", trimmed; the whole line when there is none
    std::string value;    // after "=", trimmed
    bool has_value = false;
};

struct GsdText {
    std::vector<GsdStatement> statements;  // those after "#Profibus_DP"
    std::vector<std::string> problems;     // of the lines themselves ("line n: ...")
};

GsdText read_gsd_text(std::string_view bytes);

std::string gsd_lower(std::string_view text);

// A whole unsigned number, decimal or "0x" hexadecimal.
std::optional<std::int64_t> gsd_number(std::string_view text);
// The same with an optional leading "-".
std::optional<std::int64_t> gsd_signed_number(std::string_view text);

// The quoted text at the start of value. With rest, what follows the text
// goes there; without, nothing may follow it.
std::optional<std::string> gsd_leading_text(std::string_view value, std::string_view* rest = nullptr);

// The parts between separators, each trimmed.
std::vector<std::string_view> gsd_split(std::string_view text, char separator);

// Allowed values written as "low-high" or as a list "a,b,c".
struct GsdValueSet {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::vector<std::int64_t> listed;  // empty for a range

    bool contains(std::int64_t value) const;
    std::vector<std::int64_t> values() const;  // every value (a range of up to 4096 values)
};
std::optional<GsdValueSet> gsd_value_set(std::string_view text);

}  // namespace braidor::descriptors
