#pragma once
// A growable byte image and the one little-endian writer that every bank file
// byte goes through: unsigned numbers of 1, 2 or 4 bytes, IPv4 addresses in
// reading order and zero-filled text fields of one byte per character.

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace braidor::compiler {

using Ipv4 = std::array<std::uint8_t, 4>;

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::size_t size, std::uint8_t fill = 0) : bytes_(size, fill) {}

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::uint8_t operator[](std::size_t offset) const { return bytes_[offset]; }
    void clear() { bytes_.clear(); }
    void reserve(std::size_t size) { bytes_.reserve(size); }
    // The bytes, taken out of the buffer, which is empty afterwards.
    std::vector<std::uint8_t> take() { return std::exchange(bytes_, {}); }

    // Writes at offset; the buffer grows with zero bytes when offset lies
    // beyond its end. Numbers keep only the low bytes that fit in width.
    void put_uint(std::size_t offset, std::size_t width, std::uint64_t value) {
        assert(width <= 8);
        ensure(offset + width);
        std::uint8_t* at = bytes_.data() + offset;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &value, width);
        } else {
            for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    void put_u8(std::size_t offset, std::uint64_t value) { put_uint(offset, 1, value); }
    void put_u16(std::size_t offset, std::uint64_t value) { put_uint(offset, 2, value); }
    void put_u32(std::size_t offset, std::uint64_t value) { put_uint(offset, 4, value); }
    void put_ipv4(std::size_t offset, const Ipv4& address);
    void put_bytes(std::size_t offset, std::span<const std::uint8_t> bytes);
    void fill(std::size_t offset, std::size_t count, std::uint8_t value);
    // The characters of utf8_text, the low byte of each character code, from
    // offset on; the rest of the width-byte field becomes zero. A text longer
    // than the field keeps its first width characters.
    void put_text(std::size_t offset, std::size_t width, std::string_view utf8_text);

    // Appends at the end; each returns the offset where it wrote.
    std::size_t append_uint(std::size_t width, std::uint64_t value);
    std::size_t append_u8(std::uint64_t value) { return append_uint(1, value); }
    std::size_t append_u16(std::uint64_t value) { return append_uint(2, value); }
    std::size_t append_u32(std::uint64_t value) { return append_uint(4, value); }
    std::size_t append_ipv4(const Ipv4& address);
    std::size_t append_bytes(std::span<const std::uint8_t> bytes);
    std::size_t append_fill(std::size_t count, std::uint8_t value);
    // count copies of pattern one after the other.
    std::size_t append_repeated(std::span<const std::uint8_t> pattern, std::size_t count);
    std::size_t append_text(std::size_t width, std::string_view utf8_text);

    std::uint64_t get_uint(std::size_t offset, std::size_t width) const {
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            if (width <= 8 && offset + width <= bytes_.size()) {
                std::memcpy(&value, bytes_.data() + offset, width);
                return value;
            }
        }
        for (std::size_t i = 0; i < width && offset + i < bytes_.size(); ++i)
            value |= static_cast<std::uint64_t>(bytes_[offset + i]) << (8 * i);
        return value;
    }

private:
    void ensure(std::size_t end) {
        if (bytes_.size() < end) bytes_.resize(end, 0);
    }
    std::vector<std::uint8_t> bytes_;
};

// The character codes of a UTF-8 text, one low byte each. A byte that does
// not start a valid sequence stands for itself.
std::vector<std::uint8_t> low_bytes_of(std::string_view utf8_text);

}  // namespace braidor::compiler
