/*
 * Computes where every polled value of an M-Bus network lands in the converter's data area.
 * map_settings takes the product code and either the SNMP map kind (product code 21) or single
 * slave mode from the parameter values. compute_network_map walks the nodes in order with one
 * running position, and uses option_bits and value_bytes to place each enabled variable's value
 * and scale byte.
 */
#include "mbus/network_map.h"

#include <algorithm>

#include "params/parameter_document.h"
#include "params/parameter_set.h"

namespace braidor::mbus {
namespace {

constexpr int kSnmpAgent = 21;
constexpr int kSingleSlaveStart = 4;
constexpr int kTimePointBytes = 6;
constexpr int kConvertedBytes = 4;
constexpr int kFixedNodeStateBytes = 3;
constexpr int kFixedIdentBytes = 8;
constexpr int kFixedValueBytes = 20;
constexpr int kNodeStateBytes = 1;
constexpr int kIdentBytes = 4;

// A fixed SNMP map sends no options. SWAP sets its bit only for the value 1, and Convert in Float
// only for product code 21.
std::uint8_t option_bits(const MeterVariable& v, const MapSettings& settings) {
    if (settings.fixed_snmp_sizes()) return 0;
    std::uint8_t bits = 0;
    if (v.bcd_to_int) bits |= option_bit::bcd_to_int;
    if (v.swap == 1) bits |= option_bit::swap;
    if (v.tp_mod_regs) bits |= option_bit::tp_mod_regs;
    if (v.force_integer32) bits |= option_bit::force_integer32;
    if (v.conv_float && settings.product_code == kSnmpAgent) bits |= option_bit::conv_float;
    return bits;
}

// Checked in order: fixed SNMP size, then a six-byte time point, then the 4-byte conversions. A
// Dimension 3 value (8 bytes) with Force Integer 32 takes 4.
int value_bytes(const MeterVariable& v, std::uint8_t options, const MapSettings& settings) {
    if (settings.fixed_snmp_sizes()) return kFixedValueBytes;
    if (v.type == kTypeTimePoint && (options & option_bit::tp_mod_regs)) return kTimePointBytes;
    if (options & (option_bit::force_integer32 | option_bit::conv_float)) return kConvertedBytes;
    return dimension_bytes(v.dim, v.length);
}

}  // namespace

MapSettings map_settings(const params::ParameterSet& values) {
    MapSettings settings;
    settings.product_code = values.product_code();
    if (settings.product_code == kSnmpAgent) {
        settings.variable_snmp_map = params::is_variable_snmp_map(values.stored_text("SNMP_MAP"));
    } else {
        settings.single_slave = values.flag("Working_mode");
    }
    return settings;
}

NetworkMap compute_network_map(const MeterNetwork& network, const MapSettings& settings) {
    const bool fixed = settings.fixed_snmp_sizes();
    // Single slave mode stays off for product code 21 even if the settings were built by hand.
    const bool single_slave = settings.single_slave && settings.product_code != kSnmpAgent;
    NetworkMap map;
    map.nodes.reserve(network.nodes.size());
    // The position carries across nodes; a node that is not polled does not advance it.
    int p = 0;
    for (const MeterNode& node : network.nodes) {
        NodeMap& nm = map.nodes.emplace_back();
        // Sized for every node, polled or not, so that variable indexes match the network's.
        nm.variables.resize(node.variables.size());
        const bool any_enabled = std::any_of(node.variables.begin(), node.variables.end(),
                                             [](const MeterVariable& v) { return v.enable; });
        if (!node.enable) {
            nm.polling = NodePolling::disabled;
            continue;
        }
        if (!any_enabled) {
            nm.polling = NodePolling::no_enabled_variable;
            continue;
        }
        nm.polling = NodePolling::polled;
        ++map.polled_nodes;
        // Each polled node restarts at 4, so nodes overlap. Two nodes with one enabled 2-byte
        // variable each both map to bytes 4..5, and the extent is 6.
        if (single_slave) p = kSingleSlaveStart;
        nm.node_state_position = p;
        if (node.node_state) nm.node_state_size = fixed ? kFixedNodeStateBytes : kNodeStateBytes;
        p += nm.node_state_size;
        nm.ident_position = p;
        if (node.ident_num) nm.ident_size = fixed ? kFixedIdentBytes : kIdentBytes;
        p += nm.ident_size;
        for (std::size_t i = 0; i < node.variables.size(); ++i) {
            const MeterVariable& v = node.variables[i];
            VariableMap& vm = nm.variables[i];
            if (!v.enable) continue;
            vm.polled = true;
            ++map.polled_variables;
            vm.options = option_bits(v, settings);
            vm.position = p;
            vm.size = value_bytes(v, vm.options, settings);
            vm.scale_position = p + vm.size;
            // Product code 21 never has scale bytes.
            vm.scale_byte = v.scale && settings.product_code != kSnmpAgent;
            p = vm.end();
        }
        // The extent takes the maximum, since in single slave mode a later node may end before an
        // earlier one.
        map.extent = std::max(map.extent, p);
    }
    return map;
}

}  // namespace braidor::mbus
