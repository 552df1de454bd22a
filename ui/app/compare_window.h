#pragma once
// Two configurations side by side, or a configuration against its last
// compiled bank files: a table of the differences by name, with the left and
// the right value; "equal" said plainly when there are none.

#include <QDialog>
#include <vector>

#include "project/config_diff.h"
#include "app/session.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;

namespace braidor::ui {

class DifferencesModel;

class CompareWindow : public QDialog {
    Q_OBJECT
public:
    explicit CompareWindow(app::Session& session, QWidget* parent = nullptr);

    // The right side's item that stands for the left configuration's bank files.
    static QString bank_files_choice();

    // Compares what the two sides name; false (with a message box) when
    // they cannot be compared.
    bool compare();
    // Shows differences between two named sides (for an opening with a
    // comparison at hand, and for the benchmarks).
    void show_differences(const QString& left, const QString& right, bool bank_files,
                          const std::vector<project::ConfigDifference>& differences);
    // Shows a comparison made elsewhere (two versions of a history): the
    // sides are fixed to the two names and Compare is off.
    void show_fixed_sides(const QString& left, const QString& right,
                          const std::vector<project::ConfigDifference>& differences);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill_sides();

    app::Session& session_;
    QComboBox* CB_Left_;
    QComboBox* CB_Right_;
    QPushButton* Btn_Compare_;
    QLabel* L_Result_;
    DifferencesModel* differences_;
    QTreeView* TV_Differences_;
    QPushButton* Btn_Close_;
    bool fixed_sides_ = false;
};

}  // namespace braidor::ui
