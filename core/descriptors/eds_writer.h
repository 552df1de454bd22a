#pragma once
// The EDS template shared by the CANopen node variants: the variant's row
// (eds_variants.h), the project's PDOs and SDO server objects fill it in,
// line by line, lines ending in CR LF. Every text is plain ASCII, so the file
// reads the same in Windows-1252.
//
// The converter's node: the fixed communication objects, per receive PDO i
// (from 0) a communication record 0x1400 + i, a mapping record 0x1600 + i and
// a data array 0x7000 + i of one UNSIGNED8 per data byte; per transmit PDO the
// same at 0x1800 + i, 0x1A00 + i and 0x7050 + i; one record of application
// variables per SDO server index.

#include <cstdint>
#include <string>
#include <vector>

#include "descriptors/eds_variants.h"

namespace braidor::descriptors {

// The most receive PDOs, and the most transmit PDOs, of the node.
inline constexpr int kEdsMaxPdos = 30;
// Objects 0x6000 and up are listed with the optional objects; 0x2000 up to
// there with the manufacturer objects.
inline constexpr int kEdsProfileArea = 0x6000;

struct EdsPdo {
    std::int64_t cob_id = 0;  // 0 to 0x7FF
    int dimension = 8;        // data bytes, 1 to 8
};

struct EdsSdoEntry {
    int sub_index = 0;        // 0 to 255
    std::int64_t bytes = 4;   // 1, 2, anything else: four
    bool read = true;         // served for reading only ("ro"), else "rw"
};

// One SDO server object: its entries in ascending sub-index order, each
// sub-index once. An object whose only entry is sub-index 0 is a plain
// variable; sub-index 0 never shares an object with other entries.
struct EdsSdoObject {
    int index = 0;  // 0x2000 to 0x7FFF
    std::vector<EdsSdoEntry> entries;
};

struct EdsValues {
    std::vector<EdsPdo> receive;   // at most kEdsMaxPdos
    std::vector<EdsPdo> transmit;  // at most kEdsMaxPdos
    std::vector<EdsSdoObject> sdo; // in order of first appearance
};

// The moment of generation, local time.
struct EdsMoment {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59
};

// "hh:mmAM" / "hh:mmPM" on the 12-hour clock (hh 01 to 12).
std::string eds_time(const EdsMoment& moment);
// "mm-dd-yyyy".
std::string eds_date(const EdsMoment& moment);

// The names of the data entries of receive PDO i and transmit PDO i (from
// 0) begin with these prefixes.
std::string_view eds_receive_prefix(int i);
std::string_view eds_transmit_prefix(int i);

// The whole file.
std::string eds_document(const EdsVariant& variant, const EdsValues& values, const EdsMoment& moment);

}  // namespace braidor::descriptors
