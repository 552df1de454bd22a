#pragma once
// TFProfinetFileName: "PROFINET XML File Name". Shows the two fixed parts of
// the GSDML file name around the user's part and composes the name on OK.

#include <QDialog>
#include <string>

#include "app/session.h"
#include "descriptors/gsdml_file_name.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace braidor::ui {

class TFProfinetFileName : public QDialog {
    Q_OBJECT
public:
    // start_date: the day the program started, for the second fixed part.
    TFProfinetFileName(app::Session& session, descriptors::CalendarDate start_date, QWidget* parent = nullptr);
    void Set_Lang();

    // The name composed by the last OK.
    const std::string& composed_name() const { return composed_name_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    app::Session& session_;
    std::string first_part_;
    std::string second_part_;
    std::string composed_name_;
    QLabel* L_Title_;
    QLabel* L_Select_;
    QLabel* L_Fixed_Part_1_;
    QLabel* L_User_Part_;
    QLabel* L_Fixed_Part_2_;
    QLabel* L_Fixed_1_;
    QLineEdit* E_User_Part_;
    QLabel* L_Fixed_2_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
