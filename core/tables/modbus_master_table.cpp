/*
 * Describes the Modbus master table as a read grid and a write grid of requests. Each grid has
 * per-column checks plus the NPoint and last-byte rules shared through modbus_request_rules.
 * prepare fills the area limits and the SNMP map type from the parameter file. Its flag decides
 * whether Format_SNMP is shown and which window width applies. The codes in kSnmpCodes get fixed
 * 1024-byte areas.
 */
#include "tables/modbus_master_table.h"

#include <algorithm>

#include "app/ui_text.h"
#include "common/text.h"
#include "params/parameter_document.h"
#include "tables/column_builders.h"
#include "tables/modbus_request_rules.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

using sv = std::string_view;

constexpr int kSnmpCodes[] = {18, 30, 1018};
constexpr int kVersion4[] = {4};
constexpr int kVersion18[] = {18, 1018};
constexpr int kVersion25[] = {25};
constexpr int kVersion30[] = {30};
constexpr VersionOverride kVersions[] = {
    {kVersion4, "1.817"}, {kVersion18, "1.700"}, {kVersion25, "1.003"}, {kVersion30, "1.002"}};

constexpr sv kReadTypes[] = {"Coil Status", "Input Status", "Holding Register", "Input Register"};
constexpr sv kWriteTypes[] = {"Coil Status", "Holding Register"};
constexpr sv kBits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
constexpr sv kFormats[] = {"Byte",          "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",
                           "Octet String",  "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes"};

constexpr std::int64_t kPollMax = 100000000;

constexpr ModbusPage kReadPage{false, 2000, 125, 280, 284, 285, kReadAreaLimit};
constexpr ModbusPage kWritePage{true, 1968, 123, 289, 293, 294, kWriteAreaLimit};

// Each wrapper binds a page to a shared rule so that the rule fits the function slot of a
// CheckStep.
std::optional<Failure> read_npoint(const RowView& row, const app::UiTextTable& t) { return modbus_npoint_rule(kReadPage, row, t); }
std::optional<Failure> write_npoint(const RowView& row, const app::UiTextTable& t) { return modbus_npoint_rule(kWritePage, row, t); }
std::optional<Failure> read_last_byte(const RowView& row, const app::UiTextTable& t) { return modbus_last_byte_rule(kReadPage, row, t); }
std::optional<Failure> write_last_byte(const RowView& row, const app::UiTextTable& t) { return modbus_last_byte_rule(kWritePage, row, t); }

using namespace columns;

constexpr ColumnDescriptor position_list(int header, sv area, int message) {
    return limit_list(header, "Position", area, message);
}
// Format_SNMP is limited to the SNMP product codes and appears only when prepare set the format
// flag. When absent from a row, it loads as Byte.
constexpr ColumnDescriptor format_snmp(int header, int message) {
    ColumnDescriptor c = list(header, "Format_SNMP", kFormats, not_blank(message));
    c.load_default = "Byte";
    c.product_codes = kSnmpCodes;
    c.shown_when = kSnmpFormatFlag;
    return c;
}

constexpr ColumnDescriptor kReadColumns[] = {
    check_box(1849, "Enable", "Y", "Y"),
    text(256, "Slave_ID", integer(1, 247, 277)),
    list(257, "Type", kReadTypes, not_blank(278)),
    text(258, "Address", integer(0, 65535, 279)),
    text(259, "NPoint"),
    text(260, "PollTime", integer(1, kPollMax, 281)),
    text(261, "MaxError", integer(0, kPollMax, 282)),
    position_list(262, kReadAreaLimit, 283),
    list(263, "Bit", kBits),
    check_box(812, "Swap", "N"),
    check_box(951, "Swap_Word", "N"),
    format_snmp(907, 909),
    text(264, "Mnemonic"),
};
// Numbers select columns by index. The -1 steps run a rule across columns instead, so NPoint (4)
// is tested after Type and Address, and the last byte right after Position (7).
constexpr CheckStep kReadChecks[] = {
    {1}, {2}, {3}, {-1, read_npoint}, {5}, {6}, {7}, {-1, read_last_byte}, {11},
};

constexpr ColumnDescriptor kWriteColumns[] = {
    check_box(1850, "Enable", "Y", "Y"),
    text(266, "Slave_ID", integer(0, 247, 286)),
    list(267, "Type", kWriteTypes, not_blank(287)),
    text(268, "Address", integer(0, 65535, 288)),
    text(269, "NPoint"),
    text(270, "PollTime", integer(0, kPollMax, 290)),
    check_box(271, "OnChange", std::nullopt),
    text(272, "MaxError", integer(0, kPollMax, 291)),
    position_list(273, kWriteAreaLimit, 292),
    list(274, "Bit", kBits),
    check_box(813, "Swap", "N"),
    check_box(952, "Swap_Word", "N"),
    format_snmp(908, 910),
    check_box(1827, "Force_F16", "N"),
    text(275, "Mnemonic"),
};
// The order matches the read grid, but OnChange at index 6 shifts MaxError, Position and
// Format_SNMP up by one.
constexpr CheckStep kWriteChecks[] = {
    {1}, {2}, {3}, {-1, write_npoint}, {5}, {7}, {8}, {-1, write_last_byte}, {12},
};

constexpr GridDescriptor kGrids[] = {
    {"modbus-read", "Modbus_Read", "ACG_Modbus_Read", 253, 512, 1, 0, 276, 295, kReadColumns, kReadChecks, 255, {}, {}},
    {"modbus-write", "Modbus_Write", "ACG_Modbus_Write", 254, 512, 1, 0, 276, 295, kWriteColumns, kWriteChecks, 265, {}, {}},
};

bool is_snmp_code(int code) { return std::find(std::begin(kSnmpCodes), std::end(kSnmpCodes), code) != std::end(kSnmpCodes); }

void prepare(TableContext& context, const std::string& parameter_file) {
    params::ParameterDocument doc;
    const XmlLoad loaded = doc.load(parameter_file);
    const bool snmp = is_snmp_code(context.product_code);
    std::int64_t read_area = 1024, write_area = 1024, map_type = 0;
    // Non-SNMP products read both sizes from the Modbus master parameters, 512 each when missing.
    // The read area comes from NB_OUT and the write area from NB_IN.
    if (!snmp) {
        read_area = parameter_number(doc, "MODBUS_MASTER_NB_OUT", 512);
        write_area = parameter_number(doc, "MODBUS_MASTER_NB_IN", 512);
    } else if (context.product_code != 18 || loaded.state != XmlLoadState::ok) {
        map_type = 1;
    } else {
        map_type = parameter_number(doc, "SNMP_MapType", 0);
    }
    context.limits[std::string(kReadAreaLimit)] = read_area;
    context.limits[std::string(kWriteAreaLimit)] = write_area;
    context.limits[std::string(kSnmpMapTypeLimit)] = map_type;
    // Only map type 0 sets the flag, so an SNMP_MapType of 2 hides Format_SNMP just as 1 does.
    if (snmp && map_type == 0) context.flags.insert(std::string(kSnmpFormatFlag));
}

int client_width(const TableContext& context) {
    // SNMP windows are 1132 wide with the format column and 992 without it. All other products are
    // always 1020.
    if (!is_snmp_code(context.product_code)) return 1020;
    return context.flag(kSnmpFormatFlag) ? 1132 : 992;
}

const TableDescriptor kTable{
    "modbus-master",
    "EtherNetIP_to_Modbus",
    "row",
    kGrids,
    kVersions,
    prepare,
    client_width,
    WindowLayout{"TFSetAccess", 247, 248, 249, 250, 251, 252, 1825, 1826, true, 337},
    nullptr,
};

}  // namespace

const TableDescriptor& modbus_master_table() { return kTable; }

}  // namespace braidor::tables
