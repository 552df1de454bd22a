// The Modbus TCP access section: a fixed array of 960 entries, the requests
// first, compared whole with images worked out by hand.

#include <gtest/gtest.h>

#include <map>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::Bytes;
using Row = std::vector<std::pair<std::string, std::string>>;

// Sizes that locate the section: kEntries entries of 32 bytes each, 960 × 32 = 30720 bytes. In the
// product-code-19 bank the section starts at kSnmp + kBlock = 26624, and the row count sits at
// kSnmp + 72.
constexpr std::size_t kBlock = 2048, kSnmp = 24576, kEntries = 960;

// Builds the access file's XML text: one Modbus_Read and one Modbus_Write element under the root,
// each row an empty row element. An empty list still gives the element pair with nothing between.
std::string access_file(const std::vector<Row>& read, const std::vector<Row>& write) {
    const auto rows = [](const std::vector<Row>& list) {
        std::string xml;
        for (const Row& row : list) {
            xml += "<row";
            // Attributes come out in the Row's own order, each value placed between quotes as
            // given, so a row from request keeps its default order with added names last.
            for (const auto& [name, value] : row) xml += " " + name + "=\"" + value + "\"";
            xml += "/>";
        }
        return xml;
    };
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + rows(read) + "</Modbus_Read><Modbus_Write>" +
           rows(write) + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

// A row with every attribute the window writes; changes replace or add values.
Row request(std::map<std::string, std::string> changes = {}) {
    // The defaults describe a holding register read of 10 points; Mnemonic is present but empty.
    Row row = {{"IP_Address", "192.168.0.10"}, {"Port", "502"},     {"Slave_ID", "1"},  {"Type", "Holding Register"},
               {"Address", "100"},            {"NPoint", "10"},    {"PollTime", "1000"}, {"MaxError", "3"},
               {"Position", "0"},             {"Bit", "0"},        {"Swap", "Y"},      {"Swap_Word", "N"},
               {"Mnemonic", ""}};
    // A name found in the defaults is replaced in place and erased from changes, so the next loop
    // appends only names the defaults lack. For example, {{"Port","0"},{"OnChange","Y"}} rewrites
    // Port as the second attribute and adds OnChange last.
    for (auto& [name, value] : row)
        if (auto found = changes.find(name); found != changes.end()) value = found->second, changes.erase(found);
    for (const auto& [name, value] : changes) row.emplace_back(name, value);
    return row;
}

// Copies the 32-byte entry that starts at offset at; the caller must keep at + 32 within the bank.
Bytes entry_at(const Bytes& bank, std::size_t at) {
    return Bytes(bank.begin() + static_cast<std::ptrdiff_t>(at), bank.begin() + static_cast<std::ptrdiff_t>(at + 32));
}

// Reads a little-endian 32-bit value, so the bytes 0x03 0x00 0x00 0x00 at offset give 3.
std::uint32_t u32_at(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// Each case compiles a project holding that one row and checks the whole 960-entry section. The
// first entry must match the hand-made image, every later byte must be zero, and offset 72 of
// bank1.bin must hold a count of 1.
TEST(ModbusTcpAccessSection, EntriesWorkedOutByHand) {
    struct Case {
        const char* what;
        Row row;
        bool write;
        Bytes expected;
    };
    const Case cases[] = {
        {"holding register read",
         request(),
         false,
         {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x03, 0x64, 0x00, 0x0A, 0x00, 0xF6, 0x01,
          0x0A, 0x00, 0xA8, 0xC0, 0,    0,    0,    0,    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x04}},
        {"largest values; port missing gives 502",
         [] {
             // Every change here names an attribute already in the defaults, so nothing is
             // appended and Port is still at index 1 when it is erased below.
             Row r = request({{"IP_Address", "255.254.253.252"}, {"Position", "$FFFF"}, {"Address", "0xFFFF"},
                              {"PollTime", "100000000"}, {"MaxError", "100000000"}, {"Slave_ID", "255"},
                              {"NPoint", "2000"}, {"Type", "Coil Status"}, {"Bit", "7"}, {"Swap_Word", "Y"}});
             r.erase(r.begin() + 1);  // Port
             return r;
         }(),
         false,
         {0xFF, 0xFF, 0x07, 0x00, 0x00, 0xE1, 0xF5, 0x05, 0xFF, 0x01, 0xFF, 0xFF, 0xD0, 0x07, 0xF6, 0x01,
          0xFC, 0xFD, 0xFE, 0xFF, 0,    0,    0,    0,    0x00, 0xE1, 0xF5, 0x05, 0x00, 0x00, 0xFA, 0x0C}},
        {"read of another type: no function code, no bit",
         request({{"Type", "Register"}, {"Bit", "4"}, {"Port", "65535"}, {"Swap", "N"}, {"NPoint", "1"}}),
         false,
         {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x00, 0x64, 0x00, 0x01, 0x00, 0xFF, 0xFF,
          0x0A, 0x00, 0xA8, 0xC0, 0,    0,    0,    0,    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}},
        {"single coil write on change",
         request({{"Type", "Coil Status"}, {"NPoint", "1"}, {"Bit", "3"}, {"OnChange", "Y"}, {"Swap", "N"},
                  {"Force_F16", "N"}, {"Port", "0"}, {"IP_Address", "10.0.0.1"}}),
         true,
         {0x00, 0x00, 0x03, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x05, 0x64, 0x00, 0x01, 0x00, 0x00, 0x00,
          0x01, 0x00, 0x00, 0x0A, 0,    0,    0,    0,    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01}},
        {"single register write forced to 16",
         request({{"NPoint", "1"}, {"Force_F16", "y"}, {"OnChange", "N"}}),
         true,
         {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x10, 0x64, 0x00, 0x01, 0x00, 0xF6, 0x01,
          0x0A, 0x00, 0xA8, 0xC0, 0,    0,    0,    0,    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x04}},
    };
    for (const Case& c : cases) {
        test::Project project;
        // The row goes into the write list when c.write is set and into the read list otherwise;
        // the other list stays empty.
        project.write("ModbusTCPM_SetAccess.xml", c.write ? access_file({}, {c.row}) : access_file({c.row}, {}));
        const Bytes section = project.bank(11, "bank2.bin");
        ASSERT_EQ(section.size(), kEntries * 32) << c.what;
        EXPECT_EQ(entry_at(section, 0), c.expected) << c.what;
        // Unused entries are all zero bytes, so everything after the first 32 bytes must be zero.
        EXPECT_EQ(Bytes(section.begin() + 32, section.end()), Bytes((kEntries - 1) * 32, 0)) << c.what;
        EXPECT_EQ(u32_at(project.bank(11, "bank1.bin"), 72), 1u) << c.what;
    }
}

// An empty table gives an all-zero section and a count of 0. A table of 480 reads and 480 writes
// fills all 960 entries and shows the reads placed before the writes.
TEST(ModbusTcpAccessSection, EmptyAndFullTablesReadRowsFirst) {
    test::Project empty;
    empty.write("ModbusTCPM_SetAccess.xml", access_file({}, {}));
    EXPECT_EQ(empty.bank(11, "bank2.bin"), Bytes(kEntries * 32, 0));
    EXPECT_EQ(u32_at(empty.bank(11, "bank1.bin"), 72), 0u);

    std::vector<Row> reads, writes;
    for (int i = 0; i < 480; ++i) {
        reads.push_back(request({{"Position", std::to_string(i)}}));
        // Write i carries Position 480 + i, so in both halves an entry's position equals its index
        // in the section.
        writes.push_back(request({{"Position", std::to_string(480 + i)}, {"Format_SNMP", "Int 4 bytes"}}));
    }
    test::Project full;
    full.write_parameters({{"SNMP_MapType", "0"}});
    full.write("ModbusTCPM_SetAccess.xml", access_file(reads, writes));
    const Bytes bank = full.bank(19, "bank.bin");
    const std::size_t section = kSnmp + kBlock;
    // 26624 bytes come before the section and the entries take 30720 more, so the bank must be
    // exactly 57344 bytes.
    ASSERT_EQ(bank.size(), section + kEntries * 32);
    EXPECT_EQ(u32_at(bank, kSnmp + 72), 960u);
    // These are the first and last entries of each half: 0 and 479 come from reads, 480 and 959
    // from writes.
    for (std::size_t i : {std::size_t{0}, std::size_t{479}, std::size_t{480}, std::size_t{959}}) {
        EXPECT_EQ(bank[section + 32 * i] | bank[section + 32 * i + 1] << 8, static_cast<int>(i)) << i;
        // Byte 9 holds 3 for the default holding register reads and 16 for the writes. Byte 28 is
        // 0 for the reads, which carry no Format_SNMP, and 3 for the writes, which carry "Int 4
        // bytes".
        EXPECT_EQ(bank[section + 32 * i + 9], i < 480 ? 3 : 16) << i;
        EXPECT_EQ(bank[section + 32 * i + 28], i < 480 ? 0 : 3) << i;  // fixed SNMP map of product code 19
    }
}

TEST(ModbusTcpAccessSection, RowsThatCannotBeEncodedStopTheCompile) {
    std::vector<Row> too_many(481, request());
    // The message names the file, the list and the row counted from 1. The bad Port sits in the
    // second write row, hence Modbus_Write row 2, and an empty IP_Address is reported as missing
    // rather than as a bad address.
    const std::pair<std::string, std::string> cases[] = {
        {access_file(too_many, {}),
         "ModbusTCPM_SetAccess.xml, Modbus_Read row 481: the table holds 481 rows, more than the 480 it can have"},
        {access_file({request({{"IP_Address", "192.168.0.256"}})}, {}),
         "ModbusTCPM_SetAccess.xml, Modbus_Read row 1: IP_Address \"192.168.0.256\" is not an IP address"},
        {access_file({}, {request(), request({{"Port", "70000"}})}),
         "ModbusTCPM_SetAccess.xml, Modbus_Write row 2: Port 70000 does not fit its field (0 ... 65535)"},
        {access_file({request({{"Port", "http"}})}, {}),
         "ModbusTCPM_SetAccess.xml, Modbus_Read row 1: Port \"http\" is not a whole number"},
        {access_file({request({{"IP_Address", ""}})}, {}),
         "ModbusTCPM_SetAccess.xml, Modbus_Read row 1: IP_Address is missing"},
    };
    for (const auto& [file, message] : cases) {
        test::Project project;
        project.write("ModbusTCPM_SetAccess.xml", file);
        // compile_project is called directly, not through project.bank, so that the failed status
        // and its message can be read.
        const auto compiled = compile_project(11, project.files(11));
        ASSERT_FALSE(compiled.ok()) << message;
        EXPECT_EQ(compiled.failure().message, message);
    }
}

}  // namespace
}  // namespace braidor::compiler
