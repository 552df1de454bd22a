/*
 * Converts the editor panel's typed fields into checked nodes and variables and back, and keeps a
 * network with a selection. Each editing method checks its input, snapshots the affected nodes
 * with before_change, changes network_, moves node_ and variable_, and passes the snapshot to
 * record_change. record_change stores only the nodes that really differ, as one undoable step. A
 * failed check carries the UI text id as its code and the table's text as its message.
 */
#include "mbus/network_edit.h"

#include <algorithm>
#include <utility>

#include "app/ui_text.h"
#include "common/text.h"

namespace braidor::mbus {
namespace {

constexpr int kTextStorageNumber = 783;
constexpr int kTextTariff = 784;
constexpr int kTextLength = 785;
constexpr int kTextPosition = 786;
constexpr int kTextPrimary = 787;
constexpr int kTextSecondary = 788;
constexpr int kTextIdUsed = 789;
constexpr int kTextSelectVariable = 793;
constexpr int kTextSelectVariableFromNode = 794;
constexpr int kTextSelectNode = 795;
constexpr int kTextCopyVariableFirst = 796;
constexpr int kTextSelectNodeForPaste = 797;
constexpr int kTextNewPrimary = 807;
constexpr int kTextNewSecondary = 808;

constexpr std::int64_t kMaxPrimary = 255;
constexpr std::int64_t kMaxSecondary = 99999999;
constexpr std::int64_t kMaxStorageNumber = 0xFFFFFFFFLL;
constexpr std::int64_t kMaxTariff = 0xFFFFF;
constexpr std::int64_t kMaxLength = 191;
constexpr std::int64_t kMinPosition = 1;
constexpr std::int64_t kMaxPosition = 100;
constexpr int kMaxFrames = 250;

// The failure's code is the text id itself, so a caller can tell which check failed as well as
// show the table's text.
Failure failure(const app::UiTextTable& texts, int id) { return Failure{id, texts[id]}; }

// Trims, then parses; the bounds are inclusive, and anything unparsable or outside them gives
// nullopt, e.g. " 300 " against 0..255 fails while "255" passes.
std::optional<std::int64_t> in_range(const std::string& text, std::int64_t low, std::int64_t high) {
    const auto value = parse_integer(trim_view(text));
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

}  // namespace

NodeFields node_fields(const MeterNode& node) {
    NodeFields f;
    f.enable = node.enable;
    f.description = node.description;
    f.id_primary = std::to_string(node.id_primary);
    f.id_secondary = std::to_string(node.id_secondary);
    f.id_type = node.id_type;
    f.send_snd_nke = node.send_snd_nke;
    f.reset_app = node.reset_app;
    f.node_state = node.node_state;
    f.ident_num = node.ident_num;
    f.bcd_to_int_in = node.bcd_to_int_in;
    f.swap_in = node.swap_in;
    f.var_list_type = node.var_list_type;
    // The node stores the frame count minus one; clamping keeps the shown choice in 1..250, so a
    // stored 0 shows 1 and a stored 300 shows 250.
    f.cut_after_frames = std::clamp(node.cut_after + 1, 1, kMaxFrames);
    return f;
}

VariableFields variable_fields(const MeterVariable& v) {
    VariableFields f;
    f.enable = v.enable;
    f.desc = v.desc;
    f.type = v.type;
    f.fun_field = v.fun_field;
    f.dim = v.dim;
    f.unit = v.unit;
    f.scale = v.scale;
    f.sto_number = std::to_string(v.sto_number);
    f.tariff = std::to_string(v.tariff);
    f.vife = v.vife;
    f.bcd_to_int = v.bcd_to_int;
    f.swap = v.swap != 0;
    f.vif_ascii = v.vif_ascii;
    f.length = std::to_string(v.length);
    f.tp_mod_regs = v.tp_mod_regs;
    f.force_integer32 = v.force_integer32;
    f.position = std::to_string(v.position);
    f.post_operation = v.post_operation;
    f.conv_float = v.conv_float;
    return f;
}

Result<MeterNode> node_from_fields(const NodeFields& f, const MeterNetwork& network, int editing,
                                   const MeterNode& base, const app::UiTextTable& texts) {
    const bool secondary = f.id_type == AddressKind::secondary;
    // The address of the chosen kind is range-tested; the other one is kept
    // as typed but must be a whole number in its own range too, since the
    // file stores it as a number.
    const auto primary = in_range(f.id_primary, 0, kMaxPrimary);
    const auto second = in_range(f.id_secondary, 0, kMaxSecondary);
    // The chosen kind's address is tested first, then the other one. With Secondary chosen,
    // secondary "5" and primary "abc" pass here and on the next line but fail at the primary test,
    // with the primary text.
    if (!secondary && !primary) return failure(texts, kTextPrimary);
    if (secondary && !second) return failure(texts, kTextSecondary);
    if (!primary) return failure(texts, kTextPrimary);
    if (!second) return failure(texts, kTextSecondary);
    const std::int64_t address = secondary ? *second : *primary;
    // Every other node's address() is compared regardless of its id_type, unlike
    // check_new_node_id, which compares only nodes of the same kind.
    for (std::size_t i = 0; i < network.nodes.size(); ++i) {
        if (static_cast<int>(i) == editing) continue;
        if (network.nodes[i].address() == address) return failure(texts, kTextIdUsed);
    }
    // Starting from base keeps what the panel does not edit, such as the node's variables.
    MeterNode node = base;
    node.enable = f.enable;
    node.description = f.description;
    node.id_primary = *primary;
    node.id_secondary = *second;
    node.id_type = f.id_type;
    node.send_snd_nke = f.send_snd_nke;
    node.reset_app = f.reset_app;
    node.node_state = f.node_state;
    node.ident_num = f.ident_num;
    node.bcd_to_int_in = f.bcd_to_int_in;
    node.swap_in = f.swap_in;
    node.var_list_type = f.var_list_type;
    // Reverses the +1 of node_fields: choice 1 stores 0 and choice 250 stores 249, after
    // out-of-range choices are pulled into 1..250.
    node.cut_after = std::clamp(f.cut_after_frames, 1, kMaxFrames) - 1;
    return node;
}

Result<MeterVariable> variable_from_fields(const VariableFields& f, const MeterVariable& base,
                                           const app::UiTextTable& texts) {
    const auto sto = in_range(f.sto_number, 0, kMaxStorageNumber);
    if (!sto) return failure(texts, kTextStorageNumber);
    const auto tariff = in_range(f.tariff, 0, kMaxTariff);
    if (!tariff) return failure(texts, kTextTariff);
    std::optional<std::int64_t> length = 0;
    if (f.dim == kDimVariableLength) {
        length = in_range(f.length, 0, kMaxLength);
        if (!length) return failure(texts, kTextLength);
    } else {
        // Kept as it stands while another dimension is chosen.
        length = parse_integer(trim_view(f.length)).value_or(base.length);
    }
    const auto position = in_range(f.position, kMinPosition, kMaxPosition);
    if (!position) return failure(texts, kTextPosition);
    MeterVariable v = base;
    v.enable = f.enable;
    v.desc = f.desc;
    v.type = f.type;
    v.fun_field = f.fun_field;
    v.dim = f.dim;
    v.unit = f.unit;
    v.scale = f.scale;
    v.sto_number = static_cast<std::uint32_t>(*sto);
    v.tariff = *tariff;
    v.vife = f.vife;
    v.bcd_to_int = f.bcd_to_int;
    v.swap = f.swap ? 1 : 0;
    v.vif_ascii = f.vif_ascii;
    // With another dimension chosen, any whole number got through above and unparsable text fell
    // back to base.length; this clamp bounds it, so "500" becomes 191 and "-3" becomes 0.
    v.length = static_cast<int>(std::clamp<std::int64_t>(*length, 0, kMaxLength));
    v.tp_mod_regs = f.tp_mod_regs;
    v.force_integer32 = f.force_integer32;
    v.position = static_cast<int>(*position);
    v.post_operation = f.post_operation;
    v.conv_float = f.conv_float;
    return v;
}

Result<NewNodeId> check_new_node_id(AddressKind kind, const std::string& primary, const std::string& secondary,
                                    const MeterNetwork& network, const NewNodeId& fallback,
                                    const app::UiTextTable& texts) {
    const bool is_secondary = kind == AddressKind::secondary;
    const auto address = is_secondary ? in_range(secondary, 0, kMaxSecondary) : in_range(primary, 0, kMaxPrimary);
    if (!address) return failure(texts, is_secondary ? kTextNewSecondary : kTextNewPrimary);
    // Only nodes whose id_type equals kind are compared, and an empty network never clashes.
    for (const MeterNode& node : network.nodes)
        if (node.id_type == kind && node.address() == *address) return failure(texts, kTextIdUsed);
    NewNodeId id;
    id.kind = kind;
    // The address of the other kind is parsed without a range test; text that is not a whole
    // number takes fallback's value, e.g. primary "x" with fallback 1 gives 1.
    id.primary = is_secondary ? parse_integer(trim_view(primary)).value_or(fallback.primary) : *address;
    id.secondary = is_secondary ? *address : parse_integer(trim_view(secondary)).value_or(fallback.secondary);
    return id;
}

MeterVariable copied_variable(const MeterVariable& v) {
    MeterVariable copy = v;
    // A default-constructed variable supplies the reset values, so a copy gets MeterVariable's own
    // defaults for these three fields.
    const MeterVariable defaults;
    copy.post_operation = defaults.post_operation;
    copy.conv_float = defaults.conv_float;
    copy.snmp = defaults.snmp;
    return copy;
}

MeterNode copied_node(const MeterNode& node) {
    MeterNode copy = node;
    const MeterNode defaults;
    copy.node_state_snmp = defaults.node_state_snmp;
    copy.ident_snmp = defaults.ident_snmp;
    // Each variable of the copy loses its settings the same way as a single copied variable.
    for (MeterVariable& v : copy.variables) v = copied_variable(v);
    return copy;
}

// An out-of-range node clears the whole selection; a valid node with an out-of-range variable
// keeps the node, e.g. select(0, 7) on a node with 3 variables gives 0 and -1.
void NetworkEditor::select(int node, int variable) {
    if (node < 0 || node >= static_cast<int>(network_.nodes.size())) {
        node_ = variable_ = -1;
        return;
    }
    node_ = node;
    const int count = static_cast<int>(network_.nodes[static_cast<std::size_t>(node)].variables.size());
    variable_ = variable >= 0 && variable < count ? variable : -1;
}

const MeterNode* NetworkEditor::current_node() const {
    return node_ >= 0 ? &network_.nodes[static_cast<std::size_t>(node_)] : nullptr;
}

const MeterVariable* NetworkEditor::current_variable() const {
    const MeterNode* node = current_node();
    return node && variable_ >= 0 ? &node->variables[static_cast<std::size_t>(variable_)] : nullptr;
}

namespace {

std::string node_name(const MeterNode& node) { return "node ID " + std::to_string(node.address()); }

}  // namespace

// variable_ counts from zero but the text counts from one: variable_ 1 on a node with address 5
// gives "variable 2 of node ID 5".
std::string NetworkEditor::selected_name() const {
    const MeterNode* node = current_node();
    if (!node) return "all nodes";
    if (variable_ < 0) return node_name(*node);
    return "variable " + std::to_string(variable_ + 1) + " of " + node_name(*node);
}

// Both ends are clamped to the list: with 3 nodes, before_change(3, 0) is the empty snapshot at
// the end that adding needs, and before_change(2, 5) copies only node 2.
NetworkEditor::Before NetworkEditor::before_change(std::size_t first, std::size_t count) const {
    Before before;
    before.first = std::min(first, network_.nodes.size());
    const auto from = network_.nodes.begin() + static_cast<std::ptrdiff_t>(before.first);
    before.nodes.assign(from, from + static_cast<std::ptrdiff_t>(std::min(count, network_.nodes.size() - before.first)));
    before.size = network_.nodes.size();
    before.node = node_;
    before.variable = variable_;
    return before;
}

void NetworkEditor::record_change(Before before, std::string text) {
    changed_ = true;
    // The range's new length is its old length plus the growth of the whole list: adding snapshots
    // 0 nodes at the end of 3, the list grows to 4, so after_count is 1.
    const std::size_t after_count = before.nodes.size() + network_.nodes.size() - before.size;
    const auto now = [&](std::size_t i) -> const MeterNode& { return network_.nodes[before.first + i]; };
    // Only the nodes that differ make the step.
    std::size_t head = 0;
    while (head < before.nodes.size() && head < after_count && before.nodes[head] == now(head)) ++head;
    // Equal nodes are then trimmed from the end, within what head left, so the two trims never
    // take the same node; swapping A,B into B,A trims nothing.
    std::size_t tail = 0;
    while (tail < before.nodes.size() - head && tail < after_count - head &&
           before.nodes[before.nodes.size() - 1 - tail] == now(after_count - 1 - tail))
        ++tail;
    NetworkChange change;
    change.nodes.at = before.first + head;
    change.nodes.removed.assign(std::make_move_iterator(before.nodes.begin() + static_cast<std::ptrdiff_t>(head)),
                                std::make_move_iterator(before.nodes.end() - static_cast<std::ptrdiff_t>(tail)));
    for (std::size_t i = head; i < after_count - tail; ++i) change.nodes.inserted.push_back(now(i));
    if (change.nodes.removed.empty() && change.nodes.inserted.empty()) return;
    change.node_before = before.node;
    change.variable_before = before.variable;
    change.node_after = node_;
    change.variable_after = variable_;
    // Weight is 1 plus, for every removed and inserted node, 1 and its variable count: modifying
    // one node with 3 variables weighs 1 + 4 + 4 = 9.
    std::size_t weight = 1;
    for (const auto* nodes : {&change.nodes.removed, &change.nodes.inserted})
        for (const MeterNode& node : *nodes) weight += 1 + node.variables.size();
    history_.record(std::move(text), std::move(change), weight);
}

bool NetworkEditor::undo() {
    const NetworkChange* change = history_.undo();
    if (!change) return false;
    // Takes the splice back, then restores the earlier selection through select, which drops
    // indexes that no longer fit.
    revert_splice(network_.nodes, change->nodes);
    select(change->node_before, change->variable_before);
    changed_ = true;
    return true;
}

bool NetworkEditor::redo() {
    const NetworkChange* change = history_.redo();
    if (!change) return false;
    apply_splice(network_.nodes, change->nodes);
    select(change->node_after, change->variable_after);
    changed_ = true;
    return true;
}

Status NetworkEditor::apply_node(const NodeFields& fields, bool adding, const app::UiTextTable& texts) {
    // With no node selected, a modify becomes an add.
    if (!adding && !current_node()) adding = true;
    const MeterNode base = adding ? MeterNode{} : *current_node();
    auto node = node_from_fields(fields, network_, adding ? -1 : node_, base, texts);
    if (!node) return node.failure();
    // Adding snapshots the empty range at the end of the list; modifying snapshots the one
    // selected node.
    Before before = adding ? before_change(network_.nodes.size(), 0) : before_change(static_cast<std::size_t>(node_), 1);
    const std::string name = node_name(*node);
    if (adding) {
        network_.nodes.push_back(std::move(*node));
        select(static_cast<int>(network_.nodes.size()) - 1);
    } else {
        network_.nodes[static_cast<std::size_t>(node_)] = std::move(*node);
    }
    record_change(std::move(before), (adding ? "Add " : "Modify ") + name);
    return Status::success();
}

Status NetworkEditor::apply_variable(const VariableFields& fields, bool adding, const app::UiTextTable& texts) {
    // With no selected node, nothing changes and success is returned, so the window shows no
    // message.
    if (!current_node()) return Status::success();
    if (!adding && !current_variable()) adding = true;
    const MeterVariable base = adding ? MeterVariable{} : *current_variable();
    auto variable = variable_from_fields(fields, base, texts);
    if (!variable) return variable.failure();
    Before before = before_change(static_cast<std::size_t>(node_), 1);
    auto& variables = network_.nodes[static_cast<std::size_t>(node_)].variables;
    if (adding) {
        variables.push_back(std::move(*variable));
        variable_ = static_cast<int>(variables.size()) - 1;
    } else {
        variables[static_cast<std::size_t>(variable_)] = std::move(*variable);
    }
    record_change(std::move(before), (adding ? "Add " : "Modify ") + selected_name());
    return Status::success();
}

void NetworkEditor::delete_selected() {
    // The name and snapshot are taken before deleting; with no node selected, the snapshot is the
    // whole list.
    const std::string name = selected_name();
    Before before = node_ < 0 ? before_change(0, network_.nodes.size()) : before_change(static_cast<std::size_t>(node_), 1);
    if (node_ < 0) {
        network_.nodes.clear();
    } else if (variable_ < 0) {
        network_.nodes.erase(network_.nodes.begin() + node_);
        node_ = -1;
    } else {
        auto& variables = network_.nodes[static_cast<std::size_t>(node_)].variables;
        variables.erase(variables.begin() + variable_);
    }
    // A deleted variable leaves its node selected; deleting a node or all nodes clears both
    // indexes.
    variable_ = -1;
    record_change(std::move(before), "Delete " + name);
}

bool NetworkEditor::move_selected(int step) {
    if (node_ < 0 || (step != -1 && step != 1)) return false;
    // The text is built before the move, so it names the item's old position.
    const std::string text = "Move " + selected_name() + (step < 0 ? " up" : " down");
    if (variable_ >= 0) {
        auto& variables = network_.nodes[static_cast<std::size_t>(node_)].variables;
        const int to = variable_ + step;
        if (to < 0 || to >= static_cast<int>(variables.size())) return false;
        Before before = before_change(static_cast<std::size_t>(node_), 1);
        std::swap(variables[static_cast<std::size_t>(variable_)], variables[static_cast<std::size_t>(to)]);
        variable_ = to;
        record_change(std::move(before), text);
    } else {
        const int to = node_ + step;
        if (to < 0 || to >= static_cast<int>(network_.nodes.size())) return false;
        // Two adjacent nodes are snapshotted from the lower index, so the swap is one step; moving
        // node 4 up snapshots nodes 3 and 4.
        Before before = before_change(static_cast<std::size_t>(std::min(node_, to)), 2);
        std::swap(network_.nodes[static_cast<std::size_t>(node_)], network_.nodes[static_cast<std::size_t>(to)]);
        node_ = to;
        record_change(std::move(before), text);
    }
    return true;
}

void NetworkEditor::set_selected_enabled(bool enable) {
    if (node_ < 0) return;
    MeterNode& node = network_.nodes[static_cast<std::size_t>(node_)];
    // flag refers to the selected variable's enable, else to the node's; setting the value it
    // already has records nothing.
    bool& flag = variable_ >= 0 ? node.variables[static_cast<std::size_t>(variable_)].enable : node.enable;
    if (flag == enable) return;
    Before before = before_change(static_cast<std::size_t>(node_), 1);
    flag = enable;
    record_change(std::move(before), (enable ? "Enable " : "Disable ") + selected_name());
}

Status NetworkEditor::copy_variable(const app::UiTextTable& texts) {
    if (!current_node()) return failure(texts, kTextSelectVariableFromNode);
    if (!current_variable()) return failure(texts, kTextSelectVariable);
    copied_variable_ = mbus::copied_variable(*current_variable());
    return Status::success();
}

Status NetworkEditor::paste_variable(const app::UiTextTable& texts) {
    if (!copied_variable_) return failure(texts, kTextCopyVariableFirst);
    if (!current_node()) return failure(texts, kTextSelectNodeForPaste);
    Before before = before_change(static_cast<std::size_t>(node_), 1);
    auto& variables = network_.nodes[static_cast<std::size_t>(node_)].variables;
    // The pasted variable is appended to the selected node and becomes the selection; the stored
    // copy stays for further pastes.
    variables.push_back(*copied_variable_);
    variable_ = static_cast<int>(variables.size()) - 1;
    record_change(std::move(before), "Paste " + selected_name());
    return Status::success();
}

Status NetworkEditor::copy_node(const app::UiTextTable& texts) {
    if (!current_node()) return failure(texts, kTextSelectNode);
    copied_node_ = mbus::copied_node(*current_node());
    return Status::success();
}

void NetworkEditor::paste_node(const NewNodeId& id) {
    // Without a copied node this does nothing; the id is used as given, with no range or clash
    // test here.
    if (!copied_node_) return;
    MeterNode node = *copied_node_;
    node.id_type = id.kind;
    node.id_primary = id.primary;
    node.id_secondary = id.secondary;
    Before before = before_change(network_.nodes.size(), 0);
    const std::string text = "Paste " + node_name(node);
    network_.nodes.push_back(std::move(node));
    select(static_cast<int>(network_.nodes.size()) - 1);
    record_change(std::move(before), text);
}

// Starts afresh: no selection, not changed, and an empty history, so Undo cannot reach the
// previous network; the copies are left as they were.
void NetworkEditor::reset(MeterNetwork network) {
    network_ = std::move(network);
    node_ = variable_ = -1;
    changed_ = false;
    history_.clear();
}

void NetworkEditor::replace(MeterNetwork network) {
    Before before = before_change(0, network_.nodes.size());
    network_ = std::move(network);
    // The selection stays unless its node index is past the new list's end.
    if (node_ >= static_cast<int>(network_.nodes.size())) node_ = variable_ = -1;
    record_change(std::move(before), "Change the SNMP settings");
}

}  // namespace braidor::mbus
