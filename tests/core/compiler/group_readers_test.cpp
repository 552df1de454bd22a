// The parameter readers of the variant groups other than the serial group:
// one case per group (and per SNMP variant where it differs), each listing
// every field its reader writes. Every record is compared whole against its
// reset contents with those fields changed, so a stray write fails as well.

#include <gtest/gtest.h>

#include <array>

#include "compiler/parameter_readers.h"
#include "compiler/snmp_block.h"
#include "compiler/recipes.h"
#include "core/compiler/compiler_test_support.h"

namespace braidor::compiler {
namespace {

using test::At;
using test::Bytes;
using test::ip;
using test::Keys;
using test::TextAt;

// Each test writes key/value pairs into a project's parameter file and loads it back as a
// ParameterSource into a BuildState for one product code. It then runs the group reader that
// recipe_for picks for that code. expect_records rebuilds every record from the reset contents for
// the same code, applies the case's Change and TextChange entries in list order, and compares the
// result byte by byte, so every field a case does not list must keep its reset value. default_side
// and join only build those change lists. The last two tests check single fields through
// ParameterRecords::get and call the privacy key parser directly.
struct Change {
    RecordId record;
    At value;
};
struct TextChange {
    RecordId record;
    TextAt text;
};

// One-letter aliases for the record ids used in the change tables: M main, K k64, P profibus, E
// ethernet.
constexpr RecordId M = RecordId::main;
constexpr RecordId K = RecordId::k64;
constexpr RecordId P = RecordId::profibus;
constexpr RecordId E = RecordId::ethernet;

// code selects the recipe, the BuildState and the reset records alike. changes and texts list the
// only bytes expected to differ from those reset records.
struct GroupCase {
    int code;
    Keys keys;
    std::vector<Change> changes;
    std::vector<TextChange> texts;
};

// The PROFINET side at its key defaults without the gateway enabled.
std::vector<Change> default_side(RecordId record, std::size_t offset = 40) {
    return {{record, {offset, 4, ip(192, 168, 0, 5)}},
            {record, {offset + 4, 4, ip(255, 255, 255, 0)}},
            {record, {offset + 8, 4, ip(255, 255, 255, 255)}}};
}

// Keeps the lists in order, and expect_records applies changes in that order. If two entries name
// the same bytes, the later one wins.
std::vector<Change> join(std::initializer_list<std::vector<Change>> lists) {
    std::vector<Change> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// The records after the reader of product code `code` ran on keys.
ParameterRecords read(int code, const Keys& keys) {
    // The keys must be written before ParGen.xml is loaded, and state.parameters must be filled
    // before read_parameters runs, because the reader takes its input from there. Only the
    // recipe's group reader runs, so the returned records show that reader's writes and nothing
    // from other build steps.
    test::Project project;
    project.write_parameters(keys);
    BuildState state(code);
    auto source = ParameterSource::load(project.folder() / "ParGen.xml");
    EXPECT_TRUE(source.ok());
    state.parameters = std::move(*source);
    const Recipe* recipe = recipe_for(code);
    EXPECT_NE(recipe, nullptr);
    EXPECT_TRUE(read_parameters(recipe->group, state).ok());
    return state.records;
}

void expect_records(const GroupCase& c) {
    const ParameterRecords records = read(c.code, c.keys);
    // Reset contents depend on the product code, so the expectation is built per code rather than
    // from a shared image.
    const ParameterRecords reset(c.code);
    // Every record is checked, including those the group never writes, so a write into the wrong
    // record also fails.
    for (std::size_t r = 0; r < kRecordCount; ++r) {
        const RecordId id = static_cast<RecordId>(r);
        Bytes expected(reset.record(id).bytes().begin(), reset.record(id).bytes().end());
        for (const Change& change : c.changes)
            if (change.record == id) test::put(expected, change.value);
        for (const TextChange& text : c.texts)
            if (text.record == id) test::put(expected, text.text);
        const Bytes actual(records.record(id).bytes().begin(), records.record(id).bytes().end());
        ASSERT_EQ(actual.size(), expected.size());
        // Casting to int makes failures print numbers instead of raw characters, and the message
        // names the exact record and offset.
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(int(actual[i]), int(expected[i])) << "product code " << c.code << ", record " << r << ", offset " << i;
    }
}

// Worked values in this case: baud rate index 9 becomes 500000 (M 12 and 60, K 400, 412 and 416).
// Stop-bit key 1 is stored as 2. Diagnostic address 7 and polls address 20 are stored one higher,
// as 8 and 21. PROFINET_SM3 set to 0 turns the default mask into 255.255.0.0. The station name
// goes to M 680 and K 1012.
TEST(GroupReaders, ModbusMaster) {
    expect_records({4,
                    {{"PROFINET_IP1", "10"}, {"PROFINET_IP2", "1"}, {"PROFINET_IP3", "2"}, {"PROFINET_IP4", "3"},
                     {"PROFINET_SM3", "0"}, {"PROFINET_GAT1", "10"}, {"PROFINET_GAT2", "1"},
                     {"PROFINET_GAT3", "2"}, {"PROFINET_GAT4", "254"}, {"PROFINET_EN_GAT", "1"},
                     {"PROFINET_NAME_STA", "mm4"}, {"PROFINET_PORT", "4000"}, {"MODBUS_MASTER_SERIAL", "0"},
                     {"MODBUS_MASTER_BAUDRATE", "9"}, {"MODBUS_MASTER_PARITY", "2"},
                     {"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_TIMEOUT", "1500"},
                     {"MODBUS_MASTER_CYCLICDELAY", "250"}, {"MODBUS_MASTER_NB_IN", "100"},
                     {"MODBUS_MASTER_NB_OUT", "200"}, {"MODBUS_MASTER_ENABLE_POLL", "1"},
                     {"MODBUS_MASTER_CLEAR_DATA", "1"}, {"MODBUS_MASTER_ENABLE_MODE", "1"},
                     {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "7"},
                     {"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "20"}},
                    {{M, {52, 2, 5000}}, {M, {96, 1, 2}}, {M, {97, 1, 1}}, {M, {98, 1, 64}},
                     {M, {40, 4, ip(10, 1, 2, 3)}}, {M, {44, 4, ip(255, 255, 0, 0)}}, {M, {48, 4, ip(10, 1, 2, 254)}},
                     {M, {104, 2, 4000}}, {M, {12, 4, 500000}}, {M, {60, 4, 500000}}, {M, {18, 2, 2}},
                     {M, {66, 2, 2}}, {M, {20, 4, 2}}, {M, {68, 4, 2}}, {M, {32, 4, 1500}}, {M, {36, 4, 250}},
                     {M, {116, 4, 100}}, {M, {120, 4, 200}}, {M, {58, 2, 8 + 1024}}, {M, {300, 2, 8}},
                     {M, {436, 4, 21}},
                     {K, {52, 2, 5000}}, {K, {96, 1, 2}}, {K, {97, 1, 16 + 128}}, {K, {98, 1, 64}},
                     {K, {40, 4, ip(10, 1, 2, 3)}}, {K, {44, 4, ip(255, 255, 0, 0)}}, {K, {48, 4, ip(10, 1, 2, 254)}},
                     {K, {104, 2, 4000}}, {K, {1520, 4, 1 + 32}}, {K, {400, 4, 500000}}, {K, {412, 4, 500000}},
                     {K, {416, 4, 500000}}, {K, {424, 1, 2}}, {K, {427, 1, 2}}, {K, {428, 1, 2}}, {K, {430, 1, 2}},
                     {K, {433, 1, 2}}, {K, {434, 1, 2}}, {K, {32, 4, 1500}}, {K, {36, 4, 250}}, {K, {116, 4, 100}},
                     {K, {120, 4, 200}}, {K, {384, 2, 8}}, {K, {1696, 4, 21}}},
                    {{M, {680, "mm4"}}, {K, {1012, "mm4"}}}});
}

TEST(GroupReaders, ModbusMasterWithSnmp) {
    // Keys of the plain Modbus master (port, stop bits, polls) are not read;
    // the SNMP block is, into both records.
    const Keys keys = {{"PROFINET_PORT", "4000"}, {"MODBUS_MASTER_SERIAL", "1"}, {"MODBUS_MASTER_BAUDRATE", "10"},
                       {"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_ENABLE_POLL", "1"},
                       {"MODBUS_MASTER_NB_IN", "5"}, {"SNMP_VERSION1", "1"}, {"SNMP_VERSION3", "1"},
                       {"SNMP_VER3_USER", "user1"}, {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
                       {"SNMP_VER3_AUTHORITY", "authpass"}, {"SNMP_VER3_AUTHORITY_MODE", "SHA"},
                       {"SNMP_VER3_PRIVACY_MODE", "AES"}, {"SNMP_VER3_PRIVACY_HEX", "1"},
                       {"SNMP_VER3_PRIVACY", "$0A1BZZ"}, {"SNMP_Contact", "ops"}, {"SNMP_Location", "hall"}};
    // Read against the other cases, bits 1, 2 and 4 follow SNMP_VERSION1 to 3 (codes 34, 37 and
    // 17). 16 and 32 follow "auth" and "priv" in the security level, here given with surrounding
    // spaces. 128 and 512 appear with SHA and AES, where code 17 with MD5 gives 64.
    const std::uint64_t options = 1 + 4 + 16 + 32 + 128 + 512;
    // Baud rate index 10 gives 625000 in this group, and MODBUS_MASTER_NB_IN 5 is ignored, leaving
    // 1024 at 116 and 120. The 2-byte value 0x1B0A at M 524 and K 1492 holds the pairs 0A and 1B
    // of "$0A1BZZ"; the trailing "ZZ" pair yields 0, as the last test shows.
    const std::vector<Change> common = join(
        {default_side(M), default_side(K),
         {{M, {12, 4, 625000}}, {M, {60, 4, 625000}}, {M, {32, 4, 1000}}, {M, {36, 4, 100}}, {M, {116, 4, 1024}},
          {M, {120, 4, 1024}}, {M, {432, 4, options}}, {M, {524, 2, 0x1B0A}},
          {K, {400, 4, 625000}}, {K, {412, 4, 625000}}, {K, {416, 4, 625000}}, {K, {32, 4, 1000}},
          {K, {36, 4, 100}}, {K, {116, 4, 1024}}, {K, {120, 4, 1024}}, {K, {1452, 4, options}},
          {K, {1492, 2, 0x1B0A}}}});
    // No name key is given, so "devicename1" is the station name written by default; the SNMP
    // variants put it at M 440 and K 1396 instead of M 680.
    const std::vector<TextChange> texts = {{M, {440, "devicename1"}}, {M, {488, "user1"}}, {M, {508, "authpass"}},
                                           {M, {456, "ops"}},         {M, {472, "hall"}},  {K, {1396, "devicename1"}},
                                           {K, {1456, "user1"}},      {K, {1476, "authpass"}}, {K, {1856, "ops"}},
                                           {K, {1872, "hall"}}};
    // 18 also copies its head values to the K64 record; they equal the K64
    // reset values there, so 18, 30 and 1018 change the same bytes.
    for (int code : {18, 30, 1018}) expect_records({code, keys, common, texts});
}

// The slave maps baud rate index 9 to 460800, unlike the master's 500000, so each group has its
// own table. MODBUS_SLAVE_NB_OUT 64 sets 120 while 116 becomes 512.
TEST(GroupReaders, ModbusSlave) {
    expect_records({5,
                    {{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_BAUDRATE", "9"}, {"MODBUS_SLAVE_PARITY", "1"},
                     {"MODBUS_SLAVE_STOPBITS", "1"}, {"MODBUS_SLAVE_READ_INPUT_REG", "1"},
                     {"MODBUS_SLAVE_SWAPBYTES", "1"}, {"MODBUS_SLAVE_NB_OUT", "64"}},
                    join({default_side(M),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 2}}, {M, {97, 1, 65}}, {M, {12, 4, 460800}},
                           {M, {60, 4, 460800}}, {M, {18, 2, 1}}, {M, {66, 2, 1}}, {M, {24, 4, 1}}, {M, {20, 4, 2}},
                           {M, {68, 4, 2}}, {M, {58, 2, 1}}, {M, {116, 4, 512}}, {M, {120, 4, 64}}}}),
                    {{M, {680, "devicename1"}}}});
    // Code 37 maps baud rate index 10 to 9600. With only SNMP_VERSION2 set, the options word is 2
    // and SNMP_VER3_USER is not written, since no text is expected at 488.
    expect_records({37,
                    {{"MODBUS_SLAVE_SWAPBYTES", "1"}, {"MODBUS_SLAVE_BAUDRATE", "10"}, {"MODBUS_SLAVE_STOPBITS", "1"},
                     {"SNMP_VERSION2", "1"}, {"SNMP_VER3_USER", "not read"}, {"SNMP_Contact", "c"}},
                    join({default_side(M),
                          {{M, {97, 1, 64 + 8}}, {M, {12, 4, 9600}}, {M, {60, 4, 9600}}, {M, {24, 4, 1}},
                           {M, {116, 4, 1024}}, {M, {120, 4, 1024}}, {M, {432, 4, 2}}}}),
                    {{M, {440, "devicename1"}}, {M, {456, "c"}}}});
}

// PROFINET_PORT 34964 is stored as 2000 here, whereas the Modbus master stores it as 10001.
// Diagnostics disabled leaves offset 300 at reset even with an address given. The baud rate is
// absent, so 1000000 lands in M 0 and in both K words 0 and 4.
TEST(GroupReaders, Can) {
    expect_records({0,
                    {{"PROFINET_PORT", "34964"}, {"PROFINET_SEND_BACK_CAN_MESS", "1"},
                     {"PROFINET_SEND_REPLAY_TUNNEL_PORT", "1"}, {"PROFINET_NB_IN", "10"},
                     {"PROFINET_ENABLE_DIAGNOSTIC", "0"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "5"},
                     {"PROFINET_ENABLE_MODBUS_POLLS", "1"}},
                    join({default_side(M), default_side(K),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 2}}, {M, {99, 1, 3}}, {M, {104, 2, 2000}},
                           {M, {116, 4, 10}}, {M, {120, 4, 1440}}, {M, {672, 4, 1}}, {M, {0, 4, 1000000}},
                           {K, {52, 2, 5000}}, {K, {96, 1, 2}}, {K, {99, 1, 3}}, {K, {104, 2, 2000}},
                           {K, {116, 4, 10}}, {K, {120, 4, 1440}}, {K, {1748, 4, 1}}, {K, {0, 4, 1000000}},
                           {K, {4, 4, 1000000}}}}),
                    {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // Code 34 maps CAN_BAUDRATE 3 to 62500. SNMP_VERSION1 alone sets option bit 1, and the name
    // moves to M 440 with no K text.
    expect_records({34,
                    {{"CAN_BAUDRATE", "3"}, {"PROFINET_NB_IN", "10"}, {"SNMP_VERSION1", "1"}},
                    join({default_side(M), default_side(K),
                          {{M, {96, 1, 0}}, {M, {104, 2, 2000}}, {M, {116, 4, 1024}}, {M, {120, 4, 1024}},
                           {M, {0, 4, 62500}}, {M, {432, 4, 1}}, {K, {104, 2, 2000}}, {K, {116, 4, 1024}},
                           {K, {120, 4, 1024}}, {K, {0, 4, 62500}}, {K, {4, 4, 62500}}}}),
                    {{M, {440, "devicename1"}}}});
}

// Code 8 stores several keys one higher: command index 4 as 5, status byte 2 as 3, and PROFINET
// baud id 9 as 10. CANopen_Delay 2 becomes 2000. Baud rate index 6 gives 500000. The flag word at
// 160 gets 1 + 4 + 8 in M but only 1 + 4 in K.
TEST(GroupReaders, Canopen) {
    expect_records(
        {8,
         {{"PROFINET_NB_IN", "100"}, {"PROFINET_ENABLE_CANOPEN_CMD", "1"}, {"PROFINET_CANOPEN_CMD_INDEX", "4"},
          {"PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "1"}, {"PROFINET_CANOPEN_STATUS_BYTE", "2"},
          {"PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC", "1"}, {"PROFINET_CANOPEN_TIMEOUT_SYNC", "300"},
          {"CANopen_IDDev", "5"}, {"CANopen_BAUDRATE", "6"}, {"CANopen_Set_Operational", "1"},
          {"CANopen_Sync_Enable", "1"}, {"CANopen_Enable_Restart", "1"}, {"CANopen_Delay", "2"},
          {"CANopen_Sync_Time", "50"}, {"CANopen_Triggered_SDO_Address_Input", "100"},
          {"CANopen_Triggered_SDO_Address_Output", "200"}, {"CANopen_Reset_Data_PROFINET_Fault", "1"},
          {"CANopen_Enable_ID_Baud_ProfiNet", "1"}, {"CANopen_ID_Baud_ProfiNet", "9"}},
         join({default_side(M), default_side(K),
               {{M, {96, 1, 2}}, {M, {99, 1, 2}}, {M, {560, 4, 0x68800}}, {M, {104, 2, 10002}}, {M, {116, 4, 100}},
                {M, {120, 4, 1440}}, {M, {131, 1, 0}}, {M, {436, 4, 5}}, {M, {302, 2, 3}}, {M, {356, 4, 300}},
                {M, {156, 4, 5}}, {M, {0, 4, 500000}}, {M, {160, 4, 1 + 4 + 8}}, {M, {164, 4, 2000}},
                {M, {168, 4, 10000}}, {M, {360, 4, 50}}, {M, {580, 4, 100}}, {M, {584, 4, 200}},
                {M, {668, 2, 1000}}, {M, {58, 2, 1024}}, {M, {676, 4, 10}},
                {K, {96, 1, 2}}, {K, {99, 1, 2}}, {K, {1744, 4, 0x8E000}}, {K, {104, 2, 10002}}, {K, {116, 4, 100}},
                {K, {120, 4, 1440}}, {K, {1696, 4, 5}}, {K, {386, 2, 3}}, {K, {280, 4, 300}}, {K, {156, 4, 5}},
                {K, {0, 4, 500000}}, {K, {160, 4, 1 + 4}}, {K, {164, 4, 2000}}, {K, {168, 4, 10000}},
                {K, {1708, 4, 50}}, {K, {1712, 4, 100}}, {K, {1716, 4, 200}}, {K, {1790, 2, 1000}},
                {K, {1520, 4, 32}}, {K, {1752, 4, 10}}}}),
         {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // 33: name in the short fields, node value untouched, no variant-8 keys.
    expect_records({33,
                    {{"PROFINET_NAME_STA", "n33"}, {"CANopen_HeartBeat_Time", "5"}, {"CANopen_Enable_Restart", "1"}},
                    join({default_side(M), default_side(K),
                          {{M, {96, 1, 2}}, {M, {99, 1, 2}}, {M, {560, 4, 0x68800}}, {M, {104, 2, 10002}},
                           {M, {116, 4, 1440}}, {M, {120, 4, 1440}}, {M, {156, 4, 1}}, {M, {0, 4, 250000}},
                           {M, {168, 4, 10000}}, {M, {360, 4, 1000}},
                           {K, {96, 1, 2}}, {K, {99, 1, 2}}, {K, {1744, 4, 0x8E000}}, {K, {104, 2, 10002}},
                           {K, {116, 4, 1440}}, {K, {120, 4, 1440}}, {K, {156, 4, 1}}, {K, {168, 4, 10000}},
                           {K, {1708, 4, 1000}}}}),
                    {{M, {80, "n33"}}, {K, {80, "n33"}}}});
}

// J1939 and NMEA2000 differ in byte 99 (16 against 48) and in their baud rate tables: J1939 index
// 6 gives 500000, NMEA2000 index 8 gives 1000000. The cancel value 7 is written to M 131 and K
// 1789 because its enable key is set.
TEST(GroupReaders, J1939AndNmea2000) {
    expect_records({6,
                    {{"J1939_BAUDRATE", "6"}, {"J1939_PEER_TO_PEER", "1"}, {"J1939_ID", "33"},
                     {"J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "7"},
                     {"J1939_EN_WHEN_PROFINET_OK", "1"}, {"PROFINET_NB_IN", "9"}},
                    join({default_side(M), default_side(K),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 2}}, {M, {99, 1, 16}}, {M, {0, 4, 500000}},
                           {M, {152, 4, 1}}, {M, {28, 4, 33}}, {M, {131, 1, 7}}, {M, {58, 2, 8}},
                           {K, {52, 2, 5000}}, {K, {96, 1, 2}}, {K, {97, 1, 128}}, {K, {99, 1, 16}},
                           {K, {0, 4, 500000}}, {K, {4, 4, 500000}}, {K, {152, 4, 1}}, {K, {28, 4, 33}},
                           {K, {1789, 1, 7}}}}),
                    {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // Code 32 has no enable key, so the cancel value 7 is not used: K 1789 becomes 255 and M 131
    // keeps its reset value.
    expect_records({32,
                    {{"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "7"}, {"SNMP_VERSION1", "1"}},
                    join({default_side(M), default_side(K),
                          {{M, {96, 1, 0}}, {M, {0, 4, 250000}}, {M, {116, 4, 1024}}, {M, {120, 4, 1024}},
                           {M, {432, 4, 1}}, {K, {1789, 1, 255}}}}),
                    {{M, {440, "devicename1"}}}});
    // Code 7 writes only the main record, so the K record must stay at reset.
    expect_records({7,
                    {{"NMEA2000_BAUDRATE", "8"}, {"NMEA2000_PEER_TO_PEER", "1"}},
                    join({default_side(M),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 2}}, {M, {99, 1, 48}}, {M, {0, 4, 1000000}},
                           {M, {152, 4, 1}}}}),
                    {{M, {680, "devicename1"}}}});
}

TEST(GroupReaders, DeviceNet) {
    // DeviceNet slave baud rate index 1 gives 250000. DNETS_NB_IN 20 sets 116 while 120 becomes
    // 455.
    expect_records({2,
                    {{"DNETS_BAUDRATE", "1"}, {"DNETS_NB_IN", "20"}},
                    join({default_side(M),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 192}}, {M, {99, 1, 4}}, {M, {28, 4, 10}},
                           {M, {0, 4, 250000}}, {M, {116, 4, 20}}, {M, {120, 4, 455}}}}),
                    {{M, {680, "devicename1"}}}});
    // The master stores DNETM_ID_DEV at byte 128. Diagnostics enabled without an address gives 1
    // at 300, matching the one-higher storage seen elsewhere.
    expect_records({1,
                    {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"DNETM_ID_DEV", "3"}, {"DNETM_BAUDRATE", "7"}},
                    join({default_side(M),
                          {{M, {52, 2, 5000}}, {M, {212, 4, 0x65000}}, {M, {216, 4, 0x66800}},
                           {M, {220, 4, 0x64800}}, {M, {116, 4, 1438}}, {M, {120, 4, 1438}}, {M, {300, 2, 1}},
                           {M, {128, 1, 3}}, {M, {0, 4, 500000}}}}),
                    {{M, {680, "devicename1"}}}});
}

TEST(GroupReaders, ModbusTcp) {
    expect_records({11,
                    {{"Modbus_TCP_Master_TimeOut", "2000"}, {"MODBUS_TCP_MASTER_NB_IN", "10"},
                     {"MODBUS_TCP_MASTER_NB_OUT", "20"}, {"Modbus_TCP_Master_IP1", "172"},
                     {"Modbus_TCP_Master_IP2", "16"}, {"Modbus_TCP_Master_IP4", "9"},
                     {"Modbus_TCP_Master_EN_GAT", "1"}},
                    join({default_side(M), default_side(K),
                          {{M, {52, 2, 5000}}, {M, {76, 4, 0x58000}}, {M, {196, 4, 0x58000}}, {M, {32, 4, 2000}},
                           {M, {36, 4, 100}}, {M, {116, 4, 10}}, {M, {120, 4, 20}}, {M, {304, 4, ip(172, 16, 0, 9)}},
                           {M, {308, 4, ip(255, 255, 255, 0)}}, {M, {312, 4, ip(192, 168, 0, 1)}},
                           {K, {52, 2, 5000}}, {K, {76, 4, 0x80000}}, {K, {196, 4, 0x80000}}, {K, {32, 4, 2000}},
                           {K, {36, 4, 100}}, {K, {116, 4, 10}}, {K, {120, 4, 20}}, {K, {388, 4, ip(172, 16, 0, 9)}},
                           {K, {392, 4, ip(255, 255, 255, 0)}}, {K, {396, 4, ip(192, 168, 0, 1)}}}}),
                    {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // Codes 19 and 12 leave the second interface at the same defaults as the first, hence
    // default_side at 304 and 388.
    expect_records({19,
                    {{"MODBUS_TCP_MASTER_NB_IN", "10"}},
                    join({default_side(M), default_side(K), default_side(M, 304), default_side(K, 388),
                          {{M, {96, 1, 3}}, {M, {76, 4, 0x68800}}, {M, {196, 4, 0x68800}}, {M, {32, 4, 1000}},
                           {M, {36, 4, 100}}, {M, {116, 4, 1024}}, {M, {120, 4, 1024}},
                           {K, {96, 1, 3}}, {K, {76, 4, 0x80000}}, {K, {196, 4, 0x80000}}, {K, {32, 4, 1000}},
                           {K, {36, 4, 100}}, {K, {116, 4, 1024}}, {K, {120, 4, 1024}}}}),
                    {{M, {440, "devicename1"}}}});
    expect_records({12,
                    {{"Modbus_TCP_Slave_Port", "1502"}, {"Modbus_TCP_Slave_READ_INPUT_REG", "1"},
                     {"Modbus_TCP_Slave_SWAPBYTES", "1"}},
                    join({default_side(M), default_side(K), default_side(M, 304), default_side(K, 388),
                          {{M, {52, 2, 5000}}, {M, {96, 1, 66}}, {M, {116, 4, 512}}, {M, {120, 4, 512}},
                           {M, {54, 2, 1502}}, {M, {58, 2, 1}},
                           {K, {52, 2, 5000}}, {K, {96, 1, 66}}, {K, {116, 4, 512}}, {K, {120, 4, 512}},
                           {K, {54, 2, 1502}}}}),
                    {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // With "AUTH NOPRIV" the privacy key is not written, so only user and authority texts appear,
    // and the options word is 4 + 16 + 64. The slave port falls back to 502.
    expect_records({17,
                    {{"Modbus_TCP_Slave_SWAPBYTES", "1"}, {"SNMP_VERSION3", "1"}, {"SNMP_VER3_USER", "u"},
                     {"SNMP_VER3_SECURITY_LEVEL", "AUTH NOPRIV"}, {"SNMP_VER3_AUTHORITY", "a"},
                     {"SNMP_VER3_AUTHORITY_MODE", "MD5"}, {"SNMP_VER3_PRIVACY", "not read"}, {"SNMP_Contact", "c"}},
                    join({default_side(M), default_side(K), default_side(M, 304), default_side(K, 388),
                          {{M, {97, 1, 8}}, {M, {116, 4, 1024}}, {M, {120, 4, 1024}}, {M, {54, 2, 502}},
                           {M, {432, 4, 4 + 16 + 64}},
                           {K, {97, 1, 64 + 8}}, {K, {116, 4, 1024}}, {K, {120, 4, 1024}}, {K, {54, 2, 502}},
                           {K, {1452, 4, 4 + 16 + 64}}}}),
                    {{M, {440, "devicename1"}}, {M, {488, "u"}}, {M, {508, "a"}}, {M, {456, "c"}},
                     {K, {80, "devicename1"}}, {K, {1456, "u"}}, {K, {1476, "a"}}, {K, {1856, "c"}}}});
}

TEST(GroupReaders, EtherNetIpAndProfinetSnmp) {
    // The byte counts are stored crossed; the EtherNet/IP keys, read later,
    // overwrite them only when present.
    expect_records({13,
                    {{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}},
                    join({default_side(M), default_side(K),
                          {{M, {52, 2, 5000}}, {M, {54, 2, 0}}, {M, {56, 2, 0}}, {M, {120, 4, 100}}, {M, {116, 4, 200}},
                           {M, {304, 4, ip(192, 168, 0, 10)}}, {M, {308, 4, ip(255, 255, 255, 0)}},
                           {M, {312, 4, ip(255, 255, 255, 255)}},
                           {K, {52, 2, 5000}}, {K, {54, 2, 0}}, {K, {56, 2, 0}}, {K, {120, 4, 100}}, {K, {116, 4, 200}},
                           {K, {388, 4, ip(192, 168, 0, 10)}}, {K, {392, 4, ip(255, 255, 255, 0)}},
                           {K, {396, 4, ip(255, 255, 255, 255)}}}}),
                    {{M, {680, "devicename1"}}, {K, {1012, "devicename1"}}}});
    // EtherNetIP_Num_Byte_In 300 overrides the 100 at 120. With no output count, 116 becomes 496.
    expect_records({35,
                    {{"PROFINET_NB_IN", "100"}, {"EtherNetIP_Num_Byte_In", "300"}, {"SNMP_Contact", "c"},
                     {"SNMP_Location", "l"}},
                    join({default_side(M), default_side(K),
                          {{M, {54, 2, 0}}, {M, {56, 2, 0}}, {M, {120, 4, 300}}, {M, {116, 4, 496}},
                           {M, {304, 4, ip(192, 168, 0, 10)}}, {M, {308, 4, ip(255, 255, 255, 0)}},
                           {M, {312, 4, ip(255, 255, 255, 255)}},
                           {K, {54, 2, 0}}, {K, {56, 2, 0}}, {K, {120, 4, 300}}, {K, {116, 4, 496}},
                           {K, {388, 4, ip(192, 168, 0, 10)}}, {K, {392, 4, ip(255, 255, 255, 0)}},
                           {K, {396, 4, ip(255, 255, 255, 255)}}}}),
                    {{K, {1396, "devicename1"}}, {M, {456, "c"}}, {M, {472, "l"}}, {K, {1856, "c"}},
                     {K, {1872, "l"}}}});
    // SNMP_Name_of_Station goes to 440 while the station name stays at 680, so the two names are
    // separate fields for code 20.
    expect_records({20,
                    {{"SNMP_Name_of_Station", "agent"}, {"PROFINET_NB_IN", "8"}, {"SNMP_VERSION2", "1"}},
                    join({default_side(M),
                          {{M, {52, 2, 5000}}, {M, {54, 2, 44818}}, {M, {56, 2, 44818}}, {M, {120, 4, 8}},
                           {M, {116, 4, 496}}, {M, {304, 4, ip(192, 168, 0, 10)}}, {M, {308, 4, ip(255, 255, 255, 0)}},
                           {M, {312, 4, ip(255, 255, 255, 255)}}, {M, {432, 4, 2}}}}),
                    {{M, {680, "devicename1"}}, {M, {440, "agent"}}}});
}

TEST(GroupReaders, RecordsOfTheirOwn) {
    // Code 23 writes the main record with its name at the short offset 80. PROFIBUS_SLAVE_NB_IN 32
    // sets 120, and 116 becomes 244.
    expect_records({23,
                    {{"PROFIBUS_SLAVE_NB_IN", "32"}},
                    join({default_side(M), {{M, {129, 1, 10}}, {M, {120, 4, 32}}, {M, {116, 4, 244}}}}),
                    {{M, {80, "devicename1"}}}});
    // Code 22 copies PROFINET_NB_IN 100 to both 116 and 478, while PROFINET_NB_OUT 7 is not used
    // and 120 becomes 1.
    expect_records({22,
                    {{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "7"}},
                    join({default_side(K),
                          {{K, {52, 2, 5000}}, {K, {480, 4, 0x68800}}, {K, {116, 4, 100}}, {K, {478, 2, 100}},
                           {K, {120, 4, 1}}}}),
                    {{K, {1012, "devicename1"}}}});
    // DMX_TYPE 0 is stored as 1 at K 476, and here PROFINET_NB_IN does not reach 116, which
    // becomes 1.
    expect_records({29,
                    {{"DMX_TYPE", "0"}, {"PROFINET_NB_IN", "100"}},
                    join({default_side(K),
                          {{K, {52, 2, 5000}}, {K, {480, 4, 0x68800}}, {K, {120, 4, 1}}, {K, {476, 2, 1}},
                           {K, {116, 4, 1}}}}),
                    {{K, {1012, "devicename1"}}}});
    // Code 3 uses only the profibus record, with the PROFINET side at offset 40 and the name at
    // 976.
    expect_records({3,
                    {{"PROFIBUS_SLAVE_ID_DEV", "5"}, {"PROFIBUS_SLAVE_NB_IN", "16"}, {"PROFIBUS_SLAVE_NB_OUT", "8"},
                     {"PROFIBUS_SLAVE_RESET_DATA", "1"}},
                    join({default_side(P),
                          {{P, {58, 1, 5}}, {P, {368, 4, 16}}, {P, {372, 4, 8}}, {P, {80, 1, 32 + 64}}}}),
                    {{P, {976, "devicename1"}}}});
    // Code 31 uses only the ethernet record. The Ethernet_GAT keys fill the gateway word at 312,
    // and Ethernet_TCP_Port 20 lands at 54.
    expect_records({31,
                    {{"PROFINET_NB_IN", "100"}, {"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT1", "10"},
                     {"Ethernet_GAT2", "0"}, {"Ethernet_GAT3", "0"}, {"Ethernet_GAT4", "1"},
                     {"Ethernet_TCP_Port", "20"}},
                    join({default_side(E),
                          {{E, {120, 4, 100}}, {E, {116, 4, 1438}}, {E, {304, 4, ip(192, 168, 0, 10)}},
                           {E, {308, 4, ip(255, 255, 255, 0)}}, {E, {312, 4, ip(10, 0, 0, 1)}}, {E, {54, 2, 20}},
                           {E, {104, 2, 10001}}}}),
                    {{E, {80, "devicename1"}}}});
}

TEST(GroupReaders, DocumentedEdgeCases) {
    struct Case {
        int code;
        Keys keys;
        Field field;
        std::uint64_t value;
    };
    // Each case reads one field given as record, offset and width. Ports 34964 and 10000 are
    // replaced by 10001 while 4000 is kept; stop bits 1 becomes 2 but 3 stays 3; "true" does not
    // count as enabled, leaving 300 at 0; an address byte of 256 gives 0; and an unreadable cancel
    // value gives 255.
    const Case cases[] = {
        {4, {{"PROFINET_PORT", "34964"}}, {M, 104, 2}, 10001},
        {4, {{"PROFINET_PORT", "10000"}}, {M, 104, 2}, 10001},
        {4, {{"PROFINET_PORT", "4000"}}, {M, 104, 2}, 4000},
        {0, {}, {M, 0, 4}, 1000000},
        {0, {}, {K, 4, 4}, 1000000},
        {4, {{"MODBUS_MASTER_STOPBITS", "1"}}, {M, 20, 4}, 2},
        {4, {{"MODBUS_MASTER_STOPBITS", "3"}}, {M, 20, 4}, 3},
        {16, {{"SNMP_VERSION3", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "  auth priv\t"}}, {M, 432, 4}, 4 + 16 + 32 + 64 + 256},
        {13, {{"PROFINET_NB_IN", "100"}, {"PROFINET_NB_OUT", "200"}, {"EtherNetIP_Num_Byte_Out", "50"}}, {M, 116, 4}, 50},
        {8, {{"CANopen_BAUDRATE", "5"}}, {M, 0, 4}, 250000},
        {8, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}}, {M, 300, 2}, 1},
        {8, {{"PROFINET_ENABLE_DIAGNOSTIC", "true"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "5"}}, {M, 300, 2}, 0},
        {6, {{"J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "x"}}, {M, 131, 1}, 255},
        {5, {{"MODBUS_SLAVE_BAUDRATE", "10"}}, {M, 12, 4}, 9600},
        {11, {{"Modbus_TCP_Master_IP1", "256"}}, {M, 304, 1}, 0},
        {12, {{"Modbus_TCP_Slave_READ_INPUT_REG", "0"}}, {K, 97, 1}, 64},
    };
    for (const Case& c : cases) {
        const ParameterRecords records = read(c.code, c.keys);
        // get reads only the bytes the Field names, so neighbouring bytes are not checked here.
        EXPECT_EQ(records.get(c.field), c.value) << "product code " << c.code << " offset " << c.field.offset;
    }
}

TEST(GroupReaders, HexadecimalPrivacyKeyTakesPairsFromTheSecondCharacter) {
    // Pairs are read starting after the first character, whatever that character is.
    EXPECT_EQ(hexadecimal_privacy_key("$0A1B"), (Bytes{0x0A, 0x1B}));
    EXPECT_EQ(hexadecimal_privacy_key("$0A1"), (Bytes{0x0A, 0x01}));  // the last pair is cut short
    EXPECT_EQ(hexadecimal_privacy_key("$0AZZ"), (Bytes{0x0A, 0}));  // a pair that is not hexadecimal
    // An odd length leaves a single final digit, read as one byte, here 0x0C.
    EXPECT_EQ(hexadecimal_privacy_key("$0A1BC"), (Bytes{0x0A, 0x1B, 0x0C}));
    // A string of one character has no pairs after the first, so the key is empty.
    EXPECT_EQ(hexadecimal_privacy_key("x"), Bytes{});
}

}  // namespace
}  // namespace braidor::compiler
