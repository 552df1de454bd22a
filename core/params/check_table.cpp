// The parameter checks of every variant, in the order in which the Set
// Communication window runs them before it saves. Each row names the field,
// its bounds, the conditions under which it is checked and the UI text of its
// message.

#include "params/check_table.h"

#include "params/variant_families.h"

namespace braidor::params::checks {
namespace {

using SV = std::string_view;
using Conditions = std::span<const Condition>;

// Builds an inclusive numeric bounds check; lo and hi come straight from the row, and when stays
// empty unless conditions are passed.
constexpr Check range(SV field, std::int64_t lo, std::int64_t hi, int message, Conditions when = {}) {
    return {.field = field, .lo = lo, .hi = hi, .when = when, .message = message};
}
// Lower bound only, with hi set to kNoLimit; used just for the Triggered SDO byte counts, which
// must be at least 10 in and 5 out.
constexpr Check at_least(SV field, std::int64_t lo, int message, Conditions when) {
    return range(field, lo, kNoLimit, message, when);
}
// 0 .. (the number in bound_field - less - poll bytes), the bound shown in the message.
constexpr Check up_to(SV field, SV bound_field, std::int64_t less, int message, Conditions when,
                      PollBytes polls = PollBytes::none, Bound shows = Bound::appended) {
    // lo and hi keep their defaults because the upper bound is read from bound_field at check
    // time; e.g. PROFINET_NB_OUT 100 with less 8 allows a diagnostic address of 0..92 before any
    // poll bytes.
    return {.field = field, .bound = {bound_field, less, polls}, .when = when, .message = message,
            .shows = shows};
}
// Ports run from lo to 65535, with the listed values excluded even inside that range.
constexpr Check port(SV field, std::int64_t lo, std::span<const std::int64_t> excluded, int message) {
    return {.field = field, .lo = lo, .hi = 65535, .excluded = excluded, .message = message};
}
// Only the rule, the key prefix and the first message number are given; every other field keeps
// its default.
constexpr Check block(SV prefix, int first_message) {
    return {.rule = Rule::address_block, .field = prefix, .message = first_message};
}
// A check with no field: it exists only to fail when its conditions hold, for forbidden
// combinations such as two stop bits with a parity.
constexpr Check fail_when(Conditions when, int message) {
    return {.rule = Rule::fail, .when = when, .message = message};
}
// lo and hi are both set to n, so one number is the length limit of min_chars and max_chars;
// even_chars and hex_chars pass 0.
constexpr Check text_rule(Rule rule, SV field, std::int64_t n, int message, Conditions when) {
    return {.rule = rule, .field = field, .lo = n, .hi = n, .when = when, .message = message};
}

// ---- conditions -----------------------------------------------------------

constexpr Condition kDiagnosticOn[] = {{"PROFINET_ENABLE_DIAGNOSTIC"}};
constexpr Condition kPollsOn[] = {{"PROFINET_ENABLE_MODBUS_POLLS"}};

constexpr SV kVersion = "SNMP_VERSION";
constexpr SV kLevel = "SNMP_VER3_SECURITY_LEVEL";
// Item indexes of the SNMP combo boxes: item 2 of SNMP_VERSION is version 3; for the security
// level, 0 is no authentication and 2 is authentication with privacy.
constexpr int kVersion3 = 2, kNoAuthNoPriv = 0, kAuthPriv = 2, kDes = 0, kAes = 1;
// Authority is used by version 3 at any level except the first.
constexpr Condition kAuthorityUsed[] = {{kVersion, Test::item_is, kVersion3},
                                        {kLevel, Test::item_not, kNoAuthNoPriv}};
constexpr Condition kPrivacyUsed[] = {{kVersion, Test::item_is, kVersion3},
                                      {kLevel, Test::item_is, kAuthPriv}};
// A privacy key typed as hex applies only to AES with the hex box set; DES keys and AES keys typed
// as text take the limits under kPrivacyDes and kPrivacyAesText.
constexpr Condition kPrivacyInHex[] = {{kVersion, Test::item_is, kVersion3},
                                       {kLevel, Test::item_is, kAuthPriv},
                                       {"SNMP_VER3_PRIVACY_MODE", Test::item_is, kAes},
                                       {"SNMP_VER3_PRIVACY_HEX", Test::set}};
constexpr Condition kPrivacyDes[] = {{kVersion, Test::item_is, kVersion3},
                                     {kLevel, Test::item_is, kAuthPriv},
                                     {"SNMP_VER3_PRIVACY_MODE", Test::item_is, kDes}};
constexpr Condition kPrivacyAesText[] = {{kVersion, Test::item_is, kVersion3},
                                         {kLevel, Test::item_is, kAuthPriv},
                                         {"SNMP_VER3_PRIVACY_MODE", Test::item_is, kAes},
                                         {"SNMP_VER3_PRIVACY_HEX", Test::clear}};

// Several names share 0 or 1 because each is an item index in a different combo box.
constexpr int kRs232 = 0, kNone = 0, kTwoStopBits = 1, kSevenBits = 1;
// Baud rate items refused on RS-232; item_in takes the list as its last member, with 0 in the
// value slot.
constexpr int kMasterFastBauds[] = {9, 10};        // 500000, 625000
constexpr int kSerialFastBauds[] = {8, 9, 10};     // 230400, 460800, 921600
constexpr Condition kMasterRs232TooFast[] = {{"MODBUS_MASTER_SERIAL", Test::item_is, kRs232},
                                             {"MODBUS_MASTER_BAUDRATE", Test::item_in, 0, kMasterFastBauds}};
constexpr Condition kMasterTwoStopBits[] = {{"MODBUS_MASTER_STOPBITS", Test::item_is, kTwoStopBits},
                                            {"MODBUS_MASTER_PARITY", Test::item_not, kNone}};
constexpr Condition kSlaveTwoStopBits[] = {{"MODBUS_SLAVE_STOPBITS", Test::item_is, kTwoStopBits},
                                           {"MODBUS_SLAVE_PARITY", Test::item_not, kNone}};
constexpr Condition kSerialRs232TooFast[] = {{"SERIAL_SERIAL", Test::item_is, kRs232},
                                             {"SERIAL_BAUDRATE", Test::item_in, 0, kSerialFastBauds}};
constexpr Condition kSevenBitsNoParity[] = {{"SERIAL_DATABITS", Test::item_is, kSevenBits},
                                            {"SERIAL_PARITY", Test::item_is, kNone}};

constexpr Condition kCancelDataOn[] = {{"J1939_EN_NOT_STANDARD_CANCEL_DATA"}};
constexpr Condition kCommandOn[] = {{"PROFINET_ENABLE_CANOPEN_CMD"}};
constexpr Condition kStatusByteOn[] = {{"PROFINET_ENABLE_CANOPEN_STATUS_BYTE"}};
constexpr Condition kSyncTimeoutOn[] = {{"PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC"}};
constexpr Condition kNetworkStartOn[] = {{"CANopen_Network_Start"}};
constexpr Condition kSyncOn[] = {{"CANopen_Sync_Enable"}};
constexpr Condition kTriggeredSdoOn[] = {{"CANopen_Triggered_SDO_Enable"}};
constexpr Condition kIdBaudFromProfinetOn[] = {{"CANopen_Enable_ID_Baud_ProfiNet"}};

// Port numbers the port checks refuse; the Modbus TCP slave of code 17 refuses fewer ports than
// code 12.
constexpr std::int64_t kTunnelPortsTaken[] = {5000, 10000, 10001, 34962, 34963, 34964};
constexpr std::int64_t kModbusTcpPortTaken[] = {10000, 34964};
constexpr std::int64_t kModbusTcpSnmpPortTaken[] = {10000};
constexpr std::int64_t kEthernetPortsTaken[] = {5000, 36962, 36963, 36964, 49154, 49155};

// ---- product code runs ----------------------------------------------------

constexpr int kNotSnmpAgent[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                 13, 14, 20, 22, 24, 25, 26, 27, 28, 29, 31, 36, 2004};
// Each list names the product codes that run one step; a code can sit in several lists, as 8 does
// in kCanopen, k8 and kCanopenFromProfinet.
constexpr int kProfinetTunnel[] = {0, 4, 8, 24, 25, 27, 2004};
constexpr int kSnmpTunnel[] = {15, 34};
// Codes whose PROFINET_PORT is checked against the single value 34964.
constexpr int kFixedPort[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 14, 20, 22, 26, 28, 29, 31, 36};
constexpr int kCan[] = {0, 27};
constexpr int k0[] = {0};
constexpr int k1[] = {1};
constexpr int k2[] = {2};
constexpr int kProfibus[] = {3, 23};
constexpr int kModbusMaster[] = {4, 18, 25, 30, 1018};
constexpr int kModbusMasterTunnel[] = {4, 25};
constexpr int kModbusSlave[] = {5, 26};
constexpr int kJ1939[] = {6, 14, 32};
constexpr int kNmea[] = {7, 28};
constexpr int kCanopen[] = {8, 24, 33};
constexpr int k8[] = {8};
constexpr int kCanopenFromProfinet[] = {8, 24};
constexpr int kSerial[] = {9, 36};
constexpr int k10[] = {10};
constexpr int kMBus[] = {10, 21};
constexpr int kModbusTcpMaster[] = {11, 19};
constexpr int k11[] = {11};
constexpr int k12[] = {12};
constexpr int k17[] = {17};
constexpr int kModbusTcpSlave[] = {12, 17};
constexpr int k13[] = {13};
constexpr int kEtherNetIp[] = {13, 35};
constexpr int k35[] = {35};
constexpr int kModbusSlaveSnmp[] = {16, 37};
constexpr int k20[] = {20};
constexpr int kDmx[] = {22, 29};
constexpr int k31[] = {31};

// ---- checks ---------------------------------------------------------------

constexpr Check kProfinetAddress[] = {block("PROFINET_", 152)};
// Same PROFINET_ address block as the non-SNMP codes, but with messages starting at 865.
constexpr Check kSnmpAddress[] = {block("PROFINET_", 865)};
// A level that authenticates needs a user and keys of at least 8 bytes (as
// text, or as 16 hexadecimal digits).
constexpr Check kSnmpUser = text_rule(Rule::min_chars, "SNMP_VER3_USER", 1, 2040, kAuthorityUsed);
// Shared by kSnmpPassPhrases and kSnmpSlaveChecks, so both ask for the same user and authority
// length.
constexpr Check kSnmpAuthorityLength = text_rule(Rule::min_chars, "SNMP_VER3_AUTHORITY", 8, 1836, kAuthorityUsed);
// Privacy key rules: in hex it needs an even count of hexadecimal digits and at least 16 of them;
// as DES or AES text it needs 8 to 16 characters.
constexpr Check kSnmpPassPhrases[] = {
    kSnmpUser,
    kSnmpAuthorityLength,
    text_rule(Rule::even_chars, "SNMP_VER3_PRIVACY", 0, 1801, kPrivacyInHex),
    text_rule(Rule::hex_chars, "SNMP_VER3_PRIVACY", 0, 1802, kPrivacyInHex),
    text_rule(Rule::min_chars, "SNMP_VER3_PRIVACY", 16, 2042, kPrivacyInHex),
    text_rule(Rule::max_chars, "SNMP_VER3_PRIVACY", 16, 1803, kPrivacyDes),
    text_rule(Rule::max_chars, "SNMP_VER3_PRIVACY", 16, 1803, kPrivacyAesText),
    text_rule(Rule::min_chars, "SNMP_VER3_PRIVACY", 8, 2041, kPrivacyDes),
    text_rule(Rule::min_chars, "SNMP_VER3_PRIVACY", 8, 2041, kPrivacyAesText),
};
// The tunnel port may be any value from 1 to 65535 except the taken ports; the SNMP tunnel codes
// differ only in message 877.
constexpr Check kProfinetTunnelPort[] = {port("PROFINET_PORT", 1, kTunnelPortsTaken, 164)};
constexpr Check kSnmpTunnelPort[] = {port("PROFINET_PORT", 1, kTunnelPortsTaken, 877)};
// lo and hi are equal, so only 34964 passes.
constexpr Check kFixedProfinetPort[] = {range("PROFINET_PORT", 34964, 34964, 165)};

// The diagnostic area takes 8 bytes: with NB_OUT 1439 its address may reach 1431.
constexpr Check kCanChecks[] = {
    range("PROFINET_NB_IN", 1, 1439, 166),
    range("PROFINET_NB_OUT", 1, 1439, 167),
    up_to("PROFINET_DIAGNOSTIC_ADDRESS", "PROFINET_NB_OUT", 8, 712, kDiagnosticOn),
};
// The poll address bound is NB_OUT less the poll bytes counted by the CAN rule; only code 0 has
// it.
constexpr Check kCanPollChecks[] = {
    up_to("PROFINET_MODBUS_POLLS_ADDRESS", "PROFINET_NB_OUT", 0, 1839, kPollsOn, PollBytes::can),
};
constexpr Check kDeviceNetMasterChecks[] = {
    range("PROFINET_NB_IN", 1, 1439, 166),
    range("PROFINET_NB_OUT", 1, 1439, 167),
    up_to("PROFINET_DIAGNOSTIC_ADDRESS", "PROFINET_NB_OUT", 8, 712, kDiagnosticOn),
    range("DNETM_ID_DEV", 0, 63, 168),
};
constexpr Check kDeviceNetSlaveChecks[] = {
    range("DNETS_ID_DEV", 0, 63, 169),
    range("DNETS_NB_IN", 0, 455, 170),
    range("DNETS_NB_OUT", 0, 455, 171),
};
constexpr Check kProfibusChecks[] = {
    range("PROFIBUS_SLAVE_ID_DEV", 1, 125, 172),
    range("PROFIBUS_SLAVE_NB_IN", 0, 244, 173),
    range("PROFIBUS_SLAVE_NB_OUT", 0, 244, 174),
};
constexpr Check kModbusMasterChecks[] = {
    fail_when(kMasterRs232TooFast, 967),
    range("MODBUS_MASTER_TIMEOUT", 0, 100000, 175),
    range("MODBUS_MASTER_CYCLICDELAY", 0, 10000, 176),
};
// Here the diagnostic area needs only 1 byte, and the polls bound comes from NB_IN, not NB_OUT.
constexpr Check kModbusMasterTunnelChecks[] = {
    range("MODBUS_MASTER_NB_IN", 1, 1439, 166),
    range("MODBUS_MASTER_NB_OUT", 1, 1439, 167),
    up_to("PROFINET_DIAGNOSTIC_ADDRESS", "MODBUS_MASTER_NB_OUT", 1, 712, kDiagnosticOn),
    up_to("PROFINET_MODBUS_POLLS_ADDRESS", "MODBUS_MASTER_NB_IN", 0, 958, kPollsOn, PollBytes::modbus),
    fail_when(kMasterTwoStopBits, 960),
};
// A serial parity with two stop bits is refused before the ID and byte counts are checked.
constexpr Check kModbusSlaveChecks[] = {
    fail_when(kSlaveTwoStopBits, 1830),
    range("MODBUS_SLAVE_IDDEVICE", 1, 247, 177),
    range("MODBUS_SLAVE_NB_IN", 1, 1439, 166),
    range("MODBUS_SLAVE_NB_OUT", 1, 1439, 167),
};
constexpr Check kJ1939Checks[] = {
    range("J1939_TIMEOUT", 0, 100000, 178),
    range("J1939_ID", 0, 255, 998),
    range("J1939_NOT_STANDARD_CANCEL_DATA_VALUE", 0, 255, 999, kCancelDataOn),
};
constexpr Check kNmeaChecks[] = {range("NMEA2000_TIMEOUT", 0, 100000, 179)};
constexpr Check kCanopenBytesChecks[] = {
    range("PROFINET_NB_IN", 1, 1439, 166),
    range("PROFINET_NB_OUT", 1, 1439, 167),
};
// Each optional area is bounded by NB_OUT less its size: 8 for diagnostics, 14 for the command, 2
// for the status byte; NB_OUT 100 lets the command index go up to 86.
constexpr Check kCanopenProfinetChecks[] = {
    up_to("PROFINET_DIAGNOSTIC_ADDRESS", "PROFINET_NB_OUT", 8, 712, kDiagnosticOn),
    range("PROFINET_WHEN_NODE_IS_NOT_PRESENT", 0, 255, 1859, kDiagnosticOn),
    up_to("PROFINET_CANOPEN_CMD_INDEX", "PROFINET_NB_OUT", 14, 976, kCommandOn),
    up_to("PROFINET_CANOPEN_STATUS_BYTE", "PROFINET_NB_OUT", 2, 1854, kStatusByteOn),
    range("PROFINET_CANOPEN_TIMEOUT_SYNC", 1, 10000000, 1856, kSyncTimeoutOn),
};
// Each Triggered SDO minimum is paired with an address bound of the same size: NB_IN at least 10
// and the input address at most NB_IN - 10, so NB_IN 10 allows only address 0.
constexpr Check kCanopenChecks[] = {
    range("CANopen_IDDev", 1, 127, 180),
    range("CANopen_Delay", 0, 255, 181, kNetworkStartOn),
    range("CANopen_SDO_TimeOut", 0, 100000, 182),
    range("CANopen_Sync_Time", 1, 4000000, 905, kSyncOn),
    at_least("PROFINET_NB_IN", 10, 993, kTriggeredSdoOn),
    up_to("CANopen_Triggered_SDO_Address_Input", "PROFINET_NB_IN", 10, 994, kTriggeredSdoOn),
    at_least("PROFINET_NB_OUT", 5, 995, kTriggeredSdoOn),
    up_to("CANopen_Triggered_SDO_Address_Output", "PROFINET_NB_OUT", 5, 996, kTriggeredSdoOn),
    range("CANopen_HeartBeat_Time", 10, 30000, 1832),
};
// Bounded by NB_IN less 2, with the bound shown in place in the message instead of appended.
constexpr Check kCanopenIdBaudChecks[] = {
    up_to("CANopen_ID_Baud_ProfiNet", "PROFINET_NB_IN", 2, 1848, kIdBaudFromProfinetOn, PollBytes::none,
          Bound::in_place),
};
// Serial codes allow at most 500 bytes each way, below the 1439 of most other families.
constexpr Check kSerialChecks[] = {
    range("PROFINET_NB_IN", 1, 500, 183),
    range("PROFINET_NB_OUT", 1, 500, 184),
    fail_when(kSerialRs232TooFast, 1862),
    fail_when(kSevenBitsNoParity, 1834),
};
// Only code 10 checks NB_OUT; code 21 gets the meter checks alone.
constexpr Check kMBusBytesChecks[] = {range("PROFINET_NB_OUT", 1, 1439, 167)};
constexpr Check kMBusChecks[] = {
    range("Meter_Req_Delay", 0, 864000, 185),
    range("Meter_NS_Error_Code", 0, 255, 186),
};
constexpr Check kModbusTcpMasterTimingChecks[] = {
    range("Modbus_TCP_Master_TimeOut", 0, 100000, 651),
    range("Modbus_TCP_Master_Cyclic", 0, 10000, 652),
};
constexpr Check kModbusTcpMasterBytesChecks[] = {
    range("MODBUS_TCP_MASTER_NB_IN", 1, 1439, 166),
    range("MODBUS_TCP_MASTER_NB_OUT", 1, 1439, 167),
};
constexpr Check kModbusTcpMasterAddress[] = {block("Modbus_TCP_Master_", 719)};
// Port 0 passes here, unlike the tunnel ports, whose lo is 1.
constexpr Check kModbusTcpSlavePort[] = {port("Modbus_TCP_Slave_Port", 0, kModbusTcpPortTaken, 653)};
constexpr Check kModbusTcpSnmpPort[] = {port("Modbus_TCP_Slave_Port", 0, kModbusTcpSnmpPortTaken, 653)};
constexpr Check kModbusTcpSlaveBytesChecks[] = {
    range("MODBUS_TCP_Slave_NB_IN", 1, 1439, 166),
    range("MODBUS_TCP_Slave_NB_OUT", 1, 1439, 167),
};
constexpr Check kModbusTcpSlaveAddress[] = {block("Modbus_TCP_Slave_", 731)};
// EtherNet/IP caps both directions at 496 bytes.
constexpr Check kEtherNetIpBytesChecks[] = {
    range("PROFINET_NB_IN", 1, 496, 885),
    range("PROFINET_NB_OUT", 1, 496, 886),
};
constexpr Check kEtherNetIpAddress[] = {block("EtherNetIP_", 887)};
// Code 35 checks its own byte fields instead, allowing 500 in but still 496 out.
constexpr Check kEtherNetIpSnmpChecks[] = {
    range("EtherNetIP_Num_Byte_In", 0, 500, 1842),
    range("EtherNetIP_Num_Byte_Out", 0, 496, 1843),
};
constexpr Check kModbusSlaveSnmpChecks[] = {range("MODBUS_SLAVE_IDDEVICE", 1, 247, 177)};
// Code 20 tests privacy only through kPrivacyUsed, which tells neither DES from AES nor text from
// hex, so its key must have 8 to 16 characters.
constexpr Check kSnmpSlaveChecks[] = {
    range("PROFINET_NB_IN", 1, 1023, 922),
    range("PROFINET_NB_OUT", 1, 1023, 923),
    block("SNMP_", 924),
    kSnmpUser,
    kSnmpAuthorityLength,
    text_rule(Rule::max_chars, "SNMP_VER3_PRIVACY", 16, 1803, kPrivacyUsed),
    text_rule(Rule::min_chars, "SNMP_VER3_PRIVACY", 8, 2041, kPrivacyUsed),
};
constexpr Check kDmxChecks[] = {range("DMX_CHANNELS", 1, 512, 939)};
// The TCP and UDP ports refuse the same set of taken ports.
constexpr Check kEthernetChecks[] = {
    range("PROFINET_NB_IN", 1, 1439, 166),
    range("PROFINET_NB_OUT", 1, 1439, 167),
    block("Ethernet_", 1811),
    port("Ethernet_TCP_Port", 0, kEthernetPortsTaken, 1823),
    port("Ethernet_UDP_Port", 0, kEthernetPortsTaken, 1824),
};

// Steps in run order, each pairing a code list with the checks those codes run: address and port
// steps first, then each family, with byte counts ahead of the checks they bound.
constexpr CheckStep kSteps[] = {
    {kNotSnmpAgent, kProfinetAddress},
    {kSnmpAgentVariants, kSnmpAddress},
    {kSnmpAgentVariants, kSnmpPassPhrases},
    {kProfinetTunnel, kProfinetTunnelPort},
    {kSnmpTunnel, kSnmpTunnelPort},
    {kFixedPort, kFixedProfinetPort},
    {kCan, kCanChecks},
    {k0, kCanPollChecks},
    {k1, kDeviceNetMasterChecks},
    {k2, kDeviceNetSlaveChecks},
    {kProfibus, kProfibusChecks},
    {kModbusMaster, kModbusMasterChecks},
    {kModbusMasterTunnel, kModbusMasterTunnelChecks},
    {kModbusSlave, kModbusSlaveChecks},
    {kJ1939, kJ1939Checks},
    {kNmea, kNmeaChecks},
    {kCanopen, kCanopenBytesChecks},
    {k8, kCanopenProfinetChecks},
    {kCanopen, kCanopenChecks},
    {kCanopenFromProfinet, kCanopenIdBaudChecks},
    {kSerial, kSerialChecks},
    {k10, kMBusBytesChecks},
    {kMBus, kMBusChecks},
    {kModbusTcpMaster, kModbusTcpMasterTimingChecks},
    {k11, kModbusTcpMasterBytesChecks},
    {kModbusTcpMaster, kModbusTcpMasterAddress},
    {k12, kModbusTcpSlavePort},
    {k17, kModbusTcpSnmpPort},
    {k12, kModbusTcpSlaveBytesChecks},
    {kModbusTcpSlave, kModbusTcpSlaveAddress},
    {k13, kEtherNetIpBytesChecks},
    {kEtherNetIp, kEtherNetIpAddress},
    {k35, kEtherNetIpSnmpChecks},
    {kModbusSlaveSnmp, kModbusSlaveSnmpChecks},
    {k20, kSnmpSlaveChecks},
    {kDmx, kDmxChecks},
    {k31, kEthernetChecks},
};

}  // namespace

// The array has static storage, so the returned span stays valid for the whole program.
std::span<const CheckStep> check_steps() { return kSteps; }

}  // namespace braidor::params::checks
