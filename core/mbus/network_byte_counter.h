#pragma once
// The counter that "Auto Calculation of Bytes Used" reads: the bytes that the
// M-Bus network of a project uses in the converter's data. The parameter
// rules take any counter; whoever knows the project folder passes this one.

#include <filesystem>

#include "params/auto_byte_count.h"

namespace braidor::mbus {

// The counter over the M-Bus network file of a project folder (no file: 1).
params::NetworkByteCounter project_network_counter(const std::filesystem::path& project_folder);

}  // namespace braidor::mbus
