// The little-endian writer and the block framing.

#include <gtest/gtest.h>

#include "compiler/byte_buffer.h"
#include "compiler/parameter_block.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;

Bytes bytes_of(const ByteBuffer& buffer) { return {buffer.bytes().begin(), buffer.bytes().end()}; }

TEST(ByteBuffer, WritesLittleEndianNumbersKeepingOnlyTheLowBytes) {
    ByteBuffer buffer;
    buffer.put_u32(0, 125000);    // 48 E8 01 00
    buffer.put_u16(4, 0x12345);   // too wide: 45 23
    buffer.put_u8(6, 300);        // 2C
    buffer.put_ipv4(7, {192, 168, 0, 5});
    EXPECT_EQ(bytes_of(buffer), (Bytes{0x48, 0xE8, 0x01, 0x00, 0x45, 0x23, 0x2C, 0xC0, 0xA8, 0x00, 0x05}));
    buffer.put_u8(14, 1);  // beyond the end: the gap is zero-filled
    EXPECT_EQ(buffer.size(), 15u);
    EXPECT_EQ(buffer[11], 0);
    EXPECT_EQ(buffer.get_uint(0, 4), 125000u);
}

TEST(ByteBuffer, TextFieldsHoldOneLowBytePerCharacterZeroFilled) {
    ByteBuffer buffer(8, 0xAA);
    buffer.put_text(1, 5, "ab");
    EXPECT_EQ(bytes_of(buffer), (Bytes{0xAA, 'a', 'b', 0, 0, 0, 0xAA, 0xAA}));
    buffer.put_text(1, 5, "abcdefgh");  // longer than the field: stops at its end
    EXPECT_EQ(bytes_of(buffer), (Bytes{0xAA, 'a', 'b', 'c', 'd', 'e', 0xAA, 0xAA}));
    buffer.put_text(0, 3, "\xC3\xA9\xE2\x82\xAC");  // é (U+00E9) and € (U+20AC)
    EXPECT_EQ(buffer[0], 0xE9);
    EXPECT_EQ(buffer[1], 0xAC);
    EXPECT_EQ(buffer[2], 0);
}

TEST(ByteBuffer, AppendsAtTheCurrentLength) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.append_u8(0xC0), 0u);
    EXPECT_EQ(buffer.append_u32(9), 1u);
    EXPECT_EQ(buffer.append_fill(2, 0xFF), 5u);
    EXPECT_EQ(bytes_of(buffer), (Bytes{0xC0, 9, 0, 0, 0, 0xFF, 0xFF}));
}

TEST(ByteBuffer, TextBytesThatStartNoValidSequenceStandForThemselves) {
    ByteBuffer buffer;
    buffer.put_text(0, 4, "\x80" "a\xC3");  // a lone continuation byte, a sequence cut short
    EXPECT_EQ(bytes_of(buffer), (Bytes{0x80, 'a', 0xC3, 0}));
}

TEST(ByteBuffer, RepeatedPatternFollowsTheContent) {
    const Bytes pattern{1, 2, 3};
    for (const std::size_t count : {0u, 1u, 2u, 3u, 5u, 8u}) {
        ByteBuffer buffer;
        buffer.append_u8(0xEE);
        EXPECT_EQ(buffer.append_repeated(pattern, count), 1u);
        Bytes expected{0xEE};
        for (std::size_t i = 0; i < count; ++i) expected.insert(expected.end(), pattern.begin(), pattern.end());
        EXPECT_EQ(bytes_of(buffer), expected) << count << " copies";
    }
}

TEST(BlockChecksum, IsTheUnsignedSumOfTheContentStoredLittleEndian) {
    ParameterRecords records;
    records.set_bytes({RecordId::profibus, 0, 2044}, std::vector<std::uint8_t>{0x48, 0xE8, 0x01});
    ByteBuffer image;
    EXPECT_EQ(write_block(image, 0, records, RecordId::profibus), 2048u);
    EXPECT_EQ(image.size(), 2048u);
    EXPECT_EQ(image.get_uint(2044, 4), 0x131u);
    EXPECT_EQ(Bytes(image.bytes().begin() + 2044, image.bytes().end()), (Bytes{0x31, 0x01, 0x00, 0x00}));

    // Any content byte one higher gives a checksum one higher.
    records.set({RecordId::profibus, 1000, 1}, 1);
    ByteBuffer changed;
    write_block(changed, 0, records, RecordId::profibus);
    EXPECT_EQ(changed.get_uint(2044, 4), 0x132u);

    // 2044 bytes of 0xFF: no carry is lost within 32 bits.
    EXPECT_EQ(block_checksum(std::vector<std::uint8_t>(2044, 0xFF)), 2044u * 255u);
}

TEST(BlockChecksum, BlockGoesAtTheGivenOffsetOfALargerImage) {
    ParameterRecords records;
    ByteBuffer image(10, 0x77);
    EXPECT_EQ(write_block(image, 5, records, RecordId::k64), 5u + 2048u);
    EXPECT_EQ(image[4], 0x77);
    EXPECT_EQ(image.get_uint(5, 4), 250000u);  // K64 bit rate after the reset
}

}  // namespace
}  // namespace braidor::compiler
