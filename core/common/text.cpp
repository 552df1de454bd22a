/*
 * Trims, folds ASCII case and reads integers as they are typed. Reading goes in layers:
 * short_digits takes plain short decimals, parse_digits reads one unsigned magnitude with
 * from_chars and fits it into int64 with its sign, parse_signed strips one sign first, and
 * parse_integer chooses by prefix.
 */
#include "common/text.h"

#include <charconv>

namespace braidor {

std::string_view trim_view(std::string_view text) {
    // The byte is taken unsigned, so UTF-8 bytes of 0x80 and above are never blanks.
    auto is_blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string trim(std::string_view text) { return std::string(trim_view(text)); }

std::string to_upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

namespace {

// Up to 18 decimal digits, which cannot overflow: the usual number, read
// without from_chars. Nothing when the text is longer or not only digits.
std::optional<std::int64_t> short_digits(std::string_view text) {
    // Eighteen nines stay below INT64_MAX (about 9.22e18), so the loop cannot overflow; longer
    // text goes to from_chars.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::int64_t> parse_digits(std::string_view text, int base, bool negative) {
    // A sign here means two signs ("--5") or a sign after a hex prefix ("$-5"); both are refused.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    if (base == 10)
        if (const auto value = short_digits(text)) return negative ? -*value : *value;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (negative) {
        // The negative range reaches one further: "-9223372036854775808" has 19 digits, from_chars
        // reads 2^63, which passes this test and becomes INT64_MIN through the unsigned
        // subtraction.
        if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1) return std::nullopt;
        return static_cast<std::int64_t>(0 - magnitude);
    }
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<std::int64_t> parse_signed(std::string_view text, int base) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    return parse_digits(text, base, negative);
}

}  // namespace

std::optional<std::int64_t> parse_decimal(std::string_view text) { return parse_signed(text, 10); }

std::optional<std::int64_t> parse_integer(std::string_view text) {
    // "0x" alone is too short for the hex branch and fails in parse_decimal.
    if (const auto value = short_digits(text)) return value;
    if (!text.empty() && text.front() == '$') return parse_digits(text.substr(1), 16, false);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parse_digits(text.substr(2), 16, false);
    return parse_decimal(text);
}

std::string csv_field(std::string_view value) {
    // Commas are not special: a"b becomes "a""b" inside quotes, while a,b is returned unchanged.
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace braidor
