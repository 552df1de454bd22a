#pragma once
// The one mechanism behind every parameter reader: a reader is a list of key
// rules, each naming a key of the parameter file, its conversion and default,
// and the record fields it reaches. Rules run in list order, so a later rule
// overwrites what an earlier one stored.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "compiler/parameter_records.h"
#include "compiler/parameter_source.h"

namespace braidor::compiler {

// A record field, or one bit of it. A bit target of an option rule is set
// when the option is on, or cleared when the target is marked `clears`.
struct Target {
    Target(Field f) : field(f) {}  // NOLINT: a field is a whole-field target
    Target(Field f, int b, bool c) : field(f), bit(b), clears(c) {}
    Field field;
    int bit = -1;
    bool clears = false;
};
inline Target bit_of(Field field, int bit) { return {field, bit, false}; }
inline Target cleared_bit_of(Field field, int bit) { return {field, bit, true}; }

// Index or value conversion: listed inputs give their outputs, any other
// input gives `otherwise`, or itself when there is no `otherwise`.
struct ValueMap {
    std::vector<std::pair<std::int64_t, std::int64_t>> entries;
    std::optional<std::int64_t> otherwise;
    std::int64_t apply(std::int64_t input) const;
};

struct AddressDefaults {
    Ipv4 ip;
    Ipv4 mask;
    Ipv4 gateway;
};
inline const AddressDefaults kPlantAddress{{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}};
inline const AddressDefaults kSecondSideAddress{{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}};

// Where the SNMP block's option word and texts go.
struct SnmpTargets {
    std::vector<Target> options, user, authority, privacy, contact, location;
};

enum class Convert {
    fixed,           // `value`, no key
    copy,            // the value of `source`
    number,          // decimal number or `value`, through `map`, times `scale`
    option,          // text exactly "1": set (or clear) the target bits
    select_zero,     // text exactly "0": `value`, any other text: `otherwise`
    text,            // characters, low byte each, or `text_default`
    enabled_number,  // `enable_key` exactly "1": number (default `value`) + `add`; else `otherwise`
    port,            // number or `value`; the reserved ports give `value`
    address,         // IP, mask and gateway keys from `key` as prefix; gateway rule
    snmp_block,      // versions, SNMPv3 security, contact and location
};

struct KeyRule {
    Convert convert = Convert::fixed;
    std::string key;
    std::int64_t value = 0;
    std::int64_t otherwise = 0;
    std::int64_t scale = 1;
    std::int64_t add = 0;
    std::optional<ValueMap> map;
    std::string enable_key;
    bool if_present = false;  // number: a missing key leaves the targets as they are
    std::string text_default;
    Field source{};
    AddressDefaults address_defaults{};
    std::vector<AddressFields> sides;
    SnmpTargets snmp;
    std::vector<Target> to;
    std::vector<int> only;  // product codes the rule holds for; empty: all

    // Restricts the rule to some product codes of its group.
    KeyRule for_codes(std::vector<int> codes) &&;
    bool holds_for(int product_code) const;
};

// Rule builders, named after what the rule does with its key.
KeyRule fixed(std::int64_t value, std::vector<Target> to);
KeyRule copy(Field source, std::vector<Target> to);
KeyRule number(const char* key, std::int64_t fallback, std::vector<Target> to);
KeyRule number_if_present(const char* key, std::int64_t fallback, std::vector<Target> to);
KeyRule thousandfold(const char* key, std::int64_t fallback, std::vector<Target> to);
KeyRule mapped(const char* key, std::int64_t fallback, ValueMap map, std::vector<Target> to);
KeyRule option(const char* key, std::vector<Target> to);
KeyRule select_zero(const char* key, std::int64_t when_zero, std::int64_t otherwise, std::vector<Target> to);
KeyRule text(const char* key, const char* fallback, std::vector<Target> to);
// Rule 8 of the readers: an enabled address stores the address + 1, else 0.
KeyRule enabled_address(const char* enable_key, const char* key, std::vector<Target> to);
// An enabled value stores the number itself (default fallback), else `disabled`.
KeyRule enabled_value(const char* enable_key, const char* key, std::int64_t fallback, std::int64_t disabled,
                      std::vector<Target> to);
// The tunnelling port: 34962, 34963, 34964 and 10000 give the default.
KeyRule tunnel_port(const char* key, std::int64_t fallback, std::vector<Target> to);
KeyRule address(const char* prefix, const AddressDefaults& defaults, std::vector<AddressFields> sides);
KeyRule snmp_block(SnmpTargets targets);

// The name of station with its default.
inline KeyRule station_name(std::vector<Target> to) { return text("PROFINET_NAME_STA", "devicename1", std::move(to)); }
inline KeyRule profinet_address(std::vector<AddressFields> sides) {
    return address("PROFINET_", kPlantAddress, std::move(sides));
}

// The address rule on its own: three keys of four octets (low bytes, defaults
// for missing or non-numeric octets), and the gateway 255.255.255.255 unless
// the prefix's EN_GAT key is exactly "1".
struct AddressValues {
    Ipv4 ip, mask, gateway;
};
AddressValues read_address(const ParameterSource& source, const std::string& prefix,
                           const AddressDefaults& defaults);
// The twelve octets alone, the gateway as read whether enabled or not.
AddressValues read_address_octets(const ParameterSource& source, const std::string& prefix,
                                  const AddressDefaults& defaults);

// The rules of several lists, one list after the other.
std::vector<KeyRule> concat(std::initializer_list<std::vector<KeyRule>> lists);

// Runs the rules that hold for product_code. A rule with a key reads the
// source; the caller decides whether the source has a file.
void apply_rules(std::span<const KeyRule> rules, int product_code, const ParameterSource& source,
                 ParameterRecords& records);

}  // namespace braidor::compiler
