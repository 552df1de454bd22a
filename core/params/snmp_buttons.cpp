/*
 * Reads the SNMP keys of a project's parameter file to decide whether the SNMP steps are enabled,
 * and words that condition for the user. snmp_steps_enabled picks the rule by product code:
 * SNMP_MAP for code 21, SNMP_MapType for codes 18 and 19, and always enabled for the rest.
 * snmp_steps_condition takes the label and item text of the same key from the Set Communication
 * rows, so its message matches what the window shows.
 */
#include "params/snmp_buttons.h"

#include <string_view>

#include "common/text.h"
#include "params/comm_window_rows.h"
#include "params/parameter_document.h"
#include "params/variant_parameters.h"

namespace braidor::params {

int select_type(int product_code, const std::filesystem::path& parameter_file) {
    // Other product codes never read the file and count as type 1.
    if (product_code != 18 && product_code != 19) return 1;
    return snmp_map_type_in(parameter_file);
}

int snmp_map_type_in(const std::filesystem::path& parameter_file) {
    params::ParameterDocument doc;
    // An unreadable file gives 1, so snmp_steps_enabled leaves the steps enabled, whereas a
    // missing key gives 0 and disables them.
    if (doc.load(parameter_file).state != XmlLoadState::ok) return 1;
    const auto text = doc.text("SNMP_MapType");
    if (!text) return 0;
    const auto value = parse_decimal(trim_view(*text));
    return value ? static_cast<int>(*value) : 0;
}

bool select_map_snmp(const std::filesystem::path& parameter_file) {
    params::ParameterDocument doc;
    if (doc.load(parameter_file).state != XmlLoadState::ok) return false;
    const auto text = doc.text("SNMP_MAP");
    return text && params::is_variable_snmp_map(*text);
}

bool snmp_steps_follow_parameters(int product_code) {
    return product_code == 18 || product_code == 19 || product_code == 21 || product_code == 30 ||
           product_code == 1018;
}

bool snmp_steps_enabled(int product_code, const std::filesystem::path& parameter_file) {
    if (product_code == 21) return select_map_snmp(parameter_file);
    if (product_code == 18 || product_code == 19) return select_type(product_code, parameter_file) == 1;
    return true;
}

namespace {

// The choice of the Set Communication window that enables the SNMP steps.
struct StepCondition {
    int product_code;
    std::string_view key;
    // Position, in the row's item list, of the item that enables the steps.
    std::size_t item;
};
constexpr StepCondition kStepConditions[] = {
    {18, "SNMP_MapType", 1},
    {19, "SNMP_MapType", 1},
    {21, "SNMP_MAP", 1},
};

}  // namespace

std::string snmp_steps_condition(int product_code, const app::UiTextTable& texts) {
    const VariantParameters* variant = variant_parameters(product_code);
    for (const StepCondition& condition : kStepConditions) {
        if (condition.product_code != product_code || variant == nullptr) continue;
        const KeyDescriptor* field = variant->find(condition.key);
        if (field == nullptr) continue;
        for (const CommRow* row : comm_rows_of(product_code)) {
            if (row->key != condition.key) continue;
            const std::vector<std::string> items = row_items(*row, *field, texts);
            // A row with too few items is skipped; when no condition matches, the result is empty,
            // as for codes without a condition.
            if (condition.item >= items.size()) continue;
            return "Enabled by " + trim(row_label(*row, texts)) + " = " + trim(items[condition.item]) + " in " +
                   trim(texts[kCommWindowTitleText]) + ".";
        }
    }
    return {};
}

}  // namespace braidor::params
