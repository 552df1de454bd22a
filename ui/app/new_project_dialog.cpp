/*
 * Asks for a name and has the session create a configuration with it. The dialog accepts only when
 * creation succeeds; otherwise an error box shows the session's message and the dialog stays open
 * for another try. Captions come from the session's UI text table and are reapplied on each
 * showing.
 */
#include "app/new_project_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {

TFNew_Project::TFNew_Project(app::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("TFNew_Project");
    apply_window_look(this, 331, 162);
    add_software_code_label(this, session.variant().software_code, 14);
    L_Title_ = add_heading(this, 16, 40);
    L_Name_ = add_label(this, "L_Name", 16, 68);
    E_Name_ = new QLineEdit(this);
    E_Name_->setObjectName("E_Name");
    E_Name_->setGeometry(16, 86, 299, 22);
    L_Name_->setBuddy(E_Name_);
    const DialogButtons buttons = add_ok_cancel(this, 315, 122);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    // Enter in the name field presses OK, the default button: one press, one check.
    connect(Btn_OK_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[38]));
    set_label_text(L_Title_, t[39]);
    set_label_text(L_Name_, t[40]);
    Btn_OK_->setText(button_caption(t[41]));
    Btn_Cancel_->setText(button_caption(t[42]));
    // Runs after every caption is set, so mnemonics are chosen from the current texts.
    assign_mnemonics(this);
}

void TFNew_Project::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
    // Clearing after the base show event means each opening starts with an empty name and the
    // cursor in the field.
    E_Name_->clear();
    E_Name_->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    const Status created = session_.create_configuration(to_utf8(E_Name_->text()));
    if (!created) {
        show_error(this, created.message());
        return;
    }
    accept();
}

}  // namespace braidor::ui
