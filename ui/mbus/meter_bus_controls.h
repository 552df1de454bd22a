#pragma once
// The controls of the M-Bus Network window's pages, made the same way
// everywhere: position, size and object name in one call.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <span>
#include <string_view>

#include "app/qt_text.h"

namespace braidor::ui::meter_bus {

inline constexpr int kSnmpAgent = 21;
inline constexpr int kLabelLeft = 10;
inline constexpr int kFieldLeft = 190;
inline constexpr int kFieldWidth = 260;

inline QCheckBox* check_box(QWidget* parent, const char* name, int left, int top, int width = 260) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, 22);
    return box;
}

inline QLineEdit* line_edit(QWidget* parent, const char* name, int left, int top, int width = kFieldWidth) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 22);
    return edit;
}

inline QComboBox* combo(QWidget* parent, const char* name, int left, int top, std::span<const std::string_view> items,
                 int width = kFieldWidth) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, 22);
    for (std::string_view item : items) box->addItem(qs(item));
    return box;
}

inline QPushButton* button(QWidget* parent, const char* name, int left, int top, int width) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setGeometry(left, top, width, 28);
    return b;
}

// A list index that the list may not have (a scan can store -1 or a VIFE
// past the list): the list then shows nothing selected and keeps the value.
inline void select_index(QComboBox* box, int index) { box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1); }

}  // namespace braidor::ui::meter_bus
