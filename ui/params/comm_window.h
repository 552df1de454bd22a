#pragma once
// TFParGen: the Set Communication window. One window for every product
// code: it builds its group boxes and rows from the row table in core, binds
// each control to a field of the variant's parameters, and leaves loading,
// defaults, checks and writing to core.

#include <QDialog>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/session.h"
#include "params/auto_byte_count.h"
#include "params/comm_window_geometry.h"
#include "params/comm_window_rows.h"
#include "params/parameter_history.h"
#include "params/parameter_set.h"
#include "params/poll_counts.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace braidor::ui {

class UndoControls;

class TFParGen : public QDialog {
    Q_OBJECT
public:
    explicit TFParGen(app::Session& session, QWidget* parent = nullptr);
    ~TFParGen() override;

    void Set_Lang();
    // The values that the controls hold now.
    const params::ParameterSet& values() const { return *values_; }
    bool Is_Change() const { return Is_Change_; }
    int Num_Modbus_Polls() const { return polls_.modbus; }
    int Num_CAN_Polls() const { return polls_.can; }
    bool group_expanded(params::GroupBox box) const { return !collapsed_.contains(box); }
    void collapse_group(params::GroupBox box, bool collapse);
    const params::ParameterHistory& history() const { return history_; }
    UndoControls* undo_controls() const { return undo_; }
    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z: the values before (after) the last
    // (next) change of a field, with the rows it showed, hid or filled.
    void Undo();
    void Redo();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        const params::CommRow* row = nullptr;
        params::GroupBox box = params::GroupBox::first;
        QWidget* holder = nullptr;
        QLabel* label = nullptr;
        QLabel* label2 = nullptr;
        QLineEdit* entry = nullptr;
        QComboBox* list = nullptr;
        QCheckBox* check = nullptr;
        std::array<QLineEdit*, 4> octets{};
        std::array<QLabel*, 3> dots{};
        QGroupBox* frame = nullptr;
        std::array<QRadioButton*, 2> radios{};
        QCheckBox* side = nullptr;
    };
    struct GroupWidgets {
        QGroupBox* box = nullptr;
        QToolButton* collapse = nullptr;
        QToolButton* expand = nullptr;
        std::vector<QLineEdit*> octets;  // in focus order for the "." jump
    };

    void set_tab_order();
    void build_row(RowWidgets& widgets, QWidget* group);
    void connect_row(RowWidgets& widgets);
    void FormShow();
    void keep_top_on_screen();
    void focus_first_field();
    void show_values();
    void show_row(const RowWidgets& widgets);
    void relayout();
    // The field changed (typing: in an entry, where going on typing extends
    // the step of the history).
    void changed(const std::string& key, bool typing = false);
    void show_history();
    void show_after_history(const params::ParameterSet* values);
    void Auto_Calc_Click(bool on);
    void Single_Slave_Click(bool on);
    void Btn_OKClick();
    void set_entry_limit(QLineEdit* entry, const std::string& key);
    params::NetworkByteCounter counter() const;

    app::Session& session_;
    std::optional<params::ParameterSet> values_;
    params::PollCounts polls_;
    bool Is_Change_ = false;
    params::ParameterHistory history_;
    UndoControls* undo_ = nullptr;
    std::set<params::GroupBox> collapsed_;
    std::vector<int> label_widths_;
    std::vector<int> control_widths_;

    QLabel* L_SW_Code_ = nullptr;
    QLabel* L_SW_Desc_ = nullptr;
    std::map<params::GroupBox, GroupWidgets> groups_;
    std::vector<RowWidgets> rows_;
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
};

}  // namespace braidor::ui
