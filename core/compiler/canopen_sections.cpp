/*
 * Encodes the CANopen tables: six arrays of 32-byte SDO and PDO entries (server read and write,
 * client read and write, PDO receive and transmit), the node guarding array of 4-byte entries, and
 * a restart bitmap. Each array is a TableSection that drives the shared encoder with a rule list;
 * the rules turn one grid row into entry fields, and each array names kUnusedEntry as the
 * unused-entry pattern and two count slots, one in the main record and one in the k64 record.
 * up_to_array widens each table descriptor so a grid is read up to its array size rather than its
 * window limit. The restart table is encoded into a scratch buffer and folded into a bitmap, which
 * is stored in both records rather than in the image.
 */
#include "compiler/canopen_sections.h"

#include <array>
#include <vector>

#include "common/text.h"
#include "compiler/table_sections.h"
#include "tables/canopen_tables.h"

namespace braidor::compiler {
namespace {

// Entry layouts ---------------------------------------------------------------

constexpr NamedField kSdoFields[] = {
    {"reserved_0", 0, 4, FieldType::zero},
    {"index", 4, 2},
    {"subindex", 6, 1},
    {"device_id", 7, 1},   // the other device (client entries)
    {"poll_time", 8, 4},   // client entries
    {"reserved_12", 12, 8, FieldType::zero},
    {"address_b1", 20, 2},
    {"address_b2", 22, 2},
    {"address_b3", 24, 2},
    {"address_b4", 26, 2},
    {"byte_count", 28, 1},
    {"kind", 29, 1},       // 0 read, 1 write, 3 client write on change
    {"reserved_30", 30, 2, FieldType::zero},
};
// The fields tile all 32 bytes, with three reserved runs written as zero.
constexpr EntryLayout kSdoEntry{"SDO entry", 32, kSdoFields};

constexpr NamedField kPdoFields[] = {
    {"cob_id", 0, 4},
    {"reserved_4", 4, 4, FieldType::zero},
    {"time", 8, 4},        // receive: time-out; transmit: send time or number of syncs
    {"address_b1", 12, 2},
    {"address_b2", 14, 2},
    {"address_b3", 16, 2},
    {"address_b4", 18, 2},
    {"address_b5", 20, 2},
    {"address_b6", 22, 2},
    {"address_b7", 24, 2},
    {"address_b8", 26, 2},
    {"data_bytes", 28, 1},
    {"kind", 29, 1},       // transmit 1, 3 on change, 9 on sync; bit 2 node ID added
    {"reserved_30", 30, 2, FieldType::zero},
};
// These fields also tile 32 bytes; the eight 2-byte addresses fill offsets 12 to 27.
constexpr EntryLayout kPdoEntry{"PDO entry", 32, kPdoFields};

constexpr NamedField kNodeGuardFields[] = {
    {"guard_time_ms", 0, 2},
    {"node_id", 2, 1},
    {"life_time_factor", 3, 1},
};
// 2 + 1 + 1 bytes, with no reserved space.
constexpr EntryLayout kNodeGuardEntry{"node guarding entry", 4, kNodeGuardFields};

// One node ID of the restart table: 1 when its device may be restarted.
constexpr NamedField kRestartFields[] = {{"enabled", 0, 1}};
// One byte per row, so set_canopen_restart can treat each encoded byte as one node's flag.
constexpr EntryLayout kRestartEntry{"restart node", 1, kRestartFields};

// An unused entry of the six arrays: no data positions mapped.
constexpr std::array<std::uint8_t, 32> kUnusedEntry{0,    0,    0,    0,    0,    0,    0,    0,
                                                    0,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0};

// The converter's arrays take more rows than the windows show: the compile
// reads a table file up to the size of its array and refuses the rows beyond.
template <const tables::TableDescriptor& (*table)(), int rows>
const tables::TableDescriptor& up_to_array() {
    // Both statics are built once per table and row-count pair on the first call, so the read and
    // write sections of one file share them.
    static const std::vector<tables::GridDescriptor> grids = [] {
        std::vector<tables::GridDescriptor> all(table().grids.begin(), table().grids.end());
        // Every grid of the table gets the same limit, e.g. 512 for both SDO server grids.
        for (tables::GridDescriptor& grid : all) grid.row_limit = rows;
        return all;
    }();
    static const tables::TableDescriptor descriptor = [] {
        // Copies the original descriptor and replaces only its grids.
        tables::TableDescriptor widened = table();
        widened.grids = grids;
        return widened;
    }();
    return descriptor;
}

// Conversions -------------------------------------------------------------------

Result<std::uint64_t> fits(std::uint64_t value, std::string_view attribute, const RowSource& row, std::uint64_t max) {
    // A value equal to max passes; the message quotes the trimmed cell text.
    if (value <= max) return value;
    return Failure{-1, std::string(attribute) + " " + std::string(trim_view(row.cell(attribute))) +
                           " does not fit its field (0 ... " + std::to_string(max) + ")"};
}

// A whole number of 0 ... max that the row must hold.
Result<std::uint64_t> required(const RowSource& row, std::string_view attribute, std::uint64_t max) {
    const auto value = convert::whole_number(row, {"", attribute, nullptr});
    if (!value) return value.failure();
    return fits(*value, attribute, row, max);
}

// The attribute as a required number of 0 ... `argument`.
Result<std::uint64_t> number(const RowSource& row, const FieldRule& rule) {
    // The rule's argument is the upper bound, e.g. kU16 for Index, so 65536 is refused.
    return required(row, rule.attribute, static_cast<std::uint64_t>(rule.argument));
}

// 0 when the cell is missing or not a whole number; a number that does not
// fit is refused.
Result<std::uint64_t> number_or_zero(const RowSource& row, const FieldRule& rule) {
    // An empty or unparsable cell gives 0 without failing; all three node guarding fields use this
    // rule.
    const auto value = parse_integer(trim_view(row.cell(rule.attribute)));
    if (!value) return 0;
    return fits(static_cast<std::uint64_t>(*value), rule.attribute, row, static_cast<std::uint64_t>(rule.argument));
}

Result<std::uint64_t> constant(const RowSource&, const FieldRule& rule) {
    // Ignores the row: the argument is the stored value, e.g. kind 0 in the read lists and 1 in
    // server write.
    return static_cast<std::uint64_t>(rule.argument);
}

constexpr std::int64_t kU8 = 0xFF, kU16 = 0xFFFF, kU32 = 0xFFFFFFFF;

// The attribute Address_Bk of byte k = `argument`, read when byte k is in
// use; 0 otherwise.
Result<std::uint64_t> address_when(const RowSource& row, const FieldRule& rule, bool used) {
    // An unused byte gives 0 without reading its cell, so a blank Address_Bk is no error there.
    if (!used) return 0;
    return required(row, rule.attribute, kU16);
}

// SDO objects of 1, 2 or 4 bytes: byte 2 from 2 bytes on, bytes 3 and 4 from 4.
Result<std::uint64_t> sdo_address(const RowSource& row, const FieldRule& rule) {
    // Byte 1 is always read. Example: NByte 2 or 3 reads Address_B1 and Address_B2 and writes 0 to
    // B3 and B4, which need NByte 4 or more.
    if (rule.argument == 1) return address_when(row, rule, true);
    // NByte is parsed again for each address rule and must fit in 8 bits.
    const auto bytes = required(row, "NByte", kU8);
    if (!bytes) return bytes.failure();
    return address_when(row, rule, *bytes >= (rule.argument == 2 ? 2u : 4u));
}

// PDO data byte k is mapped while k is within the dimension.
Result<std::uint64_t> pdo_address(const RowSource& row, const FieldRule& rule) {
    // Example: Dimension 5 reads Address_B1 to Address_B5 and writes 0 to B6 to B8; Dimension 0
    // maps no byte.
    const auto dimension = required(row, "Dimension", kU8);
    if (!dimension) return dimension.failure();
    return address_when(row, rule, static_cast<std::uint64_t>(rule.argument) <= *dimension);
}

// An exact match with no trimming or case folding, so "y" or " Y" counts as no.
bool yes(const RowSource& row, std::string_view attribute) { return row.cell(attribute) == "Y"; }

Result<std::uint64_t> client_write_kind(const RowSource& row, const FieldRule&) {
    return yes(row, "On_Change") ? 3 : 1;
}

// The number of syncs for a PDO sent on sync (0 when not given), else the
// send time.
Result<std::uint64_t> transmit_time(const RowSource& row, const FieldRule& rule) {
    // With sync, NumSync is optional (blank gives 0) and Send_Time is not read at all.
    if (yes(row, "EnableSync")) return number_or_zero(row, {"", "NumSync", nullptr, kU32});
    return required(row, rule.attribute, kU32);
}

Result<std::uint64_t> transmit_kind(const RowSource& row, const FieldRule&) {
    // Sync takes precedence: EnableSync Y gives 9 whatever On_Change holds.
    if (yes(row, "EnableSync")) return 9;
    return yes(row, "On_Change") ? 3 : 1;
}

// Field maps --------------------------------------------------------------------

#define SDO_ADDRESSES                                                                             \
    {"address_b1", "Address_B1", sdo_address, 1}, {"address_b2", "Address_B2", sdo_address, 2},   \
        {"address_b3", "Address_B3", sdo_address, 3}, {"address_b4", "Address_B4", sdo_address, 4}

// Server lists have no device_id or poll_time rule; a kind rule with an empty attribute reads no
// cell.
constexpr FieldRule kServerReadRules[] = {
    {"index", "Index", number, kU16},
    {"subindex", "SubIndex", number, kU8},
    {"byte_count", "NByte", number, kU8},
    SDO_ADDRESSES,
    {"kind", "", constant, 0},
};
constexpr FieldRule kServerWriteRules[] = {
    {"index", "Index", number, kU16},
    {"subindex", "SubIndex", number, kU8},
    {"byte_count", "NByte", number, kU8},
    SDO_ADDRESSES,
    {"kind", "", constant, 1},
};
constexpr FieldRule kClientReadRules[] = {
    {"device_id", "Device_ID", number, kU8},
    {"index", "Index", number, kU16},
    {"subindex", "SubIndex", number, kU8},
    {"byte_count", "NByte", number, kU8},
    {"poll_time", "Poll_Time", number, kU32},
    SDO_ADDRESSES,
    {"kind", "", constant, 0},
};
// Unlike client read, kind comes from On_Change (3 or 1) instead of a constant.
constexpr FieldRule kClientWriteRules[] = {
    {"device_id", "Device_ID", number, kU8},
    {"index", "Index", number, kU16},
    {"subindex", "SubIndex", number, kU8},
    {"byte_count", "NByte", number, kU8},
    {"poll_time", "Poll_Time", number, kU32},
    {"kind", "On_Change", client_write_kind},
    SDO_ADDRESSES,
};
#undef SDO_ADDRESSES

#define PDO_ADDRESSES                                                                             \
    {"address_b1", "Address_B1", pdo_address, 1}, {"address_b2", "Address_B2", pdo_address, 2},   \
        {"address_b3", "Address_B3", pdo_address, 3}, {"address_b4", "Address_B4", pdo_address, 4}, \
        {"address_b5", "Address_B5", pdo_address, 5}, {"address_b6", "Address_B6", pdo_address, 6}, \
        {"address_b7", "Address_B7", pdo_address, 7}, {"address_b8", "Address_B8", pdo_address, 8}

constexpr FieldRule kReceivePdoRules[] = {
    {"cob_id", "COB-ID", number, kU32},
    {"kind", "ADD_ID", convert::yes_bit, 2},
    {"data_bytes", "Dimension", number, kU8},
    PDO_ADDRESSES,
    {"time", "TimeOut", number, kU32},
};
// Two rules name the kind field: the ADD_ID rule first, then transmit_kind.
constexpr FieldRule kTransmitPdoRules[] = {
    {"cob_id", "COB-ID", number, kU32},
    {"kind", "ADD_ID", convert::yes_bit, 2},
    {"data_bytes", "Dimension", number, kU8},
    PDO_ADDRESSES,
    {"time", "Send_Time", transmit_time},
    {"kind", "EnableSync", transmit_kind},
};
#undef PDO_ADDRESSES

constexpr FieldRule kNodeGuardRules[] = {
    {"node_id", "NodeID", number_or_zero, kU8},
    {"guard_time_ms", "GuardTime", number_or_zero, kU16},
    {"life_time_factor", "LifeTimeFactor", number_or_zero, kU8},
};

constexpr FieldRule kRestartRules[] = {{"enabled", "Enable_ReStart", convert::yes_bit, 0}};

constexpr GridEntries kServerReadGrid[] = {{"sdo-server-read", "", false, kServerReadRules}};
constexpr GridEntries kServerWriteGrid[] = {{"sdo-server-write", "", true, kServerWriteRules}};
constexpr GridEntries kClientReadGrid[] = {{"sdo-client-read", "", false, kClientReadRules}};
constexpr GridEntries kClientWriteGrid[] = {{"sdo-client-write", "", true, kClientWriteRules}};
constexpr GridEntries kReceivePdoGrid[] = {{"pdo-receive", "", false, kReceivePdoRules}};
constexpr GridEntries kTransmitPdoGrid[] = {{"pdo-transmit", "", true, kTransmitPdoRules}};
constexpr GridEntries kNodeGuardGrid[] = {{"node-guard", "", false, kNodeGuardRules}};
constexpr GridEntries kRestartGrid[] = {{"restart", "", false, kRestartRules}};

// The count of array i sits at offset 172 + 4 i of both records.
template <int i>
constexpr Field kCounts[2] = {{RecordId::main, static_cast<std::uint16_t>(172 + 4 * i), 4},
                             {RecordId::k64, static_cast<std::uint16_t>(172 + 4 * i), 4}};
// Ties the formula to the record layout: array 0's count starts at main canopen_counts, and array
// 5's ends where k64 canopen_counts ends, so the six 4-byte counts fill that field.
static_assert(kCounts<0>[0].offset == main_record::canopen_counts.offset &&
              kCounts<5>[1].offset + 4 == k64_record::canopen_counts.offset + k64_record::canopen_counts.width);

const EntryLayout& sdo_layout() { return kSdoEntry; }
const EntryLayout& pdo_layout() { return kPdoEntry; }
const EntryLayout& node_guard_layout() { return kNodeGuardEntry; }
const EntryLayout& restart_layout() { return kRestartEntry; }

// int copies of the entry counts, for use as up_to_array's template argument.
constexpr int kServerRows = static_cast<int>(kSdoServerEntries);
constexpr int kClientRows = static_cast<int>(kSdoClientEntries);
constexpr int kPdoRows = static_cast<int>(kPdoEntries);
constexpr int kNodeGuardRows = static_cast<int>(kNodeGuardEntries);

// append_canopen encodes these in this order, one after another into the image. The read and write
// lists of one file share a descriptor and capacity but use different grids and count slots.
const TableSection kArrays[] = {
    {SectionKind::canopen, app::ProjectFile::SdoServerCanopen, up_to_array<tables::sdo_server_table, kServerRows>,
     sdo_layout, kServerReadGrid, kSdoServerEntries, true, kCounts<0>, false, kUnusedEntry},
    {SectionKind::canopen, app::ProjectFile::SdoServerCanopen, up_to_array<tables::sdo_server_table, kServerRows>,
     sdo_layout, kServerWriteGrid, kSdoServerEntries, true, kCounts<1>, false, kUnusedEntry},
    {SectionKind::canopen, app::ProjectFile::SdoClientCanopen, up_to_array<tables::sdo_client_table, kClientRows>,
     sdo_layout, kClientReadGrid, kSdoClientEntries, true, kCounts<2>, false, kUnusedEntry},
    {SectionKind::canopen, app::ProjectFile::SdoClientCanopen, up_to_array<tables::sdo_client_table, kClientRows>,
     sdo_layout, kClientWriteGrid, kSdoClientEntries, true, kCounts<3>, false, kUnusedEntry},
    {SectionKind::canopen, app::ProjectFile::PdoCanopen, up_to_array<tables::pdo_table, kPdoRows>, pdo_layout,
     kReceivePdoGrid, kPdoEntries, true, kCounts<4>, false, kUnusedEntry},
    {SectionKind::canopen, app::ProjectFile::PdoCanopen, up_to_array<tables::pdo_table, kPdoRows>, pdo_layout,
     kTransmitPdoGrid, kPdoEntries, true, kCounts<5>, false, kUnusedEntry},
};

constexpr Field kNodeGuardCounts[] = {main_record::node_guard_count, k64_record::node_guard_count};

const TableSection kNodeGuarding{SectionKind::node_guarding, app::ProjectFile::NodeGuard,
                                 up_to_array<tables::node_guard_table, kNodeGuardRows>, node_guard_layout,
                                 kNodeGuardGrid, kNodeGuardEntries, true, kNodeGuardCounts};

// One row per node ID 1 ... 127: the restart table as the window keeps it.
const TableSection kRestart{SectionKind::canopen_restart, app::ProjectFile::ReStartCanopen, tables::restart_table,
                            restart_layout, kRestartGrid, static_cast<std::size_t>(tables::kCanopenNodeIds), false,
                            {}};

}  // namespace

const EntryLayout& sdo_entry() { return kSdoEntry; }
const EntryLayout& pdo_entry() { return kPdoEntry; }
const EntryLayout& node_guard_entry() { return kNodeGuardEntry; }

Status append_canopen(BuildState& state, ByteBuffer& image) {
    // Stops at the first failing array; arrays encoded before it stay in image.
    for (const TableSection& array : kArrays)
        if (Status status = encode_table_section(array, state, image); !status) return status;
    return Status::success();
}

Status append_node_guarding(BuildState& state, ByteBuffer& image) {
    return encode_table_section(kNodeGuarding, state, image);
}

Status set_canopen_restart(BuildState& state, ByteBuffer&) {
    ByteBuffer nodes;
    // Encoded into a scratch buffer, one byte per node row, since only the bitmap is kept.
    if (Status status = encode_table_section(kRestart, state, nodes); !status) return status;
    // Row i (node ID i + 1) is bit i mod 8 of byte i div 8.
    std::array<std::uint8_t, main_record::canopen_restart.width> bitmap{};
    // Guarantees every node ID has a bit in the record field.
    static_assert(static_cast<std::size_t>(tables::kCanopenNodeIds) <= 8 * bitmap.size());
    // Example: nodes[9] nonzero (node ID 10) sets bit 1 of byte 1.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] != 0) bitmap[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
    // The same bitmap goes to both records; image is not touched.
    state.records.set_bytes(main_record::canopen_restart, bitmap);
    state.records.set_bytes(k64_record::canopen_restart, bitmap);
    return Status::success();
}

}  // namespace braidor::compiler
