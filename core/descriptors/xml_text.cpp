/*
 * Escapes text for XML content and attribute values. escape_xml decodes its input as UTF-8 one
 * code point at a time through next_code_point. Markup characters become entities, and tab, LF and
 * CR become numeric references. Other characters are written as UTF-8 or, in ASCII mode, as
 * numeric references. Each malformed byte becomes U+FFFD.
 */
#include "descriptors/xml_text.h"

#include <cstdio>

#include "common/encoding.h"

namespace braidor::descriptors {
namespace {

// The code point at text[i] and its length in bytes; an invalid sequence is
// one byte of U+FFFD.
char32_t next_code_point(std::string_view text, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // For example, C3 A9 gives 0x3 << 6 | 0x29 = U+00E9 with length 2, while C0 80 decodes to 0,
    // which is below the minimum of 0x80, so it is rejected as overlong.
    if ((lead & 0xE0) == 0xC0) extra = 1, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, value = lead & 0x07, minimum = 0x10000;
    else return 0xFFFD;
    // The last continuation byte, at index i + extra, must lie inside the text.
    if (i + extra >= text.size()) return 0xFFFD;
    for (std::size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0xFFFD;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    length = extra + 1;
    return value;
}

void append_reference(std::string& out, char32_t code_point) {
    char buffer[16];
    // Written in upper-case hex without leading zeros, so U+00E9 gives "&#xE9;"; the longest,
    // "&#x10FFFF;", fits the buffer.
    std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(code_point));
    out += buffer;
}

}  // namespace

std::string escape_xml(std::string_view text, XmlCharacters characters) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const char32_t c = next_code_point(text, i, length);
        i += length;
        switch (c) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        case '\t':
        case '\n':
        // Written as references, these survive attribute-value normalisation, which would
        // otherwise turn them into blanks.
        case '\r': append_reference(out, c); continue;
        default: break;
        }
        // Other control characters and U+FFFE and U+FFFF are not allowed in XML 1.0, so they are
        // dropped.
        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF) continue;
        if (c < 0x80) out += static_cast<char>(c);
        else if (characters == XmlCharacters::ascii) append_reference(out, c);
        else append_utf8(out, c);
    }
    return out;
}

}  // namespace braidor::descriptors
