/*
 * Runs an external program on a worker thread through std::async and keeps the GUI responsive
 * while waiting for it. One 50 ms timer drives two phases. First, a nested event loop that ignores
 * user input runs for up to kQuietStart, so a program that ends quickly finishes with no dialog
 * shown. If it is still running, the modal BusyDialog opens and the same timer refreshes its
 * elapsed-time text and closes it once the future is ready. The result is then taken from the
 * future.
 */
#include "update/updater_wait.h"

#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <future>

#include "app/qt_text.h"
#include "app/window_look.h"
#include "update/updater_launch.h"

namespace braidor::ui {
namespace {

// Neither Escape nor the close box ends the wait: the program runs on.
class BusyDialog final : public QDialog {
public:
    using QDialog::QDialog;
    // The empty override swallows Escape and close requests; only done() from the poll timer ends
    // exec().
    void reject() override {}
};

constexpr std::chrono::milliseconds kQuietStart{300};

}  // namespace

app::ProgramEnd await_program_with_busy_indicator(QWidget* parent, app::ProgramRunner& runner,
                                                   const app::ProgramStart& start,
                                                   std::chrono::milliseconds limit) {
    // runner is captured by reference. That is valid because this function does not return until
    // running.get() has the result.
    std::future<app::ProgramEnd> running =
        std::async(std::launch::async, [&runner, start, limit] { return runner.run(start, limit); });

    BusyDialog dialog(parent);
    dialog.setObjectName("UpdaterWait");
    dialog.setWindowTitle(qs(start.program.filename().string()));
    // These flags give a title bar without a close button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    apply_window_look(&dialog, 320, 90);
    QLabel* text = add_label(&dialog, "L_Wait", 16, 16);
    auto* busy = new QProgressBar(&dialog);
    busy->setObjectName("PB_Busy");
    busy->setGeometry(16, 50, 288, 18);
    busy->setRange(0, 0);  // no known end: a moving busy indicator
    busy->setTextVisible(false);

    const auto began = std::chrono::steady_clock::now();
    const auto show_elapsed = [&] {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
        set_label_text(text, update::updater_wait_text(start.program, elapsed));
    };
    const auto ended = [&] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    // A program that ends (or fails to start) at once never flashes the
    // indicator; the events are processed all the same.
    QEventLoop first_moments;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // For example, a program ending at 120 ms is seen by the tick near 150 ms; first_moments
        // quits and the dialog is never executed.
        if (ended() || std::chrono::steady_clock::now() - began >= kQuietStart) {
            first_moments.quit();
            if (ended()) dialog.done(QDialog::Accepted);
        }
        if (dialog.isVisible()) show_elapsed();
    });
    poll.start(50);
    first_moments.exec(QEventLoop::ExcludeUserInputEvents);
    // A program that ends between the quit and this check also skips the dialog.
    if (!ended()) {
        show_elapsed();
        dialog.exec();
    }
    poll.stop();
    return running.get();
}

}  // namespace braidor::ui
