#pragma once
// The main window's EDS File step: the PDO and SDO server tables are read
// first, then a save dialog in the project folder, the overwrite question,
// and the EDS file written under the chosen name (".eds" appended where the
// name lacks it). Success shows nothing.

#include <QObject>

#include "app/session.h"
#include "descriptors/save_file_dialog.h"

class QWidget;

namespace braidor::ui {

class EdsStep : public QObject {
    Q_OBJECT
public:
    EdsStep(app::Session& session, QWidget* window);

    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }

    // Runs the step; failures are shown in a message box.
    void run();

private:
    app::Session& session_;
    QWidget* window_;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
};

}  // namespace braidor::ui
