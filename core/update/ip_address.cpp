/*
 * Checks and splits dotted IPv4 texts: valid_ip trims the text, splits it into four octet texts
 * and checks each with octet_value, parse_ipv4 turns accepted texts into bytes, and join_octets
 * rebuilds the text.
 */
#include "update/ip_address.h"

#include "common/text.h"

namespace braidor::update {
namespace {

// A decimal octet: digits only, 0 to 255 ("007" is 7).
std::optional<std::uint8_t> octet_value(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit, so a long text stops early: "256" fails at its third digit,
        // while leading zeros keep the value small.
        if (value > 255) return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<std::array<std::string, 4>> valid_ip(std::string_view text) {
    std::string_view rest = trim_view(text);
    std::array<std::string, 4> octets;
    for (int i = 0; i < 3; ++i) {
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) return std::nullopt;
        octets[i] = trim(rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    // Extra dots stay in the fourth text, so "1.2.3.4.5" gives "4.5", which octet_value rejects.
    octets[3] = trim(rest);
    for (const std::string& octet : octets)
        if (!octet_value(octet)) return std::nullopt;
    return octets;
}

std::optional<Ipv4Octets> parse_ipv4(std::string_view text) {
    const auto texts = valid_ip(text);
    if (!texts) return std::nullopt;
    Ipv4Octets octets{};
    for (std::size_t i = 0; i < 4; ++i) octets[i] = *octet_value((*texts)[i]);
    return octets;
}

std::string join_octets(const std::array<std::string, 4>& texts) {
    return texts[0] + "." + texts[1] + "." + texts[2] + "." + texts[3];
}

}  // namespace braidor::update
