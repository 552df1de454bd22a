#pragma once
// The M-Bus SNMP access grid (TFSNMP_Trap_Access_MBus): one row per value
// that the M-Bus network publishes as an SNMP object (node state,
// identification number, each enabled variable of each enabled node). The
// grid is generated from the network for each showing and its settings go
// back into the network; it has no file of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "mbus/network_model.h"
#include "tables/table_descriptor.h"
#include "tables/table_model.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::tables {

const TableDescriptor& snmp_mbus_table();

// The SNMP settings of one published item as the network stores them.
struct MbusSnmpSettings {
    std::string community_name;
    bool on_change = false;
    bool on_timer = false;
    std::int64_t timer_ms = 0;
    std::string description;
    std::string ip_address;
    std::string mnemonic;
    bool operator==(const MbusSnmpSettings&) const = default;
};

inline constexpr int kNodeStateItem = -1;  // V ID of the node-state row
inline constexpr int kIdentItem = -2;      // V ID of the identification-number row

// One row of the grid, read from the network.
struct MbusSnmpItem {
    int node_id = 0;       // index of the node in the network
    int variable_id = 0;   // index of the variable, or kNodeStateItem, kIdentItem
    std::string node;      // mbus_snmp_node_text
    std::string node_description;
    std::string variable;  // the variable's description (ignored for the node items)
    MbusSnmpSettings settings;
};

// What the grid needs of one node of the network.
struct MbusSnmpVariable {
    bool enable = true;
    std::string description;
    MbusSnmpSettings settings;
};
struct MbusSnmpNode {
    bool enable = true;
    bool secondary = false;  // addressed by its secondary address
    std::int64_t address = 0;
    std::string description;
    bool node_state = false;
    bool ident_num = false;
    MbusSnmpSettings node_state_settings;
    MbusSnmpSettings ident_settings;
    std::vector<MbusSnmpVariable> variables;
};

// The items of the network in its order, for enabled nodes only: the node
// state when the node publishes it, the identification number when it
// publishes it, then each enabled variable.
std::vector<MbusSnmpItem> mbus_snmp_items(const std::vector<MbusSnmpNode>& nodes);

// "ID Pri : " + primary address or "ID Sec : " + secondary address, then
// " - " and the node description.
std::string mbus_snmp_node_text(bool secondary, std::int64_t address, const std::string& description);

// The grid of the items, in their order: each row's texts, sizes ("3" node
// state, "8" identification number, "20" variable) and, for an empty
// description, the node description + "NodeState", + "IdentNum" or + the
// variable description.
TableModel make_mbus_snmp_model(const std::vector<MbusSnmpItem>& items);

// What OK copies back for one row: the node and variable indexes as typed
// in their cells (nothing when a cell is not a number) and the settings.
struct MbusSnmpUpdate {
    std::optional<int> node_id;
    std::optional<int> variable_id;
    MbusSnmpSettings settings;
};
std::vector<MbusSnmpUpdate> mbus_snmp_updates(const TableModel& model);

// The grid's view of an M-Bus network, and the settings of OK written back
// into it; rows whose indexes name no item of the network are left out.
std::vector<MbusSnmpNode> mbus_snmp_nodes(const mbus::MeterNetwork& network);
void apply_mbus_snmp_updates(mbus::MeterNetwork& network, const std::vector<MbusSnmpUpdate>& updates);

}  // namespace braidor::tables
