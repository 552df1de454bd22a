/*
 * Tests frame_table_bytes, which sums per-row byte counts from the J1939 and NMEA frame tables,
 * and how those sums reach the GSDML writer and the module lengths read by read_gsdml_values. A
 * row that needs its count must have a readable one; a single-frame row without one counts 8.
 */
#include <gtest/gtest.h>

#include <string>

#include "descriptors/frame_table_bytes.h"
#include "descriptors/gsdml_generator.h"
#include "descriptors/gsdml_values.h"
#include "support/test_support.h"

namespace braidor::descriptors {
namespace {

TEST(FrameTableBytes, SumsTheRowsOfEachTable) {
    struct Case {
        FrameTable table;
        std::string rows;
        std::int64_t sum;
    };
    // Worked sums: 1000 + 400 (" y " is trimmed and case-folded) + 8 + 3 = 1411; send 8 + 8 + 20 =
    // 36; NMEA receive 23 + 8 + 5 = 36; a table with no rows sums to 0.
    const Case cases[] = {
        // J1939 receive: a single frame without a readable count adds 8.
        {FrameTable::j1939_receive,
         R"(<row TP="Y" TP_NByte="1000"/><row TP=" y " TP_NByte="400"/><row TP="N" TP_NByte=""/><row TP_NByte="3"/>)",
         1411},
        // every J1939 send row is a single frame
        {FrameTable::j1939_send, R"(<row TP="Y"/><row TP_NByte="x"/><row TP_NByte="20"/>)", 36},
        // NMEA receive: transport protocol or fast packet rows need their count
        {FrameTable::nmea_receive, R"(<row FP="Y" TP_NByte="23"/><row TP="N" FP="N"/><row TP_NByte="5"/>)", 36},
        {FrameTable::nmea_send, R"(<row TP_NByte="12"/><row TP_NByte=" 4 "/>)", 16},
        {FrameTable::nmea_send, "", 0},
    };
    test::ScratchDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        // Every table is written under the same root with a leading comment, so the sum follows
        // the FrameTable argument alone.
        test::write_file(folder / "table.xml", "<Receive_J1939><!-- SW_VERSION = 1.209 -->" + c.rows + "</Receive_J1939>");
        const auto sum = frame_table_bytes(c.table, folder / "table.xml");
        ASSERT_TRUE(sum.ok()) << sum.failure().message;
        EXPECT_EQ(*sum, c.sum);
    }
    // A missing table is not an error; it counts 0.
    EXPECT_EQ(*frame_table_bytes(FrameTable::j1939_receive, folder / "missing.xml"), 0);
}

TEST(FrameTableBytes, UnreadableTransportCountStopsTheFile) {
    struct Case {
        int product_code;
        const char* file;
        std::string rows;
    };
    const Case cases[] = {
        {6, "J1939_Rec_Frames.xml", R"(<row TP="N"/><row TP="Y" TP_NByte="abc"/>)"},
        {7, "NMEA_Rec_Frames.xml", R"(<row FP="Y"/>)"},
        {28, "NMEA_Send_Frames.xml", R"(<row TP_NByte="8"/><row TP_NByte=""/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::ScratchDir project;
        test::write_file(project / c.file, "<Receive>" + c.rows + "</Receive>");
        const auto target = project / "out.xml";
        const Status written = write_gsdml(c.product_code, app::ProjectFiles(c.product_code, project.path()), target);
        ASSERT_FALSE(written.ok());
        // The message must start with the table's file name and ", row ", and the failed write
        // must leave no partial target behind.
        EXPECT_EQ(written.message().rfind(std::string(c.file) + ", row ", 0), 0u) << written.message();
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

TEST(FrameTableBytes, TablesGiveTheModuleLengths) {
    test::ScratchDir project;
    const app::ProjectFiles files(6, project.path());
    // No tables: 0 becomes 1 in both directions.
    auto values = read_gsdml_values(*gsdml_variant(6), files);
    ASSERT_TRUE(values.ok());
    EXPECT_EQ(values->input_length, 1);
    EXPECT_EQ(values->output_length, 1);
    test::write_file(project / "J1939_Rec_Frames.xml", R"(<Receive_J1939><row TP="Y" TP_NByte="100"/><row/></Receive_J1939>)");
    test::write_file(project / "J1939_Send_Frames.xml", R"(<Receive_J1939><row/><row TP_NByte="2"/></Receive_J1939>)");
    values = read_gsdml_values(*gsdml_variant(6), files);
    ASSERT_TRUE(values.ok());
    // 108 = 100 from the transport row + 8 for the bare row; output 10 = 8 + 2. With no tables,
    // the 0 lengths became 1.
    EXPECT_EQ(values->input_length, 108);
    EXPECT_EQ(values->output_length, 10);
    // An unclosed element must make the whole read fail rather than count as an empty table.
    test::write_file(project / "J1939_Send_Frames.xml", "<Receive_J1939><row>");
    EXPECT_FALSE(read_gsdml_values(*gsdml_variant(6), files).ok());
}

}  // namespace
}  // namespace braidor::descriptors
