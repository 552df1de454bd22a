#pragma once
// Value operations shared by the table windows and the compiler's table
// encoders: dotted addresses, the Format SNMP items, identifiers.

#include <array>
#include <cstdint>
#include <string_view>

namespace braidor::tables {

struct ParsedIpAddress {
    std::array<std::uint8_t, 4> bytes{};
    bool error = false;
};

// Parse_IP_Address: four parts split at "." (the fourth is the whole rest),
// each an integer 0 ... 255. A bad part becomes 0 and sets the error flag;
// the other parts are still filled. An empty text is an error.
ParsedIpAddress parse_ip_address(std::string_view text);

// Format_SNMP_Code: the index 0 ... 9 of a Format SNMP item, compared without
// regard to case; any other text gives 0.
int format_snmp_code(std::string_view text);

// Check_Identifier: true when the text is NOT an identifier (an error): every
// character must be a digit or an ASCII letter, and with first_lower the
// first a lower-case ASCII letter. An empty text passes.
bool check_identifier(std::string_view text, bool first_lower);

}  // namespace braidor::tables
