/*
 * Encodes the J1939 and NMEA 2000 frame tables as two halves each, receive entries followed by
 * send entries, in 32-byte records. Each row's fields come from a rule table whose functions read
 * the row's cells and, for some fields, the parameter file or records through row.state. After a
 * half is encoded by the shared table encoder, append_half writes each entry's position as the
 * running sum of the earlier entries' data bytes, and append_frames stores the sums as the
 * bytes-in and bytes-out counts. The J1939 transmit table is loaded through a copy whose
 * loaded-row hook rewrites older trigger attributes.
 */
#include "compiler/pgn_frame_sections.h"

#include <array>

#include "common/text.h"
#include "compiler/table_sections.h"
#include "tables/pgn_frame_tables.h"
#include "tables/table_model.h"

namespace braidor::compiler {
namespace {

// position has no rule in kReceiveRules; append_half writes it after encoding, and it relies on
// position sitting at offset 12 and data_bytes at offset 16 of a 32-byte entry.
constexpr NamedField kReceiveFields[] = {
    {"identifier", 0, 4},
    {"reserved_4", 4, 4, FieldType::zero},
    {"time_out", 8, 4},
    {"position", 12, 2},
    {"first_byte", 14, 2},
    {"data_bytes", 16, 2},
    {"reserved_18", 18, 2, FieldType::zero},
    {"request_period", 20, 4},
    {"reserved_24", 24, 4, FieldType::zero},
    {"multi_packet", 28, 2},
    {"options", 30, 1},
    {"reserved_31", 31, 1, FieldType::zero},
};
constexpr EntryLayout kReceiveEntry{"receive frame entry", 32, kReceiveFields};

// Same size and same position and data_bytes offsets as the receive entry, which append_half
// relies on; a send entry has no first_byte field.
constexpr NamedField kSendFields[] = {
    {"identifier", 0, 4},
    {"send_period", 4, 4},
    {"time_out", 8, 4},
    {"position", 12, 2},
    {"reserved_14", 14, 2, FieldType::zero},
    {"data_bytes", 16, 2},
    {"reserved_18", 18, 10, FieldType::zero},
    {"multi_packet", 28, 2},
    {"options", 30, 1},
    {"reserved_31", 31, 1, FieldType::zero},
};
constexpr EntryLayout kSendEntry{"send frame entry", 32, kSendFields};

// Unused entries: identifier and time-outs all ones; a send entry keeps
// bit 0 of its options.
constexpr std::array<std::uint8_t, 32> kReceivePadding{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// Bytes 0 to 11 of both paddings are 0xFF, covering identifier, the next four bytes and time_out;
// in the send padding byte 30, the options field, holds 1.
constexpr std::array<std::uint8_t, 32> kSendPadding{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,
                                                    0,    0,    0,    0,    0,    0,    0,    0,
                                                    0,    0,    0,    0,    0,    0,    1,    0};

// Product codes 6, 14 and 32 take the J1939 identifier, time-out key and option layout; every
// other code takes the NMEA 2000 forms.
bool is_j1939(const RowSource& row) { return row.product_code == 6 || row.product_code == 14 || row.product_code == 32; }

// yes() needs the exact text "Y", while yes_upper also accepts surrounding blanks and a lower-case
// "y".
bool yes(const RowSource& row, std::string_view attribute) { return row.cell(attribute) == "Y"; }
bool yes_upper(const RowSource& row, std::string_view attribute) {
    return iequals_ascii(trim_view(row.cell(attribute)), "Y");
}

// A whole number not below zero, or nothing.
std::optional<std::uint64_t> whole(const RowSource& row, std::string_view attribute) {
    // A negative number or a cell that does not parse gives nothing, so whole_or falls back to its
    // default.
    const auto number = parse_integer(trim_view(row.cell(attribute)));
    if (!number || *number < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*number);
}

std::uint64_t whole_or(const RowSource& row, std::string_view attribute, std::uint64_t fallback) {
    return whole(row, attribute).value_or(fallback);
}

// Returns the rule's argument unchanged, such as 0xFFFFFFFF for the send time-out.
Result<std::uint64_t> constant(const RowSource&, const FieldRule& rule) {
    return static_cast<std::uint64_t>(rule.argument);
}

// Receive rows ----------------------------------------------------------------

Result<std::uint64_t> receive_identifier(const RowSource& row, const FieldRule&) {
    // With bit 0 of the main record's peer_to_peer field set, the source address part is 0. J1939
    // example with DP 1, PGN 100 and SA 3: (65536 + 100) × 256 + 3 = 16802819; missing cells count
    // as 0.
    const bool peer_to_peer = row.state != nullptr && (row.state->records.get(main_record::peer_to_peer) & 1) != 0;
    const std::uint64_t source = peer_to_peer ? 0 : whole_or(row, "SA", 0);
    if (!is_j1939(row)) return whole_or(row, "PGN", 0) * 256 + source;
    return (whole_or(row, "DP", 0) * 65536 + whole_or(row, "PGN", 0)) * 256 + source;
}

Result<std::uint64_t> receive_time_out(const RowSource& row, const FieldRule&) {
    // Only rows whose Delete cell is exactly "Y" get a time-out, read from the parameter file in
    // seconds and stored in milliseconds, so 5 gives 5000; no state, a missing key or a negative
    // value gives 0.
    if (!yes(row, "Delete") || row.state == nullptr) return 0;
    const char* key = is_j1939(row) ? "J1939_TIMEOUT" : "NMEA2000_TIMEOUT";
    const std::int64_t seconds = row.state->parameters.number_or(key, 0);
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds) * 1000;
}

bool receive_multi_packet(const RowSource& row) {
    // FP makes a row multi-packet only outside J1939.
    return yes(row, "TP") || (!is_j1939(row) && yes(row, "FP"));
}

// First byte and number of data bytes of a receive row.
std::pair<std::uint64_t, std::uint64_t> receive_data(const RowSource& row) {
    const auto start = whole(row, "TP_Start");
    const auto count = whole(row, "TP_NByte");
    // A multi-packet row takes TP_Start and TP_NByte as given, with a missing one as 0; any other
    // row uses them only when both are valid, else it starts at byte 0 with 8 bytes.
    if (receive_multi_packet(row)) return {start.value_or(0), count.value_or(0)};
    if (start && count) return {*start, *count};
    return {0, 8};
}

Result<std::uint64_t> receive_first_byte(const RowSource& row, const FieldRule&) { return receive_data(row).first; }
Result<std::uint64_t> receive_data_bytes(const RowSource& row, const FieldRule&) { return receive_data(row).second; }

Result<std::uint64_t> receive_request_period(const RowSource& row, const FieldRule&) {
    // Only J1939 rows have a request period; a missing or invalid OnReq_Time gives 0.
    return is_j1939(row) ? whole_or(row, "OnReq_Time", 0) : 0;
}

Result<std::uint64_t> receive_multi(const RowSource& row, const FieldRule&) { return receive_multi_packet(row) ? 1 : 0; }

Result<std::uint64_t> receive_options(const RowSource& row, const FieldRule&) {
    // J1939 options hold only the on-request bit 0x80; NMEA options combine TP (0x02) and FP
    // (0x04), so both set give 0x06.
    if (is_j1939(row)) return yes_upper(row, "OnRequest") ? 0x80 : 0;
    return (yes(row, "TP") ? 0x02 : 0) | (yes(row, "FP") ? 0x04 : 0);
}

constexpr FieldRule kReceiveRules[] = {
    {"identifier", "PGN", receive_identifier},
    {"time_out", "Delete", receive_time_out},
    {"first_byte", "TP_Start", receive_first_byte},
    {"data_bytes", "TP_NByte", receive_data_bytes},
    {"request_period", "OnReq_Time", receive_request_period},
    {"multi_packet", "TP", receive_multi},
    {"options", "TP", receive_options},
};

// Send rows -------------------------------------------------------------------

Result<std::uint64_t> send_identifier(const RowSource& row, const FieldRule&) {
    // Unlike receive rows, a send row's identifier cells go through convert::whole_number, and its
    // failure is returned rather than replaced by a default.
    const auto priority = convert::whole_number(row, {"", "Priority", nullptr});
    if (!priority) return priority.failure();
    const auto pgn = convert::whole_number(row, {"", "PGN", nullptr});
    if (!pgn) return pgn.failure();
    const auto source = convert::whole_number(row, {"", "SA", nullptr});
    if (!source) return source.failure();
    // priority × 262144 equals priority × 4 × 65536, so the NMEA form is the J1939 form with data
    // page 0. J1939 example with priority 6, DP 0, PGN 100 and SA 3: (24 × 65536 + 100) × 256 + 3
    // = 402678787.
    if (!is_j1939(row)) return (*priority * 262144 + *pgn) * 256 + *source;
    const auto page = convert::whole_number(row, {"", "DP", nullptr});
    if (!page) return page.failure();
    return ((*priority * 4 + *page) * 65536 + *pgn) * 256 + *source;
}

// A row without a valid TP_NByte sends 8 bytes.
std::uint64_t send_bytes(const RowSource& row) { return whole_or(row, "TP_NByte", 8); }

Result<std::uint64_t> send_period(const RowSource& row, const FieldRule&) {
    return yes_upper(row, "On_Timer") ? whole_or(row, "SendTimer", 0) : 0;
}

Result<std::uint64_t> send_data_bytes(const RowSource& row, const FieldRule&) { return send_bytes(row); }

Result<std::uint64_t> send_multi(const RowSource& row, const FieldRule&) {
    // Multi-packet when more than 8 bytes are sent, or for any non-J1939 row marked FP.
    return send_bytes(row) >= 9 || (!is_j1939(row) && yes(row, "FP")) ? 1 : 0;
}

Result<std::uint64_t> send_options(const RowSource& row, const FieldRule&) {
    // Bit 0x01 is set on every send entry, the same options value that the send padding holds.
    std::uint64_t bits = 0x01;
    if (!is_j1939(row)) {
        const bool fast_packet = yes(row, "FP");
        const std::uint64_t bytes = send_bytes(row);
        // For NMEA, 0x02 marks a fast-packet row over 233 bytes or a plain row over 8; FP with 100
        // bytes gives 0x05, and no FP with 20 bytes gives 0x03.
        if (fast_packet ? bytes > 233 : bytes >= 9) bits |= 0x02;
        if (fast_packet) bits |= 0x04;
    }
    // The trigger bits come from the three trigger cells, which read_send_trigger_type may have
    // rewritten for older J1939 rows.
    if (yes_upper(row, "On_Timer")) bits |= 0x10;
    if (yes_upper(row, "On_Data_Change")) bits |= 0x20;
    if (yes_upper(row, "On_Request")) bits |= 0x40;
    return bits;
}

// Every send entry gets the all-ones time-out through the constant rule.
constexpr FieldRule kSendRules[] = {
    {"identifier", "PGN", send_identifier},
    {"send_period", "SendTimer", send_period},
    {"time_out", "", constant, 0xFFFFFFFF},
    {"data_bytes", "TP_NByte", send_data_bytes},
    {"multi_packet", "TP_NByte", send_multi},
    {"options", "FP", send_options},
};

// Earlier J1939 send rows name their trigger in T_Type. The converter's
// table reads it as the window does not: upper-cased "ON DATA CHANGE" is
// sent on data change with period 0; any other text on the timer with
// SendTimer as the period, or, when SendTimer is no whole number, by the row's
// three trigger attributes (as read from the file).
void read_send_trigger_type(tables::TableModel& model, int grid, int row, const tables::LoadedRow& element) {
    // An empty TP_NByte cell becomes "8", the same count that send_bytes assumes.
    const int count = model.column_index(grid, "TP_NByte");
    if (trim_view(model.cell(grid, row, count)).empty()) model.set_cell(grid, row, count, "8");
    const auto trigger = element.attribute("T_Type");
    if (!trigger) return;
    const bool data_change = to_upper_ascii(*trigger) == "ON DATA CHANGE";
    const auto period = parse_integer(trim_view(model.cell(grid, row, model.column_index(grid, "SendTimer"))));
    // A T_Type of "on data change" in any case sets On_Request, On_Data_Change and On_Timer to N,
    // Y, N; "ON TIMER" with SendTimer 500 sets N, N, Y; the same text with a blank SendTimer
    // changes nothing.
    if (!data_change && (!period || *period < 0)) return;
    model.set_cell(grid, row, model.column_index(grid, "On_Request"), "N");
    model.set_cell(grid, row, model.column_index(grid, "On_Data_Change"), data_change ? "Y" : "N");
    model.set_cell(grid, row, model.column_index(grid, "On_Timer"), data_change ? "N" : "Y");
}

// The J1939 transmit table as the compile reads it.
const tables::TableDescriptor& j1939_send_table() {
    // Built once on first use; it differs from the transmit table only in its loaded-row hook.
    static const tables::TableDescriptor table = [] {
        tables::TableDescriptor copy = tables::j1939_transmit_table();
        copy.adjust_loaded_row = read_send_trigger_type;
        return copy;
    }();
    return table;
}

const EntryLayout& receive_layout() { return kReceiveEntry; }
const EntryLayout& send_layout() { return kSendEntry; }

constexpr GridEntries kJ1939ReceiveGrids[] = {{"j1939-receive", "", false, kReceiveRules}};
constexpr GridEntries kJ1939SendGrids[] = {{"j1939-transmit", "", true, kSendRules}};
constexpr GridEntries kNmeaReceiveGrids[] = {{"nmea-receive", "", false, kReceiveRules}};
constexpr GridEntries kNmeaSendGrids[] = {{"nmea-transmit", "", true, kSendRules}};

// The J1939 count lists hold both the main and the K64 record fields, and the NMEA lists only the
// main record field.
constexpr Field kJ1939ReceiveCounts[] = {main_record::frame_receive_count, k64_record::frame_receive_count};
constexpr Field kJ1939SendCounts[] = {main_record::frame_send_count, k64_record::frame_send_count};
constexpr Field kNmeaReceiveCounts[] = {main_record::frame_receive_count};
constexpr Field kNmeaSendCounts[] = {main_record::frame_send_count};

// A row without a request period has none (the window shows 1000 ms).
constexpr FileDefault kJ1939ReceiveDefaults[] = {{"OnReq_Time", ""}};

// Receive sections pad unused entries with kReceivePadding and send sections with kSendPadding;
// only the J1939 receive section passes file defaults.
const TableSection kJ1939Receive{SectionKind::j1939_frames, app::ProjectFile::J1939RecFrames,
                                 tables::j1939_receive_table, receive_layout, kJ1939ReceiveGrids,
                                 kPgnFrameEntries, true, kJ1939ReceiveCounts, false, kReceivePadding,
                                 kJ1939ReceiveDefaults};
const TableSection kJ1939Send{SectionKind::j1939_frames, app::ProjectFile::J1939SendFrames,
                              j1939_send_table, send_layout, kJ1939SendGrids,
                              kPgnFrameEntries, true, kJ1939SendCounts, false, kSendPadding};
const TableSection kNmeaReceive{SectionKind::nmea_frames, app::ProjectFile::NmeaRecFrames,
                                tables::nmea_receive_table, receive_layout, kNmeaReceiveGrids,
                                kPgnFrameEntries, true, kNmeaReceiveCounts, false, kReceivePadding};
const TableSection kNmeaSend{SectionKind::nmea_frames, app::ProjectFile::NmeaSendFrames,
                             tables::nmea_transmit_table, send_layout, kNmeaSendGrids,
                             kPgnFrameEntries, true, kNmeaSendCounts, false, kSendPadding};

// Encodes one half and hands out the data positions in entry order; returns
// the sum of the data bytes.
Result<std::uint64_t> append_half(const TableSection& section, const Field& count_field, BuildState& state,
                                  ByteBuffer& image) {
    // Each half is encoded into its own buffer first, so the positions can be rewritten before the
    // half joins the image.
    ByteBuffer half;
    if (Status status = encode_table_section(section, state, half); !status) return status.failure();
    const std::uint64_t count = state.records.get(count_field);
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Each entry's position is the sum of the data bytes of the entries before it: data_bytes
        // 8, 20 and 8 give positions 0, 8 and 28 and a returned sum of 36.
        half.put_u16(i * 32 + 12, sum);
        sum += half.get_uint(i * 32 + 16, 2);
    }
    image.append_bytes(half.bytes());
    return sum;
}

Status append_frames(const TableSection& receive, const TableSection& send, bool j1939, BuildState& state,
                     ByteBuffer& image) {
    const auto bytes_in = append_half(receive, main_record::frame_receive_count, state, image);
    if (!bytes_in) return bytes_in.failure();
    const auto bytes_out = append_half(send, main_record::frame_send_count, state, image);
    if (!bytes_out) return bytes_out.failure();
    // A zero sum is stored as 1, except for J1939 on product code 32, which stores 0.
    const bool keep_zero = j1939 && state.product_code == 32;
    const auto total = [&](std::uint64_t sum) { return sum == 0 && !keep_zero ? std::uint64_t{1} : sum; };
    state.records.set(main_record::bytes_in, total(*bytes_in));
    state.records.set(main_record::bytes_out, total(*bytes_out));
    // Only J1939 also writes the byte totals into the K64 record.
    if (j1939) {
        state.records.set(k64_record::bytes_in, total(*bytes_in));
        state.records.set(k64_record::bytes_out, total(*bytes_out));
    }
    return Status::success();
}

}  // namespace

const EntryLayout& pgn_receive_entry() { return kReceiveEntry; }
const EntryLayout& pgn_send_entry() { return kSendEntry; }

Status append_j1939_frames(BuildState& state, ByteBuffer& image) {
    return append_frames(kJ1939Receive, kJ1939Send, true, state, image);
}

Status append_nmea_frames(BuildState& state, ByteBuffer& image) {
    return append_frames(kNmeaReceive, kNmeaSend, false, state, image);
}

}  // namespace braidor::compiler
