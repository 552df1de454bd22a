#pragma once
// The DMX default values (TFDMXDefVal, DMX_Default_Values.xml): one row per
// DMX channel, always all of them, each with a default level and a mnemonic.

#include "tables/table_descriptor.h"

namespace braidor::tables {

const TableDescriptor& dmx_default_values_table();

// The number of channels of one showing.
inline constexpr std::string_view kDmxChannelsLimit = "channels";
inline constexpr int kDmxMaxChannels = 512;

}  // namespace braidor::tables
