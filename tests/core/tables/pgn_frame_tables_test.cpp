// The J1939 and NMEA 2000 receive and transmit tables: column checks, the
// byte rules of a row, the byte budget over the rows, earlier file shapes.

#include <gtest/gtest.h>

#include "tables/pgn_frame_tables.h"
#include "tables/table_file.h"
#include "table_project.h"

namespace braidor::tables::test {
namespace {

// Checks the J1939 and NMEA 2000 receive and transmit frame tables. Each Which value selects,
// through table(), a product code, an app step and a valid row, so the enum order and the order of
// that array must stay the same. Each test builds a TableProject from these, fills grid 0 from the
// valid row via changed(), then compares the project.check text, the written document or the
// loaded cells. The tests cover the file shape and its round trip, the per-row checks in order, a
// byte budget summed over all rows, and the loading of older transmit files that carry T_Type in
// place of the three trigger flags.
enum Which { j1939_rx, j1939_tx, nmea_rx, nmea_tx };

// row passes every check on its own, and its cells follow the table's column order, as
// FileShapeOfEachTable shows.
struct Table {
    int code;
    app::Step step;
    Cells row;  // a valid row
};

// Indexed by Which. The receive rows leave TP_Start and TP_NByte empty, which passes the checks
// and counts in the byte budget as a single frame of 8 bytes.
const Table& table(Which which) {
    static const Table tables[] = {
        {6, app::Step::J1939RecFrame,
         {{"DP", "0"}, {"PGN", "61444"}, {"SA", "0"}, {"TP", "N"}, {"TP_Start", ""}, {"TP_NByte", ""},
          {"Delete", "N"}, {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", "engine"}}},
        {14, app::Step::J1939SendFrame,
         {{"Priority", "6"}, {"DP", "0"}, {"PGN", "65262"}, {"SA", "3"}, {"TP_NByte", "8"}, {"On_Request", "N"},
          {"On_Data_Change", "N"}, {"On_Timer", "Y"}, {"SendTimer", "100"}, {"Mnemonic", "temp"}}},
        {7, app::Step::NmeaRecFrame,
         {{"PGN", "127250"}, {"SA", "1"}, {"TP", "N"}, {"FP", "N"}, {"TP_Start", ""}, {"TP_NByte", ""},
          {"Delete", "N"}, {"Mnemonic", "heading"}}},
        {28, app::Step::NmeaSendFrame,
         {{"Priority", "2"}, {"PGN", "130306"}, {"SA", "4"}, {"FP", "Y"}, {"TP_NByte", "10"}, {"On_Request", "N"},
          {"On_Data_Change", "Y"}, {"On_Timer", "N"}, {"SendTimer", ""}, {"Mnemonic", "wind"}}},
    };
    return tables[which];
}

// Unlike tcp_read_row, a change whose name is not already in the row is dropped, so a case can
// only change existing columns.
Cells changed(Cells cells, const Cells& changes) {
    for (const auto& [name, value] : changes)
        for (auto& cell : cells)
            if (cell.first == name) cell.second = value;
    return cells;
}

// The transmit tables write under the same root elements as their receive tables, Receive_J1939
// and Receive_NMEA_2000. Each valid row must pass the check, render as expected, and read back to
// the same text.
TEST(PgnFrameTables, FileShapeOfEachTable) {
    const std::pair<Which, const char*> cases[] = {
        {j1939_rx,
         "<Receive_J1939>\n"
         "  <row DP=\"0\" PGN=\"61444\" SA=\"0\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" Delete=\"N\" OnRequest=\"N\" "
         "OnReq_Time=\"1000\" Mnemonic=\"engine\" />\n"
         "</Receive_J1939>\n"
         "<!--SW_VERSION = 1.209-->\n"},
        {j1939_tx,
         "<Receive_J1939>\n"
         "  <row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"3\" TP_NByte=\"8\" On_Request=\"N\" On_Data_Change=\"N\" "
         "On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"temp\" />\n"
         "</Receive_J1939>\n"
         "<!--SW_VERSION = 1.100-->\n"},
        {nmea_rx,
         "<Receive_NMEA_2000>\n"
         "  <row PGN=\"127250\" SA=\"1\" TP=\"N\" FP=\"N\" TP_Start=\"\" TP_NByte=\"\" Delete=\"N\" "
         "Mnemonic=\"heading\" />\n"
         "</Receive_NMEA_2000>\n"
         "<!--SW_VERSION = 1.004-->\n"},
        {nmea_tx,
         "<Receive_NMEA_2000>\n"
         "  <row Priority=\"2\" PGN=\"130306\" SA=\"4\" FP=\"Y\" TP_NByte=\"10\" On_Request=\"N\" "
         "On_Data_Change=\"Y\" On_Timer=\"N\" SendTimer=\"\" Mnemonic=\"wind\" />\n"
         "</Receive_NMEA_2000>\n"
         "<!--SW_VERSION = 1.002-->\n"},
    };
    for (const auto& [which, expected] : cases) {
        TableProject project(table(which).code, table(which).step);
        TableModel model = project.model();
        set_row(model, 0, 1, table(which).row);
        EXPECT_EQ(project.check(model), "");
        EXPECT_EQ(table_document_text(model), expected);
        ASSERT_TRUE(save_table(model, project.file()).ok());
        TableModel again = project.model();
        EXPECT_EQ(load_table(again, project.file()).state, TableFileState::read);
        EXPECT_EQ(table_document_text(again), expected);
    }
}

TEST(PgnFrameTables, RowChecksInTheirOrder) {
    struct Case {
        Which table;
        Cells changes;
        const char* message;  // empty: passes
    };
    // Without TP or FP, the J1939 receive Start Byte and Number Bytes must be both empty or both
    // set, each from 1 to 8, with a sum below 9: 3 plus 5 passes and 1 plus 8 fails. With TP set,
    // the range grows to 0 to 1785, and an empty Number Bytes fails the sum check. An OnReq_Time
    // of 1 is rejected and 2 accepted, and OnRequest N leaves the time unchecked.
    const Case cases[] = {
        // receive J1939
        {j1939_rx, {{"DP", ""}}, "Error in row 1!! Data Page must be 0 or 1"},
        {j1939_rx, {{"PGN", "0xFFFF"}}, ""},
        {j1939_rx, {{"PGN", "65536"}}, "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
        {j1939_rx, {{"SA", "256"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {j1939_rx, {{"TP_Start", "3"}, {"TP_NByte", "5"}}, ""},
        {j1939_rx, {{"TP_Start", "1"}, {"TP_NByte", "8"}}, "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9"},
        {j1939_rx, {{"TP_Start", "9"}, {"TP_NByte", "1"}}, "Error in row 1!! The Start Byte must be between 1 and 8"},
        {j1939_rx, {{"TP_Start", "1"}, {"TP_NByte", "0"}}, "Error in row 1!! The Number Bytes must be between 1 and 8"},
        {j1939_rx, {{"TP_Start", " "}, {"TP_NByte", "2"}}, "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
        {j1939_rx, {{"TP", "Y"}, {"TP_Start", "1786"}, {"TP_NByte", "0"}}, "Error in row 1!! Start Byte must be between 0 and 1785"},
        {j1939_rx, {{"TP", "Y"}, {"TP_Start", "1000"}, {"TP_NByte", "786"}},
         "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
        {j1939_rx, {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", ""}},
         "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
        {j1939_rx, {{"OnRequest", "Y"}, {"OnReq_Time", "1"}}, "Error in row 1!! Time(ms) must be between 0 and 10000000"},
        {j1939_rx, {{"OnRequest", "Y"}, {"OnReq_Time", "2"}}, ""},
        {j1939_rx, {{"OnRequest", "N"}, {"OnReq_Time", "x"}}, ""},
        // transmit J1939
        {j1939_tx, {{"Priority", "8"}}, "Error in row 1!! Priority must be between 0 and 7"},
        {j1939_tx, {{"DP", ""}}, "Error in row 1!! Data Page must be 0 or 1"},
        {j1939_tx, {{"PGN", ""}}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
        {j1939_tx, {{"PGN", "$1FFFF"}}, ""},
        {j1939_tx, {{"SA", "-1"}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {j1939_tx, {{"TP_NByte", "0"}}, "Error in row 1!! Num Byte must be between 1 and 1438"},
        {j1939_tx, {{"TP_NByte", "1438"}}, ""},
        {j1939_tx, {{"SendTimer", "0"}}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
        {j1939_tx, {{"On_Timer", "N"}, {"SendTimer", "0"}}, ""},
        // receive NMEA 2000
        {nmea_rx, {{"PGN", "0x20000"}}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
        {nmea_rx, {{"SA", ""}}, "Error in row 1!! Source Address must be between 0 and 255"},
        {nmea_rx, {{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "24"}},
         "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 223"},
        {nmea_rx, {{"FP", "Y"}, {"TP_Start", "200"}, {"TP_NByte", "23"}}, ""},
        {nmea_rx, {{"FP", "Y"}, {"TP_Start", "224"}, {"TP_NByte", "0"}}, "Error in row 1!! Start Byte must be between 0 and 223"},
        {nmea_rx, {{"FP", "Y"}, {"TP", "Y"}, {"TP_Start", "224"}, {"TP_NByte", "0"}}, ""},
        {nmea_rx, {{"TP_Start", "8"}, {"TP_NByte", ""}}, "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
        // transmit NMEA 2000
        {nmea_tx, {{"Priority", ""}}, ""},  // an empty key ends the table
        {nmea_tx, {{"Priority", "x"}}, "Error in row 1!! Priority must be between 0 and 7"},
        {nmea_tx, {{"PGN", " "}}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
        {nmea_tx, {{"TP_NByte", "0"}}, ""},
        {nmea_tx, {{"TP_NByte", "513"}}, "Error in row 1!! Num Byte must be between 0 and 512"},
        {nmea_tx, {{"On_Timer", "Y"}, {"SendTimer", "65536"}}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.table << " " << (c.changes.empty() ? "" : c.changes.front().first));
        TableProject project(table(c.table).code, table(c.table).step);
        TableModel model = project.model();
        // The receive J1939 PGN is capped at 0xFFFF, while the others reach 0x1FFFF. FP allows
        // Start plus Number up to 223, so 200 plus 23 passes and 200 plus 24 fails. With TP also
        // Y, Start 224 passes, so TP's wider range applies. Transmit Num Byte runs from 1 to 1438
        // for J1939 and from 0 to 512 for NMEA, and Send Timer is checked only with On_Timer Y.
        set_row(model, 0, 1, changed(table(c.table).row, c.changes));
        EXPECT_EQ(project.check(model), c.message);
    }
}

// Valid rows add to a total that may not exceed 1438 bytes for J1939 or 512 for NMEA 2000, and a
// row without TP or FP counts as a single frame of 8. So 1000 plus 400 plus 8 plus 30 reaches 1438
// exactly, while 31 makes 1439. On NMEA receive, 223 plus 223 plus 59 is 505, and a fourth plain
// row brings it to 513.
TEST(PgnFrameTables, ByteBudgetOverTheRows) {
    struct Case {
        Which table;
        std::vector<Cells> rows;  // changes to the valid row, one per row
        const char* message;
    };
    const Cells tp1000 = {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "1000"}};
    const Cells tp400 = {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "400"}};
    const Cells tp31 = {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "31"}};
    const Cells tp30 = {{"TP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "30"}};
    const Cells fp223 = {{"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "223"}};
    const Cells fp59 = {{"FP", "Y"}, {"TP_Start", "0"}, {"TP_NByte", "59"}};
    const Case cases[] = {
        {j1939_rx, {tp1000, tp400, {}, tp30}, ""},
        {j1939_rx, {tp1000, tp400, {}, tp31}, "Error!! Too many bytes of data, the max number is 1438"},
        // the row after the budget is not reached: a failure above comes first
        {j1939_rx, {tp1000, {{"SA", "300"}}, tp1000}, "Error in row 2!! Source Address must be between 0 and 255"},
        {j1939_tx, {{{"TP_NByte", "1000"}}, {{"TP_NByte", "438"}}}, ""},
        {j1939_tx, {{{"TP_NByte", "1000"}}, {{"TP_NByte", "439"}}},
         "Error!! Too many bytes of data, the max number is 1438"},
        {nmea_rx, {fp223, fp223, fp59, {{"Mnemonic", "a single frame adds 8"}}},
         "Error!! Too many bytes of data, the max number is 512"},
        {nmea_rx, {fp223, fp223, fp59}, ""},
        {nmea_tx, {{{"TP_NByte", "500"}}, {{"TP_NByte", "12"}}}, ""},
        {nmea_tx, {{{"TP_NByte", "500"}}, {{"TP_NByte", "13"}}}, "Error!! Too many bytes of data, the max number is 512"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        TableProject project(table(c.table).code, table(c.table).step);
        TableModel model = project.model();
        // Rows are filled from 1 upward with no gaps, so the budget sums every row listed.
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            set_row(model, 0, static_cast<int>(r) + 1, changed(table(c.table).row, c.rows[r]));
        EXPECT_EQ(project.check(model), c.message);
    }
}

// Rows from an earlier transmit file carry T_Type instead of On_Request, On_Data_Change and
// On_Timer. On loading, a missing or empty TP_NByte becomes 8, and On Timer or on data change set
// their flag. Row 3 shows that T_Type settles all three flags: its On_Request="Y" reads back as N,
// and cyclic sets none of them. T_Type is not written back.
TEST(PgnFrameTables, EarlierTransmitFilesAndMissingAttributes) {
    TableProject project(6, app::Step::J1939SendFrame);
    braidor::test::write_file(project.file(),
                              "<Receive_J1939>"
                              "<row Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"0\" T_Type=\"On Timer\" SendTimer=\"10\"/>"
                              "<row Priority=\"6\" DP=\"0\" PGN=\"2\" SA=\"0\" TP_NByte=\"\" T_Type=\"on data change\"/>"
                              "<row Priority=\"6\" DP=\"0\" PGN=\"3\" SA=\"0\" TP_NByte=\"4\" On_Request=\"Y\" "
                              "T_Type=\"cyclic\"/>"
                              "</Receive_J1939>");
    TableModel model = project.model();
    const TableLoad load = load_table(model, project.file());
    EXPECT_EQ(load.state, TableFileState::read) << load.message();
    struct Expect {
        int row;
        const char *bytes, *request, *change, *timer;
    };
    for (const Expect& e : {Expect{1, "8", "N", "N", "Y"}, Expect{2, "8", "N", "Y", "N"}, Expect{3, "4", "N", "N", "N"}}) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cell(model, 0, e.row, "TP_NByte"), e.bytes);
        EXPECT_EQ(cell(model, 0, e.row, "On_Request"), e.request);
        EXPECT_EQ(cell(model, 0, e.row, "On_Data_Change"), e.change);
        EXPECT_EQ(cell(model, 0, e.row, "On_Timer"), e.timer);
    }
    EXPECT_EQ(table_document_text(model).find("T_Type"), std::string::npos);

    // Every receive attribute is optional.
    TableProject receive(6, app::Step::J1939RecFrame);
    // A receive row with only PGN loads, with TP set to N and OnReq_Time to 1000, while DP stays
    // empty and so fails its check.
    braidor::test::write_file(receive.file(), "<Receive_J1939><row PGN=\"5\"/></Receive_J1939>");
    TableModel rx = receive.model();
    EXPECT_EQ(load_table(rx, receive.file()).state, TableFileState::read);
    EXPECT_EQ(cell(rx, 0, 1, "TP"), "N");
    EXPECT_EQ(cell(rx, 0, 1, "OnReq_Time"), "1000");
    EXPECT_EQ(cell(rx, 0, 1, "DP"), "");
    EXPECT_EQ(receive.check(rx), "Error in row 1!! Data Page must be 0 or 1");
}

}  // namespace
}  // namespace braidor::tables::test
