#pragma once
// The DeviceNet master's network (TFDNet, DNETM_Net.xml): the slaves it
// polls with their input and output sizes.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& devicenet_network_table();

}  // namespace braidor::tables
