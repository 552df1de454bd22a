/*
 * Builds the "New Node ID" dialog at fixed positions, fills its texts from the session's table,
 * and checks the address the user types when OK is pressed. preset is meant to run before the
 * dialog is shown: it stores a pointer to the network the check runs against, so that network has
 * to outlive the OK click, and it keeps the copied node's address as the fallback handed to the
 * check. OK reads the ticked radio and both fields and passes them to check_new_node_id. A failure
 * shows its message and leaves the dialog open; a success goes into chosen() and accepts.
 */
#include "mbus/new_node_dialog.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"

namespace braidor::ui {

TFNewIDNode::TFNewIDNode(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("TFNewIDNode");
    apply_window_look(this, 360, 220);
    add_software_code_label(this, session.variant().software_code, 14);
    L_Title_ = add_heading(this, 16, 40);
    L_Select_ = add_label(this, "L_Select", 16, 68);
    RB_Primary_ = new QRadioButton(this);
    RB_Primary_->setObjectName("RB_Primary");
    RB_Primary_->setGeometry(16, 96, 170, 22);
    E_ID_Primary_ = new QLineEdit(this);
    E_ID_Primary_->setObjectName("E_ID_Primary");
    E_ID_Primary_->setGeometry(196, 96, 148, 22);
    RB_Secondary_ = new QRadioButton(this);
    RB_Secondary_->setObjectName("RB_Secondary");
    RB_Secondary_->setGeometry(16, 128, 170, 22);
    E_ID_Secondary_ = new QLineEdit(this);
    E_ID_Secondary_->setObjectName("E_ID_Secondary");
    E_ID_Secondary_->setGeometry(196, 128, 148, 22);
    // Primary is ticked until preset ticks the copied node's kind.
    RB_Primary_->setChecked(true);
    const DialogButtons buttons = add_ok_cancel(this, 344, 176);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    connect(Btn_OK_, &QPushButton::clicked, this, &TFNewIDNode::Btn_OKClick);
    Set_Lang();
}

void TFNewIDNode::showEvent(QShowEvent* event) {
    // The texts of the language in use, whenever it was chosen.
    Set_Lang();
    QDialog::showEvent(event);
}

void TFNewIDNode::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[800]));
    set_label_text(L_Title_, t[801]);
    set_label_text(L_Select_, t[804]);
    RB_Primary_->setText(label_caption(t[805]));
    RB_Secondary_->setText(label_caption(t[806]));
    Btn_OK_->setText(button_caption(t[802]));
    Btn_Cancel_->setText(button_caption(t[803]));
    // A longer caption of a language file moves its field right, and the
    // window grows to hold it.
    for (const auto& [radio, field] : {std::pair{RB_Primary_, E_ID_Primary_}, std::pair{RB_Secondary_, E_ID_Secondary_}}) {
        // Each radio keeps its 170-pixel layout width, or the caption's size hint when that is
        // wider.
        radio->resize(std::max(170, radio->sizeHint().width()), radio->height());
        keep_after_caption(radio, {field});
    }
    // With the built-in geometry a field's right() is 196 + 148 - 1 = 343, and 343 + 17 = 360, so
    // the window keeps its 360 width until a caption pushes a field right.
    grow_to_width(this, 360, std::max(E_ID_Primary_->geometry().right(), E_ID_Secondary_->geometry().right()) + 17,
                  {Btn_OK_, Btn_Cancel_});
    assign_mnemonics(this);
}

void TFNewIDNode::preset(const mbus::MeterNode& copied, const mbus::MeterNetwork& network) {
    Set_Lang();  // the language may have changed since the last paste
    network_ = &network;
    // Handed to the check on OK together with the typed texts.
    fallback_ = {copied.id_type, copied.id_primary, copied.id_secondary};
    (copied.id_type == mbus::AddressKind::secondary ? RB_Secondary_ : RB_Primary_)->setChecked(true);
    E_ID_Primary_->setText(QString::number(copied.id_primary));
    E_ID_Secondary_->setText(QString::number(copied.id_secondary));
}

void TFNewIDNode::Btn_OKClick() {
    // Used when preset was never called, so the check still has a network to compare against.
    static const mbus::MeterNetwork kEmpty;
    const auto kind = RB_Secondary_->isChecked() ? mbus::AddressKind::secondary : mbus::AddressKind::primary;
    const auto id = mbus::check_new_node_id(kind, to_utf8(E_ID_Primary_->text()), to_utf8(E_ID_Secondary_->text()),
                                            network_ ? *network_ : kEmpty, fallback_, session_.texts());
    if (!id) {
        // The dialog stays open so the user can correct the entry.
        show_error(this, id.failure().message);
        return;
    }
    chosen_ = *id;
    accept();
}

}  // namespace braidor::ui
