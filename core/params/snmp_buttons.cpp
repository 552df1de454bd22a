#include "params/snmp_buttons.h"

#include "common/text.h"
#include "params/parameter_document.h"

namespace braidor::params {

int select_type(int product_code, const std::filesystem::path& parameter_file) {
    if (product_code != 18 && product_code != 19) return 1;
    params::ParameterDocument doc;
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

}  // namespace braidor::params
