#pragma once
// Short constructors for column descriptors and their checks, so that a
// table's columns read as one line each.

#include <optional>
#include <span>
#include <string_view>

#include "tables/table_descriptor.h"

namespace braidor::tables::columns {

using sv = std::string_view;

constexpr ColumnCheck integer(std::int64_t min, std::int64_t max, int message) {
    return {CheckKind::integer, message, Bound::fixed(min), Bound::fixed(max)};
}
// An integer from min to max, the message followed by max.
constexpr ColumnCheck integer_up_to(std::int64_t min, Bound max, int message) {
    return {CheckKind::integer, message, Bound::fixed(min), max, true};
}
constexpr ColumnCheck not_blank(int message) { return {CheckKind::not_blank, message}; }

constexpr ColumnDescriptor text(int header, sv attribute, ColumnCheck check = {}) {
    ColumnDescriptor c;
    c.header_text = header;
    c.attribute = attribute;
    c.check = check;
    return c;
}
// A text column that takes load_default when the file lacks the attribute.
constexpr ColumnDescriptor optional_text(int header, sv attribute, sv load_default, ColumnCheck check = {}) {
    ColumnDescriptor c = text(header, attribute, check);
    c.load_default = load_default;
    return c;
}
// A text column as wide as `chars` digits: the longest value its row rule
// accepts ("0x1FFFFFFF": 10, "255.255.255.255": 15).
constexpr ColumnDescriptor wide_text(int header, sv attribute, int chars, ColumnCheck check = {}) {
    ColumnDescriptor c = text(header, attribute, check);
    c.width_chars = chars;
    return c;
}
constexpr ColumnDescriptor check_box(int header, sv attribute, std::optional<sv> load_default, sv empty = {}) {
    ColumnDescriptor c;
    c.header_text = header;
    c.editor = EditorKind::check;
    c.attribute = attribute;
    c.load_default = load_default;
    c.empty_value = empty;
    return c;
}
constexpr ColumnDescriptor list(int header, sv attribute, std::span<const sv> items, ColumnCheck check = {}) {
    ColumnDescriptor c = text(header, attribute, check);
    c.editor = EditorKind::list;
    c.items = items;
    return c;
}
// A list "0" ... limit - 1 whose check is the same range.
constexpr ColumnDescriptor limit_list(int header, sv attribute, sv limit, int message) {
    ColumnDescriptor c = text(header, attribute, integer_up_to(0, Bound::of_limit(limit, -1), message));
    c.editor = EditorKind::list;
    c.items_to_limit = limit;
    return c;
}

}  // namespace braidor::tables::columns
