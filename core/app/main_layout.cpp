/*
 * Computes where the main window's step labels and buttons go for a variant. Row r has its button
 * top at 112 + 44 × (r − 1) and its label 16 pixels lower. Buttons of steps the variant does not
 * place keep a default Placement. The product link, separator and window height all follow from
 * the last placed row.
 */
#include "app/main_layout.h"

namespace braidor::app {
namespace {

constexpr int kRowPitch = 44;
constexpr int kFirstButtonTop = 112;
constexpr int kFirstLabelTop = 128;
constexpr int kLabelLeft = 16;
constexpr int kFirstColumn = 80;
constexpr int kSecondColumn = 258;
constexpr int kProductLinkLeft = 565;
constexpr Placement kScanDecode{516, 70, true};

int button_top(int row) { return kFirstButtonTop + kRowPitch * (row - 1); }
int label_top(int row) { return kFirstLabelTop + kRowPitch * (row - 1); }

}  // namespace

const Placement& MainWindowLayout::button(Step step) const {
    for (const StepPlacement& b : buttons)
        if (b.step == step) return b.at;
    // Any step missing from the list gets one shared default Placement.
    static const Placement hidden;
    return hidden;
}

int MainWindowLayout::shown_rows() const {
    int rows = 0;
    for (const Placement& label : step_labels) rows += label.visible ? 1 : 0;
    return rows;
}

MainWindowLayout main_window_layout(const Variant& variant) {
    MainWindowLayout layout;
    // Every label starts hidden; only the rows the variant fills are shown.
    for (int row = 1; row <= MainWindowLayout::kStepRows; ++row)
        layout.step_labels[row - 1] = {kLabelLeft, label_top(row), false};
    for (const StepInfo& info : all_steps()) layout.buttons.push_back({info.step, {}});
    auto place = [&](Step step, Placement at) {
        for (StepPlacement& b : layout.buttons)
            if (b.step == step) b.at = at;
    };

    const std::vector<StepRow> rows = variant.step_rows();
    int last_row = static_cast<int>(rows.size());
    // Rows beyond kStepRows are never placed.
    for (int row = 1; row <= last_row && row <= MainWindowLayout::kStepRows; ++row) {
        const StepRow& r = rows[static_cast<std::size_t>(row - 1)];
        place(r.first, {kFirstColumn, button_top(row), true});
        if (r.second) place(*r.second, {kSecondColumn, button_top(row), true});
        layout.step_labels[row - 1].visible = true;
        // Lowering last_row ends the loop after this row, so rows after a CreateBin row are not
        // placed. For example, with six rows and CreateBin in row 4, only rows 1 to 4 are placed.
        if (r.first == Step::CreateBin) last_row = row;
    }
    if (variant.shows_step(Step::ScanDecode)) place(Step::ScanDecode, kScanDecode);

    // With last_row 4, bin_top is 112 + 132 = 244, the separator is at 295 and the client height
    // is 396.
    const int bin_top = button_top(last_row);
    // The product link is hidden for private-label variants.
    layout.product_link = {kProductLinkLeft, label_top(last_row), !variant.private_label()};
    layout.separator = {10, bin_top + 51, true};
    layout.client_height = bin_top + 152;
    return layout;
}

}  // namespace braidor::app
