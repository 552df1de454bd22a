/*
 * Checks a CANopen EDS text and returns its problems as messages; an empty result means none were
 * found. Checker parses the text once, then run collects the object sections by hexadecimal index
 * and sub-index into objects_, which the later checks share. It then checks FileInfo, DeviceInfo,
 * DummyUsage, Comments and the three object lists, each object with its sub-objects, and finally
 * the PDO communication and mapping pairs. collect_objects must run first because the list, object
 * and PDO checks all read objects_. Each problem is appended to problems_, which starts with the
 * parser's own problems, and no check stops the ones after it.
 */
#include "descriptors/eds_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "common/text.h"
#include "descriptors/eds_text.h"

namespace braidor::descriptors {
namespace {

// Groups the data types for the limit checks: only boolean and the integer kinds get numeric
// ranges.
enum class Kind { boolean, signed_int, unsigned_int, real, text, other };

struct DataType {
    int code;
    std::string_view name;
    int bits;  // 0: variable length
    Kind kind;
};
// Codes 1 to 7 of this table also name the dummy objects that mapping entries may use.
constexpr DataType kDataTypes[] = {
    {0x0001, "BOOLEAN", 1, Kind::boolean},          {0x0002, "INTEGER8", 8, Kind::signed_int},
    {0x0003, "INTEGER16", 16, Kind::signed_int},    {0x0004, "INTEGER32", 32, Kind::signed_int},
    {0x0005, "UNSIGNED8", 8, Kind::unsigned_int},   {0x0006, "UNSIGNED16", 16, Kind::unsigned_int},
    {0x0007, "UNSIGNED32", 32, Kind::unsigned_int}, {0x0008, "REAL32", 32, Kind::real},
    {0x0009, "VISIBLE_STRING", 0, Kind::text},      {0x000A, "OCTET_STRING", 0, Kind::text},
    {0x000B, "UNICODE_STRING", 0, Kind::text},      {0x000C, "TIME_OF_DAY", 48, Kind::other},
    {0x000D, "TIME_DIFFERENCE", 48, Kind::other},   {0x000F, "DOMAIN", 0, Kind::other},
    {0x0010, "INTEGER24", 24, Kind::signed_int},    {0x0011, "REAL64", 64, Kind::real},
    {0x0012, "INTEGER40", 40, Kind::signed_int},    {0x0013, "INTEGER48", 48, Kind::signed_int},
    {0x0014, "INTEGER56", 56, Kind::signed_int},    {0x0015, "INTEGER64", 64, Kind::signed_int},
    {0x0016, "UNSIGNED24", 24, Kind::unsigned_int}, {0x0018, "UNSIGNED40", 40, Kind::unsigned_int},
    {0x0019, "UNSIGNED48", 48, Kind::unsigned_int}, {0x001A, "UNSIGNED56", 56, Kind::unsigned_int},
    {0x001B, "UNSIGNED64", 64, Kind::unsigned_int},
};

// Linear search; nullptr for a code not in the table, which callers report as unknown.
const DataType* data_type(std::int64_t code) {
    for (const DataType& type : kDataTypes)
        if (type.code == code) return &type;
    return nullptr;
}

// The accepted AccessType values, compared without case.
constexpr std::string_view kAccessTypes[] = {"ro", "wo", "rw", "rwr", "rww", "const"};
// What a transmit PDO may map (read from the node) and what a receive PDO
// may map (written into it).
bool transmittable(std::string_view access) {
    return iequals_ascii(access, "ro") || iequals_ascii(access, "rw") || iequals_ascii(access, "rwr") ||
           iequals_ascii(access, "const");
}
bool receivable(std::string_view access) {
    return iequals_ascii(access, "wo") || iequals_ascii(access, "rw") || iequals_ascii(access, "rww");
}

// The ObjectType codes accepted; arrays, records and struct definitions have sub-objects, the
// other three do not.
constexpr int kVar = 0x7;
constexpr int kArray = 0x8;
constexpr int kRecord = 0x9;
constexpr int kDomain = 0x2;
constexpr int kDefType = 0x5;
constexpr int kDefStruct = 0x6;

// "0x" and at least four upper-case hex digits: 0x1A00 gives "0x1A00". Callers drop the prefix
// with substr(2) to rebuild section and key names.
std::string hex4(std::int64_t index) {
    char text[12];
    std::snprintf(text, sizeof text, "0x%04llX", static_cast<long long>(index));
    return text;
}

// An object section name: "1A00" or "1A00sub3" (index and sub-index in
// hexadecimal).
struct ObjectName {
    int index = 0;
    std::optional<int> sub;
};
// "1A00sub3" gives index 0x1A00 and sub 3; "sub" matches in any case and the sub-index has one or
// two hex digits. Names such as "FileInfo" fail on their first four characters, and "1A00sub" or
// "1A00x" fail on their length or suffix.
std::optional<ObjectName> object_name(std::string_view name) {
    auto hex_part = [](std::string_view part, std::size_t max) -> std::optional<int> {
        if (part.empty() || part.size() > max) return std::nullopt;
        int value = 0;
        for (const char c : part) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
            // c | 0x20 lowercases an ASCII letter, so 'A' and 'a' both give 10.
            value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return value;
    };
    if (name.size() < 4) return std::nullopt;
    const auto index = hex_part(name.substr(0, 4), 4);
    if (!index) return std::nullopt;
    if (name.size() == 4) return ObjectName{*index, std::nullopt};
    if (name.size() < 8 || !iequals_ascii(name.substr(4, 3), "sub")) return std::nullopt;
    const auto sub = hex_part(name.substr(7), 2);
    if (!sub) return std::nullopt;
    return ObjectName{*index, sub};
}

class Checker {
public:
    // Parser problems come first, so they lead the list that run returns.
    explicit Checker(std::string_view bytes) : text_(read_eds_text(bytes)) { problems_ = text_.problems; }

    // The order matters only for collect_objects, which fills objects_ before anything reads it;
    // the rest only append messages.
    std::vector<std::string> run() {
        collect_objects();
        check_file_info();
        check_device_info();
        check_dummy_usage();
        check_comments();
        check_lists();
        for (const auto& [index, object] : objects_) check_object(index, object);
        check_pdos();
        return std::move(problems_);
    }

private:
    // section is the object's main section and subs its sub-index sections; either may be missing,
    // which check_object reports.
    struct Object {
        const EdsSection* section = nullptr;
        std::map<int, const EdsSection*> subs;
    };

    void problem(std::string text) { problems_.push_back(std::move(text)); }

    // Reports a missing section and still returns null, so callers skip its checks.
    const EdsSection* required_section(std::string_view name) {
        const EdsSection* section = text_.find(name);
        if (section == nullptr) problem("section [" + std::string(name) + "] is missing");
        return section;
    }

    // The value of a key that must be there.
    const std::string* required(const EdsSection& section, std::string_view key) {
        const std::string* value = section.find(key);
        if (value == nullptr) problem("[" + section.name + "] " + std::string(key) + " is missing");
        return value;
    }

    // With must false an absent key is fine, but a present one must still parse and lie from low
    // to high.
    void number_key(const EdsSection& section, std::string_view key, std::int64_t low, std::int64_t high,
                    bool must = true) {
        const std::string* value = must ? required(section, key) : section.find(key);
        if (value == nullptr) return;
        const auto number = eds_number(*value);
        if (!number || *number < low || *number > high)
            problem("[" + section.name + "] " + std::string(key) + "=" + *value + " must be a number from " +
                    std::to_string(low) + " to " + std::to_string(high));
    }

    // Reports a missing key through required, and a value longer than `longest` characters.
    void text_key(const EdsSection& section, std::string_view key, std::size_t longest) {
        const std::string* value = required(section, key);
        if (value != nullptr && value->size() > longest)
            problem("[" + section.name + "] " + std::string(key) + " is longer than " + std::to_string(longest) +
                    " characters");
    }

    // Exactly seven characters such as "09:45AM": sscanf must fill exactly three fields, so
    // nothing may follow the meridiem; "9:45AM" fails on its length and hours outside 1 to 12 are
    // refused.
    void time_key(const EdsSection& section, std::string_view key) {
        const std::string* value = required(section, key);
        if (value == nullptr) return;
        int hour = -1, minute = -1;
        char meridiem[3] = {};
        char rest = 0;
        const bool parsed = value->size() == 7 &&
                            std::sscanf(value->c_str(), "%2d:%2d%2c%c", &hour, &minute, meridiem, &rest) == 3 &&
                            (std::string_view(meridiem, 2) == "AM" || std::string_view(meridiem, 2) == "PM");
        if (!parsed || hour < 1 || hour > 12 || minute < 0 || minute > 59)
            problem("[" + section.name + "] " + std::string(key) + "=" + *value +
                    " must be a time hh:mm followed by AM or PM, hh from 01 to 12");
    }

    // Ten characters mm-dd-yyyy with dashes at positions 2 and 5; nothing may follow the year. Any
    // day from 1 to 31 is accepted in every month, and the year must be at least 1980.
    void date_key(const EdsSection& section, std::string_view key) {
        const std::string* value = required(section, key);
        if (value == nullptr) return;
        int month = 0, day = 0, year = 0;
        char rest = 0;
        const bool parsed = value->size() == 10 && (*value)[2] == '-' && (*value)[5] == '-' &&
                            std::sscanf(value->c_str(), "%2d-%2d-%4d%c", &month, &day, &year, &rest) == 3;
        if (!parsed || month < 1 || month > 12 || day < 1 || day > 31 || year < 1980)
            problem("[" + section.name + "] " + std::string(key) + "=" + *value + " must be a date mm-dd-yyyy");
    }

    // Sections whose names are not object names are skipped; a repeated name replaces the earlier
    // pointer.
    void collect_objects() {
        for (const EdsSection& section : text_.sections) {
            const auto name = object_name(section.name);
            if (!name) continue;
            Object& object = objects_[name->index];
            if (name->sub) {
                object.subs[*name->sub] = &section;
            } else {
                object.section = &section;
            }
        }
    }

    void check_file_info() {
        const EdsSection* info = required_section("FileInfo");
        if (info == nullptr) return;
        // FileInfo keys are all required; EDSVersion must be exactly "4.0".
        text_key(*info, "FileName", 243);
        number_key(*info, "FileVersion", 0, 255);
        number_key(*info, "FileRevision", 0, 255);
        if (const std::string* version = required(*info, "EDSVersion"); version && *version != "4.0")
            problem("[FileInfo] EDSVersion=" + *version + " must be 4.0");
        text_key(*info, "Description", 243);
        time_key(*info, "CreationTime");
        date_key(*info, "CreationDate");
        text_key(*info, "CreatedBy", 245);
        time_key(*info, "ModificationTime");
        date_key(*info, "ModificationDate");
        text_key(*info, "ModifiedBy", 245);
    }

    void check_device_info() {
        const EdsSection* device = required_section("DeviceInfo");
        if (device == nullptr) return;
        text_key(*device, "VendorName", 244);
        number_key(*device, "VendorNumber", 0, 0xFFFFFFFF);
        text_key(*device, "ProductName", 243);
        number_key(*device, "ProductNumber", 0, 0xFFFFFFFF);
        number_key(*device, "RevisionNumber", 0, 0xFFFFFFFF);
        text_key(*device, "OrderCode", 245);
        // Each baud rate key is required and must be 0 or 1.
        for (std::string_view rate : {"10", "20", "50", "125", "250", "500", "800", "1000"})
            number_key(*device, "BaudRate_" + std::string(rate), 0, 1);
        number_key(*device, "SimpleBootUpMaster", 0, 1);
        number_key(*device, "SimpleBootUpSlave", 0, 1);
        number_key(*device, "Granularity", 0, 64);
        number_key(*device, "DynamicChannelsSupported", 0, 255, false);
        number_key(*device, "GroupMessaging", 0, 1, false);
        number_key(*device, "LSS_Supported", 0, 1, false);
        // The upper bound 512 matches the 0x200 slots check_pdos scans in each direction.
        number_key(*device, "NrOfRXPDO", 0, 512);
        number_key(*device, "NrOfTXPDO", 0, 512);
    }

    // Keys must be "Dummy" and four hex digits naming 1 to 7, such as Dummy0005, each with the
    // value 0 or 1.
    void check_dummy_usage() {
        const EdsSection* dummies = required_section("DummyUsage");
        if (dummies == nullptr) return;
        for (const EdsEntry& entry : dummies->entries) {
            const auto name = entry.key.size() == 9 && iequals_ascii(entry.key.substr(0, 5), "Dummy")
                                  ? object_name(entry.key.substr(5))
                                  : std::nullopt;
            if (!name || name->index < 1 || name->index > 7)
                problem("[DummyUsage] " + entry.key + " is not Dummy0001 ... Dummy0007");
            else
                number_key(*dummies, entry.key, 0, 1);
        }
    }

    // Index 5 looks up Dummy0005; true only when that value reads as the number 1.
    bool dummy_used(int index) const {
        const EdsSection* dummies = text_.find("DummyUsage");
        const std::string* value = dummies ? dummies->find("Dummy" + hex4(index).substr(2)) : nullptr;
        return value != nullptr && eds_number(*value) == 1;
    }

    // The section is optional; when present, Lines must be a number and Line1 up to LineN must all
    // exist.
    void check_comments() {
        const EdsSection* comments = text_.find("Comments");
        if (comments == nullptr) return;
        const std::string* lines = required(*comments, "Lines");
        const auto count = lines ? eds_number(*lines) : std::nullopt;
        if (lines && (!count || *count < 0)) problem("[Comments] Lines=" + *lines + " must be a number");
        if (!count) return;
        for (std::int64_t n = 1; n <= *count; ++n)
            if (comments->find("Line" + std::to_string(n)) == nullptr)
                problem("[Comments] Line" + std::to_string(n) + " is missing");
    }

    // The list an index belongs in.
    static std::string_view list_of(int index) {
        // 0x1000, 0x1001 and 0x1018 are mandatory; 0x2000 to 0x5FFF belong to the manufacturer;
        // the rest of 0x1000 to 0x1FFF and all from 0x6000 are optional; below 0x1000 no list
        // applies.
        if (index == 0x1000 || index == 0x1001 || index == 0x1018) return "MandatoryObjects";
        if (index >= 0x2000 && index <= 0x5FFF) return "ManufacturerObjects";
        if ((index >= 0x1000 && index <= 0x1FFF) || index >= 0x6000) return "OptionalObjects";
        return {};
    }

    void check_lists() {
        // Records the first list naming each index, so a second list naming it is reported as a
        // duplicate.
        std::map<int, std::string> listed;  // index, list
        for (std::string_view list : {"MandatoryObjects", "OptionalObjects", "ManufacturerObjects"}) {
            const EdsSection* section = required_section(list);
            if (section == nullptr) continue;
            const std::string* supported = required(*section, "SupportedObjects");
            const auto count = supported ? eds_number(*supported) : std::nullopt;
            // With a bad count the list's entries are not checked at all.
            if (supported && (!count || *count < 0 || *count > 0xFFFF)) {
                problem("[" + std::string(list) + "] SupportedObjects=" + *supported + " must be a number");
                continue;
            }
            if (!count) continue;
            for (const EdsEntry& entry : section->entries) {
                if (iequals_ascii(entry.key, "SupportedObjects")) continue;
                const auto n = eds_number(entry.key);
                // Keys must be 1 up to the count without leading zeros, so "01" is flagged even
                // though it parses.
                if (!n || *n < 1 || *n > *count || entry.key.front() == '0')
                    problem("[" + std::string(list) + "] " + entry.key + " is not one of the numbers 1 to " +
                            std::to_string(*count) + " of SupportedObjects");
            }
            for (std::int64_t n = 1; n <= *count; ++n) {
                const std::string* value = section->find(std::to_string(n));
                if (value == nullptr) {
                    problem("[" + std::string(list) + "] entry " + std::to_string(n) + " of SupportedObjects=" +
                            std::to_string(*count) + " is missing");
                    continue;
                }
                const auto index = eds_number(*value);
                if (!index || *index < 1 || *index > 0xFFFF) {
                    problem("[" + std::string(list) + "] " + std::to_string(n) + "=" + *value +
                            " is not an object index");
                    continue;
                }
                const int i = static_cast<int>(*index);
                // An index in the wrong list is still recorded, so it is not also reported as
                // unlisted.
                if (list_of(i) != list)
                    problem("[" + std::string(list) + "] lists " + hex4(i) + ", which belongs in " +
                            (list_of(i).empty() ? std::string("no object list") : "[" + std::string(list_of(i)) + "]"));
                if (const auto [it, added] = listed.emplace(i, std::string(list)); !added)
                    problem("[" + std::string(list) + "] lists " + hex4(i) + ", which [" + it->second +
                            "] lists already");
                const auto object = objects_.find(i);
                if (object == objects_.end() || object->second.section == nullptr)
                    problem("[" + std::string(list) + "] lists " + hex4(i) + ", which has no section");
            }
        }
        // The mandatory objects must appear in some list; list_of already reports them being in
        // the wrong one.
        for (const int mandatory : {0x1000, 0x1001, 0x1018})
            if (!listed.count(mandatory)) problem("mandatory object " + hex4(mandatory) + " is not listed");
        // Only objects with a main section must be listed; lone sub-sections are reported by
        // check_object.
        for (const auto& [index, object] : objects_)
            if (object.section != nullptr && !listed.count(index))
                problem("object " + hex4(index) + " is in no object list");
    }

    // A variable's keys: DataType, AccessType, PDOMapping, default and limits.
    void check_variable(const EdsSection& section, bool sub_zero) {
        const std::string where = "[" + section.name + "] ";
        if (section.find("SubNumber")) problem(where + "SubNumber is not allowed for a variable");
        const std::string* type_text = required(section, "DataType");
        const DataType* type = nullptr;
        if (type_text != nullptr) {
            const auto code = eds_number(*type_text);
            type = code ? data_type(*code) : nullptr;
            if (type == nullptr) problem(where + "DataType=" + *type_text + " is not a known data type");
        }
        if (const std::string* access = required(section, "AccessType");
            access && std::none_of(std::begin(kAccessTypes), std::end(kAccessTypes),
                                   [&](std::string_view a) { return iequals_ascii(a, *access); }))
            problem(where + "AccessType=" + *access + " is not ro, wo, rw, rwr, rww or const");
        if (const std::string* mapping = section.find("PDOMapping"); mapping && *mapping != "0" && *mapping != "1")
            problem(where + "PDOMapping=" + *mapping + " must be 0 or 1");
        // Sub-index 0 must be UNSIGNED8 whatever else its keys say.
        if (sub_zero && type != nullptr && type->code != 0x0005)
            problem(where + "sub-index 0 must be UNSIGNED8 (0x0005)");
        if (type == nullptr) return;
        const bool numeric = type->kind == Kind::unsigned_int || type->kind == Kind::signed_int ||
                             type->kind == Kind::boolean;
        std::optional<std::int64_t> low, high;
        // The range follows the bit count: INTEGER16 gives -32768 to 32767, UNSIGNED8 0 to 255,
        // BOOLEAN 0 to 1. 64-bit types get no range, since 1 << 64 does not fit, so only their
        // parsing is checked.
        if (numeric && type->bits < 64) {
            low = type->kind == Kind::signed_int ? -(std::int64_t{1} << (type->bits - 1)) : 0;
            high = type->kind == Kind::signed_int ? (std::int64_t{1} << (type->bits - 1)) - 1
                                                  : (std::int64_t{1} << type->bits) - 1;
        }
        std::optional<std::int64_t> low_limit, high_limit;
        // Limits apply only to numeric types; an empty value counts as absent.
        for (const auto& [key, limit] : {std::pair{"LowLimit", &low_limit}, std::pair{"HighLimit", &high_limit}}) {
            const std::string* value = section.find(key);
            if (value == nullptr || value->empty()) continue;
            if (!numeric) {
                problem(where + key + " is not allowed for " + std::string(type->name));
                continue;
            }
            *limit = eds_number(*value);
            if (!*limit || (low && (**limit < *low || **limit > *high)))
                problem(where + key + "=" + *value + " does not fit " + std::string(type->name));
        }
        if (low_limit && high_limit && *low_limit > *high_limit) problem(where + "LowLimit is above HighLimit");
        const std::string* value = section.find("DefaultValue");
        if (value == nullptr || value->empty() || !numeric) return;
        // The default is checked against the type's range first, then against the object's own
        // limits.
        const auto number = eds_number(*value, true);
        if (!number || (low && (*number < *low || *number > *high)))
            problem(where + "DefaultValue=" + *value + " does not fit " + std::string(type->name));
        else if ((low_limit && *number < *low_limit) || (high_limit && *number > *high_limit))
            problem(where + "DefaultValue=" + *value + " lies outside LowLimit and HighLimit");
    }

    void check_object(int index, const Object& object) {
        if (object.section == nullptr) {
            for (const auto& [sub, section] : object.subs)
                problem("[" + section->name + "] belongs to object " + hex4(index) + ", which has no section");
            return;
        }
        const EdsSection& section = *object.section;
        const std::string where = "[" + section.name + "] ";
        if (const std::string* name = required(section, "ParameterName"); name && name->size() > 241)
            problem(where + "ParameterName is longer than 241 characters");
        const std::string* type_text = required(section, "ObjectType");
        // A missing ObjectType is reported by required and then treated as a variable, so the
        // other keys are still checked.
        const auto type = type_text ? eds_number(*type_text) : std::optional<std::int64_t>(kVar);
        if (!type || (*type != kVar && *type != kArray && *type != kRecord && *type != kDomain &&
                      *type != kDefType && *type != kDefStruct)) {
            problem(where + "ObjectType=" + *type_text + " is not a known object type");
            return;
        }
        // Domains and type definitions take no sub-objects; a domain's keys are not checked as a
        // variable's.
        if (*type != kArray && *type != kRecord && *type != kDefStruct) {
            if (*type == kVar || *type == kDefType) check_variable(section, false);
            for (const auto& [sub, sub_section] : object.subs)
                problem("[" + sub_section->name + "] belongs to " + hex4(index) + ", which has no sub-objects");
            return;
        }
        // Arrays, records and struct definitions keep these keys on their sub-objects only.
        for (std::string_view key : {"DataType", "AccessType", "DefaultValue", "PDOMapping", "LowLimit", "HighLimit"})
            if (section.find(key) != nullptr)
                problem(where + std::string(key) + " is not allowed for an array or record");
        const std::string* count_text = required(section, "SubNumber");
        const auto count = count_text ? eds_number(*count_text) : std::nullopt;
        // SubNumber must equal the sub-sections found, counting sub-index 0.
        if (count_text && (!count || *count < 1 || *count > 255))
            problem(where + "SubNumber=" + *count_text + " must be a number from 1 to 255");
        else if (count && *count != static_cast<std::int64_t>(object.subs.size()))
            problem(where + "SubNumber=" + *count_text + " but " + std::to_string(object.subs.size()) +
                    " sub-objects are present");
        if (!object.subs.count(0)) problem(where + "sub-index 0 is missing");
        for (const auto& [sub, sub_section] : object.subs) {
            const std::string sub_where = "[" + sub_section->name + "] ";
            if (const std::string* name = required(*sub_section, "ParameterName"); name && name->size() > 241)
                problem(sub_where + "ParameterName is longer than 241 characters");
            if (const std::string* sub_type = sub_section->find("ObjectType");
                sub_type && eds_number(*sub_type) != kVar && eds_number(*sub_type) != kDomain)
                problem(sub_where + "ObjectType=" + *sub_type + " must be a variable (0x7)");
            // Each sub-object is checked as a variable, sub-index 0 with its stricter type rule.
            check_variable(*sub_section, sub == 0);
        }
    }

    // Sub-index 0 of a plain variable (a main section without SubNumber) is the variable itself;
    // otherwise the sub-section, or null when none exists.
    const EdsSection* object_section(int index, int sub) const {
        const auto object = objects_.find(index);
        if (object == objects_.end()) return nullptr;
        if (sub == 0 && object->second.section != nullptr && !object->second.section->find("SubNumber"))
            return object->second.section;
        const auto found = object->second.subs.find(sub);
        return found == object->second.subs.end() ? nullptr : found->second;
    }

    // One mapping object: its entries, what they name, the PDO's length.
    void check_mapping(int index, const Object& mapping, bool receive) {
        const std::string where = "[" + hex4(index).substr(2) + "] ";
        if (mapping.subs.empty()) return;  // reported by the object check
        const auto count_section = mapping.subs.find(0);
        const std::string* count_text = count_section != mapping.subs.end() ? count_section->second->find("DefaultValue")
                                                                              : nullptr;
        std::int64_t count = static_cast<std::int64_t>(mapping.subs.size()) - 1;
        if (count_text != nullptr) {
            const auto value = eds_number(*count_text);
            if (!value || *value < 0 || *value > 64 || *value > count) {
                problem(where + "maps " + *count_text + " entries, more than the " + std::to_string(count) +
                        " sub-objects present");
                return;
            }
            count = *value;
        }
        std::int64_t bits = 0;
        for (int j = 1; j <= count; ++j) {
            const auto entry = mapping.subs.find(j);
            if (entry == mapping.subs.end()) {
                problem(where + "mapping entry " + std::to_string(j) + " is missing");
                continue;
            }
            const std::string* value = entry->second->find("DefaultValue");
            // An empty entry is left to be mapped at run time and adds no bits.
            if (value == nullptr || value->empty()) continue;  // mapped at run time
            const auto mapped = eds_number(*value);
            if (!mapped || *mapped < 0 || *mapped > 0xFFFFFFFF) {
                problem("[" + entry->second->name + "] " + *value + " is not a mapping entry");
                continue;
            }
            // The value packs index, sub-index and bit length: 0x60000108 maps object 0x6000,
            // sub-index 1, with 8 bits.
            const int target = static_cast<int>(*mapped >> 16);
            const int sub = static_cast<int>((*mapped >> 8) & 0xFF);
            const int length = static_cast<int>(*mapped & 0xFF);
            bits += length;
            const std::string what = "[" + entry->second->name + "] maps " + hex4(target) + " sub-index " +
                                     std::to_string(sub);
            // Indices 1 to 7 are dummies: DummyUsage must offer them, and the length must match
            // the dummy's data type.
            if (target >= 1 && target <= 7) {
                const DataType* dummy = data_type(target);
                if (!dummy_used(target)) problem(what + ", a dummy that [DummyUsage] does not offer");
                else if (dummy && dummy->bits != length)
                    problem(what + " with " + std::to_string(length) + " bits; the dummy has " +
                            std::to_string(dummy->bits));
                continue;
            }
            const EdsSection* object = object_section(target, sub);
            if (object == nullptr) {
                problem(what + ", which does not exist");
                continue;
            }
            if (const std::string* mappable = object->find("PDOMapping"); mappable == nullptr || *mappable != "1")
                problem(what + ", which may not be mapped (PDOMapping is not 1)");
            const std::string* access = object->find("AccessType");
            // A missing AccessType is not reported here; check_variable reports it on the object
            // itself.
            if (access && (receive ? !receivable(*access) : !transmittable(*access)))
                problem(what + ", whose AccessType " + *access + " does not allow a " +
                        (receive ? "receive" : "transmit") + " PDO");
            const std::string* type_text = object->find("DataType");
            const auto code = type_text ? eds_number(*type_text) : std::nullopt;
            const DataType* type = code ? data_type(*code) : nullptr;
            if (type != nullptr && type->bits != length)
                problem(what + " with " + std::to_string(length) + " bits; its data type " + std::string(type->name) +
                        " has " + std::to_string(type->bits));
        }
        // The sum includes the lengths of mappings reported above, so a wrong entry can also make
        // the PDO too long.
        if (bits > 64) problem(where + "maps " + std::to_string(bits) + " bits; a PDO carries at most 64");
    }

    // Pairs communication object 0x1400 + k with mapping object 0x1600 + k for receive PDOs, and
    // 0x1800 + k with 0x1A00 + k for transmit PDOs, for k up to 0x1FF.
    void check_pdos() {
        struct Direction {
            int communication;
            int mapping;
            std::string_view count_key;
            bool receive;
        };
        const EdsSection* device = text_.find("DeviceInfo");
        for (const Direction& d : {Direction{0x1400, 0x1600, "NrOfRXPDO", true},
                                   Direction{0x1800, 0x1A00, "NrOfTXPDO", false}}) {
            int present = 0;
            for (int k = 0; k < 0x200; ++k) {
                const auto communication = objects_.find(d.communication + k);
                const auto mapping = objects_.find(d.mapping + k);
                const bool has_communication = communication != objects_.end() && communication->second.section;
                const bool has_mapping = mapping != objects_.end() && mapping->second.section;
                // Only communication objects count toward the number compared with DeviceInfo.
                if (has_communication) ++present;
                if (has_communication != has_mapping)
                    problem("PDO object " + hex4(has_communication ? d.communication + k : d.mapping + k) +
                            " has no " + (has_communication ? "mapping object " + hex4(d.mapping + k)
                                                            : "communication object " + hex4(d.communication + k)));
                if (has_mapping) check_mapping(d.mapping + k, mapping->second, d.receive);
            }
            const std::string* declared = device ? device->find(d.count_key) : nullptr;
            // A declared count that does not parse is skipped here; check_device_info already
            // reports it.
            if (declared != nullptr && eds_number(*declared) && *eds_number(*declared) != present)
                problem("[DeviceInfo] " + std::string(d.count_key) + "=" + *declared + " but " +
                        std::to_string(present) + " PDO communication objects are present");
        }
    }

    EdsText text_;
    std::vector<std::string> problems_;
    // Holds pointers into text_.sections, which must not change while the checks run.
    std::map<int, Object> objects_;
};

}  // namespace

// A fresh Checker per call, so no state carries over between texts.
std::vector<std::string> eds_problems(std::string_view bytes) { return Checker(bytes).run(); }

}  // namespace braidor::descriptors
