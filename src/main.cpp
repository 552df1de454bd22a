// The configurator: one main window over the session of this build's variant.

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "app/main_window.h"
#include "app/qt_text.h"
#include "app/session.h"

#ifndef BRAIDOR_PRODUCT_CODE
#define BRAIDOR_PRODUCT_CODE 9
#endif

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    braidor::app::Session session(BRAIDOR_PRODUCT_CODE,
                                  braidor::ui::to_utf8(QCoreApplication::applicationDirPath()));
    QApplication::setApplicationDisplayName(braidor::ui::qs(session.variant().software_code));
    braidor::ui::TFBraidoreFirmWare main_window(session);
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main_window.size(),
                                                application.primaryScreen()->availableGeometry()));
    main_window.show();
    return application.exec();
}
