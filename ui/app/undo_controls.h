#pragma once
// Undo and Redo in an editing window: Ctrl+Z undoes, Ctrl+Y and
// Ctrl+Shift+Z redo, and two small buttons (top right, no Tab stop) do the
// same; their tooltips name the step ("Undo Delete row 3 (Ctrl+Z)"). A
// window whose entries are its model (Set Communication) hands them over
// with take_keys_from, so that the keys undo the window's steps there too,
// not the entry's own typing.

#include <QObject>
#include <functional>
#include <string>

class QLineEdit;
class QToolButton;
class QWidget;

namespace braidor::ui {

class UndoControls : public QObject {
    Q_OBJECT
public:
    UndoControls(QWidget* window, std::function<void()> undo, std::function<void()> redo);

    // What Undo and Redo would do now ("" for nothing): enables the buttons
    // and sets their tooltips.
    void show_steps(const std::string& undo_text, const std::string& redo_text);
    // Places the two buttons with their right edge at `right`.
    void place(int right, int top);
    void take_keys_from(QLineEdit* entry);

    QToolButton* undo_button() const { return undo_button_; }
    QToolButton* redo_button() const { return redo_button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* undo_button_;
    QToolButton* redo_button_;
};

}  // namespace braidor::ui
