// The J1939 and NMEA 2000 frame section: receive and send entries compared
// whole with images worked out by hand, the padding of unused entries, the
// data positions, the totals and counts in the parameter blocks, and the send
// rows the compile refuses.

#include <gtest/gtest.h>

#include <fstream>

#include "compiler/pgn_frame_sections.h"
#include "compiler/record_layout.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// An entry is 32 bytes, and each half holds 512 entries, 16384 bytes. The receive half comes
// first, so the section is 32768 bytes in all.
constexpr std::size_t kEntry = 32, kHalf = 512 * kEntry;

// Holds the fields of a receive entry in the order receive_entry lays them out.
struct Receive {
    std::uint32_t identifier, time_out;
    std::uint16_t position, first_byte, data_bytes;
    std::uint32_t request_period;
    std::uint16_t multi_packet;
    std::uint8_t options;
};

struct Send {
    std::uint32_t identifier, period;
    std::uint16_t position, data_bytes, multi_packet;
    std::uint8_t options;
};

// Places the identifier at bytes 0–3, the time-out at 8–11, the position at 12–13, the first byte
// at 14–15, the data bytes at 16–17, the request period at 20–23, multi-packet at 28–29 and the
// options at 30. Byte 31 is put before byte 30 is indexed, so the entry already spans 32 bytes.
Bytes receive_entry(const Receive& r) {
    Bytes e;
    test::put(e, {0, 4, r.identifier});
    test::put(e, {8, 4, r.time_out});
    test::put(e, {12, 2, r.position});
    test::put(e, {14, 2, r.first_byte});
    test::put(e, {16, 2, r.data_bytes});
    test::put(e, {20, 4, r.request_period});
    test::put(e, {28, 2, r.multi_packet});
    test::put(e, {31, 1, 0});
    e[30] = r.options;
    return e;
}

// Lays out a send entry like receive_entry but puts the period at bytes 4–7 and sets bytes 8–11 to
// 0xFFFFFFFF in every send entry.
Bytes send_entry(const Send& s) {
    Bytes e;
    test::put(e, {0, 4, s.identifier});
    test::put(e, {4, 4, s.period});
    test::put(e, {8, 4, 0xFFFFFFFF});
    test::put(e, {12, 2, s.position});
    test::put(e, {16, 2, s.data_bytes});
    test::put(e, {28, 2, s.multi_packet});
    test::put(e, {31, 1, 0});
    e[30] = s.options;
    return e;
}

// The whole section: the given entries, then unused ones.
Bytes section(const std::vector<Receive>& receive, const std::vector<Send>& send) {
    Bytes unused_receive(kEntry, 0), unused_send(kEntry, 0);
    std::fill_n(unused_receive.begin(), 12, 0xFF);
    std::fill_n(unused_send.begin(), 12, 0xFF);
    unused_send[30] = 1;
    Bytes image;
    for (const Receive& r : receive) {
        const Bytes e = receive_entry(r);
        image.insert(image.end(), e.begin(), e.end());
    }
    for (std::size_t i = receive.size(); i < 512; ++i) image.insert(image.end(), unused_receive.begin(), unused_receive.end());
    for (const Send& s : send) {
        const Bytes e = send_entry(s);
        image.insert(image.end(), e.begin(), e.end());
    }
    for (std::size_t i = send.size(); i < 512; ++i) image.insert(image.end(), unused_send.begin(), unused_send.end());
    return image;
}

// Gives each test a folder under the gtest temporary directory, named with the process id so test
// processes running side by side do not share files, and removes it after the test.
class PgnFrameSection : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("pgn_frames_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes the rows inside a Frames element to a file with the name the project uses for that
    // table, then loads it into state.tables. The ASSERT returns only from this helper, so the
    // caller carries on after a failed load.
    void table(BuildState& state, app::ProjectFile file, const std::string& rows) {
        const fs::path path = folder_ / std::string(app::project_file_info(file).name);
        std::ofstream(path) << "<Frames>\n" << rows << "</Frames>\n";
        ASSERT_TRUE(state.tables.load(file, path));
    }

    // Writes ParGen.xml from the keys, loads it, and replaces state.parameters with the result.
    void parameters(BuildState& state, const test::Keys& keys) {
        const fs::path path = folder_ / "ParGen.xml";
        std::ofstream(path) << test::parameter_file(keys);
        auto source = ParameterSource::load(path);
        ASSERT_TRUE(source);
        state.parameters = *source;
    }

    // Appends the J1939 or NMEA 2000 section to an empty buffer and returns its bytes. A failed
    // status is reported with its message, but the bytes are still returned for the comparison.
    Bytes encode(BuildState& state, bool j1939) {
        ByteBuffer image;
        const Status status = j1939 ? append_j1939_frames(state, image) : append_nmea_frames(state, image);
        EXPECT_TRUE(status) << (status ? "" : status.failure().message);
        const auto bytes = image.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    fs::path folder_;
};

// Product codes 6 and 32 take the J1939 path and 7 takes the NMEA 2000 path. With no rows all 1024
// entries are unused and both frame counts are 0, while the byte totals are 1 for codes 6 and 7
// but 0 for 32.
TEST_F(PgnFrameSection, EmptyTablesGiveUnusedEntriesAndOneByteTotals) {
    struct Case { int product_code; bool j1939; std::uint64_t total; };
    for (const Case c : {Case{6, true, 1}, Case{7, false, 1}, Case{32, true, 0}}) {
        BuildState state(c.product_code);
        const Bytes image = encode(state, c.j1939);
        ASSERT_EQ(image.size(), 2 * kHalf);
        EXPECT_EQ(image, section({}, {})) << c.product_code;
        EXPECT_EQ(state.records.get(main_record::bytes_in), c.total) << c.product_code;
        EXPECT_EQ(state.records.get(main_record::bytes_out), c.total) << c.product_code;
        EXPECT_EQ(state.records.get(main_record::frame_receive_count), 0u);
        EXPECT_EQ(state.records.get(main_record::frame_send_count), 0u);
    }
}

// Positions advance by data bytes. Receive rows of 8 bytes (no TP_NByte), 100 bytes and 1 byte sit
// at 0, 8 and 108, so bytes_in is 109. Send rows of 1438 and 8 bytes sit at 0 and 1438, so
// bytes_out is 1446. Both the main and K64 records are checked.
TEST_F(PgnFrameSection, J1939RowsWithLargestValues) {
    BuildState state(6);
    parameters(state, {{"J1939_TIMEOUT", "5"}});
    table(state, app::ProjectFile::J1939RecFrames,
          "<row DP=\"1\" PGN=\"61444\" SA=\"3\" TP=\"N\" TP_Start=\"\" TP_NByte=\"\" Delete=\"Y\" OnRequest=\"Y\" "
          "OnReq_Time=\"250\"/>\n"
          "<row DP=\"0\" PGN=\"65226\" SA=\"0\" TP=\"Y\" TP_Start=\"2\" TP_NByte=\"100\" Delete=\"N\" OnRequest=\"N\" "
          "OnReq_Time=\"0\"/>\n"
          "<row DP=\"1\" PGN=\"65535\" SA=\"255\" TP=\"N\" TP_Start=\"7\" TP_NByte=\"1\" Delete=\"N\" OnRequest=\"N\" "
          "OnReq_Time=\"0\"/>\n");
    table(state, app::ProjectFile::J1939SendFrames,
          "<row Priority=\"7\" DP=\"1\" PGN=\"65535\" SA=\"255\" TP_NByte=\"1438\" On_Request=\"Y\" "
          "On_Data_Change=\"Y\" On_Timer=\"Y\" SendTimer=\"100\"/>\n"
          "<row Priority=\"6\" DP=\"0\" PGN=\"65262\" SA=\"3\" TP_NByte=\"8\" On_Request=\"N\" On_Data_Change=\"N\" "
          "On_Timer=\"N\" SendTimer=\"\"/>\n");
    const Bytes image = encode(state, true);
    // OnRequest sets 0x80 in the receive options. In the first send row the timer, data change and
    // request flags add 0x10, 0x20 and 0x40 to the base 0x01, giving 0x71, and TP_NByte 1438 gives
    // multi-packet 1.
    EXPECT_EQ(image, section({{32506883, 5000, 0, 0, 8, 250, 0, 0x80},
                              {16697856, 0, 8, 2, 100, 0, 1, 0},
                              {33554431, 0, 108, 7, 1, 0, 0, 0}},
                             {{503316479, 100, 0, 1438, 1, 0x71}, {419360259, 0, 1438, 8, 0, 0x01}}));
    for (const Field f : {main_record::bytes_in, k64_record::bytes_in}) EXPECT_EQ(state.records.get(f), 109u);
    for (const Field f : {main_record::bytes_out, k64_record::bytes_out}) EXPECT_EQ(state.records.get(f), 1446u);
    for (const Field f : {main_record::frame_receive_count, k64_record::frame_receive_count})
        EXPECT_EQ(state.records.get(f), 3u);
    for (const Field f : {main_record::frame_send_count, k64_record::frame_send_count})
        EXPECT_EQ(state.records.get(f), 2u);
}

// NMEA 2000 with peer_to_peer set: FP on the receive row gives multi-packet 1 and options 0x04.
// The send rows of 234 and 9 bytes sit at 0 and 234, so bytes_out is 243, and the 9-byte row
// without FP still gets multi-packet 1.
TEST_F(PgnFrameSection, NmeaRowsWithFastPacketAndPeerToPeer) {
    BuildState state(7);
    state.records.set(main_record::peer_to_peer, 1);
    table(state, app::ProjectFile::NmeaRecFrames,
          "<row PGN=\"127250\" SA=\"9\" TP=\"N\" FP=\"Y\" TP_Start=\"0\" TP_NByte=\"20\" Delete=\"N\"/>\n");
    table(state, app::ProjectFile::NmeaSendFrames,
          "<row Priority=\"2\" PGN=\"130306\" SA=\"4\" FP=\"Y\" TP_NByte=\"234\" On_Request=\"N\" "
          "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"500\"/>\n"
          "<row Priority=\"3\" PGN=\"59904\" SA=\"0\" FP=\"N\" TP_NByte=\"9\" On_Request=\"N\" "
          "On_Data_Change=\"N\" On_Timer=\"N\" SendTimer=\"\"/>\n");
    const Bytes image = encode(state, false);
    EXPECT_EQ(image, section({{32576000, 0, 0, 0, 20, 0, 1, 0x04}},
                             {{167576068, 500, 0, 234, 1, 0x17}, {216662016, 0, 234, 9, 1, 0x03}}));
    EXPECT_EQ(state.records.get(main_record::bytes_in), 20u);
    EXPECT_EQ(state.records.get(main_record::bytes_out), 243u);
    EXPECT_EQ(state.records.get(main_record::frame_receive_count), 1u);
    EXPECT_EQ(state.records.get(main_record::frame_send_count), 2u);
}

// Earlier send rows name their trigger in T_Type: data change by its
// upper-cased text, otherwise the timer with SendTimer as the period, and
// without a whole SendTimer the row's own trigger attributes.
TEST_F(PgnFrameSection, EarlierSendRowsTakeTheirTriggerFromTType) {
    struct Case {
        const char* attributes;
        std::uint32_t period;
        std::uint8_t options;
    };
    const Case cases[] = {
        {"T_Type=\"cyclic\" SendTimer=\"250\"", 250, 0x11},
        {"T_Type=\"On Timer\" SendTimer=\"$10\"", 16, 0x11},
        {"T_Type=\"on data change\" SendTimer=\"100\"", 0, 0x21},
        {"T_Type=\"On Data Change\" On_Request=\"Y\" On_Timer=\"Y\" SendTimer=\"100\"", 0, 0x21},
        {"T_Type=\"cyclic\" On_Timer=\"N\" On_Data_Change=\"N\" On_Request=\"Y\" SendTimer=\"100\"", 100, 0x11},
        {"T_Type=\"cyclic\"", 0, 0x01},
        {"T_Type=\"cyclic\" SendTimer=\"x\" On_Request=\"Y\"", 0, 0x41},
        {"T_Type=\"\" SendTimer=\"5\"", 5, 0x11},
    };
    for (const Case& c : cases) {
        BuildState state(6);
        table(state, app::ProjectFile::J1939SendFrames,
              std::string("<row Priority=\"6\" DP=\"0\" PGN=\"65265\" SA=\"128\" ") + c.attributes + "/>\n");
        EXPECT_EQ(encode(state, true), section({}, {{0x18FEF180, c.period, 0, 8, 0, c.options}})) << c.attributes;
    }
}

// A send row without Priority must fail, with a message naming both the Priority attribute and the
// J1939_Send_Frames.xml file.
TEST_F(PgnFrameSection, SendRowWithoutIdentifierStopsTheCompile) {
    BuildState state(6);
    table(state, app::ProjectFile::J1939SendFrames,
          "<row DP=\"0\" PGN=\"65262\" SA=\"3\" TP_NByte=\"8\"/>\n");
    ByteBuffer image;
    const Status status = append_j1939_frames(state, image);
    ASSERT_FALSE(status);
    EXPECT_NE(status.failure().message.find("Priority"), std::string::npos) << status.failure().message;
    EXPECT_NE(status.failure().message.find("J1939_Send_Frames.xml"), std::string::npos) << status.failure().message;
}

}  // namespace
}  // namespace braidor::compiler
