/*
 * Asks for the user's part of the PROFINET GSDML file name, which is shown between two fixed
 * parts. Both fixed parts are computed once in the constructor: the first from the session's
 * variant, the second from the start date. OK checks the user part: a bad one leaves the dialog
 * open with an error, and a good one composes the full name into composed_name_ and accepts.
 * Captions come from the session's text table at construction and again on each showing.
 */
#include "descriptors/profinet_file_name_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 600;
// Top of the caption line; the fixed-part panels and the edit sit 20 pixels lower, on the field
// line.
constexpr int kRowTop = 112;

// A framed label of fixed size that shows one fixed part of the name; it takes no input, so only
// the middle part can change.
QLabel* part_label(QWidget* parent, const char* name, int left, int width, const std::string& text) {
    QLabel* label = add_label(parent, name, left, kRowTop + 20);
    label->setFixedSize(width, 22);
    label->setFrameShape(QFrame::StyledPanel);
    label->setText(qs(text));
    return label;
}

}  // namespace

TFProfinetFileName::TFProfinetFileName(app::Session& session, descriptors::CalendarDate start_date, QWidget* parent)
    : QDialog(parent),
      session_(session),
      first_part_(descriptors::gsdml_first_fixed_part(session.variant())),
      second_part_(descriptors::gsdml_second_fixed_part(start_date)) {
    setObjectName("TFProfinetFileName");
    apply_window_look(this, kWidth, 212);
    add_software_code_label(this, session.variant().software_code, 14);
    L_Title_ = add_heading(this, 16, 40);
    L_Select_ = add_label(this, "L_Select", 16, 76);
    L_Fixed_Part_1_ = add_label(this, "L_Fixed_Part_1", 16, kRowTop);
    L_Fixed_1_ = part_label(this, "L_Fixed_1", 16, 236, first_part_);
    L_User_Part_ = add_label(this, "L_User_Part", 262, kRowTop);
    E_User_Part_ = new QLineEdit(this);
    E_User_Part_->setObjectName("E_User_Part");
    E_User_Part_->setGeometry(262, kRowTop + 20, 184, 22);
    L_User_Part_->setBuddy(E_User_Part_);
    L_Fixed_Part_2_ = add_label(this, "L_Fixed_Part_2", 456, kRowTop);
    L_Fixed_2_ = part_label(this, "L_Fixed_2", 456, 128, second_part_);
    const DialogButtons buttons = add_ok_cancel(this, kWidth - 16, 172);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    connect(Btn_OK_, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
    Set_Lang();
}

void TFProfinetFileName::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[188]));
    set_label_text(L_Title_, t[189]);
    set_label_text(L_Select_, t[190]);
    set_label_text(L_Fixed_Part_1_, t[191]);
    set_label_text(L_User_Part_, t[192]);
    set_label_text(L_Fixed_Part_2_, t[193]);
    Btn_OK_->setText(qs(t[194]));
    Btn_Cancel_->setText(qs(t[195]));
    // Runs after every caption above is set, so it works on the current language's texts.
    assign_mnemonics(this);
}

void TFProfinetFileName::showEvent(QShowEvent* event) {
    Set_Lang();  // the language may have changed since the last showing
    QDialog::showEvent(event);
    // Focus goes to the edit after the base class has shown the dialog, so typing starts in the
    // user part.
    E_User_Part_->setFocus();
}

void TFProfinetFileName::Btn_OKClick() {
    const std::string user_part = to_utf8(E_User_Part_->text());
    // On a refused part composed_name_ keeps the name from the last OK.
    if (const Status checked = descriptors::check_gsdml_user_part(user_part); !checked) {
        show_error(this, checked.message());
        return;
    }
    composed_name_ = descriptors::compose_gsdml_file_name(first_part_, user_part, second_part_);
    accept();
}

}  // namespace braidor::ui
