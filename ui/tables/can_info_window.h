#pragma once
// TF_Rec_Info and TF_Sen_Info: the list of the frame list's Cob-IDs and,
// for the selected frame, where each of its eight data bytes goes in the
// converter's data area. Each showing reads the frame list and the info
// file again; OK checks and writes the info file; Cancel discards.

#include <QDialog>
#include <array>

#include "app/session.h"
#include "tables/can_frame_info.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace braidor::ui {

class UndoControls;

class CanInfoWindow : public QDialog {
    Q_OBJECT
public:
    CanInfoWindow(app::Session& session, tables::CanDirection direction, QWidget* parent = nullptr);

    tables::CanFrameInfo& info() { return info_; }
    QListWidget* frame_list() const { return ListBox1_; }
    QLineEdit* byte_edit(int k) const { return edits_[static_cast<std::size_t>(k - 1)]; }
    QLabel* not_in_use_mark(int k) const { return marks_[static_cast<std::size_t>(k - 1)]; }

    void Set_Lang();
    void bitbtn1Click();  // OK
    // Ctrl+Z, Ctrl+Y / Ctrl+Shift+Z (outside the byte entries, which keep
    // their own typing undo): the last byte taken back or set again, its
    // frame shown.
    void Undo();
    void Redo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ListBox1Click(int frame);
    // Takes the edit of byte k into the shown frame; false (after the
    // message, with the focus back in the edit) when it is refused.
    bool take_edit(int k);
    bool take_all_edits();
    int text(int receive_number) const;
    void show_history();
    void show_frame_of_step(std::optional<int> frame);

    app::Session& session_;
    tables::CanFrameInfo info_;
    int shown_frame_ = -1;
    bool taking_ = false;
    QLabel* L_SW_Desc_ = nullptr;
    QLabel* list_heading_ = nullptr;
    QLabel* bytes_heading_ = nullptr;
    QListWidget* ListBox1_ = nullptr;
    std::array<QWidget*, 8> panels_{};
    std::array<QLabel*, 8> captions_{};
    std::array<QLineEdit*, 8> edits_{};
    std::array<QLabel*, 8> area_labels_{};
    std::array<QLabel*, 8> marks_{};
    QPushButton* Btn_OK_ = nullptr;
    QPushButton* Btn_Cancel_ = nullptr;
    UndoControls* undo_ = nullptr;
};

}  // namespace braidor::ui
