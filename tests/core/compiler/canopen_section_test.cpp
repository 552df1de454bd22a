// The CANopen section, the node guarding section and the restart bitmap:
// entries compared whole with images worked out by hand, the unused entries,
// the counts and the bitmap inside the parameter blocks, and the rows the
// compile refuses (the earlier bank files stay as they were).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>

#include "compiler/canopen_sections.h"
#include "compiler/record_layout.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Every SDO and PDO entry is 32 bytes, so the six arrays of 512, 512, 256, 256, 128 and 128
// entries make 1792 * 32 = 57344 bytes.
constexpr std::size_t kEntry = 32;

// Expected SDO entry: bytes 0 ... 3 zero, index at 4, subindex at 6 and device at 7. The poll time
// is at 8 ... 11, zeros run up to 19, the four address words sit at 20 ... 27, NByte at 28 and
// kind at 29.
struct Sdo {
    std::uint16_t index;
    std::uint8_t subindex, device;
    std::uint32_t poll_time;
    std::array<std::uint16_t, 4> addresses;
    // kind, as the cases below show: 0 for any read, including a client read with On_Change "Y".
    // It is 1 for a server write or a client write without On_Change "Y", and 3 for a client write
    // with it.
    std::uint8_t bytes, kind;
};

// Expected PDO entry: COB-ID at 0 ... 3, bytes 4 ... 7 zero, and the time at 8 ... 11 (TimeOut for
// receive, Send_Time or NumSync for transmit). The eight address words sit at 12 ... 27, dimension
// at 28 and kind at 29.
struct Pdo {
    std::uint32_t cob_id, time;
    std::array<std::uint16_t, 8> addresses;
    // kind adds 4 for ADD_ID "Y". A transmit PDO also starts at 1 and adds 2 for On_Change "Y" or
    // 8 for EnableSync "Y", where sync drops the change bit. So COB-ID 514 gives 1 + 2 + 4 = 7 and
    // 515 gives 1 + 4 + 8 = 13.
    std::uint8_t dimension, kind;
};

// Fields the row does not fill stay zero, so address words past NByte are expected as 0, not as
// the 0xFF filler of an unused entry.
Bytes sdo_bytes(const Sdo& s) {
    Bytes e(kEntry, 0);
    test::put(e, {4, 2, s.index});
    test::put(e, {6, 1, s.subindex});
    test::put(e, {7, 1, s.device});
    test::put(e, {8, 4, s.poll_time});
    for (std::size_t k = 0; k < 4; ++k) test::put(e, {20 + 2 * k, 2, s.addresses[k]});
    test::put(e, {28, 1, s.bytes});
    test::put(e, {29, 1, s.kind});
    return e;
}

// Address words past the row's dimension stay 0, which is what the compile is expected to write
// for them.
Bytes pdo_bytes(const Pdo& p) {
    Bytes e(kEntry, 0);
    test::put(e, {0, 4, p.cob_id});
    test::put(e, {8, 4, p.time});
    for (std::size_t k = 0; k < 8; ++k) test::put(e, {12 + 2 * k, 2, p.addresses[k]});
    test::put(e, {28, 1, p.dimension});
    test::put(e, {29, 1, p.kind});
    return e;
}

// An entry no row filled: the eight words at 12 ... 27 unmapped.
Bytes unused_entry() {
    // The same filler serves SDO and PDO arrays: all zero except 0xFF in bytes 12 ... 27. For an
    // SDO layout that also covers the zero gap at 12 ... 19.
    Bytes e(kEntry, 0);
    std::fill(e.begin() + 12, e.begin() + 28, 0xFF);
    return e;
}

// The six arrays: the given entries, each array padded to its size.
struct Arrays {
    std::vector<Sdo> server_read, server_write, client_read, client_write;
    std::vector<Pdo> receive, transmit;
};

// Writes the given rows, then unused entries up to size. With more rows than size no padding is
// added, and the image comes out longer than a real section.
template <typename Row>
void append_array(Bytes& image, const std::vector<Row>& rows, std::size_t size, Bytes (*entry)(const Row&)) {
    for (const Row& row : rows) {
        const Bytes e = entry(row);
        image.insert(image.end(), e.begin(), e.end());
    }
    const Bytes unused = unused_entry();
    for (std::size_t i = rows.size(); i < size; ++i) image.insert(image.end(), unused.begin(), unused.end());
}

// Arrays in image order: server read, server write, client read, client write, receive PDO,
// transmit PDO. section({}) is the 57344-byte image of a project with no rows.
Bytes section(const Arrays& a) {
    Bytes image;
    append_array(image, a.server_read, 512, sdo_bytes);
    append_array(image, a.server_write, 512, sdo_bytes);
    append_array(image, a.client_read, 256, sdo_bytes);
    append_array(image, a.client_write, 256, sdo_bytes);
    append_array(image, a.receive, 128, pdo_bytes);
    append_array(image, a.transmit, 128, pdo_bytes);
    return image;
}

// Table files ---------------------------------------------------------------------

std::string two_sections(const std::string& first, const std::string& first_rows, const std::string& second,
                         const std::string& second_rows) {
    // The same root element wraps all three two-table files; only the inner table names differ.
    return "<EtherNetIP_to_SDO_CANopen><" + first + ">" + first_rows + "</" + first + "><" + second + ">" +
           second_rows + "</" + second + "></EtherNetIP_to_SDO_CANopen>";
}
std::string server_file(const std::string& read, const std::string& write) {
    return two_sections("SDO_Read", read, "SDO_Write", write);
}
// Builds the same text as server_file; the two differ only in the project file they are loaded as.
std::string client_file(const std::string& read, const std::string& write) {
    return two_sections("SDO_Read", read, "SDO_Write", write);
}
std::string pdo_file(const std::string& receive, const std::string& transmit) {
    return two_sections("Receive_PDO", receive, "Transmit_PDO", transmit);
}
std::string node_guard_file(const std::string& rows) { return "<Node_Guarding>" + rows + "</Node_Guarding>"; }
std::string restart_file(const std::string& rows) {
    return "<Enable_ReStart_CANopen>" + rows + "</Enable_ReStart_CANopen>";
}

// The restart table as the window writes it: one row per node ID, "Y" for
// the given ones.
std::string restart_rows(std::initializer_list<int> enabled, int rows = 127) {
    // Row k stands for node ID k, so rows = 128 makes a table one row longer than the 127 nodes.
    std::string text;
    for (int id = 1; id <= rows; ++id) {
        const bool on = std::find(enabled.begin(), enabled.end(), id) != enabled.end();
        text += std::string("<row Enable_ReStart=\"") + (on ? "Y" : "N") + "\" Mnemonic=\"\"/>";
    }
    return text;
}

// Row builders take the 0-based row index, so row(i) can vary its values from row to row.
std::string repeat(int count, std::string (*row)(int)) {
    std::string text;
    for (int i = 0; i < count; ++i) text += row(i);
    return text;
}

// Count words sit at 172 + 4 * array in both the main and the K64 record, in section order: 172
// for server read up to 192 for transmit PDO.
std::uint64_t counts_at(const ParameterRecords& records, RecordId record, int array) {
    return records.get({record, static_cast<std::uint16_t>(172 + 4 * array), 4});
}

// Copies the field's whole width from its record, so a 16-byte bitmap can be compared in one go.
Bytes record_bytes(const ParameterRecords& records, Field field) {
    const auto bytes = records.record(field.record).bytes().subspan(field.offset, field.width);
    return Bytes(bytes.begin(), bytes.end());
}

class CanopenSection : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID in the folder name keeps test processes running at the same time from
        // sharing files.
        folder_ = fs::path(::testing::TempDir()) / ("canopen_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The file gets its project file name, as a compile would find it. ASSERT_TRUE here returns
    // only from this helper, so a failed load is reported but the calling test runs on.
    void table(BuildState& state, app::ProjectFile file, const std::string& text) {
        const fs::path path = folder_ / std::string(app::project_file_info(file).name);
        std::ofstream(path) << text;
        ASSERT_TRUE(state.tables.load(file, path));
    }

    // Runs one section writer on an empty buffer and returns what it appended. failure() is only
    // read when the status is false.
    Bytes encode(BuildState& state, Status (*append)(BuildState&, ByteBuffer&)) {
        ByteBuffer image;
        const Status status = append(state, image);
        EXPECT_TRUE(status) << (status ? "" : status.failure().message);
        const auto bytes = image.bytes();
        return Bytes(bytes.begin(), bytes.end());
    }

    // Returns the refusal message, or empty text when the writer succeeded, so the comparison that
    // follows fails as well.
    std::string refusal(BuildState& state, Status (*append)(BuildState&, ByteBuffer&)) {
        ByteBuffer image;
        const Status status = append(state, image);
        EXPECT_FALSE(status);
        return status ? "" : status.failure().message;
    }

    fs::path folder_;
};

// Counts of 99 and a bitmap of 0xFF are planted first, so zeros afterwards show each writer
// overwrote them.
TEST_F(CanopenSection, EmptyTablesGiveUnusedEntriesAndZeroCounts) {
    // false runs with no table loaded; true runs with every table loaded but holding no rows.
    for (const bool files : {false, true}) {
        BuildState state(8);
        for (int i = 0; i < 6; ++i) {
            state.records.set({RecordId::main, static_cast<std::uint16_t>(172 + 4 * i), 4}, 99);
            state.records.set({RecordId::k64, static_cast<std::uint16_t>(172 + 4 * i), 4}, 99);
        }
        state.records.set(main_record::node_guard_count, 99);
        state.records.set_bytes(main_record::canopen_restart, Bytes(16, 0xFF));
        if (files) {
            table(state, app::ProjectFile::SdoServerCanopen, server_file("", ""));
            table(state, app::ProjectFile::SdoClientCanopen, client_file("", ""));
            table(state, app::ProjectFile::PdoCanopen, pdo_file("", ""));
            table(state, app::ProjectFile::NodeGuard, node_guard_file(""));
            table(state, app::ProjectFile::ReStartCanopen, restart_file(""));
        }
        const Bytes image = encode(state, append_canopen);
        // 1792 entries of 32 bytes, every one unused.
        ASSERT_EQ(image.size(), 57344u);
        EXPECT_EQ(image, section({})) << files;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(counts_at(state.records, RecordId::main, i), 0u) << i;
            EXPECT_EQ(counts_at(state.records, RecordId::k64, i), 0u) << i;
        }
        // Node guarding is 128 entries of 4 bytes and is zero when unused, unlike the 0xFF-filled
        // CANopen entries.
        EXPECT_EQ(encode(state, append_node_guarding), Bytes(512, 0));
        EXPECT_EQ(state.records.get(main_record::node_guard_count), 0u);
        // The restart writer appends nothing to the image; it only fills the 16-byte bitmap in the
        // records.
        EXPECT_EQ(encode(state, set_canopen_restart), Bytes{});
        EXPECT_EQ(record_bytes(state.records, main_record::canopen_restart), Bytes(16, 0));
    }
}

// One to four rows per array cover the kinds, numbers in decimal, "0x" and "$" hex, addresses
// dropped past NByte or Dimension, and all four transmit flag mixes.
TEST_F(CanopenSection, RowsOfEveryArray) {
    BuildState state(8);
    table(state, app::ProjectFile::SdoServerCanopen,
          server_file("<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\" Address_B1=\"10\" Address_B2=\"11\" "
                      "Address_B3=\"12\" Address_B4=\"13\" Mnemonic=\"a\"/>",
                      "<row Index=\"$3001\" SubIndex=\"0\" NByte=\"4\" Address_B1=\"20\" Address_B2=\"21\" "
                      "Address_B3=\"22\" Address_B4=\"23\" Mnemonic=\"\"/>"));
    table(state, app::ProjectFile::SdoClientCanopen,
          client_file("<row Device_ID=\"5\" Index=\"0x1018\" SubIndex=\"1\" NByte=\"1\" Poll_Time=\"1000\" "
                      "Address_B1=\"30\" Address_B2=\"31\" Address_B3=\"32\" Address_B4=\"33\" Mnemonic=\"\"/>",
                      "<row Device_ID=\"127\" Index=\"0x6200\" SubIndex=\"1\" NByte=\"2\" Poll_Time=\"0\" "
                      "On_Change=\"Y\" Address_B1=\"40\" Address_B2=\"41\" Address_B3=\"\" Address_B4=\"\" "
                      "Mnemonic=\"\"/>"
                      "<row Device_ID=\"3\" Index=\"4096\" SubIndex=\"2\" NByte=\"4\" Poll_Time=\"500\" "
                      "On_Change=\"N\" Address_B1=\"50\" Address_B2=\"51\" Address_B3=\"52\" Address_B4=\"53\" "
                      "Mnemonic=\"\"/>"));
    table(state, app::ProjectFile::PdoCanopen,
          pdo_file("<row COB-ID=\"0x181\" ADD_ID=\"N\" Dimension=\"2\" Address_B1=\"0\" Address_B2=\"1\" "
                   "Address_B3=\"7\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" "
                   "Address_B8=\"\" TimeOut=\"1000\" Mnemonic=\"\"/>"
                   "<row COB-ID=\"386\" ADD_ID=\"Y\" Dimension=\"8\" Address_B1=\"100\" Address_B2=\"101\" "
                   "Address_B3=\"102\" Address_B4=\"103\" Address_B5=\"104\" Address_B6=\"105\" "
                   "Address_B7=\"106\" Address_B8=\"107\" TimeOut=\"0\" Mnemonic=\"\"/>",
                   // plain, on change with node ID, on sync (the sync count replaces the send time),
                   // on sync without a count
                   "<row COB-ID=\"513\" ADD_ID=\"N\" Dimension=\"1\" Address_B1=\"5\" Send_Time=\"200\" "
                   "On_Change=\"N\" EnableSync=\"N\" NumSync=\"\" Mnemonic=\"\"/>"
                   "<row COB-ID=\"514\" ADD_ID=\"Y\" Dimension=\"1\" Address_B1=\"6\" Send_Time=\"100\" "
                   "On_Change=\"Y\" EnableSync=\"N\" NumSync=\"\" Mnemonic=\"\"/>"
                   "<row COB-ID=\"515\" ADD_ID=\"Y\" Dimension=\"1\" Address_B1=\"7\" Send_Time=\"100\" "
                   "On_Change=\"Y\" EnableSync=\"Y\" NumSync=\"5\" Mnemonic=\"\"/>"
                   "<row COB-ID=\"516\" Dimension=\"1\" Address_B1=\"8\" On_Change=\"N\" EnableSync=\"Y\"/>"));
    const Bytes image = encode(state, append_canopen);
    // The server read row with NByte 2 keeps only 10 and 11 of its four addresses, and the receive
    // PDO with Dimension 2 drops its Address_B3 of 7. The client write with On_Change "Y" gets
    // kind 3 even with Poll_Time 0.
    EXPECT_EQ(image, section({
                         {{0x2000, 1, 0, 0, {10, 11, 0, 0}, 2, 0}},
                         {{0x3001, 0, 0, 0, {20, 21, 22, 23}, 4, 1}},
                         {{0x1018, 1, 5, 1000, {30, 0, 0, 0}, 1, 0}},
                         {{0x6200, 1, 127, 0, {40, 41, 0, 0}, 2, 3}, {0x1000, 2, 3, 500, {50, 51, 52, 53}, 4, 1}},
                         {{385, 1000, {0, 1}, 2, 0}, {386, 0, {100, 101, 102, 103, 104, 105, 106, 107}, 8, 4}},
                         {{513, 200, {5}, 1, 1}, {514, 100, {6}, 1, 7}, {515, 5, {7}, 1, 13}, {516, 0, {8}, 1, 9}},
                     }));
    // The transmit PDO on sync with change and node ID, byte by byte.
    const std::size_t third_transmit = 57344 - 128 * kEntry + 2 * kEntry;
    // 515 = 0x203 is stored as 03 02, and NumSync 5 replaces Send_Time 100 at byte 8. Address 7
    // sits at byte 12, and dimension 1 and kind 13 at bytes 28 and 29.
    EXPECT_EQ(Bytes(image.begin() + third_transmit, image.begin() + third_transmit + kEntry),
              (Bytes{0x03, 0x02, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                     1, 13, 0, 0}));
    // Row counts per array in section order, written identically to both records.
    const std::uint64_t counts[] = {1, 1, 1, 2, 2, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(counts_at(state.records, RecordId::main, i), counts[i]) << i;
        EXPECT_EQ(counts_at(state.records, RecordId::k64, i), counts[i]) << i;
    }
}

// NByte decides how many address words are used: 1 takes B1, 2 takes B1 and B2, 4 takes all four.
// Attributes past that are not read, so "x" in B3 is not refused when NByte is 2.
TEST_F(CanopenSection, SdoAddressWordsFollowTheObjectSize) {
    struct Case {
        const char* bytes;
        const char* addresses;  // attributes of the row
        std::array<std::uint16_t, 4> words;
    };
    const Case cases[] = {
        {"1", "Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\"", {1, 0, 0, 0}},
        {"1", "Address_B1=\"1\"", {1, 0, 0, 0}},
        {"2", "Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\"", {1, 2, 0, 0}},
        {"2", "Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"x\"", {1, 2, 0, 0}},
        {"4", "Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" Address_B4=\"4\"", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        BuildState state(24);
        table(state, app::ProjectFile::SdoServerCanopen,
              server_file(std::string("<row Index=\"8192\" SubIndex=\"0\" NByte=\"") + c.bytes + "\" " + c.addresses +
                              "/>",
                          ""));
        // The expected NByte byte is the attribute's own number.
        const std::uint8_t n = static_cast<std::uint8_t>(std::stoi(c.bytes));
        EXPECT_EQ(encode(state, append_canopen), section({{{0x2000, 0, 0, 0, c.words, n, 0}}, {}, {}, {}, {}, {}}))
            << c.bytes << " " << c.addresses;
    }
}

// Every field at its maximum fits. Each Refused case puts one field one past its limit or below
// zero, and the message gives the field's range.
TEST_F(CanopenSection, LargestValuesFitAndLargerOnesAreRefused) {
    BuildState state(8);
    table(state, app::ProjectFile::SdoServerCanopen,
          server_file("<row Index=\"0xFFFF\" SubIndex=\"255\" NByte=\"255\" Address_B1=\"65535\" "
                      "Address_B2=\"$FFFF\" Address_B3=\"65535\" Address_B4=\"65535\"/>",
                      ""));
    table(state, app::ProjectFile::SdoClientCanopen,
          client_file("<row Device_ID=\"255\" Index=\"65535\" SubIndex=\"255\" NByte=\"4\" Poll_Time=\"4294967295\" "
                      "Address_B1=\"65535\" Address_B2=\"65535\" Address_B3=\"65535\" Address_B4=\"65535\"/>",
                      ""));
    // All eight address words at their maximum, shared by the receive and the transmit row.
    const std::string eight = " Address_B1=\"65535\" Address_B2=\"65535\" Address_B3=\"65535\" Address_B4=\"65535\" "
                              "Address_B5=\"65535\" Address_B6=\"65535\" Address_B7=\"65535\" Address_B8=\"65535\"";
    table(state, app::ProjectFile::PdoCanopen,
          pdo_file("<row COB-ID=\"0xFFFFFFFF\" ADD_ID=\"Y\" Dimension=\"255\"" + eight + " TimeOut=\"4294967295\"/>",
                   "<row COB-ID=\"4294967295\" ADD_ID=\"Y\" Dimension=\"8\"" + eight +
                       " Send_Time=\"1\" EnableSync=\"Y\" NumSync=\"4294967295\" On_Change=\"Y\"/>"));
    const std::array<std::uint16_t, 8> all{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    // NByte 255, receive Dimension 255 and Device_ID 255 pass, since only the byte width limits
    // them. The transmit row's time is NumSync 4294967295, and its kind is 13 because sync keeps
    // the change bit off.
    EXPECT_EQ(encode(state, append_canopen),
              section({{{0xFFFF, 255, 0, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 255, 0}},
                       {},
                       {{0xFFFF, 255, 255, 0xFFFFFFFF, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, 4, 0}},
                       {},
                       {{0xFFFFFFFF, 0xFFFFFFFF, all, 255, 4}},
                       {{0xFFFFFFFF, 0xFFFFFFFF, all, 8, 13}}}));

    struct Refused {
        app::ProjectFile file;
        std::string text;
        std::string message;
    };
    // Messages name the file, the table, the 1-based row, the attribute and its value as written.
    const Refused refused[] = {
        {app::ProjectFile::SdoServerCanopen,
         server_file("", "<row Index=\"65536\" SubIndex=\"0\" NByte=\"1\" Address_B1=\"0\"/>"),
         "SDO_Server_CANopen.xml, SDO_Write row 1: Index 65536 does not fit its field (0 ... 65535)"},
        {app::ProjectFile::SdoClientCanopen,
         client_file("<row Device_ID=\"256\" Index=\"4096\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"1\" "
                     "Address_B1=\"0\"/>",
                     ""),
         "SDO_Client_CANopen.xml, SDO_Read row 1: Device_ID 256 does not fit its field (0 ... 255)"},
        {app::ProjectFile::SdoClientCanopen,
         client_file("", "<row Device_ID=\"1\" Index=\"4096\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"4294967296\" "
                         "Address_B1=\"0\"/>"),
         "SDO_Client_CANopen.xml, SDO_Write row 1: Poll_Time 4294967296 does not fit its field (0 ... 4294967295)"},
        {app::ProjectFile::PdoCanopen,
         pdo_file("<row COB-ID=\"-1\" Dimension=\"1\" Address_B1=\"0\" TimeOut=\"0\"/>", ""),
         "PDO_CANopen.xml, Receive_PDO row 1: COB-ID -1 does not fit its field (0 ... 4294967295)"},
        {app::ProjectFile::PdoCanopen,
         pdo_file("", "<row COB-ID=\"1\" Dimension=\"2\" Address_B1=\"0\" Address_B2=\"65536\" Send_Time=\"0\"/>"),
         "PDO_CANopen.xml, Transmit_PDO row 1: Address_B2 65536 does not fit its field (0 ... 65535)"},
    };
    // Each case gets a fresh state, so one refused table cannot affect the next.
    for (const Refused& r : refused) {
        BuildState fresh(8);
        table(fresh, r.file, r.text);
        EXPECT_EQ(refusal(fresh, append_canopen), r.message);
    }
}

// Every array and the node guarding table filled to their sizes.
std::string server_row(int i) {
    // SubIndex wraps at 256 to stay within its byte, and the same builder fills both server
    // arrays.
    return "<row Index=\"" + std::to_string(0x2000 + i) + "\" SubIndex=\"" + std::to_string(i % 256) +
           "\" NByte=\"1\" Address_B1=\"" + std::to_string(i) + "\"/>";
}
// Device IDs cycle 1 ... 127. On_Change "Y" gives kind 3 only in the write array; reads stay 0.
std::string client_row(int i) {
    return "<row Device_ID=\"" + std::to_string(1 + i % 127) + "\" Index=\"" + std::to_string(0x1000 + i) +
           "\" SubIndex=\"1\" NByte=\"2\" Poll_Time=\"" + std::to_string(10 * i) + "\" On_Change=\"Y\" Address_B1=\"" +
           std::to_string(2 * i) + "\" Address_B2=\"" + std::to_string(2 * i + 1) + "\"/>";
}
// The row carries both TimeOut and Send_Time, so it fits the receive and the transmit array alike,
// and each entry gets time i.
std::string pdo_row(int i) {
    return "<row COB-ID=\"" + std::to_string(0x180 + i) + "\" Dimension=\"1\" Address_B1=\"" + std::to_string(i) +
           "\" TimeOut=\"" + std::to_string(i) + "\" Send_Time=\"" + std::to_string(i) + "\"/>";
}
// NodeID cycles 1 ... 127, so the 128th row repeats node 1: duplicate node IDs are accepted.
std::string guard_row(int i) {
    return "<row NodeID=\"" + std::to_string(1 + i % 127) + "\" GuardTime=\"" + std::to_string(100 + i) +
           "\" LifeTimeFactor=\"" + std::to_string(1 + i) + "\" Mnemonic=\"\"/>";
}

// Every array is at its limit, so the image holds no unused entry at all.
TEST_F(CanopenSection, FullTablesFillEveryEntry) {
    BuildState state(8);
    table(state, app::ProjectFile::SdoServerCanopen, server_file(repeat(512, server_row), repeat(512, server_row)));
    table(state, app::ProjectFile::SdoClientCanopen, client_file(repeat(256, client_row), repeat(256, client_row)));
    table(state, app::ProjectFile::PdoCanopen, pdo_file(repeat(128, pdo_row), repeat(128, pdo_row)));
    table(state, app::ProjectFile::NodeGuard, node_guard_file(repeat(128, guard_row)));
    // A 127-row restart table with no node enabled, the longest allowed.
    table(state, app::ProjectFile::ReStartCanopen, restart_file(restart_rows({})));
    Arrays full;
    for (int i = 0; i < 512; ++i) {
        const Sdo read{static_cast<std::uint16_t>(0x2000 + i), static_cast<std::uint8_t>(i % 256), 0, 0,
                       {static_cast<std::uint16_t>(i)}, 1, 0};
        full.server_read.push_back(read);
        Sdo write = read;
        write.kind = 1;
        full.server_write.push_back(write);
    }
    for (int i = 0; i < 256; ++i) {
        const Sdo read{static_cast<std::uint16_t>(0x1000 + i), 1, static_cast<std::uint8_t>(1 + i % 127),
                       static_cast<std::uint32_t>(10 * i),
                       {static_cast<std::uint16_t>(2 * i), static_cast<std::uint16_t>(2 * i + 1)}, 2, 0};
        full.client_read.push_back(read);
        Sdo write = read;
        write.kind = 3;
        full.client_write.push_back(write);
    }
    for (int i = 0; i < 128; ++i) {
        const Pdo pdo{static_cast<std::uint32_t>(0x180 + i), static_cast<std::uint32_t>(i),
                      {static_cast<std::uint16_t>(i)}, 1, 0};
        full.receive.push_back(pdo);
        Pdo transmit = pdo;
        transmit.kind = 1;
        full.transmit.push_back(transmit);
    }
    EXPECT_EQ(encode(state, append_canopen), section(full));
    const std::uint64_t counts[] = {512, 512, 256, 256, 128, 128};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(counts_at(state.records, RecordId::main, i), counts[i]) << i;
        EXPECT_EQ(counts_at(state.records, RecordId::k64, i), counts[i]) << i;
    }

    // Each guarding entry is 4 bytes: GuardTime as a 16-bit word, then the node ID, then
    // LifeTimeFactor, which reaches 128 and still fits its byte.
    Bytes guarding;
    for (int i = 0; i < 128; ++i) {
        test::put(guarding, {4 * static_cast<std::size_t>(i), 2, static_cast<std::uint64_t>(100 + i)});
        test::put(guarding, {4 * static_cast<std::size_t>(i) + 2, 1, static_cast<std::uint64_t>(1 + i % 127)});
        test::put(guarding, {4 * static_cast<std::size_t>(i) + 3, 1, static_cast<std::uint64_t>(1 + i)});
    }
    EXPECT_EQ(encode(state, append_node_guarding), guarding);
    EXPECT_EQ(state.records.get(main_record::node_guard_count), 128u);
    EXPECT_EQ(state.records.get(k64_record::node_guard_count), 128u);
}

// Each table is one row past its limit and is refused, with the message naming the first row too
// many.
TEST_F(CanopenSection, TablesLongerThanTheirArraysAreRefused) {
    struct Case {
        app::ProjectFile file;
        std::string text;
        Status (*append)(BuildState&, ByteBuffer&);
        std::string message;
    };
    const Case cases[] = {
        {app::ProjectFile::SdoServerCanopen, server_file("", repeat(513, server_row)), append_canopen,
         "SDO_Server_CANopen.xml, SDO_Write row 513: the table holds 513 rows, more than the 512 it can have"},
        {app::ProjectFile::SdoClientCanopen, client_file(repeat(257, client_row), ""), append_canopen,
         "SDO_Client_CANopen.xml, SDO_Read row 257: the table holds 257 rows, more than the 256 it can have"},
        {app::ProjectFile::PdoCanopen, pdo_file(repeat(129, pdo_row), ""), append_canopen,
         "PDO_CANopen.xml, Receive_PDO row 129: the table holds 129 rows, more than the 128 it can have"},
        {app::ProjectFile::NodeGuard, node_guard_file(repeat(129, guard_row)), append_node_guarding,
         "NodeGuard.xml row 129: the table holds 129 rows, more than the 128 it can have"},
        {app::ProjectFile::ReStartCanopen, restart_file(restart_rows({1}, 128)), set_canopen_restart,
         "ReStart_CANopen.xml row 128: the table holds 128 rows, more than the 127 it can "
         "have"},
    };
    for (const Case& c : cases) {
        BuildState state(8);
        table(state, c.file, c.text);
        EXPECT_EQ(refusal(state, c.append), c.message);
        // The restart case enables node 1 yet leaves the bitmap zero, so a refused table sets no
        // bit.
        EXPECT_EQ(record_bytes(state.records, main_record::canopen_restart), Bytes(16, 0));
    }
}

// Unlike the SDO and PDO tables, node guarding writes 0 for an empty or non-numeric value instead
// of refusing the row. The row still counts, giving three rows with a zeroed middle entry.
TEST_F(CanopenSection, NodeGuardingTakesZeroForMissingValues) {
    BuildState state(33);
    table(state, app::ProjectFile::NodeGuard,
          node_guard_file("<row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"pump\"/>"
                          "<row NodeID=\"\" GuardTime=\"abc\"/>"
                          "<row NodeID=\"0x7F\" GuardTime=\"65535\" LifeTimeFactor=\"255\"/>"));
    Bytes expected(512, 0);
    // 1000 becomes E8 03 with node 5 and factor 3, then four zero bytes for the second row, then
    // 65535 as FF FF, "0x7F" as 127 and factor 255.
    const Bytes filled{0xE8, 0x03, 5, 3, 0, 0, 0, 0, 0xFF, 0xFF, 0x7F, 0xFF};
    std::copy(filled.begin(), filled.end(), expected.begin());
    EXPECT_EQ(encode(state, append_node_guarding), expected);
    EXPECT_EQ(state.records.get(main_record::node_guard_count), 3u);
    EXPECT_EQ(state.records.get(k64_record::node_guard_count), 3u);

    // A well-formed number that is too wide is refused, even though text such as "abc" above was
    // taken as 0.
    BuildState too_long(8);
    table(too_long, app::ProjectFile::NodeGuard, node_guard_file("<row NodeID=\"1\" GuardTime=\"65536\"/>"));
    EXPECT_EQ(refusal(too_long, append_node_guarding),
              "NodeGuard.xml row 1: GuardTime 65536 does not fit its field (0 ... 65535)");
}

// Node n sets bit (n - 1) % 8 of byte (n - 1) / 8, low bit first: node 1 gives byte 0 = 0x01 and
// node 10 gives byte 1 = 0x02.
TEST_F(CanopenSection, RestartBitmapHasOneBitPerNode) {
    struct Case {
        std::string rows;
        Bytes bitmap;
    };
    Bytes nodes_1_and_10(16, 0);
    nodes_1_and_10[0] = 0x01;
    nodes_1_and_10[1] = 0x02;
    Bytes every_node(16, 0xFF);
    // 127 nodes fill 15 bytes and 7 bits of the last one, so byte 15 is 0x7F.
    every_node[15] = 0x7F;
    Bytes lower_case(16, 0);
    lower_case[1] = 0x01;  // node 9 only: "y" is not "Y"
    std::string all;
    for (int id = 1; id <= 127; ++id) all += "<row Enable_ReStart=\"Y\"/>";
    // Rows without the attribute count as off. The row's position, not any attribute, gives the
    // node, so the ninth row is node 9.
    const Case cases[] = {
        {restart_rows({1, 10}), nodes_1_and_10},
        {all, every_node},
        {"<row Enable_ReStart=\"N\"/><row Enable_ReStart=\"y\"/><row/><row/><row/><row/><row/><row/>"
         "<row Enable_ReStart=\"Y\"/>",
         lower_case},
    };
    for (const Case& c : cases) {
        BuildState state(8);
        table(state, app::ProjectFile::ReStartCanopen, restart_file(c.rows));
        // Both the main and the K64 record get the same bitmap.
        EXPECT_EQ(encode(state, set_canopen_restart), Bytes{});
        EXPECT_EQ(record_bytes(state.records, main_record::canopen_restart), c.bitmap);
        EXPECT_EQ(record_bytes(state.records, k64_record::canopen_restart), c.bitmap);
    }
}

// Whole compiles ----------------------------------------------------------------------

std::map<std::string, Bytes> bin_folder(const fs::path& bin) {
    // Reads each bank file in binary mode so its bytes compare exactly.
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(bin)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Small tables shared by the whole-compile tests: one server read, one client write, one transmit
// PDO, two guarding rows and restart nodes 1 and 10.
void write_tables(const test::Project& project) {
    project.write("SDO_Server_CANopen.xml",
                  server_file("<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" Address_B1=\"10\"/>", ""));
    project.write("SDO_Client_CANopen.xml",
                  client_file("", "<row Device_ID=\"2\" Index=\"0x1000\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"5\" "
                                  "On_Change=\"Y\" Address_B1=\"3\"/>"));
    project.write("PDO_CANopen.xml",
                  pdo_file("", "<row COB-ID=\"0x181\" ADD_ID=\"Y\" Dimension=\"1\" Address_B1=\"4\" Send_Time=\"0\" "
                               "On_Change=\"Y\" EnableSync=\"Y\" NumSync=\"5\"/>"));
    project.write("NodeGuard.xml", node_guard_file("<row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\"/>"
                                                   "<row NodeID=\"6\" GuardTime=\"500\" LifeTimeFactor=\"2\"/>"));
    project.write("ReStart_CANopen.xml", restart_file(restart_rows({1, 10})));
}

// Codes 8 and 33 carry node guarding and the restart bitmap and 24 does not; all three write the
// same CANopen section to bank2.bin.
TEST(CanopenCompile, CountsAndBitmapStandInTheSealedBlocks) {
    test::Project project;
    write_tables(project);
    // The client write row has On_Change "Y", giving kind 3; the transmit row uses NumSync 5 and
    // kind 13.
    const Bytes canopen = section({{{0x2000, 1, 0, 0, {10}, 1, 0}}, {}, {}, {{0x1000, 0, 2, 5, {3}, 1, 3}}, {},
                                   {{0x181, 5, {4}, 1, 13}}});
    Bytes guarding(512, 0);
    // Guarding entries for the two rows: 1000 = E8 03 with node 5 and factor 3, then 500 = F4 01
    // with node 6 and factor 2.
    const Bytes two{0xE8, 0x03, 5, 3, 0xF4, 0x01, 6, 2};
    std::copy(two.begin(), two.end(), guarding.begin());
    // Nodes 1 and 10: bit 0 of byte 0 and bit 1 of byte 1.
    const Bytes bitmap{0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    struct Case {
        int product_code;
        bool guarding_and_restart;
    };
    for (const Case c : {Case{8, true}, Case{33, true}, Case{24, false}}) {
        std::map<std::string, Bytes> banks;
        for (BankFile& file : project.build(c.product_code)) banks[file.name] = file.bytes;
        const Bytes& bank1 = banks["bank1.bin"];
        ASSERT_GE(bank1.size(), 2048u) << c.product_code;
        // The first 2048 bytes of bank1.bin are the main parameter block.
        Bytes main(bank1.begin(), bank1.begin() + 2048);
        // The block as written is sealed: its checksum covers the fields below.
        Bytes resealed = main;
        // Resealing recomputes the checksum from the current fields. An unchanged block shows the
        // stored checksum already covers the counts and bitmap.
        test::seal_block(resealed);
        EXPECT_EQ(main, resealed) << c.product_code;
        // Rows per array here: server read 1, client write 1, transmit PDO 1.
        const std::uint64_t counts[] = {1, 0, 0, 1, 0, 1};
        for (std::size_t i = 0; i < 6; ++i) {
            Bytes word(4, 0);
            test::put(word, {0, 4, counts[i]});
            EXPECT_EQ(Bytes(main.begin() + 172 + 4 * i, main.begin() + 176 + 4 * i), word) << c.product_code << " " << i;
        }
        // In the main block the bitmap sits at 540 ... 555 and the guarding count at 556; code 24
        // leaves both zero.
        EXPECT_EQ(Bytes(main.begin() + 540, main.begin() + 556), c.guarding_and_restart ? bitmap : Bytes(16, 0))
            << c.product_code;
        EXPECT_EQ(main[556], c.guarding_and_restart ? 2 : 0) << c.product_code;
        EXPECT_EQ(banks["bank2.bin"], canopen) << c.product_code;

        // Code 8 puts the guarding table right after the main block, repeats CANopen plus guarding
        // in bank4.bin, and writes a sealed 2048-byte K64 block to bank3.bin.
        if (c.product_code == 8) {
            EXPECT_EQ(Bytes(bank1.begin() + 2048, bank1.end()), guarding);
            Bytes both = canopen;
            both.insert(both.end(), guarding.begin(), guarding.end());
            EXPECT_EQ(banks["bank4.bin"], both);
            const Bytes& k64 = banks["bank3.bin"];
            ASSERT_EQ(k64.size(), 2048u);
            Bytes k64_resealed = k64;
            test::seal_block(k64_resealed);
            EXPECT_EQ(k64, k64_resealed);
            // K64 counts at 172, 184 and 192 are server read, client write and transmit PDO. Its
            // bitmap is at 1724 ... 1739 and its guard count at 1740.
            EXPECT_EQ(k64[172], 1);
            EXPECT_EQ(k64[184], 1);
            EXPECT_EQ(k64[192], 1);
            EXPECT_EQ(Bytes(k64.begin() + 1724, k64.begin() + 1740), bitmap);
            EXPECT_EQ(k64[1740], 2);
        }
        if (c.product_code == 33) {
            // Code 33 follows the block with 512 bytes of guarding and 24576 more bytes, whose
            // contents are not checked here.
            ASSERT_EQ(bank1.size(), 2048u + 512 + 24576);
            EXPECT_EQ(Bytes(bank1.begin() + 2048, bank1.begin() + 2560), guarding);
        }
        if (c.product_code == 24) {
            // Code 24 writes the main block alone.
            EXPECT_EQ(bank1.size(), 2048u);
        }
    }
}

// A first compile of valid tables fills the bin folder. A second with one bad table must fail and
// leave all four files as they were.
TEST(CanopenCompile, AMissingRequiredNumberStopsTheCompileAndKeepsTheEarlierBankFiles) {
    struct Case {
        std::string file;
        std::string text;
        std::string message;
    };
    // A required number is refused when absent or not numeric. This includes Address_B4 when NByte
    // is 4, Address_B2 when Dimension is 2, and Send_Time when EnableSync is "N", even with
    // NumSync given.
    const Case cases[] = {
        {"SDO_Server_CANopen.xml",
         server_file("", "<row Index=\"0x2000\" SubIndex=\"0\" NByte=\"1\" Address_B1=\"0\"/>"
                         "<row SubIndex=\"0\" NByte=\"1\" Address_B1=\"0\"/>"),
         "SDO_Server_CANopen.xml, SDO_Write row 2: Index is missing"},
        {"SDO_Client_CANopen.xml",
         client_file("<row Device_ID=\"1\" Index=\"4096\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"abc\" "
                     "Address_B1=\"0\"/>",
                     ""),
         "SDO_Client_CANopen.xml, SDO_Read row 1: Poll_Time \"abc\" is not a whole number"},
        {"SDO_Client_CANopen.xml",
         client_file("", "<row Device_ID=\"1\" Index=\"4096\" SubIndex=\"0\" Poll_Time=\"1\" Address_B1=\"0\"/>"),
         "SDO_Client_CANopen.xml, SDO_Write row 1: NByte is missing"},
        {"SDO_Server_CANopen.xml",
         server_file("<row Index=\"8192\" SubIndex=\"0\" NByte=\"4\" Address_B1=\"0\" Address_B2=\"1\" "
                     "Address_B3=\"2\"/>",
                     ""),
         "SDO_Server_CANopen.xml, SDO_Read row 1: Address_B4 is missing"},
        {"PDO_CANopen.xml", pdo_file("<row COB-ID=\"1\" Dimension=\"2\" Address_B1=\"0\" TimeOut=\"0\"/>", ""),
         "PDO_CANopen.xml, Receive_PDO row 1: Address_B2 is missing"},
        {"PDO_CANopen.xml",
         pdo_file("", "<row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"0\" EnableSync=\"N\" NumSync=\"5\"/>"),
         "PDO_CANopen.xml, Transmit_PDO row 1: Send_Time is missing"},
        {"PDO_CANopen.xml", pdo_file("<row Dimension=\"1\" Address_B1=\"0\" TimeOut=\"0\"/>", ""),
         "PDO_CANopen.xml, Receive_PDO row 1: COB-ID is missing"},
    };
    for (const Case& c : cases) {
        test::Project project;
        write_tables(project);
        const auto first = compile_project(8, project.files(8));
        ASSERT_TRUE(first.ok()) << first.failure().message;
        const auto before = bin_folder(project.folder() / "bin");
        // Code 8 writes four bank files, bank1.bin to bank4.bin.
        ASSERT_EQ(before.size(), 4u);

        project.write(c.file, c.text);
        const auto second = compile_project(8, project.files(8));
        ASSERT_FALSE(second.ok()) << c.message;
        EXPECT_EQ(second.failure().message, c.message);
        EXPECT_EQ(bin_folder(project.folder() / "bin"), before) << c.message;
    }
}

}  // namespace
}  // namespace braidor::compiler
