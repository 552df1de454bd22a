#include "app/configurator.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "app/main_window.h"

namespace braidor::ui {

int run_configurator(app::Session& session) {
    // Nothing is set on the application that Qt would append to window
    // titles: each window shows exactly its own title.
    TFBraidoreFirmWare main_window(session);
    main_window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, main_window.size(),
                                                QApplication::primaryScreen()->availableGeometry()));
    main_window.show();
    main_window.tell_start_refusal();
    return QApplication::exec();
}

}  // namespace braidor::ui
