// Starts the configurator the way the program does, in a fresh program
// folder whose settings remember the converter model (so no model is asked
// for), and once its main window has been painted for the first time prints
// "painted <resident memory in kB>" and ends. The startup benchmark times it
// from its start to that line:
//   braidor_startup_probe [--product N]

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/configurator.h"
#include "app/qt_text.h"
#include "app/configurations.h"
#include "app/settings.h"

namespace {

long resident_kb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Reports once, right after the main window's first paint event is done.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->objectName() == "TFBraidoreFirmWare") {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", resident_kb());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int product_code = 9;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--product") product_code = std::atoi(argv[i + 1]);
    QTemporaryDir home;
    const std::filesystem::path folder = braidor::ui::to_utf8(home.path());
    braidor::app::Settings remembered;
    remembered.product_code = product_code;
    if (!braidor::app::save_settings(remembered, braidor::app::ProgramFolders::under(folder).settings_file())) return 1;
    FirstPaint first_paint;
    application.installEventFilter(&first_paint);
    return braidor::ui::start_configurator({}, folder, 9);
}
