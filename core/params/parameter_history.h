#pragma once
// Undo and redo in the Set Communication window. Each change of a field is
// one step holding the values before and after it, so that the fields the
// change showed, hid or filled (the SNMPv3 rows, the automatic byte count,
// the working mode) come back with it: the window shows and lays out
// whatever the values say. Typing on in the same entry extends its step.

#include <optional>
#include <string>
#include <string_view>

#include "app/ui_text.h"
#include "common/edit_history.h"
#include "params/parameter_set.h"

namespace braidor::params {

struct ParameterChange {
    ParameterSet before;
    ParameterSet after;
};

// "Change Baudrate": the step text of a change of the field `key`, named by
// the label of its row.
std::string parameter_change_text(const ParameterSet& values, std::string_view key, const app::UiTextTable& texts);

class ParameterHistory {
public:
    // Forgets every step; `values` are the values as shown (a new showing).
    void start(const ParameterSet& values);

    // The field `key` changed and the values are now `values` (with whatever
    // followed from the change). Nothing is recorded when they equal the
    // values of the last step. With `typing`, a change of the same field
    // right after the last one extends that step.
    void record(std::string_view key, const ParameterSet& values, const app::UiTextTable& texts, bool typing);
    // The next change is a step of its own, even in the same entry.
    void seal() { history_.seal(); }

    bool can_undo() const { return history_.can_undo(); }
    bool can_redo() const { return history_.can_redo(); }
    const std::string& undo_text() const { return history_.undo_text(); }
    const std::string& redo_text() const { return history_.redo_text(); }
    // The values to show after taking back (making again) a step, or nothing
    // when there is no step.
    const ParameterSet* undo();
    const ParameterSet* redo();

private:
    std::optional<ParameterSet> current_;  // the values after the last step done
    EditHistory<ParameterChange> history_;
};

}  // namespace braidor::params
