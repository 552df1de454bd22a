#pragma once
// The rows of the parameter checks: for each run of product codes, the checks
// in the order in which they run. One generic engine (parameter_checks.cpp)
// applies them; a variant's checks are rows here, not code.

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace braidor::params::checks {

enum class Rule {
    range,          // a number entry within lo..hi and none of the excluded values
    address_block,  // field is a key prefix: <prefix>IP1..4, SM1..4, then GAT1..4 when <prefix>EN_GAT
    min_chars,      // the trimmed text has at least lo characters
    max_chars,      // the trimmed text has at most hi characters
    even_chars,     // the trimmed text has an even number of characters
    hex_chars,      // every character of the trimmed text is 0-9, A-F or a-f
    fail,           // fails whenever its conditions hold
};

enum class Test { set, clear, item_is, item_not, item_in };

struct Condition {
    std::string_view field{};
    Test test = Test::set;
    int item = 0;                   // item_is, item_not
    std::span<const int> items{};   // item_in
};

// An upper bound taken from another entry: its number less a constant and,
// where named, the poll-enable bytes of the project.
enum class PollBytes { none, modbus, can };
struct ComputedBound {
    std::string_view field{};  // empty: the bound is the row's hi
    std::int64_t less = 0;
    PollBytes polls = PollBytes::none;
};

// How the message shows the computed bound.
enum class Bound {
    hidden,    // the message text as it is
    appended,  // the bound after the text ("... must be between 0 and " + bound)
    in_place,  // the bound in place of the text's "%d"
};

inline constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

struct Check {
    Rule rule = Rule::range;
    std::string_view field{};
    std::int64_t lo = 0;
    std::int64_t hi = kNoLimit;
    ComputedBound bound{};
    std::span<const std::int64_t> excluded{};
    std::span<const Condition> when{};  // every condition must hold, else the check is skipped
    int message = -1;                   // UI text number; an address block's first of twelve
    Bound shows = Bound::hidden;
};

struct CheckStep {
    std::span<const int> product_codes;
    std::span<const Check> checks;
};

// Every step, in the order in which the checks run.
std::span<const CheckStep> check_steps();

}  // namespace braidor::params::checks
