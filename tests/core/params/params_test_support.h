#pragma once
// Helpers for the parameter model tests: a variant's values from a list of
// edits written as the window's controls would be set.

#include <stdexcept>
#include <string>
#include <vector>

#include "params/parameter_set.h"

namespace braidor::params::test {

// One control setting: the text of a number or text field, "1"/"0" for a
// flag, the position in decimal for a list.
struct Edit {
    std::string key;
    std::string value;
};

inline const VariantParameters& variant(int product_code) { return *variant_parameters(product_code); }

inline void apply(ParameterSet& values, const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
        const KeyDescriptor* field = values.variant().find(edit.key);
        if (!field) throw std::logic_error("no field " + edit.key);
        switch (field->kind) {
        case KeyKind::number:
        case KeyKind::text:
            values.set_text(edit.key, edit.value);
            break;
        case KeyKind::flag:
            values.set_flag(edit.key, edit.value == "1");
            break;
        case KeyKind::index:
        case KeyKind::choice:
            values.set_item(edit.key, std::stoi(edit.value));
            break;
        }
    }
}

inline ParameterSet new_project(int product_code, const std::vector<Edit>& edits = {}) {
    ParameterSet values(variant(product_code), Start::new_project);
    apply(values, edits);
    return values;
}

}  // namespace braidor::params::test
