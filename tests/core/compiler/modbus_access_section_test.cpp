// The Modbus master access section: entries compared whole with images
// worked out by hand, which rows become entries, the counts in the parameter
// blocks, and the rows and tables the compile refuses.

#include <gtest/gtest.h>

#include <map>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Row = std::vector<std::pair<std::string, std::string>>;

// The parameter block size, and the SNMP section that precedes the block for product codes 18 and
// 1018, as the section offsets in the tests show.
constexpr std::size_t kBlock = 2048, kSnmp = 24576;

std::string row_xml(const Row& row) {
    std::string xml = "    <row";
    for (const auto& [name, value] : row) xml += " " + name + "=\"" + value + "\"";
    return xml + "/>\n";
}

std::string access_file(const std::vector<Row>& read, const std::vector<Row>& write) {
    std::string xml = "<EtherNetIP_to_Modbus>\n  <Modbus_Read>\n";
    for (const Row& row : read) xml += row_xml(row);
    xml += "  </Modbus_Read>\n  <Modbus_Write>\n";
    for (const Row& row : write) xml += row_xml(row);
    return xml + "  </Modbus_Write>\n</EtherNetIP_to_Modbus>\n";
}

// A read row with every attribute the window writes; changes replace values.
Row read_row(std::map<std::string, std::string> changes = {}) {
    Row row = {{"Enable", "Y"},    {"Slave_ID", "1"},  {"Type", "Holding Register"}, {"Address", "100"},
               {"NPoint", "10"},   {"PollTime", "1000"}, {"MaxError", "3"},            {"Position", "0"},
               {"Bit", "0"},       {"Swap", "Y"},      {"Swap_Word", "N"},           {"Mnemonic", ""}};
    // A change for an existing attribute replaces its value in place and is erased from the map.
    // This keeps the window's attribute order, and only names not already present get appended
    // afterwards.
    for (auto& [name, value] : row)
        if (auto found = changes.find(name); found != changes.end()) value = found->second, changes.erase(found);
    for (const auto& [name, value] : changes) row.emplace_back(name, value);
    return row;
}

Row write_row(std::map<std::string, std::string> changes = {}) {
    // emplace never overwrites, so a caller's Type or Swap wins over the Coil Status and N
    // defaults.
    changes.emplace("Type", "Coil Status");
    changes.emplace("Swap", "N");
    Row row = read_row(changes);
    // OnChange and Force_F16 are added as N only when the caller gave none, since read_row already
    // appended any given ones.
    if (std::none_of(row.begin(), row.end(), [](const auto& p) { return p.first == "OnChange"; }))
        row.emplace_back("OnChange", "N");
    if (std::none_of(row.begin(), row.end(), [](const auto& p) { return p.first == "Force_F16"; }))
        row.emplace_back("Force_F16", "N");
    return row;
}

// One entry from its fields, in layout order.
Bytes entry(std::uint16_t position, std::uint16_t bit, std::uint32_t poll, std::uint8_t slave, std::uint8_t function,
            std::uint16_t address, std::uint16_t points, std::uint32_t max_errors, std::uint8_t snmp_format,
            std::uint8_t data_bytes, std::uint8_t options) {
    // put writes each value little-endian at its offset and grows the vector. The entry ends at 32
    // bytes with 14 to 23 and 29 left zero; for example, poll 1000 becomes E8 03 00 00 at 4.
    Bytes e;
    test::put(e, {0, 2, position});
    test::put(e, {2, 2, bit});
    test::put(e, {4, 4, poll});
    test::put(e, {8, 1, slave});
    test::put(e, {9, 1, function});
    test::put(e, {10, 2, address});
    test::put(e, {12, 2, points});
    test::put(e, {24, 4, max_errors});
    test::put(e, {28, 1, snmp_format});
    test::put(e, {30, 1, data_bytes});
    test::put(e, {31, 1, options});
    return e;
}

Bytes tail(const Bytes& bank, std::size_t from) { return Bytes(bank.begin() + static_cast<std::ptrdiff_t>(from), bank.end()); }

std::uint32_t u32_at(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Little-endian, matching put; offset + 4 must lie inside bytes.
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

TEST(ModbusAccessSection, OneReadRowGivesTheEntryWorkedOutByHand) {
    test::Project project;
    project.write("ModbusM_SetAccess.xml", access_file({read_row()}, {}));
    // From read_row(): poll 1000 as E8 03, slave 1, function 3 for a holding-register read,
    // address 100, 10 points, MaxError 3 at 24, 20 data bytes (10 registers × 2) and option 0x04
    // from Swap Y.
    const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x03, 0x64, 0x00, 0x0A, 0x00, 0, 0,
                            0,    0,    0,    0,    0,    0,    0,    0,    0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x04};
    const std::vector<BankFile> files = project.build(4);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].bytes.size(), kBlock + 32);
    EXPECT_EQ(tail(files[0].bytes, kBlock), expected);
    // Byte 72 of both records holds the entry count, one here.
    EXPECT_EQ(u32_at(files[0].bytes, 72), 1u);   // main record
    EXPECT_EQ(u32_at(files[1].bytes, 72), 1u);   // K64 record
    // Image 0's stored checksum matches that of its 2048-byte block sealed alone, so the appended
    // entry bytes stay outside the sum.
    EXPECT_EQ(test::stored_checksum(files[0].bytes), test::stored_checksum([&] {
                  Bytes block(files[0].bytes.begin(), files[0].bytes.begin() + kBlock);
                  test::seal_block(block);
                  return block;
              }()));
    EXPECT_EQ(files[2].bytes, expected);  // image C holds the same section
}

TEST(ModbusAccessSection, EntriesOfReadAndWriteRowsWorkedOutByHand) {
    struct Case {
        const char* what;
        Row row;
        bool write;
        Bytes expected;
    };
    // Coils and statuses take one bit each, rounded up to bytes (9 give 2, 1968 give 246), and
    // registers take two bytes (10 give 20). The field keeps only the low byte, so 200 registers
    // store 400 − 256 = 144. Options are 0x04 for Swap, 0x08 for Swap_Word and 0x01 for OnChange.
    // Registers drop Bit, and Type is matched trimmed and case-blind.
    const Case cases[] = {
        {"coil read: bit kept, bytes rounded down", read_row({{"Type", "Coil Status"}, {"NPoint", "9"}, {"Bit", "5"}}),
         false, entry(0, 5, 1000, 1, 1, 100, 9, 3, 0, 2, 0x04)},
        {"input status read", read_row({{"Type", " input status "}, {"NPoint", "16"}, {"Bit", "7"}, {"Swap", "N"}}),
         false, entry(0, 7, 1000, 1, 2, 100, 16, 3, 0, 2, 0)},
        {"input register read: other text, no bit", read_row({{"Type", "Input Register"}, {"Bit", "6"}, {"Swap_Word", "Y"}}),
         false, entry(0, 0, 1000, 1, 4, 100, 10, 3, 0, 20, 0x0C)},
        {"largest values, hexadecimal input",
         read_row({{"Position", "$FFFF"}, {"Address", "0xFFFF"}, {"PollTime", "100000000"}, {"MaxError", "100000000"},
                   {"Slave_ID", "247"}, {"NPoint", "125"}}),
         false, entry(0xFFFF, 0, 100000000, 247, 3, 0xFFFF, 125, 100000000, 0, 250, 0x04)},
        {"register count beyond a byte keeps the low byte", read_row({{"NPoint", "200"}}), false,
         entry(0, 0, 1000, 1, 3, 100, 200, 3, 0, 144, 0x04)},
        {"single coil write", write_row({{"NPoint", "1"}, {"Bit", "3"}, {"OnChange", "Y"}}), true,
         entry(0, 3, 1000, 1, 5, 100, 1, 3, 0, 1, 0x01)},
        {"single coil write forced to 15", write_row({{"NPoint", "1"}, {"Bit", "3"}, {"Force_F16", "y"}}), true,
         entry(0, 3, 1000, 1, 15, 100, 1, 3, 0, 1, 0)},
        {"several coils write", write_row({{"NPoint", "1968"}}), true, entry(0, 0, 1000, 1, 15, 100, 1968, 3, 0, 246, 0)},
        {"single register write", write_row({{"Type", "Holding Register"}, {"NPoint", "1"}, {"Bit", "2"}}), true,
         entry(0, 0, 1000, 1, 6, 100, 1, 3, 0, 2, 0)},
        {"single register write forced to 16",
         write_row({{"Type", "Holding Register"}, {"NPoint", "1"}, {"Force_F16", "Y"}, {"Swap", "Y"}}), true,
         entry(0, 0, 1000, 1, 16, 100, 1, 3, 0, 2, 0x04)},
        {"register write", write_row({{"Type", "Holding Register"}, {"NPoint", "123"}, {"OnChange", "Y"}}), true,
         entry(0, 0, 1000, 1, 16, 100, 123, 3, 0, 246, 0x01)},
        {"optional attributes absent",
         Row{{"Slave_ID", "2"}, {"Type", "Holding Register"}, {"Address", "1"}, {"NPoint", "1"}, {"PollTime", "10"},
             {"MaxError", "0"}, {"Position", "4"}, {"Bit", "0"}, {"Mnemonic", "m"}},
         false, entry(4, 0, 10, 2, 3, 1, 1, 0, 0, 2, 0)},
    };
    // Each case gets a fresh project with its row alone in one table, so the entry is the whole
    // tail after the block.
    for (const Case& c : cases) {
        test::Project project;
        project.write("ModbusM_SetAccess.xml",
                      c.write ? access_file({}, {c.row}) : access_file({c.row}, {}));
        EXPECT_EQ(tail(project.bank(4, "bank.bin"), kBlock), c.expected) << c.what;
    }
}

TEST(ModbusAccessSection, EnabledReadRowsComeFirstThenWriteRowsInFileOrder) {
    test::Project project;
    project.write("ModbusM_SetAccess.xml",
                  access_file({read_row({{"Position", "1"}}), read_row({{"Position", "2"}, {"Enable", "N"}}),
                               read_row({{"Position", "3"}, {"Enable", "y"}}), read_row({{"Position", "4"}})},
                              {write_row({{"Position", "5"}}), write_row({{"Position", "6"}, {"Enable", "N"}})}));
    // Rows with Enable N are dropped and y counts as enabled. Write entries follow all read
    // entries, so positions 1, 4 and 5 head the three 32-byte entries, and the count at 72 is 3.
    const Bytes bank = project.bank(25, "bank.bin");
    ASSERT_EQ(bank.size(), kBlock + 3 * 32);
    EXPECT_EQ(bank[kBlock + 0], 1);
    EXPECT_EQ(bank[kBlock + 32], 4);
    EXPECT_EQ(bank[kBlock + 64], 5);
    EXPECT_EQ(u32_at(bank, 72), 3u);
}

TEST(ModbusAccessSection, SnmpFormatOnlyWithTheFixedMapOfProductCode18) {
    const Row row = read_row({{"Format_SNMP", "float to int 2 BYTES"}});
    struct Case {
        int code;
        const char* map_type;
        std::size_t section_at;
        std::uint8_t format;
    };
    // The format byte at 28 gets 7 only for product code 18 with SNMP_MapType 0. Map type 1, code
    // 1018 and code 4 leave it zero, and only codes 18 and 1018 place the block after the SNMP
    // section.
    const Case cases[] = {
        {18, "0", kSnmp + kBlock, 7},
        {18, "1", kSnmp + kBlock, 0},
        {1018, "0", kSnmp + kBlock, 0},
        {4, "0", kBlock, 0},
    };
    for (const Case& c : cases) {
        test::Project project;
        project.write_parameters({{"SNMP_MapType", c.map_type}});
        project.write("ModbusM_SetAccess.xml", access_file({row}, {}));
        const Bytes bank = project.bank(c.code, "bank.bin");
        ASSERT_EQ(bank.size(), c.section_at + 32) << c.code;
        EXPECT_EQ(bank[c.section_at + 28], c.format) << c.code << " map " << c.map_type;
    }
}

TEST(ModbusAccessSection, EmptyAndFullTables) {
    test::Project empty;
    empty.write("ModbusM_SetAccess.xml", access_file({}, {}));
    // An empty table appends nothing to bank.bin and leaves bank2.bin empty.
    EXPECT_EQ(empty.bank(4, "bank.bin").size(), kBlock);
    EXPECT_EQ(empty.bank(4, "bank2.bin").size(), 0u);

    std::vector<Row> reads, writes;
    for (int i = 0; i < 512; ++i) {
        reads.push_back(read_row({{"Position", std::to_string(i)}}));
        writes.push_back(write_row({{"Position", std::to_string(i)}}));
    }
    test::Project full;
    full.write("ModbusM_SetAccess.xml", access_file(reads, writes));
    const Bytes bank = full.bank(18, "bank.bin");
    // 512 reads plus 512 writes fill the table: 1024 entries of 32 bytes after the SNMP section
    // and the block, with the count 1024 at kSnmp + 72.
    ASSERT_EQ(bank.size(), kSnmp + kBlock + 1024 * 32);
    EXPECT_EQ(u32_at(bank, kSnmp + 72), 1024u);
    const std::size_t last = kSnmp + kBlock + 1023 * 32;
    // The last entry is write row 511, a 10-coil write, so function 15 and 2 data bytes.
    EXPECT_EQ(tail(bank, last), entry(511, 0, 1000, 1, 15, 100, 10, 3, 0, 2, 0));
    // For code 18, bank2.bin holds the SNMP section and the entries without the block.
    EXPECT_EQ(full.bank(18, "bank2.bin").size(), kSnmp + 1024 * 32);
}

// Maps each file name in bin to its contents, so the whole folder can be compared before and after
// a compile.
std::map<std::string, Bytes> bin_files(const test::Project& project) {
    std::map<std::string, Bytes> files;
    for (const auto& item : fs::directory_iterator(project.folder() / "bin")) {
        const std::string text = braidor::test::read_file(item.path());
        files[item.path().filename().string()] = Bytes(text.begin(), text.end());
    }
    return files;
}

TEST(ModbusAccessSection, RowsThatCannotBeEncodedStopTheCompileAndKeepTheEarlierFiles) {
    std::vector<Row> too_many;
    // 513 identical rows, one more than the table holds.
    for (int i = 0; i < 513; ++i) too_many.push_back(read_row());
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {access_file(too_many, {}),
         "ModbusM_SetAccess.xml, Modbus_Read row 513: the table holds 513 rows, more than the 512 it can have"},
        {access_file({read_row(), read_row({{"Slave_ID", "one"}})}, {}),
         "ModbusM_SetAccess.xml, Modbus_Read row 2: Slave_ID \"one\" is not a whole number"},
        {access_file({}, {write_row(), write_row(), write_row({{"Address", "65536"}})}),
         "ModbusM_SetAccess.xml, Modbus_Write row 3: Address 65536 does not fit its field (0 ... 65535)"},
        {access_file({read_row({{"Position", "-1"}})}, {}),
         "ModbusM_SetAccess.xml, Modbus_Read row 1: Position -1 does not fit its field (0 ... 65535)"},
        {access_file({Row{{"Slave_ID", "1"}, {"Type", "Coil Status"}, {"NPoint", "1"}}}, {}),
         "ModbusM_SetAccess.xml, Modbus_Read row 1: Position is missing"},
        {access_file({read_row({{"Type", "Coil Status"}, {"Bit", ""}})}, {}),
         "ModbusM_SetAccess.xml, Modbus_Read row 1: Bit is missing"},
    };
    for (const Case& c : cases) {
        test::Project project;
        // A successful first compile fills bin, so the failing one must leave those files exactly
        // as they were. Messages name the table and the 1-based row, and an empty Bit counts as
        // missing.
        ASSERT_TRUE(compile_project(4, project.files(4)).ok());
        const auto before = bin_files(project);
        project.write("ModbusM_SetAccess.xml", c.file);
        const auto compiled = compile_project(4, project.files(4));
        ASSERT_FALSE(compiled.ok()) << c.message;
        EXPECT_EQ(compiled.failure().message, c.message);
        EXPECT_EQ(bin_files(project), before) << c.message;
    }
}

}  // namespace
}  // namespace braidor::compiler
