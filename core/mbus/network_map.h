#pragma once
// The data map of an M-Bus network: where every value that the converter
// polls lands in its data area, and which nodes and variables it does not
// poll at all. This one computation serves the network editor (offsets, byte
// count, budget), the exported address map, the command line, the automatic
// Number Byte Out and the compiler's meter section, so that all of them give
// the same positions.
//
// Rules, in the order the converter applies them:
// - a node is polled when it is enabled and has at least one enabled
//   variable; any other node takes no room, its node state and
//   identification number included;
// - a running position starts at 0 (at 4 for every node in single slave
//   mode); a polled node's state byte, then its identification number, then
//   each enabled variable's value and scale byte follow one another;
// - a value's size is 6 for a time point with six-byte registers, else 4
//   with Force Integer 32 or Convert in Float, else the size of its
//   Dimension; product code 21 with a fixed SNMP map gives every node state
//   3 bytes, every identification number 8 and every value 20, without
//   scale bytes or conversion options.

#include <cstdint>
#include <vector>

#include "mbus/network_model.h"

namespace braidor::params {
class ParameterSet;
}

namespace braidor::mbus {

struct MapSettings {
    int product_code = 10;
    bool variable_snmp_map = false;  // product code 21: SNMP_MAP reads "Variable"
    bool single_slave = false;       // Working_mode 1 (never for product code 21)

    bool fixed_snmp_sizes() const { return product_code == 21 && !variable_snmp_map; }
    bool operator==(const MapSettings&) const = default;
};

// The settings as the parameter values give them.
MapSettings map_settings(const params::ParameterSet& values);

enum class NodePolling {
    polled,
    disabled,             // the node is not enabled
    no_enabled_variable,  // enabled, but none of its variables is
};

// The option bits the converter receives for a value: bit 0 From BCD to
// Integer, bit 1 SWAP, bit 2 six-byte time point, bit 3 Force Integer 32,
// bit 4 Convert in Float (only those the map's settings let through).
namespace option_bit {
inline constexpr std::uint8_t bcd_to_int = 1 << 0;
inline constexpr std::uint8_t swap = 1 << 1;
inline constexpr std::uint8_t tp_mod_regs = 1 << 2;
inline constexpr std::uint8_t force_integer32 = 1 << 3;
inline constexpr std::uint8_t conv_float = 1 << 4;
}  // namespace option_bit

struct VariableMap {
    bool polled = false;  // false: variable disabled, or its node not polled
    int position = 0;     // of the value
    int size = 0;         // of the value
    bool scale_byte = false;
    int scale_position = 0;  // right after the value (also without a scale byte)
    std::uint8_t options = 0;

    int end() const { return scale_position + (scale_byte ? 1 : 0); }
};

struct NodeMap {
    NodePolling polling = NodePolling::disabled;
    int node_state_position = 0;
    int node_state_size = 0;  // 0 when the node state is not mapped
    int ident_position = 0;
    int ident_size = 0;       // 0 when the identification number is not mapped
    std::vector<VariableMap> variables;  // one per variable of the node, in order

    bool polled() const { return polling == NodePolling::polled; }
};

struct NetworkMap {
    std::vector<NodeMap> nodes;  // one per node of the network, in order
    int extent = 0;              // bytes from 0 to the end of the last mapped item
    int polled_nodes = 0;
    int polled_variables = 0;

    // The byte count shown and stored: the extent, with 0 reported as 1.
    int bytes_used() const { return extent == 0 ? 1 : extent; }
};

NetworkMap compute_network_map(const MeterNetwork& network, const MapSettings& settings);

}  // namespace braidor::mbus
