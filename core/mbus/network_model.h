#pragma once
// The M-Bus network of a project: the meters (nodes) that the converter
// polls and, under each node, the values (variables) taken from its answer.
// Nodes and variables stay in insertion order; that order decides where each
// value lands in the converter's data area (network_map.h).

#include <cstdint>
#include <string>
#include <vector>

namespace braidor::mbus {

// The per-item SNMP trap settings that product code 21 keeps in the network
// file (node state, identification number, each variable).
struct SnmpItemSettings {
    std::string community_name;
    bool on_change = false;
    bool on_timer = false;
    std::int64_t timer = 0;
    std::string description;
    std::string ip_address;
    std::string mnemonic;
    bool operator==(const SnmpItemSettings&) const = default;
};

// Type of Data 20 and 21, which change how a variable is placed and stored.
inline constexpr int kTypeTimePoint = 20;
inline constexpr int kTypeVifAscii = 21;
// Dimension 7: the value's length is the variable's own Length.
inline constexpr int kDimVariableLength = 7;

struct MeterVariable {
    bool enable = true;
    std::string desc;
    int type = 0;        // index into the Type of Data list (a scan may store -1)
    int fun_field = 0;   // Function Field list index
    int dim = 0;         // Dimension list index
    int unit = 0;
    bool scale = false;  // one scale byte follows the value
    std::uint32_t sto_number = 0;
    std::int64_t tariff = 0;
    int vife = 0;        // index into the VIFE list (a scan may store more than 125)
    bool bcd_to_int = false;
    int swap = 0;
    std::string vif_ascii;
    int length = 0;      // bytes, with Dimension "Variable Length"
    bool tp_mod_regs = false;     // six bytes for a time point
    bool force_integer32 = false;
    int position = 1;    // 1..100, with "By Position"
    int post_operation = 0;
    bool conv_float = false;      // product code 21
    SnmpItemSettings snmp;        // product code 21
    bool operator==(const MeterVariable&) const = default;
};

enum class AddressKind { primary = 0, secondary = 1 };

struct MeterNode {
    bool enable = true;
    std::string description;
    std::int64_t id_primary = 1;
    std::int64_t id_secondary = 1;
    AddressKind id_type = AddressKind::primary;
    bool send_snd_nke = false;
    bool reset_app = false;
    bool node_state = false;  // one status byte in the data area
    bool ident_num = false;   // the 4-byte identification number in the data area
    bool bcd_to_int_in = false;
    int swap_in = 0;
    int var_list_type = 0;    // 0 "By Type", 1 "By Position"
    int cut_after = 0;        // frames N - 1
    SnmpItemSettings node_state_snmp;  // product code 21
    SnmpItemSettings ident_snmp;       // product code 21
    std::vector<MeterVariable> variables;

    // The address the node is polled with: the secondary address when the
    // node is addressed by it, else the primary one.
    std::int64_t address() const { return id_type == AddressKind::secondary ? id_secondary : id_primary; }
    bool operator==(const MeterNode&) const = default;
};

struct MeterNetwork {
    std::vector<MeterNode> nodes;
    bool operator==(const MeterNetwork&) const = default;
};

// Size in bytes of a value by its Dimension index: "8" 1, "16" 2, "32" 4,
// "64" 8, "24" 3, "48" 6, "32 Real" 4, "Variable Length" the variable's
// Length (bounded to 0..255, what one byte holds); any other index 2.
int dimension_bytes(int dim, int length);

}  // namespace braidor::mbus
