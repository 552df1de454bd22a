// Dotted addresses, Format SNMP items and identifiers.

#include <gtest/gtest.h>

#include "tables/value_ops.h"

namespace braidor::tables {
namespace {

TEST(ValueOps, ParseIpAddressFillsWhatItCanAndFlagsTheRest) {
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> bytes;
        bool error;
    };
    const Case cases[] = {
        {"192.168.1.10", {192, 168, 1, 10}, false},
        {"192.168.1.300", {192, 168, 1, 0}, true},
        {"192.168.1", {192, 168, 1, 0}, true},
        {"192.168.1.10.5", {192, 168, 1, 0}, true},
        {"10.x.0.1", {10, 0, 0, 1}, true},
        {"", {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const ParsedIpAddress parsed = parse_ip_address(c.text);
        EXPECT_EQ(parsed.bytes, c.bytes) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

TEST(ValueOps, FormatSnmpCodeIgnoresCase) {
    EXPECT_EQ(format_snmp_code("Byte"), 0);
    EXPECT_EQ(format_snmp_code("int 2 BYTES"), 2);
    EXPECT_EQ(format_snmp_code("Octet String"), 5);
    EXPECT_EQ(format_snmp_code("Float to Int 8 bytes"), 9);
    // Names match regardless of case. A name matching no item gives 0, the same code as Byte.
    EXPECT_EQ(format_snmp_code("Int 16 bytes"), 0);
}

TEST(ValueOps, CheckIdentifierFlagsAnythingButLettersAndDigits) {
    // With true, "Tank2" is flagged but "tank2Level" is not. With false, "Tank2" passes, while an
    // underscore or bytes outside ASCII are flagged.
    EXPECT_FALSE(check_identifier("", true));
    EXPECT_FALSE(check_identifier("tank2Level", true));
    EXPECT_TRUE(check_identifier("Tank2", true));
    EXPECT_FALSE(check_identifier("Tank2", false));
    EXPECT_TRUE(check_identifier("tank_2", false));
    EXPECT_TRUE(check_identifier("caf\xC3\xA9", false));
}

}  // namespace
}  // namespace braidor::tables
