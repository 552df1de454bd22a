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
    L_Title_ = add_heading(this, 16, 52);
    L_List_ = add_label(this, "L_List", 16, 78);
    LB_Conf_ = new QListWidget(this);
    LB_Conf_->setObjectName("LB_Conf");
    LB_Conf_->setGeometry(16, 96, 345, 200);
    L_List_->setBuddy(LB_Conf_);
    // In place of an empty list, when the variant cannot create a configuration.
    L_None_ = add_label(this, "L_None", 20, 100);
    L_None_->setWordWrap(true);
    L_None_->setGeometry(20, 100, 337, 120);
    L_None_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    L_None_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_None_->hide();
    const DialogButtons buttons = add_ok_cancel(this, 361, 311);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    connect(Btn_OK_, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = LB_Conf_->currentItem();
        choice_ = item ? to_utf8(item->text()) : std::string();
        accept();
    });
    connect(LB_Conf_, &QListWidget::itemDoubleClicked, Btn_OK_, &QPushButton::click);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[46]));
    set_label_text(L_Title_, t[47]);
    set_label_text(L_List_, t[48]);
    Btn_OK_->setText(button_caption(t[49]));
    Btn_Cancel_->setText(button_caption(t[50]));
    assign_mnemonics(this);
}

void TFOpenConf::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
    LB_Conf_->clear();
    choice_.clear();
    const auto names = app::list_configurations(session_.folders().projects);
    for (const std::string& name : names) LB_Conf_->addItem(qs(name));
    const int selected = app::preselected_configuration(names, session_.configuration_name());
    if (selected >= 0) LB_Conf_->setCurrentRow(selected);
    const bool can_create = session_.variant().shows_step(app::Step::New);
    L_None_->setVisible(names.empty() && !can_create);
    if (L_None_->isVisible())
        L_None_->setText(qs(app::how_to_get_a_configuration(can_create, session_.folders().projects, session_.texts())));
}

}  // namespace braidor::ui
