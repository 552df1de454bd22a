/*
 * Checks check_long_frame against one well-formed long telegram and against copies that each break
 * a single rule. Every case expects either acceptance or a refusal whose message contains a given
 * fragment. The file also checks the single acknowledgement byte E5h and the hex text parser that
 * reads telegrams from text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/mbus/telegram_builder.h"
#include "mbus/frame.h"

namespace braidor::mbus {
namespace {

using test::ByteList;

TEST(LongFrameCheck, AcceptsOnlyWellFormedFrames) {
    const ByteList good = test::telegram({0x01, 0x78, 0x07});
    // Each copy differs from good in one byte only, so each case breaks exactly one rule.
    auto changed = [&](std::size_t index, std::uint8_t value) {
        ByteList frame = good;
        frame[index] = value;
        return frame;
    };
    // A telegram without records is 21 bytes long and is refused with a message naming that size.
    ByteList shortest = test::telegram({});
    ByteList one_more = good;
    one_more.insert(one_more.end() - 2, 0x00);  // same checksum, one byte more than L says
    struct Case {
        const char* name;
        ByteList frame;
        const char* message;  // part of the refusal; empty when accepted
    };
    const Case cases[] = {
        {"good", good, ""},
        {"empty", {}, "empty"},
        {"short frame", {0x10, 0x7B, 0x05, 0x80, 0x16}, "starts with 10h"},
        {"21 bytes: a header without records", shortest, "has 21 bytes"},
        {"second start byte", changed(3, 0x69), "byte 3"},
        {"length fields differ", changed(2, static_cast<std::uint8_t>(good[2] + 1)), "length fields differ"},
        {"length field against the frame", one_more, "says 18 bytes of user data, the frame holds 19"},
        {"stop byte", changed(good.size() - 1, 0x17), "stop byte"},
        {"checksum", changed(good.size() - 2, static_cast<std::uint8_t>(good[good.size() - 2] + 1)), "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Status status = check_long_frame(c.frame);
        // An empty fragment marks a case that must be accepted.
        if (*c.message == '\0') {
            EXPECT_TRUE(status.ok()) << status.message();
        } else {
            ASSERT_FALSE(status.ok());
            EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
        }
    }
    EXPECT_TRUE(is_single_ack(ByteList{0xE5}));
    EXPECT_FALSE(is_single_ack(ByteList{0xE5, 0xE5}));
}

TEST(HexText, IgnoresWhitespaceAndCaseAndRefusesTheRest) {
    // Pairs may be split by spaces, tabs and line breaks, and digits of either case give the same
    // byte.
    const auto bytes = parse_hex_bytes(" 68 0a\r\n0A68 \t e5\n ");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, (ByteList{0x68, 0x0A, 0x0A, 0x68, 0xE5}));
    EXPECT_TRUE(parse_hex_bytes("").ok());
    // A lone digit, a non-hex character and a 0x prefix are each refused.
    for (const char* bad : {"68 0", "68 0G", "0x68"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parse_hex_bytes(bad).ok());
    }
}

}  // namespace
}  // namespace braidor::mbus
