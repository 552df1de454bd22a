#pragma once
// The rows from which every variant's parameter list is put together: the
// sections of the file (common head, SNMP agent block, one section per family
// of variants), the key groups that each section writes for which product
// codes, and the per-variant differences of single keys. Internal to the
// parameter model; everything else asks variant_parameters.h.

#include <optional>
#include <span>
#include <string_view>

#include "params/parameter_keys.h"

namespace braidor::params::layout {

struct GroupPart {
    const KeyGroup* group = nullptr;
    GroupBox box = GroupBox::first;
    std::span<const int> only = {};        // written only by these codes; empty: by all of the section
    std::span<const int> hidden_for = {};  // written but not shown by these codes
};

struct Section {
    std::string_view name;
    std::span<const int> codes;  // empty: every product code
    std::span<const GroupPart> parts;
};

// A difference of one key for some product codes; unset members keep the
// group's value.
struct KeyOverride {
    std::span<const int> codes;
    std::string_view key;
    std::optional<std::string_view> fallback = {};
    std::optional<std::string_view> fresh = {};
    std::optional<bool> fixed = {};
    std::optional<int> max_length = {};
};

// The sections in file order.
std::span<const Section> sections();
std::span<const KeyOverride> overrides();

}  // namespace braidor::params::layout
