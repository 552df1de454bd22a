#pragma once
// Short constexpr builders for the column descriptors of a table, so that a
// table's column list reads as one line per column.

#include <optional>
#include <span>
#include <string_view>

#include "tables/table_descriptor.h"

namespace braidor::tables::build {

using sv = std::string_view;

constexpr ColumnCheck integer(std::int64_t min, std::int64_t max, int message) {
    return {CheckKind::integer, message, Bound::fixed(min), Bound::fixed(max)};
}
// A byte of a data area: 0 ... limit - 1, the message followed by the bound.
constexpr ColumnCheck position(sv area, int message) {
    return {CheckKind::integer, message, Bound::fixed(0), Bound::of_limit(area, -1), true};
}
constexpr ColumnCheck not_blank(int message) { return {CheckKind::not_blank, message}; }

constexpr ColumnDescriptor text(int header, sv attribute, ColumnCheck check = {},
                                std::optional<sv> load_default = std::nullopt) {
    ColumnDescriptor c;
    c.header_text = header;
    c.attribute = attribute;
    c.check = check;
    c.load_default = load_default;
    return c;
}
// A free-text column that a file may lack (it then loads empty).
constexpr ColumnDescriptor optional_text(int header, sv attribute, ColumnCheck check = {}) {
    return text(header, attribute, check, sv{});
}
constexpr ColumnDescriptor check_box(int header, sv attribute, std::optional<sv> load_default, sv empty = {}) {
    ColumnDescriptor c = text(header, attribute, {}, load_default);
    c.editor = EditorKind::check;
    c.empty_value = empty;
    return c;
}
constexpr ColumnDescriptor list(int header, sv attribute, std::span<const sv> items, ColumnCheck check = {}) {
    ColumnDescriptor c = text(header, attribute, check);
    c.editor = EditorKind::list;
    c.items = items;
    return c;
}

}  // namespace braidor::tables::build
