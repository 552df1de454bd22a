#pragma once
// Conversions of stored text to UTF-8, the encoding the core works in.

#include <string>
#include <string_view>

namespace braidor {

bool is_valid_utf8(std::string_view bytes);

// UTF-8 text with every byte that begins no well-formed sequence replaced
// by U+FFFD.
std::string repair_utf8(std::string_view bytes);

// Windows-1252 (the code page of older Western European text files).
std::string cp1252_to_utf8(std::string_view bytes);

// UTF-16 code units, little- or big-endian; unpaired surrogates become U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool big_endian);

// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t code_point);

// Text file contents to UTF-8: a byte-order mark selects UTF-8 (malformed
// bytes become U+FFFD) or UTF-16; without one, valid UTF-8 is taken as it is
// and anything else as Windows-1252.
std::string decode_text_file(std::string_view bytes);

}  // namespace braidor
