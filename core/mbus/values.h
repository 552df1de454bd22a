#pragma once
// Values of data records: raw numbers from the data bytes by data coding,
// scaling by powers of ten, and the texts the user sees (numbers and the
// date and time formats G, F, J and I).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace braidor::mbus {

using Bytes = std::span<const std::uint8_t>;

// Data codings (DIF bits 0..3) with a meaning of their own.
inline constexpr int kCodingNone = 0;
inline constexpr int kCodingReal = 5;
inline constexpr int kCodingSelection = 8;
inline constexpr int kCodingVariable = 13;
inline constexpr int kCodingSpecial = 15;

// Number of data bytes of a fixed-length coding; nullopt for coding 13,
// whose length comes from its length byte (see variable_length).
inline std::optional<int> fixed_data_length(int coding) {
    // Data lengths by coding; -1 marks coding 13 (length byte follows).
    constexpr std::int8_t kDataLength[16] = {0, 1, 2, 3, 4, 4, 6, 8, 0, 1, 2, 3, 4, -1, 6, 0};
    const int length = kDataLength[coding & 0x0F];
    if (length < 0) return std::nullopt;
    return length;
}

// Number of data bytes announced by the length byte of variable-length
// data; nullopt for the reserved length bytes FBh..FFh.
inline std::optional<int> variable_length(std::uint8_t lvar) {
    if (lvar <= 0xBF) return lvar;
    if (lvar <= 0xCF) return lvar - 0xC0;
    if (lvar <= 0xDF) return lvar - 0xD0;
    if (lvar <= 0xEF) return lvar - 0xE0;
    if (lvar <= 0xFA) return lvar - 0xF0;
    return std::nullopt;
}

inline bool is_bcd_coding(int coding) { return (coding >= 9 && coding <= 12) || coding == 14; }

// BCD digits, least significant byte first, two digits a byte with the low
// nibble first. With sign_nibble, a most significant byte of F0h or more is
// negative and only its low nibble counts.
std::int64_t bcd_value(Bytes data, bool sign_nibble);

// The raw number of a record's data, or nullopt when the coding carries none
// (coding 0, variable-length data other than BCD of up to nine bytes) or
// when BCD data hold a nibble that is no decimal digit (meters send such
// patterns, e.g. DDh bytes, to mark a value they cannot give).
// lvar is only read for coding 13.
std::optional<double> raw_value(int coding, std::uint8_t lvar, Bytes data);

// value * 10^exponent, dividing for negative exponents so that 12345 and
// -3 give exactly the double nearest to 12.345.
double scale_by_power_of_ten(double value, int exponent);

// The shortest general form with up to 15 significant digits, with the
// given decimal separator in place of ".".
std::string number_text(double value, std::string_view decimal_separator);

// The same with "." as the separator, written into `buffer`; the text
// returned lies in the buffer.
inline constexpr std::size_t kNumberTextMax = 32;
std::string_view number_chars(double value, std::span<char, kNumberTextMax> buffer);

// number_chars(scale_by_power_of_ten(raw, exponent)), the same text, made
// without the general floating-point formatting when `raw` is a whole number
// of up to 15 digits: then the text is the digits of `raw` with the decimal
// point moved by `exponent`.
std::string_view scaled_number_chars(double raw, int exponent, std::span<char, kNumberTextMax> buffer);

// Date and time text of a time point by data coding: 2 type G (date),
// 4 type F (date and time), 3 type J (time), 6 type I (weekday, date and
// time); nullopt for other codings or too few bytes.
std::optional<std::string> date_time_text(int coding, Bytes data);

// The same written into `buffer`; the text returned lies in the buffer.
inline constexpr std::size_t kDateTimeTextMax = 32;
std::optional<std::string_view> date_time_chars(int coding, Bytes data, std::span<char, kDateTimeTextMax> buffer);

// Two upper-case hexadecimal digits of every byte value.
inline constexpr std::array<char, 512> kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        pairs[2 * byte] = digits[byte >> 4];
        pairs[2 * byte + 1] = digits[byte & 0x0F];
    }
    return pairs;
}();

// Writes the two digits of `byte` and returns the end.
inline char* put_hex(char* out, std::uint8_t byte) {
    out[0] = kHexPairs[2 * std::size_t{byte}];
    out[1] = kHexPairs[2 * std::size_t{byte} + 1];
    return out + 2;
}

// Bytes as hexadecimal text, two digits each, in the given order.
std::string hex_text(Bytes data);
std::string hex_text_most_significant_first(Bytes data);

// The same written to `out`, which has room for 2 * data.size() characters.
void write_hex(char* out, Bytes data);
void write_hex_most_significant_first(char* out, Bytes data);

}  // namespace braidor::mbus
