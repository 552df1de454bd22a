#pragma once
// The parameters of one variant: its fields in the order in which the
// parameter file holds them, each with its descriptor after the variant's
// differences are applied. Built once per product code from the layout rows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "params/parameter_keys.h"

namespace braidor::params {

class VariantParameters {
public:
    int product_code() const { return product_code_; }
    // Every field, in file order.
    std::span<const KeyDescriptor> fields() const { return fields_; }
    // The field named key, or nullptr when the variant has none.
    const KeyDescriptor* find(std::string_view key) const;
    // Its position in fields(), or -1.
    int position(std::string_view key) const;
    // The element names that the variant writes, in order.
    const std::vector<std::string>& element_names() const { return element_names_; }

private:
    friend class VariantParametersBuilder;
    int product_code_ = -1;
    std::vector<KeyDescriptor> fields_;
    std::vector<std::string> element_names_;
};

// The parameters of a product code of the variant table, or nullptr for a
// code outside it.
const VariantParameters* variant_parameters(int product_code);

// The element names that one field is stored under.
std::vector<std::string> element_names_of(const KeyDescriptor& field);

}  // namespace braidor::params
