#pragma once
// Whether the SNMP steps (Set SNMP Access, SNMP MIB) are enabled, from the
// project's parameter file (Select_Type and Select_Map_SNMP).

#include <filesystem>
#include <string>

#include "app/ui_text.h"

namespace braidor::params {

// Select_Type: the SNMP map type of product codes 18 and 19 from the key
// SNMP_MapType (no parameter file or a file that cannot be read: 1; key
// missing or not a number: 0). Other product codes: 1.
int select_type(int product_code, const std::filesystem::path& parameter_file);

// SNMP_MapType as the parameter file holds it: a file that cannot be read
// gives 1, a missing key or one that is not a number 0.
int snmp_map_type_in(const std::filesystem::path& parameter_file);

// Select_Map_SNMP: true only when SNMP_MAP, trimmed and upper-cased, reads
// "VARIABLE"; a missing file, key or read failure gives false.
bool select_map_snmp(const std::filesystem::path& parameter_file);

// Whether the product code re-evaluates the SNMP steps on show and after Set
// Communication, and the result for the given parameter file.
bool snmp_steps_follow_parameters(int product_code);
bool snmp_steps_enabled(int product_code, const std::filesystem::path& parameter_file);
// What enables the SNMP steps when they are disabled, in the words of the
// Set Communication window ("Enabled by SNMP Map = Variable in Set
// Communication."); empty for a product code whose steps are always enabled.
std::string snmp_steps_condition(int product_code, const app::UiTextTable& texts);

}  // namespace braidor::params
