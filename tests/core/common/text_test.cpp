/*
 * Checks parse_integer, which takes decimal or hexadecimal with a "$" or "0x" prefix and nothing
 * else, and decode_text_file. decode_text_file picks the encoding from a byte-order mark, or else
 * keeps valid UTF-8 and reads anything else as Windows-1252. After a UTF-8 mark, each malformed
 * byte becomes a replacement character, so the result is valid UTF-8.
 */
#include <gtest/gtest.h>

#include "common/encoding.h"
#include "common/text.h"

namespace braidor {
namespace {

TEST(IntegerInput, AcceptsDecimalAndBothHexadecimalPrefixes) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Blanks, trailing letters, a bare prefix, a sign after "$" and a value beyond 64 bits give no
    // value; a "+" sign and leading zeros are accepted.
    const Case cases[] = {{"007", 7},     {"-12", -12},   {"$1F", 31},        {"0x1f", 31},
                          {"0XFF", 255},  {"", {}},       {"12a", {}},        {" 1", {}},
                          {"$", {}},      {"0x", {}},     {"$-1", {}},        {"+5", 5},
                          {"99999999999999999999", {}}};
    for (const Case& c : cases) EXPECT_EQ(parse_integer(c.text), c.value) << c.text;
}

TEST(TextFiles, ByteOrderMarkOrValidityChoosesTheEncoding) {
    EXPECT_EQ(decode_text_file("\xEF\xBB\xBFN\xC2\xB0"), "N\xC2\xB0");
    // Both UTF-16 byte orders are built with explicit lengths because their bytes contain NULs.
    EXPECT_EQ(decode_text_file(std::string("\xFF\xFEN\0\xB0\0", 6)), "N\xC2\xB0");
    EXPECT_EQ(decode_text_file(std::string("\xFE\xFF\0N\0\xB0", 6)), "N\xC2\xB0");
    EXPECT_EQ(decode_text_file("N\xC2\xB0"), "N\xC2\xB0");      // valid UTF-8 stays
    EXPECT_EQ(decode_text_file("N\xB0 \x80"), "N\xC2\xB0 \xE2\x82\xAC");  // Windows-1252
    EXPECT_FALSE(is_valid_utf8("\xC2"));                         // cut short
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));                 // surrogate
}

TEST(TextFiles, MalformedBytesAfterAUtf8MarkBecomeReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\xFF" "b", "a" + r + "b"},
        {"a\xC2", "a" + r},                              // cut short at the end
        {"\xC3(", r + "("},                                // continuation missing
        {"\xC0\xAF", r + r},                              // overlong
        {"\xED\xA0\x80", r + r + r},                     // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},            // beyond U+10FFFF
        {"N\xC2\xB0 \xF0\x9F\x98\x80", "N\xC2\xB0 \xF0\x9F\x98\x80"},  // well-formed stays
    };
    for (const auto& c : cases) {
        const std::string decoded = decode_text_file("\xEF\xBB\xBF" + c.bytes);
        EXPECT_EQ(decoded, c.text) << c.bytes;
        // Whatever the input bytes, the decoded text must be valid UTF-8.
        EXPECT_TRUE(is_valid_utf8(decoded)) << c.bytes;
    }
}

}  // namespace
}  // namespace braidor
