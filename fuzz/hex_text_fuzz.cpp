// Fuzzes the reader of telegrams written as hexadecimal text. A text it
// takes must hold exactly two digits per byte it gives (whitespace aside),
// and the bytes written back as hexadecimal must read back to the same
// bytes; a text it refuses must be refused with a message.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "mbus/frame.h"
#include "mbus/values.h"

using namespace braidor;
using braidor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = mbus::parse_hex_bytes(text);
    if (!parsed) {
        require(!parsed.failure().message.empty());
        fuzz::require_utf8(parsed.failure().message);
        return 0;
    }
    std::size_t digits = 0;
    for (char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) ++digits;
        else require(std::isspace(static_cast<unsigned char>(c)));
    }
    require(digits == 2 * parsed->size());

    const std::string written = mbus::hex_text(*parsed);
    const auto again = mbus::parse_hex_bytes(written);
    require(again.ok() && *again == *parsed);
    return 0;
}
