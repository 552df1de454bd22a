#pragma once
// TFNewIDNode: "New Node ID". Asks the address under which a copied node is
// pasted into the M-Bus network.

#include <QDialog>

#include "app/session.h"
#include "mbus/network_edit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace braidor::ui {

class TFNewIDNode : public QDialog {
    Q_OBJECT
public:
    explicit TFNewIDNode(app::Session& session, QWidget* parent = nullptr);
    void Set_Lang();

    // Presets the fields from the copied node; the check runs against network.
    void preset(const mbus::MeterNode& copied, const mbus::MeterNetwork& network);
    // The address accepted by the last OK.
    const mbus::NewNodeId& chosen() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    app::Session& session_;
    const mbus::MeterNetwork* network_ = nullptr;
    mbus::NewNodeId fallback_;
    mbus::NewNodeId chosen_;
    QLabel* L_Title_;
    QLabel* L_Select_;
    QRadioButton* RB_Primary_;
    QRadioButton* RB_Secondary_;
    QLineEdit* E_ID_Primary_;
    QLineEdit* E_ID_Secondary_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
