/*
 * Builds the byte sequences the scan sends to the converter and checks the converter's answers.
 * Text commands become raw bytes; short frames are 10h C A CS 16h; long_frame wraps C, A, CI and
 * data with start bytes, length, checksum and stop. Every checksum is the 8-bit sum, wrapping
 * modulo 256.
 */
#include "mbus/scan_commands.h"

#include <algorithm>
#include <string>

#include "mbus/frame.h"

namespace braidor::mbus {
namespace {

std::uint8_t sum_of(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
    return sum;
}

// L is the user-data size cut to 8 bits and written twice; the checksum covers only the user data.
Bytes long_frame(const Bytes& user_data) {
    const auto length = static_cast<std::uint8_t>(user_data.size());
    Bytes frame{kLongFrameStart, length, length, kLongFrameStart};
    frame.insert(frame.end(), user_data.begin(), user_data.end());
    frame.push_back(sum_of(user_data));
    frame.push_back(kFrameStop);
    return frame;
}

}  // namespace

Bytes text_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

bool answer_is(std::span<const std::uint8_t> answer, std::string_view text) {
    return answer.size() == text.size() &&
           std::equal(answer.begin(), answer.end(), text.begin(),
                      [](std::uint8_t a, char t) { return a == static_cast<std::uint8_t>(t); });
}

Bytes line_settings_command(std::uint32_t baudrate, Parity parity) {
    Bytes command = text_bytes(kLineSettingsPrefix);
    // Big-endian: 2400 baud gives 00h 00h 09h 60h.
    for (int shift = 24; shift >= 0; shift -= 8) command.push_back(static_cast<std::uint8_t>(baudrate >> shift));
    command.push_back(',');
    const std::uint8_t wire = parity == Parity::even ? 2 : parity == Parity::odd ? 1 : 0;
    command.push_back(wire);
    return command;
}

Bytes snd_nke_frame(std::uint8_t address) {
    // A short frame with C field 40h and checksum C + A modulo 256, so address 5 gives 45h and
    // address 250 gives 3Ah.
    return {0x10, 0x40, address, static_cast<std::uint8_t>(0x40 + address), kFrameStop};
}

Bytes req_ud2_frame(std::uint8_t address, std::uint8_t c_field) {
    return {0x10, c_field, address, static_cast<std::uint8_t>(c_field + address), kFrameStop};
}

Bytes application_reset_frame(std::uint8_t address, std::uint8_t c_field, int reset_byte) {
    // CI 50h, then the reset byte only when one is given.
    Bytes user_data{c_field, address, 0x50};
    if (reset_byte >= 0) user_data.push_back(static_cast<std::uint8_t>(reset_byte));
    return long_frame(user_data);
}

Bytes selection_frame(const SecondaryDigits& digits, std::uint8_t c_field) {
    // Sent to address FDh with CI 52h.
    Bytes user_data{c_field, 0xFD, 0x52};
    // Least significant byte first; each byte holds two digits, the more
    // significant one in the high nibble.
    for (int byte = 3; byte >= 0; --byte) {
        // Digits 1 2 3 4 5 6 7 8 give the bytes 78h 56h 34h 12h; a wildcard -1 becomes nibble F.
        const int high = digits[static_cast<std::size_t>(byte * 2)];
        const int low = digits[static_cast<std::size_t>(byte * 2 + 1)];
        const int h = high < 0 ? 0xF : high;
        const int l = low < 0 ? 0xF : low;
        user_data.push_back(static_cast<std::uint8_t>(h << 4 | l));
    }
    // Four FFh bytes follow the identification digits.
    user_data.insert(user_data.end(), {0xFF, 0xFF, 0xFF, 0xFF});
    return long_frame(user_data);
}

std::uint8_t req_ud2_c_field(const CFieldChoice& choice, int frame_count) {
    if (choice.fixed) return choice.fixed_value == 1 ? 0x7B : 0x5B;
    return frame_count % 2 == 0 ? 0x7B : 0x5B;
}

std::uint8_t send_c_field(const CFieldChoice& choice) {
    return choice.fixed && choice.fixed_value == 0 ? 0x53 : 0x73;
}

bool is_scan_long_frame(std::span<const std::uint8_t> answer) {
    if (answer.size() <= kShortestHeaderFrame) return false;
    if (answer[0] != kLongFrameStart || answer[3] != kLongFrameStart || answer[1] != answer[2]) return false;
    if (answer.back() != kFrameStop) return false;
    // The checksum covers indices 4 to size−3. A 25-byte answer, for example, sums bytes 4 to 22
    // and compares the result with byte 23.
    return sum_of(answer.subspan(4, answer.size() - 6)) == answer[answer.size() - 2];
}

std::string digits_text(const SecondaryDigits& digits) {
    std::string text;
    for (int d : digits) text += d < 0 ? 'F' : static_cast<char>('0' + d);
    return text;
}

}  // namespace braidor::mbus
