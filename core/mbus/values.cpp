/*
 * Turns record data bytes into raw numbers by data coding, scales them by powers of ten, and
 * writes numbers, dates, times and hexadecimal as text. The *_chars functions write into a
 * caller's fixed-size buffer and return a view into it; number_text, date_time_text and the
 * hex_text functions wrap them in a std::string. A number's text comes from number_chars, or, for
 * whole raw values, from the digit-moving path of scaled_number_chars, which gives the same text.
 */
#include "mbus/values.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

namespace braidor::mbus {
namespace {

// Indexed by the three weekday bits of type I, so 0..7; index 0 writes nothing.
constexpr std::array<std::string_view, 8> kWeekdays = {
    "", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ", "Saturday ", "Sunday "};

std::uint64_t little_endian(Bytes data) {
    std::uint64_t value = 0;
    // Starts at the last byte, so data[0] ends up as the lowest byte: {34h, 12h} gives 1234h. Past
    // eight bytes, only the lowest eight stay.
    for (std::size_t i = data.size(); i-- > 0;) value = (value << 8) | data[i];
    return value;
}

// Two's complement of the given width (1..8 bytes).
std::int64_t signed_little_endian(Bytes data) {
    const std::uint64_t value = little_endian(data);
    const unsigned bits = static_cast<unsigned>(data.size() * 8);
    if (bits >= 64) return static_cast<std::int64_t>(value);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    // Flipping and then subtracting the sign bit extends it: one byte FFh gives (255 ^ 128) - 128
    // = -1, and 7Fh gives 127.
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

// The BCD value in one pass, or nullopt when a nibble is no decimal digit
// (except the sign nibble Fh where allowed): bcd_value of valid digits.
std::optional<std::int64_t> checked_bcd_value(Bytes data, bool sign_nibble) {
    bool negative = false;
    std::uint64_t value = 0;  // wraps instead of overflowing past 19 digits
    // Walks from the most significant byte: {45h, 23h, F1h} with the sign nibble gives 1, then
    // 123, then 12345, returned as -12345.
    for (std::size_t i = data.size(); i-- > 0;) {
        unsigned high = data[i] >> 4;
        const unsigned low = data[i] & 0x0Fu;
        if (low > 9) return std::nullopt;
        if (high > 9) {
            // Fh counts as a sign only in the high nibble of the most significant byte, which is
            // the last byte in data.
            if (!(sign_nibble && i + 1 == data.size() && high == 0x0F)) return std::nullopt;
            negative = true;
            high = 0;
        }
        value = value * 100 + high * 10 + low;
    }
    // 0 - value wraps in unsigned arithmetic, and the cast back gives the negative number.
    return static_cast<std::int64_t>(negative ? 0 - value : value);
}

// Writes a date or time text: numbers with at least two digits.
class DateWriter {
public:
    explicit DateWriter(std::span<char, kDateTimeTextMax> buffer) : begin_(buffer.data()), end_(buffer.data()) {}
    DateWriter& text(std::string_view text) {
        for (char c : text) *end_++ = c;
        return *this;
    }
    DateWriter& two_digits(int value) {
        // Values below 10 get a leading zero; masked fields stay below 128, so to_chars needs at
        // most three places.
        if (value < 10) *end_++ = '0';
        end_ = std::to_chars(end_, end_ + 3, value).ptr;
        return *this;
    }
    // Type G: day, month and year from two bytes.
    DateWriter& date_g(std::uint8_t b0, std::uint8_t b1) {
        // The year has seven bits: bits 5..7 of b0 as its low bits and bits 4..7 of b1 above them.
        // b0 = E5h and b1 = 1Ch give 7 | 1 << 3 = 15.
        const int year = ((b0 >> 5) & 0x07) | ((b1 >> 4) << 3);
        return two_digits(b0 & 0x1F).text("/").two_digits(b1 & 0x0F).text("/").two_digits(year);
    }
    // Type J: hour, minute and second from three bytes.
    DateWriter& time_j(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
        return two_digits(b2 & 0x1F).text(":").two_digits(b1 & 0x3F).text(":").two_digits(b0 & 0x3F);
    }
    std::string_view view() const { return {begin_, static_cast<std::size_t>(end_ - begin_)}; }

private:
    char* begin_;
    char* end_;
};

// Powers of ten that a double holds exactly, as std::pow gives them.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// Unlike checked_bcd_value, a nibble above 9 is added by its own value, so a DDh byte adds 143 at
// its place.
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
        // Codings 1..4, 6 and 7 are signed little-endian integers as wide as the data.
        case 1: case 2: case 3: case 4: case 6: case 7:
            return static_cast<double>(signed_little_endian(data));
        case kCodingReal: {
            // Coding 5 reads the four bytes as the bit pattern of a float.
            const auto bits = static_cast<std::uint32_t>(little_endian(data));
            return static_cast<double>(std::bit_cast<float>(bits));
        }
        case 9: case 10: case 11: case 12: case 14:
            if (const auto value = checked_bcd_value(data, true)) return static_cast<double>(*value);
            return std::nullopt;
        // A length byte of C0h..C9h means positive BCD and D0h..D9h negative BCD; the digits carry
        // no sign nibble here, and C0h with no bytes gives 0.
        case kCodingVariable:
            // Up to nine bytes (18 digits) fit a 64-bit integer.
            if (!((lvar >= 0xC0 && lvar <= 0xC9) || (lvar >= 0xD0 && lvar <= 0xD9))) return std::nullopt;
            if (const auto value = checked_bcd_value(data, false))
                return lvar <= 0xC9 ? static_cast<double>(*value) : -static_cast<double>(*value);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

double scale_by_power_of_ten(double value, int exponent) {
    if (exponent == 0) return value;
    // Factors up to 10^22 come from the table, so the only rounding happens in the multiply or
    // divide; larger factors come from std::pow.
    const auto magnitude = static_cast<std::size_t>(std::abs(exponent));
    const double factor = magnitude < kExactPowersOfTen.size() ? kExactPowersOfTen[magnitude]
                                                                 : std::pow(10.0, static_cast<double>(magnitude));
    return exponent > 0 ? value * factor : value / factor;
}

std::string_view number_chars(double value, std::span<char, kNumberTextMax> buffer) {
    // -0.0 compares equal to 0, so this stores +0.0.
    if (value == 0) value = 0;  // no "-0"
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    return {buffer.data(), error == std::errc{} ? static_cast<std::size_t>(end - buffer.data()) : 0};
}

std::string_view scaled_number_chars(double raw, int exponent, std::span<char, kNumberTextMax> buffer) {
    // Below 10^15 a whole number and its quotient by a power of ten keep all
    // their digits in a double, so the 15 significant digits of the general
    // form are exactly the digits of `raw`.
    constexpr double kWholeDigitsLimit = 1e15;
    const int places = -exponent;  // digits after the decimal point
    // The conditions are checked in order, so places is known to lie within ±22 before -places
    // indexes the table. Raw 12.5 and raw 1e15 both take the general form.
    if (raw != std::trunc(raw) || std::abs(raw) >= kWholeDigitsLimit || places > 22 || places < -22 ||
        (places < 0 && std::abs(raw) * kExactPowersOfTen[static_cast<std::size_t>(-places)] >= kWholeDigitsLimit))
        return number_chars(scale_by_power_of_ten(raw, exponent), buffer);

    char* out = buffer.data();
    const auto whole = static_cast<std::int64_t>(raw);
    if (whole == 0) {
        *out = '0';
        return {buffer.data(), 1};
    }
    if (whole < 0) *out++ = '-';
    char digits[24];
    char* digits_end = std::to_chars(std::begin(digits), std::end(digits), whole < 0 ? -whole : whole).ptr;
    const auto count = static_cast<int>(digits_end - digits);
    // Raw 123 with exponent 2 gives "12300".
    if (places <= 0) {
        out = std::copy(digits, digits_end, out);
        out = std::fill_n(out, -places, '0');
        return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
    }
    // Drop the fraction's trailing zeros, as the general form does.
    int fraction = places;
    // The length test stops trimming before the integer digits: raw 12300 with exponent -3 trims
    // to "123" with one fraction digit and gives "12.3".
    while (fraction > 0 && digits_end[-1] == '0' && digits_end - digits > count - places) {
        --digits_end;
        --fraction;
    }
    const int integer_digits = count - places;
    // Raw 12000 with exponent -3 trims every fraction digit and writes just "12".
    if (integer_digits > 0) {
        out = std::copy(digits, digits + integer_digits, out);
        if (fraction > 0) {
            *out++ = '.';
            out = std::copy(digits + integer_digits, digits_end, out);
        }
    } else {
        // 0.000ddd: with more than three zeros after the point the general
        // form switches to an exponent.
        const int zeros = -integer_digits;
        // zeros comes from the untrimmed count: raw 50 with exponent -4 gives count 2, zeros 2 and
        // the text "0.005".
        if (zeros > 3) return number_chars(scale_by_power_of_ten(raw, exponent), buffer);
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, zeros, '0');
        out = std::copy(digits, digits_end, out);
    }
    return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

std::string number_text(double value, std::string_view decimal_separator) {
    std::array<char, kNumberTextMax> buffer;
    const std::string_view digits = number_chars(value, buffer);
    std::string text(digits);
    // Only one '.' can appear, even in exponent forms such as "1.5e+20".
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimal_separator);
    return text;
}

std::optional<std::string_view> date_time_chars(int coding, Bytes data, std::span<char, kDateTimeTextMax> buffer) {
    DateWriter out(buffer);
    switch (coding) {
        case 2:
            if (data.size() < 2) break;
            return out.date_g(data[0], data[1]).view();
        case 4:
            if (data.size() < 4) break;
            // Type F keeps the date in bytes 2..3, the hour in the low five bits of byte 1 and the
            // minute in the low six bits of byte 0.
            return out.date_g(data[2], data[3]).text(" ").two_digits(data[1] & 0x1F).text(":")
                .two_digits(data[0] & 0x3F).view();
        case 3:
            if (data.size() < 3) break;
            return out.time_j(data[0], data[1], data[2]).view();
        case 6:
            if (data.size() < 6) break;
            // For type I, byte 2 holds the weekday in its top three bits and the hour in its low
            // five; the date is in bytes 3..4, and byte 5 is not read.
            return out.text(kWeekdays[data[2] >> 5]).date_g(data[3], data[4]).text(" ")
                .time_j(data[0], data[1], data[2]).view();
        default:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> date_time_text(int coding, Bytes data) {
    std::array<char, kDateTimeTextMax> buffer;
    const auto text = date_time_chars(coding, data, buffer);
    if (!text) return std::nullopt;
    return std::string(*text);
}

void write_hex(char* out, Bytes data) {
    for (std::uint8_t byte : data) out = put_hex(out, byte);
}

void write_hex_most_significant_first(char* out, Bytes data) {
    for (std::size_t i = data.size(); i-- > 0;) out = put_hex(out, data[i]);
}

std::string hex_text(Bytes data) {
    std::string text(data.size() * 2, '\0');
    write_hex(text.data(), data);
    return text;
}

// {12h, ABh} gives "AB12" here and "12AB" from hex_text.
std::string hex_text_most_significant_first(Bytes data) {
    std::string text(data.size() * 2, '\0');
    write_hex_most_significant_first(text.data(), data);
    return text;
}

}  // namespace braidor::mbus
