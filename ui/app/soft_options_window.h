/*
 * Declares the software options dialog. The constructor builds the tabs, showEvent loads the
 * settings into them, and OK writes them back. Language_In_Use gives the pick made in the dialog,
 * which until OK may differ from the stored setting. The two other accessors expose the update
 * checker and the Advance Functions window, which is null when the product hides that tab.
 */
#pragma once
// TFSoftOptions: "Software Options" - interface language, Internet access
// and the update check, grid options, and the Advance Functions window of
// the Modbus-master variants.

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/session.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace braidor::ui {

class TFAdvanceFunctions;
class VersionChecker;

class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    // change_language re-applies the UI texts to every window (the main
    // window's Change_Language); empty: only this window.
    TFSoftOptions(app::Session& session, QWidget* parent = nullptr, std::function<void()> change_language = {});
    ~TFSoftOptions() override;

    void Set_Lang();
    const std::string& Language_In_Use() const { return language_in_use_; }
    VersionChecker& version_checker() { return *checker_; }
    TFAdvanceFunctions* advance_functions() const { return advance_functions_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build_language_tab();
    QWidget* build_connection_tab();
    QWidget* build_advanced_tab();
    QWidget* build_software_settings_tab();
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    void Btn_NextClick(int step);
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();

    app::Session& session_;
    std::function<void()> change_language_;
    VersionChecker* checker_;
    TFAdvanceFunctions* advance_functions_ = nullptr;
    // Language file names in the order language_files returns them; LangClick indexes into this
    // list.
    std::vector<std::string> SL_Languages_;
    // The page of languages on show, counted from 1.
    int Show_Page_ = 1;
    std::string language_in_use_;

    QLabel* L_Title_;
    QTabWidget* PC_Options_;
    QWidget* TS_Language_;
    QWidget* TS_Connection_;
    QWidget* TS_Advanced_;
    QWidget* TS_Soft_Settings_;
    QLabel* L_Sel_Lang_;
    QLabel* L_Page_Lang_;
    // One flag and one name label per slot. The loops run to app::kLanguageSlots, which must not
    // exceed the six elements of these arrays.
    std::array<QLabel*, 6> I_L_{};
    std::array<QLabel*, 6> L_L_{};
    QPushButton* Btn_Prev_;
    QPushButton* Btn_Next_;
    QCheckBox* CB_En_Con_;
    QCheckBox* CB_Update_;
    QPushButton* Btn_Check_Update_;
    QLabel* LL_Check_Update_;
    QPushButton* Btn_Advance_Functions_ = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table_;
    QCheckBox* CB_DoubleClick_Auto_Size_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
