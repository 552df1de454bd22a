#pragma once
// The J1939 and NMEA 2000 frame section: 512 receive entries followed by 512
// send entries of 32 bytes, built from the receive and transmit frame tables
// through the table-section encoder.

#include "common/result.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"

namespace braidor::compiler {

inline constexpr std::size_t kPgnFrameEntries = 512;

const EntryLayout& pgn_receive_entry();
const EntryLayout& pgn_send_entry();

Status append_j1939_frames(BuildState& state, ByteBuffer& image);
Status append_nmea_frames(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
