/*
 * Applies KEY=VALUE assignments to a variant's values the way the window's controls would.
 * apply_assignments hands each assignment to assign, which looks up the field and refuses unknown,
 * hidden or fixed ones. It then parses the value by the field's kind: flags as "1" or "0", lists
 * by item position or item text, and entries as text. The automatic byte count flag and the
 * working mode flag go through their own setters instead. Text limits are measured only after
 * every assignment, because a limit can depend on fields set later in the same list. field_value
 * and accepted_values supply the texts that show prints and that messages quote.
 */
#include "params/parameter_edit.h"

#include <algorithm>

#include "common/text.h"
#include "params/comm_window_rows.h"
#include "params/variant_parameters.h"

namespace braidor::params {
namespace {

std::int64_t char_count(std::string_view text) {
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// Bytes below 0x20 include tab, CR and LF. Every byte of a multi-byte UTF-8 character is at least
// 0x80, so such characters pass.
bool has_control_characters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

std::string item_list(const KeyDescriptor& field) {
    std::string joined;
    for (const std::string_view item : field.items)
        joined += (joined.empty() ? "\"" : ", \"") + std::string(item) + "\"";
    return joined;
}

// Items are matched by their text, ignoring case and surrounding blanks.
int item_by_text(const KeyDescriptor& field, std::string_view value) {
    const std::string_view wanted = trim_view(value);
    for (std::size_t i = 0; i < field.items.size(); ++i)
        if (iequals_ascii(field.items[i], wanted)) return static_cast<int>(i);
    return -1;
}

int item_by_position(const KeyDescriptor& field, std::string_view value) {
    const auto position = parse_decimal(value);
    // The position must be a decimal number within 0..size-1; with three items, "3" gives -1.
    if (!position || *position < 0 || *position >= static_cast<std::int64_t>(field.items.size())) return -1;
    return static_cast<int>(*position);
}

Failure refused(const KeyDescriptor& field, const std::string& value, const std::string& accepts) {
    return {-1, std::string(field.key) + ": \"" + value + "\" is not accepted; " + accepts};
}

// The field that a name means: a field key, or the element that one of the
// window's fields is stored under.
Status unknown_key(const ParameterSet& values, const std::string& key) {
    for (const KeyDescriptor& field : values.variant().fields())
        for (const std::string& element : element_names_of(field))
            if (element == key && field.key != key)
                return Failure{-1, key + " is set through " + std::string(field.key) + " (" +
                                       accepted_values(values, field) + ")"};
    return Failure{-1, "Product code " + std::to_string(values.product_code()) + " has no key " + key +
                           "; braidor-cli show lists the keys it has"};
}

Status assign(ParameterSet& values, const Assignment& assignment, const NetworkByteCounter& count,
              const app::UiTextTable& texts) {
    const KeyDescriptor* field = values.variant().find(assignment.key);
    if (field == nullptr) return unknown_key(values, assignment.key);
    const std::string& value = assignment.value;
    // A hidden field keeps its value, and the message quotes that value so the user sees what
    // stays.
    if (!field->shown)
        return Failure{-1, assignment.key + " is not shown for product code " + std::to_string(values.product_code()) +
                               " and keeps the value it has (" + field_value(values, *field) + ")"};
    if (field->fixed)
        return Failure{-1, assignment.key + " is fixed at " + field_value(values, *field) + " for product code " +
                               std::to_string(values.product_code())};

    switch (field->kind) {
    case KeyKind::flag: {
        if (value != "1" && value != "0") return refused(*field, value, accepted_values(values, *field));
        const bool on = value == "1";
        // Switching the automatic count goes through set_auto_count, which can recount with count.
        // The working mode flag takes its own path only where the variant offers the automatic
        // count.
        if (field->key == kAutoCalcKey) return set_auto_count(values, on, count, texts);
        if (field->key == kWorkingModeKey && offers_auto_count(values)) return set_single_slave_mode(values, on, texts);
        values.set_flag(field->key, on);
        return Status::success();
    }
    case KeyKind::index:
    case KeyKind::choice: {
        int item = -1;
        // A version-flags field is matched by item text only, since field_value reports it by
        // text. An index field tries position before text, and a choice field tries text before
        // position. For example, "1" on an index field whose items read "0", "1", "2" selects
        // position 1.
        if (field->storage == Storage::version_flags) {
            item = item_by_text(*field, value);
        } else if (field->kind == KeyKind::index) {
            item = item_by_position(*field, value);
            if (item < 0) item = item_by_text(*field, value);
        } else {
            item = item_by_text(*field, value);
            if (item < 0) item = item_by_position(*field, value);
        }
        if (item < 0) return refused(*field, value, accepted_values(values, *field));
        values.set_item(field->key, item);
        return Status::success();
    }
    case KeyKind::number:
    case KeyKind::text:
        // An entry holds a single line, so text with a line break is refused before it is stored.
        if (has_control_characters(value))
            return refused(*field, value, "an entry holds no line breaks or control characters");
        // While the automatic count is on, NumberByteOut is computed from the network and cannot
        // be set by hand.
        if (field->key == kNumberByteOutKey && auto_count_on(values))
            return Failure{
                -1, assignment.key + " is counted from the M-Bus network while " + std::string(kAutoCalcKey) + " is 1"};
        // The text is stored here without a length check; its limit is measured in
        // apply_assignments once every assignment is in.
        values.set_text(field->key, value);
        return Status::success();
    }
    return Status::success();
}

}  // namespace

Result<Assignment> parse_assignment(std::string_view word) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return Failure{-1, "\"" + std::string(word) + "\" is not KEY=VALUE"};
    return Assignment{std::string(word.substr(0, equals)), std::string(word.substr(equals + 1))};
}

std::string field_value(const ParameterSet& values, const KeyDescriptor& field) {
    if (field.storage == Storage::version_flags) {
        const int item = values.item(field.key);
        // A version-flags field with no valid selection prints as an empty text.
        return item >= 0 && item < static_cast<int>(field.items.size()) ? std::string(field.items[item]) : "";
    }
    return values.stored_text(field.key);
}

std::string accepted_values(const ParameterSet& values, const KeyDescriptor& field) {
    switch (field.kind) {
    case KeyKind::flag:
        return "it accepts 1 or 0";
    case KeyKind::index:
        if (field.storage == Storage::version_flags) return "it accepts one of " + item_list(field);
        // With three items, this reads "it accepts a position 0..2 or one of" followed by the
        // quoted items.
        return "it accepts a position 0.." + std::to_string(field.items.size() - 1) + " or one of " + item_list(field);
    case KeyKind::choice:
        return "it accepts one of " + item_list(field);
    case KeyKind::number:
        return "it accepts a number";
    case KeyKind::text: {
        // A limit of 0 means entry_limit sets none, so the message gives no length.
        const int limit = entry_limit(values, field.key);
        return limit > 0 ? "it accepts a text of at most " + std::to_string(limit) + " characters"
                         : "it accepts a text";
    }
    }
    return {};
}

Status apply_assignments(ParameterSet& values, const std::vector<Assignment>& assignments,
                         const NetworkByteCounter& count, const app::UiTextTable& texts) {
    for (const Assignment& assignment : assignments)
        if (Status done = assign(values, assignment, count, texts); !done) return done;
    // An entry's limit can depend on other fields (a pass phrase in
    // hexadecimal takes twice as many characters): measured at the end.
    for (const Assignment& assignment : assignments) {
        const KeyDescriptor* field = values.variant().find(assignment.key);
        if (field == nullptr || field->kind != KeyKind::text) continue;
        // The limit is taken from the final values. For example, a pass phrase set before its
        // hexadecimal flag is measured against twice the field's limit.
        const int limit = entry_limit(values, field->key);
        if (limit > 0 && char_count(values.text(field->key)) > limit)
            return refused(*field, values.text(field->key), accepted_values(values, *field));
    }
    return Status::success();
}

}  // namespace braidor::params
