#pragma once
// TFScanDecode: scans the M-Bus line behind the converter, shows every meter
// and decoded record in a tree with check boxes and writes the ticked ones
// into the project's M-Bus network file.

#include <QDialog>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "app/session.h"
#include "mbus/scan_driver.h"
#include "mbus/scan_engine.h"
#include "mbus/scan_result_file.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace braidor::ui {

class TFScanDecode : public QDialog {
    Q_OBJECT
public:
    // `pacing`: the converter's pauses unless a test or demo asks for others.
    TFScanDecode(app::Session& session, QWidget* parent = nullptr, mbus::ScanPacing pacing = {});
    ~TFScanDecode() override;
    void Set_Lang();

    enum class Look { idle, scanning, finished };
    Look look() const { return look_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Btn_Start_ScanClick();
    void Btn_Stop_ScanClick();
    void Btn_Abort_ScanClick();
    void Btn_New_ScanClick();
    void Btn_SaveClick();
    void Timer_ScanTimer();
    void set_look(Look look);
    void build_tree();
    void tree_item_changed(QTreeWidgetItem* item);
    void add_device_line(const std::string& line);
    std::filesystem::path network_file() const;

    app::Session& session_;
    std::unique_ptr<mbus::ScanDriver> driver_;
    Look look_ = Look::idle;
    std::mutex reports_mutex_;
    std::vector<mbus::ScanReport> reports_;  // from the scan thread, drained by the timer
    std::vector<mbus::TSlave_MBus> slaves_;  // the slave list after the scan
    std::vector<QTreeWidgetItem*> meter_items_;
    std::vector<std::vector<QTreeWidgetItem*>> record_items_;
    mbus::ScanResultOptions saved_options_;  // the options of the scan that ran

    QLabel* L_Title_;
    QWidget* Panel_Settings_;
    QLabel* L_Scan_By_;
    QComboBox* CB_Scan_By_;
    QLabel* L_From_;
    QSpinBox* E_From_;
    QLabel* L_To_;
    QSpinBox* E_To_;
    QLabel* L_Hardware_;
    QComboBox* CB_Hardware_;
    QLabel* L_IP_Address_;
    std::array<QLineEdit*, 4> E_IP_{};
    QLabel* L_Port_;
    QLineEdit* E_Port_;
    QLabel* L_Comm_;
    QLabel* L_Baudrate_;
    QComboBox* CB_Baudrate_;
    QLabel* L_Parity_;
    QComboBox* CB_Parity_;
    QLabel* L_Options_;
    QCheckBox* CB_App_Reset_;
    QLineEdit* E_App_Reset_Byte_;
    QCheckBox* CB_SND_NKE_;
    QLabel* L_Cut_After_;
    QLineEdit* E_Cut_After_;
    QCheckBox* CB_Fix_C_Field_;
    QComboBox* CB_Fix_C_Value_;
    QCheckBox* CB_BCD_;
    QCheckBox* CB_Remote_;
    QLabel* L_Timeout_Percent_;
    QSpinBox* E_Timeout_Percent_;
    QLabel* L_Timeout_Add_;
    QSpinBox* E_Timeout_Add_;
    QPushButton* Btn_Start_Scan_;
    QPushButton* Btn_Stop_Scan_;
    QPushButton* Btn_Abort_Scan_;
    QPushButton* Btn_New_Scan_;
    QPushButton* Btn_Save_;
    QWidget* Panel_Result_;
    QLabel* L_Result_;
    QLabel* L_Activity_;
    QListWidget* LB_Device_;
    QTreeWidget* TV_Slaves_;
    QTimer* Timer_Scan_;
};

}  // namespace braidor::ui
