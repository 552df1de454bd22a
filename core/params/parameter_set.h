#pragma once
// The values of one variant's parameters, as the Set Communication window
// holds them in its controls: the text of every entry exactly as typed, the
// state of every check box, the selected position of every list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "params/variant_parameters.h"

namespace braidor::params {

// Where a set of values starts: every key at its absent-key default (a file
// that lacks the keys), or at the starting values of a new project.
enum class Start { absent_keys, new_project };

class ParameterSet {
public:
    explicit ParameterSet(const VariantParameters& variant, Start start = Start::new_project);

    const VariantParameters& variant() const { return *variant_; }
    int product_code() const { return variant_->product_code(); }
    bool has(std::string_view key) const { return variant_->position(key) >= 0; }

    // Number and text fields: the text as typed. Empty for a key the variant
    // does not have.
    const std::string& text(std::string_view key) const;
    // Flags: set or clear (false for a key the variant does not have).
    bool flag(std::string_view key) const;
    // Index and choice fields: the selected position (-1 for a key the
    // variant does not have).
    int item(std::string_view key) const;
    // A number entry as the checks read it: a whole number, decimal or with
    // a "$" or "0x" prefix; any other text counts as -1.
    std::int64_t number(std::string_view key) const;

    // Setters change nothing for a key the variant does not have or of
    // another kind, for a fixed field, or for a position outside the list.
    void set_text(std::string_view key, std::string value);
    void set_flag(std::string_view key, bool value);
    void set_item(std::string_view key, int position);

    // The value of a field in the form the file stores it: the text, "1" or
    // "0", the position in decimal or the item text for a choice. (For the
    // two fields with their own storage, this is the field's value; the
    // writer spreads it over its elements.)
    std::string stored_text(std::string_view key) const;

    bool operator==(const ParameterSet& other) const;

private:
    struct Value {
        std::string text;  // number and text fields
        int item = 0;      // flag (0/1), index and choice fields
        bool operator==(const Value&) const = default;
    };
    Value* slot(std::string_view key, bool for_writing);
    const Value* slot(std::string_view key) const;

    const VariantParameters* variant_;
    std::vector<Value> values_;
};

}  // namespace braidor::params
