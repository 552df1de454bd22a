#pragma once
// Texts for the header fields and the data information of a telegram.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace braidor::mbus {

// Three letters from a 16-bit manufacturer code: three 5-bit groups, most
// significant first, each the letter number with "A" = 1; "?" for a group
// that gives no letter.
std::string manufacturer_letters(std::uint16_t code);

// Medium text of the medium byte ("Other" for codes without a name).
std::string_view medium_text(int medium);

// Text of the function field (DIF bits 4..5).
std::string_view function_text(int function_field);

// Text of the data coding (DIF bits 0..3). lvar is the length byte of
// variable-length data (coding 13) and is ignored for the other codings.
std::string data_coding_text(int coding, int lvar = 0);

// The pieces of that text, from the tables: `head`, then `count` in decimal
// when there is one, then `tail`.
struct CodingTextPieces {
    std::string_view head;
    std::optional<int> count;
    std::string_view tail;
};
CodingTextPieces data_coding_pieces(int coding, int lvar = 0);

// "$" and two upper-case hexadecimal digits.
std::string dollar_hex(std::uint8_t byte);

}  // namespace braidor::mbus
