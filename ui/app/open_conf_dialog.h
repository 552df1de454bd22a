#pragma once
// TFOpenConf: "Open Configuration".

#include <QDialog>
#include <string>

#include "app/session.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace braidor::ui {

class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(app::Session& session, QWidget* parent = nullptr);
    void Set_Lang();
    // The chosen configuration when the window closed with OK (may be empty).
    const std::string& choice() const { return choice_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    app::Session& session_;
    QLabel* L_Title_;
    QLabel* L_List_;
    QListWidget* LB_Conf_;
    QLabel* L_None_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
    std::string choice_;
};

}  // namespace braidor::ui
