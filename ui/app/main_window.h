#pragma once
// TFBraidoreFirmWare: the main window with the variant's step column.

#include <QWidget>
#include <functional>
#include <map>

#include "app/session.h"
#include "app/variant.h"

class QAction;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace braidor::ui {

class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;
class VersionChecker;
class TFParGen;

class TFBraidoreFirmWare : public QWidget {
    Q_OBJECT
public:
    explicit TFBraidoreFirmWare(app::Session& session, QWidget* parent = nullptr);
    ~TFBraidoreFirmWare() override;

    app::Session& session() { return session_; }
    QPushButton* step_button(app::Step step) const;

    // What a step button opens once its window exists; a step without an
    // action (or an empty one) says in a message box that it is not available yet.
    void set_step_action(app::Step step, std::function<void()> action);
    // What switches the configurator to another converter model (and opens
    // a configuration of it when the name is not empty); the Converter Model
    // entry of the Tools menu shows only once it is set.
    using ModelSwitch = std::function<void(int product_code, const std::string& configuration)>;
    void set_model_switch(ModelSwitch model_switch);

    void Set_Lang();
    // Applies the UI text table again to every window, after a language change.
    void Change_Language();
    int Select_Type();
    TFSoftOptions* soft_options() const { return soft_options_; }
    VersionChecker& update_checker() { return *update_checker_; }
    // Timer_Update runs exactly while Internet access and the update check are allowed.
    void enable_update_timer();
    void Select_Map_SNMP();
    // Says why the remembered configuration was not opened at start (another
    // instance has it open); nothing when it was.
    void tell_start_refusal();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_header();
    void build_steps();
    void Btn_SNMP_MIB_Click(QObject* sender);
    void Create_New_Project();
    void Open_Project();
    void Choose_Model();
    void run_step(app::Step step, const std::function<void()>& action);
    void Update_Device();
    void show_configuration();
    void refresh_snmp_steps();
    void FormClose();
    void Open_Options();
    void Timer_UpdateTimer();

    app::Session& session_;
    std::map<app::Step, QPushButton*> step_buttons_;
    std::map<app::Step, std::function<void()>> step_actions_;
    ModelSwitch model_switch_;
    QAction* Act_Converter_Model_ = nullptr;
    QLabel* L_SW_Code_ = nullptr;
    QLabel* L_SW_Desc_ = nullptr;
    QLabel* L_Begin_ = nullptr;
    QLabel* L_Name_Conf_ = nullptr;
    QLabel* L_Name_Conf_L2_ = nullptr;
    QLabel* LL_Update_ = nullptr;
    QLabel* L_Quorvane_ = nullptr;
    QLabel* L_Step_[10] = {};
    QToolButton* Btn_Info_ = nullptr;
    QToolButton* Btn_Opz_ = nullptr;
    QToolButton* Btn_Close_ = nullptr;
    QTimer* Timer_Update_ = nullptr;
    TFNew_Project* new_project_ = nullptr;
    TFOpenConf* open_conf_ = nullptr;
    TFSoftOptions* soft_options_ = nullptr;
    VersionChecker* update_checker_ = nullptr;
    TFParGen* par_gen_ = nullptr;
};

}  // namespace braidor::ui
