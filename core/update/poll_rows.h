#pragma once
// What the poll-state window shows beside the converter's flags: the
// converter's address from the parameter file and one description per poll,
// taken from the rows of the Modbus master access table (the read rows
// first, then the write rows, numbered from 1).

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui_text.h"

namespace braidor::update {

// PROFINET_IP1 ... PROFINET_IP4 of the parameter file joined with "."; a
// missing key gives 192, 168, 0 and 5; a missing file gives "192.168.0.5".
std::string converter_address_from_parameters(const std::filesystem::path& parameter_file);

// The descriptions of polls 1, 2, ...: "Read; Slave ID = 1; Type = ...; "
// for a read row, the same with the write texts for a write row.
// A missing or unreadable table gives none; at most 1024 rows are taken.
// product_code: the Modbus-master variant whose table it is.
std::vector<std::string> poll_row_descriptions(const std::filesystem::path& table_file, int product_code,
                                               const app::UiTextTable& texts);

// The Slave_ID of every poll row, in the same order (0 where it is not a number).
std::vector<int> poll_row_slave_ids(const std::filesystem::path& table_file, int product_code);

}  // namespace braidor::update
