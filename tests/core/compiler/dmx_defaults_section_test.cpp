// The DMX default section: one byte per channel in channel order, compared
// whole with images worked out by hand.

#include <gtest/gtest.h>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;

// Tests that each row of DMX_Default_Values.xml fills one channel byte, in row order, in the bank
// compiled for product code 22 (and 29 in the last test). Each bank is a 2048-byte block followed
// by the 512-byte section. The cases cover decimal, "$" and "0x" hexadecimal, values that are
// missing or unreadable, numbers outside a byte, a full table, and rows past channel 512. They
// also check that the section keeps its size when the DMX parameters change.
constexpr std::size_t kBlock = 2048, kChannels = 512;

// Wraps each attribute string in a self-closing Row element under the DMX_Default_Values root.
// With no rows the root is empty, which still yields a section of all zeros.
std::string dmx_file(const std::vector<std::string>& rows) {
    std::string xml = "<DMX_Default_Values>\n";
    for (const std::string& attributes : rows) xml += "  <Row " + attributes + "/>\n";
    return xml + "</DMX_Default_Values>\n";
}

// Drops the leading block and keeps only the channel bytes. The bank must be at least kBlock bytes
// long, which is why the first test asserts the size before calling this.
Bytes section_of(const Bytes& bank) {
    return Bytes(bank.begin() + static_cast<std::ptrdiff_t>(kBlock), bank.end());
}

TEST(DmxDefaultsSection, ValuesWorkedOutByHand) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<std::uint8_t> first;  // the leading bytes; the rest stay zero
    };
    const Case cases[] = {
        {"no rows", {}, {}},
        {"values in channel order, hexadecimal, largest",
         {"Default_Value=\"1\" Mnemonic=\"a\"", "Default_Value=\"$10\"", "Default_Value=\"0xFF\"",
          "Default_Value=\"255\""},
         {1, 0x10, 0xFF, 0xFF}},
        {"missing or unreadable values give 0",
         {"Mnemonic=\"x\"", "Default_Value=\"\"", "Default_Value=\"high\"", "Default_Value=\" 9 \""}, {0, 0, 0, 9}},
        {"the low byte of a larger number", {"Default_Value=\"258\"", "Default_Value=\"-1\""}, {2, 0xFF}},
    };
    for (const Case& c : cases) {
        test::Project project;
        project.write("DMX_Default_Values.xml", dmx_file(c.rows));
        // Starts from 512 zeros and overlays only the listed leading bytes. For example, "the low
        // byte of a larger number" expects 2 and 0xFF followed by 510 zeros.
        Bytes expected(kChannels, 0);
        std::copy(c.first.begin(), c.first.end(), expected.begin());
        const Bytes bank = project.bank(22, "bank.bin");
        // ASSERT returns from the whole test, so a size mismatch stops the remaining cases as well
        // as this one.
        ASSERT_EQ(bank.size(), kBlock + kChannels) << c.what;
        EXPECT_EQ(section_of(bank), expected) << c.what;
    }
}

TEST(DmxDefaultsSection, FullTableAndRowsBeyondTheLastChannel) {
    // 512 rows fill the table exactly; 515 rows check that the three extra rows are ignored rather
    // than extending the section.
    for (std::size_t rows : {kChannels, kChannels + 3}) {
        std::vector<std::string> lines;
        Bytes expected;
        for (std::size_t i = 0; i < rows; ++i) {
            // Values wrap at 256, so channel 300 expects 44 and both halves of the table repeat 0
            // to 255.
            lines.push_back("Default_Value=\"" + std::to_string(i % 256) + "\"");
            if (i < kChannels) expected.push_back(static_cast<std::uint8_t>(i % 256));
        }
        test::Project project;
        project.write("DMX_Default_Values.xml", dmx_file(lines));
        EXPECT_EQ(section_of(project.bank(22, "bank.bin")), expected) << rows;
    }
}

TEST(DmxDefaultsSection, AllChannelsAreWrittenWhateverTheChannelCountInEitherImage) {
    test::Project project;
    project.write_parameters({{"DMX_TYPE", "1"}, {"PROFINET_NB_IN", "2"}});
    project.write("DMX_Default_Values.xml", dmx_file({"Default_Value=\"5\"", "Default_Value=\"6\"",
                                                      "Default_Value=\"7\""}));
    const Bytes section = section_of(project.bank(22, "bank.bin"));
    ASSERT_EQ(section.size(), kChannels);
    // The third row lands on channel index 2, so row order alone decides the channel.
    EXPECT_EQ(section[2], 7);
    EXPECT_EQ(project.bank(29, "bank2.bin"), section);  // the second image of product code 29 holds it alone
}

}  // namespace
}  // namespace braidor::compiler
