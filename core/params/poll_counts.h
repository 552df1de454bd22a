#pragma once
// Num_Modbus_Polls and Num_CAN_Polls: the bytes of enable bits, one bit per
// table row and eight rows per byte, that the mapping tables of a project
// need in the PROFINET data. The parameter checks bound the enable-bit
// address with them.

#include <filesystem>

namespace braidor::params {

struct PollCounts {
    int modbus = 0;  // Num_Modbus_Polls: the Modbus master access table (product codes 4, 25)
    int can = 0;     // Num_CAN_Polls: the CAN frame tables (product code 0)
};

// Counts the rows of the table files in a project folder; a missing or
// unreadable file counts no rows. Variants that do not bound an enable-bit
// address get zero.
PollCounts count_polls(int product_code, const std::filesystem::path& project_folder);

}  // namespace braidor::params
