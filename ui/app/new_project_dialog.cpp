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
    L_Title_ = add_label(this, "L_Title", 16, 40);
    QFont bold = L_Title_->font();
    bold.setBold(true);
    L_Title_->setFont(bold);
    L_Name_ = add_label(this, "L_Name", 16, 68);
    E_Name_ = new QLineEdit(this);
    E_Name_->setObjectName("E_Name");
    E_Name_->setGeometry(16, 86, 299, 22);
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setGeometry(136, 122, 85, 28);
    Btn_OK_->setDefault(true);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_Cancel_->setGeometry(230, 122, 85, 28);
    connect(Btn_OK_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(E_Name_, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[38]));
    L_Title_->setText(qs(t[39]));
    L_Title_->adjustSize();
    L_Name_->setText(qs(t[40]));
    L_Name_->adjustSize();
    Btn_OK_->setText(qs(t[41]));
    Btn_Cancel_->setText(qs(t[42]));
}

void TFNew_Project::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
