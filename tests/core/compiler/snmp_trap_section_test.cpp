// The SNMP trap section: entries compared whole with images worked out by
// hand, which rows become entries, the counts and table addresses in the
// main record, and the tables the compile refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;
using Row = std::vector<std::pair<std::string, std::string>>;

// Each entry is 48 bytes: an 8-byte head, a 4-byte time, two 16-byte texts and a 4-byte address. A
// table holds 256 entries, so 256 × 48 = 12288 bytes, and the write table starts right after the
// read table.
constexpr std::size_t kBlock = 2048, kEntry = 48, kTable = 256 * kEntry;

// Puts read rows under SNMP_Trap_Read and write rows under SNMP_Trap_Write, one self-closing row
// element each, with attributes in the order the Row lists them.
std::string trap_file(const std::vector<Row>& read, const std::vector<Row>& write) {
    auto rows = [](const std::vector<Row>& list) {
        std::string xml;
        for (const Row& row : list) {
            xml += "    <row";
            for (const auto& [name, value] : row) xml += " " + name + "=\"" + value + "\"";
            xml += "/>\n";
        }
        return xml;
    };
    return "<SNMP>\n  <SNMP_Trap_Read>\n" + rows(read) + "  </SNMP_Trap_Read>\n  <SNMP_Trap_Write>\n" + rows(write) +
           "  </SNMP_Trap_Write>\n</SNMP>\n";
}

// A used read row whose expected entry is worked out by hand in each case below.
const Row kRead = {{"Enable", "Y"},      {"Community_Name", "Public"}, {"Type", "Int"},
                   {"On_Change", "Y"},   {"On_Command", "Y"},          {"On_Timer", "N"},
                   {"Time", "500"},      {"Position", "12"},           {"Bit", "3"},
                   {"NumBits", "16"},    {"Description", "Temp"},      {"IP_Address", "192.168.0.10"},
                   {"Conversion", "Float * 10"}};
// Has no Time, IP_Address or trigger attributes, so its expected entry has time 0 and an all-zero
// address.
const Row kWrite = {{"Enable", "Y"},    {"Community_Name", "Private"}, {"Type", "String"}, {"Position", "4"},
                    {"Bit", "0"},       {"NumBits", "2"},              {"Description", "Name"},
                    {"Conversion", "None"}};
// Largest values: texts longer than their fields, an octet out of range.
const Row kLargest = {{"Enable", "Y"},       {"Community_Name", "abcdefghijklmnopqrstuvwxyz"},
                      {"Type", "String"},    {"On_Change", "Y"}, {"On_Command", "Y"}, {"On_Timer", "Y"},
                      {"Time", "4294967295"}, {"Position", "65535"}, {"Bit", "7"}, {"NumBits", "8191"},
                      {"Description", "0123456789ABCDEFGH"}, {"IP_Address", "300.1.2.255"},
                      {"Conversion", "Int * 10"}};

// The resize pads shorter texts with zero bytes and cuts longer ones, so a 26-letter name keeps
// only its first 16 letters.
Bytes text(const std::string& s, std::size_t width) {
    Bytes b(s.begin(), s.end());
    b.resize(width, 0);
    return b;
}

Bytes entry(std::initializer_list<std::uint8_t> head, std::uint32_t time, const std::string& community,
            const std::string& description, std::initializer_list<std::uint8_t> ip) {
    Bytes e(head);
    for (int i = 0; i < 4; ++i) e.push_back(static_cast<std::uint8_t>(time >> (8 * i)));
    for (const Bytes& part : {text(community, 16), text(description, 16)}) e.insert(e.end(), part.begin(), part.end());
    e.insert(e.end(), ip);
    return e;
}

// Reads four bytes low byte first, the same order entry() writes the time in.
std::uint32_t u32_at(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t size) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + size));
}

// The two cases differ only in head bytes 6 and 7, the section start and the table addresses. In
// both, the write table address is the read one plus 0x3000 (kTable), and code 33's addresses sit
// 0x200 above code 20's, matching its 512-byte later start.
TEST(SnmpTrapSection, EntriesWorkedOutByHand) {
    struct Case {
        int product_code;
        std::size_t at;  // where the section starts in image A
        Bytes read, write, largest;
        std::uint32_t read_table, write_table;
    };
    const Case cases[] = {
        // On_Command and the conversion are read for product code 33 ...
        {33, kBlock + 512,
         entry({0x0C, 0, 0x03, 0, 0x10, 0, 0x02, 0x0B}, 500, "Public", "Temp", {0x0A, 0x00, 0xA8, 0xC0}),
         entry({0x04, 0, 0x00, 0, 0x10, 0, 0x00, 0x00}, 0, "Private", "Name", {0, 0, 0, 0}),
         entry({0xFF, 0xFF, 0x07, 0, 0xF8, 0xFF, 0x0A, 0x07}, 0xFFFFFFFF, "abcdefghijklmnop", "0123456789ABCDEF",
               {0xFF, 0x02, 0x01, 0x00}),
         0x68A00, 0x6BA00},
        // ... not for product code 20.
        {20, kBlock,
         entry({0x0C, 0, 0x03, 0, 0x10, 0, 0x00, 0x09}, 500, "Public", "Temp", {0x0A, 0x00, 0xA8, 0xC0}),
         entry({0x04, 0, 0x00, 0, 0x10, 0, 0x00, 0x00}, 0, "Private", "Name", {0, 0, 0, 0}),
         entry({0xFF, 0xFF, 0x07, 0, 0xF8, 0xFF, 0x00, 0x05}, 0xFFFFFFFF, "abcdefghijklmnop", "0123456789ABCDEF",
               {0xFF, 0x02, 0x01, 0x00}),
         0x68800, 0x6B800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product_code);
        test::Project project;
        // A copy of kRead with Enable set to N; it must yield no entry, so kLargest moves up into
        // slot 1.
        Row skipped = kRead;
        skipped[0].second = "N";
        project.write("SNMP_Trap.xml", trap_file({kRead, skipped, kLargest}, {kWrite}));
        // Element 0 of build's result is image A, where the section and the main record are
        // checked.
        const Bytes a = project.build(c.product_code)[0].bytes;
        // Stops the case before slice reads past the end of a short image.
        ASSERT_GE(a.size(), c.at + 2 * kTable);
        EXPECT_EQ(slice(a, c.at, kEntry), c.read);
        EXPECT_EQ(slice(a, c.at + kEntry, kEntry), c.largest);
        EXPECT_EQ(slice(a, c.at + 2 * kEntry, kTable - 2 * kEntry), Bytes(kTable - 2 * kEntry, 0));
        EXPECT_EQ(slice(a, c.at + kTable, kEntry), c.write);
        EXPECT_EQ(slice(a, c.at + kTable + kEntry, kTable - kEntry), Bytes(kTable - kEntry, 0));
        // Offsets 416 and 420 hold the used read and write counts: 2 read rows (the skipped row
        // not counted) and 1 write row.
        EXPECT_EQ(u32_at(a, 416), 2u);
        EXPECT_EQ(u32_at(a, 420), 1u);
        // Offsets 424 and 428 hold the table addresses, which differ from the offsets of the
        // tables in the image.
        EXPECT_EQ(u32_at(a, 424), c.read_table);
        EXPECT_EQ(u32_at(a, 428), c.write_table);
    }
}

// With no SNMP_Trap.xml written, both tables and both counts stay zero.
TEST(SnmpTrapSection, EmptyAndFullTables) {
    test::Project empty;
    const Bytes a = empty.build(20)[0].bytes;
    EXPECT_EQ(slice(a, kBlock, 2 * kTable), Bytes(2 * kTable, 0));
    EXPECT_EQ(u32_at(a, 416), 0u);
    EXPECT_EQ(u32_at(a, 420), 0u);

    test::Project full;
    // 256 rows fill each table exactly, and for product code 20 the image then ends right at the
    // section's end.
    full.write("SNMP_Trap.xml", trap_file(std::vector<Row>(256, kRead), std::vector<Row>(256, kWrite)));
    const Bytes f = full.build(20)[0].bytes;
    ASSERT_EQ(f.size(), kBlock + 2 * kTable);
    const Bytes read = slice(f, kBlock, kEntry), write = slice(f, kBlock + kTable, kEntry);
    // Every slot must match slot 0, since the rows are identical.
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(slice(f, kBlock + i * kEntry, kEntry), read);
        EXPECT_EQ(slice(f, kBlock + kTable + i * kEntry, kEntry), write);
    }
    EXPECT_EQ(u32_at(f, 416), 256u);
    EXPECT_EQ(u32_at(f, 420), 256u);
}

}  // namespace
}  // namespace braidor::compiler
