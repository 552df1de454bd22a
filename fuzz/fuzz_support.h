#pragma once
// What the fuzz targets share: a property that must hold, and a reader that
// takes choices and lengths from the front of the input.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/ui_text.h"
#include "common/encoding.h"
#include "mbus/frame.h"

namespace braidor::fuzz {

// A property that must hold: its failure is a finding (libFuzzer reports
// the trap and keeps the input).
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

inline void require_utf8(std::string_view text) { require(is_valid_utf8(text)); }

// The built-in English UI texts, for the checks' messages.
inline const app::UiTextTable& ui_texts() {
    static const app::UiTextTable table;
    return table;
}

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A long frame around user_data (at most 255 bytes), its length fields and
// checksum right, so that the record reader sees every mutation.
inline std::vector<std::uint8_t> long_frame(std::span<const std::uint8_t> user_data) {
    std::vector<std::uint8_t> frame{mbus::kLongFrameStart, 0, 0, mbus::kLongFrameStart};
    frame[1] = frame[2] = static_cast<std::uint8_t>(user_data.size());
    std::uint8_t sum = 0;
    for (std::uint8_t byte : user_data) {
        frame.push_back(byte);
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    frame.push_back(sum);
    frame.push_back(mbus::kFrameStop);
    return frame;
}

// Consumes the input from the front; reads past the end give zeros.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }
    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const std::uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }
    // One of count choices (count > 0).
    std::size_t pick(std::size_t count) { return byte() % count; }
    // Up to n bytes.
    std::span<const std::uint8_t> take(std::size_t n) {
        const std::span<const std::uint8_t> part = rest_.first(n < rest_.size() ? n : rest_.size());
        rest_ = rest_.subspan(part.size());
        return part;
    }
    std::span<const std::uint8_t> rest() { return take(rest_.size()); }
    std::string_view rest_text() { return as_text(rest()); }

private:
    std::span<const std::uint8_t> rest_;
};

}  // namespace braidor::fuzz
