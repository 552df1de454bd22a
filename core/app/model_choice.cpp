/*
 * Reads the product option from the program's arguments and picks the start model: the option's
 * code first, else the settings' remembered code when the variant table still knows it.
 */
#include "app/model_choice.h"

#include "app/variant.h"
#include "common/text.h"

namespace braidor::app {
namespace {

constexpr std::string_view kOption = "--product";

}  // namespace

std::string product_option_refusal(const std::string& value) {
    return "--product takes a product code, not \"" + value + "\"";
}

Result<std::optional<int>> product_option(const std::vector<std::string>& arguments) {
    std::optional<int> chosen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        std::string value;
        if (word == kOption) {
            if (i + 1 >= arguments.size()) return Failure{-1, "--product needs a value"};
            // The next word is the value and is skipped by the scan; a bare option as the last
            // word is refused.
            value = arguments[++i];
        } else if (word.starts_with(std::string(kOption) + "=")) {
            value = word.substr(kOption.size() + 1);
        } else {
            continue;
        }
        const auto code = parse_decimal(value);
        if (!code || *code < 0 || *code > 65535 || !is_known_product_code(static_cast<int>(*code))) return Failure{-1, product_option_refusal(value)};
        // Every occurrence is checked; the last valid one wins, and any bad one refuses the whole
        // list.
        chosen = static_cast<int>(*code);
    }
    return chosen;
}

std::optional<int> start_model(std::optional<int> asked, const Settings& settings) {
    if (asked) return asked;
    if (is_known_product_code(settings.product_code)) return settings.product_code;
    return std::nullopt;
}

}  // namespace braidor::app
