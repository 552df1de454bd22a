#pragma once
// The main window's SNMP MIB step: the objects are read from the project's
// tables first, then a save dialog in the project folder, the overwrite
// question, and the MIB module written under the chosen name (".mib"
// appended where the name lacks it).

#include <QObject>

#include "app/session.h"
#include "descriptors/save_file_dialog.h"

class QWidget;

namespace braidor::ui {

class MibStep : public QObject {
    Q_OBJECT
public:
    MibStep(app::Session& session, QWidget* window);

    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }

    // Runs the step; failures are shown in a message box.
    void run();

private:
    app::Session& session_;
    QWidget* window_;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
};

}  // namespace braidor::ui
