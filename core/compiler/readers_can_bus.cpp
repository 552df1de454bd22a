// Readers of the groups with a CAN-based field side: CAN layer 2, CANopen,
// J1939, NMEA 2000 and DeviceNet slave and master.

#include "compiler/parameter_readers.h"

namespace braidor::compiler {
namespace {

namespace m = main_record;
namespace k = k64_record;

// Bit rate index → bit/s.
const ValueMap kCanBitRates{{{0, 10000}, {1, 20000}, {2, 50000}, {3, 62500}, {4, 100000}, {5, 125000},
                             {6, 250000}, {7, 500000}, {8, 800000}},
                            1000000};
// Index 5 is not listed, so the CANopen, J1939 and NMEA 2000 default of 5 stores 250000, as does
// any other unlisted index.
const ValueMap kCanopenBitRates{{{0, 10000}, {1, 20000}, {2, 50000}, {3, 100000}, {4, 125000}, {6, 500000},
                                 {7, 800000}, {8, 1000000}},
                                250000};
// Index 0 gives 125000 and 1 gives 250000; the DeviceNet default index 2, like any other, gives
// 500000.
const ValueMap kDeviceNetBitRates{{{0, 125000}, {1, 250000}}, 500000};

// Stores the diagnostic address plus one when PROFINET_ENABLE_DIAGNOSTIC is one, else 0.
KeyRule diagnostic_address(std::vector<Target> to) {
    return enabled_address("PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS", std::move(to));
}

// Each SNMP part goes to one main-record field only; no k64 field is named.
SnmpTargets main_snmp_targets() {
    return {{m::snmp_options}, {m::snmp_user}, {m::snmp_authority}, {m::snmp_privacy}, {m::snmp_contact},
            {m::snmp_location}};
}

// Product-code lists that split one group's rules; codes in the Snmp lists get the SNMP block, the
// station name in snmp_name and fixed 1024-byte sizes instead of the key-read ones.
const std::vector<int> kCan = {0, 27};
const std::vector<int> kCanSnmp = {15, 34};
const std::vector<int> kJ1939 = {6, 14};
const std::vector<int> kJ1939Snmp = {32};

}  // namespace

ReaderGroup can_group() {
    ReaderGroup group;
    // Head rules for the plain and SNMP code lists are built separately with different values and
    // joined in that order.
    group.head = concat({head_values(kCan, {5000, 2, 0, 0, kUnchanged}, true),
                         head_values(kCanSnmp, {10000, 0, 0, 0, kUnchanged}, true)});
    // Order matters: the two option rules set bits 0 and 1 of m::interface_3 before the copy rule
    // mirrors that field into k::interface_3, so moving the copy earlier would drop those bits
    // from the k64 record. Byte counts come from keys for kCan but are fixed at 1024 for kCanSnmp,
    // and the Modbus polls command is read only for code 0.
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes(kCan),
        station_name({m::snmp_name}).for_codes(kCanSnmp),
        tunnel_port("PROFINET_PORT", 2000, {m::tunnel_port, k::tunnel_port}),
        option("PROFINET_SEND_BACK_CAN_MESS", {bit_of(m::interface_3, 0)}),
        option("PROFINET_SEND_REPLAY_TUNNEL_PORT", {bit_of(m::interface_3, 1)}),
        copy(m::interface_3, {k::interface_3}),
        number("PROFINET_NB_IN", 1440, {m::bytes_in, k::bytes_in}).for_codes(kCan),
        number("PROFINET_NB_OUT", 1440, {m::bytes_out, k::bytes_out}).for_codes(kCan),
        fixed(1024, {m::bytes_in, k::bytes_in, m::bytes_out, k::bytes_out}).for_codes(kCanSnmp),
        diagnostic_address({m::diagnostic_address, k::diagnostic_address}).for_codes(kCan),
        enabled_address("PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS",
                        {m::modbus_polls_command, k::modbus_polls_command})
            .for_codes({0}),
        mapped("CAN_BAUDRATE", 9, kCanBitRates, {m::bit_rate, k::bit_rate, k::bit_rate_copy}),
        snmp_block(main_snmp_targets()).for_codes(kCanSnmp),
    };
    return group;
}

// Codes 8, 24 and 33 share this group; code 8 alone gets the restart, reset-data, triggered-SDO,
// heartbeat and missing-node rules.
ReaderGroup canopen_group() {
    ReaderGroup group;
    group.head = head_values({}, {kUnchanged, 2, 0, 0, 2}, true);
    // Codes 8 and 33 also get fixed CANopen table addresses, appended after the shared head
    // values.
    group.head.push_back(fixed(0x68800, {m::canopen_table}).for_codes({8, 33}));
    group.head.push_back(fixed(0x8E000, {k::canopen_table}).for_codes({8, 33}));
    // The copy into k::canopen_options sits after options 0 to 2, which hold for every code, but
    // before the code-8 options 3 to 5, so those three bits reach only the main record. Code 33
    // stores its name in the short station name fields instead of the full ones, and CANopen_Delay
    // is multiplied by 1000 before storing.
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes({8, 24}),
        station_name({m::short_station_name, k::short_station_name}).for_codes({33}),
        tunnel_port("PROFINET_PORT", 10002, {m::tunnel_port, k::tunnel_port}),
        number("PROFINET_NB_IN", 1440, {m::bytes_in, k::bytes_in}),
        number("PROFINET_NB_OUT", 1440, {m::bytes_out, k::bytes_out}),
        diagnostic_address({m::diagnostic_address, k::diagnostic_address}),
        number("PROFINET_WHEN_NODE_IS_NOT_PRESENT", 0, {m::missing_node_value, k::missing_node_value})
            .for_codes({8}),
        enabled_address("PROFINET_ENABLE_CANOPEN_CMD", "PROFINET_CANOPEN_CMD_INDEX",
                        {m::command_address, k::command_address}),
        enabled_address("PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "PROFINET_CANOPEN_STATUS_BYTE",
                        {m::canopen_status_byte, k::canopen_status_byte}),
        enabled_value("PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC", "PROFINET_CANOPEN_TIMEOUT_SYNC", 0, 0,
                      {m::canopen_sync_timeout, k::canopen_sync_timeout}),
        number("CANopen_IDDev", 1, {m::canopen_node_id, k::canopen_node_id}),
        mapped("CANopen_BAUDRATE", 5, kCanopenBitRates, {m::bit_rate, k::bit_rate}),
        option("CANopen_Set_Operational", {bit_of(m::canopen_options, 0)}),
        option("CANopen_Network_Start", {bit_of(m::canopen_options, 1)}),
        option("CANopen_Sync_Enable", {bit_of(m::canopen_options, 2)}),
        copy(m::canopen_options, {k::canopen_options}),
        option("CANopen_Enable_Restart", {bit_of(m::canopen_options, 3)}).for_codes({8}),
        option("CANopen_Enable_Reset_Data", {bit_of(m::canopen_options, 4)}).for_codes({8}),
        option("CANopen_Triggered_SDO_Enable", {bit_of(m::canopen_options, 5)}).for_codes({8}),
        thousandfold("CANopen_Delay", 0, {m::canopen_start_delay, k::canopen_start_delay}),
        number("CANopen_SDO_TimeOut", 10000, {m::canopen_sdo_timeout, k::canopen_sdo_timeout}),
        number("CANopen_Sync_Time", 1000, {m::canopen_sync_time, k::canopen_sync_time}),
        number("CANopen_Triggered_SDO_Address_Input", 0, {m::triggered_sdo_in, k::triggered_sdo_in})
            .for_codes({8}),
        number("CANopen_Triggered_SDO_Address_Output", 0, {m::triggered_sdo_out, k::triggered_sdo_out})
            .for_codes({8}),
        number("CANopen_HeartBeat_Time", 1000, {m::heartbeat_time, k::heartbeat_time}).for_codes({8}),
        option("CANopen_Reset_Data_PROFINET_Fault", {bit_of(m::options, 10), bit_of(k::master_options, 5)})
            .for_codes({8, 24}),
        enabled_address("CANopen_Enable_ID_Baud_ProfiNet", "CANopen_ID_Baud_ProfiNet",
                        {m::canopen_id_baud_command, k::canopen_id_baud_command})
            .for_codes({8, 24}),
    };
    return group;
}

ReaderGroup j1939_group() {
    ReaderGroup group;
    group.head = concat({head_values(kJ1939, {5000, 2, 0, 0, 16}, true),
                         head_values(kJ1939Snmp, {10000, 0, 0, 0, 0}, true)});
    // J1939 reuses the CANopen bit-rate map. The cancel-data value stores 255 when disabled, and
    // its fallback is also 255. Byte counts are fixed: 0 for kJ1939, 1024 for kJ1939Snmp. The
    // peer-to-peer bit is set in both records at once, with no copy rule.
    group.keys = {
        profinet_address({m::first_side, k::first_side}),
        station_name({m::station_name, k::station_name}).for_codes(kJ1939),
        station_name({m::snmp_name}).for_codes(kJ1939Snmp),
        mapped("J1939_BAUDRATE", 5, kCanopenBitRates, {m::bit_rate, k::bit_rate, k::bit_rate_copy}),
        option("J1939_PEER_TO_PEER", {bit_of(m::peer_to_peer, 0), bit_of(k::peer_to_peer, 0)}),
        number("J1939_ID", 0, {m::node_id, k::node_id}),
        enabled_value("J1939_EN_NOT_STANDARD_CANCEL_DATA", "J1939_NOT_STANDARD_CANCEL_DATA_VALUE", 255, 255,
                      {m::missing_node_value, k::missing_node_value}),
        option("J1939_EN_WHEN_PROFINET_OK", {bit_of(m::options, 3), bit_of(k::interface_2, 7)}).for_codes(kJ1939),
        fixed(0, {m::bytes_in, m::bytes_out}).for_codes(kJ1939),
        fixed(1024, {m::bytes_in, m::bytes_out}).for_codes(kJ1939Snmp),
        snmp_block(main_snmp_targets()).for_codes(kJ1939Snmp),
    };
    return group;
}

ReaderGroup nmea2000_group() {
    ReaderGroup group;
    group.head = head_values({}, {5000, 2, 0, 0, 48}, false);
    // Unlike the CAN, CANopen and J1939 groups, every rule here writes only main-record fields.
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::station_name}),
        mapped("NMEA2000_BAUDRATE", 5, kCanopenBitRates, {m::bit_rate}),
        option("NMEA2000_PEER_TO_PEER", {bit_of(m::peer_to_peer, 0)}),
        fixed(0, {m::bytes_in, m::bytes_out}),
    };
    return group;
}

ReaderGroup devicenet_slave_group() {
    ReaderGroup group;
    group.head = head_values({}, {5000, 192, 0, 0, 4}, false);
    // With the keys missing, this stores node 10, bit rate 500000 and 455 bytes each way.
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::station_name}),
        number("DNETS_ID_DEV", 10, {m::node_id}),
        mapped("DNETS_BAUDRATE", 2, kDeviceNetBitRates, {m::bit_rate}),
        number("DNETS_NB_IN", 455, {m::bytes_in}),
        number("DNETS_NB_OUT", 455, {m::bytes_out}),
    };
    return group;
}

ReaderGroup devicenet_master_group() {
    ReaderGroup group;
    group.head = head_values({}, {5000, 0, 0, 0, 0}, false);
    // The three DeviceNet table addresses are fixed and hold for every code of the group.
    group.head.push_back(fixed(0x65000, {m::devicenet_table_1}));
    group.head.push_back(fixed(0x66800, {m::devicenet_table_2}));
    group.head.push_back(fixed(0x64800, {m::devicenet_table_3}));
    // Bus settings come from DNETM_ keys, byte counts default to 1438, and only main-record fields
    // are written.
    group.keys = {
        profinet_address({m::first_side}),
        station_name({m::station_name}),
        number("PROFINET_NB_IN", 1438, {m::bytes_in}),
        number("PROFINET_NB_OUT", 1438, {m::bytes_out}),
        diagnostic_address({m::diagnostic_address}),
        number("DNETM_ID_DEV", 0, {m::devicenet_master_id}),
        mapped("DNETM_BAUDRATE", 2, kDeviceNetBitRates, {m::bit_rate}),
    };
    return group;
}

}  // namespace braidor::compiler
