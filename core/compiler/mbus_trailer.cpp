/*
 * Writes the 26-byte trailer that closes an M-Bus meter section, appending each field in a fixed
 * order at the image's end; the comment after each append gives that field's offset within the
 * trailer.
 */
#include "compiler/mbus_trailer.h"

namespace braidor::compiler {

namespace {
constexpr std::uint16_t kMBusPort = 34964;
}

std::size_t append_mbus_trailer(ByteBuffer& image, const MBusTrailer& trailer, std::size_t node_count) {
    // The first address marks the trailer's start, and that offset is returned so the caller knows
    // where the trailer begins.
    const std::size_t at = image.append_ipv4(trailer.ip);  // 0
    image.append_ipv4(trailer.mask);                       // 4
    image.append_ipv4(trailer.gateway);                    // 8
    image.append_u8(trailer.gateway_enabled);              // 12
    // The port is a constant of this file, not a trailer field, so every trailer carries the same
    // value here.
    image.append_u16(kMBusPort);                           // 13
    image.append_u16(trailer.data_bytes);                  // 15
    image.append_u8(trailer.meter_baud_index);             // 17
    image.append_u8(trailer.meter_parity_index);           // 18
    image.append_u32(trailer.request_delay);               // 19
    image.append_u8(node_count);                           // 23
    image.append_u8(trailer.working_mode);                 // 24
    image.append_u8(trailer.error_code);                   // 25
    return at;
}

}  // namespace braidor::compiler
