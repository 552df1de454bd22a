/*
 * Tests the checks that turn the node and variable windows' text fields into a MeterNode or
 * MeterVariable; the first failing check decides the text id, and its message comes from the UI
 * text table. It also tests NetworkEditor, which keeps a network, a node and variable selection, a
 * changed flag and buffers for a copied node and variable. Editor calls act on the current
 * selection, so the tests select before copying, moving or deleting. A last test pins the sizes
 * and fixed entries of the name lists.
 */
#include <gtest/gtest.h>

#include "app/ui_text.h"
#include "mbus/network_edit.h"
#include "network_test_support.h"

namespace braidor::mbus {
namespace {

using test::node;
using test::var;

// The secondary address 77 lets a primary 77 on another node be refused as a clash across address
// kinds.
MeterNode node_with_secondary() {
    MeterNode n = node(1);
    n.id_type = AddressKind::secondary;
    n.id_secondary = 77;
    return n;
}

TEST(NetworkEdit, NodeFieldsAreCheckedInTheWindowsOrder) {
    const app::UiTextTable texts;
    MeterNetwork network{{node(5), node_with_secondary()}};
    struct Case {
        const char* name;
        AddressKind kind;
        std::string primary, secondary;
        // This is the index of the node being edited, or -1 for a new node; the edited node's own
        // address does not count as a clash.
        int editing;
        int text_id;  // 0: accepted
    };
    // Primary accepts 0 to 255, in decimal or with a $ hex prefix, and secondary accepts up to
    // 99999999. Both texts are checked whatever the address kind, as the last case shows. A number
    // used by another node is refused under either kind.
    const Case cases[] = {
        {"primary 0", AddressKind::primary, "0", "1", -1, 0},
        {"primary in hexadecimal", AddressKind::primary, "$FF", "1", -1, 0},
        {"primary 256", AddressKind::primary, "256", "1", -1, 787},
        {"primary not a number", AddressKind::primary, "5a", "1", -1, 787},
        {"secondary 99999999", AddressKind::secondary, "1", "99999999", -1, 0},
        {"secondary too large", AddressKind::secondary, "1", "100000000", -1, 788},
        {"secondary 5 clashes with primary 5", AddressKind::secondary, "1", "5", -1, 789},
        {"primary 5 used", AddressKind::primary, "5", "1", -1, 789},
        {"primary 5 kept by its own node", AddressKind::primary, "5", "1", 0, 0},
        {"primary 77 clashes with secondary 77", AddressKind::primary, "77", "1", -1, 789},
        {"other field not a number", AddressKind::primary, "9", "x", -1, 788},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeFields fields;
        fields.id_type = c.kind;
        fields.id_primary = c.primary;
        fields.id_secondary = c.secondary;
        const auto made = node_from_fields(fields, network, c.editing, {}, texts);
        EXPECT_EQ(made.ok() ? 0 : made.failure().text_id, c.text_id);
        if (!made.ok()) EXPECT_EQ(made.failure().message, texts[c.text_id]);
    }
}

TEST(NetworkEdit, VariableFieldsAreCheckedInTheWindowsOrder) {
    const app::UiTextTable texts;
    struct Case {
        const char* name;
        std::string sto, tariff;
        int dim;
        std::string length, position;
        int text_id;
    };
    // Storage number takes up to 0xFFFFFFFF, tariff up to 1048575 ($100000 is 1048576), and
    // position 1 to 100. Length is limited to 191 only when dimension is 7. The tariff case also
    // has position 0 but reports 784, so the tariff is checked first.
    const Case cases[] = {
        {"all at their limits", "0xFFFFFFFF", "1048575", 7, "191", "100", 0},
        {"storage number too large", "4294967296", "0", 0, "0", "1", 783},
        {"tariff too large and position 0", "0", "$100000", 0, "0", "0", 784},
        {"length 192 with variable length", "0", "0", 7, "192", "1", 785},
        {"length ignored with another dimension", "0", "0", 2, "999", "1", 0},
        {"position 0", "0", "0", 0, "0", "0", 786},
        {"position 101", "0", "0", 0, "0", "101", 786},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VariableFields f;
        f.sto_number = c.sto;
        f.tariff = c.tariff;
        f.dim = c.dim;
        f.length = c.length;
        f.position = c.position;
        const auto made = variable_from_fields(f, {}, texts);
        EXPECT_EQ(made.ok() ? 0 : made.failure().text_id, c.text_id);
    }
    // Fields left at their defaults pass, and post_operation is carried into the variable
    // unchanged.
    VariableFields f;
    f.sto_number = "0xFFFFFFFF";
    f.post_operation = 12;
    const auto made = variable_from_fields(f, {}, texts);
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(made->sto_number, 4294967295u);
    EXPECT_EQ(made->post_operation, 12);
}

TEST(NetworkEdit, AddModifyMoveEnableAndDelete) {
    const app::UiTextTable texts;
    NetworkEditor editor;
    NodeFields n;
    n.id_primary = "5";
    n.cut_after_frames = 250;
    // apply_node with true adds a node and selects it; the frame count 250 is stored as cut_after
    // 249.
    ASSERT_TRUE(editor.apply_node(n, true, texts).ok());
    EXPECT_EQ(editor.network().nodes[0].cut_after, 249);
    EXPECT_EQ(editor.selected_node(), 0);
    VariableFields v;
    v.desc = "a";
    // With true the variable is appended to the selected node and becomes the selected variable,
    // so the later modify acts on b.
    ASSERT_TRUE(editor.apply_variable(v, true, texts).ok());
    v.desc = "b";
    ASSERT_TRUE(editor.apply_variable(v, true, texts).ok());
    EXPECT_TRUE(editor.changed());
    editor.clear_changed();

    v.desc = "B";
    // With false the selected variable is changed in place.
    ASSERT_TRUE(editor.apply_variable(v, false, texts).ok());
    EXPECT_EQ(editor.network().nodes[0].variables[1].desc, "B");
    EXPECT_TRUE(editor.move_selected(-1));
    EXPECT_EQ(editor.selected_variable(), 0);
    // Moving past the top returns false and leaves the order alone.
    EXPECT_FALSE(editor.move_selected(-1));
    EXPECT_EQ(editor.network().nodes[0].variables[0].desc, "B");
    editor.set_selected_enabled(false);
    EXPECT_FALSE(editor.network().nodes[0].variables[0].enable);

    n.id_primary = "6";
    ASSERT_TRUE(editor.apply_node(n, true, texts).ok());
    // Node 6 was added after node 5 and selected, so moving it up puts it first and leaves node 5,
    // with its two variables, at index 1.
    EXPECT_TRUE(editor.move_selected(-1));
    EXPECT_EQ(editor.network().nodes[0].id_primary, 6);
    EXPECT_EQ(editor.network().nodes[1].variables.size(), 2u);

    editor.select(1, 0);
    // Deleting a variable keeps its node selected. Deleting the node then clears the node
    // selection, and a further call empties the network.
    editor.delete_selected();
    EXPECT_EQ(editor.network().nodes[1].variables.size(), 1u);
    EXPECT_EQ(editor.selected_node(), 1);
    editor.delete_selected();
    EXPECT_EQ(editor.network().nodes.size(), 1u);
    EXPECT_EQ(editor.selected_node(), -1);
    editor.delete_selected();
    EXPECT_TRUE(editor.network().nodes.empty());

    // The variable button does nothing without a node.
    EXPECT_TRUE(editor.apply_variable(v, true, texts).ok());
    EXPECT_TRUE(editor.network().nodes.empty());
}

TEST(NetworkEdit, CopyAndPasteCarryTheCopiedFieldsOnly) {
    const app::UiTextTable texts;
    MeterNode source = node(5, {var(2, "energy")});
    source.node_state_snmp.community_name = "public";
    source.variables[0].post_operation = 3;
    source.variables[0].conv_float = true;
    source.variables[0].scale = true;
    NetworkEditor editor(MeterNetwork{{source}});

    // With nothing selected, copying a variable gives 794, pasting with nothing copied gives 796
    // and copying a node gives 795. A node without a selected variable gives 793.
    EXPECT_EQ(editor.copy_variable(texts).failure().text_id, 794);
    EXPECT_EQ(editor.paste_variable(texts).failure().text_id, 796);
    EXPECT_EQ(editor.copy_node(texts).failure().text_id, 795);
    editor.select(0);
    EXPECT_EQ(editor.copy_variable(texts).failure().text_id, 793);
    editor.select(0, 0);
    ASSERT_TRUE(editor.copy_variable(texts).ok());
    ASSERT_TRUE(editor.paste_variable(texts).ok());
    // The paste appends to the selected node; desc and scale are kept, while post_operation and
    // conv_float are reset.
    const MeterVariable& pasted = editor.network().nodes[0].variables[1];
    EXPECT_EQ(pasted.desc, "energy");
    EXPECT_TRUE(pasted.scale);
    EXPECT_EQ(pasted.post_operation, 0);
    EXPECT_FALSE(pasted.conv_float);

    ASSERT_TRUE(editor.copy_node(texts).ok());
    // Secondary 5 beside primary 5 is accepted when pasting; primary 5 is not.
    EXPECT_EQ(check_new_node_id(AddressKind::primary, "5", "1", editor.network(), {}, texts).failure().text_id, 789);
    // The paste check uses its own text ids for a bad primary (807) and a bad secondary (808), not
    // those of the node window.
    EXPECT_EQ(check_new_node_id(AddressKind::primary, "300", "1", editor.network(), {}, texts).failure().text_id,
              807);
    EXPECT_EQ(check_new_node_id(AddressKind::secondary, "1", "x", editor.network(), {}, texts).failure().text_id,
              808);
    // With the secondary kind the primary text zz is not checked, and the result's primary 9 comes
    // from the last argument rather than from the text.
    const auto id = check_new_node_id(AddressKind::secondary, "zz", "5", editor.network(), {AddressKind::primary, 9, 9},
                                      texts);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(id->primary, 9);
    editor.paste_node(*id);
    ASSERT_EQ(editor.network().nodes.size(), 2u);
    const MeterNode& copy = editor.network().nodes[1];
    EXPECT_EQ(copy.address(), 5);
    EXPECT_EQ(copy.id_type, AddressKind::secondary);
    // SNMP settings are not carried by the copied node, while its variables are.
    EXPECT_EQ(copy.node_state_snmp, SnmpItemSettings{});
    EXPECT_EQ(copy.variables.size(), 2u);

    // The copies outlive a reload of the network.
    editor.reset({});
    EXPECT_TRUE(editor.copied_node_value().has_value());
    EXPECT_TRUE(editor.copied_variable_value().has_value());
    EXPECT_FALSE(editor.changed());
}

}  // namespace
}  // namespace braidor::mbus

#include "mbus/network_lists.h"

namespace braidor::mbus {
namespace {

// The stored indexes are positions in these lists, so changing the length or order of any list
// fails here; the spaces in the checked texts are part of them.
TEST(NetworkLists, StoredIndexesMatchTheirTexts) {
    ASSERT_EQ(type_names().size(), 26u);
    EXPECT_EQ(type_names()[kTypeTimePoint], "Time Point");
    EXPECT_EQ(type_names()[kTypeVifAscii], "VIF is in ASCII");
    ASSERT_EQ(vife_names().size(), 126u);
    EXPECT_EQ(vife_names()[0], "Not Selected");
    EXPECT_EQ(vife_names()[125], "Premature end of record ");
    ASSERT_EQ(dimension_names().size(), 8u);
    EXPECT_EQ(dimension_names()[kDimVariableLength], "Variable Length");
    ASSERT_EQ(post_operation_names().size(), 13u);
    EXPECT_EQ(post_operation_names()[12], " * 1000000");
}

}  // namespace
}  // namespace braidor::mbus
