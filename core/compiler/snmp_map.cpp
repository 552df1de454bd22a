/*
 * Decides from the variant's rule and its parameter source whether the SNMP trap map is variable.
 */
#include "compiler/snmp_map.h"

#include "params/parameter_document.h"

namespace braidor::compiler {

bool snmp_map_variable(SnmpMapRule rule, const ParameterSource& source) {
    switch (rule) {
    case SnmpMapRule::none:
        return false;
    case SnmpMapRule::always_variable:
        return true;
    case SnmpMapRule::map_type_key:
        return source.number_or("SNMP_MapType", 0) == 1;
    case SnmpMapRule::map_type_key_or_no_file:
        return !source.exists() || source.number_or("SNMP_MapType", 0) == 1;
    case SnmpMapRule::map_text_key:
        return params::is_variable_snmp_map(source.text_or("SNMP_MAP", ""));
    }
    // Reached only with a value outside the enumerators.
    return false;
}

}  // namespace braidor::compiler
