#pragma once
// The parameter readers of the variant groups: which keys of the parameter
// file a group reads and where they go in the parameter records.

#include <string_view>
#include <vector>

#include "common/result.h"
#include "compiler/build_state.h"
#include "compiler/reader_rules.h"

namespace braidor::compiler {

enum class ParameterGroup {
    serial,             // 9, 36
    modbus_master,      // 4, 25, 2004; with SNMP 18, 30, 1018
    modbus_slave,       // 5, 26; with SNMP 16, 37
    can,                // 0, 27; with SNMP 15, 34
    canopen,            // 8, 24, 33
    j1939,              // 6, 14; with SNMP 32
    nmea2000,           // 7, 28
    devicenet_slave,    // 2
    devicenet_master,   // 1
    modbus_tcp_master,  // 11; with SNMP 19
    modbus_tcp_slave,   // 12; with SNMP 17
    ethernet_ip,        // 13; with SNMP 35
    profinet_snmp,      // 20
    profibus_snmp,      // 23
    dmx,                // 22, 29
    profibus,           // 3
    ethernet,           // 31
    mbus,               // 10, 21
};

// A reader: head values stored in every compile, key rules applied when the
// parameter file exists, then the group's rules that span several fields.
struct ReaderGroup {
    std::vector<KeyRule> head;
    std::vector<KeyRule> keys;
    Status (*spanning)(BuildState& state) = nullptr;
};

// The head values of main offsets 52, 96, 97, 98 and 99 for some product
// codes of a group (kUnchanged leaves a field at its reset value); with
// to_k64 the values are then copied to the same K64 offsets (98 excepted).
inline constexpr std::int64_t kUnchanged = -1;
struct HeadValues {
    std::int64_t app_port, interface_1, interface_2, mode_bits, interface_3;
};
std::vector<KeyRule> head_values(std::vector<int> codes, HeadValues values, bool to_k64);

const ReaderGroup& reader_group(ParameterGroup group);
std::string_view group_name(ParameterGroup group);

// Runs the group's reader on state.parameters into state.records.
Status read_parameters(ParameterGroup group, BuildState& state);

// The reader groups, one definition file per family.
ReaderGroup serial_group();
ReaderGroup modbus_master_group();
ReaderGroup modbus_slave_group();
ReaderGroup can_group();
ReaderGroup canopen_group();
ReaderGroup j1939_group();
ReaderGroup nmea2000_group();
ReaderGroup devicenet_slave_group();
ReaderGroup devicenet_master_group();
ReaderGroup modbus_tcp_master_group();
ReaderGroup modbus_tcp_slave_group();
ReaderGroup ethernet_ip_group();
ReaderGroup profinet_snmp_group();
ReaderGroup profibus_snmp_group();
ReaderGroup dmx_group();
ReaderGroup profibus_group();
ReaderGroup ethernet_group();
ReaderGroup mbus_group();

}  // namespace braidor::compiler
