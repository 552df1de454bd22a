#pragma once
// Export Add Map: the address map of an M-Bus network as a CSV file, one
// line per item the converter places in its data area, with the position
// and length that the network's data map gives it.

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "mbus/network_map.h"

namespace braidor::mbus {

// The whole file: the header line, then for each polled node its node
// state, identification number, each polled variable and its scale byte.
// Lines end with CR LF.
std::string address_map_csv(const MeterNetwork& network, const NetworkMap& map);

Status export_address_map(const MeterNetwork& network, const NetworkMap& map, const std::filesystem::path& file);

// The name the save dialog's choice is written under: ".csv" is appended
// when the upper-cased name does not contain ".CSV".
std::filesystem::path address_map_file_name(const std::filesystem::path& chosen);

}  // namespace braidor::mbus
