#pragma once
// The DeviceNet master's section: 64 node entries of 16 bytes from the
// network table, 1024 reserved zero bytes, then 1536 input and 1536 output
// map words that tie each mapped byte of a node to its data-area position.

#include <cstddef>

#include "common/result.h"
#include "compiler/bank_layout.h"
#include "compiler/build_state.h"
#include "compiler/byte_buffer.h"

namespace braidor::compiler {

inline constexpr std::size_t kDeviceNetNodes = 64;
inline constexpr std::size_t kDeviceNetReserve = 1024;
inline constexpr std::size_t kDeviceNetMapWords = 1536;  // each way

const EntryLayout& devicenet_node_entry();
const EntryLayout& devicenet_reserve();
const EntryLayout& devicenet_map_word();

Status append_devicenet(BuildState& state, ByteBuffer& image);

}  // namespace braidor::compiler
