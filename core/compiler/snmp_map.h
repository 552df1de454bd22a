#pragma once
// Whether a compile takes the SNMP trap tables from SNMP_Trap.xml (a
// variable map) or leaves them empty and uses the fixed map of the variant.

#include "compiler/parameter_source.h"

namespace braidor::compiler {

enum class SnmpMapRule {
    none,                    // no SNMP tables
    always_variable,         // SNMP_Trap.xml is always read
    map_type_key,            // SNMP_MapType reads as 1; no parameter file: fixed
    map_type_key_or_no_file, // SNMP_MapType reads as 1; no parameter file: variable
    map_text_key,            // SNMP_MAP, trimmed and upper-cased, is "VARIABLE"
};

bool snmp_map_variable(SnmpMapRule rule, const ParameterSource& source);

}  // namespace braidor::compiler
