// The Set Communication window's rows, group by group. A row belongs to a
// variant's window when the variant has its field and shows it (see the
// parameter layout table); only, hidden_for and the choices refine that.

#include "params/comm_window_rows.h"

#include <algorithm>
#include <map>

#include "app/variant.h"

#include "params/variant_families.h"
#include "params/variant_parameters.h"

namespace braidor::params {
namespace {

using SV = std::string_view;
using C = RowControl;

// Builds a row from one control kind, key and label number. The modifiers below take a row by
// value and return the changed copy, so they can be nested around these builders inside the
// constexpr table.
constexpr CommRow entry(SV key, int label) { return {.control = C::entry, .key = key, .label = label}; }
constexpr CommRow list(SV key, int label) { return {.control = C::list, .key = key, .label = label}; }
constexpr CommRow check(SV key, int label) { return {.control = C::check, .key = key, .label = label}; }
// The check box's flag goes in key and the entry's field in entry_key; row_keys returns them in
// that order.
constexpr CommRow check_entry(SV flag, SV key, int label) {
    return {.control = C::check_entry, .key = flag, .entry_key = key, .label = label};
}
// The key is a stem: the row edits stem1..stem4, and primary_key tests stem1 to decide whether a
// variant has the row.
constexpr CommRow octets(SV stem, int label) { return {.control = C::octets, .key = stem, .label = label}; }
// Here entry_key is the enable flag, listed before the four octets by row_keys; for example
// "PROFINET_GAT" gives PROFINET_EN_GAT, then PROFINET_GAT1..PROFINET_GAT4.
constexpr CommRow gateway(SV stem, SV flag, int label) {
    return {.control = C::gateway, .key = stem, .entry_key = flag, .label = label};
}
// build_rows drops the row for every product code not in codes; an empty span restricts nothing.
constexpr CommRow only(CommRow row, std::span<const int> codes) {
    row.only = codes;
    return row;
}
// build_rows drops the row for each listed code. Paired with only on the same span, as
// PROFINET_PORT is, exactly one of two labels is kept for a field.
constexpr CommRow hidden_for(CommRow row, std::span<const int> codes) {
    row.hidden_for = codes;
    return row;
}
// Unlike only and hidden_for, these conditions are tested each time the window is laid out,
// through row_shown, so the row can come and go with the user's choices.
constexpr CommRow when(CommRow row, std::span<const ShowWhen> conditions) {
    row.when = conditions;
    return row;
}
// A label of -1 makes row_label return this text instead of a UI text, and estimated_width counts
// its characters instead of assuming 24.
constexpr CommRow fixed_label(CommRow row, SV text) {
    row.label = -1;
    row.fixed_label = text;
    return row;
}

constexpr int kCode0[] = {0};
constexpr int kCode23[] = {23};
// UI text numbers for the list's items by position; row_items uses them in place of the field's
// own item strings.
constexpr int kVersionItems[] = {981, 982, 983};
constexpr int kAuxIntDimItems[] = {901, 902, 903};
constexpr int kWorkingModeItems[] = {95, 96};

// The SNMPv3 cascade: the version list while the map is dynamic (where the
// variant lets the user choose the map), the user and level with version 3,
// authority with a level above "NoAuth NoPriv", privacy with "Auth Priv".
constexpr int kVersion3 = 2, kNoAuthNoPriv = 0, kAuthPriv = 2, kDynamicMap = 1, kAes = 1;
// Each condition names a field and an item; a third member of false inverts the test, so
// kAuthorityRows holds while the security level is anything but kNoAuthNoPriv (0), that is 1 or 2.
constexpr ShowWhen kDynamic[] = {{"SNMP_MapType", kDynamicMap}};
constexpr ShowWhen kVersion3Rows[] = {{"SNMP_MapType", kDynamicMap}, {"SNMP_VERSION", kVersion3}};
constexpr ShowWhen kAuthorityRows[] = {{"SNMP_MapType", kDynamicMap},
                                       {"SNMP_VERSION", kVersion3},
                                       {"SNMP_VER3_SECURITY_LEVEL", kNoAuthNoPriv, false}};
constexpr ShowWhen kPrivacyRows[] = {{"SNMP_MapType", kDynamicMap},
                                     {"SNMP_VERSION", kVersion3},
                                     {"SNMP_VER3_SECURITY_LEVEL", kAuthPriv}};
// The privacy row's side check box appears only while the privacy mode list has item kAes (1)
// selected.
constexpr ShowWhen kAesMode[] = {{"SNMP_VER3_PRIVACY_MODE", kAes}};

// The side check box sits beside the entry; while it is shown and checked, entry_limit allows
// twice the field's maximum length.
constexpr CommRow privacy_row() {
    CommRow row = when(entry("SNMP_VER3_PRIVACY", 988), kPrivacyRows);
    row.side_key = "SNMP_VER3_PRIVACY_HEX";
    row.side_label = 1800;
    row.side_when = kAesMode;
    return row;
}
// The version list appears only while the map type is dynamic, and shows its three items with UI
// texts 981..983.
constexpr CommRow version_row() {
    CommRow row = when(list("SNMP_VERSION", 980), kDynamic);
    row.item_texts = kVersionItems;
    return row;
}
constexpr CommRow aux_int_dim_row() {
    CommRow row = list("SNMP_AUX_INT_DIM", 900);
    row.item_texts = kAuxIntDimItems;
    return row;
}
constexpr CommRow working_mode_row() {
    return {.control = C::radio_pair, .key = "Working_mode", .label = 94, .item_pair = kWorkingModeItems};
}
// A second label line makes the row 40 pixels high and puts its entry below the label instead of
// in the label column.
constexpr CommRow node_state_row() {
    CommRow row = entry("Meter_NS_Error_Code", 147);
    row.label_line2 = 148;
    return row;
}
constexpr CommRow triggered_address(SV key, int label) {
    CommRow row = entry(key, label);
    row.swallows_dot = true;
    return row;
}

// Table order is the display order inside each group. A variant gets only the rows whose primary
// field it has and shows, so fields sharing a label, such as the several input byte counts with
// text 97, do not appear together unless a variant shows several of them.
constexpr CommRow kRows[] = {
    // ---- first group (and the SNMP group of product code 20) ----
    octets("PROFINET_IP", 89),
    octets("PROFINET_SM", 90),
    gateway("PROFINET_GAT", "PROFINET_EN_GAT", 91),
    only(entry("PROFINET_PORT", 151), kTunnelVariants),
    hidden_for(entry("PROFINET_PORT", 92), kTunnelVariants),
    check("PROFINET_SEND_BACK_CAN_MESS", 861),
    check("PROFINET_SEND_REPLAY_TUNNEL_PORT", 862),
    hidden_for(entry("PROFINET_NAME_STA", 93), kSnmpAgentVariants),
    only(entry("PROFINET_NAME_STA", 864), kSnmpAgentVariants),
    working_mode_row(),
    check("PROFINET_AUTO_CALC_BYTE", 857),
    entry("PROFINET_NB_IN", 97),
    entry("MODBUS_MASTER_NB_IN", 97),
    entry("MODBUS_SLAVE_NB_IN", 97),
    entry("MODBUS_TCP_MASTER_NB_IN", 97),
    entry("MODBUS_TCP_Slave_NB_IN", 97),
    entry("PROFINET_NB_OUT", 98),
    entry("MODBUS_MASTER_NB_OUT", 98),
    entry("MODBUS_SLAVE_NB_OUT", 98),
    entry("MODBUS_TCP_MASTER_NB_OUT", 98),
    entry("MODBUS_TCP_Slave_NB_OUT", 98),
    check_entry("PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS", 711),
    hidden_for(check_entry("PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS", 957), kCode0),
    only(check_entry("PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS", 1838), kCode0),
    entry("PROFINET_WHEN_NODE_IS_NOT_PRESENT", 1858),
    check_entry("PROFINET_ENABLE_CANOPEN_CMD", "PROFINET_CANOPEN_CMD_INDEX", 974),
    check_entry("PROFINET_ENABLE_CANOPEN_STATUS_BYTE", "PROFINET_CANOPEN_STATUS_BYTE", 1853),
    check_entry("PROFINET_ENABLE_CANOPEN_TIMEOUT_SYNC", "PROFINET_CANOPEN_TIMEOUT_SYNC", 1855),
    aux_int_dim_row(),
    octets("SNMP_IP", 918),
    octets("SNMP_SM", 919),
    gateway("SNMP_GAT", "SNMP_EN_GAT", 920),
    entry("SNMP_Name_of_Station", 864),
    entry("SNMP_Contact", 964),
    entry("SNMP_Location", 965),
    fixed_label(list("SNMP_MapType", -1), "Map Type"),
    hidden_for(version_row(), kCode23),
    hidden_for(when(entry("SNMP_VER3_USER", 984), kVersion3Rows), kCode23),
    hidden_for(when(list("SNMP_VER3_SECURITY_LEVEL", 985), kVersion3Rows), kCode23),
    hidden_for(when(entry("SNMP_VER3_AUTHORITY", 986), kAuthorityRows), kCode23),
    hidden_for(when(list("SNMP_VER3_AUTHORITY_MODE", 987), kAuthorityRows), kCode23),
    hidden_for(privacy_row(), kCode23),
    hidden_for(when(list("SNMP_VER3_PRIVACY_MODE", 989), kPrivacyRows), kCode23),
    list("SNMP_MAP", 1837),

    // ---- Serial ----
    list("SERIAL_SERIAL", 140),
    list("SERIAL_BAUDRATE", 141),
    list("SERIAL_PARITY", 142),
    list("SERIAL_DATABITS", 1833),
    // ---- CAN ----
    list("CAN_BAUDRATE", 100),
    // ---- DeviceNet master and slave ----
    entry("DNETM_ID_DEV", 102),
    list("DNETM_BAUDRATE", 103),
    entry("DNETS_ID_DEV", 105),
    list("DNETS_BAUDRATE", 106),
    entry("DNETS_NB_IN", 107),
    entry("DNETS_NB_OUT", 108),
    // ---- PROFIBUS slave ----
    entry("PROFIBUS_SLAVE_ID_DEV", 110),
    list("PROFIBUS_SLAVE_BAUDRATE", 111),
    entry("PROFIBUS_SLAVE_NB_IN", 112),
    entry("PROFIBUS_SLAVE_NB_OUT", 113),
    check("PROFIBUS_SLAVE_RESET_DATA", 970),
    // ---- Modbus master ----
    list("MODBUS_MASTER_SERIAL", 115),
    list("MODBUS_MASTER_BAUDRATE", 116),
    list("MODBUS_MASTER_PARITY", 117),
    list("MODBUS_MASTER_STOPBITS", 959),
    list("MODBUS_MASTER_ENABLE_MODE", 1852),
    entry("MODBUS_MASTER_TIMEOUT", 118),
    entry("MODBUS_MASTER_CYCLICDELAY", 119),
    check("MODBUS_MASTER_ENABLE_POLL", 966),
    check("MODBUS_MASTER_CLEAR_DATA", 1835),
    // ---- Modbus slave ----
    list("MODBUS_SLAVE_SERIAL", 121),
    list("MODBUS_SLAVE_BAUDRATE", 122),
    list("MODBUS_SLAVE_PARITY", 123),
    list("MODBUS_SLAVE_STOPBITS", 1829),
    entry("MODBUS_SLAVE_IDDEVICE", 124),
    check("MODBUS_SLAVE_READ_INPUT_REG", 968),
    check("MODBUS_SLAVE_SWAPBYTES", 1804),
    // ---- NMEA 2000 ----
    list("NMEA2000_BAUDRATE", 126),
    entry("NMEA2000_TIMEOUT", 127),
    check("NMEA2000_PEER_TO_PEER", 128),
    // ---- J1939 ----
    list("J1939_BAUDRATE", 130),
    entry("J1939_TIMEOUT", 131),
    check("J1939_PEER_TO_PEER", 132),
    fixed_label(entry("J1939_ID", -1), "Device ID"),
    fixed_label(check_entry("J1939_EN_NOT_STANDARD_CANCEL_DATA", "J1939_NOT_STANDARD_CANCEL_DATA_VALUE", -1),
                "Enable Not Standard Cancel Data"),
    check("J1939_EN_WHEN_PROFINET_OK", 1861),
    // ---- CANopen ----
    entry("CANopen_IDDev", 134),
    list("CANopen_BAUDRATE", 135),
    check("CANopen_Set_Operational", 136),
    check_entry("CANopen_Network_Start", "CANopen_Delay", 137),
    entry("CANopen_SDO_TimeOut", 138),
    check_entry("CANopen_Sync_Enable", "CANopen_Sync_Time", 904),
    check("CANopen_Enable_Restart", 975),
    check("CANopen_Enable_Reset_Data", 977),
    check("CANopen_Triggered_SDO_Enable", 990),
    triggered_address("CANopen_Triggered_SDO_Address_Input", 991),
    triggered_address("CANopen_Triggered_SDO_Address_Output", 992),
    entry("CANopen_HeartBeat_Time", 1831),
    check("CANopen_Reset_Data_PROFINET_Fault", 1844),
    check_entry("CANopen_Enable_ID_Baud_ProfiNet", "CANopen_ID_Baud_ProfiNet", 1847),
    // ---- M-Bus ----
    list("Meter_Baud", 144),
    list("Meter_Par", 145),
    entry("Meter_Req_Delay", 146),
    node_state_row(),
    // ---- Modbus TCP master ----
    octets("Modbus_TCP_Master_IP", 713),
    octets("Modbus_TCP_Master_SM", 714),
    gateway("Modbus_TCP_Master_GAT", "Modbus_TCP_Master_EN_GAT", 715),
    entry("Modbus_TCP_Master_TimeOut", 647),
    entry("Modbus_TCP_Master_Cyclic", 648),
    // ---- Modbus TCP slave ----
    octets("Modbus_TCP_Slave_IP", 716),
    octets("Modbus_TCP_Slave_SM", 717),
    gateway("Modbus_TCP_Slave_GAT", "Modbus_TCP_Slave_EN_GAT", 718),
    entry("Modbus_TCP_Slave_Port", 650),
    check("Modbus_TCP_Slave_READ_INPUT_REG", 969),
    check("Modbus_TCP_Slave_SWAPBYTES", 1828),
    // ---- EtherNet/IP ----
    octets("EtherNetIP_IP", 881),
    octets("EtherNetIP_SM", 882),
    gateway("EtherNetIP_GAT", "EtherNetIP_EN_GAT", 883),
    entry("EtherNetIP_PORT", 884),
    entry("EtherNetIP_Num_Byte_In", 1840),
    entry("EtherNetIP_Num_Byte_Out", 1841),
    // ---- DMX ----
    list("DMX_TYPE", 950),
    entry("DMX_CHANNELS", 938),
    // ---- Ethernet ----
    octets("Ethernet_IP", 1806),
    octets("Ethernet_SM", 1807),
    gateway("Ethernet_GAT", "Ethernet_EN_GAT", 1808),
    entry("Ethernet_TCP_Port", 1809),
    entry("Ethernet_UDP_Port", 1810),
};

// Ties a group box to its name and to the UI text number of its caption.
struct GroupText {
    GroupBox box;
    std::string_view name;
    int caption;
};
constexpr GroupText kGroups[] = {
    {GroupBox::first, "GB_PROFINET", 88},
    {GroupBox::serial, "GB_Serial", 139},
    {GroupBox::can, "GB_CAN", 99},
    {GroupBox::dnet_master, "GB_DNET_Master", 101},
    {GroupBox::dnet_slave, "GB_DNET_Slave", 104},
    {GroupBox::profibus_slave, "GB_PROFIBUS_Slave", 109},
    {GroupBox::modbus_master, "GB_Modbus_Master", 114},
    {GroupBox::modbus_slave, "GB_Modbus_Slave", 120},
    {GroupBox::nmea2000, "GB_NMEA2000", 125},
    {GroupBox::j1939, "GB_J1939", 129},
    {GroupBox::canopen, "GB_CANopen", 133},
    {GroupBox::mbus, "GB_MBus", 143},
    {GroupBox::modbus_tcp_master, "GB_Modbus_TCP_Master", 646},
    {GroupBox::modbus_tcp_slave, "GB_Modbus_TCP_Slave", 649},
    {GroupBox::ethernet_ip, "GB_EtherNetIP", 880},
    {GroupBox::snmp, "GB_SNMP", 917},
    {GroupBox::dmx, "GB_DMX", 937},
    {GroupBox::ethernet, "GB_Ethernet", 1805},
};
// Replaces caption 88 on the first group for SNMP agent variants.
constexpr int kSnmpFirstGroupCaption = 863;

// An empty span contains nothing, so an empty hidden_for hides no row.
bool contains(std::span<const int> codes, int code) { return std::ranges::find(codes, code) != codes.end(); }

// The field that decides whether the row belongs to a variant.
std::string primary_key(const CommRow& row) {
    if (row.control == C::octets || row.control == C::gateway) return std::string(row.key) + "1";
    return std::string(row.key);
}

// False both when the variant lacks the field and when it has it but does not show it.
bool field_shown(const VariantParameters& variant, std::string_view key) {
    const KeyDescriptor* field = variant.find(key);
    return field != nullptr && field->shown;
}

// A condition on a field the variant does not show is skipped rather than failed, so a variant
// without SNMP_MapType is judged on its other conditions alone. An empty list always holds.
bool conditions_hold(std::span<const ShowWhen> conditions, const ParameterSet& values) {
    for (const ShowWhen& condition : conditions) {
        if (!field_shown(values.variant(), condition.key)) continue;
        // With equal set, the selected item must match; with equal cleared, it must differ.
        if ((values.item(condition.key) == condition.item) != condition.equal) return false;
    }
    return true;
}

}  // namespace

// The whole table, unfiltered by variant.
std::span<const CommRow> comm_rows() { return kRows; }

namespace {

// Filters kRows for one variant: primary field shown, then only, then hidden_for. An unknown
// product code yields no rows.
std::vector<const CommRow*> build_rows(int product_code) {
    std::vector<const CommRow*> rows;
    const VariantParameters* variant = variant_parameters(product_code);
    if (variant == nullptr) return rows;
    for (const CommRow& row : kRows) {
        if (!field_shown(*variant, primary_key(row))) continue;
        if (!row.only.empty() && !contains(row.only, product_code)) continue;
        if (contains(row.hidden_for, product_code)) continue;
        rows.push_back(&row);
    }
    // First group above the second, each in table order.
    std::stable_partition(rows.begin(), rows.end(),
                          [variant](const CommRow* row) { return row_box(*row, *variant) == GroupBox::first; });
    return rows;
}

}  // namespace

// The map is built on first call, once per code from app::product_codes, and lives until exit, so
// the returned reference and its pointers into kRows stay valid. Any other code gets the shared
// empty vector.
const std::vector<const CommRow*>& comm_rows_of(int product_code) {
    static const std::vector<const CommRow*> none;
    static const std::map<int, std::vector<const CommRow*>> all = [] {
        std::map<int, std::vector<const CommRow*>> built;
        for (const int code : app::product_codes()) built.emplace(code, build_rows(code));
        return built;
    }();
    const auto found = all.find(product_code);
    return found == all.end() ? none : found->second;
}

// A variant that lacks the row's primary field puts it in the first group.
GroupBox row_box(const CommRow& row, const VariantParameters& variant) {
    const KeyDescriptor* field = variant.find(primary_key(row));
    return field ? field->box : GroupBox::first;
}

// Keys a row edits, e.g. octets "SNMP_IP" gives SNMP_IP1..SNMP_IP4; a side key, when present,
// comes last.
std::vector<std::string> row_keys(const CommRow& row) {
    std::vector<std::string> keys;
    const std::string stem(row.key);
    switch (row.control) {
    case C::octets:
        for (int i = 1; i <= 4; ++i) keys.push_back(stem + std::to_string(i));
        break;
    case C::gateway:
        keys.emplace_back(row.entry_key);
        for (int i = 1; i <= 4; ++i) keys.push_back(stem + std::to_string(i));
        break;
    case C::check_entry:
        keys.push_back(stem);
        keys.emplace_back(row.entry_key);
        break;
    default:
        keys.push_back(stem);
    }
    if (!row.side_key.empty()) keys.emplace_back(row.side_key);
    return keys;
}

// Only the display-time conditions; variant membership was settled by build_rows.
bool row_shown(const CommRow& row, const ParameterSet& values) { return conditions_hold(row.when, values); }

// The side box also needs its field present in the values, so a variant without
// SNMP_VER3_PRIVACY_HEX never shows it.
bool side_shown(const CommRow& row, const ParameterSet& values) {
    return !row.side_key.empty() && values.has(row.side_key) && conditions_hold(row.side_when, values);
}

// True when changing this field can show or hide a row or side box, because it is a side key or is
// tested in any when or side_when list of the variant's rows; fields the variant does not show
// never count.
bool changes_layout(const VariantParameters& variant, std::string_view key) {
    if (!field_shown(variant, key)) return false;
    for (const CommRow* row : comm_rows_of(variant.product_code())) {
        if (row->side_key == key) return true;
        for (const auto conditions : {row->when, row->side_when})
            for (const ShowWhen& condition : conditions)
                if (condition.key == key) return true;
    }
    return false;
}

// An unknown key gives 0. The first row whose key matches, with its side box shown and checked,
// doubles the limit: a maximum length of 32 becomes 64.
int entry_limit(const ParameterSet& values, std::string_view key) {
    const KeyDescriptor* field = values.variant().find(key);
    if (field == nullptr) return 0;
    for (const CommRow* row : comm_rows_of(values.product_code()))
        if (row->key == key && side_shown(*row, values) && values.flag(row->side_key)) return 2 * field->max_length;
    return field->max_length;
}

std::string row_label(const CommRow& row, const app::UiTextTable& texts) {
    return row.label >= 0 ? texts[row.label] : std::string(row.fixed_label);
}

// The item count comes from the field; a shorter item_texts falls back to the field's own strings
// for the rest, and extra texts are ignored.
std::vector<std::string> row_items(const CommRow& row, const KeyDescriptor& field, const app::UiTextTable& texts) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < field.items.size(); ++i)
        items.push_back(i < row.item_texts.size() ? texts[row.item_texts[i]] : std::string(field.items[i]));
    return items;
}

// An SNMP agent variant's first group takes the SNMP caption; a box not in kGroups gets an empty
// caption.
std::string group_caption(GroupBox box, int product_code, const app::UiTextTable& texts) {
    if (box == GroupBox::first && is_snmp_agent_variant(product_code)) return texts[kSnmpFirstGroupCaption];
    for (const GroupText& group : kGroups)
        if (group.box == box) return texts[group.caption];
    return {};
}

// An empty name for a box not in kGroups.
std::string_view group_name(GroupBox box) {
    for (const GroupText& group : kGroups)
        if (group.box == box) return group.name;
    return {};
}

}  // namespace braidor::params
