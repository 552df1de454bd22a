// Fuzzes the language-file reader. The first input byte picks how the rest
// reaches the reader: as it is (UTF-8 without a byte-order mark, or
// Windows-1252 when it is not valid UTF-8), behind a UTF-8, UTF-16 LE or
// UTF-16 BE byte-order mark, or first made valid UTF-8 (read as
// Windows-1252) so that the entry syntax is reached without a mark.
// Every entry of the table must be valid UTF-8 afterwards and hold no line
// break.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/encoding.h"
#include "fuzz_support.h"

using namespace braidor;
using braidor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    const std::size_t form = input.pick(5);
    const std::string_view body = input.rest_text();
    std::string file;
    switch (form) {
    case 0: file = std::string(body); break;
    case 1: file = "\xEF\xBB\xBF" + std::string(body); break;
    case 2: file = "\xFF\xFE" + std::string(body); break;
    case 3: file = "\xFE\xFF" + std::string(body); break;
    default: file = cp1252_to_utf8(body); break;
    }

    const std::string decoded = decode_text_file(file);
    fuzz::require_utf8(decoded);

    static app::UiTextTable table;  // one for every input, back to the built-in texts
    table.reset_to_defaults();
    table.read_language_text(file);
    for (int n = 0; n < app::UiTextTable::kSize; ++n) {
        const std::string& text = table[n];
        if (text == fuzz::ui_texts()[n]) continue;  // the built-in text
        fuzz::require_utf8(text);
        require(text.find_first_of("\r\n") == std::string::npos);
    }
    return 0;
}
