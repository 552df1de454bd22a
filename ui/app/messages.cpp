#include "app/messages.h"

#include <QApplication>
#include <QMessageBox>

#include "app/qt_text.h"

namespace braidor::ui {

void show_error(QWidget* parent, const std::string& text) {
    QMessageBox::critical(parent, QApplication::applicationDisplayName(), qs(text), QMessageBox::Ok);
}

void show_information(QWidget* parent, const std::string& text) {
    QMessageBox::information(parent, QApplication::applicationDisplayName(), qs(text), QMessageBox::Ok);
}

bool ask_yes_no(QWidget* parent, const std::string& text, bool warning) {
    const auto answer = warning ? QMessageBox::warning(parent, QApplication::applicationDisplayName(), qs(text),
                                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                                : QMessageBox::question(parent, QApplication::applicationDisplayName(), qs(text),
                                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

}  // namespace braidor::ui
