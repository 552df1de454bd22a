#pragma once
// Changing a variant's parameters by key and value, as the Set
// Communication window's controls change them: only what a control could
// hold is taken, in the order given; then the window's checks decide
// whether the file may be written. braidor-cli set and show use this.

#include <string>
#include <string_view>
#include <vector>

#include "app/ui_text.h"
#include "common/result.h"
#include "params/auto_byte_count.h"
#include "params/parameter_set.h"

namespace braidor::params {

struct Assignment {
    std::string key;
    std::string value;
};

// "KEY=VALUE" (the value may be empty and may hold "="); a word without "="
// or with an empty key is refused.
Result<Assignment> parse_assignment(std::string_view word);

// A field's value as show prints it and set takes it: the text of an entry,
// "1" or "0" for a check box, the position of a list item for a list stored
// by position, the item's text for one stored by text and for the SNMP
// version.
std::string field_value(const ParameterSet& values, const KeyDescriptor& field);

// What a field accepts, for messages ("1 or 0", "0..10 or one of ...").
std::string accepted_values(const ParameterSet& values, const KeyDescriptor& field);

// Applies the assignments in order. A key the variant does not have or does
// not show, a fixed value, a list value outside its list, a flag other than
// "1"/"0", or an entry text longer than the entry takes is refused with a
// message that names the key and what it accepts; the values are then
// partly changed and must not be saved. The automatic byte count of product
// code 10 and its working mode follow the window's rules.
Status apply_assignments(ParameterSet& values, const std::vector<Assignment>& assignments,
                         const NetworkByteCounter& count, const app::UiTextTable& texts);

}  // namespace braidor::params
