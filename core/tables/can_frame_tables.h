#pragma once
// The raw CAN frames the converter receives (TFCAN_Rec_Frames,
// CAN_Rec_Frames.xml) and sends (TFCAN_Send_Frame, CAN_Send_Frames.xml).

#include <span>

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& can_receive_table();
const TableDescriptor& can_send_table();

// The version comment of every CAN frame and frame info file.
std::span<const VersionOverride> can_versions();

}  // namespace braidor::tables
