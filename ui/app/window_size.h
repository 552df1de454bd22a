#pragma once
// Windows that show a grid, a tree or a list grow with the user: they open at
// their own size or at the size they were last closed at (never smaller than
// their own size, never larger than the screen, never partly off it) and
// remember their size in the settings file when they close. On a screen
// smaller than its own size a window that lays itself out (the table
// windows, Scan & Decode) shrinks to fit; one whose controls follow it keeps
// its own size.

#include <QSize>
#include <string>

class QWidget;

namespace braidor::app {
class Session;
}

namespace braidor::ui {

// Lets `window` be enlarged from `least` (its own size) and gives it the
// remembered size under `name`; call it when the window is about to show
// (again). The first call also makes the window remember its size under
// `name` whenever it is hidden.
void open_resizable(QWidget* window, app::Session& session, const std::string& name, QSize least);

// How a control follows the window when it grows by (dx, dy): moved right
// and/or down, made wider and/or taller.
enum Follow : unsigned {
    kMoveRight = 1,
    kMoveDown = 2,
    kGrowWide = 4,
    kGrowTall = 8,
    kGrow = kGrowWide | kGrowTall,
};
// Call it once the control is placed for the window's present size.
void follow_window(QWidget* control, unsigned how);

// The room the screen of `window` gives to windows (the primary screen's
// before the window has one).
QRect screen_room(const QWidget* window);

}  // namespace braidor::ui
