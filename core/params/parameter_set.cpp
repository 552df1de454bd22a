/*
 * Holds one value per field of a variant, in the same order as the variant's fields, so the
 * position the variant gives for a key indexes values_ directly. The constructor fills every value
 * from its field's starting text. Readers go through the const slot and give a neutral result for
 * a key the variant lacks. Setters first check the field's kind against the variant's descriptor,
 * then take the writable slot, which refuses fixed fields. stored_text turns a value back into the
 * text the file holds.
 */
#include "params/parameter_set.h"

#include "common/text.h"

namespace braidor::params {
namespace {

// Reads a list position from a field's starting text; text that parse_decimal does not accept
// gives position 0.
int position_of(std::string_view text) {
    const auto value = parse_decimal(text);
    return value ? static_cast<int>(*value) : 0;
}

}  // namespace

ParameterSet::ParameterSet(const VariantParameters& variant, Start start) : variant_(&variant) {
    for (const KeyDescriptor& field : variant.fields()) {
        // A new project takes the field's fresh value when it has one, except for a fixed field,
        // which starts at its fallback like every field of an absent-keys start.
        const std::string_view initial =
            start == Start::new_project && field.fresh && !field.fixed ? *field.fresh : field.fallback;
        Value value;
        // Number and text fields keep the text itself; flag, index and choice fields keep a
        // position parsed from it, so a flag whose starting text is "1" starts set.
        if (field.kind == KeyKind::number || field.kind == KeyKind::text)
            value.text = std::string(initial);
        else
            value.item = position_of(initial);
        // Pushing in field order keeps values_[i] paired with fields()[i], which slot relies on.
        values_.push_back(std::move(value));
    }
}

const ParameterSet::Value* ParameterSet::slot(std::string_view key) const {
    const int at = variant_->position(key);
    return at < 0 ? nullptr : &values_[static_cast<std::size_t>(at)];
}

// The writable slot returns nullptr for a fixed field, which is how every setter leaves fixed
// fields unchanged.
ParameterSet::Value* ParameterSet::slot(std::string_view key, bool for_writing) {
    const int at = variant_->position(key);
    if (at < 0) return nullptr;
    if (for_writing && variant_->fields()[static_cast<std::size_t>(at)].fixed) return nullptr;
    return &values_[static_cast<std::size_t>(at)];
}

const std::string& ParameterSet::text(std::string_view key) const {
    // A static empty string lets text return a reference even for a key the variant lacks.
    static const std::string empty;
    const Value* value = slot(key);
    return value ? value->text : empty;
}

bool ParameterSet::flag(std::string_view key) const {
    const Value* value = slot(key);
    return value && value->item != 0;
}

int ParameterSet::item(std::string_view key) const {
    const Value* value = slot(key);
    return value ? value->item : -1;
}

// Gives -1 both for a key the variant lacks and for text that parse_integer does not accept.
std::int64_t ParameterSet::number(std::string_view key) const {
    const auto value = parse_integer(text(key));
    return value ? *value : -1;
}

void ParameterSet::set_text(std::string_view key, std::string value) {
    const KeyDescriptor* field = variant_->find(key);
    if (!field || (field->kind != KeyKind::number && field->kind != KeyKind::text)) return;
    if (Value* slot_value = slot(key, true)) slot_value->text = std::move(value);
}

void ParameterSet::set_flag(std::string_view key, bool value) {
    const KeyDescriptor* field = variant_->find(key);
    if (!field || field->kind != KeyKind::flag) return;
    if (Value* slot_value = slot(key, true)) slot_value->item = value ? 1 : 0;
}

void ParameterSet::set_item(std::string_view key, int position) {
    const KeyDescriptor* field = variant_->find(key);
    if (!field || (field->kind != KeyKind::index && field->kind != KeyKind::choice)) return;
    // The position must lie within the field's items: with three items, 0 to 2 are stored and 3 is
    // ignored.
    if (position < 0 || position >= static_cast<int>(field->items.size())) return;
    if (Value* slot_value = slot(key, true)) slot_value->item = position;
}

std::string ParameterSet::stored_text(std::string_view key) const {
    const KeyDescriptor* field = variant_->find(key);
    const Value* value = slot(key);
    if (!field || !value) return {};
    switch (field->kind) {
    case KeyKind::number:
    case KeyKind::text:
        return value->text;
    case KeyKind::flag:
        return value->item ? "1" : "0";
    case KeyKind::index:
        return std::to_string(value->item);
    case KeyKind::choice:
        // A choice is stored as its item text, looked up by the held position.
        return std::string(field->items[static_cast<std::size_t>(value->item)]);
    }
    return {};
}

// Equal only for the same variant object and identical values in every slot.
bool ParameterSet::operator==(const ParameterSet& other) const {
    return variant_ == other.variant_ && values_ == other.values_;
}

}  // namespace braidor::params
