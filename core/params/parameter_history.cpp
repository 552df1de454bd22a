/*
 * Turns each field change into one undo step holding the whole values before and after it, named
 * after the field's row. current_ holds the values after the last step: record compares against
 * it, and undo and redo reset it and return a pointer into it. A record with no current values
 * only takes them as the starting point.
 */
#include "params/parameter_history.h"

#include <algorithm>

#include "common/text.h"
#include "params/comm_window_rows.h"

namespace braidor::params {

std::string parameter_change_text(const ParameterSet& values, std::string_view key, const app::UiTextTable& texts) {
    for (const CommRow* row : comm_rows_of(values.product_code())) {
        const std::vector<std::string> keys = row_keys(*row);
        if (std::ranges::find(keys, key) == keys.end() && row->side_key != key) continue;
        // The side key uses its own label when side_label is not negative, otherwise the row's
        // label; trailing colons and spaces go, so "Baudrate: " gives "Change Baudrate".
        std::string label(trim_view(row->side_key == key && row->side_label >= 0 ? texts[row->side_label]
                                                                                  : row_label(*row, texts)));
        while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
        return "Change " + label;
    }
    return "Change " + std::string(key);
}

void ParameterHistory::start(const ParameterSet& values) {
    history_.clear();
    current_.emplace(values);
}

void ParameterHistory::record(std::string_view key, const ParameterSet& values, const app::UiTextTable& texts,
                              bool typing) {
    if (!current_) {
        current_.emplace(values);
        return;
    }
    if (*current_ == values) return;
    ParameterChange change{*current_, values};
    *current_ = values;
    // With typing the field key is passed so a next change can merge into this step; the lambda
    // keeps the step's first before and takes the newer after.
    history_.record_merging(parameter_change_text(values, key, texts), std::move(change),
                            typing ? std::string(key) : std::string(),
                            [](ParameterChange& last, ParameterChange&& next) { last.after = std::move(next.after); });
}

const ParameterSet* ParameterHistory::undo() {
    const ParameterChange* change = history_.undo();
    if (!change) return nullptr;
    current_ = change->before;
    return &*current_;
}

const ParameterSet* ParameterHistory::redo() {
    const ParameterChange* change = history_.redo();
    if (!change) return nullptr;
    current_ = change->after;
    return &*current_;
}

}  // namespace braidor::params
