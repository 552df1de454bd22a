// Fuzzes the long-frame check and the telegram decoder. Each input is used
// twice: as it is (mostly refused by the frame check), and as the user data
// of a frame whose length fields and checksum are made right, so that the
// record reader sees every mutation. An input that starts like a long frame
// gives its own user data, so whole telegrams serve as seeds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "mbus/decoder.h"
#include "mbus/frame.h"

namespace {

using namespace braidor::mbus;
using braidor::fuzz::require;

void decode_and_check(std::span<const std::uint8_t> frame) {
    std::optional<TSlave_MBus> meter;
    const auto decoded = decode_telegram(frame, meter);
    require(decoded.ok() == meter.has_value());
    if (!decoded.ok()) {
        require(!decoded.failure().message.empty());
        return;
    }
    require(check_long_frame(frame).ok() && frame[kOffsetCi] == kCiVariableData);
    require(decoded->records_added == meter->List_Var.size());
    for (const TVariable_MBus& record : meter->List_Var) {
        require(record.totdati.size() == 2 * static_cast<std::size_t>(record.nbyte));
        require(record.numdife <= 10 && record.numvife <= 10);
    }
    // A second telegram of the same meter only adds records.
    const std::string address = meter->Secondary_Addresss;
    const auto again = decode_telegram(frame, meter);
    require(again.ok() && meter->Secondary_Addresss == address &&
            meter->List_Var.size() == 2 * decoded->records_added);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    decode_and_check(input);

    std::span<const std::uint8_t> user_data = input;
    if (size >= 6 && data[0] == kLongFrameStart) user_data = input.subspan(4, size - 6);
    if (user_data.size() <= 255) decode_and_check(braidor::fuzz::long_frame(user_data));

    (void)parse_hex_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
