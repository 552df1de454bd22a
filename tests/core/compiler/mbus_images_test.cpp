// The M-Bus variants' images: the two M-Bus parameter blocks, the byte 192
// with an empty meter section and its trailer, and the fourth image.

#include <gtest/gtest.h>

#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::At;
using test::Bytes;
using test::ip;
using test::Keys;
using test::TextAt;

// Expected reset values of the first record as {offset, width, value}. The interface code goes
// into both the 2-byte field at 58 and the byte at 96, which is why the product-code-21 test
// checks 224 at both places.
std::vector<At> first_record_reset(std::uint64_t interface_code) {
    return {{0, 4, 125000}, {12, 4, 9600}, {16, 2, 8}, {40, 4, ip(192, 168, 2, 205)}, {44, 4, ip(255, 255, 255, 0)},
            {48, 4, ip(255, 255, 255, 255)}, {52, 2, 10000}, {54, 2, 10001}, {56, 2, 10001},
            {58, 2, interface_code}, {60, 4, 2400}, {64, 2, 8}, {66, 2, 2}, {96, 1, interface_code}};
}

// Reset values of the second record. Here the interface code is a single byte at 59, and the
// record carries its own addresses at 40 and 72.
std::vector<At> second_record_reset(std::uint64_t interface_code) {
    return {{0, 4, 250000}, {4, 4, 250000}, {8, 4, 9600}, {40, 4, ip(192, 168, 0, 5)}, {44, 4, ip(255, 255, 255, 0)},
            {48, 4, ip(255, 255, 255, 255)}, {52, 2, 10000}, {59, 1, interface_code}, {60, 4, 9600},
            {72, 4, ip(192, 168, 0, 10)}, {526, 1, 1}, {529, 1, 1}, {532, 1, 8}, {535, 1, 8}, {570, 1, 191},
            {590, 1, 1}, {596, 4, 0x68800}, {600, 4, 120000}};
}

// The address list repeats offsets 40 to 48 of the resets, so the expected images rely on the
// later value at a shared offset being the one written.
std::vector<At> with(std::vector<At> values, const std::vector<At>& more) {
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The byte 192 and an empty meter section starting at offset start.
Bytes empty_meters(std::size_t start) {
    Bytes bytes{0xC0};
    // Both 4-byte fields point just past the section's own 8 header bytes, because no node
    // follows. Start 1 gives 9 twice and start 2049 gives 2057 twice, and with the 192 byte the
    // whole empty section is 9 bytes.
    test::put(bytes, {1, 4, start + 8});
    test::put(bytes, {5, 4, start + 8});
    return bytes;
}

// The SNMP_MAP value is padded and lower-case, yet the product-code-21 test still gets the
// 24576-byte variable-map fourth image from it.
const Keys kMeterLine = {{"PROFINET_IP1", "10"}, {"PROFINET_IP2", "0"}, {"PROFINET_IP3", "0"}, {"PROFINET_IP4", "2"},
                         {"PROFINET_GAT1", "10"}, {"PROFINET_GAT2", "0"}, {"PROFINET_GAT3", "0"},
                         {"PROFINET_GAT4", "1"}, {"PROFINET_EN_GAT", "0"}, {"PROFINET_NB_OUT", "2000"},
                         {"PROFINET_NAME_STA", "mbus10"}, {"Meter_Baud", "6"}, {"Meter_Par", "1"},
                         {"Meter_Req_Delay", "500"}, {"Working_mode", "1"}, {"Meter_NS_Error_Code", "9"},
                         {"SNMP_MAP", " variable "}};

// Image 0 is the first record followed by the meter section at 2049, and image 2 holds the section
// alone from 1. Without parameters neither image gets the trailer.
TEST(MBusImages, WithoutParameterFileRecordsKeepTheirResetAndNoTrailerIsWritten) {
    test::Project project;
    const std::vector<BankFile> files = project.build(10);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].bytes, concat(test::block_of(first_record_reset(192)), Bytes(empty_meters(2049))));
    EXPECT_EQ(files[1].bytes, test::block_of(second_record_reset(192)));
    EXPECT_EQ(files[2].bytes, empty_meters(1));
    EXPECT_EQ(files[3].bytes, Bytes{});
    EXPECT_EQ(files[3].name, "bank3.bin");
}

// Meter_Baud 6 becomes 19200 at 12 and 60 of the first record and at 508 of the second. The
// station name is written as text at 80 and 344. The trailer follows the meter section in images 0
// and 2, while image 1 stays the bare record.
TEST(MBusImages, ParameterFileFillsBothRecordsAndTheTrailer) {
    test::Project project;
    project.write_parameters(kMeterLine);
    const std::vector<BankFile> files = project.build(10);
    ASSERT_EQ(files.size(), 4u);
    // Gateway stored in the trailer as read, in the records as disabled.
    const Bytes trailer = {0x0A, 0x00, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0x00, 0x0A, 0x00, 0x00, 0x01, 0x00,
                           0x94, 0x88, 0x9F, 0x05, 0x06, 0x01, 0xF4, 0x01, 0x00, 0x00, 0x00, 0x01, 0x09};
    const std::vector<At> address = {{40, 4, ip(10, 0, 0, 2)}, {44, 4, ip(255, 255, 255, 0)},
                                     {48, 4, ip(255, 255, 255, 255)}};
    const Bytes first = test::block_of(
        with(with(first_record_reset(192), address),
             {{12, 4, 19200}, {60, 4, 19200}, {18, 2, 2}, {66, 2, 2}, {54, 2, 34964}, {56, 2, 34964}, {116, 4, 4},
              {120, 4, 1439}}),
        {{80, "mbus10"}});
    const Bytes second = test::block_of(
        with(with(second_record_reset(192), address),
             {{54, 2, 502}, {56, 2, 502}, {360, 4, 4}, {364, 4, 1439}, {508, 4, 19200}, {523, 1, 2}, {876, 1, 1}}),
        {{344, "mbus10"}});
    EXPECT_EQ(files[0].bytes, concat(concat(first, empty_meters(2049)), trailer));
    EXPECT_EQ(files[1].bytes, second);
    EXPECT_EQ(files[2].bytes, concat(empty_meters(1), trailer));
}

TEST(MBusImages, SnmpAgentVariantSetsItsSnmpFieldsAndFourthImage) {
    test::Project project;
    Keys keys = kMeterLine;
    keys.insert(keys.end(), {{"SNMP_AUX_INT_DIM", "2"}, {"SNMP_VERSION1", "1"}, {"SNMP_Contact", "desk"}});
    project.write_parameters(keys);
    const std::vector<BankFile> variable = project.build(21);
    ASSERT_EQ(variable.size(), 4u);
    const Bytes& first = variable[0].bytes;
    const Bytes& second = variable[1].bytes;
    // The interface code 224 lands at the same three places where 192 stood in the reset records.
    EXPECT_EQ(first[58], 224);
    EXPECT_EQ(first[96], 224);
    EXPECT_EQ(first[324], 8);           // auxiliary integer size
    EXPECT_EQ(first[120], 0x00);        // 1024 data bytes
    EXPECT_EQ(first[121], 0x04);
    // The empty section at 2049 is 8 bytes long, so the trailer starts at 2057, and its byte 24 is
    // the working mode that kMeterLine sets to 1.
    EXPECT_EQ(first[2049 + 8 + 24], 0);  // working mode forced to 0
    EXPECT_EQ(second[59], 224);
    EXPECT_EQ(second[776], 1);          // SNMP option bits
    EXPECT_EQ(std::string(second.begin() + 832, second.begin() + 836), "desk");
    // 0x80000 stored little-endian is 00 00 08 00, so 0x08 at 770 and 774 means the two 4-byte
    // fields start at 768 and 772.
    EXPECT_EQ(second[770], 0x08);       // read and write tables at 0x80000
    EXPECT_EQ(second[774], 0x08);
    EXPECT_EQ(second[876], 1);
    // The stored checksum must equal a plain 32-bit sum of bytes 0 to 2043, taken after the SNMP
    // fields are in place.
    EXPECT_EQ(test::stored_checksum(second), [&] {
        std::uint32_t sum = 0;
        for (std::size_t i = 0; i < 2044; ++i) sum += second[i];
        return sum;
    }());
    EXPECT_EQ(variable[3].bytes, Bytes(24576, 0));  // variable map: the (empty) SNMP trap section

    // Erasing before pushing leaves a single SNMP_MAP key, so the fixed value is the only one the
    // compile can see.
    std::erase_if(keys, [](const auto& k) { return k.first == "SNMP_MAP"; });
    keys.push_back({"SNMP_MAP", "fixed"});
    project.write_parameters(keys);
    EXPECT_EQ(project.bank(21, "bank3.bin"), Bytes{});  // fixed map: entries generated from the network
}

TEST(MBusImages, MissingMeterLineKeyStopsTheCompile) {
    // Each key is dropped in turn from a fresh project, so the bin folder starts empty and must
    // still be empty after the failed compile. The failure message has to name the dropped key.
    for (const char* key : {"Meter_Baud", "Meter_Par", "Meter_Req_Delay"}) {
        test::Project project;
        Keys keys = kMeterLine;
        std::erase_if(keys, [&](const auto& k) { return k.first == key; });
        project.write_parameters(keys);
        const auto compiled = compile_project(10, project.files(10));
        ASSERT_FALSE(compiled.ok()) << key;
        EXPECT_NE(compiled.failure().message.find(key), std::string::npos) << compiled.failure().message;
        EXPECT_TRUE(std::filesystem::is_empty(project.folder() / "bin")) << key;
    }
}

}  // namespace
}  // namespace braidor::compiler
