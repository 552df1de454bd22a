/*
 * Defines four single-grid tables: J1939 and NMEA 2000 receive and transmit. The two tables of
 * each protocol share their version overrides. A receive row's data bytes come from receive_bytes,
 * which takes the transport protocol or fast packet slice when that box is ticked and otherwise
 * part of one 8-byte frame. That one count drives both the row's byte check and the table budget.
 * A transmit row counts its TP_NByte. budget_rule sums the count from row 1 through the current
 * row, so it comes after the steps that check those columns. J1939 transmit rows loaded from a
 * file pass through adjust_j1939_transmit_row.
 */
#include "tables/pgn_frame_tables.h"

#include "app/ui_text.h"
#include "common/text.h"
#include "tables/column_builders.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

using namespace columns;

constexpr sv kDataPages[] = {"0", "1"};

constexpr int kJ1939Codes6[] = {6};
constexpr int kJ1939Codes14[] = {14};
constexpr int kJ1939Codes32[] = {32};
constexpr VersionOverride kJ1939Versions[] = {{kJ1939Codes6, "1.209"}, {kJ1939Codes14, "1.100"}, {kJ1939Codes32, "1.001"}};
constexpr int kNmeaCodes7[] = {7};
constexpr int kNmeaCodes28[] = {28};
constexpr VersionOverride kNmeaVersions[] = {{kNmeaCodes7, "1.004"}, {kNmeaCodes28, "1.002"}};

// Transport protocol messages reassemble up to 1785 bytes, fast packets up
// to 223; a single frame carries 8.
constexpr std::int64_t kTransportBytes = 1785;
constexpr std::int64_t kFastPacketBytes = 223;
constexpr std::int64_t kFrameBytes = 8;

// The message numbers and budget of one receive table.
struct Receive {
    bool fast_packet;  // NMEA 2000: the Fast Packet column
    std::int64_t budget;
    // tp_* and fp_* report a bad Start or NByte on transport protocol and fast packet rows. both
    // reports a plain row with only one of the two filled in. start, count and sum report the
    // plain-frame bounds, and too_many reports a budget overrun.
    int tp_start, tp_count, fp_start, fp_count, both, start, count, sum, too_many;
};
// J1939 has no fast packet column, so its fp messages are -1. receive_bytes never reaches them
// because fast_packet is false.
constexpr Receive kJ1939ReceiveRules{false, kJ1939ByteBudget, 602, 603, -1, -1, 633, 634, 635, 636, 604};
constexpr Receive kNmeaReceiveRules{true, kNmeaByteBudget, 215, 216, 217, 218, 637, 638, 639, 640, 219};

// Only an exact "Y" counts; the cell is neither trimmed nor case-folded.
bool ticked(const RowView& row, sv attribute) { return row.cell(attribute) == "Y"; }

std::optional<std::int64_t> number(const RowView& row, sv attribute) {
    return parse_integer(trim_view(row.cell(attribute)));
}

// The data bytes a receive row takes, or the failure of its byte columns.
struct ByteCount {
    std::int64_t bytes = 0;
    // Stays -1 while the byte columns pass. A failed count carries 0 bytes, so such a row adds
    // nothing to the budget sum.
    int failed = -1;  // message number
};

// Start must lie in 0 ... most, Count must be at least 0, and Start plus Count must not exceed
// most. With most 1785, Start 1780 and Count 10 reach 1790 and return count_message. Start 1780
// with Count 5 gives 5 bytes.
ByteCount reassembled(const RowView& row, std::int64_t most, int start_message, int count_message) {
    const auto start = number(row, "TP_Start");
    if (!start || *start < 0 || *start > most) return {0, start_message};
    const auto count = number(row, "TP_NByte");
    if (!count || *count < 0 || *start + *count > most) return {0, count_message};
    return {*count};
}

// TP wins over FP when both are ticked, and FP is only looked at in tables that have that column.
// An unticked row with both cells empty takes a whole 8-byte frame, while one empty cell alone
// fails with both. Otherwise Start and Count must each be 1 ... 8 and their sum at most 8. Start 3
// with Count 5 gives 5 bytes; Start 4 with Count 5 sums to 9 and fails with sum.
ByteCount receive_bytes(const Receive& table, const RowView& row) {
    if (ticked(row, "TP")) return reassembled(row, kTransportBytes, table.tp_start, table.tp_count);
    if (table.fast_packet && ticked(row, "FP"))
        return reassembled(row, kFastPacketBytes, table.fp_start, table.fp_count);
    const bool no_start = trim_view(row.cell("TP_Start")).empty();
    const bool no_count = trim_view(row.cell("TP_NByte")).empty();
    if (no_start && no_count) return {kFrameBytes};
    if (no_start || no_count) return {0, table.both};
    const auto start = number(row, "TP_Start");
    if (!start || *start < 1 || *start > kFrameBytes) return {0, table.start};
    const auto count = number(row, "TP_NByte");
    if (!count || *count < 1 || *count > kFrameBytes) return {0, table.count};
    if (*start + *count > kFrameBytes) return {0, table.sum};
    return {*count};
}

std::optional<Failure> receive_bytes_rule(const Receive& table, const RowView& row, const app::UiTextTable& texts) {
    const ByteCount counted = receive_bytes(table, row);
    if (counted.failed < 0) return std::nullopt;
    return Failure{counted.failed, texts[counted.failed]};
}

// The rows above have passed their checks, so their counts are known; the
// budget is the sum down to this row.
template <class CountFn>
std::optional<Failure> budget_rule(std::int64_t budget, int message, const RowView& row, const app::UiTextTable& texts,
                                   CountFn count) {
    // Rows are numbered from 1, and the current row's own count is included; each call re-sums
    // every row above. For J1939 receive with every row a whole frame, row 179 reaches 1432 bytes
    // and passes. Row 180 reaches 1440 and fails with text 604 followed by the budget, 1438.
    std::int64_t total = 0;
    for (int r = 1; r <= row.row(); ++r) total += count(RowView(row.model(), row.grid(), r));
    if (total <= budget) return std::nullopt;
    return Failure{message, texts[message] + std::to_string(budget)};
}

std::optional<Failure> receive_budget_rule(const Receive& table, const RowView& row, const app::UiTextTable& texts) {
    // Counts with receive_bytes, the same function the byte check uses, so a row whose byte
    // columns fail contributes 0.
    return budget_rule(table.budget, table.too_many, row, texts,
                       [&](const RowView& r) { return receive_bytes(table, r).bytes; });
}

// Applies only when OnRequest is ticked. OnReq_Time must then be a whole number from 2 to
// 10000000, and anything else gives message 2002. Only the J1939 receive checks use this rule.
std::optional<Failure> on_request_rule(const RowView& row, const app::UiTextTable& texts) {
    if (!ticked(row, "OnRequest")) return std::nullopt;
    const auto time = number(row, "OnReq_Time");
    if (time && *time >= 2 && *time <= 10000000) return std::nullopt;
    return Failure{2002, texts[2002]};
}

std::optional<Failure> j1939_receive_bytes(const RowView& r, const app::UiTextTable& t) { return receive_bytes_rule(kJ1939ReceiveRules, r, t); }
std::optional<Failure> nmea_receive_bytes(const RowView& r, const app::UiTextTable& t) { return receive_bytes_rule(kNmeaReceiveRules, r, t); }
std::optional<Failure> j1939_receive_budget(const RowView& r, const app::UiTextTable& t) { return receive_budget_rule(kJ1939ReceiveRules, r, t); }
std::optional<Failure> nmea_receive_budget(const RowView& r, const app::UiTextTable& t) { return receive_budget_rule(kNmeaReceiveRules, r, t); }

// A TP_NByte that is not a whole number counts as 0. The column check, which comes earlier in both
// transmit check orders, is what reports it.
std::optional<Failure> transmit_budget_rule(std::int64_t budget, int message, const RowView& row,
                                            const app::UiTextTable& texts) {
    return budget_rule(budget, message, row, texts,
                       [](const RowView& r) { return number(r, "TP_NByte").value_or(0); });
}
// Checked only for rows with On_Timer ticked: SendTimer must then be 1 ... 65535, and a failure
// gives the page's own message.
std::optional<Failure> send_timer_rule(int message, const RowView& row, const app::UiTextTable& texts) {
    if (!ticked(row, "On_Timer")) return std::nullopt;
    const auto timer = number(row, "SendTimer");
    if (timer && *timer >= 1 && *timer <= 65535) return std::nullopt;
    return Failure{message, texts[message]};
}
std::optional<Failure> j1939_transmit_budget(const RowView& r, const app::UiTextTable& t) { return transmit_budget_rule(kJ1939ByteBudget, 628, r, t); }
std::optional<Failure> nmea_transmit_budget(const RowView& r, const app::UiTextTable& t) { return transmit_budget_rule(kNmeaByteBudget, 243, r, t); }
std::optional<Failure> j1939_send_timer(const RowView& r, const app::UiTextTable& t) { return send_timer_rule(630, r, t); }
std::optional<Failure> nmea_send_timer(const RowView& r, const app::UiTextTable& t) { return send_timer_rule(245, r, t); }

// Same as list, but overrides the load default with an empty value.
constexpr ColumnDescriptor optional_list(int header, sv attribute, std::span<const sv> items, ColumnCheck check) {
    ColumnDescriptor c = list(header, attribute, items, check);
    c.load_default = "";
    return c;
}
constexpr ColumnDescriptor optional(int header, sv attribute, ColumnCheck check = {}) {
    return optional_text(header, attribute, "", check);
}

// --- Receive J1939
constexpr ColumnDescriptor kJ1939ReceiveColumns[] = {
    optional_list(590, "DP", kDataPages, not_blank(599)),   // 0
    optional(591, "PGN", integer(0, 0xFFFF, 600)),          // 1 key
    optional(592, "SA", integer(0, 255, 601)),              // 2
    check_box(593, "TP", "N"),                              // 3
    optional(594, "TP_Start"),                              // 4
    optional(595, "TP_NByte"),                              // 5
    check_box(596, "Delete", "N"),                          // 6
    check_box(2000, "OnRequest", "N"),                      // 7
    optional_text(2001, "OnReq_Time", "1000"),              // 8
    optional(597, "Mnemonic"),                              // 9
};
// DP, PGN and SA have column checks. TP, Start and NByte are checked only through the byte rule,
// which runs before the budget so that a row's own byte failure is found first. The on-request
// rule runs last.
constexpr CheckStep kJ1939ReceiveChecks[] = {
    {0}, {1}, {2}, {-1, j1939_receive_bytes}, {-1, j1939_receive_budget}, {-1, on_request_rule},
};
constexpr int kJ1939ReceiveBudget[] = {604};
constexpr GridDescriptor kJ1939ReceiveGrid[] = {
    {"j1939-receive", {}, "ACG_Receive", -1, 62, 1, -1, 598, 605, kJ1939ReceiveColumns, kJ1939ReceiveChecks, 589,
     {}, kJ1939ReceiveBudget},
};

// --- Transmit J1939
constexpr ColumnDescriptor kJ1939TransmitColumns[] = {
    optional(613, "Priority", integer(0, 7, 623)),                                    // 0 key
    optional_list(614, "DP", kDataPages, not_blank(624)),                             // 1
    optional(615, "PGN", integer(0, 0x1FFFF, 625)),                                   // 2
    optional(616, "SA", integer(0, 255, 626)),                                        // 3
    optional_text(618, "TP_NByte", "8", integer_up_to(1, Bound::fixed(kJ1939ByteBudget), 627)),  // 4
    check_box(619, "On_Request", "N"),                                                // 5
    check_box(617, "On_Data_Change", "N"),                                            // 6
    check_box(632, "On_Timer", "N"),                                                  // 7
    optional(620, "SendTimer"),                                                       // 8
    optional(621, "Mnemonic"),                                                        // 9
};
// TP_NByte is checked as 1 ... 1438 by column 4 before the budget step sums it. SendTimer is
// checked only through the send-timer rule.
constexpr CheckStep kJ1939TransmitChecks[] = {
    {0}, {1}, {2}, {3}, {4}, {-1, j1939_transmit_budget}, {-1, j1939_send_timer},
};
constexpr int kJ1939TransmitBudget[] = {628};
constexpr GridDescriptor kJ1939TransmitGrid[] = {
    {"j1939-transmit", {}, "ACG_Transmit", -1, 62, 0, -1, 622, 631, kJ1939TransmitColumns, kJ1939TransmitChecks, 612,
     {}, kJ1939TransmitBudget},
};

// Earlier transmit files name one trigger in T_Type; a Num Byte written
// empty means a whole frame.
void adjust_j1939_transmit_row(TableModel& model, int grid, int row, const LoadedRow& element) {
    const int count = model.column_index(grid, "TP_NByte");
    if (trim_view(model.cell(grid, row, count)).empty()) model.set_cell(grid, row, count, "8");
    const auto trigger = element.attribute("T_Type");
    if (!trigger) return;
    const std::string upper = to_upper_ascii(trim_view(*trigger));
    model.set_cell(grid, row, model.column_index(grid, "On_Request"), "N");
    model.set_cell(grid, row, model.column_index(grid, "On_Data_Change"), upper == "ON DATA CHANGE" ? "Y" : "N");
    model.set_cell(grid, row, model.column_index(grid, "On_Timer"), upper == "ON TIMER" ? "Y" : "N");
}

// --- Receive NMEA 2000
constexpr ColumnDescriptor kNmeaReceiveColumns[] = {
    optional(204, "PGN", integer(0, 0x1FFFF, 213)),  // 0 key
    optional(205, "SA", integer(0, 255, 214)),       // 1
    check_box(206, "TP", "N"),                       // 2
    check_box(207, "FP", "N"),                       // 3
    optional(208, "TP_Start"),                       // 4
    optional(209, "TP_NByte"),                       // 5
    check_box(210, "Delete", "N"),                   // 6
    optional(211, "Mnemonic"),                       // 7
};
// NMEA receive has no on-request columns, so its checks end with the budget.
constexpr CheckStep kNmeaReceiveChecks[] = {{0}, {1}, {-1, nmea_receive_bytes}, {-1, nmea_receive_budget}};
constexpr int kNmeaReceiveBudget[] = {219};
constexpr GridDescriptor kNmeaReceiveGrid[] = {
    {"nmea-receive", {}, "ACG_Receive", -1, 62, 0, -1, 212, 220, kNmeaReceiveColumns, kNmeaReceiveChecks, 203, {},
     kNmeaReceiveBudget},
};

// --- Transmit NMEA 2000
constexpr ColumnDescriptor kNmeaTransmitColumns[] = {
    optional(228, "Priority", integer(0, 7, 238)),                                       // 0 key
    optional(229, "PGN", integer(0, 0x1FFFF, 239)),                                      // 1
    optional(230, "SA", integer(0, 255, 240)),                                           // 2
    check_box(232, "FP", "N"),                                                           // 3
    optional(233, "TP_NByte", integer_up_to(0, Bound::fixed(kNmeaByteBudget), 241)),     // 4
    check_box(231, "On_Request", "N"),                                                   // 5
    check_box(234, "On_Data_Change", "N"),                                               // 6
    check_box(641, "On_Timer", "N"),                                                     // 7
    optional(235, "SendTimer"),                                                          // 8
    optional(236, "Mnemonic"),                                                           // 9
};
// FP has no step. NByte may be 0 here, unlike J1939, where it starts at 1 and loads as 8.
constexpr CheckStep kNmeaTransmitChecks[] = {
    {0}, {1}, {2}, {4}, {-1, nmea_transmit_budget}, {-1, nmea_send_timer},
};
constexpr int kNmeaTransmitBudget[] = {243};
constexpr GridDescriptor kNmeaTransmitGrid[] = {
    {"nmea-transmit", {}, "ACG_Transmit", -1, 62, 0, -1, 237, 246, kNmeaTransmitColumns, kNmeaTransmitChecks, 227,
     {}, kNmeaTransmitBudget},
};

int j1939_width(const TableContext&) { return 900; }
int nmea_width(const TableContext&) { return 860; }

// None of the four tables has a prepare step; only kJ1939Transmit has a row adjuster.
const TableDescriptor kJ1939Receive{
    "j1939-receive", "Receive_J1939", "row", kJ1939ReceiveGrid, kJ1939Versions, nullptr, j1939_width,
    WindowLayout{"TFReceiveJ1939", 583, 584, 585, 586, 587, 588, -1, -1, true, 337},
    nullptr,
};
const TableDescriptor kJ1939Transmit{
    "j1939-transmit", "Receive_J1939", "row", kJ1939TransmitGrid, kJ1939Versions, nullptr, j1939_width,
    WindowLayout{"TFTransmitJ1939", 606, 607, 608, 609, 610, 611, -1, -1, true, 337},
    adjust_j1939_transmit_row,
};
const TableDescriptor kNmeaReceive{
    "nmea-receive", "Receive_NMEA_2000", "row", kNmeaReceiveGrid, kNmeaVersions, nullptr, nmea_width,
    WindowLayout{"TFReceiveNMEA", 197, 198, 199, 200, 201, 202, -1, -1, true, 337},
    nullptr,
};
const TableDescriptor kNmeaTransmit{
    "nmea-transmit", "Receive_NMEA_2000", "row", kNmeaTransmitGrid, kNmeaVersions, nullptr, nmea_width,
    WindowLayout{"TFTransmitNMEA", 221, 222, 223, 224, 225, 226, -1, -1, true, 337},
    nullptr,
};

}  // namespace

const TableDescriptor& j1939_receive_table() { return kJ1939Receive; }
const TableDescriptor& j1939_transmit_table() { return kJ1939Transmit; }
const TableDescriptor& nmea_receive_table() { return kNmeaReceive; }
const TableDescriptor& nmea_transmit_table() { return kNmeaTransmit; }

}  // namespace braidor::tables
