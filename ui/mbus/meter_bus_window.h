#pragma once
// TFMeter_Bus: "M-Bus Network". The meters the converter polls and the
// values taken from each, with where each value lands in the data area, the
// bytes used, Import Network and Export Add Map. Every rule lives in core
// (mbus/network_*.h); the window binds its controls to them.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/session.h"
#include "descriptors/profinet_xml_step.h"
#include "mbus/network_budget.h"
#include "mbus/network_edit.h"
#include "mbus/network_map.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace braidor::ui {

class TFNewIDNode;
class UndoControls;

// Shows an open dialog; the chosen file, or nothing when the user cancels.
using OpenFileDialog =
    std::function<std::optional<std::filesystem::path>(QWidget* parent, const std::filesystem::path& folder,
                                                       const std::string& filter)>;
std::optional<std::filesystem::path> native_open_file_dialog(QWidget* parent, const std::filesystem::path& folder,
                                                             const std::string& filter);

class TFMeter_Bus : public QDialog {
    Q_OBJECT
public:
    explicit TFMeter_Bus(app::Session& session, QWidget* parent = nullptr);
    void Set_Lang();

    void set_open_dialog(OpenFileDialog dialog) { open_dialog_ = std::move(dialog); }
    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }

    const mbus::NetworkEditor& editor() const { return editor_; }
    const mbus::NetworkMap& data_map() const { return map_; }
    TFNewIDNode* new_node_window() const { return new_node_; }

    // Show: reads the parameter-file values and the network file again.
    void load();

    // Tree and popup actions, also reachable by their object names.
    void Copy_Variable();
    void Paste_Variable();
    void Copy_Node();
    void Paste_Node();
    void Delete_Items();
    void Move_Item(int step);
    void Enable_Item(bool enable);
    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z (outside the panel's entries, which keep
    // their own typing undo): the network's last step taken back or made
    // again, with the selection of its time.
    void Undo();
    void Redo();
    UndoControls* undo_controls() const { return undo_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void build_tree();
    void build_node_page(QWidget* page);
    void build_variable_page(QWidget* page);
    // Brings the tree up to the network: texts in place when only values
    // changed, else built anew.
    void rebuild_tree();
    bool tree_matches_network() const;
    void refresh_map();
    void select_in_tree();
    void TV_NetworkSelectionChanged();
    void show_selection();
    void update_variable_rows();
    void update_paste_actions();
    mbus::NodeFields node_fields_from_panel() const;
    mbus::VariableFields variable_fields_from_panel() const;
    void node_fields_to_panel(const mbus::NodeFields& f);
    void variable_fields_to_panel(const mbus::VariableFields& f);
    void Btn_NodeClick();
    void Btn_VariableClick();
    void Btn_OKClick();
    void Btn_ImportClick();
    void Btn_ExportClick();
    void Btn_SNMP_AccessClick();
    void after_change();

    app::Session& session_;
    mbus::NetworkEditor editor_;
    mbus::NetworkLimits limits_;
    mbus::NetworkMap map_;
    bool confirm_overwrite_ = false;
    std::string load_problems_;
    std::string overwrite_question_;
    bool updating_tree_ = false;
    struct VariableRow {
        QLabel* label;
        QWidget* field;
    };
    std::vector<VariableRow> variable_rows_;  // label and field, top to bottom
    OpenFileDialog open_dialog_ = native_open_file_dialog;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
    TFNewIDNode* new_node_;
    UndoControls* undo_ = nullptr;

    QLabel* L_Title_;
    QLabel* L_Bytes_Used_;
    QTreeWidget* TV_Network_;
    QTabWidget* PC_Panel_;
    QWidget* TS_Nodes_;
    QWidget* TS_Variables_;
    // Node page
    QCheckBox* CB_Enable_Node_;
    QLabel* L_Node_Desc_;
    QLineEdit* E_Node_Desc_;
    QRadioButton* RB_Primary_;
    QRadioButton* RB_Secondary_;
    QLineEdit* E_ID_Primary_;
    QLineEdit* E_ID_Secondary_;
    QCheckBox* CB_Node_State_;
    QCheckBox* CB_Ident_Num_;
    QLabel* L_Swap_IN_;
    QComboBox* CB_Swap_IN_;
    QCheckBox* CB_BCDtoINT_IN_;
    QCheckBox* CB_Send_SND_NKE_;
    QCheckBox* CB_Reset_App_;
    QLabel* L_Var_List_;
    QComboBox* CB_Var_List_;
    QLabel* L_Cut_After_;
    QComboBox* CB_Cut_After_;
    QLabel* L_Frames_;
    QPushButton* Btn_Node_;
    // Variable page
    QCheckBox* CB_Enable_Var_;
    QLabel* L_Var_Desc_;
    QLineEdit* E_Var_Desc_;
    QLabel* L_Type_;
    QComboBox* CB_Type_;
    QLabel* L_VIF_ASCII_;
    QLineEdit* E_VIF_ASCII_;
    QLabel* L_Fun_Field_;
    QComboBox* CB_Fun_Field_;
    QLabel* L_Dim_;
    QComboBox* CB_Dim_;
    QLabel* L_Length_;
    QLineEdit* E_Length_;
    QLabel* L_Unit_;
    QComboBox* CB_Unit_;
    QCheckBox* CB_Scale_;
    QLabel* L_StoNumber_;
    QLineEdit* E_StoNumber_;
    QLabel* L_Tariff_;
    QLineEdit* E_Tariff_;
    QLabel* L_VIFE_;
    QComboBox* CB_VIFE_;
    QCheckBox* CB_BCDtoINT_;
    QCheckBox* CB_SWAP_;
    QCheckBox* CB_TP_Mod_Regs_;
    QCheckBox* CB_ForceInteger32_;
    QCheckBox* CB_Conv_Float_;
    QLabel* L_Position_;
    QLineEdit* E_Position_;
    QLabel* L_Post_Operation_;
    QComboBox* CB_Post_Operation_;
    QPushButton* Btn_Variable_;
    // Bottom row
    QPushButton* Btn_Import_;
    QPushButton* Btn_Export_;
    QPushButton* Btn_SNMP_Access_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
