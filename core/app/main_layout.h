#pragma once
// Where the main window puts its step column for a variant: step labels,
// step buttons, the product link, the separator line and the client size.

#include <string_view>
#include <vector>

#include "app/variant.h"

namespace braidor::app {

struct Placement {
    int left = 0;
    int top = 0;
    bool visible = false;
};

struct StepPlacement {
    Step step;
    Placement at;
};

struct MainWindowLayout {
    static constexpr int kStepRows = 10;
    Placement step_labels[kStepRows];  // L_Step_1 .. L_Step_10
    std::vector<StepPlacement> buttons;  // every step button, shown or hidden
    Placement product_link;              // L_Quorvane
    Placement separator;                 // Shape1: a line 1 pixel high
    int separator_width = 674;
    int client_width = 694;
    int client_height = 0;

    const Placement& button(Step step) const;
    int shown_rows() const;
};

MainWindowLayout main_window_layout(const Variant& variant);

}  // namespace braidor::app
