// The configurator: one main window over the session of this build's variant,
// with the executable's folder as program folder.

#include <QApplication>

#include "app/configurator.h"
#include "app/qt_text.h"
#include "app/session.h"

#ifndef BRAIDOR_PRODUCT_CODE
#define BRAIDOR_PRODUCT_CODE 9
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    braidor::app::Session session(BRAIDOR_PRODUCT_CODE,
                                  braidor::ui::to_utf8(QCoreApplication::applicationDirPath()));
    return braidor::ui::run_configurator(session);
}
