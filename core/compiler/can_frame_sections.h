#pragma once
// The CAN frame section: one 32-byte entry per frame, first the receive
// frames, then the send frames, in file order. The data-area position of
// each data byte comes from the row with the same index in the frame info
// file of its list.

#include <cstddef>

#include "common/result.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"

namespace braidor::compiler {

// Frames the converter's table takes, receive and send together.
inline constexpr std::size_t kCanFrameCapacity = 1024;

const EntryLayout& can_frame_entry();

Status append_can_frames(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
