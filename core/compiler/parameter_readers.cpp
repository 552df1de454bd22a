/*
 * Maps each parameter group to its name and its reader factory, builds every reader once on first
 * use, and runs a group's reader for a compile. Head rules run on every compile, key rules only
 * when a parameter file was loaded, and the group's spanning step runs last when it has one.
 * kGroups is indexed by the enum value, so its rows must keep the enum's order.
 */
#include "compiler/parameter_readers.h"

#include <array>
#include <cassert>

namespace braidor::compiler {
namespace {

struct GroupEntry {
    ParameterGroup group;
    std::string_view name;
    ReaderGroup (*make)();
};

// Rows must follow the declaration order of ParameterGroup: entry() indexes this array by the enum
// value, and its assert catches a row out of place in debug builds.
constexpr GroupEntry kGroups[] = {
    {ParameterGroup::serial, "serial", serial_group},
    {ParameterGroup::modbus_master, "Modbus master", modbus_master_group},
    {ParameterGroup::modbus_slave, "Modbus slave", modbus_slave_group},
    {ParameterGroup::can, "CAN", can_group},
    {ParameterGroup::canopen, "CANopen", canopen_group},
    {ParameterGroup::j1939, "J1939", j1939_group},
    {ParameterGroup::nmea2000, "NMEA 2000", nmea2000_group},
    {ParameterGroup::devicenet_slave, "DeviceNet slave", devicenet_slave_group},
    {ParameterGroup::devicenet_master, "DeviceNet master", devicenet_master_group},
    {ParameterGroup::modbus_tcp_master, "Modbus TCP master", modbus_tcp_master_group},
    {ParameterGroup::modbus_tcp_slave, "Modbus TCP slave", modbus_tcp_slave_group},
    {ParameterGroup::ethernet_ip, "EtherNet/IP", ethernet_ip_group},
    {ParameterGroup::profinet_snmp, "PROFINET / SNMP", profinet_snmp_group},
    {ParameterGroup::profibus_snmp, "PROFIBUS / SNMP", profibus_snmp_group},
    {ParameterGroup::dmx, "DMX", dmx_group},
    {ParameterGroup::profibus, "PROFIBUS", profibus_group},
    {ParameterGroup::ethernet, "Ethernet", ethernet_group},
    {ParameterGroup::mbus, "M-Bus", mbus_group},
};

const GroupEntry& entry(ParameterGroup group) {
    const GroupEntry& found = kGroups[static_cast<std::size_t>(group)];
    assert(found.group == group);
    return found;
}

}  // namespace

std::vector<KeyRule> head_values(std::vector<int> codes, HeadValues values, bool to_k64) {
    namespace m = main_record;
    namespace k = k64_record;
    // Each head field is paired with its requested value; a value of kUnchanged (-1) adds no rule,
    // so that field keeps its reset value.
    const std::pair<Field, std::int64_t> fields[] = {{m::app_port, values.app_port},
                                                     {m::interface_1, values.interface_1},
                                                     {m::interface_2, values.interface_2},
                                                     {m::mode_bits, values.mode_bits},
                                                     {m::interface_3, values.interface_3}};
    std::vector<KeyRule> rules;
    for (const auto& [field, value] : fields)
        if (value != kUnchanged) rules.push_back(fixed(value, {field}).for_codes(codes));
    // The copy rules are appended after the fixed rules; mode_bits gets no K64 copy.
    if (to_k64) {
        rules.push_back(copy(m::app_port, {k::app_port}).for_codes(codes));
        rules.push_back(copy(m::interface_1, {k::interface_1}).for_codes(codes));
        rules.push_back(copy(m::interface_2, {k::interface_2}).for_codes(codes));
        rules.push_back(copy(m::interface_3, {k::interface_3}).for_codes(codes));
    }
    return rules;
}

const ReaderGroup& reader_group(ParameterGroup group) {
    // Each group's make() runs once, on the first call, and the built readers are then shared by
    // every later call.
    static const auto groups = [] {
        std::array<ReaderGroup, std::size(kGroups)> built;
        for (std::size_t i = 0; i < built.size(); ++i) built[i] = kGroups[i].make();
        return built;
    }();
    // Called only for the assert in entry() that the table row matches the group; its result is
    // unused.
    entry(group);
    return groups[static_cast<std::size_t>(group)];
}

std::string_view group_name(ParameterGroup group) { return entry(group).name; }

Status read_parameters(ParameterGroup group, BuildState& state) {
    const ReaderGroup& reader = reader_group(group);
    // Head rules run even without a parameter file, so their values reach the records in every
    // compile.
    apply_rules(reader.head, state.product_code, state.parameters, state.records);
    if (state.parameters.exists())
        apply_rules(reader.keys, state.product_code, state.parameters, state.records);
    // A group without a spanning step succeeds here.
    return reader.spanning ? reader.spanning(state) : Status::success();
}

}  // namespace braidor::compiler
