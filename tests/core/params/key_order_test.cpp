// The elements of the written parameter file, in order, for one variant of
// every family, and the shape of the layout for every product code.

#include <gtest/gtest.h>

#include <set>

#include <pugixml.hpp>

#include "app/variant.h"
#include "params/parameter_file.h"
#include "params_test_support.h"

namespace braidor::params {
namespace {

using Keys = std::vector<std::string>;

// Concatenates two key lists into a new list, keeping the order of `a` and then `b`. Repeated keys
// are kept, so each expected list below reads as its blocks laid end to end.
Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the 13 keys of an address block: the prefix followed by IP1..IP4, then SM1..SM4, then
// GAT1..GAT4, then EN_GAT last. For example, address("PROFINET_") starts with PROFINET_IP1 and
// ends with PROFINET_EN_GAT.
Keys address(const std::string& prefix) {
    Keys keys;
    for (const char* part : {"IP", "SM", "GAT"})
        for (int i = 1; i <= 4; ++i) keys.push_back(prefix + part + std::to_string(i));
    keys.push_back(prefix + "EN_GAT");
    return keys;
}

// 13 address keys plus port and station name make 15 keys. The layout test below requires every
// variant's element names to begin with exactly these 15.
const Keys kHead = address("PROFINET_") + Keys{"PROFINET_PORT", "PROFINET_NAME_STA"};
const Keys kV3 = {"SNMP_VERSION1",          "SNMP_VERSION2",           "SNMP_VERSION3",
                  "SNMP_VER3_USER",         "SNMP_VER3_SECURITY_LEVEL", "SNMP_VER3_AUTHORITY",
                  "SNMP_VER3_AUTHORITY_MODE", "SNMP_VER3_PRIVACY",     "SNMP_VER3_PRIVACY_MODE"};
// The same nine SNMP keys plus the Hex flag. Code 20 uses kV3 alone, so its written list has no
// SNMP_VER3_PRIVACY_HEX.
const Keys kAgent = kV3 + Keys{"SNMP_VER3_PRIVACY_HEX"};
const Keys kContact = {"SNMP_Contact", "SNMP_Location"};
const Keys kBytes = {"PROFINET_NB_IN", "PROFINET_NB_OUT"};
const Keys kDiag = {"PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS"};
const Keys kPolls = {"PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS"};
const Keys kSendBack = {"PROFINET_SEND_BACK_CAN_MESS", "PROFINET_SEND_REPLAY_TUNNEL_PORT"};
// Byte counts come first, then the diagnostic and polls pairs, then the serial-line keys, in that
// order.
const Keys kModbusMaster = Keys{"MODBUS_MASTER_NB_IN", "MODBUS_MASTER_NB_OUT"} + kDiag + kPolls +
                           Keys{"MODBUS_MASTER_SERIAL", "MODBUS_MASTER_BAUDRATE", "MODBUS_MASTER_PARITY",
                                "MODBUS_MASTER_STOPBITS", "MODBUS_MASTER_TIMEOUT", "MODBUS_MASTER_CYCLICDELAY",
                                "MODBUS_MASTER_ENABLE_POLL", "MODBUS_MASTER_CLEAR_DATA",
                                "MODBUS_MASTER_ENABLE_MODE"};
const Keys kJ1939 = {"J1939_BAUDRATE",
                     "J1939_TIMEOUT",
                     "J1939_PEER_TO_PEER",
                     "J1939_ID",
                     "J1939_EN_NOT_STANDARD_CANCEL_DATA",
                     "J1939_NOT_STANDARD_CANCEL_DATA_VALUE",
                     "J1939_EN_WHEN_PROFINET_OK"};
// Only code 8 writes this block; 24 and 33 write the CANopen blocks without it.
const Keys kCanopenProfinet8 = kDiag + Keys{"PROFINET_WHEN_NODE_IS_NOT_PRESENT",
                                            "PROFINET_ENABLE_CANOPEN_CMD",
                                            "PROFINET_CANOPEN_CMD_INDEX",
                                            "PROFINET_ENABLE_CANOPEN_STATUS_BYTE",
                                            "PROFINET_CANOPEN_STATUS_BYTE",
                                            "PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC",
                                            "PROFINET_CANOPEN_TIMEOUT_SYNC"};
const Keys kCanopenStart = {"CANopen_IDDev",        "CANopen_BAUDRATE",   "CANopen_Set_Operational",
                            "CANopen_Network_Start", "CANopen_Delay",     "CANopen_SDO_TimeOut",
                            "CANopen_Sync_Enable",  "CANopen_Sync_Time"};
const Keys kCanopenRestart = {"CANopen_Enable_Restart", "CANopen_Enable_Reset_Data"};
const Keys kCanopenTriggered = {"CANopen_Triggered_SDO_Enable", "CANopen_Triggered_SDO_Address_Input",
                                "CANopen_Triggered_SDO_Address_Output", "CANopen_HeartBeat_Time"};
const Keys kCanopenFromProfinet = {"CANopen_Reset_Data_PROFINET_Fault", "CANopen_Enable_ID_Baud_ProfiNet",
                                   "CANopen_ID_Baud_ProfiNet"};
const Keys kMBus = {"Meter_Baud", "Meter_Par", "Meter_Req_Delay", "Meter_NS_Error_Code"};
// Timeout and cyclic delay come before the address block here. The slave block below instead puts
// its port first and READ_INPUT_REG after the addresses.
const Keys kModbusTcpMaster = Keys{"Modbus_TCP_Master_TimeOut", "Modbus_TCP_Master_Cyclic"} +
                              address("Modbus_TCP_Master_");
const Keys kModbusTcpSlave = Keys{"Modbus_TCP_Slave_Port"} + address("Modbus_TCP_Slave_") +
                             Keys{"Modbus_TCP_Slave_READ_INPUT_REG"};
const Keys kEtherNetIp = address("EtherNetIP_") + Keys{"EtherNetIP_PORT"};

// Renders the parameter file of a new project for `product_code`, parses it with pugixml, and
// returns the names of the root element's direct children in document order. A failed parse is
// recorded as a test failure, but the function still returns, so the caller's comparison also
// runs.
Keys written_elements(int product_code) {
    const std::string file = parameter_file_text(test::new_project(product_code));
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(file.c_str()));
    Keys keys;
    for (pugi::xml_node node : doc.document_element().children()) keys.emplace_back(node.name());
    return keys;
}

// One product code per family. Each case must match the written element names exactly, in order
// and in count.
TEST(ParameterFileLayout, EachFamilyWritesItsKeysInOrder) {
    struct Case {
        int product_code;
        Keys keys;
    };
    // For example, code 0 expects 15 head keys, 2 send-back keys, 2 byte counts, 2 diagnostic
    // keys, 2 polls keys and CAN_BAUDRATE: 24 elements. Code 27 is the same list without the polls
    // pair.
    const Case cases[] = {
        {9, kHead + kBytes + Keys{"SERIAL_SERIAL", "SERIAL_BAUDRATE", "SERIAL_PARITY", "SERIAL_DATABITS"}},
        {0, kHead + kSendBack + kBytes + kDiag + kPolls + Keys{"CAN_BAUDRATE"}},
        {27, kHead + kSendBack + kBytes + kDiag + Keys{"CAN_BAUDRATE"}},
        {1, kHead + kBytes + kDiag + Keys{"DNETM_ID_DEV", "DNETM_BAUDRATE"}},
        {2, kHead + Keys{"DNETS_ID_DEV", "DNETS_BAUDRATE", "DNETS_NB_IN", "DNETS_NB_OUT"}},
        {3, kHead + Keys{"PROFIBUS_SLAVE_ID_DEV", "PROFIBUS_SLAVE_BAUDRATE", "PROFIBUS_SLAVE_NB_IN",
                         "PROFIBUS_SLAVE_NB_OUT", "PROFIBUS_SLAVE_RESET_DATA"}},
        {23, kHead + kAgent + Keys{"PROFIBUS_SLAVE_ID_DEV", "PROFIBUS_SLAVE_BAUDRATE", "PROFIBUS_SLAVE_NB_IN",
                                   "PROFIBUS_SLAVE_NB_OUT"}},
        {4, kHead + kModbusMaster},
        {2004, kHead + kModbusMaster},
        {18, kHead + kAgent + kContact +
                 Keys{"SNMP_MapType", "MODBUS_MASTER_SERIAL", "MODBUS_MASTER_BAUDRATE", "MODBUS_MASTER_PARITY",
                      "MODBUS_MASTER_TIMEOUT", "MODBUS_MASTER_CYCLICDELAY"}},
        {5, kHead + Keys{"MODBUS_SLAVE_NB_IN", "MODBUS_SLAVE_NB_OUT", "MODBUS_SLAVE_SERIAL",
                         "MODBUS_SLAVE_BAUDRATE", "MODBUS_SLAVE_PARITY", "MODBUS_SLAVE_STOPBITS",
                         "MODBUS_SLAVE_IDDEVICE", "MODBUS_SLAVE_READ_INPUT_REG"}},
        {6, kHead + kJ1939},
        {32, kHead + kAgent + kContact + kJ1939},
        {7, kHead + Keys{"NMEA2000_BAUDRATE", "NMEA2000_TIMEOUT", "NMEA2000_PEER_TO_PEER"}},
        {8, kHead + kBytes + kCanopenProfinet8 + kCanopenStart + kCanopenRestart + kCanopenTriggered +
                kCanopenFromProfinet},
        {24, kHead + kBytes + kCanopenStart + kCanopenTriggered + kCanopenFromProfinet},
        {33, kHead + kAgent + kContact + kBytes + kCanopenStart + kCanopenRestart + kCanopenTriggered},
        {10, kHead + Keys{"PROFINET_NB_OUT", "PROFINET_AUTO_CALC_BYTE", "Working_mode"} + kMBus},
        {21, kHead + kContact + kAgent + Keys{"SNMP_MAP", "PROFINET_NB_OUT", "PROFINET_AUTO_CALC_BYTE",
                                               "Working_mode"} +
                 kMBus + Keys{"SNMP_AUX_INT_DIM"}},
        {11, kHead + Keys{"MODBUS_TCP_MASTER_NB_IN", "MODBUS_TCP_MASTER_NB_OUT"} + kDiag + kModbusTcpMaster},
        {19, kHead + kAgent + kContact + Keys{"SNMP_MapType"} + kModbusTcpMaster},
        {12, kHead + Keys{"MODBUS_TCP_Slave_NB_IN", "MODBUS_TCP_Slave_NB_OUT"} + kModbusTcpSlave},
        {17, kHead + kAgent + kModbusTcpSlave + kContact + Keys{"SNMP_MapType", "Modbus_TCP_Slave_SWAPBYTES"}},
        {13, kHead + kBytes + kEtherNetIp},
        {35, kHead + kAgent + kContact + kBytes + kEtherNetIp +
                 Keys{"EtherNetIP_Num_Byte_In", "EtherNetIP_Num_Byte_Out"}},
        {15, kHead + kAgent + kSendBack + Keys{"SNMP_AUX_INT_DIM"} + kContact + Keys{"CAN_BAUDRATE"}},
        {16, kHead + kAgent +
                 Keys{"MODBUS_SLAVE_SERIAL", "MODBUS_SLAVE_BAUDRATE", "MODBUS_SLAVE_PARITY",
                      "MODBUS_SLAVE_IDDEVICE", "MODBUS_SLAVE_SWAPBYTES"} +
                 kContact + Keys{"SNMP_MapType"}},
        {20, kHead + kBytes + address("SNMP_") + Keys{"SNMP_Name_of_Station"} + kContact + kV3},
        {22, kHead + kBytes + Keys{"DMX_TYPE"}},
        {31, kHead + kBytes + address("Ethernet_") + Keys{"Ethernet_TCP_Port", "Ethernet_UDP_Port"}},
    };
    // EXPECT_EQ lets every case run; the streamed product code tells which case differs.
    for (const Case& c : cases) EXPECT_EQ(written_elements(c.product_code), c.keys) << "product code " << c.product_code;
}

// Runs over every product code the app lists: it checks the variant tables and the framing of each
// written file.
TEST(ParameterFileLayout, EveryProductCodeHasDistinctKeysAndTheVersionComment) {
    for (const int code : app::product_codes()) {
        const VariantParameters* variant = variant_parameters(code);
        // ASSERT ends the test at the first product code that has no variant.
        ASSERT_NE(variant, nullptr) << code;
        const Keys& names = variant->element_names();
        // The set is as large as the vector only when no element name repeats.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << code;
        EXPECT_EQ(Keys(names.begin(), names.begin() + 15), kHead) << code;
        for (const KeyDescriptor& field : variant->fields()) {
            // A field must carry items exactly when its kind is index or choice. Any other kind
            // must have an empty item list.
            const bool listed = field.kind == KeyKind::index || field.kind == KeyKind::choice;
            EXPECT_EQ(listed, !field.items.empty()) << code << " " << field.key;
        }
        const std::string file = parameter_file_text(test::new_project(code));
        // The file must open with <Par_Gen> and end with </Par_Gen> immediately followed by the
        // version comment, with nothing between them. The version text comes from the app's
        // variant for the code.
        const std::string comment = "<!--SW_VERSION = " + std::string(app::variant_for(code).version) + "-->";
        EXPECT_TRUE(file.starts_with("<Par_Gen>")) << code;
        EXPECT_TRUE(file.ends_with("</Par_Gen>" + comment)) << code << ": " << file.substr(file.size() - 60);
    }
    // Code 38 has no variant, so the lookup must return nullptr rather than a table.
    EXPECT_EQ(variant_parameters(38), nullptr);
}

TEST(ParameterFileLayout, WindowBindingFacts) {
    // What the Set Communication window binds to: group box, visibility,
    // entry limits and fixed values, per variant.
    struct Case {
        int product_code;
        const char* key;
        // The same key can bind differently per variant. PROFINET_PORT is shown in 9 and 0 but
        // hidden in 2004 and 16, and it is fixed in 9 and 16.
        GroupBox box;
        bool shown;
        bool fixed;
        int max_length;
    };
    // find covers fields that are not written elements. SNMP_VERSION (code 20) and DMX_CHANNELS
    // (code 22) do not appear in the written lists above, yet both are found here.
    const Case cases[] = {
        {9, "PROFINET_PORT", GroupBox::first, true, true, 0},
        {0, "PROFINET_PORT", GroupBox::first, true, false, 0},
        {2004, "PROFINET_PORT", GroupBox::first, false, false, 0},
        {16, "PROFINET_PORT", GroupBox::first, false, true, 0},
        {15, "PROFINET_PORT", GroupBox::first, true, false, 0},
        {9, "PROFINET_NAME_STA", GroupBox::first, true, false, 31},
        {16, "PROFINET_NAME_STA", GroupBox::first, true, false, 15},
        {9, "SERIAL_BAUDRATE", GroupBox::serial, true, false, 0},
        {2004, "MODBUS_MASTER_BAUDRATE", GroupBox::modbus_master, false, false, 0},
        {30, "SNMP_MapType", GroupBox::first, false, true, 0},
        {32, "J1939_EN_WHEN_PROFINET_OK", GroupBox::j1939, false, false, 0},
        {21, "PROFINET_NB_OUT", GroupBox::first, false, true, 0},
        {20, "SNMP_VERSION", GroupBox::snmp, true, false, 0},
        {15, "SNMP_VER3_PRIVACY", GroupBox::first, true, false, 15},
        {16, "SNMP_VER3_PRIVACY", GroupBox::first, true, false, 16},
        {13, "EtherNetIP_PORT", GroupBox::ethernet_ip, true, true, 0},
        {22, "DMX_CHANNELS", GroupBox::dmx, true, false, 0},
    };
    for (const Case& c : cases) {
        // The variant pointer is used directly, so every product code listed here must have a
        // variant.
        const KeyDescriptor* field = variant_parameters(c.product_code)->find(c.key);
        // ASSERT stops the test at the first key a variant lacks, so later cases do not run.
        ASSERT_NE(field, nullptr) << c.product_code << " " << c.key;
        EXPECT_EQ(field->box, c.box) << c.product_code << " " << c.key;
        EXPECT_EQ(field->shown, c.shown) << c.product_code << " " << c.key;
        EXPECT_EQ(field->fixed, c.fixed) << c.product_code << " " << c.key;
        EXPECT_EQ(field->max_length, c.max_length) << c.product_code << " " << c.key;
    }
}

}  // namespace
}  // namespace braidor::params
