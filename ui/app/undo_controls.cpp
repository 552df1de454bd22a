/*
 * Ties a window's undo and redo callbacks to two tool buttons and to three key combinations, and
 * keeps the buttons' state and tooltips matched to the step texts passed to show_steps. The
 * constructor builds both buttons disabled, then calls show_steps with empty texts so that the
 * tooltips are set from the start. place positions the buttons and is called by the window once it
 * knows its width. take_keys_from installs this object as an event filter on a line edit, so those
 * combinations bypass the entry and act on the window's steps.
 */
#include "app/undo_controls.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include "app/qt_text.h"

namespace braidor::ui {
namespace {

constexpr int kButtonSize = 24;

// Only the first key of each sequence is compared, and the three sequences must match those bound
// in the constructor; a combination filtered here but not bound would reach neither the entry nor
// a shortcut.
bool is_undo_or_redo(const QKeyEvent* key) {
    const QKeyCombination combination = key->keyCombination();
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (sequence[0] == combination) return true;
    return false;
}

QToolButton* make_button(QWidget* window, const char* name, QStyle::StandardPixmap icon,
                         const std::function<void()>& run) {
    auto* button = new QToolButton(window);
    button->setObjectName(name);
    button->setIcon(window->style()->standardIcon(icon));
    button->setAutoRaise(true);
    // NoFocus keeps the buttons out of the Tab order, so they are reached only by mouse or by the
    // shortcuts.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(false);
    button->resize(kButtonSize, kButtonSize);
    // The window is the connection's context, so the callback is dropped once the window is
    // destroyed.
    QObject::connect(button, &QToolButton::clicked, window, run);
    return button;
}

}  // namespace

UndoControls::UndoControls(QWidget* window, std::function<void()> undo, std::function<void()> redo)
    : QObject(window),
      undo_button_(make_button(window, "Btn_Undo", QStyle::SP_ArrowBack, undo)),
      redo_button_(make_button(window, "Btn_Redo", QStyle::SP_ArrowForward, redo)) {
    const auto bind = [window](QKeySequence keys, const std::function<void()>& run) {
        auto* shortcut = new QShortcut(keys, window);
        // WindowShortcut lets the key fire while any widget of the window has focus, not only the
        // buttons.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, run);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Z), undo);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Y), redo);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), redo);
    show_steps({}, {});
}

void UndoControls::show_steps(const std::string& undo_text, const std::string& redo_text) {
    undo_button_->setEnabled(!undo_text.empty());
    redo_button_->setEnabled(!redo_text.empty());
    undo_button_->setToolTip(undo_text.empty() ? QStringLiteral("Nothing to undo")
                                               : qs("Undo " + undo_text) + QStringLiteral(" (Ctrl+Z)"));
    redo_button_->setToolTip(redo_text.empty() ? QStringLiteral("Nothing to redo")
                                               : qs("Redo " + redo_text) + QStringLiteral(" (Ctrl+Y)"));
}

void UndoControls::place(int right, int top) {
    redo_button_->move(right - kButtonSize, top);
    // With right 400, redo spans x 376 to 400 and undo starts at 400 - 48 - 2 = 350, ending at
    // 374, which leaves a 2-pixel gap.
    undo_button_->move(right - 2 * kButtonSize - 2, top);
}

void UndoControls::take_keys_from(QLineEdit* entry) { entry->installEventFilter(this); }

bool UndoControls::eventFilter(QObject* watched, QEvent* event) {
    // Left unaccepted, the keys go on to the window's shortcuts instead of
    // the entry's own undo.
    if (event->type() == QEvent::ShortcutOverride && is_undo_or_redo(static_cast<QKeyEvent*>(event))) return true;
    // Should the key still arrive as a plain key press, it is dropped as well, so the entry never
    // runs its own undo or redo.
    if (event->type() == QEvent::KeyPress && is_undo_or_redo(static_cast<QKeyEvent*>(event))) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace braidor::ui
