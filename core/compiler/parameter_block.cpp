/*
 * Frames one parameter record as a block: the record's first 2044 bytes at the given offset, then
 * their byte sum as the checksum.
 */
#include "compiler/parameter_block.h"

namespace braidor::compiler {

std::uint32_t block_checksum(std::span<const std::uint8_t> content) {
    std::uint32_t sum = 0;
    // The sum wraps modulo 2^32; bytes 0xFF and 0x02 give 0x101.
    for (std::uint8_t byte : content) sum += byte;
    return sum;
}

std::size_t write_block(ByteBuffer& image, std::size_t offset, const ParameterRecords& records, RecordId id) {
    const std::span<const std::uint8_t> content = records.record(id).bytes().first(kBlockContentSize);
    image.put_bytes(offset, content);
    image.put_u32(offset + kBlockContentSize, block_checksum(content));
    return offset + kBlockSize;
}

}  // namespace braidor::compiler
