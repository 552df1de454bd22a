#pragma once
// The data records of a variable data response: DIF, DIFEs, VIF (with a
// plain-text unit), VIFEs and data, read into TVariable_MBus records with
// their descriptions, indices and value texts.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mbus/slave.h"

namespace braidor::mbus {

// At most this many DIFEs and VIFEs belong to one record.
inline constexpr int kMaxExtensions = 10;

struct RecordOptions {
    std::string decimal_separator = ".";
    std::string decoded_date;  // stamped into each record's datagiorno
    std::string decoded_time;  // stamped into each record's tempo
};

struct RecordListEnd {
    bool more_follows = false;       // DIF 1Fh: the meter has more records in its next telegram
    bool manufacturer_data = false;  // DIF 0Fh or 1Fh: the rest is manufacturer data
    std::vector<std::uint8_t> manufacturer_bytes;
    // Why reading stopped before the end of the data; empty when every byte
    // was read (or the manufacturer data began). Records read before the
    // stop are kept.
    std::string stopped;
};

// Reads the records of `data` (the bytes from the first DIF to the last
// data byte) and appends them to `records`. Never reads outside `data`.
// `offset` is the position of data[0] in the frame, for the texts of stops.
RecordListEnd read_records(std::span<const std::uint8_t> data, std::vector<TVariable_MBus>& records,
                           const RecordOptions& options, std::size_t offset = 0);

}  // namespace braidor::mbus
