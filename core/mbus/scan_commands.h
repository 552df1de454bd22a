#pragma once
// What the scan sends to an M-Bus converter in analyzer mode and how it
// judges the answers: the converter's text commands and confirmations, the
// link-layer frames of the scan (SND_NKE, REQ_UD2, application reset,
// selection by secondary address) and the answer checks.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace braidor::mbus {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kConverterPort = 10000;
inline constexpr std::uint8_t kBroadcastAddress = 255;
inline constexpr std::uint8_t kSelectedAddress = 253;
inline constexpr int kLastPrimaryAddress = 250;
// The engine keeps at most this many bytes of one answer; a longer datagram
// is refused.
inline constexpr std::size_t kAnswerBufferSize = 2051;

inline constexpr std::string_view kEnableAnalyzer = "Quorvane_Enable_Analyzer_Mode";
inline constexpr std::string_view kDisableAnalyzer = "Quorvane_Disable_Analyzer_Mode";
inline constexpr std::string_view kLineSettingsPrefix = "Quorvane_S_M:";
inline constexpr std::string_view kAnalyzerEnabledReply = "\n\rAnalyzer_Mode Enabled!\n\r";
inline constexpr std::string_view kAnalyzerDisabledReply = "\n\rAnalyzer_Mode Disabled!\n\r";
inline constexpr std::string_view kLineSettingsReply = "\n\rDone!";
inline constexpr std::string_view kNoSlaveReply = "NO_SLAVE\n\r";

// Parity as the scan settings number it: 0 none, 1 even, 2 odd.
enum class Parity { none = 0, even = 1, odd = 2 };

Bytes text_bytes(std::string_view text);
bool answer_is(std::span<const std::uint8_t> answer, std::string_view text);

// "Quorvane_S_M:", the baud rate as 32-bit big-endian number, ",", then the
// parity byte as the converter numbers it (0 none, 2 even, 1 odd).
Bytes line_settings_command(std::uint32_t baudrate, Parity parity);

// Secondary-address digits, most significant first; -1 is a wildcard.
using SecondaryDigits = std::array<int, 8>;

Bytes snd_nke_frame(std::uint8_t address);
Bytes req_ud2_frame(std::uint8_t address, std::uint8_t c_field);
// reset_byte < 0: the short form without an application-reset byte.
Bytes application_reset_frame(std::uint8_t address, std::uint8_t c_field, int reset_byte);
Bytes selection_frame(const SecondaryDigits& digits, std::uint8_t c_field);

// The C fields of the scan. fixed_value 0 is "0x5X", 1 is "0x7X".
struct CFieldChoice {
    bool fixed = false;
    int fixed_value = 0;
};
// REQ_UD2 of the frame_count-th telegram of a meter: 7Bh for even counts,
// 5Bh for odd ones, or the fixed choice.
std::uint8_t req_ud2_c_field(const CFieldChoice& choice, int frame_count);
// Application reset and selection: 73h, or 53h with a fixed "0x5X".
std::uint8_t send_c_field(const CFieldChoice& choice);

// The answer check of the scan: 68h L L 68h ... CS 16h, longer than 21
// bytes, the checksum over the bytes from C to the one before CS. The L
// field is not compared with the length.
bool is_scan_long_frame(std::span<const std::uint8_t> answer);

// Wildcard digits as the selection frame carries them ("12FFFFFF").
std::string digits_text(const SecondaryDigits& digits);

}  // namespace braidor::mbus
