/*
 * Shows modal Qt message boxes for the core's UTF-8 texts, each titled with one shared caption
 * held in a function-local static. set_message_caption stores that caption, and every box shown
 * afterwards reads it, so boxes shown before it is set carry an empty title.
 */
#include "app/messages.h"

#include <QMessageBox>

#include "app/qt_text.h"

namespace braidor::ui {
namespace {

// The static lives inside a function, so it is built on first use whatever order other static
// objects start in.
QString& caption() {
    static QString text;
    return text;
}

}  // namespace

void set_message_caption(const std::string& text) { caption() = qs(text); }

void show_error(QWidget* parent, const std::string& text) {
    QMessageBox::critical(parent, caption(), qs(text), QMessageBox::Ok);
}

void show_information(QWidget* parent, const std::string& text) {
    QMessageBox::information(parent, caption(), qs(text), QMessageBox::Ok);
}

void show_warning(QWidget* parent, const std::string& text) {
    QMessageBox::warning(parent, caption(), qs(text), QMessageBox::Ok);
}

bool ask_yes_no(QWidget* parent, const std::string& text, bool warning) {
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default button in both forms, so pressing Enter without choosing answers no; the
    // warning flag only changes the icon.
    const auto answer = warning ? QMessageBox::warning(parent, caption(), qs(text), buttons, QMessageBox::No)
                                : QMessageBox::question(parent, caption(), qs(text), buttons, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

YesNoCancel ask_yes_no_cancel(QWidget* parent, const std::string& text) {
    const auto answer = QMessageBox::question(parent, caption(), qs(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Cancel);
    // Any answer that is neither Yes nor No maps to cancel.
    return answer == QMessageBox::Yes ? YesNoCancel::yes : answer == QMessageBox::No ? YesNoCancel::no
                                                                                      : YesNoCancel::cancel;
}

}  // namespace braidor::ui
