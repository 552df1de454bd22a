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
    // Each entry's text is the name; these roles hold its model as listed
    // beside it ("TK-3130 (PROFINET / Serial)") and whether that is another
    // model than the running one.
    static constexpr int kModelRole = Qt::UserRole + 1;
    static constexpr int kOtherModelRole = Qt::UserRole + 2;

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
