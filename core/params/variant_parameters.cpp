/*
 * Builds the parameter list of each product code from the layout rows and keeps all of them in a
 * static map made on first use. The builder walks the sections in file order, keeps the sections
 * and group parts that apply to the code, copies each group's keys with the part's box and shown
 * state, then applies the per-code overrides, and last derives the element names from the finished
 * fields.
 */
#include "params/variant_parameters.h"

#include <algorithm>
#include <map>

#include "app/variant.h"
#include "params/parameter_layout_table.h"

namespace braidor::params {
namespace {

bool contains(std::span<const int> codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Only members the override sets replace the field's values; the rest keep what the group gave.
void apply(const layout::KeyOverride& row, KeyDescriptor& field) {
    if (row.fallback) field.fallback = *row.fallback;
    if (row.fresh) field.fresh = *row.fresh;
    if (row.fixed) field.fixed = *row.fixed;
    if (row.max_length) field.max_length = *row.max_length;
}

}  // namespace

class VariantParametersBuilder {
public:
    static VariantParameters build(int product_code) {
        VariantParameters result;
        result.product_code_ = product_code;
        for (const layout::Section& section : layout::sections()) {
            // An empty code list, here or in a part's only list, means every product code.
            if (!section.codes.empty() && !contains(section.codes, product_code)) continue;
            for (const layout::GroupPart& part : section.parts) {
                if (!part.only.empty() && !contains(part.only, product_code)) continue;
                for (KeyDescriptor field : part.group->keys) {
                    field.box = part.box;
                    // A key in a part's hidden_for list is still added to the fields, only marked
                    // as not shown.
                    field.shown = !contains(part.hidden_for, product_code);
                    result.fields_.push_back(field);
                }
            }
        }
        for (const layout::KeyOverride& row : layout::overrides()) {
            // An override for a key the variant lacks is skipped; position finds the first field
            // with the key, so only that field changes.
            if (!contains(row.codes, product_code)) continue;
            const int at = result.position(row.key);
            if (at >= 0) apply(row, result.fields_[static_cast<std::size_t>(at)]);
        }
        for (const KeyDescriptor& field : result.fields_)
            for (std::string& name : element_names_of(field))
                result.element_names_.push_back(std::move(name));
        return result;
    }
};

const KeyDescriptor* VariantParameters::find(std::string_view key) const {
    const int at = position(key);
    return at < 0 ? nullptr : &fields_[static_cast<std::size_t>(at)];
}

int VariantParameters::position(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].key == key) return static_cast<int>(i);
    return -1;
}

const VariantParameters* variant_parameters(int product_code) {
    // Built on the first call for every code of app::product_codes; any other code gets nullptr.
    static const std::map<int, VariantParameters> all = [] {
        std::map<int, VariantParameters> built;
        for (const int code : app::product_codes())
            built.emplace(code, VariantParametersBuilder::build(code));
        return built;
    }();
    const auto found = all.find(product_code);
    return found == all.end() ? nullptr : &found->second;
}

// Version flags are stored under three elements, the key with 1, 2 and 3 appended; DMX channels
// under PROFINET_NB_IN and PROFINET_NB_OUT whatever the key; any other field under its key.
std::vector<std::string> element_names_of(const KeyDescriptor& field) {
    switch (field.storage) {
    case Storage::version_flags: {
        const std::string stem(field.key);
        return {stem + "1", stem + "2", stem + "3"};
    }
    case Storage::dmx_channels:
        return {"PROFINET_NB_IN", "PROFINET_NB_OUT"};
    case Storage::key:
        break;
    }
    return {std::string(field.key)};
}

}  // namespace braidor::params
