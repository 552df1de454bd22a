// The CAN frame info and the DeviceNet offsets: loading by position, the
// edit rules, the rules across frames and slaves, and the files written.

#include <gtest/gtest.h>

#include "app/project_files.h"
#include "app/ui_text.h"
#include "support/test_support.h"
#include "tables/can_frame_info.h"
#include "tables/devicenet_offsets.h"

namespace braidor::tables::test {
namespace {

// Tests CanFrameInfo and DeviceNetOffsets, which map each byte of the CAN frames or DeviceNet
// slaves to a PROFINET data-area position or to none. Project gives each test a scratch folder
// holding the ProjectFiles of a variant code, and write puts text into one of those files. The
// frame or network file is written first, because load reads the frames or slaves from it and then
// matches the info or offset file to them by position. Edits then go through take_edit or by
// changing offsets directly, check applies the rules across frames or slaves, and document_text
// gives the saved form.
struct Project {
    // Members are built in declaration order and folder is declared before files, so folder.path()
    // already exists when files is built.
    explicit Project(int code) : files(code, folder.path()) {}
    void write(app::ProjectFile file, const std::string& text) const { braidor::test::write_file(*files.path(file), text); }
    braidor::test::ScratchDir folder;
    app::ProjectFiles files;
    app::UiTextTable texts;
};

const char* kTwoReceiveFrames =
    "<PROFINET_to_Receive_CAN><Receive_Frames>"
    "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\" Mnemonic=\"\"/>"
    "<row Cob_Id=\"0x282\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"/>"
    "</Receive_Frames></PROFINET_to_Receive_CAN>";

TEST(CanFrameInfo, LoadsByPositionAndWritesEveryByte) {
    Project project(0);
    project.write(app::ProjectFile::CanRecFrames, kTwoReceiveFrames);
    project.write(app::ProjectFile::CanRecInfo,
                  "<Receive_Frames_Info><row B1=\"4\" B2=\"65535\" B3=\"9\" B4=\"9\" B5=\"9\" B6=\"9\" B7=\"9\" B8=\"9\"/>"
                  "<row B1=\"20\" B2=\"21\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"7\"/>"
                  "<row B1=\"1\"/></Receive_Frames_Info>");
    CanFrameInfo info(CanDirection::receive, 0);
    // load returns an empty list when nothing went wrong. The third info row has no frame to match
    // and is left out of the written text.
    EXPECT_TRUE(info.load(project.files).empty());
    ASSERT_EQ(info.frames().size(), 2u);
    EXPECT_EQ(info.area_size(), 1439);
    EXPECT_EQ(info.shown_text(0, 1), "4");
    // A stored 65535 is shown as none.
    EXPECT_EQ(info.shown_text(0, 2), "none");
    EXPECT_FALSE(info.byte_in_use(0, 3));  // beyond the dimension: B3 of the file is not read
    EXPECT_EQ(info.shown_text(0, 3), "none");
    EXPECT_EQ(info.shown_text(1, 8), "7");
    // Bytes past a frame's Dimension are written as 65535 whatever the file held, so the 9s of the
    // first row become 65535.
    EXPECT_EQ(info.document_text(),
              "<Receive_Frames_Info>\n"
              "  <row B1=\"4\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\" />\n"
              "  <row B1=\"20\" B2=\"21\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"7\" />\n"
              "</Receive_Frames_Info>\n"
              "<!--SW_VERSION = 1.115-->\n");
}

TEST(CanFrameInfo, EditsTakeAPositionOrNone) {
    Project project(34);
    project.write(app::ProjectFile::CanSendFrames,
                  "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"5\" Dimension=\"8\"/></Send_Frames></PROFINET_to_Send_CAN>");
    CanFrameInfo info(CanDirection::send, 34);
    info.load(project.files);
    // The send area for code 34 has 1024 positions, 0 to 1023.
    EXPECT_EQ(info.area_size(), 1024);
    struct Case {
        const char* text;
        bool taken;
        const char* shown;
    };
    // Every edit goes to byte 3 of the same frame, so a refused edit leaves the previous value
    // shown: 1024 leaves 1023, and -1 leaves none. None is matched ignoring case and surrounding
    // spaces, an empty edit means none, and 0x10 is read as 16.
    for (const Case& c : {Case{"1023", true, "1023"}, Case{"1024", false, "1023"}, Case{" NoNe ", true, "none"},
                          Case{"0x10", true, "16"}, Case{"", true, "none"}, Case{"-1", false, "none"}}) {
        const Status taken = info.take_edit(0, 3, c.text, project.texts);
        EXPECT_EQ(taken.ok(), c.taken) << c.text;
        EXPECT_EQ(info.shown_text(0, 3), c.shown) << c.text;
        if (!taken.ok()) EXPECT_EQ(taken.message(), "Error Byte 3!! Value have to be between 0 to 1023 or none");
    }
}

TEST(CanFrameInfo, ReceiveBytesMayNotShareADataAreaByte) {
    Project project(0);
    project.write(app::ProjectFile::CanRecFrames, kTwoReceiveFrames);
    CanFrameInfo info(CanDirection::receive, 0);
    info.load(project.files);
    ASSERT_TRUE(info.take_edit(0, 1, "10", project.texts).ok());
    ASSERT_TRUE(info.take_edit(1, 3, "11", project.texts).ok());
    EXPECT_TRUE(info.check(project.texts).ok());
    // Byte 3 of 0x282 now maps to position 10, like byte 1 of 0x181, and the message names the
    // later frame first.
    ASSERT_TRUE(info.take_edit(1, 3, "10", project.texts).ok());
    EXPECT_EQ(info.check(project.texts).message(),
              "Error!! The Byte 10 is used in COB ID 0x282 in Byte 3 and in COB ID 0x181 in Byte 1");

    // The send side may feed one data-area byte to several CAN bytes.
    CanFrameInfo send(CanDirection::send, 0);
    // The same mapping copied into a send object passes, because only the receive direction
    // refuses shared positions.
    send.frames() = info.frames();
    EXPECT_TRUE(send.check(project.texts).ok());
}

TEST(CanFrameInfo, PositionsOutsideAShrunkAreaAreRefused) {
    Project project(0);
    project.write(app::ProjectFile::CanRecFrames, kTwoReceiveFrames);
    project.write(app::ProjectFile::CanRecInfo, "<Receive_Frames_Info><row B1=\"1000\"/></Receive_Frames_Info>");
    // An NB_OUT of 100 shrinks the receive area to positions 0 to 99. The stored 1000 still loads,
    // but check reports it with the frame's COB ID.
    braidor::test::write_file(project.files.parameter_file(), "<Par_Gen><PROFINET_NB_OUT>100</PROFINET_NB_OUT></Par_Gen>");
    CanFrameInfo info(CanDirection::receive, 0);
    info.load(project.files);
    EXPECT_EQ(info.area_size(), 100);
    EXPECT_EQ(info.check(project.texts).message(),
              "COB ID 0x181: Error Byte 1!! Value have to be between 0 to 99 or none");
}

const char* kNetwork =
    "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"a\"/>"
    "<row ID=\"7\" NB_IN=\"0\" NB_OUT=\"2\" Mnemonic=\"b\"/></DNET_Net>";

TEST(DeviceNetOffsets, LoadsByPositionAndWritesEverySlave) {
    Project project(1);
    project.write(app::ProjectFile::DNetMNet, kNetwork);
    project.write(app::ProjectFile::DNetMDefOff,
                  "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"4\" Mnemonic=\"x\"/><row Offset=\"None\" Mnemonic=\"\"/>"
                  "<row Offset=\"9\" Mnemonic=\"dropped\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>");
    DeviceNetOffsets offsets;
    // Each slave's byte counts from the network file size its offset lists. The first slave's two
    // inputs take the file's rows and the third row is dropped. The missing ByteOUT rows are
    // filled with None, and a slave with no inputs is written as a self-closing ByteIN.
    EXPECT_TRUE(offsets.load(project.files).empty());
    ASSERT_EQ(offsets.slaves().size(), 2u);
    EXPECT_EQ(offsets.area_in(), 1438);
    EXPECT_EQ(offsets.offset_items(false).size(), 1439u);
    EXPECT_EQ(offsets.slaves()[0].in.offsets, (std::vector<std::string>{"4", "None"}));
    EXPECT_EQ(offsets.slaves()[1].out.offsets, (std::vector<std::string>{"None", "None"}));
    EXPECT_EQ(offsets.document_text(),
              "<Define_Offset>\n"
              "  <Nodo_DNET>\n"
              "    <ByteIN>\n"
              "      <row Offset=\"4\" Mnemonic=\"x\" />\n"
              "      <row Offset=\"None\" Mnemonic=\"\" />\n"
              "    </ByteIN>\n"
              "    <ByteOUT>\n"
              "      <row Offset=\"None\" Mnemonic=\"\" />\n"
              "    </ByteOUT>\n"
              "  </Nodo_DNET>\n"
              "  <Nodo_DNET>\n"
              "    <ByteIN />\n"
              "    <ByteOUT>\n"
              "      <row Offset=\"None\" Mnemonic=\"\" />\n"
              "      <row Offset=\"None\" Mnemonic=\"\" />\n"
              "    </ByteOUT>\n"
              "  </Nodo_DNET>\n"
              "</Define_Offset>\n"
              "<!--SW_VERSION = 1.103-->\n");
}

TEST(DeviceNetOffsets, OutputBytesMayNotShareAProfinetByte) {
    Project project(1);
    project.write(app::ProjectFile::DNetMNet, kNetwork);
    DeviceNetOffsets offsets;
    offsets.load(project.files);
    auto& slaves = offsets.slaves();
    // Input offsets may repeat, while output offsets may not repeat even across different slaves.
    slaves[0].in.offsets = {"10", "10"};  // inputs may repeat
    slaves[0].out.offsets = {"10"};
    slaves[1].out.offsets = {"11", "None"};
    EXPECT_TRUE(offsets.check(project.texts).ok());
    slaves[1].out.offsets = {"10", "None"};
    // Byte numbers in the message count from 0 within each slave's ByteOUT, and each slave is
    // named by its network ID.
    EXPECT_EQ(offsets.check(project.texts).message(),
              "Error in ByteOUT! The same byte of PROFINET is used in two bytes DeviceNet\n"
              "(First ID = 3 Byte = 0, Second ID = 7 Byte = 0)");
    // A single output at 1438 is also refused, though it repeats no other byte.
    slaves[1].out.offsets = {"1438", "None"};
    EXPECT_FALSE(offsets.check(project.texts).ok());
}

TEST(DeviceNetOffsets, UnreadableNetworkRowsAreNamed) {
    Project project(1);
    project.write(app::ProjectFile::DNetMNet, "<DNET_Net><row ID=\"1\" NB_IN=\"x\" NB_OUT=\"1\"/></DNET_Net>");
    DeviceNetOffsets offsets;
    const auto problems = offsets.load(project.files);
    ASSERT_EQ(problems.size(), 1u);
    // One unreadable count empties the whole slave, so bytes_out is 0 even though NB_OUT was 1.
    EXPECT_EQ(problems[0], "DNETM_Net.xml: row 1 has no byte counts from 0 to 65535; the slave is shown without bytes");
    EXPECT_EQ(offsets.slaves()[0].bytes_out, 0);
}

}  // namespace
}  // namespace braidor::tables::test
