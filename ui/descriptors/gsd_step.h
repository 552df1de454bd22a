#pragma once
// The main window's PROFIBUS GSD step: the byte counts are read from the
// parameter file first, then a save dialog in the project folder, the
// overwrite question, and the GSD file written under the chosen name (".gsd"
// appended where the name lacks it).

#include <QObject>

#include "app/session.h"
#include "descriptors/save_file_dialog.h"

class QWidget;

namespace braidor::ui {

class GsdStep : public QObject {
    Q_OBJECT
public:
    GsdStep(app::Session& session, QWidget* window);

    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }

    // Runs the step; failures are shown in a message box.
    void run();

private:
    app::Session& session_;
    QWidget* window_;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
};

}  // namespace braidor::ui
