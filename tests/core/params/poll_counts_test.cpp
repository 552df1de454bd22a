// Num_Modbus_Polls and Num_CAN_Polls from the table files of a project.

#include <gtest/gtest.h>

#include "params/poll_counts.h"
#include "support/test_support.h"

namespace braidor::params {
namespace {

using braidor::test::ScratchDir;
using braidor::test::write_file;

// Writes empty rows with increasing Cob_Id attributes. Only the number of rows matters to the
// counts.
std::string rows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<row Cob_Id=\"" + std::to_string(i) + "\"/>";
    return text;
}

// A trailing comment follows the closing root tag, so the reader must accept content after the
// root element.
std::string table(const std::string& root, const std::string& sections) {
    return "<" + root + ">" + sections + "</" + root + "><!--SW_VERSION = 1.115-->";
}

TEST(PollCounts, EightRowsPerByteFromTheVariantsOwnTables) {
    struct Case {
        int product_code;
        std::vector<std::pair<std::string, std::string>> files;  // name, contents
        int modbus;
        int can;
    };
    // This file holds 20 receive frames, and send5 holds 5 send frames.
    const std::string receive20 = table("PROFINET_to_Receive_CAN", "<Receive_Frames>" + rows(20) + "</Receive_Frames>");
    const std::string send5 = table("PROFINET_to_Send_CAN", "<Send_Frames>" + rows(5) + "</Send_Frames>");
    const std::string modbus9 = table("EtherNetIP_to_Modbus", "<Modbus_Read>" + rows(9) +
                                                                  "</Modbus_Read><Modbus_Write/>");
    // Here 3 read rows and 5 write rows make 8, so rows from both sections count toward the Modbus
    // total.
    const std::string modbus8 = table("EtherNetIP_to_Modbus", "<Modbus_Read>" + rows(3) +
                                                                  "</Modbus_Read><Modbus_Write>" + rows(5) +
                                                                  "</Modbus_Write>");
    // Each byte covers 8 rows, rounded up. For example 20 + 5 = 25 CAN rows give 4, 20 give 3, 9
    // Modbus rows give 2, and 3 + 5 = 8 give 1. A truncated file or no file gives 0, and a table
    // that the product does not use also gives 0.
    const Case cases[] = {
        {0, {{"CAN_Rec_Frames.xml", receive20}, {"CAN_Send_Frames.xml", send5}}, 0, 4},
        {0, {{"CAN_Rec_Frames.xml", receive20}}, 0, 3},
        {0, {{"CAN_Send_Frames.xml", "<PROFINET_to_Send_CAN><Send_Frames>"}}, 0, 0},
        {0, {}, 0, 0},
        {27, {{"CAN_Rec_Frames.xml", receive20}}, 0, 0},
        {4, {{"ModbusM_SetAccess.xml", modbus9}}, 2, 0},
        {25, {{"ModbusM_SetAccess.xml", modbus8}}, 1, 0},
        {25, {{"ModbusM_SetAccess.xml", "<?xml version=\"1.0\"?>" + modbus8}}, 1, 0},
        {18, {{"ModbusM_SetAccess.xml", modbus9}}, 0, 0},
        {4, {{"CAN_Rec_Frames.xml", receive20}}, 0, 0},
    };
    for (const Case& c : cases) {
        ScratchDir project;
        // Every case gets a fresh scratch folder, so no table from another case is ever read.
        for (const auto& [name, contents] : c.files) write_file(project / name, contents);
        const PollCounts counts = count_polls(c.product_code, project.path());
        // The product code and the file count are printed so that a failing case can be told
        // apart.
        EXPECT_EQ(counts.modbus, c.modbus) << c.product_code << " " << c.files.size();
        EXPECT_EQ(counts.can, c.can) << c.product_code << " " << c.files.size();
    }
}

}  // namespace
}  // namespace braidor::params
