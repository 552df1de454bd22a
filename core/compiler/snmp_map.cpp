#include "compiler/snmp_map.h"

#include "common/text.h"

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
        return to_upper_ascii(trim_view(source.text_or("SNMP_MAP", ""))) == "VARIABLE";
    }
    return false;
}

}  // namespace braidor::compiler
