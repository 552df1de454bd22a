#pragma once
// Controllo_Dati: the checks that the Set Communication window runs over a
// variant's values before it writes the parameter file. They run in a fixed
// order and stop at the first failure, which carries the UI text number and
// the complete message as the window shows it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/ui_text.h"
#include "common/result.h"
#include "params/parameter_set.h"
#include "params/poll_counts.h"

namespace braidor::params {

// Every check of the values' variant, in order; the first failure, or
// success. Messages come from texts (the UI text table in use).
Status controllo_dati(const ParameterSet& values, const PollCounts& polls, const app::UiTextTable& texts);

// The fixed range that the checks put on a number entry of a variant, where
// they put one that depends on no other field (for an entry's validator).
struct EntryRange {
    std::int64_t lo = 0;
    std::int64_t hi = 0;
};
std::optional<EntryRange> entry_range(int product_code, std::string_view key);

}  // namespace braidor::params
