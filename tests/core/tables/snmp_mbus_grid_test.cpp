// The M-Bus SNMP access grid: rows generated from the network, its checks
// and what OK copies back.

#include <gtest/gtest.h>

#include "app/ui_text.h"
#include "tables/snmp_mbus_grid.h"
#include "tables/table_check.h"

namespace braidor::tables {
namespace {

// Tests turn a small meter network into the M-Bus SNMP grid and back. mbus_snmp_items flattens the
// nodes into items, and make_mbus_snmp_model lays them out as grid 0. check_table validates the
// cells, and mbus_snmp_updates reads the edited rows back as updates. apply_mbus_snmp_updates
// writes those updates into an mbus::MeterNetwork, which mbus_snmp_nodes turns back into grid
// nodes. valid builds settings that pass the checks and differ only in their description.
MbusSnmpSettings valid(const std::string& description) {
    return {"Public", true, false, 0, description, "192.168.1.10", ""};
}

// Node 0: both node items and two variables (the second disabled); node 1
// disabled; node 2 addressed by its secondary address with one variable.
std::vector<MbusSnmpNode> network() {
    // An empty description is shown as the node name followed by the item name, so this node's
    // state row reads waterNodeState and its Volume row reads waterVolume.
    MbusSnmpNode water{true, false, 5, "water", true, true, valid(""), valid("waterIdent"), {}};
    water.variables = {{true, "Volume", valid("")}, {false, "Flow", valid("flow")}};
    // Node 1 yields no rows, yet node 2 keeps its own index and shows N_ID 2 rather than 1.
    MbusSnmpNode off{false, false, 6, "off", true, false, valid("offState"), {}, {{true, "X", valid("offX")}}};
    MbusSnmpNode heat{true, true, 12345678, "heat", false, false, {}, {}, {{true, "Energy", valid("heatEnergy")}}};
    return {water, off, heat};
}

TEST(SnmpMbusGrid, RowsFollowTheNetworkOrderForEnabledItems) {
    const TableModel model = make_mbus_snmp_model(mbus_snmp_items(network()));
    // The four rows are water's node state and identification items, its enabled Volume variable
    // (Flow is off), and heat's Energy.
    ASSERT_EQ(model.row_limit(0), 4);
    using Row = std::vector<std::string>;
    // V_ID -1 marks the node state item, -2 the identification item, and 0 or more a variable
    // index; the node on a secondary address shows ID Sec instead of ID Pri.
    const Row expected[] = {
        {"0", "-1", "ID Pri : 5 - water", "Node State", "Public", "String", "Y", "N", "0", "3", "waterNodeState",
         "192.168.1.10", ""},
        {"0", "-2", "ID Pri : 5 - water", "Identification Number", "Public", "String", "Y", "N", "0", "8",
         "waterIdent", "192.168.1.10", ""},
        {"0", "0", "ID Pri : 5 - water", "Volume", "Public", "String", "Y", "N", "0", "20", "waterVolume",
         "192.168.1.10", ""},
        {"2", "0", "ID Sec : 12345678 - heat", "Energy", "Public", "String", "Y", "N", "0", "20", "heatEnergy",
         "192.168.1.10", ""},
    };
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(model.row_cells(0, row), expected[row - 1]) << row;
    EXPECT_EQ(model.used_rows(0), 4);
    // The index columns stay in the model for mbus_snmp_updates to read, but they are not shown.
    for (const char* hidden : {"N_ID", "V_ID", "On_Change"})
        EXPECT_FALSE(model.column_shown(0, model.column_index(0, hidden))) << hidden;
}

TEST(SnmpMbusGrid, ChecksStopAtTheFirstFailingRow) {
    struct Case {
        const char* what;
        const char* attribute;
        const char* value;
        const char* message;  // empty: passes
    };
    // Every case edits row 2, the identification item of node 0. A lower-case y still turns the
    // timer on, so Time 0 fails. The last case shows that the duplicate check compares row 1's
    // shown default, not its empty stored description.
    const Case cases[] = {
        {"as generated", "Mnemonic", "", ""},
        {"empty community", "Community_Name", "", ""},
        {"community with a dot", "Community_Name", "pub.lic", "Error row 2!! Community Name is not correct"},
        {"timer without time", "On_Timer", "y", "Error row 2!! Time must be between 1 and 1000000000 ms"},
        {"upper-case description", "Description", "Water", "Error row 2!! Description is not correct"},
        {"empty IP address", "IP_Address", "", "Error row 2!! IP Address must be a valid TCP IP Address"},
        {"same description as row 1", "Description", "waterNodeState", "Error!! The Descriptions must be all differents"},
    };
    app::UiTextTable texts;
    for (const Case& c : cases) {
        TableModel model = make_mbus_snmp_model(mbus_snmp_items(network()));
        model.set_cell(0, 2, model.column_index(0, c.attribute), c.value);
        const Status checked = check_table(model, texts);
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(checked) << c.what << ": " << checked.message();
        } else {
            ASSERT_FALSE(checked) << c.what;
            // rfind from position 0 can only match at the start, so the message only needs to
            // begin with the expected text.
            EXPECT_EQ(checked.message().rfind(c.message, 0), 0u) << c.what << ": " << checked.message();
        }
    }
}

TEST(SnmpMbusGrid, OkCopiesTheSettingsBackWithTheirIndexes) {
    TableModel model = make_mbus_snmp_model(mbus_snmp_items(network()));
    // Row 4 is heat's Energy, and its timer and mnemonic are edited so the update can be checked
    // field by field.
    model.set_cell(0, 4, model.column_index(0, "On_Timer"), "Y");
    model.set_cell(0, 4, model.column_index(0, "Time"), "2500");
    model.set_cell(0, 4, model.column_index(0, "Mnemonic"), "E1");
    // Row 3 keeps its timer off, so its unparsable Time must come back as timer_ms 0.
    model.set_cell(0, 3, model.column_index(0, "Time"), "soon");
    model.set_cell(0, 1, model.column_index(0, "N_ID"), "x");
    const std::vector<MbusSnmpUpdate> updates = mbus_snmp_updates(model);
    ASSERT_EQ(updates.size(), 4u);
    // An N_ID that is not a number yields no node index.
    EXPECT_FALSE(updates[0].node_id);
    EXPECT_EQ(updates[1].variable_id, kIdentItem);
    EXPECT_EQ(updates[2].settings.timer_ms, 0);
    EXPECT_EQ(updates[2].settings.description, "waterVolume");  // the shown default is stored
    EXPECT_EQ(updates[3].node_id, 2);
    EXPECT_EQ(updates[3].variable_id, 0);
    EXPECT_EQ(updates[3].settings, (MbusSnmpSettings{"Public", true, true, 2500, "heatEnergy", "192.168.1.10", "E1"}));
}

TEST(MbusSnmpGrid, SettingsGoBackOnlyToItemsTheNetworkHas) {
    mbus::MeterNetwork network;
    network.nodes.resize(1);
    network.nodes[0].variables.resize(1);
    const MbusSnmpSettings typed{"Public", true, false, 0, "d", "10.0.0.1", ""};
    // Only the first three updates fit the network. An index past the end, an empty node index and
    // a negative one are each dropped, and the network does not grow.
    apply_mbus_snmp_updates(network, {{0, kNodeStateItem, typed},
                                      {0, kIdentItem, typed},
                                      {0, 0, typed},
                                      {0, 1, typed},       // no such variable
                                      {1, 0, typed},       // no such node
                                      {std::nullopt, 0, typed},
                                      {-1, 0, typed}});
    const mbus::SnmpItemSettings expected{"Public", true, false, 0, "d", "10.0.0.1", ""};
    EXPECT_EQ(network.nodes[0].node_state_snmp, expected);
    EXPECT_EQ(network.nodes[0].ident_snmp, expected);
    EXPECT_EQ(network.nodes[0].variables[0].snmp, expected);
    ASSERT_EQ(network.nodes.size(), 1u);
    ASSERT_EQ(network.nodes[0].variables.size(), 1u);
    // And the grid sees the network as it is.
    const std::vector<MbusSnmpNode> nodes = mbus_snmp_nodes(network);
    ASSERT_EQ(nodes.size(), 1u);
    // Reading the network back gives the typed settings, field for field.
    EXPECT_EQ(nodes[0].variables[0].settings, typed);
}

}  // namespace
}  // namespace braidor::tables
