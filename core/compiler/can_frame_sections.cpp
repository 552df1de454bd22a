/*
 * Builds the CAN frame section: the receive frames, then the send frames, are encoded from their
 * table files into 32-byte entries through the shared table-section encoder, whose rules here turn
 * each row into identifier, period, time-out, flags and data-byte count. A second pass,
 * fill_positions, writes the eight byte positions of each entry from the matching frame info file.
 * That pass must run after both lists are encoded, because it reads back each entry's data_bytes
 * and needs each list's entry count. append_can_frames splits one capacity between the two lists,
 * appends the finished section to the image and stores the total frame count in both the main and
 * k64 records.
 */
#include "compiler/can_frame_sections.h"

#include <array>
#include <string>
#include <vector>

#include "common/text.h"
#include "compiler/table_sections.h"
#include "tables/can_frame_info.h"
#include "tables/can_frame_tables.h"

namespace braidor::compiler {
namespace {

// The fourteen fields tile the 32 bytes with no gap, and reserved_12 is written as zero. No rule
// list names a byte position; fill_positions writes those afterwards.
constexpr NamedField kFrameFields[] = {
    {"identifier", 0, 4},
    {"send_period", 4, 4},
    {"time_out", 8, 4},
    {"reserved_12", 12, 1, FieldType::zero},
    {"send_flags", 13, 1},
    {"data_bytes", 14, 2},
    {"byte_1_position", 16, 2},
    {"byte_2_position", 18, 2},
    {"byte_3_position", 20, 2},
    {"byte_4_position", 22, 2},
    {"byte_5_position", 24, 2},
    {"byte_6_position", 26, 2},
    {"byte_7_position", 28, 2},
    {"byte_8_position", 30, 2},
};
// append_can_frames divides the encoded length by this size to count frames.
constexpr EntryLayout kFrameEntry{"CAN frame entry", 32, kFrameFields};

constexpr std::size_t kDataBytesMax = 8;
// Indexed by data byte minus one, so fill_positions pairs byte k with column k of an info row.
constexpr std::string_view kPositionFields[kDataBytesMax] = {
    "byte_1_position", "byte_2_position", "byte_3_position", "byte_4_position",
    "byte_5_position", "byte_6_position", "byte_7_position", "byte_8_position",
};
// A data byte without a position (also what the info file writes for it:
// 65535, the same 16 bits).
constexpr std::int64_t kNotMapped = -1;
// After masking to 16 bits, kNotMapped and this maximum both become 0xFFFF.
constexpr std::int64_t kPositionMax = 65535;

// Bit 31 lies above kExtendedIdMax, so the flag never overlaps identifier bits.
constexpr std::uint64_t kExtendedFrame = 0x80000000;
constexpr std::uint64_t kStandardIdMax = 0x7FF;
constexpr std::uint64_t kExtendedIdMax = 0x1FFFFFFF;
constexpr std::uint64_t kU32Max = 0xFFFFFFFF;

// A required whole number from 0 to max.
Result<std::uint64_t> whole_up_to(const RowSource& row, std::string_view attribute, std::uint64_t max) {
    // A rule with an empty field name and no conversion, used only to name the attribute for the
    // converter.
    const auto value = convert::whole_number(row, {"", attribute, nullptr});
    if (!value) return value.failure();
    // The message quotes the trimmed cell, e.g. "TimeOut 5000000000 does not fit its field (0 ...
    // 4294967295)".
    if (*value > max)
        return Failure{-1, std::string(attribute) + " " + std::string(trim_view(row.cell(attribute))) +
                               " does not fit its field (0 ... " + std::to_string(max) + ")"};
    return *value;
}

// The identifier, bit 31 set for a 29-bit frame. An identifier wider than
// its frame type would reach bit 31 or be cut by the converter: refused.
Result<std::uint64_t> identifier(const RowSource& row, const FieldRule& rule) {
    // Type is trimmed and compared case-insensitively; any other Type text, empty included, gives
    // an 11-bit frame.
    const bool extended = iequals_ascii(trim_view(row.cell("Type")), "2.0B (29 BITS)");
    const auto id = convert::whole_number(row, rule);
    if (!id) return id.failure();
    const std::uint64_t max = extended ? kExtendedIdMax : kStandardIdMax;
    if (*id > max)
        return Failure{-1, std::string(rule.attribute) + " " + std::string(trim_view(row.cell(rule.attribute))) +
                               " does not fit " + (extended ? "a 29-bit" : "an 11-bit") + " identifier (0 ... " +
                               std::to_string(max) + ") of Type \"" + std::string(row.cell("Type")) + "\""};
    // Example: 291 of Type 2.0B (29 BITS) gives 2147483939 (291 plus bit 31); of another Type it
    // stays 291, while 2048 is refused as over 2047.
    return extended ? *id | kExtendedFrame : *id;
}

// A CAN frame carries at most eight data bytes.
Result<std::uint64_t> data_bytes(const RowSource& row, const FieldRule& rule) {
    const auto value = convert::whole_number(row, rule);
    if (!value) return value.failure();
    // Zero passes; this value later limits how many positions fill_positions reads for the entry.
    if (*value > kDataBytesMax)
        return Failure{-1, std::string(rule.attribute) + " " + std::string(trim_view(row.cell(rule.attribute))) +
                               " is more than the 8 data bytes of a CAN frame"};
    return *value;
}

Result<std::uint64_t> time_out(const RowSource& row, const FieldRule& rule) {
    return whole_up_to(row, rule.attribute, kU32Max);
}

// The timer period; 0 for a frame sent when its data change. The period is
// required either way.
Result<std::uint64_t> send_period(const RowSource& row, const FieldRule& rule) {
    // Timer_Send is parsed and range-checked before Send_Type is looked at, so a missing or
    // oversized period fails even for an on-change frame.
    const auto period = whole_up_to(row, rule.attribute, kU32Max);
    if (!period) return period.failure();
    if (iequals_ascii(trim_view(row.cell("Send_Type")), "ON DATA CHANGE")) return 0;
    return *period;
}

// Bit 0 marks a send frame; bit 4 a remote frame.
Result<std::uint64_t> send_flags(const RowSource& row, const FieldRule& rule) {
    // Only the send list uses this rule, so bit 0 is set for each send entry; RTR "Y" (trimmed,
    // any case) adds 0x10, giving 0x01 or 0x11.
    return 0x01 | (iequals_ascii(trim_view(row.cell(rule.attribute)), "Y") ? 0x10 : 0);
}

// Receive entries have no send_period or send_flags rule; the send list below has no time-out
// rule.
constexpr FieldRule kReceiveRules[] = {
    {"identifier", "Cob_Id", identifier},
    {"time_out", "TimeOut", time_out},
    {"data_bytes", "Dimension", data_bytes},
};

constexpr FieldRule kSendRules[] = {
    {"identifier", "Cob_Id", identifier},
    {"send_period", "Timer_Send", send_period},
    {"send_flags", "RTR", send_flags},
    {"data_bytes", "Dimension", data_bytes},
};

const EntryLayout& frame_layout() { return kFrameEntry; }

constexpr GridEntries kReceiveGrids[] = {{"can-receive", "", false, kReceiveRules}};
constexpr GridEntries kSendGrids[] = {{"can-send", "", true, kSendRules}};

// Both sections declare the full capacity; append_can_frames lowers it on its own copy of kSend.
const TableSection kReceive{SectionKind::can_frames, app::ProjectFile::CanRecFrames, tables::can_receive_table,
                            frame_layout, kReceiveGrids, kCanFrameCapacity};
const TableSection kSend{SectionKind::can_frames, app::ProjectFile::CanSendFrames, tables::can_send_table,
                         frame_layout, kSendGrids, kCanFrameCapacity};

// A position text of an info row: a required whole number, 65535 (or -1)
// for a byte that is not mapped.
Result<std::uint64_t> position(std::string_view text, std::size_t byte) {
    // Errors name the byte as B1 ... B8.
    const std::string name = "B" + std::to_string(byte);
    const std::string_view trimmed = trim_view(text);
    if (trimmed.empty()) return Failure{-1, name + " is missing"};
    const auto number = parse_integer(trimmed);
    if (!number) return Failure{-1, name + " \"" + std::string(text) + "\" is not a whole number"};
    // -1 and 65535 both pass and both become 0xFFFF after the mask; 300 stays 300, while 70000 and
    // -2 are refused.
    if (*number < kNotMapped || *number > kPositionMax)
        return Failure{-1, name + " " + std::string(trimmed) + " does not fit its field (0 ... " +
                               std::to_string(kPositionMax) + ", or -1)"};
    return static_cast<std::uint64_t>(*number) & 0xFFFF;
}

// Fills the byte positions of count entries of frames, from first on, with
// the info rows of file: entry i takes row i, as far as the info file
// reaches; a byte is read only while it is within the frame's data bytes.
Status fill_positions(ByteBuffer& frames, std::size_t first, std::size_t count, app::ProjectFile file,
                      const BuildState& state) {
    std::vector<tables::CanInfoRow> rows;
    // Without a loaded info document rows stays empty, and every position of every entry is
    // written as 0xFFFF.
    if (const pugi::xml_document* document = state.tables.document(file)) rows = tables::read_info_rows(*document);
    const NamedField* length = kFrameEntry.find("data_bytes");
    std::array<const NamedField*, kDataBytesMax> fields{};
    // Field lookups are made once, outside the entry loop.
    for (std::size_t k = 0; k < kDataBytesMax; ++k) fields[k] = kFrameEntry.find(kPositionFields[k]);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = (first + i) * kFrameEntry.size;
        // Reads back the data_bytes the encoder already wrote into this entry.
        const std::uint64_t dimension = frames.get_uint(entry + length->offset, length->width);
        for (std::size_t k = 0; k < kDataBytesMax; ++k) {
            const NamedField* field = fields[k];
            // Default for bytes past the dimension and for entries beyond the last info row.
            std::uint64_t value = static_cast<std::uint64_t>(kNotMapped) & 0xFFFF;
            // Example: with dimension 3, B1 to B3 of row i are parsed, and B4 to B8 get 0xFFFF
            // whatever the row holds.
            if (i < rows.size() && k < dimension) {
                const auto read = position(rows[i][k], k + 1);
                // Prefixes the info file name and the 1-based row number to the position error.
                if (!read)
                    return Failure{-1, std::string(app::project_file_info(file).name) + " row " +
                                           std::to_string(i + 1) + ": " + read.failure().message};
                value = *read;
            }
            frames.put_uint(entry + field->offset, field->width, value);
        }
    }
    return Status::success();
}

}  // namespace

const EntryLayout& can_frame_entry() { return kFrameEntry; }

Status append_can_frames(BuildState& state, ByteBuffer& image) {
    ByteBuffer frames;
    // Receive frames are encoded first into the local buffer, so they occupy entry indices 0 to
    // received - 1.
    if (Status status = encode_table_section(kReceive, state, frames); !status) return status;
    const std::size_t received = frames.size() / kFrameEntry.size;
    // A local copy keeps the constant section unchanged; e.g. 1000 receive frames leave a capacity
    // of 24 send frames.
    TableSection send = kSend;
    send.capacity = kCanFrameCapacity - received;
    if (Status status = encode_table_section(send, state, frames); !status) return status;
    const std::size_t sent = frames.size() / kFrameEntry.size - received;

    // Each list reads its own info file; send entries start at index received, but their info rows
    // count from 0.
    if (Status status = fill_positions(frames, 0, received, app::ProjectFile::CanRecInfo, state); !status)
        return status;
    if (Status status = fill_positions(frames, received, sent, app::ProjectFile::CanSendInfo, state); !status)
        return status;
    // Nothing reaches image until every step has succeeded, so a failure leaves it untouched.
    image.append_bytes(frames.bytes());
    state.records.set(main_record::can_frame_count, received + sent);
    state.records.set(k64_record::can_frame_count, received + sent);
    return Status::success();
}

}  // namespace braidor::compiler
