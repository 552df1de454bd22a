/*
 * Compares two configurations from the projects folder, or one configuration against its last
 * compiled bank files. On show, fill_sides lists the configurations in both boxes, with the
 * bank-files item added at the end of the right box, and compares at once. compare() runs the
 * project comparison and passes the result to show_differences, which fills DifferencesModel and
 * writes a coloured summary. show_fixed_sides sets fixed_sides_, so later shows neither refill nor
 * recompare.
 */
#include "app/compare_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "app/configurations.h"
#include "app/differences_model.h"
#include "app/messages.h"
#include "app/qt_text.h"
#include "app/window_look.h"
#include "app/window_size.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 780;
constexpr int kHeight = 560;
const QColor kEqual(0, 110, 0);
// The summary is drawn in kEqual when there are no differences and in kDiffer otherwise.
const QColor kDiffer(176, 0, 0);

}  // namespace

QString CompareWindow::bank_files_choice() { return QStringLiteral("(its last compiled bank files)"); }

CompareWindow::CompareWindow(app::Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("CompareWindow");
    setWindowTitle(QStringLiteral("Compare Configurations"));
    apply_window_look(this, kWidth, kHeight);
    add_software_code_label(this, session.variant().software_code, session.product_code() == 2004 ? 18 : 24);
    set_label_text(add_heading(this, 16, 52), "Compare Configurations");

    QLabel* left = add_label(this, "L_Left", 16, 86);
    set_label_text(left, "Left:");
    CB_Left_ = new QComboBox(this);
    // With a buddy set, the mnemonic that assign_mnemonics gives the label focuses the box.
    left->setBuddy(CB_Left_);
    CB_Left_->setObjectName("CB_Left");
    CB_Left_->setGeometry(60, 82, 250, 22);
    QLabel* right = add_label(this, "L_Right", 330, 86);
    set_label_text(right, "Right:");
    CB_Right_ = new QComboBox(this);
    right->setBuddy(CB_Right_);
    CB_Right_->setObjectName("CB_Right");
    CB_Right_->setGeometry(378, 82, 250, 22);
    Btn_Compare_ = new QPushButton(QStringLiteral("Compare"), this);
    Btn_Compare_->setObjectName("Btn_Compare");
    Btn_Compare_->setGeometry(646, 80, 118, 26);
    Btn_Compare_->setDefault(true);

    L_Result_ = add_label(this, "L_Result", 16, 116);
    // Widened to the full inner width so long summary texts have room; follow_window below keeps
    // it as wide as the window.
    L_Result_->setGeometry(16, 116, kWidth - 32, 20);
    QFont bold = L_Result_->font();
    bold.setBold(true);
    L_Result_->setFont(bold);

    differences_ = new DifferencesModel(this);
    TV_Differences_ = new QTreeView(this);
    TV_Differences_->setObjectName("TV_Differences");
    TV_Differences_->setGeometry(16, 142, kWidth - 32, 362);
    TV_Differences_->setRootIsDecorated(false);
    TV_Differences_->setItemsExpandable(false);
    TV_Differences_->setUniformRowHeights(true);
    TV_Differences_->setAlternatingRowColors(true);
    TV_Differences_->setModel(differences_);
    TV_Differences_->header()->setStretchLastSection(true);
    TV_Differences_->setColumnWidth(DifferencesModel::kName, 220);
    TV_Differences_->setColumnWidth(DifferencesModel::kRow, 130);
    TV_Differences_->setColumnWidth(DifferencesModel::kField, 130);
    TV_Differences_->setColumnWidth(DifferencesModel::kLeft, 130);

    Btn_Close_ = new QPushButton(QStringLiteral("Close"), this);
    Btn_Close_->setObjectName("Btn_Close");
    Btn_Close_->setGeometry(kWidth - 101, kHeight - 44, 85, 28);

    connect(Btn_Compare_, &QPushButton::clicked, this, &CompareWindow::compare);
    connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::reject);
    assign_mnemonics(this);
    // On resize, the table grows both ways, the summary grows in width, and Close keeps to the
    // bottom-right corner.
    follow_window(TV_Differences_, kGrow);
    follow_window(L_Result_, kGrowWide);
    follow_window(Btn_Close_, kMoveRight | kMoveDown);
}

void CompareWindow::showEvent(QShowEvent* event) {
    // Sizes the window through the session under the name "CompareWindow", with 780 by 560 given,
    // before the base class shows it.
    open_resizable(this, session_, "CompareWindow", {kWidth, kHeight});
    QDialog::showEvent(event);
    // Fixed sides keep the names and differences they were given.
    if (fixed_sides_) return;
    fill_sides();
    // With no configurations the left box is empty, so nothing is compared and no error box
    // appears on opening.
    if (!CB_Left_->currentText().isEmpty()) compare();
}

void CompareWindow::fill_sides() {
    // The open configuration on the left; on the right the first other one,
    // or the left's bank files when there is no other.
    const std::vector<std::string> names = app::list_configurations(session_.folders().projects);
    // The current choices are read before clearing, so a reopened window keeps them when they are
    // still listed.
    const QString left = CB_Left_->currentText();
    const QString right = CB_Right_->currentText();
    CB_Left_->clear();
    CB_Right_->clear();
    for (const std::string& name : names) {
        CB_Left_->addItem(qs(name));
        CB_Right_->addItem(qs(name));
    }
    CB_Right_->addItem(bank_files_choice());
    // The open configuration gives the starting left index, but an earlier left choice that still
    // exists wins.
    int chosen = app::preselected_configuration(names, session_.configuration_name());
    if (!left.isEmpty() && CB_Left_->findText(left) >= 0) chosen = CB_Left_->findText(left);
    CB_Left_->setCurrentIndex(chosen);
    // The right side keeps its earlier choice if it is still present. Otherwise it takes the first
    // configuration other than the left one, and failing that the bank-files item. With {A, B} and
    // A on the left, it picks B; with only {A}, it picks the bank-files item.
    int other = CB_Right_->findText(right);
    if (other < 0) {
        other = CB_Right_->count() - 1;
        for (int i = 0; i < CB_Right_->count() - 1; ++i)
            if (i != chosen) {
                other = i;
                break;
            }
    }
    CB_Right_->setCurrentIndex(other);
}

bool CompareWindow::compare() {
    const QString left = CB_Left_->currentText();
    const QString right = CB_Right_->currentText();
    // Both boxes are empty when the projects folder lists no configuration.
    if (left.isEmpty() || right.isEmpty()) {
        show_error(this, "Choose the two configurations to compare.");
        return false;
    }
    // Both the text and the last index must match, so a configuration listed under the same text
    // is not taken for the bank files.
    const bool bank_files = right == bank_files_choice() && CB_Right_->currentIndex() == CB_Right_->count() - 1;
    const std::filesystem::path projects = session_.folders().projects;
    // Each side is the projects folder joined with the UTF-8 form of the chosen name.
    const auto differences =
        bank_files ? project::compare_with_bank_files(session_.product_code(), projects / to_utf8(left))
                   : project::compare_configurations(session_.product_code(), projects / to_utf8(left),
                                                 projects / to_utf8(right));
    if (!differences) {
        // Clears the table so that earlier differences do not stay next to the failure text.
        differences_->set_differences({}, left, right);
        L_Result_->setText(QStringLiteral("They cannot be compared."));
        show_error(this, differences.failure().message);
        return false;
    }
    show_differences(left, right, bank_files, *differences);
    return true;
}

void CompareWindow::show_fixed_sides(const QString& left, const QString& right,
                                     const std::vector<project::ConfigDifference>& differences) {
    fixed_sides_ = true;
    // Each box holds only the given name and is disabled, so fill_sides and compare have nothing
    // to change.
    for (auto [box, name] : {std::pair{CB_Left_, left}, std::pair{CB_Right_, right}}) {
        box->clear();
        box->addItem(name);
        box->setEnabled(false);
    }
    Btn_Compare_->setEnabled(false);
    show_differences(left, right, false, differences);
}

void CompareWindow::show_differences(const QString& left, const QString& right, bool bank_files,
                                     const std::vector<project::ConfigDifference>& differences) {
    // The value columns carry the sides' names: the bank files hold the old
    // values, a compile now would write the new ones.
    differences_->set_differences(differences, bank_files ? QStringLiteral("Bank files of %1").arg(left) : left,
                                  bank_files ? QStringLiteral("A compile now") : right);

    QString text;
    // The count picks singular or plural: 1 gives "1 difference", 3 gives "3 differences".
    if (bank_files)
        text = differences.empty()
                   ? QStringLiteral("Equal: the bank files of %1 are what a compile would write now.").arg(left)
                   : QStringLiteral("The bank files of %1 are out of date: %2 %3 from what a compile would write now.")
                         .arg(left)
                         .arg(differences.size())
                         .arg(differences.size() == 1 ? "difference" : "differences");
    else
        text = differences.empty() ? QStringLiteral("Equal: %1 and %2 hold the same configuration.").arg(left, right)
                                   : QStringLiteral("%1 and %2 differ in %3 %4.")
                                         .arg(left, right)
                                         .arg(differences.size())
                                         .arg(differences.size() == 1 ? "place" : "places");
    L_Result_->setText(text);
    QPalette palette = L_Result_->palette();
    // WindowText is the colour role a QLabel draws its text with.
    palette.setColor(QPalette::WindowText, differences.empty() ? kEqual : kDiffer);
    L_Result_->setPalette(palette);
}

}  // namespace braidor::ui
