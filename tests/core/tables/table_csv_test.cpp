// CSV export and import of a grid.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"
#include "tables_test_support.h"

namespace braidor::tables::test {
namespace {

// Tests CSV export and import on the Modbus read and write grids. export_csv writes a header of
// shown column titles, then one CRLF line per row, each value ending in a semicolon. import_csv
// parses such text and checks every row. It then fills the grid, or returns a failure naming the
// line and leaves the table as it was. Import either replaces the grid's rows or appends after the
// last used one.
constexpr int R = kModbusReadGrid;
constexpr int W = kModbusWriteGrid;

// Column titles rather than attribute names, in the read grid's shown order, each followed by a
// semicolon.
const char* kHeader = "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n";

// One exported line of a valid Holding Register read row; only Slave ID and NPoint vary.
std::string line(int slave, const std::string& npoint = "10") {
    return "Y;" + std::to_string(slave) + ";Holding Register;0;" + npoint + ";1000;3;0;;N;N;;\r\n";
}

TEST(TableCsv, ExportWritesShownColumnsUpToTheFirstEmptyKeyAndQuotesWhereNeeded) {
    ModbusProject project;
    TableModel model = project.model();
    set_row(model, R, 1, read_row({{"Mnemonic", "tank; \"level\"\nnorth"}}));
    set_row(model, R, 2, read_row({{"Slave_ID", "2"}}));
    set_row(model, R, 4, read_row({{"Slave_ID", "4"}}));
    // Row 3 has no Slave ID, so export stops there and row 4 is left out. The Mnemonic holds a
    // semicolon, quotes and a line break, so it is quoted with each inner quote doubled.
    EXPECT_EQ(export_csv(model, R, project.texts),
              std::string(kHeader) + "Y;1;Holding Register;0;10;1000;3;0;;N;N;\"tank; \"\"level\"\"\nnorth\";\r\n" +
                  line(2));
}

TEST(TableCsv, ExportThenImportGivesTheSameTableFile) {
    for (int code : {4, 18}) {
        ModbusProject project(code);
        project.write_parameters("<SNMP_MapType>0</SNMP_MapType>");
        TableModel model = project.model();
        for (int row = 1; row <= 20; ++row) {
            set_row(model, R, row, read_row({{"Slave_ID", std::to_string(row)}, {"Mnemonic", "a;\"b\""}, {"Format_SNMP", "Byte"}}));
            set_row(model, W, row, write_row({{"Position", std::to_string(row)}, {"Format_SNMP", "Int 2 bytes"}}));
        }
        // Row 5 is disabled and has only two cells set, and it must still survive the round trip.
        set_row(model, R, 5, {{"Enable", "N"}, {"Slave_ID", "999"}});
        const std::string before = table_document_text(model);
        TableModel imported = project.model();
        for (int g : {R, W}) {
            const auto result = import_csv(imported, g, export_csv(model, g, project.texts), ImportMode::replace, project.texts);
            ASSERT_TRUE(result) << result.failure().message;
            EXPECT_EQ(*result, 20);
        }
        EXPECT_EQ(table_document_text(imported), before) << code;
    }
}

TEST(TableCsv, ImportReadsTabsQuotesAndAByteOrderMark) {
    ModbusProject project;
    TableModel model = project.model();
    // The text is tab separated and has its headers in another order, with spelling variants such
    // as PollTime and lower-case swap. It also has a quoted field spanning two lines and a
    // trailing blank line that adds no row.
    const std::string text = "\xEF\xBB\xBF" "Slave ID\tType\tNPoint\tPosition\tPollTime\tMaxError\tAddress\tMnemonic\tswap\n"
                             "7\tInput Register\t2\t4\t50\t0\t100\t\"two\nlines\"\tyes\n\n";
    const auto result = import_csv(model, R, text, ImportMode::replace, project.texts);
    ASSERT_TRUE(result) << result.failure().message;
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "7");
    EXPECT_EQ(cell(model, R, 1, "Mnemonic"), "two\nlines");
    EXPECT_EQ(cell(model, R, 1, "Enable"), "Y");  // missing optional columns take the file defaults
    EXPECT_EQ(cell(model, R, 1, "Swap_Word"), "N");
    EXPECT_EQ(cell(model, R, 1, "Swap"), "Y");  // a spreadsheet's "yes" ticks the box
}

TEST(TableCsv, ImportTakesEveryEncodingASpreadsheetSavesAsUtf8) {
    // A file with one row whose Mnemonic is given in the file's encoding.
    const auto file = [](std::string_view mnemonic) {
        return std::string(kHeader) + "Y;7;Holding Register;0;10;1000;3;0;;N;N;" + std::string(mnemonic) + ";\r\n";
    };
    // Builds UTF-16 text behind its byte order mark by pairing each input byte with a zero byte,
    // which gives the right code units only for characters below 256.
    const auto utf16 = [](std::string_view ascii_and_latin1, bool big_endian) {
        std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii_and_latin1) {
            if (big_endian) out += '\0';
            out += c;
            if (!big_endian) out += '\0';
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string mnemonic;
    };
    // Each expected Mnemonic is the same text in UTF-8: the Windows-1252 and UTF-16 inputs are
    // converted, and behind a UTF-8 mark each malformed byte becomes the replacement character.
    const Case cases[] = {
        {"UTF-8", file("Z\xC3\xA4hler \xE2\x82\xAC"), "Z\xC3\xA4hler \xE2\x82\xAC"},
        {"Windows-1252", file("Z\xE4hler \x80"), "Z\xC3\xA4hler \xE2\x82\xAC"},
        {"UTF-16 LE", utf16(file("Z\xE4hler"), false), "Z\xC3\xA4hler"},
        {"UTF-16 BE", utf16(file("Z\xE4hler"), true), "Z\xC3\xA4hler"},
        {"UTF-8 mark, malformed bytes", "\xEF\xBB\xBF" + file("Z\xE4hler\xC3"), "Z\xEF\xBF\xBDhler\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        ModbusProject project;
        TableModel model = project.model();
        const auto result = import_csv(model, R, c.bytes, ImportMode::replace, project.texts);
        ASSERT_TRUE(result) << c.name << ": " << result.failure().message;
        EXPECT_EQ(cell(model, R, 1, "Slave_ID"), "7") << c.name;
        EXPECT_EQ(cell(model, R, 1, "Mnemonic"), c.mnemonic) << c.name;
    }
}

TEST(TableCsv, ARefusedImportNamesTheLineAndChangesNothing) {
    std::string bad_row7 = kHeader;
    for (int slave = 1; slave <= 6; ++slave) bad_row7 += line(slave, slave == 6 ? "126" : "10");
    std::string too_many = kHeader;
    // slave % 247 + 1 keeps every Slave ID between 1 and 247 while the row count goes past the
    // 512-row limit.
    for (int slave = 1; slave <= 513; ++slave) too_many += line(slave % 247 + 1);
    std::string append_overflow = kHeader;
    // The model below already holds two rows, so append leaves room for 510, and 511 rows are one
    // too many.
    for (int slave = 1; slave <= 511; ++slave) append_overflow += line(slave % 247 + 1);
    struct Case {
        std::string text;
        ImportMode mode;
        std::string message;
    };
    const Case cases[] = {
        {bad_row7, ImportMode::replace, "Error line 7!! [Modbus Read] NPoint must be between 1 and 125"},
        {too_many, ImportMode::replace,
         "The file holds 513 rows, but the table has room for 512 (at most 512 rows): nothing was imported"},
        {append_overflow, ImportMode::append,
         "The file holds 511 rows, but the table has room for 510 (at most 512 rows): nothing was imported"},
        {std::string(kHeader) + line(1) + "Y;;Coil Status;0;1;1;1;0;0;N;N;;\r\n", ImportMode::replace,
         "Error line 3!! the Slave ID is empty"},
        {"Slave ID;Colour;\r\n1;red;\r\n", ImportMode::replace, "Error line 1!! \"Colour\" is not a column of this table"},
        {"Type;\r\nCoil Status;\r\n", ImportMode::replace, "The file has no \"Slave ID\" column"},
        {std::string(kHeader) + "Y;1;Holding Register;0;10;1000;3;0;;N;N;;extra\r\n", ImportMode::replace,
         "Error line 2!! the line has more values than the header has columns"},
    };
    for (const Case& c : cases) {
        ModbusProject project;
        TableModel model = project.model();
        set_row(model, R, 1, read_row({{"Slave_ID", "200"}}));
        set_row(model, R, 2, read_row({{"Slave_ID", "201"}}));
        const std::string before = table_document_text(model);
        const auto result = import_csv(model, R, c.text, c.mode, project.texts);
        ASSERT_FALSE(result) << c.message;
        EXPECT_EQ(result.failure().message, c.message);
        // A refused import leaves the document exactly as it was, whichever line failed.
        EXPECT_EQ(table_document_text(model), before);
    }
}

TEST(TableCsv, AppendGoesAfterTheTableAndReplaceEmptiesIt) {
    ModbusProject project;
    TableModel model = project.model();
    for (int row = 1; row <= 3; ++row) set_row(model, R, row, read_row({{"Slave_ID", std::to_string(100 + row)}}));
    const std::string two = std::string(kHeader) + line(1) + line(2);
    ASSERT_TRUE(import_csv(model, R, two, ImportMode::append, project.texts));
    // Append puts the two rows after the three used ones, in rows 4 and 5. Replace then clears the
    // grid first and leaves two rows, while the write grid stays empty.
    EXPECT_EQ(model.used_rows(R), 5);
    EXPECT_EQ(cell(model, R, 3, "Slave_ID"), "103");
    EXPECT_EQ(cell(model, R, 4, "Slave_ID"), "1");
    ASSERT_TRUE(import_csv(model, R, two, ImportMode::replace, project.texts));
    EXPECT_EQ(model.used_rows(R), 2);
    EXPECT_EQ(cell(model, R, 3, "Slave_ID"), "");
    EXPECT_EQ(model.used_rows(W), 0);
}

}  // namespace
}  // namespace braidor::tables::test
