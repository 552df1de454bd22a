// The Modbus master access table: its checks, its limits from the parameter
// file and its file shape.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tables/table_check.h"
#include "tables/table_file.h"
#include "tables_test_support.h"

namespace braidor::tables::test {
namespace {

// Checks the Modbus master access table that ModbusProject builds for a product code. It covers
// three things: the text written to the table file, the wording and order of the row checks on the
// read and write grids, and the data areas and Format_SNMP column taken from the parameter file.
// Each case starts a fresh project and model and fills rows with set_row. It then either renders
// table_document_text or runs check_table, comparing a failing Status message as a string, with
// empty standing for a pass.
constexpr int R = kModbusReadGrid;
constexpr int W = kModbusWriteGrid;

// With code 4 and one default read row, the cells appear in column order, the empty write page
// collapses to a self-closing element, and the version comment follows the root.
TEST(ModbusMasterTable, TheWorkedExampleIsTheDocumentWritten) {
    ModbusProject project(4);
    TableModel model = project.model();
    set_row(model, R, 1, read_row());
    EXPECT_EQ(table_document_text(model),
              "<EtherNetIP_to_Modbus>\n"
              "  <Modbus_Read>\n"
              "    <row Enable=\"Y\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" "
              "PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"\" />\n"
              "  </Modbus_Read>\n"
              "  <Modbus_Write />\n"
              "</EtherNetIP_to_Modbus>\n"
              "<!--SW_VERSION = 1.817-->\n");
}

// Code 1018 gives the same version and format as code 18. The format check looks for Format_SNMP
// written just before Force_F16. Code 30 writes it even though its column stays hidden in
// MapTypeZeroShowsAndChecksFormatSnmp, so the file shape does not follow the column's visibility.
TEST(ModbusMasterTable, VersionAndFormatColumnFollowTheProductCode) {
    struct Case {
        int code;
        const char* version;
        bool writes_format;
    };
    for (const Case& c : {Case{4, "1.817", false}, Case{25, "1.003", false}, Case{18, "1.700", true},
                          Case{1018, "1.700", true}, Case{30, "1.002", true}}) {
        ModbusProject project(c.code);
        TableModel model = project.model();
        set_row(model, W, 1, write_row({{"Format_SNMP", "Byte"}}));
        const std::string text = table_document_text(model);
        EXPECT_NE(text.find(std::string("SW_VERSION = ") + c.version), std::string::npos) << c.code;
        EXPECT_EQ(text.find("Format_SNMP=\"Byte\" Force_F16=\"N\"") != std::string::npos, c.writes_format) << c.code;
    }
}

// changes override the default read_row() or write_row() cells of row 1 on grid, and message is
// the whole expected error text.
struct CheckCase {
    const char* what;
    int grid;
    Cells changes;
    const char* message;  // empty: passes
};

TEST(ModbusMasterTable, RowChecksInTheirOrder) {
    // The area cases work in byte counts. 2000 input bits fill 250 bytes, so from Position 260
    // they end at byte 509 of the 512-byte area that the Position range 0 to 511 implies, and from
    // 511 they overrun. Ten registers fill 20 bytes, so Position 500 reaches byte 519 and fails,
    // as does the write at 495. $ and 0x mark hexadecimal, and $F7 and 0xFFFF are the top values
    // 247 and 65535.
    const CheckCase cases[] = {
        {"valid read", R, {}, ""},
        {"bit read past the area", R, {{"Type", "Input Status"}, {"NPoint", "2000"}, {"Position", "511"}, {"Bit", "0"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"bit read ending at 509", R, {{"Type", "Input Status"}, {"NPoint", "2000"}, {"Position", "260"}, {"Bit", "0"}}, ""},
        {"coil read of 2000", R, {{"Type", "Coil Status"}, {"NPoint", "2000"}, {"Bit", "0"}}, ""},
        {"register read of 126", R, {{"NPoint", "126"}}, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {"register read past the area", R, {{"Position", "500"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {"bit read without start bit", R, {{"Type", "Coil Status"}, {"Bit", " "}},
         "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
        {"read slave 0", R, {{"Slave_ID", "0"}}, "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
        {"read poll 0", R, {{"PollTime", "0"}}, "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
        {"read position 512", R, {{"Position", "512"}}, "Error row 1!! [Modbus Read] Position must be between 0 and 511"},
        {"hex slave", R, {{"Slave_ID", "$F7"}}, ""},
        {"0x address", R, {{"Address", "0xFFFF"}}, ""},
        {"address 65536", R, {{"Address", "65536"}}, "Error row 1!! [Modbus Read] Address must be between 0 and 65535"},
        {"text max error", R, {{"MaxError", "three"}},
         "Error row 1!! [Modbus Read] Max Error must be between 0 and 100000000"},
        {"no type", R, {{"Type", ""}},
         "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {"slave checked before type", R, {{"Type", ""}, {"Slave_ID", "248"}},
         "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
        {"disabled nonsense", R, {{"Enable", "N"}, {"Slave_ID", "999"}}, ""},
        {"valid write", W, {}, ""},
        {"write broadcast, poll 0", W, {{"Slave_ID", "0"}, {"PollTime", "0"}}, ""},
        {"write input status is a register type", W, {{"Type", "Input Status"}, {"NPoint", "124"}},
         "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
        {"write coils of 1969", W, {{"Type", "Coil Status"}, {"NPoint", "1969"}, {"Bit", "0"}},
         "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
        {"write position 512", W, {{"Position", "512"}},
         "Error row 1!! [Modbus Write] Position must be between 0 and 511"},
        {"write past the area", W, {{"Position", "495"}},
         "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
    };
    for (const CheckCase& c : cases) {
        ModbusProject project;
        TableModel model = project.model();
        set_row(model, c.grid, 1, c.grid == R ? read_row(c.changes) : write_row(c.changes));
        // Non-numeric text such as three gets the range message, Enable N skips every check, and
        // the slave check runs before the type check. The write page accepts slave 0 and poll 0,
        // caps coils at 1968, and treats Input Status like a register type capped at 123.
        const Status checked = check_table(model, project.texts);
        EXPECT_EQ(checked.ok() ? std::string() : checked.message(), c.message) << c.what;
    }
}

// The write row's slave 300 goes unreported behind read row 3's error, so all read rows are
// checked before any write row and only the first failure is returned.
TEST(ModbusMasterTable, TheReadPageIsCheckedBeforeTheWritePageAndRowsInOrder) {
    ModbusProject project;
    TableModel model = project.model();
    set_row(model, W, 1, write_row({{"Slave_ID", "300"}}));
    set_row(model, R, 1, read_row());
    set_row(model, R, 2, read_row());
    set_row(model, R, 3, read_row({{"NPoint", "126"}}));
    EXPECT_EQ(check_table(model, project.texts).message(),
              "Error row 3!! [Modbus Read] NPoint must be between 1 and 125");
}

// MODBUS_MASTER_NB_OUT sets the read area and MODBUS_MASTER_NB_IN the write area. With no file or
// a non-numeric value both stay at 512, and code 30 keeps 1024 for both even with NB_OUT at 100.
TEST(ModbusMasterTable, DataAreaSizesComeFromTheParameterFile) {
    struct Case {
        int code;
        std::string parameters;  // empty: no parameter file
        std::int64_t read, write;
    };
    const Case cases[] = {
        {4, "", 512, 512},
        {4, "<MODBUS_MASTER_NB_OUT>100</MODBUS_MASTER_NB_OUT><MODBUS_MASTER_NB_IN>20</MODBUS_MASTER_NB_IN>", 100, 20},
        {25, "<MODBUS_MASTER_NB_OUT>many</MODBUS_MASTER_NB_OUT>", 512, 512},
        {30, "<MODBUS_MASTER_NB_OUT>100</MODBUS_MASTER_NB_OUT>", 1024, 1024},
    };
    for (const Case& c : cases) {
        ModbusProject project(c.code);
        // An empty string here writes no file at all, unlike the next test, where an empty string
        // writes an empty parameter file.
        if (!c.parameters.empty()) project.write_parameters(c.parameters);
        TableModel model = project.model();
        EXPECT_EQ(model.context().limit(kReadAreaLimit), c.read) << c.parameters;
        EXPECT_EQ(model.context().limit(kWriteAreaLimit), c.write) << c.parameters;
        // The Position list offers one entry per byte of the read area, from 0 to the limit minus
        // one: 100 entries ending at 99 in the second case.
        const auto items = model.list_items(R, model.column_index(R, "Position"));
        ASSERT_EQ(items.size(), static_cast<std::size_t>(c.read));
        EXPECT_EQ(items.back(), std::to_string(c.read - 1));
    }
}

// Of these codes only 18 shows Format_SNMP, and only when SNMP_MapType is 0 or absent from an
// existing file; with no file at all it counts as 1. Showing the column widens the client area by
// 140, from 992 to 1132, and makes an empty format on the write row an error.
TEST(ModbusMasterTable, MapTypeZeroShowsAndChecksFormatSnmp) {
    struct Case {
        int code;
        std::string parameters;  // "-": no parameter file
        bool shown;
        int width;
    };
    const Case cases[] = {
        {18, "<SNMP_MapType>0</SNMP_MapType>", true, 1132},
        {18, "<SNMP_MapType>1</SNMP_MapType>", false, 992},
        {18, "", true, 1132},   // element missing: 0
        {18, "-", false, 992},  // no parameter file: 1
        {30, "<SNMP_MapType>0</SNMP_MapType>", false, 992},
        {4, "<SNMP_MapType>0</SNMP_MapType>", false, 1020},
    };
    for (const Case& c : cases) {
        ModbusProject project(c.code);
        if (c.parameters != "-") project.write_parameters(c.parameters);
        TableModel model = project.model();
        const int format = model.column_index(W, "Format_SNMP");
        EXPECT_EQ(model.column_shown(W, format), c.shown) << c.code << c.parameters;
        EXPECT_EQ(model.descriptor().client_width(model.context()), c.width) << c.code << c.parameters;
        set_row(model, W, 1, write_row({{"Format_SNMP", ""}}));
        const Status checked = check_table(model, project.texts);
        EXPECT_EQ(checked.ok() ? std::string() : checked.message(),
                  c.shown ? "Error row 1!! [Modbus Write] Select a Format SNMP from the list" : "");
    }
}

}  // namespace
}  // namespace braidor::tables::test
