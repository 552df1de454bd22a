/*
 * Defines the descriptors of the two raw CAN frame tables, receive and send. Each table is a
 * single grid with its columns, the order in which cells and row rules are checked, and a window
 * layout. Most cells are bounded by their column checks. The identifier needs a row rule because
 * its limit depends on the Type cell. Both tables share one set of version overrides, which
 * can_versions also hands out.
 */
#include "tables/can_frame_tables.h"

#include "app/ui_text.h"
#include "common/text.h"
#include "tables/column_builders.h"
#include "tables/table_model.h"

namespace braidor::tables {
namespace {

using namespace columns;

constexpr int kCode0[] = {0};
constexpr int kCode15[] = {15};
constexpr int kCodes27And34[] = {27, 34};
constexpr VersionOverride kVersions[] = {{kCode0, "1.115"}, {kCode15, "1.202"}, {kCodes27And34, "1.000"}};

constexpr sv kTypes[] = {"2.0A (11 bits)", "2.0B (29 bits)"};
constexpr sv kSendTypes[] = {"On Data Change", "On Timer"};
constexpr std::int64_t kTimeMax = 10000000;

// The identifier fits the frame type: 11 bits for the 2.0A item, 29 bits for
// anything else.
template <int standard_message, int extended_message>
std::optional<Failure> cob_id(const RowView& row, const app::UiTextTable& texts) {
    // Type is trimmed and upper-cased before the comparison, so " 2.0a (11 bits)" counts as
    // standard, while a blank or any other text gets the 29-bit limit. Example: Cob_Id 2048 with
    // type 2.0A exceeds 0x7FF (2047) and yields standard_message.
    const bool standard = to_upper_ascii(trim_view(row.cell("Type"))) == "2.0A (11 BITS)";
    const std::int64_t max = standard ? 0x7FF : 0x1FFFFFFF;
    const auto value = parse_integer(trim_view(row.cell("Cob_Id")));
    if (value && *value >= 0 && *value <= max) return std::nullopt;
    const int message = standard ? standard_message : extended_message;
    return Failure{message, texts[message]};
}

// "0x1FFFFFFF", the widest identifier the rule below accepts.
constexpr int kCobIdChars = 10;

constexpr ColumnDescriptor kReceiveColumns[] = {
    wide_text(303, "Cob_Id", kCobIdChars),
    list(304, "Type", kTypes, not_blank(309)),
    text(305, "Dimension", integer(1, 8, 312)),
    text(306, "TimeOut", integer(0, kTimeMax, 313)),
    text(307, "Mnemonic"),
};
// Numbers index the columns (1 Type, 2 Dimension, 3 TimeOut) and -1 marks a row rule. Type is
// checked before the identifier rule that reads it, and Cob_Id and Mnemonic have no cell step.
constexpr CheckStep kReceiveChecks[] = {{1}, {-1, cob_id<310, 311>}, {2}, {3}};

constexpr ColumnDescriptor kSendColumns[] = {
    wide_text(322, "Cob_Id", kCobIdChars),
    list(323, "Type", kTypes, not_blank(329)),
    text(324, "Dimension", integer(0, 8, 332)),
    check_box(1860, "RTR", "N"),
    list(325, "Send_Type", kSendTypes),
    text(326, "Timer_Send", integer(0, kTimeMax, 333)),
    text(327, "Mnemonic"),
};
// Step 5 is Timer_Send, and RTR and Send_Type have no step. Dimension here accepts 0, where the
// receive side requires 1 to 8.
constexpr CheckStep kSendChecks[] = {{1}, {-1, cob_id<330, 331>}, {2}, {5}};

constexpr GridDescriptor kReceiveGrids[] = {
    {"can-receive", "Receive_Frames", "sga", -1, 500, 0, -1, 308, 314, kReceiveColumns, kReceiveChecks, 302},
};
constexpr GridDescriptor kSendGrids[] = {
    {"can-send", "Send_Frames", "sga", -1, 500, 0, -1, 328, 334, kSendColumns, kSendChecks, 321},
};

int receive_width(const TableContext&) { return 759; }
int send_width(const TableContext&) { return 790; }

const TableDescriptor kReceive{"can-receive", "PROFINET_to_Receive_CAN", "row", kReceiveGrids, kVersions, nullptr,
                               receive_width,
                               WindowLayout{"TFCAN_Rec_Frames", 296, 297, 298, 299, 300, 301, -1, -1, true, 337}};
const TableDescriptor kSend{"can-send", "PROFINET_to_Send_CAN", "row", kSendGrids, kVersions, nullptr, send_width,
                            WindowLayout{"TFCAN_Send_Frame", 315, 316, 317, 318, 319, 320, -1, -1, true, 337}};

}  // namespace

const TableDescriptor& can_receive_table() { return kReceive; }
const TableDescriptor& can_send_table() { return kSend; }
std::span<const VersionOverride> can_versions() { return kVersions; }

}  // namespace braidor::tables
