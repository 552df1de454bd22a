// The Set Communication window's rows and layout as core computes them: which
// groups and rows each variant shows for its choices, the entries' limits,
// and how collapsing a group moves what lies below it.

#include <gtest/gtest.h>

#include "params/comm_window_geometry.h"
#include "params/comm_window_rows.h"
#include "params_test_support.h"

namespace braidor::params {
namespace {

// "GB_PROFINET: KEY KEY ... / GB_Serial: KEY ..." with the rows shown.
std::string shown_rows(const ParameterSet& values, const std::set<GroupBox>& collapsed = {}) {
    // Builds "GROUP: KEY KEY / GROUP: ..." from the computed geometry; rows whose visible flag is
    // false are left out, so a collapsed group still shows its name with no keys after it.
    std::string text;
    for (const GroupGeometry& group : comm_window_geometry(values, collapsed).groups) {
        // The separator goes only between groups, never before the first one.
        text += (text.empty() ? "" : " / ") + std::string(group_name(group.box)) + ":";
        for (const RowGeometry& row : group.rows)
            if (row.visible) text += " " + std::string(row.row->key);
    }
    return text;
}

// Starts from the variant's default values and then applies the edits in order, so each case only
// states what differs from the defaults.
ParameterSet values_of(int product_code, const std::vector<test::Edit>& edits = {}) {
    ParameterSet values(test::variant(product_code));
    test::apply(values, edits);
    return values;
}

TEST(CommWindowRows, EachVariantShowsItsGroupsAndRows) {
    // The three address rows open the first group of every case below.
    const std::string head = "GB_PROFINET: PROFINET_IP PROFINET_SM PROFINET_GAT";
    // In the SNMP variants the name of station follows the address rows directly, with no port row
    // before it.
    const std::string snmp_head = head + " PROFINET_NAME_STA";
    // Products 10 and 21 share the same M-Bus group.
    const std::string mbus = "GB_MBus: Meter_Baud Meter_Par Meter_Req_Delay Meter_NS_Error_Code";
    struct Case {
        int product_code;
        std::vector<test::Edit> edits;
        std::string expected;
    };
    // For product 16 the rows cascade: map type 0 hides SNMP_VERSION; map type 1 with version 0
    // shows the version but no SNMPv3 rows; the default version shows the user and security level;
    // security level 1 adds the authority rows and level 2 adds the privacy rows as well. Product
    // 23 shows no SNMPv3 rows even at level 2, and 2004 shows only the first group.
    const Case cases[] = {
        {9, {},
         head + " PROFINET_PORT PROFINET_NAME_STA PROFINET_NB_IN PROFINET_NB_OUT"
                " / GB_Serial: SERIAL_SERIAL SERIAL_BAUDRATE SERIAL_PARITY SERIAL_DATABITS"},
        {0, {},
         head + " PROFINET_PORT PROFINET_SEND_BACK_CAN_MESS PROFINET_SEND_REPLAY_TUNNEL_PORT PROFINET_NAME_STA"
                " PROFINET_NB_IN PROFINET_NB_OUT PROFINET_ENABLE_DIAGNOSTIC PROFINET_ENABLE_MODBUS_POLLS"
                " / GB_CAN: CAN_BAUDRATE"},
        {4, {},
         head + " PROFINET_PORT PROFINET_NAME_STA MODBUS_MASTER_NB_IN MODBUS_MASTER_NB_OUT"
                " PROFINET_ENABLE_DIAGNOSTIC PROFINET_ENABLE_MODBUS_POLLS / GB_Modbus_Master: MODBUS_MASTER_SERIAL"
                " MODBUS_MASTER_BAUDRATE MODBUS_MASTER_PARITY MODBUS_MASTER_STOPBITS MODBUS_MASTER_ENABLE_MODE"
                " MODBUS_MASTER_TIMEOUT MODBUS_MASTER_CYCLICDELAY MODBUS_MASTER_ENABLE_POLL MODBUS_MASTER_CLEAR_DATA"},
        {8, {},
         head + " PROFINET_PORT PROFINET_NAME_STA PROFINET_NB_IN PROFINET_NB_OUT PROFINET_ENABLE_DIAGNOSTIC"
                " PROFINET_WHEN_NODE_IS_NOT_PRESENT PROFINET_ENABLE_CANOPEN_CMD PROFINET_ENABLE_CANOPEN_STATUS_BYTE"
                " PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC / GB_CANopen: CANopen_IDDev CANopen_BAUDRATE"
                " CANopen_Set_Operational CANopen_Network_Start CANopen_SDO_TimeOut CANopen_Sync_Enable"
                " CANopen_Enable_Restart CANopen_Enable_Reset_Data CANopen_Triggered_SDO_Enable"
                " CANopen_Triggered_SDO_Address_Input CANopen_Triggered_SDO_Address_Output CANopen_HeartBeat_Time"
                " CANopen_Reset_Data_PROFINET_Fault CANopen_Enable_ID_Baud_ProfiNet"},
        {10, {}, head + " PROFINET_PORT PROFINET_NAME_STA Working_mode PROFINET_AUTO_CALC_BYTE PROFINET_NB_OUT / " + mbus},
        // Modbus slave / SNMP: the SNMPv3 rows follow the map type, the version and the level.
        {16, {{"SNMP_MapType", "0"}},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType / GB_Modbus_Slave: MODBUS_SLAVE_SERIAL"
                     " MODBUS_SLAVE_BAUDRATE MODBUS_SLAVE_PARITY MODBUS_SLAVE_IDDEVICE MODBUS_SLAVE_SWAPBYTES"},
        {16, {{"SNMP_MapType", "1"}, {"SNMP_VERSION", "0"}},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType SNMP_VERSION / GB_Modbus_Slave: MODBUS_SLAVE_SERIAL"
                     " MODBUS_SLAVE_BAUDRATE MODBUS_SLAVE_PARITY MODBUS_SLAVE_IDDEVICE MODBUS_SLAVE_SWAPBYTES"},
        {16, {{"SNMP_MapType", "1"}, {"SNMP_VERSION", "2"}},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType SNMP_VERSION SNMP_VER3_USER SNMP_VER3_SECURITY_LEVEL"
                     " / GB_Modbus_Slave: MODBUS_SLAVE_SERIAL MODBUS_SLAVE_BAUDRATE MODBUS_SLAVE_PARITY"
                     " MODBUS_SLAVE_IDDEVICE MODBUS_SLAVE_SWAPBYTES"},
        {16, {{"SNMP_MapType", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "1"}},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType SNMP_VERSION SNMP_VER3_USER SNMP_VER3_SECURITY_LEVEL"
                     " SNMP_VER3_AUTHORITY SNMP_VER3_AUTHORITY_MODE / GB_Modbus_Slave: MODBUS_SLAVE_SERIAL"
                     " MODBUS_SLAVE_BAUDRATE MODBUS_SLAVE_PARITY MODBUS_SLAVE_IDDEVICE MODBUS_SLAVE_SWAPBYTES"},
        {16, {{"SNMP_MapType", "1"}, {"SNMP_VER3_SECURITY_LEVEL", "2"}},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType SNMP_VERSION SNMP_VER3_USER SNMP_VER3_SECURITY_LEVEL"
                     " SNMP_VER3_AUTHORITY SNMP_VER3_AUTHORITY_MODE SNMP_VER3_PRIVACY SNMP_VER3_PRIVACY_MODE"
                     " / GB_Modbus_Slave: MODBUS_SLAVE_SERIAL MODBUS_SLAVE_BAUDRATE MODBUS_SLAVE_PARITY"
                     " MODBUS_SLAVE_IDDEVICE MODBUS_SLAVE_SWAPBYTES"},
        // 18 starts with the dynamic map; it hides the tunnel options of the Modbus master.
        {18, {},
         snmp_head + " SNMP_Contact SNMP_Location SNMP_MapType SNMP_VERSION SNMP_VER3_USER SNMP_VER3_SECURITY_LEVEL"
                     " / GB_Modbus_Master: MODBUS_MASTER_SERIAL MODBUS_MASTER_BAUDRATE MODBUS_MASTER_PARITY"
                     " MODBUS_MASTER_TIMEOUT MODBUS_MASTER_CYCLICDELAY"},
        // 20: its own SNMP group below the PROFINET group, with the same cascade.
        {20, {{"SNMP_VER3_SECURITY_LEVEL", "2"}},
         head + " PROFINET_PORT PROFINET_NAME_STA PROFINET_NB_IN PROFINET_NB_OUT / GB_SNMP: SNMP_IP SNMP_SM SNMP_GAT"
                " SNMP_Name_of_Station SNMP_Contact SNMP_Location SNMP_VERSION SNMP_VER3_USER"
                " SNMP_VER3_SECURITY_LEVEL SNMP_VER3_AUTHORITY SNMP_VER3_AUTHORITY_MODE SNMP_VER3_PRIVACY"
                " SNMP_VER3_PRIVACY_MODE"},
        {21, {},
         snmp_head + " SNMP_AUX_INT_DIM SNMP_Contact SNMP_Location SNMP_VERSION SNMP_VER3_USER"
                     " SNMP_VER3_SECURITY_LEVEL SNMP_MAP / " + mbus},
        {22, {}, head + " PROFINET_PORT PROFINET_NAME_STA / GB_DMX: DMX_TYPE DMX_CHANNELS"},
        {23, {{"SNMP_VER3_SECURITY_LEVEL", "2"}},
         snmp_head + " / GB_PROFIBUS_Slave: PROFIBUS_SLAVE_ID_DEV PROFIBUS_SLAVE_BAUDRATE PROFIBUS_SLAVE_NB_IN"
                     " PROFIBUS_SLAVE_NB_OUT"},
        {12, {},
         head + " PROFINET_PORT PROFINET_NAME_STA MODBUS_TCP_Slave_NB_IN MODBUS_TCP_Slave_NB_OUT"
                " / GB_Modbus_TCP_Slave: Modbus_TCP_Slave_IP Modbus_TCP_Slave_SM Modbus_TCP_Slave_GAT"
                " Modbus_TCP_Slave_Port Modbus_TCP_Slave_READ_INPUT_REG"},
        {2004, {}, snmp_head},
    };
    // The product code goes into the failure message because the cases share one loop and several
    // use the same code.
    for (const Case& c : cases)
        EXPECT_EQ(shown_rows(values_of(c.product_code, c.edits)), c.expected) << "product code " << c.product_code;
}

TEST(CommWindowRows, LabelsFollowTheVariant) {
    const app::UiTextTable texts;
    // Looks for the key among the rows of the given product and returns "(none)" when that product
    // has no such row, as PROFINET_PORT on 16 shows.
    const auto label_of = [&](int product_code, std::string_view key) {
        for (const CommRow* row : comm_rows_of(product_code))
            if (row->key == key) return row_label(*row, texts);
        return std::string("(none)");
    };
    // The same key gets a different label depending on the variant: port on 9 but tunneling port
    // on 4 and 15.
    EXPECT_EQ(label_of(9, "PROFINET_PORT"), "Port");
    EXPECT_EQ(label_of(4, "PROFINET_PORT"), "Tunneling Port");
    EXPECT_EQ(label_of(15, "PROFINET_PORT"), "Tunneling Port");
    EXPECT_EQ(label_of(16, "PROFINET_PORT"), "(none)");
    EXPECT_EQ(label_of(9, "PROFINET_NAME_STA"), "PROFINET Name of Station");
    EXPECT_EQ(label_of(21, "PROFINET_NAME_STA"), "SNMP Name of Station");
    EXPECT_EQ(label_of(0, "PROFINET_ENABLE_MODBUS_POLLS"), "En. CAN Polls");
    EXPECT_EQ(label_of(4, "PROFINET_ENABLE_MODBUS_POLLS"), "En. Modbus Polls");
    EXPECT_EQ(label_of(6, "J1939_ID"), "Device ID");
    // Group captions come with a space on each side, and the first group's caption depends on the
    // product.
    EXPECT_EQ(group_caption(GroupBox::first, 9, texts), " PROFINET ");
    EXPECT_EQ(group_caption(GroupBox::first, 21, texts), " SNMP ");
    EXPECT_EQ(group_caption(GroupBox::serial, 9, texts), " Serial ");

    const CommRow* aux = nullptr;
    for (const CommRow* row : comm_rows_of(21))
        if (row->key == "SNMP_AUX_INT_DIM") aux = row;
    ASSERT_NE(aux, nullptr);
    // Only text 902 is set in this table, and only the second item takes it; the other two still
    // read in English, so an item keeps its English text when the table has none for it.
    app::UiTextTable translated;
    translated.set(902, "4 Octets");
    EXPECT_EQ(row_items(*aux, *test::variant(21).find("SNMP_AUX_INT_DIM"), translated),
              (std::vector<std::string>{"2 Bytes", "4 Octets", "8 Bytes"}));
}

TEST(CommWindowRows, ListsThatShowOrHideRowsLayTheWindowOutAgain) {
    // True for the lists whose value decides which rows appear, so changing them lays the window
    // out again.
    EXPECT_TRUE(changes_layout(test::variant(16), "SNMP_MapType"));
    EXPECT_TRUE(changes_layout(test::variant(16), "SNMP_VERSION"));
    EXPECT_TRUE(changes_layout(test::variant(15), "SNMP_VER3_SECURITY_LEVEL"));
    EXPECT_TRUE(changes_layout(test::variant(15), "SNMP_VER3_PRIVACY_MODE"));
    EXPECT_TRUE(changes_layout(test::variant(15), "SNMP_VER3_PRIVACY_HEX"));
    EXPECT_TRUE(changes_layout(test::variant(20), "SNMP_VER3_SECURITY_LEVEL"));
    EXPECT_FALSE(changes_layout(test::variant(9), "SERIAL_BAUDRATE"));
    // Product 23 shows no SNMPv3 rows at any version, so changing the version moves nothing.
    EXPECT_FALSE(changes_layout(test::variant(23), "SNMP_VERSION"));  // 23 shows no SNMPv3 rows
}

TEST(CommWindowRows, ThePrivacyEntryTakesTwiceAsManyInHexadecimal) {
    struct Case {
        int product_code;
        std::vector<test::Edit> edits;
        int limit;
        bool hex_box;
    };
    // The limit doubles only when the hexadecimal side box is shown and hexadecimal is ticked: 15
    // becomes 30 on product 15 and 16 becomes 32 on product 16. With DES on 15, or on 20, which
    // has no hexadecimal pass phrase, the box stays hidden and the tick changes nothing.
    const Case cases[] = {
        {15, {{"SNMP_VER3_SECURITY_LEVEL", "2"}}, 15, false},
        {15, {{"SNMP_VER3_SECURITY_LEVEL", "2"}, {"SNMP_VER3_PRIVACY_HEX", "1"}}, 15, false},  // DES: no box
        {15, {{"SNMP_VER3_PRIVACY_MODE", "1"}}, 15, true},
        {15, {{"SNMP_VER3_PRIVACY_MODE", "1"}, {"SNMP_VER3_PRIVACY_HEX", "1"}}, 30, true},
        {16, {{"SNMP_VER3_PRIVACY_MODE", "1"}}, 16, true},
        {16, {{"SNMP_VER3_PRIVACY_MODE", "1"}, {"SNMP_VER3_PRIVACY_HEX", "1"}}, 32, true},
        {20, {{"SNMP_VER3_PRIVACY_MODE", "1"}}, 15, false},  // no hexadecimal pass phrase
    };
    for (const Case& c : cases) {
        const ParameterSet values = values_of(c.product_code, c.edits);
        EXPECT_EQ(entry_limit(values, "SNMP_VER3_PRIVACY"), c.limit) << c.product_code;
        const CommRow* privacy = nullptr;
        for (const CommRow* row : comm_rows_of(c.product_code))
            if (row->key == "SNMP_VER3_PRIVACY") privacy = row;
        ASSERT_NE(privacy, nullptr);
        EXPECT_EQ(side_shown(*privacy, values), c.hex_box) << c.product_code;
    }
    // The limit depends on the variant as well as the key: the same name-of-station row allows 31
    // characters on 9 but 15 on 18.
    EXPECT_EQ(entry_limit(values_of(9), "PROFINET_NAME_STA"), 31);
    EXPECT_EQ(entry_limit(values_of(18), "PROFINET_NAME_STA"), 15);
    EXPECT_EQ(entry_limit(values_of(9), "PROFINET_NB_IN"), 0);
}

TEST(CommWindowGeometry, CollapsingTheFirstGroupMovesTheSecondUp) {
    using M = CommWindowMetrics;
    const ParameterSet values = values_of(9);
    const CommWindowGeometry open = comm_window_geometry(values, {});
    ASSERT_EQ(open.groups.size(), 2u);
    const GroupGeometry& first = open.groups[0];
    const GroupGeometry& serial = open.groups[1];
    EXPECT_EQ(open.client_width, 312);
    EXPECT_EQ(first.top, M::kFirstGroupTop);
    // Product 9's first group shows seven rows (three address rows, port, name of station, bytes
    // in and out), each 25 pixels high.
    EXPECT_EQ(first.height, M::kRowsTop + 7 * 25 + M::kBottomPadding);
    // Consecutive groups are 6 pixels apart, and the buttons sit 13 pixels below the last group.
    EXPECT_EQ(serial.top, first.top + first.height + 6);
    EXPECT_EQ(open.buttons_top, serial.top + serial.height + 13);
    EXPECT_EQ(open.client_height, open.buttons_top + M::kButtonHeight + M::kBottomMargin);

    const CommWindowGeometry collapsed = comm_window_geometry(values, {GroupBox::first});
    EXPECT_FALSE(collapsed.groups[0].expanded);
    // A collapsed group keeps only its 26-pixel header.
    EXPECT_EQ(collapsed.groups[0].height, 26);
    EXPECT_EQ(collapsed.groups[1].top, M::kFirstGroupTop + 26 + 6);
    // The window shrinks by exactly the height the collapsed group gave up, and the second group
    // rises by the same amount.
    EXPECT_EQ(collapsed.client_height, open.client_height - (first.height - 26));
    EXPECT_EQ(shown_rows(values, {GroupBox::first}),
              "GB_PROFINET: / GB_Serial: SERIAL_SERIAL SERIAL_BAUDRATE SERIAL_PARITY SERIAL_DATABITS");

    // A row that comes or goes moves the rows below it and the group below.
    const CommWindowGeometry fixed_map = comm_window_geometry(values_of(16, {{"SNMP_MapType", "0"}}), {});
    const CommWindowGeometry dynamic = comm_window_geometry(values_of(16, {{"SNMP_MapType", "1"}}), {});
    EXPECT_EQ(dynamic.groups[0].height, fixed_map.groups[0].height + 3 * 25);
    EXPECT_EQ(dynamic.groups[1].top, fixed_map.groups[1].top + 3 * 25);

    // Only the first group for 2004; controls start right of the longest label.
    const CommWindowGeometry only_first = comm_window_geometry(values_of(2004), {});
    EXPECT_EQ(only_first.groups.size(), 1u);
    // The third argument gives measured label widths, here 150 pixels for each of 20 labels.
    const CommWindowGeometry measured = comm_window_geometry(values, {}, std::vector<int>(20, 150));
    const std::vector<RowGeometry>& rows = measured.groups[0].rows;
    // A 150-pixel label before the four address octets widens the window so
    // that it keeps its gap to them; every control ends at the same right edge.
    const int control_right = measured.group_width - (M::kGroupWidth - M::kControlRight);
    // The window widens by whatever the label, a 6-pixel gap, four octets and three gaps between
    // them need beyond the usual control edge.
    EXPECT_EQ(measured.client_width, M::kClientWidth + (M::kLabelLeft + 150 + 6 + 4 * M::kOctetWidth + 3 * M::kOctetGap -
                                                        M::kControlRight));
    // Index 3 is the port row, after the three address rows.
    EXPECT_EQ(rows[3].row->key, "PROFINET_PORT");
    // Ordinary controls start 12 pixels after the widest label.
    EXPECT_EQ(rows[3].control_left, M::kLabelLeft + 150 + 12);
    EXPECT_EQ(rows[3].control_left + rows[3].control_width, control_right);
    // Address octets keep their width, right-aligned under the other controls.
    EXPECT_EQ(rows[0].control_width, M::kOctetWidth);
    EXPECT_EQ(rows[0].control_left + 4 * M::kOctetWidth + 3 * M::kOctetGap, control_right);
    // Octets are right-aligned, so their left edge can lie further right than the 6-pixel gap
    // after the label requires.
    EXPECT_GE(rows[0].control_left, M::kLabelLeft + 150 + 6);
    // Labels as short as the English ones keep the window at its own width.
    EXPECT_EQ(comm_window_geometry(values, {}, std::vector<int>(20, 100)).client_width, M::kClientWidth);
}

}  // namespace
}  // namespace braidor::params
