/*
 * Implements ByteBuffer's out-of-line writers and the UTF-8 reduction to one byte per character.
 * Each put_* first grows the buffer with zero bytes to cover the target range, then writes there.
 * Each append_* notes the current size, writes at that offset through the matching put_*, and
 * returns it. Text goes through for_each_low_byte, which both put_text and low_bytes_of use, so a
 * text is reduced to bytes the same way in both.
 */
#include "compiler/byte_buffer.h"

#include <algorithm>
#include <cassert>

namespace braidor::compiler {

namespace {

// Calls take(byte) with the low byte of each character code of a UTF-8 text
// until it returns false; a byte that does not start a valid sequence stands
// for itself.
template <class Take>
void for_each_low_byte(std::string_view text, Take take) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            if (!take(lead)) return;
            ++i;
            continue;
        }
        // The lead byte's high bits give the sequence length: 110xxxxx gives 2, 1110xxxx gives 3,
        // 11110xxx gives 4; a continuation byte or 0xF8 and above gives 0, which marks it invalid.
        std::size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        // Keeps the lead's payload bits; each continuation adds six more. "é" (C3 A9) builds 0x03,
        // then (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // An invalid lead stands for itself and advances one byte, so the bytes after it are
        // examined again on their own.
        if (!valid) {
            if (!take(lead)) return;
            ++i;
            continue;
        }
        // Only the low byte survives: "€" (E2 82 AC) decodes to 0x20AC and is written as 0xAC.
        if (!take(static_cast<std::uint8_t>(code & 0xFF))) return;
        i += length;
    }
}

}  // namespace

// Octets go out in array order, with no byte swapping.
void ByteBuffer::put_ipv4(std::size_t offset, const Ipv4& address) { put_bytes(offset, address); }

void ByteBuffer::put_bytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
    ensure(offset + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void ByteBuffer::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    ensure(offset + count);
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
}

void ByteBuffer::put_text(std::size_t offset, std::size_t width, std::string_view utf8_text) {
    // Growing to the full width first keeps the field present and zeroed even for an empty text.
    ensure(offset + width);
    std::size_t written = 0;
    // With width 0 the lambda would write one byte before its check, so the text is skipped.
    if (width > 0)
        for_each_low_byte(utf8_text, [&](std::uint8_t byte) {
            bytes_[offset + written++] = byte;
            return written < width;
        });
    // Zeroes what the text left: width 4 with "AB" gives 41 42 00 00, and "ABCDEF" stops after 41
    // 42 43 44.
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset + written), width - written, 0);
}

std::size_t ByteBuffer::append_uint(std::size_t width, std::uint64_t value) {
    const std::size_t at = size();
    put_uint(at, width, value);
    return at;
}

std::size_t ByteBuffer::append_ipv4(const Ipv4& address) { return append_bytes(address); }

std::size_t ByteBuffer::append_bytes(std::span<const std::uint8_t> bytes) {
    const std::size_t at = size();
    put_bytes(at, bytes);
    return at;
}

std::size_t ByteBuffer::append_fill(std::size_t count, std::uint8_t value) {
    const std::size_t at = size();
    fill(at, count, value);
    return at;
}

std::size_t ByteBuffer::append_repeated(std::span<const std::uint8_t> pattern, std::size_t count) {
    const std::size_t at = size();
    const std::size_t total = pattern.size() * count;
    // An empty pattern or a count of zero returns the current end without growing the buffer.
    if (total == 0) return at;
    bytes_.resize(at + total);
    std::copy(pattern.begin(), pattern.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    // Each pass copies what is written so far: the copies double.
    for (std::size_t done = pattern.size(); done < total; done *= 2)
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), std::min(done, total - done),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at + done));
    return at;
}

std::size_t ByteBuffer::append_text(std::size_t width, std::string_view utf8_text) {
    const std::size_t at = size();
    put_text(at, width, utf8_text);
    return at;
}

std::vector<std::uint8_t> low_bytes_of(std::string_view text) {
    std::vector<std::uint8_t> out;
    // Every character takes at least one input byte, so the text size bounds the output.
    out.reserve(text.size());
    for_each_low_byte(text, [&](std::uint8_t byte) {
        out.push_back(byte);
        return true;
    });
    return out;
}

}  // namespace braidor::compiler
