/*
 * Runs the CAN frame information dialog for one direction: a list of frame Cob-IDs on the left and
 * eight byte panels on the right, filled from info_ for the selected frame. Each showing reloads
 * info_ from the project files and selects the first frame. Typed values go into info_ when an
 * entry finishes editing, before another frame is selected, and on OK. shown_frame_ is the frame
 * the panels show, or -1 when none is shown. OK takes every edit, checks, and writes the
 * direction's file before accepting.
 */
#include "tables/can_info_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "app/messages.h"
#include "app/qt_text.h"
#include "app/save_history.h"
#include "app/window_look.h"

namespace braidor::ui {
namespace {

constexpr int kWidth = 687;
constexpr int kHeight = 508;
constexpr int kPanelTop = 100;
// Panels are 34 px tall with a 6 px gap, so panel k starts at 100 + (k-1)*40 and panel 8 ends at
// 380 + 34 = 414.
constexpr int kPanelHeight = 40;

}  // namespace

CanInfoWindow::CanInfoWindow(app::Session& session, tables::CanDirection direction, QWidget* parent)
    : QDialog(parent), session_(session), info_(direction, session.product_code()) {
    setObjectName(direction == tables::CanDirection::receive ? "TF_Rec_Info" : "TF_Sen_Info");
    add_software_code_label(this, session.variant().software_code, 14);
    L_SW_Desc_ = add_heading(this, 16, 40);
    list_heading_ = add_label(this, "L_COB_ID", 16, 76);
    bytes_heading_ = add_label(this, "L_Bytes", 200, 76);
    ListBox1_ = new QListWidget(this);
    ListBox1_->setObjectName("ListBox1");
    // The height is 8*40 - 6 = 314, so the list ends at 414, level with the bottom of the eighth
    // panel.
    ListBox1_->setGeometry(16, kPanelTop, 168, 8 * kPanelHeight - 6);
    // A refused edit puts the selection back on shown_frame_, with signals blocked so this handler
    // does not run again. A row of -1 arrives when the list is cleared.
    connect(ListBox1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row == shown_frame_ || row < 0) return;
        if (!take_all_edits()) {
            const QSignalBlocker block(ListBox1_);
            ListBox1_->setCurrentRow(shown_frame_);
            return;
        }
        ListBox1Click(row);
    });
    for (int k = 1; k <= 8; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(k));
        // The starting width of 471 can grow in Set_Lang.
        panel->setGeometry(200, kPanelTop + (k - 1) * kPanelHeight, kWidth - 216, kPanelHeight - 6);
        captions_[i] = add_label(panel, "L_Byte", 4, 9);
        edits_[i] = new QLineEdit(panel);
        edits_[i]->setObjectName(QStringLiteral("Edit%1").arg(k));
        edits_[i]->setGeometry(220, 5, 70, 24);
        connect(edits_[i], &QLineEdit::editingFinished, this, [this, k] { take_edit(k); });
        area_labels_[i] = add_label(panel, "L_Area", 298, 9);
        marks_[i] = add_label(panel, "L_Not_In_Use", 380, 9);
        QPalette red = marks_[i]->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        marks_[i]->setPalette(red);
        panels_[i] = panel;
    }
    Btn_OK_ = new QPushButton(this);
    Btn_OK_->setObjectName("Btn_OK");
    Btn_Cancel_ = new QPushButton(this);
    Btn_Cancel_->setObjectName("Btn_Cancel");
    // Cancel sits 8 px from the right edge at x 594, and OK sits 6 px to its left at x 503.
    Btn_OK_->setGeometry(kWidth - 8 - 85 - 6 - 85, kHeight - 36, 85, 28);
    Btn_Cancel_->setGeometry(kWidth - 8 - 85, kHeight - 36, 85, 28);
    // No default button: Enter takes the value typed; on a button it presses it.
    connect(Btn_OK_, &QPushButton::clicked, this, &CanInfoWindow::bitbtn1Click);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    apply_window_look(this, kWidth, kHeight);
    Set_Lang();
}

// The send window's texts are 30 numbers after the receive window's.
int CanInfoWindow::text(int receive_number) const {
    // Example: receive text 337 becomes send text 367.
    return receive_number + (info_.direction() == tables::CanDirection::receive ? 0 : 30);
}

void CanInfoWindow::Set_Lang() {
    const app::UiTextTable& t = session_.texts();
    setWindowTitle(qs(t[text(337)]));
    set_label_text(L_SW_Desc_, t[text(338)]);
    Btn_OK_->setText(button_caption(t[text(339)]));
    Btn_Cancel_->setText(button_caption(t[text(340)]));
    set_label_text(list_heading_, t[text(341)]);
    set_label_text(bytes_heading_, t[text(342)]);
    const int code = session_.product_code();
    // For product codes 15 and 34, the area caption is text 878 (receive) or 879 (send) instead of
    // text(351).
    const bool snmp = code == 15 || code == 34;
    const int area_text = snmp ? (info_.direction() == tables::CanDirection::receive ? 878 : 879) : text(351);
    for (int k = 1; k <= 8; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        set_label_text(captions_[i], t[text(342 + k)]);
        set_label_text(area_labels_[i], t[area_text]);
        set_label_text(marks_[i], t[text(352)]);
        keep_after_caption(captions_[i], {edits_[i], area_labels_[i], marks_[i]});
    }
    // The panels, and the window, wide enough for a language's longer texts.
    int panel_width = kWidth - 216;
    // Example: a mark at x 380 with a size hint of 120 needs 508 px, which is more than 471. The
    // panels then become 508 wide and the window 724.
    for (const QLabel* mark : marks_) panel_width = std::max(panel_width, mark->x() + mark->sizeHint().width() + 8);
    for (QWidget* panel : panels_) panel->resize(panel_width, panel->height());
    grow_to_width(this, kWidth, 216 + panel_width, {Btn_OK_, Btn_Cancel_});
    assign_mnemonics(this);
}

void CanInfoWindow::showEvent(QShowEvent* event) {
    Set_Lang();
    FormShow();
    QDialog::showEvent(event);
}

void CanInfoWindow::FormShow() {
    // Load problems do not stop the showing; they are collected for one message.
    const std::vector<std::string> problems = info_.load(session_.files());
    // With no frame shown, take_edit accepts without taking anything, so stale entries are never
    // written into the fresh data.
    shown_frame_ = -1;
    {
        const QSignalBlocker block(ListBox1_);
        ListBox1_->clear();
        for (const tables::CanFrameBytes& frame : info_.frames()) ListBox1_->addItem(qs(frame.cob_id));
    }
    // With no frames, every panel is disabled and reads "none".
    if (info_.frames().empty()) {
        for (int k = 1; k <= 8; ++k) {
            panels_[static_cast<std::size_t>(k - 1)]->setEnabled(false);
            edits_[static_cast<std::size_t>(k - 1)]->setText("none");
        }
    } else {
        // Signals are blocked so that selecting row 0 does not try to take edits of a frame that
        // is no longer shown.
        const QSignalBlocker block(ListBox1_);
        ListBox1_->setCurrentRow(0);
        ListBox1Click(0);
    }
    if (!problems.empty()) {
        std::string message;
        for (const std::string& problem : problems) message += (message.empty() ? "" : "\n") + problem;
        // The message is deferred to the event loop because FormShow runs inside showEvent, before
        // the window is on screen.
        QTimer::singleShot(0, this, [this, message] { show_error(this, message); });
    }
}

void CanInfoWindow::ListBox1Click(int frame) {
    shown_frame_ = frame;
    for (int k = 1; k <= 8; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const bool used = info_.byte_in_use(frame, k);
        panels_[i]->setEnabled(used);
        marks_[i]->setVisible(!used);
        const QSignalBlocker block(edits_[i]);
        edits_[i]->setText(qs(info_.shown_text(frame, k)));
        // This clears the modified flag left over from the previous frame's typing.
        edits_[i]->setModified(false);
    }
}

bool CanInfoWindow::take_edit(int k) {
    // An edit is accepted untaken while a refusal is being shown, when no frame is shown, or when
    // byte k is unused in the frame.
    if (taking_ || shown_frame_ < 0 || !info_.byte_in_use(shown_frame_, k)) return true;
    QLineEdit* edit = byte_edit(k);
    const Status taken = info_.take_edit(shown_frame_, k, to_utf8(edit->text()), session_.texts());
    if (taken) {
        const QSignalBlocker block(edit);
        // The entry is rewritten in the form info_ shows for the stored value.
        edit->setText(qs(info_.shown_text(shown_frame_, k)));
        return true;
    }
    // taking_ stays set while the message box and the refocus run, so editingFinished signals
    // fired meanwhile return at once.
    taking_ = true;
    show_error(this, taken.message());
    edit->setFocus();
    edit->selectAll();
    taking_ = false;
    return false;
}

bool CanInfoWindow::take_all_edits() {
    for (int k = 1; k <= 8; ++k)
        if (!take_edit(k)) return false;
    return true;
}

void CanInfoWindow::bitbtn1Click() {
    if (!take_all_edits()) return;
    const Status checked = info_.check(session_.texts());
    if (!checked) {
        show_error(this, checked.message());
        return;
    }
    const bool receive = info_.direction() == tables::CanDirection::receive;
    const auto file = session_.files().path(receive ? app::ProjectFile::CanRecInfo : app::ProjectFile::CanSendInfo);
    // Without a project folder there is no path, and saving fails with a message.
    const Status saved = file ? info_.save(*file) : Status(Failure{-1, "No project folder is open"});
    if (!saved) {
        show_error(this, saved.message());
        return;
    }
    record_saved(this, session_, "CAN frame information");
    accept();
}

}  // namespace braidor::ui
