// Fuzzes the parameter file reader and the checks of the Set Communication
// window. The first input byte picks the product code, the next two the
// poll counts that bound the enable-bit addresses; the rest is the file.
// A file that reads must check to success or to a message, and the values
// written and read back must be the same values.

#include <cstddef>
#include <cstdint>

#include "app/variant.h"
#include "fuzz_support.h"
#include "params/parameter_checks.h"
#include "params/parameter_document.h"
#include "params/parameter_file.h"

using namespace braidor;
using braidor::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputReader input(data, size);
    const auto codes = app::product_codes();
    const int product_code = codes[input.pick(codes.size())];
    const params::VariantParameters* variant = params::variant_parameters(product_code);
    require(variant != nullptr);
    params::PollCounts polls;
    polls.modbus = input.byte();
    polls.can = input.byte();
    const std::string_view file = input.rest_text();

    params::ParameterDocument document;
    const XmlLoad load = document.load_text(file);
    if (load.state != XmlLoadState::ok) {
        require(load.state == XmlLoadState::malformed && !load.message.empty());
        return 0;
    }
    const params::ParameterSet values = params::read_parameters(*variant, document);
    const Status checked = params::controllo_dati(values, polls, fuzz::ui_texts());
    if (!checked) require(!checked.failure().message.empty());

    // What is written reads back as the same values.
    const std::string written = params::parameter_file_text(values);
    if (is_valid_utf8(file)) fuzz::require_utf8(written);
    params::ParameterDocument again;
    require(again.load_text(written).state == XmlLoadState::ok);
    const params::ParameterSet reread = params::read_parameters(*variant, again);
    require(reread == values);
    require(params::parameter_file_text(reread) == written);
    return 0;
}
