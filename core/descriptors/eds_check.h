#pragma once
// What a CANopen configuration tool checks when it reads an EDS file (the
// CiA 306 text format), as a list of problems (empty: the file passes). The
// checks read the text back as such a tool does; they know nothing of how
// the file was written.

#include <string>
#include <string_view>
#include <vector>

namespace braidor::descriptors {

// Checked: CR LF line ends and Windows-1252 text; well-formed lines, no
// section or key twice; [FileInfo], [DeviceInfo], [DummyUsage],
// [MandatoryObjects], [OptionalObjects] and [ManufacturerObjects] with their
// keys and value forms; the object lists: SupportedObjects and the numbered
// entries agree, each index in the list of its range and in one list only,
// 0x1000, 0x1001 and 0x1018 mandatory, every listed object present and every
// object listed; each object and sub-object with the keys its ObjectType
// needs (and none it forbids), a known DataType and AccessType, default
// values and limits that fit the data type, SubNumber equal to the
// sub-objects present, sub-index 0 UNSIGNED8; NrOfRXPDO and NrOfTXPDO equal
// to the PDO communication objects, each with its mapping object; every PDO
// mapping entry names an object that exists, may be mapped in that
// direction and has the bit length given, at most 64 bits per PDO.
std::vector<std::string> eds_problems(std::string_view bytes);

}  // namespace braidor::descriptors
