// The configurator, with the executable's folder as program folder, or the
// user's data folder when the executable's folder is not writable (an
// installed program). It works for the converter model of `--product N`,
// else the one last used in that program folder, else the one the user
// chooses; the build's product code is the choice preselected.

#include <QApplication>
#include <QStandardPaths>

#include "app/configurator.h"
#include "app/program_folder.h"
#include "app/qt_text.h"

#ifndef BRAIDOR_PRODUCT_CODE
#define BRAIDOR_PRODUCT_CODE 9
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(braidor::app::kDataFolderName);
    const braidor::app::ProgramFolderChoice folder = braidor::app::choose_program_folder(
        braidor::ui::to_utf8(QCoreApplication::applicationDirPath()),
        braidor::ui::to_utf8(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) arguments.push_back(braidor::ui::to_utf8(argument));
    return braidor::ui::start_configurator(arguments, folder.folder, BRAIDOR_PRODUCT_CODE);
}
