/*
 * Maps header codes and data information to display texts through fixed tables. The medium byte
 * uses a linear lookup, and the function and coding fields use direct indexing. Bit arithmetic
 * gives the manufacturer letters and the variable-length descriptions, whose pieces
 * data_coding_text joins.
 */
#include "mbus/names.h"

#include <array>
#include <string>
#include <utility>

#include "mbus/values.h"

namespace braidor::mbus {
namespace {

constexpr std::pair<int, std::string_view> kMediumTexts[] = {
    {0x01, "Oil"},
    {0x02, "Electricity"},
    {0x03, "Gas"},
    {0x04, "Heat (outlet)"},
    {0x05, "Steam"},
    {0x06, "Hot Water"},
    {0x07, "Water"},
    {0x08, "Heat Cost Allocator."},
    {0x09, "Compressed Air"},
    {0x0A, "Cooling load meter (outlet)"},
    {0x0B, "Cooling load meter (inlet)"},
    {0x0C, "Heat (inlet) "},
    {0x0D, "Heat/Cooling load meter"},
    {0x0E, "Bus/System"},
    {0x0F, "Unknown Medium"},
    {0x16, "Cold Water"},
    {0x17, "Dual Water"},
    {0x18, "Pressure"},
    {0x19, "A/D Converter"},
};

constexpr std::array<std::string_view, 4> kFunctionTexts = {
    "Istantaneous value", "Maximum value", "Minimum value", "Value during error state"};

// Data coding texts by DIF bits 0..3; coding 13 is built from its length byte.
constexpr std::array<std::string_view, 16> kCodingTexts = {
    "",              "8 Bit Integer", "16 Bit Integer", "24 Bit Integer",
    "32 Bit Integer", "32 Bit Real",  "48 Bit Integer", "64 Bit Integer",
    "",              "2 Digit BCD",   "4 Digit BCD",    "6 Digit BCD",
    "8 Digit BCD",   "",              "12 Digit BCD",   "Special Function"};

}  // namespace

std::string manufacturer_letters(std::uint16_t code) {
    std::string letters;
    for (int shift : {10, 5, 0}) {
        // Bit 15 is never read. 0442h splits into 1, 2 and 2, giving "ABB"; groups 0 and 27..31
        // give "?".
        const int group = (code >> shift) & 0x1F;
        letters += (group >= 1 && group <= 26) ? static_cast<char>('@' + group) : '?';
    }
    return letters;
}

std::string_view medium_text(int medium) {
    // Codes missing from the table, such as 10h..15h, fall through to "Other".
    for (const auto& [code, text] : kMediumTexts)
        if (code == medium) return text;
    return "Other";
}

std::string_view function_text(int function_field) {
    // Only the two low bits are used, so the field must already be shifted down to 0..3.
    return kFunctionTexts[static_cast<std::size_t>(function_field & 3)];
}

CodingTextPieces data_coding_pieces(int coding, int lvar) {
    coding &= 0x0F;
    if (coding != 13) return {kCodingTexts[static_cast<std::size_t>(coding)], std::nullopt, {}};
    // The range of the length byte picks the kind, and its offset within that range gives the
    // count. C4h is a positive BCD number with 8 digits, E3h is a binary number of 3 bytes, and
    // FBh and above are reserved.
    if (lvar <= 0xBF) return {"Variable Length - ASCII String with ", lvar, "characters"};
    if (lvar <= 0xCF) return {"Variable Length - Positive BCD Number with ", 2 * (lvar - 0xC0), " digits"};
    if (lvar <= 0xDF) return {"Variable Length - Negative BCD Number with ", 2 * (lvar - 0xD0), " digits"};
    if (lvar <= 0xEF) return {"Variable Length - Binary Number with ", lvar - 0xE0, " Bytes"};
    if (lvar <= 0xFA) return {"Variable Length - Floating Point Number with ", lvar - 0xF0, " Bytes"};
    return {"Variable Length - Reserved", std::nullopt, {}};
}

std::string data_coding_text(int coding, int lvar) {
    const CodingTextPieces pieces = data_coding_pieces(coding, lvar);
    std::string text(pieces.head);
    if (pieces.count) text += std::to_string(*pieces.count);
    text += pieces.tail;
    return text;
}

std::string dollar_hex(std::uint8_t byte) {
    std::string text(3, '$');
    // put_hex fills the two characters left after the "$".
    put_hex(text.data() + 1, byte);
    return text;
}

}  // namespace braidor::mbus
