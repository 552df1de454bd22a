#pragma once
// The rows of the Set Communication window: one table of descriptors from
// which the one window class builds every variant's groups. A row binds one
// field of the variant's parameters (see variant_parameters.h) and takes the
// group box, the list items and the defaults from that field; the row adds
// how the window shows it: the control, the label's UI text, the product
// codes that show it under that label, and the choices that show or hide it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui_text.h"
#include "params/parameter_keys.h"
#include "params/parameter_set.h"

namespace braidor::params {

enum class RowControl {
    entry,          // label and entry (read-only for a fixed field)
    list,           // label and drop-down list (disabled for a fixed field)
    check,          // check box with its caption
    check_entry,    // check box (key) with an entry (entry_key) to its right
    octets,         // label and four octet entries: key is the stem, <stem>1..<stem>4
    gateway,        // check box (entry_key) and four octet entries <stem>1..4
    radio_pair,     // a framed pair of radio buttons over a flag: first clear, second set
};

// A row is shown only while the list named by key has (or, with equal
// false, has not) the given item selected. A condition on a field that the
// variant does not show is ignored.
struct ShowWhen {
    std::string_view key;
    int item = 0;
    bool equal = true;
};

struct CommRow {
    RowControl control = RowControl::entry;
    std::string_view key;            // the field bound (octets and gateway: the key stem)
    std::string_view entry_key = {}; // check_entry: the entry's field; gateway: the check box's flag
    int label = -1;                  // UI text number of the label or caption; -1: fixed_label
    std::string_view fixed_label = {};
    int label_line2 = -1;            // a label over two lines: the second line's UI text
    std::span<const int> item_texts = {};  // list items from the UI text table, where given
    std::span<const int> item_pair = {};   // radio_pair: the two buttons' UI texts
    std::span<const int> only = {};        // shown under this label only for these codes
    std::span<const int> hidden_for = {};  // never shown for these codes
    std::span<const ShowWhen> when = {};
    // A check box beside the entry, over a flag field, shown while side_when
    // holds (the hexadecimal privacy pass phrase).
    std::string_view side_key = {};
    int side_label = -1;
    std::span<const ShowWhen> side_when = {};
    bool swallows_dot = false;  // a "." typed in the entry is dropped
};

// Every row of the window, in the order the groups show them.
std::span<const CommRow> comm_rows();

// The rows that a product code's window holds (shown or not at a given
// moment), in order; empty for a code without parameters.
const std::vector<const CommRow*>& comm_rows_of(int product_code);

// The group box of a row in a variant (the box of its bound field).
GroupBox row_box(const CommRow& row, const VariantParameters& variant);

// The fields a row binds, in control order (octets: four; gateway: the flag
// then four octets; check_entry: the flag then the entry; side check box last).
std::vector<std::string> row_keys(const CommRow& row);

// Whether the row is shown for these values (its choices).
bool row_shown(const CommRow& row, const ParameterSet& values);
bool side_shown(const CommRow& row, const ParameterSet& values);

// Whether a change of this field can show or hide rows of the variant (and
// so lays the window out again).
bool changes_layout(const VariantParameters& variant, std::string_view key);

// The most characters an entry takes for these values (0: no limit): the
// field's own limit, twice that for a pass phrase written in hexadecimal.
int entry_limit(const ParameterSet& values, std::string_view key);

// The label's text from the UI text table; the list items' texts.
std::string row_label(const CommRow& row, const app::UiTextTable& texts);
std::vector<std::string> row_items(const CommRow& row, const KeyDescriptor& field, const app::UiTextTable& texts);

// Group captions and the UI text numbers of the window's fixed texts.
std::string group_caption(GroupBox box, int product_code, const app::UiTextTable& texts);
// The object name of a group's box ("GB_PROFINET", "GB_Serial", ...).
std::string_view group_name(GroupBox box);

inline constexpr int kCommWindowTitleText = 86;
inline constexpr int kCommWindowSubtitleText = 87;
inline constexpr int kExitWithoutSavingText = 187;
inline constexpr int kOkText = 149;
inline constexpr int kCancelText = 150;

}  // namespace braidor::params
