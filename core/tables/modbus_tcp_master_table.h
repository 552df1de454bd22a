#pragma once
// The Modbus TCP master access table (TFModbus_TCP_Master_Set_Access,
// ModbusTCPM_SetAccess.xml): the read and write requests the converter sends
// as a Modbus TCP client, each to a server named by IP address and port.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& modbus_tcp_master_table();

inline constexpr std::string_view kTcpReadAreaLimit = "read_area";
inline constexpr std::string_view kTcpWriteAreaLimit = "write_area";
inline constexpr std::string_view kTcpSnmpFormatFlag = "snmp_format";

}  // namespace braidor::tables
