#pragma once
// The SNMP block of the SNMP variants' readers: protocol versions, SNMPv3
// user and security level, authentication and privacy pass phrases, contact
// and location, gathered into one option word and text fields.

#include <cstdint>
#include <string_view>
#include <vector>

#include "compiler/parameter_records.h"
#include "compiler/parameter_source.h"
#include "compiler/reader_rules.h"

namespace braidor::compiler {

// Option word bits.
inline constexpr std::uint32_t kSnmpVersion1 = 1u << 0;
inline constexpr std::uint32_t kSnmpVersion2 = 1u << 1;
inline constexpr std::uint32_t kSnmpVersion3 = 1u << 2;
inline constexpr std::uint32_t kSnmpAuthentication = 1u << 4;
inline constexpr std::uint32_t kSnmpPrivacy = 1u << 5;
inline constexpr std::uint32_t kSnmpAuthMd5 = 1u << 6;
inline constexpr std::uint32_t kSnmpAuthSha = 1u << 7;
inline constexpr std::uint32_t kSnmpPrivacyDes = 1u << 8;
inline constexpr std::uint32_t kSnmpPrivacyAes = 1u << 9;

void read_snmp_block(const ParameterSource& source, const SnmpTargets& targets, ParameterRecords& records);

// The privacy key in hexadecimal mode: one byte per pair of characters from
// the second character on ("$0A1B" gives 0A 1B); a pair that is not
// hexadecimal gives 0; as many pairs as half the text length, rounded down.
std::vector<std::uint8_t> hexadecimal_privacy_key(std::string_view text);

}  // namespace braidor::compiler
