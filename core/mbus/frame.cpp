/*
 * Checks a meter's long frame and reads frames typed as hexadecimal text. check_long_frame tests
 * each field before using the next and stops at the first fault. Its message names the bytes it
 * found, and byte_sum supplies the checksum it compares. parse_hex_bytes pairs digits into bytes
 * and reports the first bad character.
 */
#include "mbus/frame.h"

#include <cctype>
#include <cstring>
#include <string>

#include "mbus/names.h"

namespace braidor::mbus {
namespace {

Failure frame_failure(const std::string& what) { return Failure{-1, "Not a valid long frame: " + what}; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string hex_byte(std::uint8_t byte) { return dollar_hex(byte).substr(1) + "h"; }

// The 8-bit sum of at most 255 bytes, eight bytes at a time: the bytes of
// a word are added in four 16-bit lanes, which hold 32 words' sums.
std::uint8_t byte_sum(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFu;
    std::uint64_t lanes = 0;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // The mask keeps bytes 0, 2, 4 and 6, and the shift brings bytes 1, 3, 5 and 7 into the
        // same four 16-bit lanes. Each word adds at most 510 to a lane, and 255 bytes are at most
        // 31 words. So a lane stays under 65535 and no carry reaches the next lane.
        lanes += (word & kEvenBytes) + ((word >> 8) & kEvenBytes);
    }
    // The lanes are folded, then the leftover bytes are added. The cast keeps the sum modulo 256:
    // FFh, FFh, 03h sum to 201h and give 01h.
    std::uint64_t sum = (lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48);
    for (; i < bytes.size(); ++i) sum += bytes[i];
    return static_cast<std::uint8_t>(sum);
}

}  // namespace

Status check_long_frame(std::span<const std::uint8_t> frame) {
    if (frame.empty()) return frame_failure("it is empty.");
    if (frame[0] != kLongFrameStart)
        return frame_failure("it starts with " + hex_byte(frame[0]) + ", not 68h.");
    // This comes before frame[1], frame[3] and back() are read; from here on user_data is at least
    // 16.
    if (frame.size() <= kShortestHeaderFrame)
        return frame_failure("it has " + std::to_string(frame.size()) +
                             " bytes; a long frame with data records has more than " +
                             std::to_string(kShortestHeaderFrame) + ".");
    if (frame[3] != kLongFrameStart)
        return frame_failure("byte 3 is " + hex_byte(frame[3]) + ", not the second start byte 68h.");
    if (frame[1] != frame[2])
        return frame_failure("the two length fields differ (" + hex_byte(frame[1]) + " and " +
                             hex_byte(frame[2]) + ").");
    // The size without 68h L L 68h, the checksum and 16h; a 22-byte frame must say L = 10h.
    const std::size_t user_data = frame.size() - 6;
    if (frame[1] != user_data)
        return frame_failure("the length field says " + std::to_string(frame[1]) +
                             " bytes of user data, the frame holds " + std::to_string(user_data) + ".");
    if (frame.back() != kFrameStop)
        return frame_failure("it ends with " + hex_byte(frame.back()) + ", not the stop byte 16h.");
    // The length check above keeps this span within 255 bytes, as byte_sum needs.
    const std::uint8_t sum = byte_sum(frame.subspan(4, user_data));
    const std::uint8_t stated = frame[frame.size() - 2];
    if (sum != stated)
        return frame_failure("the checksum of the user data is " + hex_byte(sum) + ", the frame says " +
                             hex_byte(stated) + ".");
    return Status::success();
}

bool is_single_ack(std::span<const std::uint8_t> answer) {
    return answer.size() == 1 && answer[0] == kSingleAck;
}

Result<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        const int digit = hex_digit(c);
        if (digit < 0) {
            const std::string shown = std::isprint(static_cast<unsigned char>(c))
                                          ? "\"" + std::string(1, c) + "\""
                                          : "byte " + hex_byte(static_cast<std::uint8_t>(c));
            // i + 1 counts characters from 1, including skipped whitespace.
            return Failure{-1, "Not hexadecimal text: " + shown + " at character " + std::to_string(i + 1) + "."};
        }
        // high holds a pair's first digit until the second arrives, and -1 means none is pending.
        // Empty text succeeds with no bytes.
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
            high = -1;
        }
    }
    if (high >= 0) return Failure{-1, "Not hexadecimal text: an odd number of hexadecimal digits."};
    return bytes;
}

}  // namespace braidor::mbus
