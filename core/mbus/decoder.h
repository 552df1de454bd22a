#pragma once
// Decoding a meter's answer telegram (a long frame, RSP_UD, with a variable
// data response) into its meter entry and data records.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "mbus/records.h"
#include "mbus/slave.h"

namespace braidor::mbus {

inline constexpr std::uint8_t kCiVariableData = 0x72;
inline constexpr std::uint8_t kCiApplicationError = 0x70;

using DecodeOptions = RecordOptions;

struct TelegramDecoded {
    // False when the telegram said that more records follow (DIF 1Fh):
    // the scan asks the meter for its next telegram.
    bool last_telegram = true;
    std::size_t records_added = 0;
    bool manufacturer_data = false;  // DIF 0Fh or 1Fh met
    std::vector<std::uint8_t> manufacturer_bytes;
    // Why decoding stopped before the end of the telegram; empty when it was
    // read whole. The records before the stop are in the meter entry.
    std::string incomplete;
};

// Decodes one telegram. When `meter` is empty the entry is created from the
// telegram's header; otherwise only records are appended to it. A frame
// that fails the long-frame check or carries no variable data response is
// refused with a message and leaves `meter` as it was.
Result<TelegramDecoded> decode_telegram(std::span<const std::uint8_t> frame, std::optional<TSlave_MBus>& meter,
                                        const DecodeOptions& options = {});

// The identification number as hexadecimal text with at least two digits
// and no leading zeros, so that it shows the number's BCD digits.
std::string secondary_address_text(std::uint32_t identification);

}  // namespace braidor::mbus
