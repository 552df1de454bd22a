// The CAN frame section of product codes 0, 15, 27 and 34: entries compared
// whole with images worked out by hand (receive frames, then send frames,
// byte positions from the info rows of the same index), the frame count in
// the main and K64 blocks, and the rows the compile refuses without touching
// the bank files of an earlier compile.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Cast to the uint16_t of an entry's position word, -1 becomes 0xFFFF. An info row's "65535" gives
// the same word, so either spelling of an unmapped byte is expected as N.
constexpr int N = -1;  // a data byte without a position
using Positions = std::array<int, 8>;
// All eight data bytes are unmapped. This is what a frame with no info row, or with Dimension 0,
// is expected to carry.
constexpr Positions kNone{N, N, N, N, N, N, N, N};

// One expected 32-byte entry of bank2.bin. For a receive frame, period is 0 and time_out holds
// TimeOut. For a send frame, period holds Timer_Send and time_out is 0.
struct Frame {
    std::uint32_t identifier, period, time_out;
    // Values seen in the cases below: 0 on every receive frame, and 0x01 on every send frame, plus
    // 0x10 when RTR is "Y" or "y".
    std::uint8_t flags;
    std::uint16_t data_bytes;
    Positions positions;
};

// Lays an entry out little-endian: identifier at 0 ... 3, period at 4 ... 7 and time-out at 8 ...
// 11. Byte 12 stays zero, flags go at 13, the data byte count at 14 ... 15 and the eight position
// words at 16 ... 31.
Bytes entry(const Frame& f) {
    Bytes e(32, 0);
    test::put(e, {0, 4, f.identifier});
    test::put(e, {4, 4, f.period});
    test::put(e, {8, 4, f.time_out});
    e[13] = f.flags;
    test::put(e, {14, 2, f.data_bytes});
    // The static_cast turns N into 0xFFFF, while a real position such as 1438 (0x59E) becomes the
    // bytes 9E 05.
    for (std::size_t k = 0; k < 8; ++k) test::put(e, {16 + 2 * k, 2, static_cast<std::uint16_t>(f.positions[k])});
    return e;
}

// Entries follow one another with no count or padding, so no frames give an empty image and n
// frames give 32 * n bytes. The frame count is checked in the parameter blocks instead.
Bytes section(const std::vector<Frame>& frames) {
    Bytes image;
    for (const Frame& f : frames) {
        const Bytes e = entry(f);
        image.insert(image.end(), e.begin(), e.end());
    }
    return image;
}

// The XML comment inside the root element is in every receive file, so each compile that succeeds
// here has read past it.
std::string receive_file(const std::string& rows) {
    return "<PROFINET_to_Receive_CAN><!--SW_VERSION = 1.115--><Receive_Frames>" + rows +
           "</Receive_Frames></PROFINET_to_Receive_CAN>";
}
std::string send_file(const std::string& rows) {
    return "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}
// Attribute values go in exactly as written, so the cases can feed decimal, "0x" or "$" hex,
// negative numbers or text that is no number at all.
std::string receive_row(const std::string& cob_id, const std::string& type, const std::string& dimension,
                        const std::string& time_out) {
    return "<row Cob_Id=\"" + cob_id + "\" Type=\"" + type + "\" Dimension=\"" + dimension + "\" TimeOut=\"" +
           time_out + "\" Mnemonic=\"m\"/>";
}
std::string send_row(const std::string& cob_id, const std::string& type, const std::string& dimension,
                     const std::string& rtr, const std::string& send_type, const std::string& timer) {
    return "<row Cob_Id=\"" + cob_id + "\" Type=\"" + type + "\" Dimension=\"" + dimension + "\" RTR=\"" + rtr +
           "\" Send_Type=\"" + send_type + "\" Timer_Send=\"" + timer + "\" Mnemonic=\"m\"/>";
}
// Writes every one of B1 ... B8 on each row, even when the value is empty. An empty value counts
// as missing, as the "B1 is missing" refusal below shows.
std::string info_file(const char* root, const std::vector<std::array<std::string, 8>>& rows) {
    std::string text = std::string("<") + root + ">";
    for (const auto& row : rows) {
        text += "<row";
        for (std::size_t k = 0; k < 8; ++k) text += " B" + std::to_string(k + 1) + "=\"" + row[k] + "\"";
        text += "/>";
    }
    return text + "</" + root + ">";
}

constexpr const char* k11 = "2.0A (11 bits)";
// A 29-bit frame is expected with bit 31 of its identifier set: "0x1FFFFFFF" becomes 0x9FFFFFFF
// and "0" becomes 0x80000000.
constexpr const char* k29 = "2.0B (29 bits)";

// Reads a 4-byte little-endian number. The top byte is widened to uint32_t before the shift by 24
// so the result cannot land in the sign bit of an int. Offset 112 of bank1.bin and bank3.bin is
// where the frame count is checked.
std::uint32_t block_number(const Bytes& block, std::size_t offset) {
    return block[offset] | (block[offset + 1] << 8) | (block[offset + 2] << 16) | (static_cast<std::uint32_t>(block[offset + 3]) << 24);
}

// Snapshots a folder as file name to contents, so a comparison also catches files added or
// removed, not only changed ones.
std::map<std::string, Bytes> files_in(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& item : fs::directory_iterator(folder)) {
        const std::string text = braidor::test::read_file(item.path());
        files[item.path().filename().string()] = Bytes(text.begin(), text.end());
    }
    return files;
}

// With no table files at all, each of the four CAN variants writes an empty frame section and a
// frame count of zero.
TEST(CanFrameSection, EmptyTablesGiveAnEmptySectionForEveryCanVariant) {
    for (int code : {0, 15, 27, 34}) {
        test::Project project;
        EXPECT_EQ(project.bank(code, "bank2.bin"), Bytes()) << code;
        EXPECT_EQ(block_number(project.bank(code, "bank1.bin"), 112), 0u) << code;
    }
}

// Receive frames come first in table order, then send frames, so 2 + 3 rows give five entries and
// a count of 5 in both blocks. "385" and "$181" both become 0x181, and the first send frame's
// timer 10000000 lands in period while time_out stays 0.
TEST(CanFrameSection, ReceiveThenSendFramesWithPositionsAndLargestValues) {
    test::Project project;
    project.write("CAN_Rec_Frames.xml",
                  receive_file(receive_row("385", k11, "2", "1000") + receive_row("0x1FFFFFFF", k29, "8", "10000000")));
    project.write("CAN_Rec_Info.xml",
                  info_file("Receive_Frames_Info", {{"10", "11", "65535", "65535", "65535", "65535", "65535", "65535"},
                                                    {"0", "1", "2", "3", "4", "5", "65535", "1438"}}));
    // The second send frame is sent on data change: its timer is not used.
    project.write("CAN_Send_Frames.xml",
                  send_file(send_row("$181", k11, "0", "Y", "On Timer", "10000000") +
                            send_row("2047", k11, "4", "N", "On Data Change", "100") +
                            send_row("0", k29, "1", "y", "ON TIMER", "0")));
    project.write("CAN_Send_Info.xml",
                  info_file("Send_Frames_Info", {{"65535", "65535", "65535", "65535", "65535", "65535", "65535", "65535"},
                                                 {"20", "65535", "21", "20", "65535", "65535", "65535", "65535"},
                                                 {"1023", "65535", "65535", "65535", "65535", "65535", "65535", "65535"}}));
    // Positions come from the info row of the same index and stop at the frame's Dimension. The
    // fourth entry (Dimension 4) takes 20, N, 21, 20, keeping the repeated 20. The second send
    // frame, sent on data change, gets period 0 despite its timer of 100.
    EXPECT_EQ(project.bank(0, "bank2.bin"), section({
                                                {0x181, 0, 1000, 0x00, 2, {10, 11, N, N, N, N, N, N}},
                                                {0x9FFFFFFF, 0, 10000000, 0x00, 8, {0, 1, 2, 3, 4, 5, N, 1438}},
                                                {0x181, 10000000, 0, 0x11, 0, kNone},
                                                {0x7FF, 0, 0, 0x01, 4, {20, N, 21, 20, N, N, N, N}},
                                                {0x80000000, 0, 0, 0x11, 1, {1023, N, N, N, N, N, N, N}},
                                            }));
    EXPECT_EQ(block_number(project.bank(0, "bank1.bin"), 112), 5u);
    EXPECT_EQ(block_number(project.bank(0, "bank3.bin"), 112), 5u);
}

TEST(CanFrameSection, FullTablesGiveOneThousandEntries) {
    test::Project project;
    std::string receive, send;
    std::vector<std::array<std::string, 8>> receive_info, send_info;
    std::vector<Frame> expected;
    for (int i = 0; i < 500; ++i) {
        const int dimension = 1 + i % 8;
        receive += receive_row(std::to_string(i), k11, std::to_string(dimension), std::to_string(10 * i));
        std::array<std::string, 8> info;
        Positions positions = kNone;
        for (int k = 0; k < 8; ++k) {
            // Only bytes below the dimension get a position. The rest are written as 65535 and
            // expected as N.
            info[k] = k < dimension ? std::to_string((8 * i + k) % 1439) : "65535";
            if (k < dimension) positions[k] = (8 * i + k) % 1439;
        }
        receive_info.push_back(info);
        expected.push_back({static_cast<std::uint32_t>(i), 0, static_cast<std::uint32_t>(10 * i), 0,
                            static_cast<std::uint16_t>(dimension), positions});
    }
    for (int i = 0; i < 500; ++i) {
        const int dimension = i % 9;
        send += send_row(std::to_string(0x100000 + i), k29, std::to_string(dimension), i % 2 ? "Y" : "N", "On Timer",
                         std::to_string(1000 + i));
        std::array<std::string, 8> info;
        // Every send info word is i, but only the first Dimension of them reach the entry: for i =
        // 3, three words of 3 and five N.
        info.fill(std::to_string(i));
        send_info.push_back(info);
        Positions positions = kNone;
        for (int k = 0; k < dimension; ++k) positions[k] = i;
        // 0x100000 + i as a 29-bit identifier gains bit 31, giving 0x80100000 + i. Odd rows have
        // RTR "Y" and so flags 0x11, even rows 0x01.
        expected.push_back({static_cast<std::uint32_t>(0x80100000 + i), static_cast<std::uint32_t>(1000 + i), 0,
                            static_cast<std::uint8_t>(i % 2 ? 0x11 : 0x01), static_cast<std::uint16_t>(dimension),
                            positions});
    }
    project.write("CAN_Rec_Frames.xml", receive_file(receive));
    project.write("CAN_Send_Frames.xml", send_file(send));
    project.write("CAN_Rec_Info.xml", info_file("Receive_Frames_Info", receive_info));
    project.write("CAN_Send_Info.xml", info_file("Send_Frames_Info", send_info));
    const Bytes bank = project.bank(15, "bank2.bin");
    // 500 receive plus 500 send rows make 1000 entries of 32 bytes, and the count in bank1.bin
    // below is 1000.
    ASSERT_EQ(bank.size(), 1000u * 32);
    EXPECT_EQ(bank, section(expected));
    EXPECT_EQ(block_number(project.bank(15, "bank1.bin"), 112), 1000u);
}

// Three receive frames share one info row, so only the first gets positions. The other two keep
// kNone whatever their Dimension.
TEST(CanFrameSection, FramesBeyondTheInfoRowsKeepNoPositions) {
    test::Project project;
    project.write("CAN_Rec_Frames.xml", receive_file(receive_row("1", k11, "8", "0") + receive_row("2", k11, "8", "0") +
                                                     receive_row("3", k11, "2", "0")));
    // One info row for three frames; bytes beyond a frame's dimension are
    // not read, whatever they hold.
    project.write("CAN_Rec_Info.xml",
                  info_file("Receive_Frames_Info", {{"1", "2", "3", "4", "5", "6", "7", "8"}}));
    // With no send info file at all, the send frame still compiles, only without positions.
    project.write("CAN_Send_Frames.xml", send_file(send_row("4", k11, "2", "N", "On Timer", "50")));
    // No send info file at all, then an info file longer than the list.
    EXPECT_EQ(project.bank(27, "bank2.bin"), section({
                                                 {1, 0, 0, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                 {2, 0, 0, 0, 8, kNone},
                                                 {3, 0, 0, 0, 2, kNone},
                                                 {4, 50, 0, 0x01, 2, kNone},
                                             }));
    // Two info rows for one send frame, so the second row is never used. In the first row, -1 is
    // taken as an unmapped byte and "junk" lies past Dimension 2, so neither is refused; the frame
    // gets 7, N.
    project.write("CAN_Send_Info.xml", info_file("Send_Frames_Info", {{"7", "-1", "junk", "", "", "", "", ""},
                                                                      {"junk", "", "", "", "", "", "", ""}}));
    // A second build of the same project, as code 34, picks up the send info file written after
    // the first build.
    EXPECT_EQ(project.bank(34, "bank2.bin"), section({
                                                 {1, 0, 0, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
                                                 {2, 0, 0, 0, 8, kNone},
                                                 {3, 0, 0, 0, 2, kNone},
                                                 {4, 50, 0, 0x01, 2, {7, N, N, N, N, N, N, N}},
                                             }));
}

// Each case starts from a bin folder holding two bank files with known text. The compile must fail
// with the exact message and leave both files byte for byte, with no file added.
TEST(CanFrameSection, RowsThatCannotBeEncodedStopTheCompileAndLeaveTheBankFiles) {
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    // One valid receive row. 501 copies exceed the 500-row limit, and the error names row 501, the
    // first row too many.
    const std::string good_receive = receive_row("1", k11, "2", "0");
    std::string rows501;
    for (int i = 0; i < 501; ++i) rows501 += good_receive;
    // Messages name the file, for frame files the table inside it, the 1-based row, and the value
    // as written, such as 0x20000000 against the 29-bit range 0 ... 536870911. Timer_Send is
    // required even on "On Data Change", where the period is written as 0.
    const Case cases[] = {
        {"CAN_Rec_Frames.xml", receive_file(good_receive + "<row Cob_Id=\"5\" Type=\"2.0A (11 bits)\" Dimension=\"1\"/>"),
         "CAN_Rec_Frames.xml, Receive_Frames row 2: TimeOut is missing"},
        {"CAN_Rec_Frames.xml", receive_file(receive_row("abc", k11, "2", "0")),
         "CAN_Rec_Frames.xml, Receive_Frames row 1: Cob_Id \"abc\" is not a whole number"},
        {"CAN_Rec_Frames.xml", receive_file(receive_row("2048", k11, "2", "0")),
         "CAN_Rec_Frames.xml, Receive_Frames row 1: Cob_Id 2048 does not fit an 11-bit identifier (0 ... 2047) of "
         "Type \"2.0A (11 bits)\""},
        {"CAN_Rec_Frames.xml", receive_file(receive_row("0x20000000", k29, "2", "0")),
         "CAN_Rec_Frames.xml, Receive_Frames row 1: Cob_Id 0x20000000 does not fit a 29-bit identifier (0 ... "
         "536870911) of Type \"2.0B (29 bits)\""},
        {"CAN_Rec_Frames.xml", receive_file(receive_row("1", k11, "2", "-5")),
         "CAN_Rec_Frames.xml, Receive_Frames row 1: TimeOut -5 does not fit its field (0 ... 4294967295)"},
        {"CAN_Rec_Frames.xml", receive_file(rows501),
         "CAN_Rec_Frames.xml, Receive_Frames row 501: the table holds 501 rows, more than the 500 it can have"},
        {"CAN_Send_Frames.xml", send_file(send_row("1", k11, "9", "N", "On Timer", "10")),
         "CAN_Send_Frames.xml, Send_Frames row 1: Dimension 9 is more than the 8 data bytes of a CAN frame"},
        {"CAN_Send_Frames.xml", send_file(send_row("1", k11, "1", "N", "On Data Change", "")),
         "CAN_Send_Frames.xml, Send_Frames row 1: Timer_Send is missing"},
        {"CAN_Rec_Info.xml", info_file("Receive_Frames_Info", {{"3", "x", "", "", "", "", "", ""}}),
         "CAN_Rec_Info.xml row 1: B2 \"x\" is not a whole number"},
        {"CAN_Rec_Info.xml", info_file("Receive_Frames_Info", {{"", "3", "", "", "", "", "", ""}}),
         "CAN_Rec_Info.xml row 1: B1 is missing"},
        {"CAN_Rec_Info.xml", info_file("Receive_Frames_Info", {{"65536", "3", "", "", "", "", "", ""}}),
         "CAN_Rec_Info.xml row 1: B1 65536 does not fit its field (0 ... 65535, or -1)"},
    };
    for (const Case& c : cases) {
        test::Project project;
        braidor::test::write_file(project.folder() / "bin" / "bank1.bin", "earlier");
        braidor::test::write_file(project.folder() / "bin" / "bank2.bin", "frames");
        // Cases for CAN_Rec_Frames.xml overwrite this table, while the others keep it so that only
        // their own file is at fault. Its Dimension 2 is why the info cases' B1 and B2 are read
        // and checked.
        project.write("CAN_Rec_Frames.xml", receive_file(good_receive));
        project.write(c.file, c.text);
        const auto compiled = compile_project(0, project.files(0));
        ASSERT_FALSE(compiled.ok()) << c.message;
        EXPECT_EQ(compiled.failure().message, c.message);
        // Comparing the whole folder shows the refused compile neither rewrote, removed nor added
        // a bank file.
        EXPECT_EQ(files_in(project.folder() / "bin"),
                  (std::map<std::string, Bytes>{{"bank1.bin", Bytes{'e', 'a', 'r', 'l', 'i', 'e', 'r'}},
                                                {"bank2.bin", Bytes{'f', 'r', 'a', 'm', 'e', 's'}}}))
            << c.message;
    }
}

}  // namespace
}  // namespace braidor::compiler
