/*
 * Converts stored text of several encodings into UTF-8. sequence_length is the single test of
 * well-formed UTF-8: is_valid_utf8 stops at its first failure, while repair_utf8 writes U+FFFD for
 * each byte that begins no sequence and moves one byte on. decode_text_file picks its route by
 * byte-order mark, then by whether the bytes already are valid UTF-8, and every route that
 * converts ends in append_utf8.
 */
#include "common/encoding.h"

#include <array>

namespace braidor {

// The limits are the largest code points that fit 7, 11 and 16 bits: U+00E9 (below 0x800) becomes
// 0xC3 0xA9. Surrogates are encoded like any other value, so utf16_to_utf8 replaces them first.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at bytes[i], or 0
// when none does (a stray or overlong form, a surrogate, a sequence cut short).
std::size_t sequence_length(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // Leads 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong
        // two-byte forms, and 0xF5 and above would lead past U+10FFFF.
        return 0;
    }
    // The last continuation byte sits at i + extra, so a sequence cut short by the end of the text
    // is refused here before it is read.
    if (i + extra >= bytes.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(bytes[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Leads 0xE0, 0xF0 and 0xF4 still admit overlong forms or values past U+10FFFF (0xE0 0x80 0x80
    // decodes to 0), so the value is checked against the smallest one that needs this length, and
    // surrogates are refused too.
    const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string repair_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = sequence_length(bytes, i);
        if (length == 0) {
            append_utf8(out, 0xFFFD);
            // Only this byte is replaced and the scan goes on at the next, so E2 82 at the end of
            // the text gives two U+FFFD.
            ++i;
        } else {
            out.append(bytes, i, length);
            i += length;
        }
    }
    return out;
}

std::string cp1252_to_utf8(std::string_view bytes) {
    // 0x80..0x9F differ from Latin-1; 0 marks the five unassigned positions.
    static constexpr std::array<char16_t, 32> high = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 && c <= 0x9F) {
            const char16_t mapped = high[c - 0x80];
            // An unassigned position keeps its byte value as code point (0x81 gives U+0081); every
            // other byte outside 0x80 to 0x9F is its own code point, as in Latin-1.
            append_utf8(out, mapped != 0 ? mapped : c);
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

std::string utf16_to_utf8(std::string_view bytes, bool big_endian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    // A final odd byte is not counted and is dropped.
    const std::size_t count = bytes.size() / 2;
    for (std::size_t k = 0; k < count; ++k) {
        const char16_t u = unit(2 * k);
        // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < count) {
            const char16_t low = unit(2 * (k + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        // A surrogate reaching here is unpaired: a high one at the end or before a unit that is
        // not low, or a stray low one.
        append_utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
    }
    return out;
}

std::string decode_text_file(std::string_view bytes) {
    // The mark itself is dropped. Text with a UTF-8 mark is repaired byte by byte, while text
    // without a mark becomes Windows-1252 as a whole once any byte is malformed.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return repair_utf8(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE") return utf16_to_utf8(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return utf16_to_utf8(bytes.substr(2), true);
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return cp1252_to_utf8(bytes);
}

}  // namespace braidor
