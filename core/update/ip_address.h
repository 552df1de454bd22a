#pragma once
// IPv4 addresses as the update window takes them: four octet texts joined
// with ".".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace braidor::update {

using Ipv4Octets = std::array<std::uint8_t, 4>;

// Valid_IP: the text, trimmed, split at its first three "." (each part
// trimmed; the rest after the third "." is octet 4); every octet must be a
// decimal number from 0 to 255. Gives the four octet texts, or nothing.
std::optional<std::array<std::string, 4>> valid_ip(std::string_view text);

// The address of a text that Valid_IP accepts.
std::optional<Ipv4Octets> parse_ipv4(std::string_view text);

// The four texts joined with ".", as the edits give the address.
std::string join_octets(const std::array<std::string, 4>& texts);

}  // namespace braidor::update
