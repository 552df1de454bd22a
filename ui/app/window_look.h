#pragma once
// The look every window shares: font, background, fixed size, and the
// software-code label at the top left.

#include <string_view>

class QLabel;
class QWidget;

namespace braidor::ui {

// Verdana 8 pt, background RGB (248, 247, 237), not resizable.
void apply_window_look(QWidget* window, int width, int height);

// The software code label (`L_SW_Code`): large grey text at left 16, top 8.
QLabel* add_software_code_label(QWidget* window, std::string_view software_code, int point_size = 24);

// A plain label at a position.
QLabel* add_label(QWidget* parent, const char* name, int left, int top);

}  // namespace braidor::ui
