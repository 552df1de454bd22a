#include "params/comm_window_geometry.h"

#include <algorithm>

#include "params/variant_parameters.h"

namespace braidor::params {
namespace {

using M = CommWindowMetrics;

constexpr int kMinColumn = 110;
constexpr int kMaxColumn = 196;
constexpr int kLabelGap = 12;
constexpr int kEstimatedCharWidth = 6;
// The least room of an entry or list beside the longest label.
constexpr int kLeastControlWidth = M::kControlRight - kMaxColumn;

// Rows whose label stands to the left of the control column.
// (Octet rows stand right-aligned, a check box pushes its entry to the
// right, and a label over two lines has its entry beside its second line.)
bool labelled_left(const CommRow& row) {
    return (row.control == RowControl::entry && row.label_line2 < 0) || row.control == RowControl::list;
}

int estimated_width(const CommRow& row) {
    const int chars = row.label >= 0 ? 24 : static_cast<int>(row.fixed_label.size());
    const int box =
        row.control == RowControl::check || row.control == RowControl::check_entry || row.control == RowControl::gateway
            ? 20
            : 0;
    return box + chars * kEstimatedCharWidth;
}

}  // namespace

int row_height(const CommRow& row) {
    switch (row.control) {
    case RowControl::check:
        return 21;
    case RowControl::radio_pair:
        return 46;
    default:
        return row.label_line2 >= 0 ? 40 : 25;
    }
}

std::vector<GroupBox> comm_window_groups(int product_code) {
    std::vector<GroupBox> groups;
    const VariantParameters* variant = variant_parameters(product_code);
    if (variant == nullptr) return groups;
    groups.push_back(GroupBox::first);
    for (const CommRow* row : comm_rows_of(product_code)) {
        const GroupBox box = row_box(*row, *variant);
        if (std::ranges::find(groups, box) == groups.end()) groups.push_back(box);
    }
    return groups;
}

CommWindowGeometry comm_window_geometry(const ParameterSet& values, const std::set<GroupBox>& collapsed,
                                        const std::vector<int>& label_widths, const std::vector<int>& control_widths) {
    CommWindowGeometry geometry;
    const std::vector<const CommRow*>& rows = comm_rows_of(values.product_code());
    const auto width_of = [&](std::size_t i) {
        return i < label_widths.size() && label_widths[i] > 0 ? label_widths[i] : estimated_width(*rows[i]);
    };

    // How much wider than its own width the window must be so that every
    // measured label keeps its gap to a control of the least width.
    int wider = 0;
    for (std::size_t i = 0; i < rows.size() && i < label_widths.size(); ++i) {
        const CommRow& row = *rows[i];
        if (label_widths[i] <= 0) continue;
        int needed = 0;
        if (labelled_left(row)) {
            const int control = row.control == RowControl::list && i < control_widths.size()
                                    ? std::max(control_widths[i], kLeastControlWidth)
                                    : kLeastControlWidth;
            needed = M::kLabelLeft + width_of(i) + kLabelGap + control;
        } else if (row.control == RowControl::check_entry) {
            needed = M::kLabelLeft + width_of(i) + 6 + M::kMinEntryWidth;
        } else if (row.control == RowControl::octets || row.control == RowControl::gateway) {
            needed = M::kLabelLeft + width_of(i) + kLabelGap / 2 + 4 * M::kOctetWidth + 3 * M::kOctetGap;
        } else {  // a check box, two radio buttons, a label over two lines above its entry
            needed = M::kLabelLeft + width_of(i);
        }
        wider = std::max(wider, needed - M::kControlRight);
    }
    const int control_right = M::kControlRight + wider;
    const int max_column = kMaxColumn + wider;
    geometry.client_width = M::kClientWidth + wider;
    geometry.group_width = M::kGroupWidth + wider;

    int top = M::kFirstGroupTop;
    for (const GroupBox box : comm_window_groups(values.product_code())) {
        GroupGeometry group;
        group.box = box;
        group.expanded = !collapsed.contains(box);
        group.top = top;

        // One control column per group, wide enough for its longest label
        // (shown or not, so that controls do not move when rows come and go).
        int column = kMinColumn;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (row_box(*rows[i], values.variant()) == box && labelled_left(*rows[i]))
                column = std::max(column, M::kLabelLeft + width_of(i) + kLabelGap);
        column = std::min(column, max_column);
        // Lists whose items need more room than the column leaves start
        // further left, all at one place where their labels allow it.
        int list_column = column;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (row_box(*rows[i], values.variant()) == box && rows[i]->control == RowControl::list &&
                i < control_widths.size() && control_widths[i] > 0)
                list_column = std::min(list_column, control_right - control_widths[i]);

        int y = M::kRowsTop;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const CommRow& row = *rows[i];
            if (row_box(row, values.variant()) != box) continue;
            RowGeometry placed;
            placed.row = &row;
            placed.visible = group.expanded && row_shown(row, values);
            placed.top = y;
            placed.height = row_height(row);
            placed.control_left = column;
            if (row.control == RowControl::check_entry) {
                placed.control_left = std::max(column, M::kLabelLeft + width_of(i) + 6);
                placed.control_left = std::min(placed.control_left, control_right - M::kMinEntryWidth);
            }
            if (row.control == RowControl::list)
                placed.control_left = std::max(list_column, M::kLabelLeft + width_of(i) + kLabelGap / 2);
            placed.control_width = control_right - placed.control_left;
            if (row.control == RowControl::octets || row.control == RowControl::gateway) {
                placed.control_width = M::kOctetWidth;
                placed.control_left = control_right - 4 * M::kOctetWidth - 3 * M::kOctetGap;
            }
            if (!row.side_key.empty() && side_shown(row, values)) {
                placed.control_width -= M::kSideWidth + 4;
                placed.side_left = control_right - M::kSideWidth;
            }
            if (placed.visible) y += placed.height;
            group.rows.push_back(placed);
        }
        group.height = group.expanded ? y + M::kBottomPadding : M::kCollapsedHeight;
        top += group.height + M::kGroupGap;
        geometry.groups.push_back(std::move(group));
    }
    const GroupGeometry& last = geometry.groups.back();
    geometry.buttons_top = last.top + last.height + M::kButtonsGap;
    geometry.cancel_left = geometry.client_width - M::kGroupLeft - M::kButtonWidth;
    geometry.ok_left = geometry.cancel_left - 8 - M::kButtonWidth;
    geometry.client_height = geometry.buttons_top + M::kButtonHeight + M::kBottomMargin;
    return geometry;
}

}  // namespace braidor::params
