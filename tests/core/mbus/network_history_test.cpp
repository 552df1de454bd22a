// Undo and redo of the M-Bus network window's edits: sequences of node and
// variable operations on a loaded network. Undoing every step gives the
// network as loaded (with the selection of the time), redoing every step
// gives it as edited, and an edit after an undo drops the redo steps.

#include <gtest/gtest.h>

#include <functional>

#include "app/ui_text.h"
#include "mbus/network_edit.h"
#include "network_test_support.h"

namespace braidor::mbus {
namespace {

using test::node;
using test::var;

// Three nodes with primary addresses 1, 2 and 3. Node 1 holds variables a, b and c with dimensions
// 0 to 2, node 2 holds d, and node 3 holds none. Each test builds a fresh copy, so the comparisons
// after undo have an untouched network to compare against.
MeterNetwork loaded_network() {
    return MeterNetwork{{node(1, {var(0, "a"), var(1, "b"), var(2, "c")}), node(2, {var(3, "d")}), node(3)}};
}

// Node fields for apply_node that carry only a primary address and a description. The address is
// text, as the editor's form gives it.
NodeFields fields_with_address(const std::string& primary, const std::string& description = "new") {
    NodeFields f;
    f.id_primary = primary;
    f.description = description;
    return f;
}

// One edit sequence: a name for the trace, the edits run on an editor already at selection (0, 0),
// and the undo texts those edits must leave.
struct Sequence {
    const char* name;
    std::function<void(NetworkEditor&, const app::UiTextTable&)> edits;
    std::vector<std::string> texts;  // last step first
};

TEST(NetworkHistory, EverySequenceUndoesToTheLoadedNetworkAndRedoesToTheEditedOne) {
    const Sequence sequences[] = {
        {"add a node and a variable to it",
         [](NetworkEditor& e, const app::UiTextTable& t) {
             // Selecting node -1 selects no node, so apply_node with true adds a node instead of
             // changing one. The variable then goes to the new node, which the texts name as ID 9.
             e.select(-1);
             ASSERT_TRUE(e.apply_node(fields_with_address("9"), true, t));
             VariableFields v;
             v.desc = "energy";
             v.dim = 2;
             ASSERT_TRUE(e.apply_variable(v, true, t));
         },
         {"Add variable 1 of node ID 9", "Add node ID 9"}},
        {"modify a node and a variable",
         [](NetworkEditor& e, const app::UiTextTable& t) {
             e.select(1);
             // A modified node is named by its new address, 20, not by the one it had before.
             ASSERT_TRUE(e.apply_node(fields_with_address("20", "moved meter"), false, t));
             // Indices are zero-based while the texts count variables from 1. So node 0, variable
             // 2 is "variable 3 of node ID 1".
             e.select(0, 2);
             VariableFields v = variable_fields(*e.current_variable());
             v.scale = true;
             v.position = "7";
             ASSERT_TRUE(e.apply_variable(v, false, t));
         },
         {"Modify variable 3 of node ID 1", "Modify node ID 20"}},
        {"delete a variable, a node, then every node",
         [](NetworkEditor& e, const app::UiTextTable&) {
             // Variable index 1 of node ID 1 is b, "variable 2". After node ID 1 is deleted, node
             // index 1 is node ID 2. Then select(-1) makes the last delete remove every node as
             // one step.
             e.select(0, 1);
             e.delete_selected();
             e.select(1);
             e.delete_selected();
             e.select(-1);
             e.delete_selected();
         },
         {"Delete all nodes", "Delete node ID 2", "Delete variable 2 of node ID 1"}},
        {"move nodes and variables up and down",
         [](NetworkEditor& e, const app::UiTextTable&) {
             // Node ID 3 moves up twice to the top, leaving the order 3, 1, 2, so index 1 is now
             // node ID 1. A move by 5 is refused and records no step, so three texts remain.
             e.select(2);
             ASSERT_TRUE(e.move_selected(-1));
             ASSERT_TRUE(e.move_selected(-1));
             e.select(1, 0);
             ASSERT_TRUE(e.move_selected(1));
             EXPECT_FALSE(e.move_selected(5));
         },
         {"Move variable 1 of node ID 1 down", "Move node ID 3 up", "Move node ID 3 up"}},
        {"disable and enable nodes and variables",
         [](NetworkEditor& e, const app::UiTextTable&) {
             e.select(1);
             e.set_selected_enabled(false);
             e.select(0, 0);
             e.set_selected_enabled(false);
             e.set_selected_enabled(false);  // no change, no step
             // Enabling node ID 2 again is a step of its own; it does not cancel the earlier
             // disable from the history.
             e.select(1);
             e.set_selected_enabled(true);
         },
         {"Enable node ID 2", "Disable variable 1 of node ID 1", "Disable node ID 2"}},
        {"copy and paste a variable and a node",
         [](NetworkEditor& e, const app::UiTextTable& t) {
             // Variable b is copied into node index 2, node ID 3, which had no variables, so it
             // becomes variable 1 there. The node copy is pasted with secondary address 4444, the
             // ID its text shows.
             e.select(0, 1);
             ASSERT_TRUE(e.copy_variable(t));
             e.select(2);
             ASSERT_TRUE(e.paste_variable(t));
             e.select(0);
             ASSERT_TRUE(e.copy_node(t));
             e.paste_node({AddressKind::secondary, 1, 4444});
         },
         {"Paste node ID 4444", "Paste variable 1 of node ID 3"}},
        {"new SNMP settings from the access window",
         [](NetworkEditor& e, const app::UiTextTable&) {
             // A whole network handed back from another window counts as one step, however much of
             // it differs.
             MeterNetwork network = e.network();
             network.nodes[1].variables[0].snmp.community_name = "public";
             e.replace(std::move(network));
         },
         {"Change the SNMP settings"}},
    };
    const app::UiTextTable texts;
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        // Each sequence gets its own editor, so steps and selections never carry over from one
        // sequence to the next.
        NetworkEditor editor(loaded_network());
        editor.select(0, 0);
        sequence.edits(editor, texts);
        const MeterNetwork edited = editor.network();
        const std::pair<int, int> edited_selection{editor.selected_node(), editor.selected_variable()};
        // Each undo text is checked just before its undo, so the text must describe the step that
        // undo reverses.
        for (const std::string& text : sequence.texts) {
            EXPECT_EQ(editor.undo_text(), text);
            ASSERT_TRUE(editor.undo());
        }
        EXPECT_FALSE(editor.can_undo());
        EXPECT_FALSE(editor.undo());
        EXPECT_EQ(editor.network(), loaded_network());
        // Redo runs oldest step first, the reverse of the listed texts.
        for (auto text = sequence.texts.rbegin(); text != sequence.texts.rend(); ++text) {
            EXPECT_EQ(editor.redo_text(), *text);
            ASSERT_TRUE(editor.redo());
        }
        EXPECT_FALSE(editor.can_redo());
        EXPECT_EQ(editor.network(), edited);
        // Redo brings back the selection the edits ended with, as well as the network.
        EXPECT_EQ((std::pair{editor.selected_node(), editor.selected_variable()}), edited_selection);
    }
}

TEST(NetworkHistory, UndoSelectsWhatTheStepChangedAsItWasSelected) {
    const app::UiTextTable texts;
    NetworkEditor editor(loaded_network());
    editor.select(1, 0);
    editor.delete_selected();
    // Deleting the selected variable leaves no variable selected. Undo then selects node 1,
    // variable 0 again, which holds d once more.
    EXPECT_EQ(editor.selected_variable(), -1);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.selected_node(), 1);
    EXPECT_EQ(editor.selected_variable(), 0);
    EXPECT_EQ(editor.current_variable()->desc, "d");
    EXPECT_TRUE(editor.changed());  // Cancel still asks
}

TEST(NetworkHistory, AnEditAfterAnUndoDropsTheRedoStepsAndAResetForgetsAll) {
    const app::UiTextTable texts;
    NetworkEditor editor(loaded_network());
    editor.select(0);
    editor.delete_selected();
    ASSERT_TRUE(editor.undo());
    EXPECT_TRUE(editor.can_redo());
    editor.select(2);
    // Disabling node index 2 after the undo is a new step, so the delete that could have been
    // redone is gone. The network still has three nodes because the delete was undone.
    editor.set_selected_enabled(false);
    EXPECT_FALSE(editor.can_redo());
    EXPECT_EQ(editor.network().nodes.size(), 3u);

    // A refused edit is no step.
    editor.select(-1);
    // The new node would have the same primary address as the first loaded node. apply_node
    // returns false, and the newest undo text stays the disable.
    EXPECT_FALSE(editor.apply_node(fields_with_address("1"), true, texts));
    EXPECT_EQ(editor.undo_text(), "Disable node ID 3");

    // reset loads a network and clears both the undo and the redo history.
    editor.reset(loaded_network());
    EXPECT_FALSE(editor.can_undo());
    EXPECT_FALSE(editor.can_redo());
}

TEST(NetworkHistory, UndoOnALargeNetworkGivesItBackWhole) {
    // 250 nodes of 20 variables.
    MeterNetwork network;
    // 250 nodes of 20 variables make 5000 variables, so an undo that dropped or reordered any one
    // of them fails the whole-network comparison.
    for (int n = 0; n < 250; ++n) {
        MeterNode meter = node(n);
        for (int v = 0; v < 20; ++v) meter.variables.push_back(var(2, "v" + std::to_string(v)));
        network.nodes.push_back(std::move(meter));
    }
    NetworkEditor editor(network);
    // Two different steps, a variable disable and a node move down, are undone back to the network
    // as it was built.
    editor.select(100, 5);
    editor.set_selected_enabled(false);
    editor.select(120);
    ASSERT_TRUE(editor.move_selected(1));
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.network(), network);
}

}  // namespace
}  // namespace braidor::mbus
