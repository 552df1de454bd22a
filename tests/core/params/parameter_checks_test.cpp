// The checks run before the parameter file is saved: their order, bounds and
// the messages exactly as the window shows them.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/variant.h"
#include "params/check_table.h"
#include "params/parameter_checks.h"
#include "params_test_support.h"

namespace braidor::params {
namespace {

using test::Edit;

// One run of the checks. The new project for `product_code` gets `edits`, and `polls` is passed to
// controllo_dati. The default members let a case give only a code, edits and the expected text id.
struct Case {
    int product_code;
    std::vector<Edit> edits;  // applied to a new project's values
    int text_id;              // -1: every check passes
    std::string message = {};  // empty: the text of text_id unchanged
    PollCounts polls = {};
};

// Runs every case against one default text table. A case with a negative text_id must pass.
// Otherwise the result must fail with that text_id, and its message must equal `message`, or the
// table's text when `message` is empty.
void expect_cases(const std::vector<Case>& cases) {
    const app::UiTextTable texts;
    for (const Case& c : cases) {
        const Status result = controllo_dati(test::new_project(c.product_code, c.edits), c.polls, texts);
        // The label lists the code and each key=value edit, so a failing case can be told apart
        // from others with the same code.
        std::string label = "product " + std::to_string(c.product_code) + ":";
        for (const Edit& e : c.edits) label += " " + e.key + "=" + e.value;
        if (c.text_id < 0) {
            // The failing message is printed, to show which check rejected a case that should
            // pass.
            EXPECT_TRUE(result) << label << " -> " << result.message();
            continue;
        }
        // ASSERT returns from expect_cases, so the remaining cases in the list are skipped once
        // one case unexpectedly passes.
        ASSERT_FALSE(result) << label;
        EXPECT_EQ(result.failure().text_id, c.text_id) << label << " -> " << result.message();
        EXPECT_EQ(result.message(), c.message.empty() ? texts[c.text_id] : c.message) << label;
    }
}

// Code 9's byte counts must lie in 1..500. Leading zeros ("007") pass, and "$1F4" (0x1F4 = 500)
// passes at the upper bound. A leading space and an empty entry both fail. On the serial line, the
// baud rate indices 8 and 10 fail only with SERIAL_SERIAL 0, and data bits index 1 fails only with
// parity index 0.
TEST(ParameterChecks, ReferenceBuildBytesAndSerialLine) {
    expect_cases({
        {9, {}, -1},
        {9, {{"PROFINET_NB_IN", "0"}}, 183, "Error PROFINET!! Number Byte IN must be between 1 and 500"},
        {9, {{"PROFINET_NB_IN", "501"}}, 183},
        {9, {{"PROFINET_NB_IN", "500"}, {"PROFINET_NB_OUT", "1"}}, -1},
        {9, {{"PROFINET_NB_IN", "007"}}, -1},
        {9, {{"PROFINET_NB_IN", "$1F4"}}, -1},
        {9, {{"PROFINET_NB_IN", "0x1F5"}}, 183},
        {9, {{"PROFINET_NB_IN", " 5"}}, 183},
        {9, {{"PROFINET_NB_OUT", ""}}, 184, "Error PROFINET!! Number Byte OUT must be between 1 and 500"},
        {9, {{"SERIAL_SERIAL", "0"}, {"SERIAL_BAUDRATE", "8"}}, 1862,
         "Error Serial!! Baudrate 460800 and 921600 cannot be selected with RS232"},
        {9, {{"SERIAL_SERIAL", "0"}, {"SERIAL_BAUDRATE", "10"}}, 1862},
        {9, {{"SERIAL_SERIAL", "1"}, {"SERIAL_BAUDRATE", "10"}}, -1},
        {9, {{"SERIAL_DATABITS", "1"}, {"SERIAL_PARITY", "1"}}, -1},
        {9, {{"SERIAL_DATABITS", "1"}, {"SERIAL_PARITY", "0"}}, 1834,
         "Error Serial!! 7 DataBits cannot be used this None Parity"},
    });
}

// Octets are checked in order, and the text ids rise by one per octet from 152. IP4 is 152+3=155,
// SM3 is 152+4+2=158, GAT1 is 160 and GAT4 is 163. With IP4=-1 and SM1=300 the earlier octet, IP4,
// is reported. Gateway octets fail only when the block's own EN_GAT is 1: for code 13,
// PROFINET_EN_GAT does not enable the EtherNetIP gateway check. Code 20 needs both byte counts at
// 1023 to get past its byte checks and reach SNMP_IP3.
TEST(ParameterChecks, AddressBlocksOctetByOctetGatewayOnlyWhenUsed) {
    expect_cases({
        {9, {{"PROFINET_IP1", ""}}, 152, "Error PROFINET!! IP Address 1 must be between 0 and 255"},
        {9, {{"PROFINET_SM3", "256"}}, 158},
        {9, {{"PROFINET_IP4", "-1"}, {"PROFINET_SM1", "300"}}, 155},
        {9, {{"PROFINET_GAT1", "300"}}, -1},
        {9, {{"PROFINET_GAT1", "300"}, {"PROFINET_EN_GAT", "1"}}, 160},
        {9, {{"PROFINET_GAT4", "x"}, {"PROFINET_EN_GAT", "1"}}, 163,
         "Error PROFINET!! GATEWAY IP 4 must be between 0 and 255"},
        {16, {{"PROFINET_IP2", "256"}}, 866},
        {11, {{"Modbus_TCP_Master_SM4", "256"}}, 726},
        {12, {{"Modbus_TCP_Slave_GAT1", "256"}, {"Modbus_TCP_Slave_EN_GAT", "1"}}, 739},
        {13, {{"EtherNetIP_IP1", "256"}}, 887},
        {13, {{"EtherNetIP_GAT2", "256"}, {"PROFINET_EN_GAT", "1"}}, -1},
        {20, {{"PROFINET_NB_IN", "1023"}, {"PROFINET_NB_OUT", "1023"}, {"SNMP_IP3", "256"}}, 926},
        {31, {{"Ethernet_GAT4", "256"}, {"Ethernet_EN_GAT", "1"}}, 1822},
    });
}

// An empty PROFINET_IP1 must be the first failure for every product code. The text is 865 for the
// codes listed in `agents` and 152 for all others.
TEST(ParameterChecks, EveryVariantChecksItsFirstGroupAddressFirst) {
    const int agents[] = {15, 16, 17, 18, 19, 21, 23, 30, 32, 33, 34, 35, 37, 1018};
    std::vector<Case> cases;
    for (const int code : app::product_codes()) {
        const bool agent = std::find(std::begin(agents), std::end(agents), code) != std::end(agents);
        cases.push_back({code, {{"PROFINET_IP1", ""}}, agent ? 865 : 152});
    }
    expect_cases(cases);
}

// Defaults pass everywhere except code 20, which fails at 922. With PROFINET_NB_IN at 1023 it
// fails next at 923, and with both counts at 1023 it passes. So 922 is reached before 923, and the
// IN count is the one that clears 922.
TEST(ParameterChecks, EveryNewProjectPassesButTheSnmpSlaveByteCounts) {
    std::vector<Case> cases;
    for (const int code : app::product_codes())
        cases.push_back({code, {}, code == 20 ? 922 : -1});
    cases.push_back({20, {{"PROFINET_NB_IN", "1023"}, {"PROFINET_NB_OUT", "1023"}}, -1});
    cases.push_back({20, {{"PROFINET_NB_IN", "1023"}}, 923});
    expect_cases(cases);
}

// The allowed port sets differ by variant. On code 0, 2000 passes while 0 and 34962 fail. On 2004,
// 5000 fails, and the Modbus master entries set to 0 and "x" are not checked at all. On 15, 10001
// fails with 877 instead of 164. For the Modbus TCP slave port, 34964 fails on 12 but passes on
// 17, while 10000 fails on both and 0 passes. On code 31, UDP port 0 passes.
TEST(ParameterChecks, PortsOfTheFirstGroupAndTheEthernetGroups) {
    expect_cases({
        {0, {{"PROFINET_PORT", "2000"}}, -1},
        {0, {{"PROFINET_PORT", "0"}}, 164},
        {0, {{"PROFINET_PORT", "34962"}}, 164},
        {8, {{"PROFINET_PORT", "65536"}}, 164},
        {2004, {{"PROFINET_PORT", "5000"}}, 164},
        {2004, {{"MODBUS_MASTER_NB_IN", "0"}, {"MODBUS_MASTER_TIMEOUT", "x"}}, -1},
        {15, {{"PROFINET_PORT", "10001"}}, 877},
        {34, {{"PROFINET_PORT", "65535"}}, -1},
        {12, {{"Modbus_TCP_Slave_Port", "34964"}}, 653,
         "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000 and "},
        {12, {{"Modbus_TCP_Slave_Port", "10000"}}, 653},
        {12, {{"Modbus_TCP_Slave_Port", "0"}}, -1},
        {12, {{"Modbus_TCP_Slave_Port", "65536"}}, 653},
        {17, {{"Modbus_TCP_Slave_Port", "34964"}}, -1},
        {17, {{"Modbus_TCP_Slave_Port", "10000"}}, 653},
        {31, {{"Ethernet_TCP_Port", "36963"}}, 1823},
        {31, {{"Ethernet_UDP_Port", "49155"}}, 1824},
        {31, {{"Ethernet_UDP_Port", "0"}}, -1},
    });
}

// These upper bounds depend on other entries and appear in the message. With PROFINET_NB_OUT 20,
// the CMD index is limited to 0..6; with NB_OUT 10, the status byte is limited to 0..8. With
// NB_OUT 100 and polls {0, 4}, the polls address is limited to 0..96. Diagnosis is capped at 1431
// on code 0 but 511 on code 4. Each bounded entry is checked only when its enable is 1. On code
// 25, NB_IN 2 with polls {3, 0} gives an upper bound of -1, and the message shows it as is. On
// code 24, small counts (NB_IN 9, NB_OUT 4) fail with 993 or 995 rather than a range, while NB_OUT
// 5 yields the range 0..0.
TEST(ParameterChecks, BoundsTakenFromOtherEntriesAreShownInTheMessage) {
    expect_cases({
        {8, {{"PROFINET_NB_OUT", "20"}, {"PROFINET_ENABLE_CANOPEN_CMD", "1"}, {"PROFINET_CANOPEN_CMD_INDEX", "7"}},
         976, "Error PROFINET!! CANopen CMD Index must be between 0 and 6"},
        {8, {{"PROFINET_NB_OUT", "20"}, {"PROFINET_ENABLE_CANOPEN_CMD", "1"}, {"PROFINET_CANOPEN_CMD_INDEX", "6"}},
         -1},
        {8, {{"PROFINET_NB_OUT", "20"}, {"PROFINET_CANOPEN_CMD_INDEX", "7"}}, -1},
        {0, {{"PROFINET_NB_OUT", "100"}, {"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "97"}},
         1839, "Error PROFINET!! CAN Polls Address must be between 0 and 96", {0, 4}},
        {0, {{"PROFINET_NB_OUT", "100"}, {"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "96"}},
         -1, {}, {0, 4}},
        {0, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "1432"}}, 712,
         "Error PROFINET!! Diagnosis Address must be between 0 and 1431"},
        {27, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "1431"}}, -1},
        {4, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "512"}}, 712,
         "Error PROFINET!! Diagnosis Address must be between 0 and 511"},
        {4, {{"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "510"}}, 958,
         "Error PROFINET!! Modbus Polls Address must be between 0 and 509", {3, 0}},
        {25, {{"MODBUS_MASTER_NB_IN", "2"}, {"PROFINET_ENABLE_MODBUS_POLLS", "1"}}, 958,
         "Error PROFINET!! Modbus Polls Address must be between 0 and -1", {3, 0}},
        {8, {{"PROFINET_NB_IN", "20"}, {"CANopen_Enable_ID_Baud_ProfiNet", "1"}, {"CANopen_ID_Baud_ProfiNet", "19"}},
         1848, "Error CANopen!! Address of ID Device and Baudrate must be between 0 and 18"},
        {24, {{"PROFINET_NB_IN", "20"}, {"CANopen_Enable_ID_Baud_ProfiNet", "1"}, {"CANopen_ID_Baud_ProfiNet", "18"}},
         -1},
        {8, {{"PROFINET_NB_OUT", "10"}, {"PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "1"},
             {"PROFINET_CANOPEN_STATUS_BYTE", "9"}},
         1854, "Error PROFINET!! Status Byte must be between 0 and 8"},
        {33, {{"PROFINET_NB_IN", "12"}, {"CANopen_Triggered_SDO_Enable", "1"},
              {"CANopen_Triggered_SDO_Address_Input", "3"}},
         994, "Error CANopen!! Triggered SDO Address Input must be between 0 and 2"},
        {24, {{"PROFINET_NB_IN", "9"}, {"CANopen_Triggered_SDO_Enable", "1"}}, 993},
        {24, {{"PROFINET_NB_OUT", "4"}, {"CANopen_Triggered_SDO_Enable", "1"}}, 995},
        {24, {{"PROFINET_NB_OUT", "5"}, {"CANopen_Triggered_SDO_Enable", "1"},
              {"CANopen_Triggered_SDO_Address_Output", "1"}},
         996, "Error CANopen!! Triggered SDO Address Output must be between 0 and 0"},
    });
}

TEST(ParameterChecks, SnmpPassPhrases) {
    // Base edits for a version 3 setup with user, security level 2, an 8-character authority and
    // privacy mode 1.
    const std::vector<Edit> v3_auth_priv_aes = {{"SNMP_VERSION", "2"},
                                                {"SNMP_VER3_USER", "operator"},
                                                {"SNMP_VER3_SECURITY_LEVEL", "2"},
                                                {"SNMP_VER3_AUTHORITY", "12345678"},
                                                {"SNMP_VER3_PRIVACY_MODE", "1"}};
    // Appends `more` after the base edits, so a key can appear twice. The cases expect the
    // appended value to be the one checked.
    auto with = [&](std::vector<Edit> more) {
        std::vector<Edit> all = v3_auth_priv_aes;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // In Hex, 16 digits pass and 14 fail with 2042. "abc" fails with 1801 and "ag" with 1802
    // rather than 2042, so the even-length and digit checks both run before the minimum length.
    // Surrounding spaces are ignored, and the 16-character maximum counts characters: sixteen
    // two-byte UTF-8 characters (32 bytes) pass. On 17 with privacy mode 0, the Hex flag has no
    // effect. A user of only spaces counts as empty, and an empty user (2040) is reported before
    // an empty authority. Code 20 needs byte counts of 1 to pass its own byte checks first.
    expect_cases({
        {15, with({{"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY", "aB3f0011aB3f0011"}}), -1},
        {15, with({{"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY", "aB3f0011aB3f00"}}), 2042,
         "Error SNMP!! Privacy Password in Hex must have at least 16 characters (8 bytes)"},
        {15, with({{"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY", "abc"}}), 1801,
         "Error SNMP!! Privacy Password in Hex must have an even number of characters"},
        {15, with({{"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY", "ag"}}), 1802},
        {16, with({{"SNMP_VER3_PRIVACY_HEX", "1"}, {"SNMP_VER3_PRIVACY", " 0011223344556677889900 "}}), -1},
        {16, with({{"SNMP_VER3_PRIVACY", "0123456789abcdefX"}}), 1803,
         "Error SNMP!! Privacy Password must have at max 16 characters"},
        {16, with({{"SNMP_VER3_PRIVACY", " 0123456789abcdef "}}), -1},
        {16, with({{"SNMP_VER3_PRIVACY", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}}),
         -1},
        // the Hex box counts only where it is shown, with AES
        {17, with({{"SNMP_VER3_PRIVACY_MODE", "0"}, {"SNMP_VER3_PRIVACY_HEX", "1"},
                   {"SNMP_VER3_PRIVACY", "zzzzzzzz"}}),
         -1},
        {17, with({{"SNMP_VER3_PRIVACY_MODE", "0"}, {"SNMP_VER3_PRIVACY_HEX", "1"},
                   {"SNMP_VER3_PRIVACY", "00112233445566778"}}),
         1803},
        // privacy only with "Auth Priv", authority only with a level that uses it, both only with version 3
        {18, with({{"SNMP_VER3_SECURITY_LEVEL", "1"}, {"SNMP_VER3_PRIVACY", "0123456789abcdefX"}}), -1},
        {18, with({{"SNMP_VERSION", "1"}, {"SNMP_VER3_AUTHORITY", ""}, {"SNMP_VER3_PRIVACY", "0123456789abcdefX"}}),
         -1},
        {19, with({{"SNMP_VER3_AUTHORITY", " 1234567 "}}), 1836, "Authority must have at least 8 characters"},
        {19, with({{"SNMP_VER3_SECURITY_LEVEL", "1"}, {"SNMP_VER3_AUTHORITY", "1234567"}}), 1836},
        {19, with({{"SNMP_VER3_SECURITY_LEVEL", "0"}, {"SNMP_VER3_AUTHORITY", ""}}), -1},
        // a level that authenticates needs a user and a privacy key of 8 characters
        {19, with({{"SNMP_VER3_SECURITY_LEVEL", "0"}, {"SNMP_VER3_USER", ""}}), -1},
        {19, with({{"SNMP_VER3_SECURITY_LEVEL", "1"}, {"SNMP_VER3_USER", "  "}}), 2040,
         "Error SNMP!! User must not be empty when the Security Level uses authentication or privacy"},
        {15, with({{"SNMP_VER3_USER", ""}, {"SNMP_VER3_AUTHORITY", ""}}), 2040},
        {15, with({{"SNMP_VER3_PRIVACY", " 1234567 "}}), 2041,
         "Error SNMP!! Privacy Password must have at least 8 characters"},
        {17, with({{"SNMP_VER3_PRIVACY_MODE", "0"}, {"SNMP_VER3_PRIVACY", ""}}), 2041},
        {17, with({{"SNMP_VER3_SECURITY_LEVEL", "1"}, {"SNMP_VER3_PRIVACY", ""}}), -1},
        {20, with({{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "1"}, {"SNMP_VER3_USER", ""}}), 2040},
        {20, with({{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "1"}, {"SNMP_VER3_PRIVACY", "1234567"}}), 2041},
        // the SNMP group of 20: no Hex box; the same lengths of the keys
        {20, with({{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "1"}, {"SNMP_VER3_PRIVACY", "0123456789abcdef"}}),
         -1},
        {20, with({{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "1"}, {"SNMP_VER3_AUTHORITY", "1"},
                   {"SNMP_VER3_PRIVACY", "0123456789abcdef"}}),
         1836},
        {20, with({{"PROFINET_NB_IN", "1"}, {"PROFINET_NB_OUT", "1"}, {"SNMP_VER3_PRIVACY", "0123456789abcdefX"}}),
         1803},
    });
}

// Cases with two bad entries show which check comes first. On code 8, NB_IN 0 gives 166 before
// CANopen_IDDev 0 is checked. On 10 and 11, NB_OUT gives 167 before the meter delay or the TCP
// address. On 24, CANopen_Delay 256 is skipped unless Network_Start is 1, so the SDO timeout (182)
// is reported. The J1939 cancel value fails only with its enable set. On 35, the two edits shown
// both pass.
TEST(ParameterChecks, SecondGroupsInTheirOrder) {
    expect_cases({
        {1, {{"PROFINET_NB_IN", "1440"}}, 166, "Error PROFINET!! Number Bytes IN must be between 1 and 1439"},
        {1, {{"DNETM_ID_DEV", "64"}}, 168},
        {2, {{"DNETS_ID_DEV", "64"}, {"DNETS_NB_IN", "456"}}, 169},
        {2, {{"DNETS_NB_OUT", "456"}}, 171},
        {3, {{"PROFIBUS_SLAVE_ID_DEV", "0"}}, 172},
        {23, {{"PROFIBUS_SLAVE_NB_OUT", "245"}}, 174},
        {4, {{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_BAUDRATE", "9"}, {"MODBUS_MASTER_TIMEOUT", "-5"}}, 967},
        {4, {{"MODBUS_MASTER_TIMEOUT", "100001"}, {"MODBUS_MASTER_NB_IN", "0"}}, 175},
        {18, {{"MODBUS_MASTER_SERIAL", "1"}, {"MODBUS_MASTER_BAUDRATE", "10"}, {"MODBUS_MASTER_CYCLICDELAY", "10001"}},
         176},
        {18, {{"PROFINET_PORT", "1"}}, -1},
        {25, {{"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "2"}}, 960},
        {25, {{"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "0"}}, -1},
        {5, {{"MODBUS_SLAVE_STOPBITS", "1"}, {"MODBUS_SLAVE_PARITY", "1"}, {"MODBUS_SLAVE_IDDEVICE", "0"}}, 1830},
        {26, {{"MODBUS_SLAVE_IDDEVICE", "248"}}, 177},
        {37, {{"MODBUS_SLAVE_IDDEVICE", "0"}}, 177},
        {6, {{"J1939_TIMEOUT", "100001"}}, 178},
        {14, {{"J1939_ID", "256"}}, 998},
        {32, {{"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}}, -1},
        {32, {{"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}, {"J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"}}, 999},
        {28, {{"NMEA2000_TIMEOUT", "-1"}}, 179},
        {8, {{"PROFINET_NB_IN", "0"}, {"CANopen_IDDev", "0"}}, 166},
        {8, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_WHEN_NODE_IS_NOT_PRESENT", "256"}}, 1859},
        {8, {{"PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC", "1"}, {"PROFINET_CANOPEN_TIMEOUT_SYNC", "0"}}, 1856},
        {33, {{"CANopen_IDDev", "128"}}, 180},
        {24, {{"CANopen_Network_Start", "1"}, {"CANopen_Delay", "256"}}, 181},
        {24, {{"CANopen_Delay", "256"}, {"CANopen_SDO_TimeOut", "100001"}}, 182},
        {8, {{"CANopen_Sync_Enable", "1"}, {"CANopen_Sync_Time", "4000001"}}, 905},
        {33, {{"CANopen_HeartBeat_Time", "9"}}, 1832},
        {10, {{"PROFINET_NB_OUT", "1440"}, {"Meter_Req_Delay", "-1"}}, 167},
        {21, {{"Meter_Req_Delay", "864001"}}, 185},
        {10, {{"Meter_NS_Error_Code", "256"}}, 186},
        {11, {{"Modbus_TCP_Master_TimeOut", "100001"}, {"MODBUS_TCP_MASTER_NB_IN", "0"}}, 651},
        {19, {{"Modbus_TCP_Master_Cyclic", "10001"}}, 652},
        {11, {{"MODBUS_TCP_MASTER_NB_OUT", "0"}, {"Modbus_TCP_Master_IP1", "256"}}, 167},
        {12, {{"MODBUS_TCP_Slave_NB_IN", "0"}}, 166},
        {13, {{"PROFINET_NB_IN", "497"}}, 885},
        {13, {{"PROFINET_NB_OUT", "0"}}, 886},
        {35, {{"EtherNetIP_Num_Byte_In", "501"}}, 1842},
        {35, {{"EtherNetIP_Num_Byte_Out", "497"}}, 1843},
        {35, {{"EtherNetIP_Num_Byte_Out", "0"}, {"PROFINET_NB_IN", "0"}}, -1},
        {22, {{"DMX_CHANNELS", "513"}}, 939},
        {29, {{"DMX_CHANNELS", "0"}}, 939},
        {31, {{"PROFINET_NB_OUT", "1440"}}, 167},
    });
}

// Messages come from the table passed in, not a built-in text. When a range bound is shown, the
// text for 712 gets the bound 1431 appended after its text, and the %d in the text for 1848 is
// replaced by 1437, the bound from code 8's default byte count.
TEST(ParameterChecks, MessagesComeFromTheTextTableInUse) {
    app::UiTextTable texts;
    texts.set(183, "Octets IN: 1 a 500");
    texts.set(712, "Diagnostica tra 0 e ");
    texts.set(1848, "ID/Baud tra 0 e %d (ingresso)");
    const PollCounts none;
    EXPECT_EQ(controllo_dati(test::new_project(9, {{"PROFINET_NB_IN", "0"}}), none, texts).message(),
              "Octets IN: 1 a 500");
    EXPECT_EQ(controllo_dati(test::new_project(1, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"},
                                                   {"PROFINET_DIAGNOSTIC_ADDRESS", "-1"}}),
                             none, texts)
                  .message(),
              "Diagnostica tra 0 e 1431");
    EXPECT_EQ(controllo_dati(test::new_project(8, {{"CANopen_Enable_ID_Baud_ProfiNet", "1"},
                                                   {"CANopen_ID_Baud_ProfiNet", "1438"}}),
                             none, texts)
                  .message(),
              "ID/Baud tra 0 e 1437 (ingresso)");
}

// Checks that every field a check step can read exists in each variant the step runs for. An
// address_block rule expands to the 13 suffixed names, a fail rule names no field of its own, and
// bound and condition fields are included too.
TEST(ParameterChecks, EveryFieldTheChecksNameBelongsToEachVariantTheyRunFor) {
    const char* octets[] = {"IP1", "IP2", "IP3", "IP4", "SM1", "SM2", "SM3", "SM4",
                            "GAT1", "GAT2", "GAT3", "GAT4", "EN_GAT"};
    for (const checks::CheckStep& step : checks::check_steps()) {
        for (const int code : step.product_codes) {
            const VariantParameters* variant = variant_parameters(code);
            ASSERT_NE(variant, nullptr) << code;
            // Check fields are plain prefixes or names; only address_block needs the octet
            // suffixes appended.
            for (const checks::Check& check : step.checks) {
                std::vector<std::string> names;
                if (check.rule == checks::Rule::address_block) {
                    for (const char* octet : octets) names.push_back(std::string(check.field) + octet);
                } else if (check.rule != checks::Rule::fail) {
                    names.emplace_back(check.field);
                }
                if (!check.bound.field.empty()) names.emplace_back(check.bound.field);
                for (const checks::Condition& condition : check.when) names.emplace_back(condition.field);
                for (const std::string& name : names)
                    EXPECT_NE(variant->find(name), nullptr) << code << " has no " << name;
            }
        }
    }
}

// entry_range gives the fixed range the window enforces. It is empty for entries whose bound
// depends on another entry and for entries the checks do not cover.
TEST(ParameterChecks, FixedRangesForTheWindowsEntries) {
    EXPECT_EQ(entry_range(9, "PROFINET_NB_IN")->hi, 500);
    // Code 13 caps PROFINET_NB_IN at 496, matching the failure 885 at 497 above.
    EXPECT_EQ(entry_range(13, "PROFINET_NB_IN")->hi, 496);
    EXPECT_EQ(entry_range(8, "CANopen_HeartBeat_Time")->lo, 10);
    EXPECT_FALSE(entry_range(8, "PROFINET_CANOPEN_CMD_INDEX"));  // depends on Number Byte Out
    EXPECT_FALSE(entry_range(2004, "MODBUS_MASTER_NB_IN"));      // not checked
}

}  // namespace
}  // namespace braidor::params
