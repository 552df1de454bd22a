#include "compiler/byte_buffer.h"

#include <algorithm>
#include <cassert>

namespace braidor::compiler {

void ByteBuffer::ensure(std::size_t end) {
    if (bytes_.size() < end) bytes_.resize(end, 0);
}

void ByteBuffer::put_uint(std::size_t offset, std::size_t width, std::uint64_t value) {
    assert(width <= 8);
    ensure(offset + width);
    for (std::size_t i = 0; i < width; ++i) bytes_[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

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
    std::vector<std::uint8_t> text = low_bytes_of(utf8_text);
    text.resize(width, 0);
    put_bytes(offset, text);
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

std::size_t ByteBuffer::append_text(std::size_t width, std::string_view utf8_text) {
    const std::size_t at = size();
    put_text(at, width, utf8_text);
    return at;
}

std::uint64_t ByteBuffer::get_uint(std::size_t offset, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width && offset + i < bytes_.size(); ++i)
        value |= static_cast<std::uint64_t>(bytes_[offset + i]) << (8 * i);
    return value;
}

std::vector<std::uint8_t> low_bytes_of(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                              : (lead & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = length != 0 && i + length <= text.size();
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(static_cast<std::uint8_t>(code & 0xFF));
        i += length;
    }
    return out;
}

}  // namespace braidor::compiler
