#pragma once
// The link layer around a meter's answer: the long-frame check and reading
// a frame written as hexadecimal text.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace braidor::mbus {

inline constexpr std::uint8_t kLongFrameStart = 0x68;
inline constexpr std::uint8_t kFrameStop = 0x16;
inline constexpr std::uint8_t kSingleAck = 0xE5;
// A long frame with data records is longer than this (start, L, L, start,
// C, A, CI, 12 header bytes, checksum and stop).
inline constexpr std::size_t kShortestHeaderFrame = 21;

// The largest long frame: 255 user data bytes behind 68h L L 68h, then the
// checksum and 16h.
inline constexpr std::size_t kLargestLongFrame = 255 + 6;

// Offsets in a long frame, counted from its first byte.
inline constexpr std::size_t kOffsetAddress = 5;
inline constexpr std::size_t kOffsetCi = 6;
inline constexpr std::size_t kOffsetIdentification = 7;
inline constexpr std::size_t kOffsetManufacturer = 11;
inline constexpr std::size_t kOffsetVersion = 13;
inline constexpr std::size_t kOffsetMedium = 14;
inline constexpr std::size_t kOffsetStatus = 16;
inline constexpr std::size_t kOffsetRecords = 19;

// A valid long frame (RSP_UD): 68h L L 68h, user data, checksum, 16h; both
// L fields equal and equal to the number of user data bytes; the checksum
// is the 8-bit sum of the user data; longer than 21 bytes. The failure
// message says what is wrong.
Status check_long_frame(std::span<const std::uint8_t> frame);

// Exactly one byte E5h.
bool is_single_ack(std::span<const std::uint8_t> answer);

// Bytes from hexadecimal text: pairs of digits, either case, with any
// whitespace between or inside the pairs ignored.
Result<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text);

}  // namespace braidor::mbus
