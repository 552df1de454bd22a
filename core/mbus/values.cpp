#include "mbus/values.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace braidor::mbus {
namespace {

// Data lengths by coding; -1 marks coding 13 (length byte follows).
constexpr std::array<int, 16> kDataLength = {0, 1, 2, 3, 4, 4, 6, 8, 0, 1, 2, 3, 4, -1, 6, 0};

constexpr std::array<std::string_view, 8> kWeekdays = {
    "", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ", "Saturday ", "Sunday "};

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint64_t little_endian(Bytes data) {
    std::uint64_t value = 0;
    for (std::size_t i = data.size(); i-- > 0;) value = (value << 8) | data[i];
    return value;
}

// Two's complement of the given width (1..8 bytes).
std::int64_t signed_little_endian(Bytes data) {
    const std::uint64_t value = little_endian(data);
    const unsigned bits = static_cast<unsigned>(data.size() * 8);
    if (bits >= 64) return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

// Every nibble a decimal digit, except the sign nibble Fh where allowed.
bool bcd_digits_valid(Bytes data, bool sign_nibble) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        const int high = data[i] >> 4;
        const bool sign = sign_nibble && i + 1 == data.size() && high == 0x0F;
        if ((data[i] & 0x0F) > 9 || (high > 9 && !sign)) return false;
    }
    return true;
}

std::string two_digits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

// Type G: day, month and year from two bytes.
std::string date_g(std::uint8_t b0, std::uint8_t b1) {
    const int day = b0 & 0x1F;
    const int month = b1 & 0x0F;
    const int year = ((b0 >> 5) & 0x07) | ((b1 >> 4) << 3);
    return two_digits(day) + "/" + two_digits(month) + "/" + two_digits(year);
}

// Type J: hour, minute and second from three bytes.
std::string time_j(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    return two_digits(b2 & 0x1F) + ":" + two_digits(b1 & 0x3F) + ":" + two_digits(b0 & 0x3F);
}

}  // namespace

std::optional<int> fixed_data_length(int coding) {
    const int length = kDataLength[static_cast<std::size_t>(coding & 0x0F)];
    if (length < 0) return std::nullopt;
    return length;
}

std::optional<int> variable_length(std::uint8_t lvar) {
    if (lvar <= 0xBF) return lvar;
    if (lvar <= 0xCF) return lvar - 0xC0;
    if (lvar <= 0xDF) return lvar - 0xD0;
    if (lvar <= 0xEF) return lvar - 0xE0;
    if (lvar <= 0xFA) return lvar - 0xF0;
    return std::nullopt;
}

bool is_bcd_coding(int coding) { return (coding >= 9 && coding <= 12) || coding == 14; }

std::int64_t bcd_value(Bytes data, bool sign_nibble) {
    bool negative = false;
    std::uint64_t value = 0;  // wraps instead of overflowing past 19 digits
    for (std::size_t i = data.size(); i-- > 0;) {
        int high = data[i] >> 4;
        const int low = data[i] & 0x0F;
        if (sign_nibble && i + 1 == data.size() && high == 0x0F) {
            negative = true;
            high = 0;
        }
        value = value * 100 + static_cast<std::uint64_t>(high * 10 + low);
    }
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

std::optional<double> raw_value(int coding, std::uint8_t lvar, Bytes data) {
    switch (coding) {
        case 1: case 2: case 3: case 4: case 6: case 7:
            return static_cast<double>(signed_little_endian(data));
        case kCodingReal: {
            const auto bits = static_cast<std::uint32_t>(little_endian(data));
            return static_cast<double>(std::bit_cast<float>(bits));
        }
        case 9: case 10: case 11: case 12: case 14:
            if (!bcd_digits_valid(data, true)) return std::nullopt;
            return static_cast<double>(bcd_value(data, true));
        case kCodingVariable:
            // Up to nine bytes (18 digits) fit a 64-bit integer.
            if (!bcd_digits_valid(data, false)) return std::nullopt;
            if (lvar >= 0xC0 && lvar <= 0xC9) return static_cast<double>(bcd_value(data, false));
            if (lvar >= 0xD0 && lvar <= 0xD9) return -static_cast<double>(bcd_value(data, false));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

double scale_by_power_of_ten(double value, int exponent) {
    if (exponent == 0) return value;
    const double factor = std::pow(10.0, std::abs(exponent));
    return exponent > 0 ? value * factor : value / factor;
}

std::string number_text(double value, std::string_view decimal_separator) {
    if (value == 0) value = 0;  // no "-0"
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimal_separator);
    return text;
}

std::optional<std::string> date_time_text(int coding, Bytes data) {
    switch (coding) {
        case 2:
            if (data.size() < 2) break;
            return date_g(data[0], data[1]);
        case 4:
            if (data.size() < 4) break;
            return date_g(data[2], data[3]) + " " + two_digits(data[1] & 0x1F) + ":" + two_digits(data[0] & 0x3F);
        case 3:
            if (data.size() < 3) break;
            return time_j(data[0], data[1], data[2]);
        case 6:
            if (data.size() < 6) break;
            return std::string(kWeekdays[data[2] >> 5]) + date_g(data[3], data[4]) + " " +
                   time_j(data[0], data[1], data[2]);
        default:
            break;
    }
    return std::nullopt;
}

std::string hex_text(Bytes data) {
    std::string text;
    text.reserve(data.size() * 2);
    for (std::uint8_t byte : data) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0x0F];
    }
    return text;
}

std::string hex_text_most_significant_first(Bytes data) {
    std::string text;
    text.reserve(data.size() * 2);
    for (std::size_t i = data.size(); i-- > 0;) {
        text += kHexDigits[data[i] >> 4];
        text += kHexDigits[data[i] & 0x0F];
    }
    return text;
}

}  // namespace braidor::mbus
