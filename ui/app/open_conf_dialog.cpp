#include "app/open_conf_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/configurations.h"
#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {

TFOpenConf::TFOpenConf(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TFOpenConf");
    apply_window_look(this, 377, 351);
    add_software_code_label(this, session.variant().software_code,
                            session.product_code() == 2004 ? 18 : 24);
    L_Title_ = add_label(this, "L_Title", 16, 52);
    QFont bold = L_Title_->font();
    bold.setBold(true);
    L_Title_->setFont(bold);
    L_List_ = add_label(this, "L_List", 16, 78);
    LB_Conf_ = new QListWidget(this);
    LB_Conf_->setObjectName("LB_Conf");
    LB_Conf_->setGeometry(16, 96, 345, 200);
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_OK_->setGeometry(182, 311, 85, 28);
    Btn_OK_->setDefault(true);
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    Btn_Cancel_->setGeometry(276, 311, 85, 28);
    connect(Btn_OK_, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = LB_Conf_->currentItem();
        choice_ = item ? to_utf8(item->text()) : std::string();
        accept();
    });
    connect(LB_Conf_, &QListWidget::itemDoubleClicked, Btn_OK_, &QPushButton::click);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[46]));
    L_Title_->setText(qs(t[47]));
    L_Title_->adjustSize();
    L_List_->setText(qs(t[48]));
    L_List_->adjustSize();
    Btn_OK_->setText(qs(t[49]));
    Btn_Cancel_->setText(qs(t[50]));
}

void TFOpenConf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    LB_Conf_->clear();
    choice_.clear();
    const auto names = app::list_configurations(session_.folders().projects);
    for (const std::string& name : names) LB_Conf_->addItem(qs(name));
    const int selected = app::preselected_configuration(names, session_.configuration_name());
    if (selected >= 0) LB_Conf_->setCurrentRow(selected);
}

}  // namespace braidor::ui
