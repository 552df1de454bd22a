#pragma once
// The main window's PROFINET XML step: the file-name window, a save dialog
// in the project folder, the overwrite question, then the GSDML file written
// under the composed name into the chosen folder.

#include <QObject>
#include <filesystem>
#include <string>

#include "app/session.h"
#include "descriptors/gsdml_file_name.h"
#include "descriptors/save_file_dialog.h"

class QWidget;

namespace braidor::ui {

class TFProfinetFileName;

class ProfinetXmlStep : public QObject {
    Q_OBJECT
public:
    // Created with the main window, at program start: start_date gives the
    // date part of the file name.
    ProfinetXmlStep(app::Session& session, QWidget* window,
                    descriptors::CalendarDate start_date = descriptors::local_today());

    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }
    TFProfinetFileName* file_name_window() const { return file_name_; }

    // Runs the step; failures are shown in a message box.
    void run();

private:
    app::Session& session_;
    QWidget* window_;
    TFProfinetFileName* file_name_;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
};

}  // namespace braidor::ui
