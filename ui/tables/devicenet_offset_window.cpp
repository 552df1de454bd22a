/*
 * Builds the dialog that lists the DeviceNet slaves in a read-only grid and, for the selected
 * slave, edits the offset text and mnemonic of each input and output byte on two tab pages. Each
 * show reloads offsets_, refills the slave grid with its signals blocked and fills the byte grids
 * for slave 0. Changing the current slave row first copies the byte grids back into the slave in
 * shown_slave_, then fills them from the new slave, so edits survive switching. OK commits any
 * open cell editor, copies the grids back, checks offsets_ and writes the offsets file before
 * accepting.
 */
#include "tables/devicenet_offset_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/window_look.h"
#include "app/window_size.h"

namespace braidor::ui {
namespace {

// Client size in pixels. The constructor computes its widget geometry from these, e.g. OK sits at
// x = 482 - 16 - 85 - 6 - 85 = 290.
constexpr int kWidth = 482;
constexpr int kHeight = 610;
// The only byte-grid column that OffsetDelegate gives an editor.
constexpr int kOffsetColumn = 1;

// The Offset column edits through a drop-down of "None", "0" ... size - 1.
class OffsetDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the window's offsets model, and output_ picks the output list or the
    // input list.
    OffsetDelegate(const tables::DeviceNetOffsets& offsets, bool output, QObject* parent)
        : QStyledItemDelegate(parent), offsets_(offsets), output_(output) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // Any other column gets a null editor, so no editor opens there.
        if (index.column() != kOffsetColumn) return nullptr;
        auto* combo = new QComboBox(parent);
        QStringList items;
        // The list is built from offsets_ each time an editor opens, so it follows whatever was
        // loaded last.
        for (const std::string& item : offsets_.offset_items(output_)) items << qs(item);
        combo->addItems(items);
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // If the cell's text is not in the list, findText gives -1. The editor then opens on the
        // first item.
        const int at = combo->findText(index.data().toString());
        combo->setCurrentIndex(at < 0 ? 0 : at);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Stores the chosen text, not its index. take_bytes later copies that text into the model.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const tables::DeviceNetOffsets& offsets_;
    bool output_;
};

// Creates an empty grid with the row header hidden, 20-pixel rows, whole-row selection and a last
// column that stretches to fill the width.
QTableWidget* make_grid(QWidget* parent, const char* name, int columns) {
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The arrows move between cells; Tab goes on to the next control.
    grid->setTabKeyNavigation(false);
    return grid;
}

// Columns at least as wide as given and as their titles (a language's
// longer titles widen them).
void fit_columns(QTableWidget* grid, std::initializer_list<int> widths) {
    // Only as many columns as widths are given get sized. With {60, 100, 100} on the four-column
    // slave grid, column 3 is left to the last-section stretch.
    int c = 0;
    for (const int width : widths) {
        const QTableWidgetItem* title = grid->horizontalHeaderItem(c);
        // Padding of 20 pixels around the title: a title 80 pixels wide needs 100, so a given
        // width of 60 becomes 100.
        const int needed = title ? grid->fontMetrics().horizontalAdvance(title->text()) + 20 : 0;
        grid->setColumnWidth(c++, std::max(width, needed));
    }
}

// Leaving out Qt::ItemIsEditable means no editor opens on this cell, whatever the edit triggers.
QTableWidgetItem* fixed_item(const std::string& text) {
    auto* item = new QTableWidgetItem(qs(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void fill_bytes(QTableWidget* grid, const tables::DeviceNetBytes& bytes) {
    // Clearing to zero rows first drops all old items before the new count is set.
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(bytes.offsets.size()));
    // offsets and mnemonics are read at the same index j, so mnemonics must be at least as long as
    // offsets.
    for (std::size_t j = 0; j < bytes.offsets.size(); ++j) {
        const int row = static_cast<int>(j);
        // Column 0 shows the byte's 0-based index and cannot be edited.
        grid->setItem(row, 0, fixed_item(std::to_string(j)));
        grid->setItem(row, 1, new QTableWidgetItem(qs(bytes.offsets[j])));
        grid->setItem(row, 2, new QTableWidgetItem(qs(bytes.mnemonics[j])));
    }
}

void take_bytes(const QTableWidget* grid, tables::DeviceNetBytes& bytes) {
    // Copies back at most min(offsets size, row count) rows. A grid with fewer rows leaves the
    // remaining bytes unchanged. Each row needs items in columns 1 and 2, which fill_bytes
    // creates.
    for (std::size_t j = 0; j < bytes.offsets.size() && static_cast<int>(j) < grid->rowCount(); ++j) {
        const int row = static_cast<int>(j);
        bytes.offsets[j] = to_utf8(grid->item(row, 1)->text());
        bytes.mnemonics[j] = to_utf8(grid->item(row, 2)->text());
    }
}

}  // namespace

// Places every widget at fixed pixels inside the kWidth by kHeight client area, registers how each
// one follows resizing, and finally fills all texts through Set_Lang.
DeviceNetOffsetWindow::DeviceNetOffsetWindow(app::Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName("TFDefOffset");
    add_software_code_label(this, session.variant().software_code, 14);
    L_SW_Desc_ = add_heading(this, 16, 40);
    L_Select_ = add_label(this, "L_Select", 16, 68);
    ACG_DN_Slaves_ = make_grid(this, "ACG_DN_Slaves", 4);
    // The slave list cannot be edited; it only chooses which slave the byte pages show.
    ACG_DN_Slaves_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ACG_DN_Slaves_->setGeometry(16, 88, kWidth - 32, 150);
    // The signal also fires when the cell moves within the same row. The shown_slave_ test limits
    // reloads to a real row change, and row -1 (no current cell) is ignored.
    connect(ACG_DN_Slaves_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row != shown_slave_) ACG_DN_SlavesClick(row);
    });
    L_Position_ = add_label(this, "L_Position", 16, 248);
    L_Note_ = add_label(this, "L_Note", 16, 268);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    // The tab pages run from y 292 to 48 pixels above the bottom edge: 610 - 292 - 48 = 270 pixels
    // tall.
    pages_->setGeometry(16, 292, kWidth - 32, kHeight - 292 - 48);
    ACG_Byte_IN_ = make_grid(pages_, "ACG_Byte_IN", 3);
    ACG_Byte_OUT_ = make_grid(pages_, "ACG_Byte_OUT", 3);
    // Each grid owns its delegate. false and true select the input and output offset lists.
    ACG_Byte_IN_->setItemDelegate(new OffsetDelegate(offsets_, false, ACG_Byte_IN_));
    ACG_Byte_OUT_->setItemDelegate(new OffsetDelegate(offsets_, true, ACG_Byte_OUT_));
    pages_->addTab(ACG_Byte_IN_, QString());
    pages_->addTab(ACG_Byte_OUT_, QString());
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    // OK and Cancel are each 85 wide with a 6-pixel gap, right-aligned 16 pixels from the edge and
    // 40 pixels up from the bottom.
    Btn_OK_->setGeometry(kWidth - 16 - 85 - 6 - 85, kHeight - 40, 85, 28);
    Btn_Cancel_->setGeometry(kWidth - 16 - 85, kHeight - 40, 85, 28);
    // No default button: Enter takes the value typed; on a button it presses it.
    connect(Btn_OK_, &QPushButton::clicked, this, &DeviceNetOffsetWindow::bitbtn1Click);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    apply_window_look(this, kWidth, kHeight);
    follow_window(ACG_DN_Slaves_, kGrowWide);
    follow_window(pages_, kGrow);
    for (QWidget* button : {Btn_OK_, Btn_Cancel_}) follow_window(button, kMoveRight | kMoveDown);
    Set_Lang();
}

// Reads every text by fixed index from the session's text table. It runs again on each show, so a
// language chosen later still takes effect.
void DeviceNetOffsetWindow::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[562]));
    set_label_text(L_SW_Desc_, t[563]);
    Btn_OK_->setText(button_caption(t[564]));
    Btn_Cancel_->setText(button_caption(t[565]));
    set_label_text(L_Select_, t[566]);
    set_label_text(L_Position_, t[567]);
    // The note quotes tables::kOffsetNone between two texts, so the word shown matches the
    // constant the model uses.
    set_label_text(L_Note_, t[568] + " \"" + tables::kOffsetNone + "\" " + t[569]);
    pages_->setTabText(0, qs(t[570]));
    pages_->setTabText(1, qs(t[571]));
    ACG_DN_Slaves_->setHorizontalHeaderLabels({qs(t[572]), qs(t[573]), qs(t[574]), qs(t[575])});
    ACG_Byte_IN_->setHorizontalHeaderLabels({qs(t[576]), qs(t[577]), qs(t[578])});
    ACG_Byte_OUT_->setHorizontalHeaderLabels({qs(t[579]), qs(t[580]), qs(t[581])});
    assign_mnemonics(this);
}

// The order matters. Texts come first, so the labels carry the current language. Then the width is
// computed from those labels, the window opens at that size, and FormShow reloads the data.
void DeviceNetOffsetWindow::showEvent(QShowEvent* event) {
    Set_Lang();
    // Wide enough for the notes of the language in use.
    int width = kWidth;
    // For example, a note at x 16 that is 500 wide needs 16 + 500 + 16 = 532 pixels, which beats
    // 482.
    for (const QLabel* note : {L_Select_, L_Position_, L_Note_}) width = std::max(width, note->x() + note->width() + 16);
    open_resizable(this, session_, "TFDefOffset", {width, kHeight});
    FormShow();
    QDialog::showEvent(event);
}

void DeviceNetOffsetWindow::FormShow() {
    // Reloads the model on every show. load returns problem texts rather than stopping, and they
    // are reported below.
    const std::vector<std::string> problems = offsets_.load(session_.files());
    // Reset before refilling, so Save_Data_ByteIN_ByteOUT cannot write a stale slave's grids into
    // the newly loaded model.
    shown_slave_ = -1;
    {
        // Blocks currentCellChanged while the rows are rebuilt and row 0 is selected, so
        // ACG_DN_SlavesClick does not run here. Update_Slave_DN(0) below fills the byte grids
        // instead.
        const QSignalBlocker block(ACG_DN_Slaves_);
        ACG_DN_Slaves_->setRowCount(0);
        ACG_DN_Slaves_->setRowCount(static_cast<int>(offsets_.slaves().size()));
        int row = 0;
        for (const tables::DeviceNetSlave& slave : offsets_.slaves()) {
            ACG_DN_Slaves_->setItem(row, 0, fixed_item(slave.id));
            ACG_DN_Slaves_->setItem(row, 1, fixed_item(std::to_string(slave.bytes_in)));
            ACG_DN_Slaves_->setItem(row, 2, fixed_item(std::to_string(slave.bytes_out)));
            ACG_DN_Slaves_->setItem(row, 3, fixed_item(slave.mnemonic));
            ++row;
        }
        fit_columns(ACG_DN_Slaves_, {60, 100, 100});
        if (row > 0) ACG_DN_Slaves_->setCurrentCell(0, 0);
    }
    pages_->setCurrentIndex(0);
    // With no slaves, both byte grids are emptied so nothing from an earlier showing stays
    // visible.
    if (offsets_.slaves().empty()) {
        ACG_Byte_IN_->setRowCount(0);
        ACG_Byte_OUT_->setRowCount(0);
    } else {
        Update_Slave_DN(0);
    }
    if (!problems.empty()) {
        std::string message;
        for (const std::string& problem : problems) message += (message.empty() ? "" : "\n") + problem;
        // The zero-delay timer shows the error after the window has appeared rather than inside
        // showEvent. The message joins the problems one per line.
        QTimer::singleShot(0, this, [this, message] { show_error(this, message); });
    }
}

void DeviceNetOffsetWindow::Save_Data_ByteIN_ByteOUT() {
    // Does nothing when no slave is shown or the index is outside the current list, e.g.
    // shown_slave_ -1 after loading no slaves.
    if (shown_slave_ < 0 || shown_slave_ >= static_cast<int>(offsets_.slaves().size())) return;
    tables::DeviceNetSlave& slave = offsets_.slaves()[static_cast<std::size_t>(shown_slave_)];
    take_bytes(ACG_Byte_IN_, slave.in);
    take_bytes(ACG_Byte_OUT_, slave.out);
}

// Expects a valid index. ACG_DN_SlavesClick checks it first, and FormShow passes 0 only when
// slaves exist.
void DeviceNetOffsetWindow::Update_Slave_DN(int slave) {
    shown_slave_ = slave;
    const tables::DeviceNetSlave& shown = offsets_.slaves()[static_cast<std::size_t>(slave)];
    fill_bytes(ACG_Byte_IN_, shown.in);
    fill_bytes(ACG_Byte_OUT_, shown.out);
    // Sizes the index and Offset columns; the Mnemonic column takes the stretch.
    for (QTableWidget* grid : {ACG_Byte_IN_, ACG_Byte_OUT_}) fit_columns(grid, {60, 110});
}

void DeviceNetOffsetWindow::ACG_DN_SlavesClick(int slave) {
    if (slave < 0 || slave >= static_cast<int>(offsets_.slaves().size())) return;
    // Saving before loading keeps the edits of the slave being left in offsets_.
    Save_Data_ByteIN_ByteOUT();
    Update_Slave_DN(slave);
}

void DeviceNetOffsetWindow::bitbtn1Click() {
    for (QTableWidget* grid : {ACG_Byte_IN_, ACG_Byte_OUT_})
        if (QWidget* editor = grid->focusWidget(); editor && editor != grid) grid->setFocus();
    Save_Data_ByteIN_ByteOUT();
    const Status checked = offsets_.check(session_.texts());
    // A failed check shows its message and leaves the dialog open with the edits intact.
    if (!checked) {
        show_error(this, checked.message());
        return;
    }
    const auto file = session_.files().path(app::ProjectFile::DNetMDefOff);
    // path gives an empty optional when no project folder is open. That case becomes failure -1
    // and follows the same error path as a failed write.
    const Status saved = file ? offsets_.save(*file) : Status(Failure{-1, "No project folder is open"});
    if (!saved) {
        show_error(this, saved.message());
        return;
    }
    // Runs only after a successful write, just before the dialog closes as accepted.
    record_saved(this, session_, "DeviceNet offsets");
    accept();
}

}  // namespace braidor::ui
