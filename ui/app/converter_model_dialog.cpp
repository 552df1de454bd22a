/*
 * Lists every product code from app::product_codes with its variant's texts, filters the list with
 * a text field, and reports the chosen code. The rows live in a QStandardItemModel, and every cell
 * carries its code under kCodeRole. The table shows them through a QSortFilterProxyModel, so
 * choice() can read the code from any current proxy index without mapping it back. Preselection,
 * filter changes and row changes keep OK enabled only while a row is current.
 */
#include "app/converter_model_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include "app/qt_text.h"
#include "app/variant.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 664;
constexpr int kHeight = 452;
// A custom role above Qt::UserRole that holds the product code on each cell of a row.
constexpr int kCodeRole = Qt::UserRole + 1;

struct ColumnInfo {
    const char* title;
    int width;
};
// Titles and widths in the same order as the four cells built for each row below.
constexpr ColumnInfo kColumns[] = {{"Code", 48}, {"Software code", 118}, {"Description", 262}, {"Title", 170}};

}  // namespace

TFConverterModel::TFConverterModel(int preselected, QWidget* parent) : QDialog(parent) {
    setObjectName("TFConverterModel");
    setWindowTitle(QStringLiteral("Converter Model"));
    apply_window_look(this, kWidth, kHeight);
    set_label_text(add_heading(this, 16, 14), "Choose the converter model to configure");

    models_ = new QStandardItemModel(0, static_cast<int>(std::size(kColumns)), this);
    for (int c = 0; c < models_->columnCount(); ++c)
        models_->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(kColumns[c].title));
    for (const int code : app::product_codes()) {
        const app::Variant variant = app::variant_for(code);
        const std::string code_text = std::to_string(code);
        QList<QStandardItem*> row;
        for (const std::string_view text : {std::string_view(code_text), variant.software_code,
                                            variant.description, variant.title_name}) {
            auto* item = new QStandardItem(qs(text));
            item->setEditable(false);
            // The code is stored on every cell, so whichever column is current yields it.
            item->setData(code, kCodeRole);
            row << item;
        }
        models_->appendRow(row);
    }
    shown_ = new QSortFilterProxyModel(this);
    shown_->setSourceModel(models_);
    // Column -1 makes the filter match text in any column; matching ignores case.
    shown_->setFilterKeyColumn(-1);
    shown_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    L_Filter_ = add_label(this, "L_Filter", 16, 44);
    E_Filter_ = new QLineEdit(this);
    E_Filter_->setObjectName("E_Filter");
    E_Filter_->setGeometry(16, 62, kWidth - 32, 22);
    E_Filter_->setClearButtonEnabled(true);
    // Lets eventFilter pass the navigation keys on to the table.
    E_Filter_->installEventFilter(this);
    L_Filter_->setBuddy(E_Filter_);
    L_Filter_->setText(QStringLiteral("Filter (product code, software code, description or title):"));

    TV_Models_ = new QTableView(this);
    TV_Models_->setObjectName("TV_Models");
    // The table fills the space between the filter field and the buttons.
    TV_Models_->setGeometry(16, 94, kWidth - 32, kHeight - 94 - 54);
    TV_Models_->setModel(shown_);
    TV_Models_->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV_Models_->setSelectionMode(QAbstractItemView::SingleSelection);
    TV_Models_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of moving across cells, in keeping with the tab order set
    // below.
    TV_Models_->setTabKeyNavigation(false);
    TV_Models_->verticalHeader()->hide();
    TV_Models_->verticalHeader()->setDefaultSectionSize(20);
    TV_Models_->horizontalHeader()->setStretchLastSection(true);
    TV_Models_->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < models_->columnCount(); ++c) TV_Models_->setColumnWidth(c, kColumns[c].width);

    const DialogButtons buttons = add_ok_cancel(this, kWidth - 16, kHeight - 40);
    Btn_OK_ = buttons.ok;
    Btn_Cancel_ = buttons.cancel;
    Btn_OK_->setText(QStringLiteral("OK"));
    Btn_Cancel_->setText(QStringLiteral("Cancel"));
    connect(Btn_OK_, &QPushButton::clicked, this, [this] {
        // OK accepts only when a row is current; otherwise the click does nothing.
        if (choice() >= 0) accept();
    });
    // A double-click goes through OK's click, so the same check applies.
    connect(TV_Models_, &QTableView::doubleClicked, Btn_OK_, &QPushButton::click);
    connect(E_Filter_, &QLineEdit::textChanged, this, &TFConverterModel::filter_changed);
    connect(TV_Models_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Btn_OK_->setEnabled(choice() >= 0); });
    setTabOrder(E_Filter_, TV_Models_);
    setTabOrder(TV_Models_, Btn_OK_);
    setTabOrder(Btn_OK_, Btn_Cancel_);
    assign_mnemonics(this);
    L_Filter_->adjustSize();
    select_code(preselected);
    E_Filter_->setFocus();
}

int TFConverterModel::choice() const {
    const QModelIndex current = TV_Models_->currentIndex();
    // Returns -1 when no row is current, as when the filter matches nothing.
    return current.isValid() ? current.data(kCodeRole).toInt() : -1;
}

void TFConverterModel::select_code(int product_code) {
    // Searches the proxy, so only rows the filter keeps can be selected.
    for (int row = 0; row < shown_->rowCount(); ++row) {
        const QModelIndex index = shown_->index(row, 0);
        if (index.data(kCodeRole).toInt() != product_code) continue;
        TV_Models_->setCurrentIndex(index);
        TV_Models_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return;
    }
    // Falls back to the first shown row when the code is not among them; OK then follows whatever
    // row is current.
    if (shown_->rowCount() > 0) TV_Models_->setCurrentIndex(shown_->index(0, 0));
    Btn_OK_->setEnabled(choice() >= 0);
}

void TFConverterModel::filter_changed(const QString& text) {
    // The chosen row stays chosen while the filter keeps it, else the first shown row.
    const int chosen = choice();
    // Trimmed so that stray spaces hide no rows; the text is matched as a fixed string, not a
    // pattern.
    shown_->setFilterFixedString(text.trimmed());
    // The choice was read before filtering, because the filter can remove the current row.
    select_code(chosen);
}

bool TFConverterModel::eventFilter(QObject* watched, QEvent* event) {
    // Up, Down, Page Up and Page Down in the filter move through the rows, so
    // that typing and choosing need no change of focus.
    if (watched == E_Filter_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // Forwarded without modifiers, so Shift+Down arrives at the table as a plain Down;
            // returning true keeps the line edit from handling the key as well.
            QKeyEvent forwarded(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(TV_Models_, &forwarded);
            return true;
        }
    }
    // Other keys and other watched objects are handled as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace braidor::ui
