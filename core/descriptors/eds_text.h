#pragma once
// Reading EDS text as a CANopen tool does: lines ending in CR LF in
// Windows-1252, "[Section]" headers, "Key=Value" entries, ";" comment
// lines; section and key names without regard to case; and the number forms
// of the values. Used by the checks of eds_check.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace braidor::descriptors {

struct EdsEntry {
    int line = 0;
    std::string key;  // as written
    std::string value;
};

struct EdsSection {
    int line = 0;
    std::string name;  // as written, without brackets
    std::vector<EdsEntry> entries;

    // The value of a key (any case), or nothing.
    const std::string* find(std::string_view key) const;
};

struct EdsText {
    std::vector<EdsSection> sections;
    std::vector<std::string> problems;  // of the lines themselves ("line n: ...")

    const EdsSection* find(std::string_view name) const;
};

EdsText read_eds_text(std::string_view bytes);

// An integer as EDS values write it: "0x" hexadecimal, a leading 0 octal,
// else decimal, with an optional "-"; with node_id, a "$NODEID+" before (or
// "+$NODEID" after) the number is allowed and counts as 0.
std::optional<std::int64_t> eds_number(std::string_view text, bool node_id = false);

}  // namespace braidor::descriptors
