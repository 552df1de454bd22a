#pragma once
// A main-window step that writes a device description file: what the file
// needs is read first (a failure is shown before any file name is asked for),
// then a save dialog in the project folder, the overwrite question, and the
// file written under the chosen name (its suffix appended where the name
// lacks it). Success names the file written in a note that links to its
// folder. Each kind of file is one row.

#include <QObject>

#include <filesystem>

#include "app/session.h"
#include "common/result.h"
#include "descriptors/save_file_dialog.h"

class QWidget;

namespace braidor::ui {

struct DescriptionFileKind {
    const char* object_name;
    const char* filter;  // the save dialog's file type
    const char* suffix;
    int overwrite_question;  // UI text
    Status (*read)(const app::Session& session);
    std::filesystem::path (*target)(const std::filesystem::path& chosen_file);
    Status (*write)(const app::Session& session, const std::filesystem::path& target);
};

class DescriptionFileStep : public QObject {
    Q_OBJECT
public:
    void set_save_dialog(SaveFileDialog dialog) { save_dialog_ = std::move(dialog); }

    // Runs the step; failures are shown in a message box.
    void run();

protected:
    DescriptionFileStep(const DescriptionFileKind& kind, app::Session& session, QWidget* window);

private:
    const DescriptionFileKind& kind_;
    app::Session& session_;
    QWidget* window_;
    SaveFileDialog save_dialog_ = native_save_file_dialog;
};

}  // namespace braidor::ui
