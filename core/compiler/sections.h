#pragma once
// The table sections of the bank images and the slot each one fills. A
// section's encoder appends the section at the image's current length and
// may set the counts and addresses that the parameter records hold for it.
// Until a table's own encoder is in place, its slot holds the reset (empty)
// contents of the table.

#include <cstddef>
#include <string_view>

#include "common/result.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"

namespace braidor::compiler {

enum class SectionKind {
    snmp_trap,          // 256 read and 256 write entries of 48 bytes
    modbus_access,      // 32 bytes per configured entry
    modbus_tcp_access,  // 960 entries of 32 bytes
    can_frames,         // 32 bytes per configured frame
    j1939_frames,       // 512 receive and 512 send entries of 32 bytes
    nmea_frames,        // the J1939 frame section with NMEA 2000 content
    canopen,            // six arrays, 1792 entries of 32 bytes
    node_guarding,      // 128 entries of 4 bytes
    devicenet,          // nodes, reserve and map words
    dmx_defaults,       // one byte per DMX channel
    mbus_meters,        // meter section with its trailer
    mbus_snmp_entries,  // SNMP entries generated from the M-Bus network
    canopen_restart,    // restart bitmap: lives inside the parameter blocks
};

inline constexpr std::size_t kSnmpTrapSectionSize = 2 * 256 * 48;
inline constexpr std::size_t kModbusTcpAccessSectionSize = 960 * 32;
inline constexpr std::size_t kFrameSectionSize = 1024 * 32;
inline constexpr std::size_t kCanopenSectionSize = 1792 * 32;
inline constexpr std::size_t kNodeGuardingSectionSize = 128 * 4;
inline constexpr std::size_t kDeviceNetSectionSize = 64 * 16 + 1024 + 2 * 1536 * 4;
inline constexpr std::size_t kDmxSectionSize = 512;

using SectionEncoder = Status (*)(BuildState& state, ByteBuffer& image);

struct SectionSlot {
    SectionKind kind;
    std::string_view name;
    SectionEncoder encode;
    SectionEncoder reset;     // the section of an empty table
    std::size_t fixed_size;   // 0: the size follows the table (last in its image)
};

const SectionSlot& section_slot(SectionKind kind);

// The reset contents of each section, the encoders of the slots whose table
// encoder is still to come.
Status append_empty_snmp_trap(BuildState& state, ByteBuffer& image);
Status append_empty_modbus_access(BuildState& state, ByteBuffer& image);
Status append_empty_modbus_tcp_access(BuildState& state, ByteBuffer& image);
Status append_empty_can_frames(BuildState& state, ByteBuffer& image);
Status append_empty_frame_section(BuildState& state, ByteBuffer& image);
Status append_empty_canopen(BuildState& state, ByteBuffer& image);
Status append_empty_node_guarding(BuildState& state, ByteBuffer& image);
Status append_empty_devicenet(BuildState& state, ByteBuffer& image);
Status append_empty_dmx_defaults(BuildState& state, ByteBuffer& image);
Status append_empty_mbus_meters(BuildState& state, ByteBuffer& image);
Status append_empty_mbus_snmp_entries(BuildState& state, ByteBuffer& image);
Status append_empty_canopen_restart(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
