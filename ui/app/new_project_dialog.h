/*
 * Declares the dialog that creates a configuration in the session from the typed name; its control
 * pointers are filled by the constructor.
 */
#pragma once
// TFNew_Project: "Create New Configuration".

#include <QDialog>

#include "app/session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace braidor::ui {

class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(app::Session& session, QWidget* parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    app::Session& session_;
    QLabel* L_Title_;
    QLabel* L_Name_;
    QLineEdit* E_Name_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
