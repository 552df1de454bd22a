/*
 * Defines the descriptors of five CANopen windows: PDO, SDO client, SDO server, node guarding and
 * restart. Column checks bound single cells. The templates here are row rules for what spans
 * columns: address bytes counted by Dimension or NByte and bounded by a data-area limit of the
 * row, a sync count checked only when sync is on, and server indexes kept off the converter's own
 * objects. The PDO and SDO tables run prepare, which sets the limits that row.limit returns, while
 * node guarding and restart do not.
 */
#include "tables/canopen_tables.h"

#include "app/ui_text.h"
#include "common/text.h"
#include "tables/data_areas.h"
#include "tables/column_builders.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

using namespace columns;

constexpr int kCode33[] = {33};
constexpr VersionOverride kVersions[] = {{kCode33, "1.001"}, {{}, "1.512"}};

constexpr std::int64_t kTimeMax = 100000000;

void prepare(TableContext& context, const std::string& parameter_file) {
    // kCanopenAreaDefault (1440) is passed as the size for a parameter file that gives none.
    set_data_area_limits(context, parameter_file, kCanopenAreaDefault);
}

// Surrounding blanks are ignored. Text that is not an integer gives nothing, which the callers
// below treat either as a failure or as 0.
std::optional<std::int64_t> integer_cell(const RowView& row, sv attribute) {
    return parse_integer(trim_view(row.cell(attribute)));
}

// Address byte k (1-based) of a row that uses `used` bytes: when k is used,
// a byte of the bounding data area, the message followed by its size - 1.
std::optional<Failure> address_byte(const RowView& row, const app::UiTextTable& texts, int k, std::int64_t used,
                                    sv area, int message) {
    // Bytes beyond the used count are not checked, so a row of Dimension 2 may leave Address_B3
    // onwards blank. With an area size of 1440, values 0 to 1439 pass and a failure reads the
    // message followed by "1439".
    if (k > used) return std::nullopt;
    const std::string attribute = "Address_B" + std::to_string(k);
    const std::int64_t size = row.limit(area);
    const auto value = integer_cell(row, attribute);
    if (value && *value >= 0 && *value < size) return std::nullopt;
    return Failure{message, texts[message] + std::to_string(size - 1)};
}

// --- PDO ------------------------------------------------------------------

// A page of the PDO window: the area bounding its addresses and the first
// address message (one text per byte follows it).
struct PdoPage {
    sv area;
    int first_address_message;
};
// Receive PDO addresses are bounded by the output area and report messages 430 ... 437. Transmit
// addresses are bounded by the input area and report 441 ... 448.
constexpr PdoPage kReceivePdo{kAreaOutLimit, 430};
constexpr PdoPage kTransmitPdo{kAreaInLimit, 441};

template <const PdoPage& page, int k>
std::optional<Failure> pdo_address(const RowView& row, const app::UiTextTable& texts) {
    // A Dimension that is not an integer counts as 0, so no address byte is checked and only the
    // Dimension column step reports the row.
    const std::int64_t dimension = integer_cell(row, "Dimension").value_or(0);
    // Example: byte 3 of a receive row reports 430 + 3 - 1 = 432.
    return address_byte(row, texts, k, dimension, page.area, page.first_address_message + k - 1);
}

std::optional<Failure> num_sync(const RowView& row, const app::UiTextTable& texts) {
    // NumSync is judged only when EnableSync is exactly "Y", so rows with sync off pass even with
    // NumSync empty. The accepted range is 0 to 127.
    if (row.cell("EnableSync") != "Y") return std::nullopt;
    const auto value = integer_cell(row, "NumSync");
    if (value && *value >= 0 && *value <= 127) return std::nullopt;
    return Failure{2005, texts[2005]};
}

constexpr ColumnDescriptor kReceivePdoColumns[] = {
    text(401, "COB-ID", integer(0, 2047, 428)),
    check_box(1845, "ADD_ID", "N"),
    text(402, "Dimension", integer(1, 8, 429)),
    text(403, "Address_B1"), text(404, "Address_B2"), text(405, "Address_B3"), text(406, "Address_B4"),
    text(407, "Address_B5"), text(408, "Address_B6"), text(409, "Address_B7"), text(410, "Address_B8"),
    text(411, "TimeOut", integer(0, kTimeMax, 438)),
    text(412, "Mnemonic"),
};
// Steps run COB-ID (column 0), Dimension (2), the eight address rules in byte order, then TimeOut
// (11). ADD_ID and Mnemonic have no step.
constexpr CheckStep kReceivePdoChecks[] = {
    {0}, {2},
    {-1, pdo_address<kReceivePdo, 1>}, {-1, pdo_address<kReceivePdo, 2>}, {-1, pdo_address<kReceivePdo, 3>},
    {-1, pdo_address<kReceivePdo, 4>}, {-1, pdo_address<kReceivePdo, 5>}, {-1, pdo_address<kReceivePdo, 6>},
    {-1, pdo_address<kReceivePdo, 7>}, {-1, pdo_address<kReceivePdo, 8>},
    {11},
};

constexpr ColumnDescriptor kTransmitPdoColumns[] = {
    text(414, "COB-ID", integer(0, 2047, 439)),
    check_box(1846, "ADD_ID", "N"),
    text(415, "Dimension", integer(1, 8, 440)),
    text(416, "Address_B1"), text(417, "Address_B2"), text(418, "Address_B3"), text(419, "Address_B4"),
    text(420, "Address_B5"), text(421, "Address_B6"), text(422, "Address_B7"), text(423, "Address_B8"),
    text(424, "Send_Time", integer(0, kTimeMax, 449)),
    check_box(425, "On_Change", std::nullopt),
    check_box(2003, "EnableSync", "N"),
    optional_text(2004, "NumSync", ""),
    text(426, "Mnemonic"),
};
// Column 11 here is Send_Time. The sync rule runs after every cell step, and On_Change and
// EnableSync have no step.
constexpr CheckStep kTransmitPdoChecks[] = {
    {0}, {2},
    {-1, pdo_address<kTransmitPdo, 1>}, {-1, pdo_address<kTransmitPdo, 2>}, {-1, pdo_address<kTransmitPdo, 3>},
    {-1, pdo_address<kTransmitPdo, 4>}, {-1, pdo_address<kTransmitPdo, 5>}, {-1, pdo_address<kTransmitPdo, 6>},
    {-1, pdo_address<kTransmitPdo, 7>}, {-1, pdo_address<kTransmitPdo, 8>},
    {11}, {-1, num_sync},
};

constexpr GridDescriptor kPdoGrids[] = {
    {"pdo-receive", "Receive_PDO", "ACG_Receive_PDO", 398, 30, 0, -1, 427, 450, kReceivePdoColumns,
     kReceivePdoChecks, 400},
    {"pdo-transmit", "Transmit_PDO", "ACG_Transmit_PDO", 399, 30, 0, -1, 427, 450, kTransmitPdoColumns,
     kTransmitPdoChecks, 413},
};

// --- SDO client and server --------------------------------------------------

// A page of an SDO window: the messages of its N Byte check and of its four
// address bytes, and the area that bounds the addresses.
struct SdoPage {
    int nbyte_message;
    int first_address_message;
    sv area;
};
// Client read and server write bound their addresses by the output area, and client write and
// server read by the input area. Each page reports its four address bytes with consecutive
// messages starting at first_address_message.
constexpr SdoPage kClientRead{486, 488, kAreaOutLimit};
constexpr SdoPage kClientWrite{495, 497, kAreaInLimit};
constexpr SdoPage kServerRead{532, 533, kAreaInLimit};
constexpr SdoPage kServerWrite{540, 541, kAreaOutLimit};

// Only 1, 2 or 4 count, so 3, 0 or non-integer text give nothing. The NByte columns carry no check
// of their own, so sdo_nbyte is their only rule, and an invalid NByte makes sdo_address check no
// byte.
std::optional<std::int64_t> sdo_bytes(const RowView& row) {
    const auto bytes = integer_cell(row, "NByte");
    if (bytes && (*bytes == 1 || *bytes == 2 || *bytes == 4)) return bytes;
    return std::nullopt;
}

template <const SdoPage& page>
std::optional<Failure> sdo_nbyte(const RowView& row, const app::UiTextTable& texts) {
    if (sdo_bytes(row)) return std::nullopt;
    return Failure{page.nbyte_message, texts[page.nbyte_message]};
}

template <const SdoPage& page, int k>
std::optional<Failure> sdo_address(const RowView& row, const app::UiTextTable& texts) {
    // Example: NByte 2 checks Address_B1 and Address_B2 and leaves B3 and B4 unchecked.
    return address_byte(row, texts, k, sdo_bytes(row).value_or(0), page.area, page.first_address_message + k - 1);
}

constexpr ColumnDescriptor kClientReadColumns[] = {
    text(460, "Device_ID", integer(1, 127, 483)),
    text(461, "Index", integer(0x1000, 0xFFFF, 484)),
    text(462, "SubIndex", integer(0, 255, 485)),
    text(463, "NByte"),
    text(464, "Poll_Time", integer(1, kTimeMax, 487)),
    text(465, "Address_B1"), text(466, "Address_B2"), text(467, "Address_B3"), text(468, "Address_B4"),
    text(469, "Mnemonic"),
};
// The NByte rule precedes the address rules that rely on it. Step 4 is Poll_Time.
constexpr CheckStep kClientReadChecks[] = {
    {0}, {1}, {2}, {-1, sdo_nbyte<kClientRead>}, {4},
    {-1, sdo_address<kClientRead, 1>}, {-1, sdo_address<kClientRead, 2>},
    {-1, sdo_address<kClientRead, 3>}, {-1, sdo_address<kClientRead, 4>},
};

constexpr ColumnDescriptor kClientWriteColumns[] = {
    text(471, "Device_ID", integer(1, 127, 492)),
    text(472, "Index", integer(0x1000, 0xFFFF, 493)),
    text(473, "SubIndex", integer(0, 255, 494)),
    text(474, "NByte"),
    text(475, "Poll_Time", integer(0, kTimeMax, 496)),
    check_box(476, "On_Change", std::nullopt),
    text(477, "Address_B1"), text(478, "Address_B2"), text(479, "Address_B3"), text(480, "Address_B4"),
    text(481, "Mnemonic"),
};
// Poll_Time here accepts 0, where the read page requires at least 1. On_Change, column 5, has no
// step.
constexpr CheckStep kClientWriteChecks[] = {
    {0}, {1}, {2}, {-1, sdo_nbyte<kClientWrite>}, {4},
    {-1, sdo_address<kClientWrite, 1>}, {-1, sdo_address<kClientWrite, 2>},
    {-1, sdo_address<kClientWrite, 3>}, {-1, sdo_address<kClientWrite, 4>},
};

constexpr GridDescriptor kClientGrids[] = {
    {"sdo-client-read", "SDO_Read", "ACG_SDO_Read", 457, 256, 0, -1, 482, 501, kClientReadColumns,
     kClientReadChecks, 459},
    {"sdo-client-write", "SDO_Write", "ACG_SDO_Write", 458, 256, 0, -1, 482, 501, kClientWriteColumns,
     kClientWriteChecks, 470},
};

// Objects 0x7000 ... 0x701D and 0x7050 ... 0x706D belong to the converter.
template <int message>
std::optional<Failure> server_index_free(const RowView& row, const app::UiTextTable& texts) {
    // An Index that is not an integer counts as 0, which is not reserved, so only the Index column
    // step reports it. Example: 0x701D is refused, 0x701E and 0x704F pass, and 0x7050 is refused.
    const std::int64_t index = integer_cell(row, "Index").value_or(0);
    const bool reserved = (index >= 0x7000 && index <= 0x701D) || (index >= 0x7050 && index <= 0x706D);
    if (!reserved) return std::nullopt;
    return Failure{message, texts[message]};
}

constexpr ColumnDescriptor kServerReadColumns[] = {
    text(511, "Index", integer(0x2000, 0x7FFF, 529)),
    text(512, "SubIndex", integer(0, 255, 531)),
    text(513, "NByte"),
    text(514, "Address_B1"), text(515, "Address_B2"), text(516, "Address_B3"), text(517, "Address_B4"),
    text(518, "Mnemonic"),
};
// The Index range step runs before the reserved-object rule, followed by SubIndex, NByte and the
// addresses.
constexpr CheckStep kServerReadChecks[] = {
    {0}, {-1, server_index_free<530>}, {1}, {-1, sdo_nbyte<kServerRead>},
    {-1, sdo_address<kServerRead, 1>}, {-1, sdo_address<kServerRead, 2>},
    {-1, sdo_address<kServerRead, 3>}, {-1, sdo_address<kServerRead, 4>},
};
constexpr ColumnDescriptor kServerWriteColumns[] = {
    text(520, "Index", integer(0x2000, 0x7FFF, 537)),
    text(521, "SubIndex", integer(0, 255, 539)),
    text(522, "NByte"),
    text(523, "Address_B1"), text(524, "Address_B2"), text(525, "Address_B3"), text(526, "Address_B4"),
    text(527, "Mnemonic"),
};
constexpr CheckStep kServerWriteChecks[] = {
    {0}, {-1, server_index_free<538>}, {1}, {-1, sdo_nbyte<kServerWrite>},
    {-1, sdo_address<kServerWrite, 1>}, {-1, sdo_address<kServerWrite, 2>},
    {-1, sdo_address<kServerWrite, 3>}, {-1, sdo_address<kServerWrite, 4>},
};

constexpr GridDescriptor kServerGrids[] = {
    {"sdo-server-read", "SDO_Read", "ACG_SDO_In_Read", 508, 500, 0, -1, 528, 545, kServerReadColumns,
     kServerReadChecks, 510},
    {"sdo-server-write", "SDO_Write", "ACG_SDO_In_Write", 509, 500, 0, -1, 528, 545, kServerWriteColumns,
     kServerWriteChecks, 519},
};

// --- Node guarding and restart ----------------------------------------------

constexpr ColumnDescriptor kNodeGuardColumns[] = {
    optional_text(1707, "NodeID", "", integer(1, 127, 1712)),
    optional_text(1708, "GuardTime", "", integer(1, 65535, 1713)),
    optional_text(1709, "LifeTimeFactor", "", integer(1, 255, 1714)),
    optional_text(1710, "Mnemonic", ""),
};
// This grid lists no check steps, and each of its columns loads as empty text when the file lacks
// the attribute.
constexpr GridDescriptor kNodeGuardGrids[] = {
    {"node-guard", {}, "ACG_NodeGuard", -1, 32, 0, -1, 1711, 1715, kNodeGuardColumns, {}, 1706},
};

// Enable_ReStart loads as "N" when missing and also takes "N" as its empty value.
constexpr ColumnDescriptor kRestartColumns[] = {
    check_box(1607, "Enable_ReStart", "N", "N"),
    optional_text(1608, "Mnemonic", ""),
};
// kCanopenNodeIds gives one row per node ID 1 ... 127.
constexpr GridDescriptor kRestartGrids[] = {
    {"restart", {}, "ACG_ReStart", -1, kCanopenNodeIds, -1, -1, -1, -1, kRestartColumns, {}, 1606},
};

// The context is ignored, so each window's width is the template argument.
template <int width>
int fixed_width(const TableContext&) { return width; }

// Example: layout("TFSet_PDO_Access", 392) uses texts 392 to 397, and the next two fields stay -1.
WindowLayout layout(sv window_class, int first_text) {
    // caption, heading, OK, Cancel, Delete Row, Insert Row in that order
    return WindowLayout{window_class,   first_text,     first_text + 1, first_text + 2,
                        first_text + 3, first_text + 4, first_text + 5, -1, -1, true, 337};
}

// The PDO and both SDO tables share the name EtherNetIP_to_SDO_CANopen and the prepare step.
const TableDescriptor kPdo{"pdo", "EtherNetIP_to_SDO_CANopen", "row", kPdoGrids, kVersions, prepare,
                           fixed_width<1000>, layout("TFSet_PDO_Access", 392)};
const TableDescriptor kSdoClient{"sdo-client", "EtherNetIP_to_SDO_CANopen", "row", kClientGrids, kVersions,
                                 prepare, fixed_width<798>, layout("TFSet_SDO_Client_Access", 451)};
const TableDescriptor kSdoServer{"sdo-server", "EtherNetIP_to_SDO_CANopen", "row", kServerGrids, kVersions,
                                 prepare, fixed_width<798>, layout("TFSet_SDO_Server_Access", 502)};
const TableDescriptor kNodeGuard{"node-guard", "Node_Guarding", "row", kNodeGuardGrids, kVersions, nullptr,
                                 fixed_width<700>, layout("TFNodeGuard", 1700)};

WindowLayout restart_layout() {
    // The restart window sets no Delete Row or Insert Row texts (-1) and adds Select All and Clear
    // All texts 1604 and 1605.
    WindowLayout window{"TFReStart_Devices", 1600, 1601, 1602, 1603, -1, -1, -1, -1, true, 337};
    window.select_all_text = 1604;
    window.clear_all_text = 1605;
    return window;
}
const TableDescriptor kRestart{"restart", "Enable_ReStart_CANopen", "row", kRestartGrids, kVersions, nullptr,
                               fixed_width<798>, restart_layout()};

}  // namespace

// Each accessor returns a namespace-scope object, so the references stay valid for the program's
// lifetime.
const TableDescriptor& pdo_table() { return kPdo; }
const TableDescriptor& sdo_client_table() { return kSdoClient; }
const TableDescriptor& sdo_server_table() { return kSdoServer; }
const TableDescriptor& node_guard_table() { return kNodeGuard; }
const TableDescriptor& restart_table() { return kRestart; }

}  // namespace braidor::tables
