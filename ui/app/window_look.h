#pragma once
// The look every window shares: font, background, fixed size, and the
// software-code label at the top left.

#include <initializer_list>
#include <string>
#include <string_view>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace braidor::ui {

// Verdana 8 pt, background RGB (248, 247, 237), not resizable.
void apply_window_look(QWidget* window, int width, int height);

// The software code label (`L_SW_Code`): large grey text at left 16, top 8.
QLabel* add_software_code_label(QWidget* window, std::string_view software_code, int point_size = 24);

// A plain label at a position; a bold one for a window's heading.
QLabel* add_label(QWidget* parent, const char* name, int left, int top);
QLabel* add_heading(QWidget* parent, int left, int top);
// Sets a label's text from the UI text table ("&&" shows one ampersand)
// and sizes the label to it.
void set_label_text(QLabel* label, const std::string& text);

// The room a label keeps before the field it names.
inline constexpr int kLabelGap = 6;

// Moves the controls of a row (left to right, placed where the window's own
// texts need them) to the right, their spacing kept, as far as the caption
// before them (a label or a check box, sized to its text) needs to keep
// kLabelGap to the first; they come back when the caption is short again.
void keep_after_caption(QWidget* caption, std::initializer_list<QWidget*> row);

// Widens the check boxes and radio buttons under `parent` to their captions,
// never narrower than they were placed.
void widen_to_captions(QWidget* parent);

// A window of fixed size grows to `needed_width` where its texts need it
// (never narrower than `own_width`); the `right_side` controls keep their
// distance to its right edge.
void grow_to_width(QWidget* window, int own_width, int needed_width, std::initializer_list<QWidget*> right_side);

// A label for a link that the keyboard reaches too: one Tab stops on the
// link, Enter follows it as a click does.
QLabel* add_link_label(QWidget* parent, const char* name, int left, int top);

// The OK and Cancel buttons of a dialog, side by side with their right edge
// at `right`; OK is the default button and Cancel rejects the dialog.
struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
DialogButtons add_ok_cancel(QDialog* dialog, int right, int top);

// Gives the captioned buttons of a window (push buttons, check boxes, radio
// buttons; those hidden on purpose left out) mnemonics through
// `with_mnemonic`, the default button first, then those in sight, then those
// on other tab pages, each in focus order and each letter once in the window.
// A window calls it after it has set its captions.
void assign_mnemonics(QWidget* window);

}  // namespace braidor::ui
