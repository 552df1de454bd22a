#pragma once
// The framing of every 2048-byte parameter block: 2044 content bytes and the
// block checksum, the sum of the content bytes as an unsigned 32-bit number
// (carries dropped), stored little-endian in the last four bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "compiler/byte_buffer.h"
#include "compiler/parameter_records.h"

namespace braidor::compiler {

std::uint32_t block_checksum(std::span<const std::uint8_t> content);

// Writes the block of record id at offset of image (content and checksum);
// returns offset + 2048.
std::size_t write_block(ByteBuffer& image, std::size_t offset, const ParameterRecords& records, RecordId id);

}  // namespace braidor::compiler
