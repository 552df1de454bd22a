#pragma once
// Modal message boxes as the windows show them: error icon with OK,
// warning or confirmation with Yes/No. Every box carries the caption set
// once at start (the variant's software code); window titles themselves get
// nothing appended.

#include <string>

class QWidget;

namespace braidor::ui {

void set_message_caption(const std::string& caption);

void show_error(QWidget* parent, const std::string& text);
void show_information(QWidget* parent, const std::string& text);
// A warning with an OK button: the operation goes on after it.
void show_warning(QWidget* parent, const std::string& text);
bool ask_yes_no(QWidget* parent, const std::string& text, bool warning = false);
// A confirmation with Yes, No and Cancel (Cancel is the default).
enum class YesNoCancel { yes, no, cancel };
YesNoCancel ask_yes_no_cancel(QWidget* parent, const std::string& text);

}  // namespace braidor::ui
