#pragma once
// The SNMP access table (TFSNMP_Trap_Access, SNMP_Trap.xml): the values of
// the data area that the converter's SNMP agent sends as traps (read page)
// and accepts as writes (write page). Its descriptors, the columns and pages
// each SNMP variant shows, and the rules that span columns and pages.

#include "tables/descriptor_with_defaults.h"
#include "tables/table_descriptor.h"

namespace braidor::tables {

// What a row of SNMP_Trap.xml without Enable means to the converter and to
// the MIB: not sent, though the window shows it ticked.
inline constexpr AttributeDefault kSnmpTrapFileDefaults[] = {{"Enable", ""}};

const TableDescriptor& snmp_trap_table();

// Grid indexes and the names of the limit and flags it sets.
inline constexpr int kSnmpReadGrid = 0;
inline constexpr int kSnmpWriteGrid = 1;
inline constexpr std::string_view kSnmpPositionsLimit = "snmp_positions";
inline constexpr std::string_view kSnmpOnCommandFlag = "snmp_on_command";
inline constexpr std::string_view kSnmpConversionFlag = "snmp_conversion";
inline constexpr std::string_view kSnmpWritePageFlag = "snmp_write_page";

// The SNMP map type of the parameter file as the table reads it: the
// integer text of SNMP_MapType, 0 when the element is missing or not a
// number, 1 when the file is missing or cannot be read.
int snmp_map_type(const std::string& parameter_file);

}  // namespace braidor::tables
