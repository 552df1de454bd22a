/*
 * Small value routines: parse_ip_address fills four bytes plus an error flag, format_snmp_code
 * maps an item text to its list index, and check_identifier reports whether a text breaks the
 * identifier rules.
 */
#include "tables/value_ops.h"

#include "common/text.h"

namespace braidor::tables {

ParsedIpAddress parse_ip_address(std::string_view text) {
    ParsedIpAddress parsed;
    if (text.empty()) {
        parsed.error = true;
        return parsed;
    }
    std::string_view rest = text;
    // When a dot is missing before the fourth part, rest becomes empty, so the remaining parts are
    // parsed from empty texts; every part is still checked after an error.
    for (int i = 0; i < 4; ++i) {
        std::string_view part = rest;
        if (i < 3) {
            const auto dot = rest.find('.');
            part = rest.substr(0, dot);
            rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
        }
        const auto number = parse_integer(part);
        if (number && *number >= 0 && *number <= 255) {
            parsed.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(*number);
        } else {
            parsed.error = true;
        }
    }
    return parsed;
}

int format_snmp_code(std::string_view text) {
    static constexpr std::string_view kItems[] = {
        "Byte", "Int 1 byte", "Int 2 bytes", "Int 4 bytes", "Int 8 bytes", "Octet String",
        "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes",
    };
    for (int i = 0; i < 10; ++i)
        if (iequals_ascii(text, kItems[i])) return i;
    return 0;
}

bool check_identifier(std::string_view text, bool first_lower) {
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    auto is_lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto is_upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (char c : text)
        if (!is_digit(c) && !is_lower(c) && !is_upper(c)) return true;
    // Reached only when every character is a digit or an ASCII letter; an empty text returns false
    // here.
    return first_lower && !text.empty() && !is_lower(text.front());
}

}  // namespace braidor::tables
