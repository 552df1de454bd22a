// Starts the configurator the way the program does, on the X11 display of the
// environment (run it under xvfb-run), opens the windows of a first start and
// prints, for each, the title that the X server holds (_NET_WM_NAME):
//   braidor_x11_titles --product 9
// One line per window: its object name (class name for a message box), a tab,
// the title.

#include <QApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

#include "app/configurator.h"
#include "app/session.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace {
using braidor::test::child;
using braidor::test::on_next_modal;

// Interns an atom by name. The second argument, 0, lets the server create the atom if it does not
// exist yet. A missing reply gives XCB_ATOM_NONE. The reply comes from malloc, so std::free
// releases it, and free on null does nothing.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

// Asks the server for _NET_WM_NAME typed as UTF8_STRING, reading at most 4096 32-bit units.
// Instead of a title it returns a bracketed placeholder when the display is not X11 or the window
// has no such property.
std::string x11_title(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return "<not an X11 display>";
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()),
                                         atom(connection, "_NET_WM_NAME"), atom(connection, "UTF8_STRING"), 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string title = "<no _NET_WM_NAME>";
    // A reply whose type is XCB_ATOM_NONE means the property does not exist on the window, so the
    // placeholder is kept.
    if (reply != nullptr && reply->type != XCB_ATOM_NONE)
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

// A window that never gets exposed is still reported, with the notice on stderr. Without an object
// name, the class name is printed instead, as for a QMessageBox.
void report(QWidget* window) {
    if (!QTest::qWaitForWindowExposed(window)) std::fprintf(stderr, "window not exposed\n");
    const QString name = window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName();
    std::printf("%s\t%s\n", qPrintable(name), x11_title(window).c_str());
    // The flush is needed because the watchdog and the missing-window path leave through
    // std::_Exit, which does not flush stdio buffers. Without it, lines already printed could be
    // lost.
    std::fflush(stdout);
}

// Reports the main window, then opens three dialogs in turn and reports each. Every handler is set
// up before the click that brings its window up. The first dialog is also given an empty name: its
// OK click raises a message box, which the nested handler reports and dismisses. The dialog is
// then cancelled. The main window is closed last, which lets run_configurator return.
void open_each_window(QWidget* main_window) {
    report(main_window);
    on_next_modal([](QWidget* dialog) {
        report(dialog);
        on_next_modal([](QWidget* box) {
            report(box);
            // Dismisses the box with the first button in its buttons() list.
            qobject_cast<QMessageBox*>(box)->buttons().front()->click();
        });
        child<QPushButton>(dialog, "Btn_OK")->click();  // an empty name is refused
        child<QPushButton>(dialog, "Btn_Cancel")->click();
    });
    child<QPushButton>(main_window, "Btn_New")->click();
    on_next_modal([](QWidget* dialog) {
        report(dialog);
        child<QPushButton>(dialog, "Btn_Cancel")->click();
    });
    child<QPushButton>(main_window, "Btn_Open")->click();
    on_next_modal([](QWidget* dialog) {
        report(dialog);
        child<QPushButton>(dialog, "Btn_OK")->click();
    });
    child<QToolButton>(main_window, "Btn_Info")->click();
    main_window->close();
}

}  // namespace

// Arguments are read in pairs, so a trailing lone argument is ignored. std::atoi turns a
// non-numeric product into 0.
int main(int argc, char** argv) {
    int product_code = 9;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--product") product_code = std::atoi(argv[i + 1]);
    braidor::test::test_application();
    braidor::test::ScratchDir home;
    braidor::app::Session session(product_code, home.path());
    // Watchdog: if the windows are not all closed within 30 s, the process ends with status 3.
    QTimer::singleShot(30000, [] {
        std::fprintf(stderr, "gave up after 30 s\n");
        std::_Exit(3);
    });
    // A zero-delay timer fires only once run_configurator's event loop is running, by which time
    // the main window should be shown. If no visible TFBraidoreFirmWare window exists, the process
    // exits with status 2.
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "TFBraidoreFirmWare" && window->isVisible()) return open_each_window(window);
        std::fprintf(stderr, "no main window\n");
        std::_Exit(2);
    });
    return braidor::ui::run_configurator(session);
}
