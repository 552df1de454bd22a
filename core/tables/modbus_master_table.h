#pragma once
// The Modbus master access table (TFSetAccess, ModbusM_SetAccess.xml): the
// read and write requests the converter sends as a Modbus master on its
// serial side. Its descriptors and the rules that span columns.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& modbus_master_table();

// Grid indexes and the names of the limits and flag it sets.
inline constexpr int kModbusReadGrid = 0;
inline constexpr int kModbusWriteGrid = 1;
inline constexpr std::string_view kReadAreaLimit = "read_area";
inline constexpr std::string_view kWriteAreaLimit = "write_area";
inline constexpr std::string_view kSnmpMapTypeLimit = "snmp_map_type";
inline constexpr std::string_view kSnmpFormatFlag = "snmp_format";

}  // namespace braidor::tables
