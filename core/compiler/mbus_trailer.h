#pragma once
// The trailer that closes an M-Bus meter section: the converter's address,
// the data size and the meter line settings taken from the parameter file.

#include <cstddef>
#include <cstdint>

#include "compiler/byte_buffer.h"

namespace braidor::compiler {

inline constexpr std::size_t kMBusTrailerSize = 26;

struct MBusTrailer {
    Ipv4 ip{};
    Ipv4 mask{};
    Ipv4 gateway{};  // as read, also when the gateway is not enabled
    std::uint8_t gateway_enabled = 0;
    std::uint16_t data_bytes = 0;
    std::uint8_t meter_baud_index = 0;
    std::uint8_t meter_parity_index = 0;
    std::uint32_t request_delay = 0;
    std::uint8_t working_mode = 0;
    std::uint8_t error_code = 0;
};

// Appends the 26 trailer bytes with node_count nodes; returns their offset.
std::size_t append_mbus_trailer(ByteBuffer& image, const MBusTrailer& trailer, std::size_t node_count);

}  // namespace braidor::compiler
