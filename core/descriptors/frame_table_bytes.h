#pragma once
// The data bytes that the J1939 and NMEA 2000 frame tables of a project take
// in the PROFINET module: the sum of the rows' byte counts (TP_NByte), read
// through the tables' own model and file reader.

#include <cstdint>
#include <filesystem>

#include "common/result.h"

namespace braidor::descriptors {

enum class FrameTable { j1939_receive, j1939_send, nmea_receive, nmea_send };

// The sum over the rows (every row element of the file, up to the table's
// row limit; a file with more rows or rows that cannot be read is refused).
// A row that carries a single frame adds 8 when its byte count cannot be read;
// any other row with an unreadable byte count is refused with a message that
// names the file and the row. A missing file adds nothing; a file that is not
// well-formed XML is refused with the parser's message.
Result<std::int64_t> frame_table_bytes(FrameTable table, const std::filesystem::path& file);

}  // namespace braidor::descriptors
