/*
 * Describes the Modbus TCP master access table as a read-request grid and a write-request grid,
 * each a column list plus an ordered list of check steps. Steps marked -1 call a row rule instead
 * of naming a column. These rules pass the page's limits and message numbers, from kReadPage or
 * kWritePage, to the shared NPoint and last-byte rules. prepare stores the data area sizes, which
 * the Position lists and the last-byte rule look up by key, and the flag that shows Format_SNMP;
 * client_width follows that flag.
 */
#include "tables/modbus_tcp_master_table.h"

#include "app/ui_text.h"
#include "common/text.h"
#include "params/parameter_document.h"
#include "tables/column_builders.h"
#include "tables/modbus_request_rules.h"
#include "tables/value_ops.h"

namespace braidor::tables {
namespace {

using namespace columns;

// Format_SNMP is tied to product code 19, the same code for which prepare reads SNMP_MapType and
// may set the flag that shows the column.
constexpr int kSnmpCodes[] = {19};
constexpr int kVersion11[] = {11};
constexpr int kVersion19[] = {19};
constexpr VersionOverride kVersions[] = {{kVersion11, "1.205"}, {kVersion19, "1.506"}};

constexpr sv kReadTypes[] = {"Coil Status", "Input Status", "Holding Register", "Input Register"};
constexpr sv kWriteTypes[] = {"Coil Status", "Holding Register"};
constexpr sv kBits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
constexpr sv kFormats[] = {"Byte",
                           "Int 1 byte",
                           "Int 2 bytes",
                           "Int 4 bytes",
                           "Int 8 bytes",
                           "Octet String",
                           "Float to Int 1 byte",
                           "Float to Int 2 bytes",
                           "Float to Int 4 bytes",
                           "Float to Int 8 bytes"};

constexpr std::int64_t kPollMax = 100000000;

// Read page: bit types may ask for up to 2000 points and register types up to 125, and the last
// byte must fit the size stored under kTcpReadAreaLimit.
constexpr ModbusPage kReadPage{false, 2000, 125, 693, 697, 698, kTcpReadAreaLimit};
// Write page: at most 1968 bits and 123 registers, and only Coil Status counts as a bit type.
constexpr ModbusPage kWritePage{true, 1968, 123, 704, 708, 709, kTcpWriteAreaLimit};

// A dotted address of four parts, each 0 ... 255.
std::optional<Failure> ip_rule(int message, const RowView& row, const app::UiTextTable& texts) {
    // The cell is trimmed before parsing, so surrounding spaces pass. An error from the parser
    // gives the page's own message, 688 for reads and 699 for writes.
    if (!parse_ip_address(trim_view(row.cell("IP_Address"))).error) return std::nullopt;
    return Failure{message, texts[message]};
}

std::optional<Failure> read_ip(const RowView& row, const app::UiTextTable& t) { return ip_rule(688, row, t); }
std::optional<Failure> write_ip(const RowView& row, const app::UiTextTable& t) { return ip_rule(699, row, t); }
std::optional<Failure> read_npoint(const RowView& row, const app::UiTextTable& t) { return modbus_npoint_rule(kReadPage, row, t); }
std::optional<Failure> write_npoint(const RowView& row, const app::UiTextTable& t) { return modbus_npoint_rule(kWritePage, row, t); }
std::optional<Failure> read_last_byte(const RowView& row, const app::UiTextTable& t) { return modbus_last_byte_rule(kReadPage, row, t); }
std::optional<Failure> write_last_byte(const RowView& row, const app::UiTextTable& t) { return modbus_last_byte_rule(kWritePage, row, t); }

// A list column whose blank values fail with the given message and whose load default is "Byte".
// It is limited to kSnmpCodes and shown only while kTcpSnmpFormatFlag is among the context's
// flags.
constexpr ColumnDescriptor format_snmp(int header, int message) {
    ColumnDescriptor c = list(header, "Format_SNMP", kFormats, not_blank(message));
    c.load_default = "Byte";
    c.product_codes = kSnmpCodes;
    c.shown_when = kTcpSnmpFormatFlag;
    return c;
}

// NPoint has no range of its own because its limit depends on Type; the read_npoint step checks
// it.
constexpr ColumnDescriptor kReadColumns[] = {
    wide_text(663, "IP_Address", 15),                      // 0
    text(664, "Port", integer(0, 65535, 689)),             // 1
    text(665, "Slave_ID", integer(0, 255, 690)),           // 2
    list(666, "Type", kReadTypes, not_blank(691)),         // 3
    text(667, "Address", integer(0, 65535, 692)),          // 4
    text(668, "NPoint"),                                   // 5
    text(669, "PollTime", integer(1, kPollMax, 694)),      // 6
    text(670, "MaxError", integer(0, kPollMax, 695)),      // 7
    limit_list(671, "Position", kTcpReadAreaLimit, 696),   // 8
    list(672, "Bit", kBits),                               // 9
    check_box(911, "Swap", "N"),                           // 10
    check_box(953, "Swap_Word", "N"),                      // 11
    format_snmp(913, 915),                                 // 12
    text(673, "Mnemonic"),                                 // 13
};
// NPoint is checked only after Type. The last-byte rule comes after the steps for Type, Address,
// NPoint and Position.
constexpr CheckStep kReadChecks[] = {
    {-1, read_ip}, {1}, {2}, {3}, {4}, {-1, read_npoint}, {6}, {7}, {8}, {-1, read_last_byte}, {12},
};

// Unlike reads, PollTime may be 0 here. OnChange has no step, so MaxError and Position are steps 8
// and 9.
constexpr ColumnDescriptor kWriteColumns[] = {
    wide_text(675, "IP_Address", 15),                      // 0
    text(676, "Port", integer(0, 65535, 700)),             // 1
    text(677, "Slave_ID", integer(0, 255, 701)),           // 2
    list(678, "Type", kWriteTypes, not_blank(702)),        // 3
    text(679, "Address", integer(0, 65535, 703)),          // 4
    text(680, "NPoint"),                                   // 5
    text(681, "PollTime", integer(0, kPollMax, 705)),      // 6
    check_box(682, "OnChange", std::nullopt),              // 7
    text(683, "MaxError", integer(0, kPollMax, 706)),      // 8
    limit_list(684, "Position", kTcpWriteAreaLimit, 707),  // 9
    list(685, "Bit", kBits),                               // 10
    check_box(912, "Swap", "N"),                           // 11
    check_box(954, "Swap_Word", "N"),                      // 12
    format_snmp(914, 916),                                 // 13
    check_box(1851, "Force_F16", "N"),                     // 14
    text(686, "Mnemonic"),                                 // 15
};
constexpr CheckStep kWriteChecks[] = {
    {-1, write_ip}, {1}, {2}, {3}, {4}, {-1, write_npoint}, {6}, {8}, {9}, {-1, write_last_byte}, {13},
};

constexpr GridDescriptor kGrids[] = {
    {"modbus-tcp-read", "Modbus_Read", "ACG_Modbus_Read", 660, 480, 0, -1, 687, 710, kReadColumns, kReadChecks, 662, {}, {}},
    {"modbus-tcp-write", "Modbus_Write", "ACG_Modbus_Write", 661, 480, 0, -1, 687, 710, kWriteColumns, kWriteChecks,
     674, {}, {}},
};

// Both areas start at 1024. For product 19 the sizes stay at 1024 and only the SNMP map type
// matters. A file that fails to load counts as type 1, which leaves Format_SNMP hidden, while type
// 0 shows it. Other products take the read area from MODBUS_TCP_MASTER_NB_OUT and the write area
// from MODBUS_TCP_MASTER_NB_IN, with 512 each as the fallback.
void prepare(TableContext& context, const std::string& parameter_file) {
    params::ParameterDocument doc;
    const XmlLoad loaded = doc.load(parameter_file);
    std::int64_t read_area = 1024, write_area = 1024;
    if (context.product_code == 19) {
        const std::int64_t map_type =
            loaded.state == XmlLoadState::ok ? parameter_number(doc, "SNMP_MapType", 0) : 1;
        if (map_type == 0) context.flags.insert(std::string(kTcpSnmpFormatFlag));
    } else {
        read_area = parameter_number(doc, "MODBUS_TCP_MASTER_NB_OUT", 512);
        write_area = parameter_number(doc, "MODBUS_TCP_MASTER_NB_IN", 512);
    }
    // Stored under the same keys that the Position columns and the pages' area fields name, so the
    // Position lists and the last-byte rule both see these sizes.
    context.limits[std::string(kTcpReadAreaLimit)] = read_area;
    context.limits[std::string(kTcpWriteAreaLimit)] = write_area;
}

// The wider window leaves room for the Format_SNMP column when it is shown.
int client_width(const TableContext& context) { return context.flag(kTcpSnmpFormatFlag) ? 1120 : 980; }

const TableDescriptor kTable{
    "modbus-tcp-master",
    "PROFINET_Master_to_Modbus_TCP_Master",
    "row",
    kGrids,
    kVersions,
    prepare,
    client_width,
    WindowLayout{"TFModbus_TCP_Master_Set_Access", 654, 655, 656, 657, 658, 659, -1, -1, true, 337},
    nullptr,
};

}  // namespace

const TableDescriptor& modbus_tcp_master_table() { return kTable; }

}  // namespace braidor::tables
