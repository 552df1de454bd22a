#pragma once
// The CANopen node's tables: the PDOs it exchanges (TFSet_PDO_Access,
// PDO_CANopen.xml), the objects it reads and writes as an SDO client
// (TFSet_SDO_Client_Access), the objects it serves as an SDO server
// (TFSet_SDO_Server_Access), the nodes it guards (TFNodeGuard) and the
// devices it may restart (TFReStart_Devices). Descriptors and the rules that
// span columns.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& pdo_table();
const TableDescriptor& sdo_client_table();
const TableDescriptor& sdo_server_table();
const TableDescriptor& node_guard_table();
const TableDescriptor& restart_table();

// Data area size when the parameter file does not give one.
inline constexpr std::int64_t kCanopenAreaDefault = 1440;
// Node IDs of the restart table: one row per ID 1 ... 127.
inline constexpr int kCanopenNodeIds = 127;

}  // namespace braidor::tables
