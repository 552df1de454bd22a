#pragma once
// The J1939 and NMEA 2000 frame tables: parameter groups received from the
// bus into the data area (TFReceiveJ1939, TFReceiveNMEA) and parameter groups
// transmitted from it (TFTransmitJ1939, TFTransmitNMEA). One grid each, rows
// directly under the root, a byte budget over all rows of a table.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& j1939_receive_table();
const TableDescriptor& j1939_transmit_table();
const TableDescriptor& nmea_receive_table();
const TableDescriptor& nmea_transmit_table();

// Data bytes all rows of one table may take.
inline constexpr std::int64_t kJ1939ByteBudget = 1438;
inline constexpr std::int64_t kNmeaByteBudget = 512;

}  // namespace braidor::tables
