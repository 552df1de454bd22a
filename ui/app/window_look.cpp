#include "app/window_look.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "app/qt_text.h"

namespace braidor::ui {

void apply_window_look(QWidget* window, int width, int height) {
    QFont font("Verdana");
    font.setPointSize(8);
    window->setFont(font);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(248, 247, 237));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFixedSize(width, height);
}

QLabel* add_software_code_label(QWidget* window, std::string_view software_code, int point_size) {
    QLabel* label = add_label(window, "L_SW_Code", 16, 8);
    QFont font = label->font();
    font.setPointSize(point_size);
    label->setFont(font);
    label->setStyleSheet("color: rgb(128, 128, 128);");
    label->setText(qs(software_code));
    label->adjustSize();
    return label;
}

QLabel* add_label(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(left, top);
    return label;
}

}  // namespace braidor::ui
