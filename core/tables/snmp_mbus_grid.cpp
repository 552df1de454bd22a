/*
 * Builds a grid of SNMP trap settings over a meter network and writes the edits back.
 * mbus_snmp_nodes copies each network node, in order, into an MbusSnmpNode. mbus_snmp_items
 * flattens the enabled nodes into one item per flagged node state or identification number and per
 * enabled variable. make_mbus_snmp_model sets the row count from the item count and fills one row
 * per item. After editing, mbus_snmp_updates reads every row back with its hidden node and
 * variable indices, and apply_mbus_snmp_updates uses those indices to put the settings back into
 * the network. The table rule requires descriptions to differ across rows.
 */
#include "tables/snmp_mbus_grid.h"

#include <set>

#include "app/ui_text.h"
#include "common/text.h"
#include "tables/value_ops.h"

namespace braidor::tables {
namespace {

using sv = std::string_view;

// The index columns and "On Change" are kept but not shown; nothing sets
// this flag.
constexpr sv kIndexesShown = "mbus_snmp_indexes_shown";
// Row count of the grid; make_mbus_snmp_model sets it to the item count before it builds the
// model.
constexpr sv kRowsLimit = "mbus_snmp_rows";
constexpr std::int64_t kMaxTime_ms = 1000000000;

constexpr sv kCommunities[] = {"Public", "Private"};

// Cell positions, which must match the order of kColumns and of the cells that
// make_mbus_snmp_model writes.
enum Column { NodeId, VariableId, Node, Variable, Community, Type, OnChange, OnTimer, Time, Size, Description, Ip, Mnemonic };

// Time must be a whole number from 1 to 1000000000 only when On_Timer holds Y, trimmed and in
// either case.
std::optional<Failure> time_rule(const RowView& row, const app::UiTextTable& texts) {
    if (to_upper_ascii(trim_view(row.cell(OnTimer))) != "Y") return std::nullopt;
    const auto time = parse_integer(trim_view(row.cell(Time)));
    if (time && *time >= 1 && *time <= kMaxTime_ms) return std::nullopt;
    return Failure{1935, texts[1935]};
}

std::optional<Failure> ip_rule(const RowView& row, const app::UiTextTable& texts) {
    if (!parse_ip_address(trim_view(row.cell(Ip))).error) return std::nullopt;
    return Failure{1937, texts[1937]};
}

// Compares the trimmed descriptions of the used rows, so "Pump" and " Pump " collide, and so do
// two empty descriptions. The first repeat gives message 1938.
std::optional<Failure> distinct_descriptions(const TableModel& model, const app::UiTextTable& texts) {
    std::set<std::string, std::less<>> seen;
    for (int row = 1; row <= model.used_rows(0); ++row)
        if (!seen.emplace(trim_view(model.cell(0, row, Description))).second) return Failure{1938, texts[1938]};
    return std::nullopt;
}

constexpr ColumnDescriptor column(int header, sv attribute, int hint, EditorKind editor = EditorKind::text) {
    ColumnDescriptor c;
    c.header_text = header;
    c.attribute = attribute;
    c.hint_text = hint;
    c.editor = editor;
    return c;
}
constexpr ColumnDescriptor wide(ColumnDescriptor c, int chars) {
    c.width_chars = chars;
    return c;
}
constexpr ColumnDescriptor fixed(ColumnDescriptor c) {
    c.read_only = true;
    return c;
}
constexpr ColumnDescriptor hidden(ColumnDescriptor c) {
    c.shown_when = kIndexesShown;
    return c;
}
// Offers Public and Private but also accepts typed text, which must pass the identifier check.
constexpr ColumnDescriptor community() {
    ColumnDescriptor c = column(1911, "Community_Name", 1924, EditorKind::list);
    c.items = kCommunities;
    c.free_text = true;
    c.check = {CheckKind::identifier, 1934};
    return c;
}
constexpr ColumnDescriptor description() {
    ColumnDescriptor c = column(1917, "Description", 1930);
    c.check = {CheckKind::identifier, 1936};
    c.check.first_lower = true;
    return c;
}

// The read-only columns are shown for context and are not read back by mbus_snmp_updates. The
// hidden ones carry the indices that tie a row to the network.
constexpr ColumnDescriptor kColumns[] = {
    hidden(fixed(column(1907, "N_ID", 1920))),
    hidden(fixed(column(1908, "V_ID", 1921))),
    wide(fixed(column(1909, "Node", 1922)), 20),
    wide(fixed(column(1910, "Variable", 1923)), 20),
    community(),
    fixed(column(1912, "Type", 1925)),
    hidden(column(1913, "On_Change", 1926, EditorKind::check)),
    column(1914, "On_Timer", 1927, EditorKind::check),
    column(1915, "Time", 1928),
    fixed(column(1916, "NumBits", 1929)),
    wide(description(), 16),
    wide(column(1918, "IP_Address", 1931), 15),
    column(1919, "Mnemonic", 1932),
};
constexpr CheckStep kChecks[] = {{Community}, {-1, time_rule}, {Description}, {-1, ip_rule}};

constexpr GridDescriptor make_grid() {
    GridDescriptor g;
    g.name = "snmp-mbus";
    g.control = "ACG_SNMP_MBus";
    // Generated for each showing: one row per item of the network.
    g.rows_from_limit = kRowsLimit;
    g.row_limit = 65536;
    g.key_column = Node;
    g.error_prefix = 1933;
    g.columns = kColumns;
    g.check_order = kChecks;
    g.row_number_text = 1906;
    return g;
}
constexpr GridDescriptor kGrids[] = {make_grid()};

int client_width(const TableContext&) { return 1100; }

constexpr TableDescriptor make_table() {
    TableDescriptor t;
    t.id = "snmp-mbus";
    t.grids = kGrids;
    t.client_width = client_width;
    t.window = WindowLayout{"TFSNMP_Trap_Access_MBus", 1900, 1901, 1902, 1903, -1, -1, -1, -1, false, 420, true};
    t.table_rule = distinct_descriptions;
    return t;
}
constexpr TableDescriptor kTable = make_table();

std::string yes_no(bool on) { return on ? "Y" : "N"; }

}  // namespace

const TableDescriptor& snmp_mbus_table() { return kTable; }

// A secondary address 5 with description "Pump" gives "ID Sec : 5 - Pump".
std::string mbus_snmp_node_text(bool secondary, std::int64_t address, const std::string& description) {
    return std::string(secondary ? "ID Sec : " : "ID Pri : ") + std::to_string(address) + " - " + description;
}

// node_id is the node's position in nodes, disabled nodes included, so it matches the network
// order that mbus_snmp_nodes keeps; variable_id is likewise the position among all of a node's
// variables. Node state and identification items carry an empty variable name and the ids
// kNodeStateItem and kIdentItem.
std::vector<MbusSnmpItem> mbus_snmp_items(const std::vector<MbusSnmpNode>& nodes) {
    std::vector<MbusSnmpItem> items;
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const MbusSnmpNode& node = nodes[n];
        if (!node.enable) continue;
        const std::string text = mbus_snmp_node_text(node.secondary, node.address, node.description);
        auto add = [&](int variable_id, const std::string& variable, const MbusSnmpSettings& settings) {
            items.push_back({static_cast<int>(n), variable_id, text, node.description, variable, settings});
        };
        if (node.node_state) add(kNodeStateItem, {}, node.node_state_settings);
        if (node.ident_num) add(kIdentItem, {}, node.ident_settings);
        for (std::size_t v = 0; v < node.variables.size(); ++v)
            if (node.variables[v].enable)
                add(static_cast<int>(v), node.variables[v].description, node.variables[v].settings);
    }
    return items;
}

// Each row takes its Variable, size and fallback description from the item kind. A plain variable
// gives size 20 and node description plus variable name: node "Pump" with variable "Flow" and no
// stored description shows "PumpFlow". Node state gives "Node State", 3 and "PumpNodeState";
// identification gives "Identification Number", 8 and "PumpIdentNum". Rows are filled from 1.
TableModel make_mbus_snmp_model(const std::vector<MbusSnmpItem>& items) {
    TableContext context;
    context.limits[std::string(kRowsLimit)] = static_cast<std::int64_t>(items.size());
    TableModel model(kTable, std::move(context));
    int row = 0;
    for (const MbusSnmpItem& item : items) {
        ++row;
        const MbusSnmpSettings& s = item.settings;
        std::string variable = item.variable, size = "20", fallback = item.node_description + item.variable;
        if (item.variable_id == kNodeStateItem) {
            variable = "Node State", size = "3", fallback = item.node_description + "NodeState";
        } else if (item.variable_id == kIdentItem) {
            variable = "Identification Number", size = "8", fallback = item.node_description + "IdentNum";
        }
        const std::string cells[] = {std::to_string(item.node_id), std::to_string(item.variable_id), item.node,
                                     variable, s.community_name, "String", yes_no(s.on_change), yes_no(s.on_timer),
                                     std::to_string(s.timer_ms), size, s.description.empty() ? fallback : s.description,
                                     s.ip_address, s.mnemonic};
        for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) model.set_cell(0, row, c, cells[c]);
    }
    return model;
}

// Walks every row up to the grid's row limit. An index cell that is not a number, or that lies
// outside -2 ... 1000000, becomes empty, and apply then skips the row. A Time that is not a number
// becomes 0. Node, Variable, Type and NumBits are not read back.
std::vector<MbusSnmpUpdate> mbus_snmp_updates(const TableModel& model) {
    std::vector<MbusSnmpUpdate> updates;
    auto index = [](const std::string& text) -> std::optional<int> {
        const auto number = parse_decimal(trim_view(text));
        if (!number || *number < -2 || *number > 1000000) return std::nullopt;
        return static_cast<int>(*number);
    };
    for (int row = 1; row <= model.row_limit(0); ++row) {
        const auto& cells = model.row_cells(0, row);
        MbusSnmpUpdate update;
        update.node_id = index(cells[NodeId]);
        update.variable_id = index(cells[VariableId]);
        MbusSnmpSettings& s = update.settings;
        s.community_name = cells[Community];
        s.on_change = cells[OnChange] == "Y";
        s.on_timer = cells[OnTimer] == "Y";
        s.timer_ms = parse_decimal(trim_view(cells[Time])).value_or(0);
        s.description = cells[Description];
        s.ip_address = cells[Ip];
        s.mnemonic = cells[Mnemonic];
        updates.push_back(std::move(update));
    }
    return updates;
}

namespace {

// Field-for-field copies between grid and network settings; the network's timer maps to timer_ms.
MbusSnmpSettings grid_settings(const mbus::SnmpItemSettings& s) {
    return {s.community_name, s.on_change, s.on_timer, s.timer, s.description, s.ip_address, s.mnemonic};
}

mbus::SnmpItemSettings network_settings(const MbusSnmpSettings& s) {
    return {s.community_name, s.on_change, s.on_timer, s.timer_ms, s.description, s.ip_address, s.mnemonic};
}

}  // namespace

// One entry per network node, disabled ones too, so positions match the node_id written into the
// grid.
std::vector<MbusSnmpNode> mbus_snmp_nodes(const mbus::MeterNetwork& network) {
    std::vector<MbusSnmpNode> nodes;
    nodes.reserve(network.nodes.size());
    for (const mbus::MeterNode& n : network.nodes) {
        MbusSnmpNode node{n.enable,
                          n.id_type == mbus::AddressKind::secondary,
                          n.address(),
                          n.description,
                          n.node_state,
                          n.ident_num,
                          grid_settings(n.node_state_snmp),
                          grid_settings(n.ident_snmp),
                          {}};
        for (const mbus::MeterVariable& v : n.variables)
            node.variables.push_back({v.enable, v.desc, grid_settings(v.snmp)});
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Rows without both indices, or with a node index out of range, are skipped. The variable index
// picks the node state settings, the identification settings or a variable in range; any other
// value changes nothing. Only SNMP settings are written.
void apply_mbus_snmp_updates(mbus::MeterNetwork& network, const std::vector<MbusSnmpUpdate>& updates) {
    for (const MbusSnmpUpdate& update : updates) {
        if (!update.node_id || !update.variable_id) continue;
        if (*update.node_id < 0 || *update.node_id >= static_cast<int>(network.nodes.size())) continue;
        mbus::MeterNode& node = network.nodes[static_cast<std::size_t>(*update.node_id)];
        const int v = *update.variable_id;
        if (v == kNodeStateItem) {
            node.node_state_snmp = network_settings(update.settings);
        } else if (v == kIdentItem) {
            node.ident_snmp = network_settings(update.settings);
        } else if (v >= 0 && v < static_cast<int>(node.variables.size())) {
            node.variables[static_cast<std::size_t>(v)].snmp = network_settings(update.settings);
        }
    }
}

}  // namespace braidor::tables
