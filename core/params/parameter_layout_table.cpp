// The keys of the parameter file, group by group, and which variants write
// which groups in which order. One row per key; one section row per family of
// variants, with the parts that only some codes of the family write.

#include "params/parameter_layout_table.h"

#include "params/variant_families.h"

namespace braidor::params::layout {
namespace {

using SV = std::string_view;

// The helpers fill only the fields they name; the rest keep KeyDescriptor's defaults: no fresh
// value, no items, no length limit, not fixed, Storage::key, the first group box, shown. num keeps
// the number kind.
constexpr KeyDescriptor num(SV key, SV fallback) { return {.key = key, .fallback = fallback}; }
// A flag absent from the file reads as "0"; only a descriptor or override with fresh makes a new
// project start it checked.
constexpr KeyDescriptor flag(SV key) { return {.key = key, .kind = KeyKind::flag, .fallback = "0"}; }
// Every text key built here passes a positive limit, so none of them takes unlimited text.
constexpr KeyDescriptor text(SV key, SV fallback, int max_length) {
    return {.key = key, .kind = KeyKind::text, .fallback = fallback, .max_length = max_length};
}
// The fallback is a position given as text: index("CAN_BAUDRATE", kCanBaudItems, "9") selects item
// 9 counting from 0, which is "1000K". Each fallback below lies inside its list.
constexpr KeyDescriptor index(SV key, std::span<const SV> items, SV fallback) {
    return {.key = key, .kind = KeyKind::index, .fallback = fallback, .items = items};
}
// Choice keys store the item's text, yet their fallback is a position like an index key's; "0"
// selects the first item, such as "NoAuth NoPriv" for the security level.
constexpr KeyDescriptor choice(SV key, std::span<const SV> items) {
    return {.key = key, .kind = KeyKind::choice, .fallback = "0", .items = items};
}

// ---- list items -----------------------------------------------------------

constexpr SV kCanBaudItems[] = {"10K", "20K", "50K", "62.5K", "100K", "125K", "250K", "500K", "800K", "1000K"};
// This list lacks "62.5K", so one position names different rates in the two lists: position 5 is
// "250K" here but "125K" in kCanBaudItems.
constexpr SV kFieldBusBaudItems[] = {"10K", "20K", "50K", "100K", "125K", "250K", "500K", "800K", "1000K"};
constexpr SV kDeviceNetBaudItems[] = {"125K", "250K", "500K"};
// The only item; the fixed PROFIBUS baud rate that uses it reads and writes position "0" whatever
// the file holds.
constexpr SV kAutoBaudItems[] = {"Auto Baudrate"};
constexpr SV kSerialLineItems[] = {"RS232", "RS485"};
// The three serial rate lists share positions 0 to 8, up to "230400", and differ after it:
// "500000" and "625000" here, "460800" for the slave, "460800" and "921600" in kSerialBaudItems.
constexpr SV kMasterBaudItems[] = {"1200",  "2400",   "4800",   "9600",   "19200", "38400",
                              "57600", "115200", "230400", "500000", "625000"};
constexpr SV kSlaveBaudItems[] = {"1200",  "2400",   "4800",   "9600",   "19200",
                             "38400", "57600", "115200", "230400", "460800"};
constexpr SV kSerialBaudItems[] = {"1200",  "2400",   "4800",   "9600",   "19200", "38400",
                              "57600", "115200", "230400", "460800", "921600"};
constexpr SV kParityItems[] = {"NONE", "ODD", "EVEN"};
constexpr SV kStopBitsItems[] = {"1 Stop Bit", "2 Stop Bits"};
constexpr SV kEnableModeItems[] = {"0=Enable, 1=Disable", "0=Disable, 1=Enable"};
constexpr SV kDataBitsItems[] = {"8 bits", "7 Bits"};
constexpr SV kMeterBaudItems[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400"};
// EVEN comes before ODD here, the reverse of kParityItems, so a stored "2" means ODD for Meter_Par
// but EVEN for MODBUS_MASTER_PARITY.
constexpr SV kMeterParityItems[] = {"NONE", "EVEN", "ODD"};
constexpr SV kAuxIntDimItems[] = {"2 Bytes", "4 Bytes", "8 Bytes"};
constexpr SV kDmxTypeItems[] = {"IN", "OUT"};
constexpr SV kMapTypeItems[] = {"Fixed Map", "Dynamic Map (Recommended)"};
constexpr SV kSnmpVersionItems[] = {"1", "2", "3"};
constexpr SV kSecurityLevelItems[] = {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"};
constexpr SV kAuthorityModeItems[] = {"MD5", "SHA"};
constexpr SV kPrivacyModeItems[] = {"DES", "AES"};
constexpr SV kSnmpMapItems[] = {"Fixed", "Variable"};

// ---- common head and SNMP agent block -------------------------------------

constexpr KeyDescriptor kHeadAddressKeys[] = {
    num("PROFINET_IP1", "192"),   num("PROFINET_IP2", "168"),  num("PROFINET_IP3", "0"),
    num("PROFINET_IP4", "5"),     num("PROFINET_SM1", "255"),  num("PROFINET_SM2", "255"),
    num("PROFINET_SM3", "255"),   num("PROFINET_SM4", "0"),    num("PROFINET_GAT1", "192"),
    num("PROFINET_GAT2", "168"),  num("PROFINET_GAT3", "0"),   num("PROFINET_GAT4", "1"),
    flag("PROFINET_EN_GAT"),
};
// The fixed PROFINET port; the tunnel variants override it into an entry.
constexpr KeyDescriptor kHeadPortKeys[] = {
    {.key = "PROFINET_PORT", .fallback = "34964", .fixed = true},
};
// 31 characters by default; kOverrides lowers it to 15 for the codes in kShortStationName.
constexpr KeyDescriptor kHeadNameKeys[] = {text("PROFINET_NAME_STA", "devicename1", 31)};

// Used by the agent block and by several families; each part that uses it lists the codes that
// write it there.
constexpr KeyDescriptor kContactLocationKeys[] = {
    text("SNMP_Contact", "", 16),
    text("SNMP_Location", "", 16),
};
// The only key kept as three flags: the fallback "2" selects item "3", written as SNMP_VERSION3
// holding "1" and SNMP_VERSION1 and SNMP_VERSION2 holding "0".
constexpr KeyDescriptor kSnmpV3Keys[] = {
    {.key = "SNMP_VERSION", .kind = KeyKind::index, .fallback = "2", .items = kSnmpVersionItems,
     .storage = Storage::version_flags},
    text("SNMP_VER3_USER", "", 19),
    choice("SNMP_VER3_SECURITY_LEVEL", kSecurityLevelItems),
    text("SNMP_VER3_AUTHORITY", "", 15),
    choice("SNMP_VER3_AUTHORITY_MODE", kAuthorityModeItems),
    text("SNMP_VER3_PRIVACY", "", 15),
    choice("SNMP_VER3_PRIVACY_MODE", kPrivacyModeItems),
};
// A group of its own, written right after kSnmpV3 in the agent block.
constexpr KeyDescriptor kPrivacyHexKeys[] = {flag("SNMP_VER3_PRIVACY_HEX")};
// Stored as the text "Fixed" or "Variable"; an absent element reads as position 0, "Fixed". Only
// code 21 writes it, from the agent block.
constexpr KeyDescriptor kSnmpMapKeys[] = {choice("SNMP_MAP", kSnmpMapItems)};

// ---- PROFINET side data ---------------------------------------------------

constexpr KeyDescriptor kProfinetBytesKeys[] = {
    num("PROFINET_NB_IN", "1439"),
    num("PROFINET_NB_OUT", "1439"),
};
// The CAN and CAN SNMP sections both open with this group, both flags unchecked by default.
constexpr KeyDescriptor kSendBackKeys[] = {
    flag("PROFINET_SEND_BACK_CAN_MESS"),
    flag("PROFINET_SEND_REPLAY_TUNNEL_PORT"),
};
// Written by the CAN, DeviceNet master, Modbus master, CANopen and Modbus TCP master sections, the
// last three for some of their codes only.
constexpr KeyDescriptor kDiagnosticKeys[] = {
    flag("PROFINET_ENABLE_DIAGNOSTIC"),
    num("PROFINET_DIAGNOSTIC_ADDRESS", "0"),
};
// Written only by code 0 of the CAN family and by the kModbusMasterTunnel codes of the Modbus
// master family.
constexpr KeyDescriptor kPollEnableKeys[] = {
    flag("PROFINET_ENABLE_MODBUS_POLLS"),
    num("PROFINET_MODBUS_POLLS_ADDRESS", "0"),
};
// The CANopen family writes these only for code 8, in the first group box.
constexpr KeyDescriptor kCanopenProfinetKeys[] = {
    num("PROFINET_WHEN_NODE_IS_NOT_PRESENT", "0"),
    flag("PROFINET_ENABLE_CANOPEN_CMD"),
    num("PROFINET_CANOPEN_CMD_INDEX", "0"),
    flag("PROFINET_ENABLE_CANOPEN_STATUS_BYTE"),
    num("PROFINET_CANOPEN_STATUS_BYTE", "0"),
    flag("PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC"),
    num("PROFINET_CANOPEN_TIMEOUT_SYNC", "1000"),
};
// Absent, the map type is "Fixed Map"; kOverrides gives codes 18 and 19 a fresh "Dynamic Map
// (Recommended)" and pins codes 30 and 1018 to it.
constexpr KeyDescriptor kMapTypeKeys[] = {index("SNMP_MapType", kMapTypeItems, "0")};
// Position 0 is "2 Bytes"; the M-Bus and CAN SNMP sections write this group.
constexpr KeyDescriptor kAuxIntDimKeys[] = {index("SNMP_AUX_INT_DIM", kAuxIntDimItems, "0")};

// ---- second field networks ------------------------------------------------

constexpr KeyDescriptor kCanKeys[] = {index("CAN_BAUDRATE", kCanBaudItems, "9")};
// Master and slave share kDeviceNetBaudItems, both falling back to position 2, "500K".
constexpr KeyDescriptor kDeviceNetMasterKeys[] = {
    num("DNETM_ID_DEV", "0"),
    index("DNETM_BAUDRATE", kDeviceNetBaudItems, "2"),
};
constexpr KeyDescriptor kDeviceNetSlaveKeys[] = {
    num("DNETS_ID_DEV", "10"),
    index("DNETS_BAUDRATE", kDeviceNetBaudItems, "2"),
    num("DNETS_NB_IN", "455"),
    num("DNETS_NB_OUT", "455"),
};
// The I/O counts fall back to 244 each and the station id to 10; the baud rate is fixed on "Auto
// Baudrate".
constexpr KeyDescriptor kProfibusKeys[] = {
    num("PROFIBUS_SLAVE_ID_DEV", "10"),
    {.key = "PROFIBUS_SLAVE_BAUDRATE", .kind = KeyKind::index, .fallback = "0", .items = kAutoBaudItems,
     .fixed = true},
    num("PROFIBUS_SLAVE_NB_IN", "244"),
    num("PROFIBUS_SLAVE_NB_OUT", "244"),
};
// Code 3 writes this flag; code 23 writes the rest of the PROFIBUS section without it.
constexpr KeyDescriptor kProfibusResetKeys[] = {flag("PROFIBUS_SLAVE_RESET_DATA")};

// The Modbus master keys come in small groups so the section can drop some for codes outside
// kModbusMasterTunnel while every family code still writes the line and timing groups.
constexpr KeyDescriptor kModbusMasterBytesKeys[] = {
    num("MODBUS_MASTER_NB_IN", "512"),
    num("MODBUS_MASTER_NB_OUT", "512"),
};
constexpr KeyDescriptor kModbusMasterLineKeys[] = {
    index("MODBUS_MASTER_SERIAL", kSerialLineItems, "0"),
    index("MODBUS_MASTER_BAUDRATE", kMasterBaudItems, "7"),
    index("MODBUS_MASTER_PARITY", kParityItems, "0"),
};
// Apart from the line group, so codes 18, 30 and 1018 write the line's parity but no stop bits.
constexpr KeyDescriptor kModbusMasterStopKeys[] = {index("MODBUS_MASTER_STOPBITS", kStopBitsItems, "0")};
constexpr KeyDescriptor kModbusMasterTimingKeys[] = {
    num("MODBUS_MASTER_TIMEOUT", "1000"),
    num("MODBUS_MASTER_CYCLICDELAY", "100"),
};
// ENABLE_MODE falls back to position 0, "0=Enable, 1=Disable".
constexpr KeyDescriptor kModbusMasterOptionKeys[] = {
    flag("MODBUS_MASTER_ENABLE_POLL"),
    flag("MODBUS_MASTER_CLEAR_DATA"),
    index("MODBUS_MASTER_ENABLE_MODE", kEnableModeItems, "0"),
};

// The slave byte counts go in the first group box, while the slave's line, stop bits and id sit in
// the modbus_slave box.
constexpr KeyDescriptor kModbusSlaveBytesKeys[] = {
    num("MODBUS_SLAVE_NB_IN", "512"),
    num("MODBUS_SLAVE_NB_OUT", "512"),
};
constexpr KeyDescriptor kModbusSlaveLineKeys[] = {
    index("MODBUS_SLAVE_SERIAL", kSerialLineItems, "0"),
    index("MODBUS_SLAVE_BAUDRATE", kSlaveBaudItems, "7"),
    index("MODBUS_SLAVE_PARITY", kParityItems, "0"),
};
constexpr KeyDescriptor kModbusSlaveStopKeys[] = {index("MODBUS_SLAVE_STOPBITS", kStopBitsItems, "0")};
// The Modbus slave SNMP section reuses the line, id and swap groups but no byte counts, stop bits
// or read-input flag.
constexpr KeyDescriptor kModbusSlaveIdKeys[] = {num("MODBUS_SLAVE_IDDEVICE", "10")};
// Fresh and fallback differ: a new project starts with the flag set, but a file lacking the
// element reads it as 0.
constexpr KeyDescriptor kModbusSlaveReadInputKeys[] = {
    {.key = "MODBUS_SLAVE_READ_INPUT_REG", .kind = KeyKind::flag, .fallback = "0", .fresh = "1"},
};
constexpr KeyDescriptor kModbusSlaveSwapKeys[] = {flag("MODBUS_SLAVE_SWAPBYTES")};

// J1939 and NMEA 2000 both fall back to position 5 of kFieldBusBaudItems, "250K"; the non-standard
// cancel value falls back to 255.
constexpr KeyDescriptor kJ1939Keys[] = {
    index("J1939_BAUDRATE", kFieldBusBaudItems, "5"),
    num("J1939_TIMEOUT", "0"),
    flag("J1939_PEER_TO_PEER"),
    num("J1939_ID", "0"),
    flag("J1939_EN_NOT_STANDARD_CANCEL_DATA"),
    num("J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "255"),
};
constexpr KeyDescriptor kJ1939WhenProfinetOkKeys[] = {flag("J1939_EN_WHEN_PROFINET_OK")};
constexpr KeyDescriptor kNmeaKeys[] = {
    index("NMEA2000_BAUDRATE", kFieldBusBaudItems, "5"),
    num("NMEA2000_TIMEOUT", "0"),
    flag("NMEA2000_PEER_TO_PEER"),
};

// Every CANopen family code writes this group and the triggered-SDO group; restart and
// PROFINET-fault keys are written for some codes only.
constexpr KeyDescriptor kCanopenKeys[] = {
    num("CANopen_IDDev", "1"),
    index("CANopen_BAUDRATE", kFieldBusBaudItems, "5"),
    flag("CANopen_Set_Operational"),
    flag("CANopen_Network_Start"),
    num("CANopen_Delay", "0"),
    num("CANopen_SDO_TimeOut", "10000"),
    flag("CANopen_Sync_Enable"),
    num("CANopen_Sync_Time", "1000"),
};
constexpr KeyDescriptor kCanopenRestartKeys[] = {
    flag("CANopen_Enable_Restart"),
    flag("CANopen_Enable_Reset_Data"),
};
constexpr KeyDescriptor kCanopenTriggeredKeys[] = {
    flag("CANopen_Triggered_SDO_Enable"),
    num("CANopen_Triggered_SDO_Address_Input", "0"),
    num("CANopen_Triggered_SDO_Address_Output", "0"),
    num("CANopen_HeartBeat_Time", "1000"),
};
constexpr KeyDescriptor kCanopenFromProfinetKeys[] = {
    flag("CANopen_Reset_Data_PROFINET_Fault"),
    flag("CANopen_Enable_ID_Baud_ProfiNet"),
    num("CANopen_ID_Baud_ProfiNet", "0"),
};

// Written by codes 9 and 36, after kProfinetBytes, whose fallbacks kOverrides sets to 500 for
// them.
constexpr KeyDescriptor kSerialKeys[] = {
    index("SERIAL_SERIAL", kSerialLineItems, "0"),
    index("SERIAL_BAUDRATE", kSerialBaudItems, "7"),
    index("SERIAL_PARITY", kParityItems, "0"),
    index("SERIAL_DATABITS", kDataBitsItems, "0"),
};

// PROFINET_NB_OUT appears here as well as in kProfinetBytes; the M-Bus section writes this group
// instead of kProfinetBytes, so the element is written once. For code 21, kOverrides fixes the
// count at 1024 and the automatic count at "0".
constexpr KeyDescriptor kMBusBytesKeys[] = {
    num("PROFINET_NB_OUT", "1439"),
    flag("PROFINET_AUTO_CALC_BYTE"),
    flag("Working_mode"),
};
// Meter_Baud falls back to "300" and Meter_Par to position 2, "ODD".
constexpr KeyDescriptor kMBusKeys[] = {
    index("Meter_Baud", kMeterBaudItems, "0"),
    index("Meter_Par", kMeterParityItems, "2"),
    num("Meter_Req_Delay", "100"),
    num("Meter_NS_Error_Code", "0"),
};

// Only code 11 writes these counts; code 19 writes contact, location and map type instead.
constexpr KeyDescriptor kModbusTcpMasterBytesKeys[] = {
    num("MODBUS_TCP_MASTER_NB_IN", "512"),
    num("MODBUS_TCP_MASTER_NB_OUT", "512"),
};
constexpr KeyDescriptor kModbusTcpMasterTimingKeys[] = {
    num("Modbus_TCP_Master_TimeOut", "1000"),
    num("Modbus_TCP_Master_Cyclic", "100"),
};
constexpr KeyDescriptor kModbusTcpMasterAddressKeys[] = {
    num("Modbus_TCP_Master_IP1", "192"),  num("Modbus_TCP_Master_IP2", "168"),
    num("Modbus_TCP_Master_IP3", "0"),    num("Modbus_TCP_Master_IP4", "5"),
    num("Modbus_TCP_Master_SM1", "255"),  num("Modbus_TCP_Master_SM2", "255"),
    num("Modbus_TCP_Master_SM3", "255"),  num("Modbus_TCP_Master_SM4", "0"),
    num("Modbus_TCP_Master_GAT1", "192"), num("Modbus_TCP_Master_GAT2", "168"),
    num("Modbus_TCP_Master_GAT3", "0"),   num("Modbus_TCP_Master_GAT4", "1"),
    flag("Modbus_TCP_Master_EN_GAT"),
};

// Only code 12 writes these counts; code 17 writes contact, location, map type and byte swap
// instead.
constexpr KeyDescriptor kModbusTcpSlaveBytesKeys[] = {
    num("MODBUS_TCP_Slave_NB_IN", "512"),
    num("MODBUS_TCP_Slave_NB_OUT", "512"),
};
// The port falls back to 502; the read-input flag starts at 1 in a new project but reads 0 when
// absent.
constexpr KeyDescriptor kModbusTcpSlaveKeys[] = {
    num("Modbus_TCP_Slave_Port", "502"),
    num("Modbus_TCP_Slave_IP1", "192"),  num("Modbus_TCP_Slave_IP2", "168"),
    num("Modbus_TCP_Slave_IP3", "0"),    num("Modbus_TCP_Slave_IP4", "5"),
    num("Modbus_TCP_Slave_SM1", "255"),  num("Modbus_TCP_Slave_SM2", "255"),
    num("Modbus_TCP_Slave_SM3", "255"),  num("Modbus_TCP_Slave_SM4", "0"),
    num("Modbus_TCP_Slave_GAT1", "192"), num("Modbus_TCP_Slave_GAT2", "168"),
    num("Modbus_TCP_Slave_GAT3", "0"),   num("Modbus_TCP_Slave_GAT4", "1"),
    flag("Modbus_TCP_Slave_EN_GAT"),
    {.key = "Modbus_TCP_Slave_READ_INPUT_REG", .kind = KeyKind::flag, .fallback = "0", .fresh = "1"},
};
constexpr KeyDescriptor kModbusTcpSlaveSwapKeys[] = {flag("Modbus_TCP_Slave_SWAPBYTES")};

// IP4 falls back to 5 when absent but starts at 10 in a new project; the port is fixed, so 44818
// is written whatever the file held.
constexpr KeyDescriptor kEtherNetIpKeys[] = {
    num("EtherNetIP_IP1", "192"),  num("EtherNetIP_IP2", "168"),  num("EtherNetIP_IP3", "0"),
    {.key = "EtherNetIP_IP4", .fallback = "5", .fresh = "10"},
    num("EtherNetIP_SM1", "255"),  num("EtherNetIP_SM2", "255"),  num("EtherNetIP_SM3", "255"),
    num("EtherNetIP_SM4", "0"),    num("EtherNetIP_GAT1", "192"), num("EtherNetIP_GAT2", "168"),
    num("EtherNetIP_GAT3", "0"),   num("EtherNetIP_GAT4", "1"),   flag("EtherNetIP_EN_GAT"),
    {.key = "EtherNetIP_PORT", .fallback = "44818", .fixed = true},
};
// In and out counts of 500 and 496, written only by code 35.
constexpr KeyDescriptor kEtherNetIpBytesKeys[] = {
    num("EtherNetIP_Num_Byte_In", "500"),
    num("EtherNetIP_Num_Byte_Out", "496"),
};

constexpr KeyDescriptor kSnmpAgentAddressKeys[] = {
    num("SNMP_IP1", "192"),  num("SNMP_IP2", "168"),  num("SNMP_IP3", "0"),   num("SNMP_IP4", "11"),
    num("SNMP_SM1", "255"),  num("SNMP_SM2", "255"),  num("SNMP_SM3", "255"), num("SNMP_SM4", "0"),
    num("SNMP_GAT1", "192"), num("SNMP_GAT2", "168"), num("SNMP_GAT3", "0"),  num("SNMP_GAT4", "1"),
    flag("SNMP_EN_GAT"),
    text("SNMP_Name_of_Station", "snmpname1", 15),
};

// DMX_CHANNELS is no element of its own: Storage::dmx_channels spreads the count over
// PROFINET_NB_IN and PROFINET_NB_OUT, which the DMX section leaves free by writing no
// kProfinetBytes.
constexpr KeyDescriptor kDmxChannelKeys[] = {
    {.key = "DMX_CHANNELS", .fallback = "512", .storage = Storage::dmx_channels},
};
// With exact_index only "0" or "1" select "IN" or "OUT"; any other text, such as "IN", reads as
// the fallback "1", "OUT".
constexpr KeyDescriptor kDmxTypeKeys[] = {
    {.key = "DMX_TYPE", .kind = KeyKind::index, .fallback = "1", .items = kDmxTypeItems, .exact_index = true},
};

// The Ethernet address ends in 10 by default, and both the TCP and UDP ports fall back to 2000.
constexpr KeyDescriptor kEthernetKeys[] = {
    num("Ethernet_IP1", "192"),  num("Ethernet_IP2", "168"),  num("Ethernet_IP3", "0"),
    num("Ethernet_IP4", "10"),   num("Ethernet_SM1", "255"),  num("Ethernet_SM2", "255"),
    num("Ethernet_SM3", "255"),  num("Ethernet_SM4", "0"),    num("Ethernet_GAT1", "192"),
    num("Ethernet_GAT2", "168"), num("Ethernet_GAT3", "0"),   num("Ethernet_GAT4", "1"),
    flag("Ethernet_EN_GAT"),     num("Ethernet_TCP_Port", "2000"), num("Ethernet_UDP_Port", "2000"),
};

// #name makes the group's name from its identifier and name##Keys picks its array:
// BRAIDOR_GROUP(kCan) defines kCan named "kCan" over kCanKeys.
#define BRAIDOR_GROUP(name) constexpr KeyGroup name{#name, name##Keys};
BRAIDOR_GROUP(kHeadAddress)
BRAIDOR_GROUP(kHeadPort)
BRAIDOR_GROUP(kHeadName)
BRAIDOR_GROUP(kContactLocation)
BRAIDOR_GROUP(kSnmpV3)
BRAIDOR_GROUP(kPrivacyHex)
BRAIDOR_GROUP(kSnmpMap)
BRAIDOR_GROUP(kProfinetBytes)
BRAIDOR_GROUP(kSendBack)
BRAIDOR_GROUP(kDiagnostic)
BRAIDOR_GROUP(kPollEnable)
BRAIDOR_GROUP(kCanopenProfinet)
BRAIDOR_GROUP(kMapType)
BRAIDOR_GROUP(kAuxIntDim)
BRAIDOR_GROUP(kCan)
BRAIDOR_GROUP(kDeviceNetMaster)
BRAIDOR_GROUP(kDeviceNetSlave)
BRAIDOR_GROUP(kProfibus)
BRAIDOR_GROUP(kProfibusReset)
BRAIDOR_GROUP(kModbusMasterBytes)
BRAIDOR_GROUP(kModbusMasterLine)
BRAIDOR_GROUP(kModbusMasterStop)
BRAIDOR_GROUP(kModbusMasterTiming)
BRAIDOR_GROUP(kModbusMasterOption)
BRAIDOR_GROUP(kModbusSlaveBytes)
BRAIDOR_GROUP(kModbusSlaveLine)
BRAIDOR_GROUP(kModbusSlaveStop)
BRAIDOR_GROUP(kModbusSlaveId)
BRAIDOR_GROUP(kModbusSlaveReadInput)
BRAIDOR_GROUP(kModbusSlaveSwap)
BRAIDOR_GROUP(kJ1939)
BRAIDOR_GROUP(kJ1939WhenProfinetOk)
BRAIDOR_GROUP(kNmea)
BRAIDOR_GROUP(kCanopen)
BRAIDOR_GROUP(kCanopenRestart)
BRAIDOR_GROUP(kCanopenTriggered)
BRAIDOR_GROUP(kCanopenFromProfinet)
BRAIDOR_GROUP(kSerial)
BRAIDOR_GROUP(kMBusBytes)
BRAIDOR_GROUP(kMBus)
BRAIDOR_GROUP(kModbusTcpMasterBytes)
BRAIDOR_GROUP(kModbusTcpMasterTiming)
BRAIDOR_GROUP(kModbusTcpMasterAddress)
BRAIDOR_GROUP(kModbusTcpSlaveBytes)
BRAIDOR_GROUP(kModbusTcpSlave)
BRAIDOR_GROUP(kModbusTcpSlaveSwap)
BRAIDOR_GROUP(kEtherNetIp)
BRAIDOR_GROUP(kEtherNetIpBytes)
BRAIDOR_GROUP(kSnmpAgentAddress)
BRAIDOR_GROUP(kDmxChannel)
BRAIDOR_GROUP(kDmxType)
BRAIDOR_GROUP(kEthernet)
#undef BRAIDOR_GROUP

// ---- product code sets ----------------------------------------------------

// Variants whose first group shows no port row.
constexpr int kNoPortRow[] = {16, 17, 18, 19, 21, 23, 30, 32, 33, 35, 37, 1018, 2004};
// kOverrides limits the station name to 15 characters for these codes.
constexpr int kShortStationName[] = {15, 16, 17, 18, 19, 21, 30, 32, 33, 34, 35, 37, 1018};
// kOverrides raises the privacy pass phrase limit from 15 to 16 characters for these codes.
constexpr int kLongPrivacy[] = {16, 17, 18, 19, 30, 32, 33, 35, 37, 1018};
// Used in kOverrides to fix SNMP_MapType on position 1, and as the fourth list of the map-type
// part in kModbusMasterParts.
constexpr int kFixedDynamicMap[] = {30, 1018};

// Single-code lists let a part narrow itself to one code of its section.
constexpr int k0[] = {0};
constexpr int k3[] = {3};
constexpr int k8[] = {8};
constexpr int k11[] = {11};
constexpr int k12[] = {12};
constexpr int k17[] = {17};
constexpr int k19[] = {19};
constexpr int k21[] = {21};
constexpr int k32[] = {32};
constexpr int k33[] = {33};
constexpr int k35[] = {35};
constexpr int k2004[] = {2004};
constexpr int k8And24[] = {8, 24};
constexpr int k8And33[] = {8, 33};
constexpr int k9And36[] = {9, 36};
constexpr int k13And35[] = {13, 35};
constexpr int k15And34[] = {15, 34};
constexpr int k18And19[] = {18, 19};
constexpr int k30And37And1018[] = {30, 37, 1018};
// The Modbus master codes that write byte counts, diagnostics, poll enable, stop bits and options;
// the codes in kModbusMasterSnmp write contact, location and map type instead.
constexpr int kModbusMasterTunnel[] = {4, 25, 2004};
constexpr int kModbusMasterSnmp[] = {18, 30, 1018};

// ---- sections -------------------------------------------------------------

using B = GroupBox;

// A part's third place lists the codes that write it, empty meaning every code of the section; the
// port part puts kNoPortRow in the fourth place.
constexpr GroupPart kHead[] = {
    {&kHeadAddress, B::first},
    {&kHeadPort, B::first, {}, kNoPortRow},
    {&kHeadName, B::first},
};
// Every agent code writes kSnmpV3 and kPrivacyHex from here; only code 21 writes contact, location
// and the SNMP map from this block.
constexpr GroupPart kAgentBlock[] = {
    {&kContactLocation, B::first, k21},
    {&kSnmpV3, B::first},
    {&kPrivacyHex, B::first},
    {&kSnmpMap, B::first, k21},
};

// Codes 0 and 27 write the CAN section; only 0 adds the poll enable group.
constexpr int kCanFamily[] = {0, 27};
constexpr GroupPart kCanParts[] = {
    {&kSendBack, B::first},   {&kProfinetBytes, B::first}, {&kDiagnostic, B::first},
    {&kPollEnable, B::first, k0}, {&kCan, B::can},
};
constexpr int kDeviceNetMasterFamily[] = {1};
constexpr GroupPart kDeviceNetMasterParts[] = {
    {&kProfinetBytes, B::first}, {&kDiagnostic, B::first}, {&kDeviceNetMaster, B::dnet_master},
};
constexpr int kDeviceNetSlaveFamily[] = {2};
constexpr GroupPart kDeviceNetSlaveParts[] = {{&kDeviceNetSlave, B::dnet_slave}};
constexpr int kProfibusFamily[] = {3, 23};
constexpr GroupPart kProfibusParts[] = {
    {&kProfibus, B::profibus_slave},
    {&kProfibusReset, B::profibus_slave, k3},
};
// The line and timing parts leave the third place empty, so all six codes write them; 2004 sits in
// the fourth place of every part but the contact and map-type ones.
constexpr int kModbusMasterFamily[] = {4, 18, 25, 30, 1018, 2004};
constexpr GroupPart kModbusMasterParts[] = {
    {&kModbusMasterBytes, B::first, kModbusMasterTunnel, k2004},
    {&kDiagnostic, B::first, kModbusMasterTunnel, k2004},
    {&kPollEnable, B::first, kModbusMasterTunnel, k2004},
    {&kContactLocation, B::first, kModbusMasterSnmp},
    {&kMapType, B::first, kModbusMasterSnmp, kFixedDynamicMap},
    {&kModbusMasterLine, B::modbus_master, {}, k2004},
    {&kModbusMasterStop, B::modbus_master, kModbusMasterTunnel, k2004},
    {&kModbusMasterTiming, B::modbus_master, {}, k2004},
    {&kModbusMasterOption, B::modbus_master, kModbusMasterTunnel, k2004},
};
constexpr int kModbusSlaveFamily[] = {5, 26};
constexpr GroupPart kModbusSlaveParts[] = {
    {&kModbusSlaveBytes, B::first},        {&kModbusSlaveLine, B::modbus_slave},
    {&kModbusSlaveStop, B::modbus_slave},  {&kModbusSlaveId, B::modbus_slave},
    {&kModbusSlaveReadInput, B::modbus_slave},
};
constexpr int kJ1939Family[] = {6, 14, 32};
// 32 shows Contact and Location in its first group; they are kept in the file
// at the start of its group keys, as 33 keeps them.
constexpr GroupPart kJ1939Parts[] = {
    {&kContactLocation, B::first, k32},
    {&kJ1939, B::j1939},
    {&kJ1939WhenProfinetOk, B::j1939, {}, k32},
};
constexpr int kNmeaFamily[] = {7, 28};
constexpr GroupPart kNmeaParts[] = {{&kNmea, B::nmea2000}};
// Diagnostics and the PROFINET-side CANopen keys for 8 only, restart for 8 and 33, PROFINET-fault
// keys for 8 and 24, contact and location first for 33.
constexpr int kCanopenFamily[] = {8, 24, 33};
constexpr GroupPart kCanopenParts[] = {
    {&kContactLocation, B::first, k33},
    {&kProfinetBytes, B::first},
    {&kDiagnostic, B::first, k8},
    {&kCanopenProfinet, B::first, k8},
    {&kCanopen, B::canopen},
    {&kCanopenRestart, B::canopen, k8And33},
    {&kCanopenTriggered, B::canopen},
    {&kCanopenFromProfinet, B::canopen, k8And24},
};
// No family array of its own: the serial section uses k9And36, which kOverrides also uses for the
// byte-count fallbacks.
constexpr GroupPart kSerialParts[] = {{&kProfinetBytes, B::first}, {&kSerial, B::serial}};
constexpr int kMBusFamily[] = {10, 21};
// kAuxIntDim comes after the M-Bus group and only code 21 writes it; the byte-count group goes
// first.
constexpr GroupPart kMBusParts[] = {
    {&kMBusBytes, B::first, {}, k21},
    {&kMBus, B::mbus},
    {&kAuxIntDim, B::first, k21},
};
constexpr int kModbusTcpMasterFamily[] = {11, 19};
constexpr GroupPart kModbusTcpMasterParts[] = {
    {&kModbusTcpMasterBytes, B::first, k11},
    {&kDiagnostic, B::first, k11},
    {&kContactLocation, B::first, k19},
    {&kMapType, B::first, k19},
    {&kModbusTcpMasterTiming, B::modbus_tcp_master},
    {&kModbusTcpMasterAddress, B::modbus_tcp_master},
};
constexpr int kModbusTcpSlaveFamily[] = {12, 17};
constexpr GroupPart kModbusTcpSlaveParts[] = {
    {&kModbusTcpSlaveBytes, B::first, k12},
    {&kModbusTcpSlave, B::modbus_tcp_slave},
    {&kContactLocation, B::first, k17},
    {&kMapType, B::first, k17},
    {&kModbusTcpSlaveSwap, B::modbus_tcp_slave, k17},
};
// 35 shows Contact and Location in its first group; kept as for 33.
constexpr GroupPart kEtherNetIpParts[] = {
    {&kContactLocation, B::first, k35},
    {&kProfinetBytes, B::first, {}, k35},
    {&kEtherNetIp, B::ethernet_ip},
    {&kEtherNetIpBytes, B::ethernet_ip, k35},
};
// The family array is k15And34, which also fills the fourth place of the kAuxIntDim part.
constexpr GroupPart kCanSnmpParts[] = {
    {&kSendBack, B::first},
    {&kAuxIntDim, B::first, {}, k15And34},
    {&kContactLocation, B::first},
    {&kCan, B::can},
};
constexpr int kModbusSlaveSnmpFamily[] = {16, 37};
// Contact and location come after the slave groups here, in the first group box.
constexpr GroupPart kModbusSlaveSnmpParts[] = {
    {&kModbusSlaveLine, B::modbus_slave},
    {&kModbusSlaveId, B::modbus_slave},
    {&kModbusSlaveSwap, B::modbus_slave},
    {&kContactLocation, B::first},
    {&kMapType, B::first, {}, k30And37And1018},
};
constexpr int kSnmpSlaveFamily[] = {20};
// Code 20 shows the agent address, contact, location and SNMPv3 keys in the snmp box, not the
// first one.
constexpr GroupPart kSnmpSlaveParts[] = {
    {&kProfinetBytes, B::first},
    {&kSnmpAgentAddress, B::snmp},
    {&kContactLocation, B::snmp},
    {&kSnmpV3, B::snmp},
};
constexpr int kDmxFamily[] = {22, 29};
constexpr GroupPart kDmxParts[] = {{&kDmxChannel, B::dmx}, {&kDmxType, B::dmx}};
constexpr int kEthernetFamily[] = {31};
constexpr GroupPart kEthernetParts[] = {{&kProfinetBytes, B::first}, {&kEthernet, B::ethernet}};

// In this order: the common head, which has no code list, then the SNMP agent block for
// kSnmpAgentVariants, then one row per family with its code array and parts.
constexpr Section kSections[] = {
    {"common head", {}, kHead},
    {"SNMP agent block", kSnmpAgentVariants, kAgentBlock},
    {"CAN", kCanFamily, kCanParts},
    {"DeviceNet master", kDeviceNetMasterFamily, kDeviceNetMasterParts},
    {"DeviceNet slave", kDeviceNetSlaveFamily, kDeviceNetSlaveParts},
    {"PROFIBUS slave", kProfibusFamily, kProfibusParts},
    {"Modbus master", kModbusMasterFamily, kModbusMasterParts},
    {"Modbus slave", kModbusSlaveFamily, kModbusSlaveParts},
    {"J1939", kJ1939Family, kJ1939Parts},
    {"NMEA 2000", kNmeaFamily, kNmeaParts},
    {"CANopen", kCanopenFamily, kCanopenParts},
    {"serial", k9And36, kSerialParts},
    {"M-Bus", kMBusFamily, kMBusParts},
    {"Modbus TCP master", kModbusTcpMasterFamily, kModbusTcpMasterParts},
    {"Modbus TCP slave", kModbusTcpSlaveFamily, kModbusTcpSlaveParts},
    {"EtherNet/IP", k13And35, kEtherNetIpParts},
    {"CAN SNMP", k15And34, kCanSnmpParts},
    {"Modbus slave SNMP", kModbusSlaveSnmpFamily, kModbusSlaveSnmpParts},
    {"SNMP slave", kSnmpSlaveFamily, kSnmpSlaveParts},
    {"DMX", kDmxFamily, kDmxParts},
    {"Ethernet", kEthernetFamily, kEthernetParts},
};

// Each override changes the named fields of one key for the listed codes only. The tunnel variants
// make the port an editable entry falling back to 2000 instead of the fixed 34964; codes 9 and 36
// fall back to 500 bytes each way, 13 and 35 to 496; code 21 fixes PROFINET_NB_OUT at 1024 and the
// automatic byte count at its flag fallback "0".
constexpr KeyOverride kOverrides[] = {
    {.codes = kTunnelVariants, .key = "PROFINET_PORT", .fallback = "2000", .fixed = false},
    {.codes = kShortStationName, .key = "PROFINET_NAME_STA", .max_length = 15},
    {.codes = kLongPrivacy, .key = "SNMP_VER3_PRIVACY", .max_length = 16},
    {.codes = k9And36, .key = "PROFINET_NB_IN", .fallback = "500"},
    {.codes = k9And36, .key = "PROFINET_NB_OUT", .fallback = "500"},
    {.codes = k13And35, .key = "PROFINET_NB_IN", .fallback = "496"},
    {.codes = k13And35, .key = "PROFINET_NB_OUT", .fallback = "496"},
    {.codes = k18And19, .key = "SNMP_MapType", .fresh = "1"},
    {.codes = kFixedDynamicMap, .key = "SNMP_MapType", .fallback = "1", .fixed = true},
    // 21 keeps the M-Bus byte count out of its file: always 1024, never automatic.
    {.codes = k21, .key = "PROFINET_NB_OUT", .fallback = "1024", .fixed = true},
    {.codes = k21, .key = "PROFINET_AUTO_CALC_BYTE", .fixed = true},
};

}  // namespace

// Both return spans over the constexpr arrays of this file, which last for the whole program, so
// the spans stay valid.
std::span<const Section> sections() { return kSections; }
std::span<const KeyOverride> overrides() { return kOverrides; }

}  // namespace braidor::params::layout
