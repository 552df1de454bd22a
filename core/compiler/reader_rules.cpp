/*
 * Turns declarative key rules into record writes. Builder functions fill one KeyRule with a
 * conversion kind and its parameters, leaving every other field at its default. apply_rules walks
 * a rule list in order and skips rules whose product codes exclude the current code. For each
 * remaining rule it reads the rule's key from the ParameterSource and writes the converted value
 * to its targets through store, read_address or read_snmp_block. The records are the only state
 * rules share: a copy rule reads whatever earlier rules stored, so its position in the list
 * decides what it copies.
 */
#include "compiler/reader_rules.h"

#include <algorithm>

#include "compiler/snmp_block.h"

namespace braidor::compiler {

// Linear scan, so with duplicate inputs the first entry wins; with the CAN bit-rate map, index 3
// gives 62500 and the unlisted index 9 falls to otherwise, 1000000.
std::int64_t ValueMap::apply(std::int64_t input) const {
    for (const auto& [from, to] : entries)
        if (from == input) return to;
    return otherwise.value_or(input);
}

// Callable only on a temporary, so it chains onto a builder's result; it replaces any earlier code
// list rather than adding to it.
KeyRule KeyRule::for_codes(std::vector<int> codes) && {
    only = std::move(codes);
    return std::move(*this);
}

// An empty list means every code; with only {8, 33}, code 24 returns false.
bool KeyRule::holds_for(int product_code) const {
    return only.empty() || std::find(only.begin(), only.end(), product_code) != only.end();
}

namespace {

KeyRule keyed(Convert convert, const char* key, std::int64_t value, std::vector<Target> to) {
    KeyRule rule;
    rule.convert = convert;
    rule.key = key;
    rule.value = value;
    rule.to = std::move(to);
    return rule;
}

// Every target gets the same value: a bit target (bit 0 or above) is set for any non-zero value
// and cleared for zero, while a whole-field target takes the value converted to unsigned, so -1
// becomes all ones.
void store(ParameterRecords& records, const std::vector<Target>& targets, std::int64_t value) {
    for (const Target& target : targets) {
        if (target.bit >= 0)
            records.set_bit(target.field, target.bit, value != 0);
        else
            records.set(target.field, static_cast<std::uint64_t>(value));
    }
}

// The cast keeps the low byte, so a number 300 becomes 44.
std::uint8_t octet(const ParameterSource& source, const std::string& key, std::uint8_t fallback) {
    return static_cast<std::uint8_t>(source.number_or(key.c_str(), fallback));
}

bool is_reserved_port(std::int64_t port) {
    return port == 34962 || port == 34963 || port == 34964 || port == 10000;
}

}  // namespace

KeyRule fixed(std::int64_t value, std::vector<Target> to) { return keyed(Convert::fixed, "", value, std::move(to)); }

KeyRule copy(Field source, std::vector<Target> to) {
    KeyRule rule = keyed(Convert::copy, "", 0, std::move(to));
    rule.source = source;
    return rule;
}

KeyRule number(const char* key, std::int64_t fallback, std::vector<Target> to) {
    return keyed(Convert::number, key, fallback, std::move(to));
}

KeyRule number_if_present(const char* key, std::int64_t fallback, std::vector<Target> to) {
    KeyRule rule = number(key, fallback, std::move(to));
    rule.if_present = true;
    return rule;
}

// The scale is applied after any map, so a key of 2 stores 2000.
KeyRule thousandfold(const char* key, std::int64_t fallback, std::vector<Target> to) {
    KeyRule rule = number(key, fallback, std::move(to));
    rule.scale = 1000;
    return rule;
}

KeyRule mapped(const char* key, std::int64_t fallback, ValueMap map, std::vector<Target> to) {
    KeyRule rule = number(key, fallback, std::move(to));
    rule.map = std::move(map);
    return rule;
}

KeyRule option(const char* key, std::vector<Target> to) { return keyed(Convert::option, key, 0, std::move(to)); }

// The when_zero result travels in value, the other case in otherwise.
KeyRule select_zero(const char* key, std::int64_t when_zero, std::int64_t otherwise, std::vector<Target> to) {
    KeyRule rule = keyed(Convert::select_zero, key, when_zero, std::move(to));
    rule.otherwise = otherwise;
    return rule;
}

KeyRule text(const char* key, const char* fallback, std::vector<Target> to) {
    KeyRule rule = keyed(Convert::text, key, 0, std::move(to));
    rule.text_default = fallback;
    return rule;
}

// Enabled, a read address of 5 stores 6; disabled stores otherwise, which keyed leaves at 0.
KeyRule enabled_address(const char* enable_key, const char* key, std::vector<Target> to) {
    KeyRule rule = keyed(Convert::enabled_number, key, 0, std::move(to));
    rule.enable_key = enable_key;
    rule.add = 1;
    return rule;
}

KeyRule enabled_value(const char* enable_key, const char* key, std::int64_t fallback, std::int64_t disabled,
                      std::vector<Target> to) {
    KeyRule rule = keyed(Convert::enabled_number, key, fallback, std::move(to));
    rule.enable_key = enable_key;
    rule.otherwise = disabled;
    return rule;
}

KeyRule tunnel_port(const char* key, std::int64_t fallback, std::vector<Target> to) {
    return keyed(Convert::port, key, fallback, std::move(to));
}

// The prefix goes in key and the destinations in sides, so to stays empty.
KeyRule address(const char* prefix, const AddressDefaults& defaults, std::vector<AddressFields> sides) {
    KeyRule rule = keyed(Convert::address, prefix, 0, {});
    rule.address_defaults = defaults;
    rule.sides = std::move(sides);
    return rule;
}

KeyRule snmp_block(SnmpTargets targets) {
    KeyRule rule = keyed(Convert::snmp_block, "", 0, {});
    rule.snmp = std::move(targets);
    return rule;
}

std::vector<KeyRule> concat(std::initializer_list<std::vector<KeyRule>> lists) {
    std::vector<KeyRule> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

// Keys are the prefix plus IP, SM or GAT and the octet number 1 to 4, e.g. PROFINET_SM3 for the
// third mask octet.
AddressValues read_address_octets(const ParameterSource& source, const std::string& prefix,
                                  const AddressDefaults& defaults) {
    AddressValues values{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        values.ip[i] = octet(source, prefix + "IP" + n, defaults.ip[i]);
        values.mask[i] = octet(source, prefix + "SM" + n, defaults.mask[i]);
        values.gateway[i] = octet(source, prefix + "GAT" + n, defaults.gateway[i]);
    }
    return values;
}

AddressValues read_address(const ParameterSource& source, const std::string& prefix,
                           const AddressDefaults& defaults) {
    AddressValues values = read_address_octets(source, prefix, defaults);
    // Unless the EN_GAT key is one, the gateway read above is replaced.
    if (!source.is_one((prefix + "EN_GAT").c_str())) values.gateway = {255, 255, 255, 255};
    return values;
}

void apply_rules(std::span<const KeyRule> rules, int product_code, const ParameterSource& source,
                 ParameterRecords& records) {
    for (const KeyRule& rule : rules) {
        if (!rule.holds_for(product_code)) continue;
        const char* key = rule.key.c_str();
        switch (rule.convert) {
        case Convert::fixed:
            store(records, rule.to, rule.value);
            break;
        case Convert::copy:
            store(records, rule.to, static_cast<std::int64_t>(records.get(rule.source)));
            break;
        case Convert::number: {
            const auto read = source.number(key);
            // Only a key with neither a number nor text leaves the targets untouched when
            // if_present is set; a key whose text is not a number still stores the fallback.
            if (!read && rule.if_present && !source.text(key)) break;
            std::int64_t value = read.value_or(rule.value);
            if (rule.map) value = rule.map->apply(value);
            // Map first, then scale: a missing CAN_BAUDRATE takes fallback 9, the map turns it
            // into 1000000, times scale 1.
            store(records, rule.to, value * rule.scale);
            break;
        }
        case Convert::option:
            // When the option is off nothing is written, so the bits keep whatever earlier rules
            // or head values left.
            if (!source.is_one(key)) break;
            for (const Target& target : rule.to) records.set_bit(target.field, target.bit, !target.clears);
            break;
        case Convert::select_zero:
            store(records, rule.to, source.is_zero(key) ? rule.value : rule.otherwise);
            break;
        case Convert::text: {
            const std::string value = source.text_or(key, rule.text_default);
            for (const Target& target : rule.to) records.set_text(target.field, value);
            break;
        }
        case Convert::enabled_number:
            store(records, rule.to,
                  source.is_one(rule.enable_key.c_str()) ? source.number_or(key, rule.value) + rule.add
                                                         : rule.otherwise);
            break;
        case Convert::port: {
            const std::int64_t port = source.number_or(key, rule.value);
            // A reserved port is replaced by the fallback, e.g. 10000 read with fallback 2000
            // stores 2000.
            store(records, rule.to, is_reserved_port(port) ? rule.value : port);
            break;
        }
        case Convert::address: {
            // The key serves as prefix, and the same three addresses are written to every listed
            // side.
            const AddressValues values = read_address(source, rule.key, rule.address_defaults);
            for (const AddressFields& side : rule.sides)
                records.set_address(side, values.ip, values.mask, values.gateway);
            break;
        }
        case Convert::snmp_block:
            read_snmp_block(source, rule.snmp, records);
            break;
        }
    }
}

}  // namespace braidor::compiler
