// The DMX default values: one row per channel, the count from the parameter
// file, every row checked and saved.

#include <gtest/gtest.h>

#include "tables/dmx_default_values.h"
#include "tables/table_file.h"
#include "table_project.h"

namespace braidor::tables::test {
namespace {

// Checks the DMX default-value table, whose row count is a channel count taken from the parameter
// file. With no file or an unreadable value the count is 512, and 1439 also gives 512. Otherwise
// the count is PROFINET_NB_IN or, depending on DMX_TYPE, PROFINET_NB_OUT. rows_file builds a table
// file with one Row per channel, Default_Value r % 256 and Mnemonic "c" followed by r, so
// rows_file(2) holds 1/c1 and 2/c2. The tests load such files through TableProject, compare the
// written text and feed single cells to the check, where every channel must hold 0 to 255.
std::string rows_file(int rows) {
    std::string text = "<DMX_Default_Values>";
    for (int r = 1; r <= rows; ++r) text += "<Row Default_Value=\"" + std::to_string(r % 256) + "\" Mnemonic=\"c" + std::to_string(r) + "\"/>";
    return text + "</DMX_Default_Values>";
}

TEST(DmxDefaultValues, ChannelCountFromTheParameterFile) {
    struct Case {
        const char* parameters;  // nullptr: no parameter file
        int channels;
    };
    // With both counts in one file, DMX_TYPE 0 takes the count from NB_OUT (100) and DMX_TYPE 1
    // takes it from NB_IN (20).
    const Case cases[] = {
        {nullptr, 512},
        {"<PROFINET_NB_IN>10</PROFINET_NB_IN>", 10},
        {"<PROFINET_NB_IN>ten</PROFINET_NB_IN>", 512},
        {"<PROFINET_NB_IN>1439</PROFINET_NB_IN>", 512},  // a DMX universe has 512 channels
        // an "IN" project keeps its channel count in PROFINET_NB_OUT
        {"<PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE>", 100},
        {"<PROFINET_NB_IN>20</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE>", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters ? c.parameters : "no file");
        TableProject project(22, app::Step::DmxDefault);
        if (c.parameters) project.write_parameters(c.parameters);
        TableModel model = project.model();
        // Every channel has a row from the start, the last one holding 0, and such a full table
        // passes the check.
        EXPECT_EQ(model.row_limit(0), c.channels);
        EXPECT_EQ(model.used_rows(0), c.channels);
        EXPECT_EQ(cell(model, 0, c.channels, "Default_Value"), "0");
        EXPECT_EQ(project.check(model), "");
    }
}

TEST(DmxDefaultValues, FileShapeAndFewerChannelsThanTheFile) {
    TableProject project(29, app::Step::DmxDefault);
    project.write_parameters("<PROFINET_NB_IN>3</PROFINET_NB_IN>");
    // A 512-row file is loaded against only 3 channels, so the model keeps rows 1 to 3, with
    // values 1 to 3, and drops the rest.
    braidor::test::write_file(project.file(), rows_file(512));
    TableModel model = project.model();
    const TableLoad load = load_table(model, project.file());
    // The rows beyond the channel count are named, and replacing the file asks first.
    EXPECT_TRUE(load.save_needs_confirmation());
    EXPECT_NE(load.message().find("holds more than 3 rows"), std::string::npos) << load.message();
    EXPECT_EQ(table_document_text(model),
              "<DMX_Default_Values>\n"
              "  <Row Default_Value=\"1\" Mnemonic=\"c1\" />\n"
              "  <Row Default_Value=\"2\" Mnemonic=\"c2\" />\n"
              "  <Row Default_Value=\"3\" Mnemonic=\"c3\" />\n"
              "</DMX_Default_Values>\n"
              "<!--SW_VERSION = 1.000-->\n");

    // fewer rows in the file than channels: the others keep 0; missing attributes take their defaults
    project.write_parameters("<PROFINET_NB_IN>4</PROFINET_NB_IN>");
    // The parameters now give 4 channels, and a model built afterwards holds four rows for the two
    // rows in the file.
    braidor::test::write_file(project.file(), "<DMX_Default_Values><Row Mnemonic=\"x\"/><Row Default_Value=\"7\"/></DMX_Default_Values>");
    TableModel fewer = project.model();
    EXPECT_EQ(load_table(fewer, project.file()).state, TableFileState::read);
    EXPECT_EQ(table_document_text(fewer),
              "<DMX_Default_Values>\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"x\" />\n"
              "  <Row Default_Value=\"7\" Mnemonic=\"\" />\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"\" />\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"\" />\n"
              "</DMX_Default_Values>\n"
              "<!--SW_VERSION = 1.000-->\n");
}

TEST(DmxDefaultValues, EveryChannelIsChecked) {
    struct Case {
        int row;
        const char* value;
        const char* message;
    };
    // "0x10" passes as hexadecimal 16 and an empty cell fails. Row 512, the last channel when no
    // parameter file exists, is still checked.
    const Case cases[] = {
        {1, "255", ""},
        {1, "0x10", ""},
        {7, "", "Error row 7!! Default Value must be between 0 and 255"},
        {512, "256", "Error row 512!! Default Value must be between 0 and 255"},
        {3, "-1", "Error row 3!! Default Value must be between 0 and 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TableProject project(22, app::Step::DmxDefault);
        TableModel model = project.model();
        set_row(model, 0, c.row, {{"Default_Value", c.value}});
        EXPECT_EQ(project.check(model), c.message);
    }
}

}  // namespace
}  // namespace braidor::tables::test
