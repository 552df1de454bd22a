/*
 * Builds the whole EDS text in memory from a variant's identity row, the PDO and SDO values and a
 * timestamp. eds_document calls the writers in a set order: file and device info, the three object
 * lists, the fixed communication objects, receive and transmit PDO communication and mapping
 * objects, the PDO data objects, then SDO application variables. Each writer turns its rows into
 * Section values for one Lines buffer, which ends every line in CR LF, so the section order in the
 * file is the call order. The object lists and object sections come from the same PDO counts and
 * SDO objects, which keeps their indexes in step.
 */
#include "descriptors/eds_writer.h"

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace braidor::descriptors {
namespace {

// Indexed by a PDO's position within its direction, so eds_receive_prefix(0) gives "b"; the array
// size ties the number of names to kEdsMaxPdos.
constexpr std::string_view kReceivePrefixes[kEdsMaxPdos] = {
    "b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",  "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
constexpr std::string_view kTransmitPrefixes[kEdsMaxPdos] = {
    "l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",  "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// Written verbatim in this order into [DeviceInfo]; only the 800 line carries 0.
constexpr std::string_view kBaudRates[] = {
    "BaudRate_10=1",  "BaudRate_20=1",  "BaudRate_50=1", "BaudRate_125=1",
    "BaudRate_250=1", "BaudRate_500=1", "BaudRate_800=0", "BaudRate_1000=1",
};
constexpr std::string_view kNodeFlags[] = {
    "DynamicChannelsSupported=0", "GroupMessaging=0",    "LSS_Supported=0",
    "Granularity=0",              "SimpleBootUpSlave=1", "SimpleBootUpMaster=0",
};
// Written verbatim into [MandatoryObjects]; write_object_lists appends the PDO and profile-area
// SDO indexes to a copy of the optional list.
constexpr int kMandatoryObjects[] = {0x1000, 0x1001, 0x1018};
constexpr int kFixedOptionalObjects[] = {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280};

// The data of a variable: written in the order DataType, [LowLimit,
// HighLimit,] [DefaultValue,] AccessType (limits given) or DataType,
// AccessType, [DefaultValue] (no limits), then PDOMapping.
struct Variable {
    std::string_view data_type;
    std::string_view access;
    std::optional<std::string> default_value;
    bool mappable = false;
    std::optional<std::pair<std::string_view, std::string_view>> limits;
};

// One object or sub-object section.
struct Section {
    std::string header;  // without brackets
    std::string name;
    std::string_view object_type;
    int sub_number = 0;  // records and arrays
    std::optional<Variable> variable;
};

// The fixed communication objects, one row per section.
struct FixedSection {
    std::string_view header;
    int sub_number;  // 0 for a variable
    std::string_view name;
    std::string_view object_type;
    std::string_view data_type;
    std::string_view access;
    std::string_view default_value;  // empty: none
};
// A row with a non-zero sub_number opens a record or array and carries no variable; the sub-object
// rows after it supply its entries. An empty default, as for the 1018 sub-objects, leaves out the
// DefaultValue line.
constexpr FixedSection kFixedSections[] = {
    {"1000", 0, "Device Type", "0x07", "0x0007", "const", "0x000101A4"},
    {"1001", 0, "Error Register", "0x07", "0x0005", "ro", "0x00"},
    {"1005", 0, "COB-ID SYNC", "0x07", "0x0007", "rw", "0x80000080"},
    {"1006", 0, "Communication Cycle Period", "0x07", "0x0007", "rw", "0x00000000"},
    {"1008", 0, "Manufacturer Device Name", "0x07", "0x0009", "const", "s1"},
    {"1014", 0, "COB-ID EMCY", "0x07", "0x0007", "ro", "$NODEID+0x80"},
    {"1016", 3, "Heartbeat Consumer Entries", "0x08", {}, {}, {}},
    {"1016sub0", 0, "Number of Entries", "0x07", "0x0005", "ro", "0x02"},
    {"1016sub1", 0, "Consumer Heartbeat Time 1", "0x07", "0x0007", "rw", "0x00000000"},
    {"1016sub2", 0, "Consumer Heartbeat Time 2", "0x07", "0x0007", "rw", "0x00000000"},
    {"1017", 0, "Producer Heartbeat Time", "0x07", "0x0006", "rw", "0x000003E8"},
    {"1018", 5, "Identity Object", "0x09", {}, {}, {}},
    {"1018sub0", 0, "number of entries", "0x07", "0x0005", "ro", "0x4"},
    {"1018sub1", 0, "Vendor Id", "0x07", "0x0007", "ro", {}},
    {"1018sub2", 0, "Product Code", "0x07", "0x0007", "ro", {}},
    {"1018sub3", 0, "Revision number", "0x07", "0x0007", "ro", {}},
    {"1018sub4", 0, "Serial number", "0x07", "0x0007", "ro", {}},
    {"1029", 2, "Error Behaviour", "0x08", {}, {}, {}},
    {"1029sub0", 0, "Number of Entries", "0x07", "0x0005", "ro", "1"},
    {"1029sub1", 0, "Communication Error", "0x07", "0x0005", "rw", "0x0"},
    {"1280", 4, "Client SDO Parameter 1", "0x09", {}, {}, {}},
    {"1280sub0", 0, "Number of Entries", "0x07", "0x0005", "ro", "0x03"},
    {"1280sub1", 0, "COB-ID Client -> Server", "0x07", "0x0007", "rw", {}},
    {"1280sub2", 0, "COB-ID Server -> Client", "0x07", "0x0007", "rw", {}},
    {"1280sub3", 0, "Node ID of the SDO Server", "0x07", "0x0005", "rw", {}},
};

// An SDO application variable by its byte count: data type, limits, default.
struct SdoType {
    std::string_view data_type;
    std::string_view low;
    std::string_view high;
    std::string_view default_value;
};
// Any byte count other than 1 or 2, including 0 or 3, falls through to the four-byte row.
SdoType sdo_type(std::int64_t bytes) {
    if (bytes == 1) return {"0x0005", "0x00", "0xFF", "0x00"};
    if (bytes == 2) return {"0x0006", "0x0000", "0xFFFF", "0x0000"};
    return {"0x0007", "0x00000000", "0xFFFFFFFF", "0x00000000"};
}

// Prints the value as unsigned, zero-padded to at least digits characters; digits 0 gives no
// padding, so hex(10, 0) is "A" and hex(0x1400, 4) is "1400".
std::string hex(std::int64_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

// "1400" or "1400sub3": sub-indexes in hexadecimal, as the section names of
// the format are read.
std::string header(int index, std::optional<int> sub = std::nullopt) {
    // header(0x1600, 10) gives "1600subA".
    return hex(index, 4) + (sub ? "sub" + hex(*sub, 0) : std::string());
}

class Lines {
public:
    // Every line ends in CR LF, the ending read_eds_text expects.
    void line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    void line(std::string_view key, std::string_view value) {
        out_ += key;
        out_ += '=';
        out_ += value;
        out_ += "\r\n";
    }
    // The closing empty line separates sections, so each section already ends in a blank line.
    void section(const Section& s) {
        line("[" + s.header + "]");
        if (s.sub_number > 0) line("SubNumber", std::to_string(s.sub_number));
        line("ParameterName", s.name);
        line("ObjectType", s.object_type);
        if (const auto& v = s.variable) {
            line("DataType", v->data_type);
            // With limits, DefaultValue sits between HighLimit and AccessType; without them it
            // follows AccessType.
            if (v->limits) {
                line("LowLimit", v->limits->first);
                line("HighLimit", v->limits->second);
                if (v->default_value) line("DefaultValue", *v->default_value);
                line("AccessType", v->access);
            } else {
                line("AccessType", v->access);
                if (v->default_value) line("DefaultValue", *v->default_value);
            }
            line("PDOMapping", v->mappable ? "1" : "0");
        }
        line({});
    }
    // A list section: SupportedObjects, then "n=0xIIII".
    void object_list(std::string_view name, const std::vector<int>& indexes) {
        line("[" + std::string(name) + "]");
        line("SupportedObjects", std::to_string(indexes.size()));
        // Entries are numbered from 1: indexes {0x1000, 0x1001} give "1=0x1000" and "2=0x1001".
        for (std::size_t n = 0; n < indexes.size(); ++n) line(std::to_string(n + 1), "0x" + hex(indexes[n], 4));
        line({});
    }
    // Moves the buffer out, so it is called once after all writing.
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

// Every section built here is a plain variable (object type 0x07) without limits.
Section variable(std::string header_text, std::string name, std::string_view data_type, std::string_view access,
                 std::optional<std::string> default_value, bool mappable = false) {
    return {std::move(header_text), std::move(name), "0x07", 0,
            Variable{data_type, access, std::move(default_value), mappable, std::nullopt}};
}

Section entry_count(int index, int count, std::string_view access = "ro") {
    // The count is written as two hex digits, so 8 becomes "0x08".
    return variable(header(index, 0), "Number of Entries", "0x0005", access, "0x" + hex(count, 2));
}

void write_header(Lines& out, const EdsVariant& variant, const EdsValues& values, const EdsMoment& moment) {
    // Formatted once, so creation and modification stamps are identical.
    const std::string time = eds_time(moment);
    const std::string date = eds_date(moment);
    out.line("[FileInfo]");
    out.line("FileName", variant.file_name);
    out.line("FileVersion=1");
    out.line("FileRevision=0");
    out.line("EDSVersion=4.0");
    out.line("Description", variant.description);
    out.line("CreationTime", time);
    out.line("CreationDate", date);
    out.line("CreatedBy", kEdsVendorName);
    out.line("ModificationTime", time);
    out.line("ModificationDate", date);
    out.line("ModifiedBy", kEdsVendorName);
    out.line({});
    out.line("[DeviceInfo]");
    out.line("VendorName", kEdsVendorName);
    out.line("VendorNumber=0x00");
    out.line("ProductName", variant.description);
    out.line("ProductNumber", std::to_string(variant.product_number));
    out.line("RevisionNumber=0x0");
    out.line("OrderCode", variant.order_code);
    for (std::string_view rate : kBaudRates) out.line(rate);
    for (std::string_view flag : kNodeFlags) out.line(flag);
    // These counts come from the same vectors that decide how many PDO objects are written later.
    out.line("NrOfRXPDO", std::to_string(values.receive.size()));
    out.line("NrOfTXPDO", std::to_string(values.transmit.size()));
    out.line({});
    out.line("[Comments]");
    out.line("Lines=0");
    out.line({});
    out.line("[DummyUsage]");
    for (int dummy = 1; dummy <= 7; ++dummy) out.line("Dummy" + hex(dummy, 4), "0");
    out.line({});
}

void write_object_lists(Lines& out, const EdsValues& values) {
    out.object_list("MandatoryObjects", {std::begin(kMandatoryObjects), std::end(kMandatoryObjects)});
    std::vector<int> optional(std::begin(kFixedOptionalObjects), std::end(kFixedOptionalObjects));
    const int receive = static_cast<int>(values.receive.size());
    const int transmit = static_cast<int>(values.transmit.size());
    // For 2 receive and 1 transmit PDOs this appends 0x1400, 0x1401, 0x1600, 0x1601, 0x1800,
    // 0x1A00, 0x7000, 0x7001 and 0x7050.
    for (const auto& [base, count] : {std::pair{0x1400, receive}, {0x1600, receive}, {0x1800, transmit},
                                      {0x1A00, transmit}, {0x7000, receive}, {0x7050, transmit}})
        for (int i = 0; i < count; ++i) optional.push_back(base + i);
    std::vector<int> manufacturer;
    for (const EdsSdoObject& object : values.sdo) {
        // Skipped here and in write_sdo_objects alike, so an SDO object without entries is neither
        // listed nor written; indexes at or above kEdsProfileArea are listed as optional objects,
        // the rest as manufacturer objects.
        if (object.entries.empty()) continue;
        (object.index >= kEdsProfileArea ? optional : manufacturer).push_back(object.index);
    }
    out.object_list("OptionalObjects", optional);
    out.object_list("ManufacturerObjects", manufacturer);
}

void write_fixed_objects(Lines& out) {
    for (const FixedSection& fixed : kFixedSections) {
        Section section{std::string(fixed.header), std::string(fixed.name), fixed.object_type, fixed.sub_number, {}};
        // Only variables get DataType, AccessType and PDOMapping lines; records and arrays write
        // just SubNumber, ParameterName and ObjectType.
        if (fixed.sub_number == 0) {
            std::optional<std::string> value;
            if (!fixed.default_value.empty()) value = std::string(fixed.default_value);
            section.variable = Variable{fixed.data_type, fixed.access, value, false, std::nullopt};
        }
        out.section(section);
    }
}

// One direction of PDOs: what differs between receive and transmit.
struct PdoDirection {
    int communication;  // first index of each kind of object
    int mapping;
    int data;
    std::string_view communication_name;
    std::string_view mapping_name;
    bool mapping_numbered;
    std::string_view data_name;
    std::string_view data_count_access;
    std::string_view data_access;
    std::string_view (*prefix)(int);
};
// The receive mapping name has no trailing space and is not numbered, so every receive mapping
// object gets the same ParameterName, while transmit mapping names get the PDO's number.
constexpr PdoDirection kReceive{0x1400, 0x1600, 0x7000, "Receive PDO Communication Parameter ",
                                "Receive PDO Mapping Parameter", false, "RPDO", "ro", "rww",
                                eds_receive_prefix};
constexpr PdoDirection kTransmit{0x1800, 0x1A00, 0x7050, "Transmit PDO Communication Parameter ",
                                 "Transmit PDO Mapping Parameter ", true, "TPDO", "rw", "rwr",
                                 eds_transmit_prefix};

// The i-th PDO takes index communication + i; its COB-ID is written as eight hex digits, so 0x181
// becomes "0x00000181", while transmission type and inhibit time are constant.
void write_communication(Lines& out, const PdoDirection& direction, const std::vector<EdsPdo>& pdos) {
    for (std::size_t i = 0; i < pdos.size(); ++i) {
        const int index = direction.communication + static_cast<int>(i);
        out.section({header(index), std::string(direction.communication_name) + std::to_string(i + 1), "0x09", 4, {}});
        out.section(entry_count(index, 3));
        out.section(variable(header(index, 1), "COB-ID", "0x0007", "rw", "0x" + hex(pdos[i].cob_id, 8)));
        out.section(variable(header(index, 2), "Transmission Type", "0x0005", "rw", "0xFE"));
        out.section(variable(header(index, 3), "Inhibit Time", "0x0006", "rw", "0x0"));
    }
}

void write_mapping(Lines& out, const PdoDirection& direction, const std::vector<EdsPdo>& pdos) {
    for (std::size_t i = 0; i < pdos.size(); ++i) {
        const int index = direction.mapping + static_cast<int>(i);
        const int data = direction.data + static_cast<int>(i);
        // With dimension d the mapping object has d + 1 sub-objects, sub 0 holding the count. Each
        // entry packs the data object's index, the sub-index and 08: the first entry of the second
        // receive PDO is "0x70010108".
        const int d = pdos[i].dimension;
        std::string name(direction.mapping_name);
        if (direction.mapping_numbered) name += std::to_string(i + 1);
        out.section({header(index), name, "0x09", d + 1, {}});
        out.section(entry_count(index, d));
        for (int j = 1; j <= d; ++j)
            out.section(variable(header(index, j), "Mapping Entry " + std::to_string(j), "0x0007", "ro",
                                 "0x" + hex(data, 4) + hex(j, 2) + "08"));
    }
}

// Data objects are arrays of mappable one-byte variables defaulting to 0x00; their count
// sub-object uses the direction's data_count_access.
void write_data(Lines& out, const PdoDirection& direction, const std::vector<EdsPdo>& pdos) {
    for (std::size_t i = 0; i < pdos.size(); ++i) {
        const int index = direction.data + static_cast<int>(i);
        const int d = pdos[i].dimension;
        out.section({header(index), std::string(direction.data_name) + std::to_string(i + 1), "0x08", d + 1, {}});
        out.section(entry_count(index, d, direction.data_count_access));
        // Sub-objects are named by the direction's prefix and sub-index, so the first receive PDO
        // gives "b1", "b2" and on; beyond kEdsMaxPdos the prefix functions return "x" or "y".
        const std::string prefix(direction.prefix(static_cast<int>(i)));
        for (int j = 1; j <= d; ++j)
            out.section(variable(header(index, j), prefix + std::to_string(j), "0x0005", direction.data_access,
                                 "0x00", true));
    }
}

// Access is "ro" when entry.read is set, else "rw"; limits are always given, so DefaultValue
// precedes AccessType.
Section application_variable(std::string header_text, const EdsSdoEntry& entry) {
    const SdoType type = sdo_type(entry.bytes);
    return {std::move(header_text), "Application Variable", "0x7", 0,
            Variable{type.data_type, entry.read ? "ro" : "rw", std::string(type.default_value), false,
                     std::pair{type.low, type.high}}};
}

void write_sdo_objects(Lines& out, const std::vector<EdsSdoObject>& objects) {
    for (const EdsSdoObject& object : objects) {
        if (object.entries.empty()) continue;
        // A single entry at sub-index 0 becomes a plain variable under the bare index, such as
        // "[2000]", not a record.
        if (object.entries.size() == 1 && object.entries.front().sub_index == 0) {
            out.section(application_variable(header(object.index), object.entries.front()));
            continue;
        }
        // When the first entry is not sub-index 0, a count sub-object is added: entries at
        // sub-indexes 1, 2 and 5 give SubNumber 4 and a sub 0 valued "0x05", the last entry's
        // sub-index.
        const bool own_count = object.entries.front().sub_index != 0;
        const int count = static_cast<int>(object.entries.size()) + (own_count ? 1 : 0);
        out.section({header(object.index), "App Vars", "0x9", count, {}});
        if (own_count)
            out.section({header(object.index, 0), "Largest Sub-Index supported", "0x7", 0,
                         Variable{"0x0005", "ro", "0x" + hex(object.entries.back().sub_index, 2), false,
                                  std::nullopt}});
        for (const EdsSdoEntry& entry : object.entries)
            out.section(application_variable(header(object.index, entry.sub_index), entry));
    }
}

}  // namespace

// Twelve-hour clock: hour 0 gives "12:..AM", 12 gives "12:..PM" and 13 gives "01:..PM".
std::string eds_time(const EdsMoment& moment) {
    const int hour = moment.hour % 12 == 0 ? 12 : moment.hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d%s", hour, moment.minute, moment.hour < 12 ? "AM" : "PM");
    return text;
}

// Month first, zero-padded: month 4 and day 3 give "04-03-" followed by the four-digit year.
std::string eds_date(const EdsMoment& moment) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", moment.month, moment.day, moment.year);
    return text;
}

// A position outside 0..kEdsMaxPdos-1 gets a fixed fallback prefix instead of an index past the
// table.
std::string_view eds_receive_prefix(int i) { return i >= 0 && i < kEdsMaxPdos ? kReceivePrefixes[i] : "x"; }
std::string_view eds_transmit_prefix(int i) { return i >= 0 && i < kEdsMaxPdos ? kTransmitPrefixes[i] : "y"; }

// The order of these calls is the order of sections in the file; the final empty line follows the
// blank line that already closes the last section.
std::string eds_document(const EdsVariant& variant, const EdsValues& values, const EdsMoment& moment) {
    Lines out;
    write_header(out, variant, values, moment);
    write_object_lists(out, values);
    write_fixed_objects(out);
    write_communication(out, kReceive, values.receive);
    write_mapping(out, kReceive, values.receive);
    write_communication(out, kTransmit, values.transmit);
    write_mapping(out, kTransmit, values.transmit);
    write_data(out, kReceive, values.receive);
    write_data(out, kTransmit, values.transmit);
    write_sdo_objects(out, values.sdo);
    out.line({});
    return out.take();
}

}  // namespace braidor::descriptors
