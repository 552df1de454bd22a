#pragma once
// The CANopen node's tables in the bank images: the CANopen section (SDO
// server, SDO client and PDO arrays, always whole), the node guarding section
// and the restart bitmap, which lives inside the main and K64 parameter
// blocks. All three are read through the table models and written through
// the table-section encoder.

#include <cstddef>

#include "common/result.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"

namespace braidor::compiler {

// Entries of the converter's arrays, in the order they follow each other.
inline constexpr std::size_t kSdoServerEntries = 512;  // per direction
inline constexpr std::size_t kSdoClientEntries = 256;  // per direction
inline constexpr std::size_t kPdoEntries = 128;        // per direction
inline constexpr std::size_t kNodeGuardEntries = 128;

const EntryLayout& sdo_entry();
const EntryLayout& pdo_entry();
const EntryLayout& node_guard_entry();

// The six arrays, 1792 entries of 32 bytes; their counts go to both records.
Status append_canopen(BuildState& state, ByteBuffer& image);
// 128 entries of 4 bytes; the count goes to both records.
Status append_node_guarding(BuildState& state, ByteBuffer& image);
// Sets the restart bitmap of both records; appends nothing to image.
Status set_canopen_restart(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
