/*
 * Holds the slot table, one row per SectionKind with its name, encoder, empty-table encoder and
 * fixed size, together with the empty-table encoders. section_slot finds a row by using the kind's
 * enumerator value as an index, so the rows have to stay in SectionKind order. Each empty encoder
 * appends at the image's current end. The fixed-size ones append exactly their section size; the
 * size-0 ones append nothing, except the M-Bus meters, which append a header and an optional
 * trailer.
 */
#include "compiler/sections.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "compiler/canopen_sections.h"
#include "compiler/mbus_meter_section.h"
#include "compiler/pgn_frame_sections.h"
#include "compiler/can_frame_sections.h"
#include "compiler/devicenet_section.h"
#include "compiler/table_sections.h"

namespace braidor::compiler {
namespace {

// One row per section: its encoder, the contents of an empty table and its
// size. A table encoder takes the place of the reset contents in the encoder
// column of its row.
constexpr SectionSlot kSlots[] = {
    {SectionKind::snmp_trap, "SNMP trap section", append_snmp_trap, append_empty_snmp_trap,
     kSnmpTrapSectionSize},
    {SectionKind::modbus_access, "Modbus access section", append_modbus_access, append_empty_modbus_access, 0},
    {SectionKind::modbus_tcp_access, "Modbus TCP access section", append_modbus_tcp_access,
     append_empty_modbus_tcp_access, kModbusTcpAccessSectionSize},
    {SectionKind::can_frames, "CAN frame section", append_can_frames, append_empty_can_frames, 0},
    {SectionKind::j1939_frames, "J1939 frame section", append_j1939_frames, append_empty_frame_section,
     kFrameSectionSize},
    {SectionKind::nmea_frames, "NMEA 2000 frame section", append_nmea_frames, append_empty_frame_section,
     kFrameSectionSize},
    {SectionKind::canopen, "CANopen section", append_canopen, append_empty_canopen, kCanopenSectionSize},
    {SectionKind::node_guarding, "node guarding section", append_node_guarding, append_empty_node_guarding,
     kNodeGuardingSectionSize},
    {SectionKind::devicenet, "DeviceNet section", append_devicenet, append_empty_devicenet,
     kDeviceNetSectionSize},
    {SectionKind::dmx_defaults, "DMX default section", append_dmx_defaults, append_empty_dmx_defaults,
     kDmxSectionSize},
    {SectionKind::mbus_meters, "M-Bus meter section", append_mbus_meters, append_empty_mbus_meters, 0},
    {SectionKind::mbus_snmp_entries, "M-Bus SNMP entries", append_mbus_snmp_entries, append_empty_mbus_snmp_entries,
     0},
    {SectionKind::canopen_restart, "CANopen restart bitmap", set_canopen_restart,
     append_empty_canopen_restart, 0},
};

// `count` entries of `entry` bytes each.
void append_entries(ByteBuffer& image, std::size_t count, std::span<const std::uint8_t> entry) {
    // Appends entry count times in a row; a count of 0 appends nothing.
    for (std::size_t i = 0; i < count; ++i) image.append_bytes(entry);
}

}  // namespace

const SectionSlot& section_slot(SectionKind kind) {
    // kind has to be one of the thirteen enumerators, one per row; the assert catches a row out of
    // order in debug builds.
    const SectionSlot& slot = kSlots[static_cast<std::size_t>(kind)];
    assert(slot.kind == kind);
    return slot;
}

Status append_empty_snmp_trap(BuildState&, ByteBuffer& image) {
    image.append_fill(kSnmpTrapSectionSize, 0);
    return Status::success();
}

// Appends nothing: an empty table of this kind takes no bytes, as with the CAN frame, M-Bus SNMP
// and restart slots.
Status append_empty_modbus_access(BuildState&, ByteBuffer&) { return Status::success(); }

Status append_empty_modbus_tcp_access(BuildState&, ByteBuffer& image) {
    image.append_fill(kModbusTcpAccessSectionSize, 0);
    return Status::success();
}

Status append_empty_can_frames(BuildState&, ByteBuffer&) { return Status::success(); }

Status append_empty_frame_section(BuildState&, ByteBuffer& image) {
    // Identifiers and time-outs 0xFF; a send entry has bit 0 of byte 30 set.
    std::array<std::uint8_t, 32> receive{};
    // Only bytes 0-11 are 0xFF; bytes 12-31 stay zero from the value-initialised array.
    std::fill_n(receive.begin(), 12, 0xFF);
    // Copied after the fill, so the send entry keeps the same 0xFF bytes and differs only in byte
    // 30.
    std::array<std::uint8_t, 32> send = receive;
    send[30] = 1;
    // 512 receive entries and then 512 send entries: 1024 × 32 = 32768 bytes, which is
    // kFrameSectionSize; the J1939 and NMEA 2000 slots both use this layout.
    append_entries(image, 512, receive);
    append_entries(image, 512, send);
    return Status::success();
}

Status append_empty_canopen(BuildState&, ByteBuffer& image) {
    std::array<std::uint8_t, 32> entry{};
    // Bytes 12-27 are 0xFF, while bytes 0-11 and 28-31 stay zero.
    std::fill_n(entry.begin() + 12, 16, 0xFF);  // eight unmapped data positions
    // 1792 × 32 / 32 gives 1792 entries, so exactly kCanopenSectionSize bytes are appended.
    append_entries(image, kCanopenSectionSize / entry.size(), entry);
    return Status::success();
}

Status append_empty_node_guarding(BuildState&, ByteBuffer& image) {
    image.append_fill(kNodeGuardingSectionSize, 0);
    return Status::success();
}

Status append_empty_devicenet(BuildState&, ByteBuffer& image) {
    // 2048 zero bytes first, then 2 × 1536 × 4 = 12288 bytes of 0xFF; together 14336, matching
    // kDeviceNetSectionSize.
    image.append_fill(64 * 16 + 1024, 0);        // node entries and reserve
    image.append_fill(2 * 1536 * 4, 0xFF);       // unused input and output map words
    return Status::success();
}

Status append_empty_dmx_defaults(BuildState&, ByteBuffer& image) {
    image.append_fill(kDmxSectionSize, 0);
    return Status::success();
}

Status append_empty_mbus_meters(BuildState& state, ByteBuffer& image) {
    // Without meters the first node record and the trailer both sit right
    // after the two header words.
    const std::size_t start = image.size();
    image.append_u32(start + 8);
    image.append_u32(start + 8);
    // The trailer is written only when the build state holds one, with 0 as the last argument;
    // otherwise the section is just the eight header bytes.
    if (state.mbus_trailer) append_mbus_trailer(image, *state.mbus_trailer, 0);
    return Status::success();
}

Status append_empty_mbus_snmp_entries(BuildState&, ByteBuffer&) { return Status::success(); }

Status append_empty_canopen_restart(BuildState&, ByteBuffer&) { return Status::success(); }

}  // namespace braidor::compiler
