/*
 * Turns the SNMP keys of a parameter source into one option word and several text fields, writing
 * each value to every target field listed for it in SnmpTargets. Settings build on one another:
 * version 3 enables the user and the security level, and the level enables authentication and
 * privacy, each with its own mode bit.
 */
#include "compiler/snmp_block.h"

#include <algorithm>
#include <charconv>

#include "common/text.h"

namespace braidor::compiler {
namespace {

void put_text(ParameterRecords& records, const std::vector<Target>& targets, const std::string& value) {
    // The same text goes to each target, so one key can fill the matching field in several
    // records.
    for (const Target& target : targets) records.set_text(target.field, value);
}

std::uint8_t hex_pair(std::string_view pair) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(pair.data(), pair.data() + pair.size(), value, 16);
    // Text that is not wholly hexadecimal, such as "G1" or "1-", gives 0; two digits are at most
    // 0xFF, so the cast keeps the whole value.
    if (pair.empty() || error != std::errc{} || end != pair.data() + pair.size()) return 0;
    return static_cast<std::uint8_t>(value);
}

}  // namespace

std::vector<std::uint8_t> hexadecimal_privacy_key(std::string_view text) {
    std::vector<std::uint8_t> key;
    for (std::size_t pair = 0; pair < text.size() / 2; ++pair) {
        // Pairs start at index 1, 3, 5 and so on, skipping the first character: "$GG12" has 5 / 2
        // = 2 pairs, where "GG" gives 0 and "12" gives 0x12.
        const std::size_t start = 2 * pair + 1;
        key.push_back(hex_pair(text.substr(start, 2)));
    }
    return key;
}

void read_snmp_block(const ParameterSource& source, const SnmpTargets& targets, ParameterRecords& records) {
    std::uint32_t options = 0;
    if (source.is_one("SNMP_VERSION1")) options |= kSnmpVersion1;
    if (source.is_one("SNMP_VERSION2")) options |= kSnmpVersion2;
    if (source.is_one("SNMP_VERSION3")) options |= kSnmpVersion3;
    if (options & kSnmpVersion3) {
        put_text(records, targets.user, source.text_or("SNMP_VER3_USER", ""));
        // Trimmed and upper-cased, so " auth priv " matches too; any other level sets neither bit.
        const std::string level = to_upper_ascii(trim_view(source.text_or("SNMP_VER3_SECURITY_LEVEL", "")));
        if (level == "AUTH NOPRIV") options |= kSnmpAuthentication;
        // AUTH PRIV also sets the authentication bit, so the authority block below runs for
        // privacy as well.
        if (level == "AUTH PRIV") options |= kSnmpAuthentication | kSnmpPrivacy;
    }
    if (options & kSnmpAuthentication) {
        put_text(records, targets.authority, source.text_or("SNMP_VER3_AUTHORITY", ""));
        // Compared exactly, with no trimming or case change: any text other than "SHA" selects
        // MD5.
        options |= source.text("SNMP_VER3_AUTHORITY_MODE") == "SHA" ? kSnmpAuthSha : kSnmpAuthMd5;
    }
    if (options & kSnmpPrivacy) {
        options |= source.text("SNMP_VER3_PRIVACY_MODE") == "AES" ? kSnmpPrivacyAes : kSnmpPrivacyDes;
        const std::string privacy = source.text_or("SNMP_VER3_PRIVACY", "");
        // The hexadecimal form is used only with AES; with DES the text is stored as it is.
        if ((options & kSnmpPrivacyAes) && source.is_one("SNMP_VER3_PRIVACY_HEX")) {
            const std::vector<std::uint8_t> key = hexadecimal_privacy_key(privacy);
            // Each target gets at most its field width of key bytes: a 20-byte key going into a
            // 16-byte field keeps its first 16 bytes.
            for (const Target& target : targets.privacy)
                records.set_bytes(target.field, std::span(key).first(std::min<std::size_t>(key.size(), target.field.width)));
        } else {
            put_text(records, targets.privacy, privacy);
        }
    }
    // Contact and location are written whatever the version bits are.
    put_text(records, targets.contact, source.text_or("SNMP_Contact", ""));
    put_text(records, targets.location, source.text_or("SNMP_Location", ""));
    // Written even when no bit is set, so the options field becomes 0 when every SNMP version is
    // off.
    for (const Target& target : targets.options) records.set(target.field, options);
}

}  // namespace braidor::compiler
