// The configurator: one main window over the session of this build's variant,
// with the executable's folder as program folder, or the user's data folder
// when the executable's folder is not writable (an installed program).

#include <QApplication>
#include <QStandardPaths>

#include "app/configurator.h"
#include "app/program_folder.h"
#include "app/qt_text.h"
#include "app/session.h"

#ifndef BRAIDOR_PRODUCT_CODE
#define BRAIDOR_PRODUCT_CODE 9
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(braidor::app::kDataFolderName);
    const braidor::app::ProgramFolderChoice folder = braidor::app::choose_program_folder(
        braidor::ui::to_utf8(QCoreApplication::applicationDirPath()),
        braidor::ui::to_utf8(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    // The open configuration stays locked while it is open: a second
    // instance is told it is in use rather than editing it at the same time.
    braidor::app::Session session(BRAIDOR_PRODUCT_CODE, folder.folder, braidor::app::ConfigurationHold::while_active);
    return braidor::ui::run_configurator(session);
}
