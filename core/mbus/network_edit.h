#pragma once
// Editing an M-Bus network as the network editor does: the panel's fields
// as typed, their checks (each failure is the UI text the window shows),
// and the operations on nodes and variables: add, modify, delete, move,
// enable or disable, copy and paste. The window only binds controls to this.

#include <optional>
#include <string>

#include "common/edit_history.h"
#include "common/result.h"
#include "mbus/network_model.h"

namespace braidor::app {
class UiTextTable;
}

namespace braidor::mbus {

// The node fields of the panel. Addresses are the texts typed; the other
// fields are the controls' states. cut_after_frames is the "Cut after"
// choice N (1..250); the node stores N - 1.
struct NodeFields {
    bool enable = true;
    std::string description;
    std::string id_primary = "1";
    std::string id_secondary = "1";
    AddressKind id_type = AddressKind::primary;
    bool send_snd_nke = false;
    bool reset_app = false;
    bool node_state = false;
    bool ident_num = false;
    bool bcd_to_int_in = false;
    int swap_in = 0;
    int var_list_type = 0;
    int cut_after_frames = 1;
};

// The variable fields of the panel; the number entries as typed.
struct VariableFields {
    bool enable = true;
    std::string desc;
    int type = 0;
    int fun_field = 0;
    int dim = 0;
    int unit = 0;
    bool scale = false;
    std::string sto_number = "0";
    std::string tariff = "0";
    int vife = 0;
    bool bcd_to_int = false;
    bool swap = false;
    std::string vif_ascii;
    std::string length = "0";
    bool tp_mod_regs = false;
    bool force_integer32 = false;
    std::string position = "1";
    int post_operation = 0;
    bool conv_float = false;
};

NodeFields node_fields(const MeterNode& node);
VariableFields variable_fields(const MeterVariable& variable);

// Checks the node fields in the window's order (primary or secondary
// address range, then an address already used by another node, skipping
// the node at `editing`) and gives the node that `base` becomes.
Result<MeterNode> node_from_fields(const NodeFields& fields, const MeterNetwork& network, int editing,
                                   const MeterNode& base, const app::UiTextTable& texts);
// Checks the variable fields in the window's order (Storage Number, Tariff,
// Length with Dimension "Variable Length", Position) and gives the variable
// that `base` becomes.
Result<MeterVariable> variable_from_fields(const VariableFields& fields, const MeterVariable& base,
                                           const app::UiTextTable& texts);

struct NewNodeId {
    AddressKind kind = AddressKind::primary;
    std::int64_t primary = 1;
    std::int64_t secondary = 1;
};
// The "New Node ID" dialog's check when a copied node is pasted: the range of
// the chosen kind's address, and no node of the same kind with that address.
// The other address is kept when it is a whole number, else it takes
// `fallback`'s.
Result<NewNodeId> check_new_node_id(AddressKind kind, const std::string& primary, const std::string& secondary,
                                    const MeterNetwork& network, const NewNodeId& fallback,
                                    const app::UiTextTable& texts);

// A copied variable or node carries the fields that Copy takes: not the
// post operation, float conversion or SNMP settings.
MeterVariable copied_variable(const MeterVariable& variable);
MeterNode copied_node(const MeterNode& node);

// One step of the editor's history: the nodes it changed (a node stands for
// its variables too) and the selection before and after it.
struct NetworkChange {
    Splice<MeterNode> nodes;
    int node_before = -1;
    int variable_before = -1;
    int node_after = -1;
    int variable_after = -1;
};

// The network with the editor's selection. Every change sets `changed` and
// is one step of the history, which Undo takes back and Redo makes again
// (with the selection of the time); the history lasts until the network is
// replaced by reset().
class NetworkEditor {
public:
    explicit NetworkEditor(MeterNetwork network = {}) : network_(std::move(network)) {}

    const MeterNetwork& network() const { return network_; }
    bool changed() const { return changed_; }
    void clear_changed() { changed_ = false; }

    // Selection: a node (-1 none) and a variable of it (-1 none).
    int selected_node() const { return node_; }
    int selected_variable() const { return variable_; }
    void select(int node, int variable = -1);
    const MeterNode* current_node() const;
    const MeterVariable* current_variable() const;

    // Node button: adds a node at the end (selected afterwards) when
    // `adding`, else rewrites the selected node.
    Status apply_node(const NodeFields& fields, bool adding, const app::UiTextTable& texts);
    // Variable button: adds to the selected node when `adding`, else rewrites
    // the selected variable. Without a selected node nothing happens.
    Status apply_variable(const VariableFields& fields, bool adding, const app::UiTextTable& texts);

    // Delete Items: all nodes, the selected node, or the selected variable,
    // by the selection (the window asks first).
    void delete_selected();
    // Moves the selected variable, or else the selected node, one place up
    // (-1) or down (+1); the selection follows. False when it cannot move.
    bool move_selected(int step);
    // Enables or disables the selected variable, or else the selected node.
    void set_selected_enabled(bool enable);

    // Copy and paste; failures are the UI texts of the window.
    Status copy_variable(const app::UiTextTable& texts);
    Status paste_variable(const app::UiTextTable& texts);
    Status copy_node(const app::UiTextTable& texts);
    // Pastes the copied node under the address chosen in the "New Node ID"
    // dialog (already checked).
    void paste_node(const NewNodeId& id);

    // The copies live as long as the window and survive reloading the network.
    const std::optional<MeterVariable>& copied_variable_value() const { return copied_variable_; }
    const std::optional<MeterNode>& copied_node_value() const { return copied_node_; }
    // Replaces the network (on Show and after Import); keeps the copies.
    void reset(MeterNetwork network);
    // Takes an edited copy of the network (the SNMP settings of product code
    // 21), keeping the selection; counts as a change.
    void replace(MeterNetwork network);

    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    // The texts of the steps Undo and Redo would take ("Delete node ID 5").
    const std::string& undo_text() const { return history_.undo_text(); }
    const std::string& redo_text() const { return history_.redo_text(); }
    // False when there is no step to take back (make again). Either one
    // counts as a change.
    bool undo();
    bool redo();

private:
    struct Before {
        std::size_t first = 0;
        std::vector<MeterNode> nodes;
        std::size_t size = 0;
        int node = -1;
        int variable = -1;
    };
    // The nodes first ... first + count - 1 and the selection, before a change.
    Before before_change(std::size_t first, std::size_t count) const;
    // Records what changed since `before` as one step (nothing when nothing
    // changed) and sets `changed`.
    void record_change(Before before, std::string text);
    // "variable 2 of node ID 5", "node ID 5": the selection as step texts name it.
    std::string selected_name() const;

    // Some hundred thousand variables kept at the most (tens of megabytes):
    // deleting every node of a 250 x 20 network weighs 5000.
    EditHistory<NetworkChange> history_{1000, 200'000};
    MeterNetwork network_;
    int node_ = -1;
    int variable_ = -1;
    bool changed_ = false;
    std::optional<MeterVariable> copied_variable_;
    std::optional<MeterNode> copied_node_;
};

}  // namespace braidor::mbus
