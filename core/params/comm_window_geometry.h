#pragma once
// Where everything of the Set Communication window goes: the first group at
// the top, the variant's second group 6 pixels below it, OK and Cancel 13
// pixels below that, client width 312 (wider where a label, as a language
// file writes it, needs more room before its control), each group as high
// as its last shown row (or its title bar alone when collapsed), the window
// as high as its content. Recomputed on every collapse, expand and change of a list that
// shows or hides rows.

#include <set>
#include <vector>

#include "params/comm_window_rows.h"
#include "params/parameter_set.h"

namespace braidor::params {

struct CommWindowMetrics {
    static constexpr int kClientWidth = 312;
    static constexpr int kGroupLeft = 8;
    static constexpr int kGroupWidth = kClientWidth - 2 * kGroupLeft;
    static constexpr int kFirstGroupTop = 74;
    static constexpr int kGroupGap = 6;
    static constexpr int kButtonsGap = 13;
    static constexpr int kButtonWidth = 85;
    static constexpr int kButtonHeight = 28;
    static constexpr int kBottomMargin = 10;
    static constexpr int kCollapsedHeight = 26;  // the title bar
    static constexpr int kRowsTop = 22;          // first row under the title
    static constexpr int kBottomPadding = 8;
    static constexpr int kLabelLeft = 10;
    static constexpr int kControlRight = kGroupWidth - 10;  // right edge of every control
    static constexpr int kToggleSize = 16;                  // collapse / expand button
    static constexpr int kOctetWidth = 32;                  // one address octet entry
    static constexpr int kOctetGap = 8;                     // room for the "." between octets
    static constexpr int kSideWidth = 46;                   // the check box beside an entry
    static constexpr int kMinEntryWidth = 36;
};

// A row's height in the window by its control.
int row_height(const CommRow& row);

struct RowGeometry {
    const CommRow* row = nullptr;
    bool visible = false;
    int top = 0;  // inside the group box
    int height = 0;
    int control_left = 0;   // entry, list, first octet (inside the group box)
    int control_width = 0;  // entry or list; one octet entry for octets and gateway rows
    int side_left = 0;      // the side check box, when shown
};

struct GroupGeometry {
    GroupBox box = GroupBox::first;
    bool expanded = true;
    int top = 0;  // in the window
    int height = 0;
    std::vector<RowGeometry> rows;
};

struct CommWindowGeometry {
    int client_width = CommWindowMetrics::kClientWidth;
    int group_width = CommWindowMetrics::kGroupWidth;  // client width less the margins
    int client_height = 0;
    std::vector<GroupGeometry> groups;  // the first group, then the second where the variant has one
    int buttons_top = 0;
    int ok_left = 0;
    int cancel_left = 0;
};

// label_widths[i]: the width in pixels of row i's label or caption (for a
// check box or a check box with an entry: the whole check box with its
// caption), as the toolkit measures it; missing entries take an estimate.
// control_widths[i]: the width a list of row i needs for its longest item
// (0 or missing: the column's width will do).
CommWindowGeometry comm_window_geometry(const ParameterSet& values, const std::set<GroupBox>& collapsed,
                                        const std::vector<int>& label_widths = {},
                                        const std::vector<int>& control_widths = {});

// The groups a variant's window shows, top to bottom.
std::vector<GroupBox> comm_window_groups(int product_code);

}  // namespace braidor::params
