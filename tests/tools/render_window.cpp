// Renders one window of one product code offscreen to a PNG file, so that a
// person can look at it without a display:
//   braidor_render --product 9 --window main --out main-9.png [--home DIR]
// Windows: main, new, open, about, update (TFBootTCP page 1), update-options (page 2).

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/session.h"
#include "update/boot_tcp_window.h"
#include <QPushButton>
#include "support/test_support.h"
#include "ui/ui_test_support.h"

int main(int argc, char** argv) {
    int product_code = 9;
    std::string window = "main";
    std::string out;
    std::string home;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--product") product_code = std::atoi(value.c_str());
        else if (key == "--window") window = value;
        else if (key == "--out") out = value;
        else if (key == "--home") home = value;
    }
    if (out.empty() || !braidor::app::is_known_product_code(product_code)) {
        std::fprintf(stderr, "usage: braidor_render --product N --window main|new|open|about|update|update-options --out FILE.png [--home DIR]\n");
        return 2;
    }
    braidor::test::test_application();
    braidor::test::ScratchDir scratch;
    braidor::app::Session session(product_code, home.empty() ? scratch.path() : std::filesystem::path(home));
    std::unique_ptr<QWidget> widget;
    if (window == "main") widget = std::make_unique<braidor::ui::TFBraidoreFirmWare>(session);
    else if (window == "new") widget = std::make_unique<braidor::ui::TFNew_Project>(session);
    else if (window == "open") widget = std::make_unique<braidor::ui::TFOpenConf>(session);
    else if (window == "about") widget = std::make_unique<braidor::ui::TFAbout>(session.variant());
    else if (window == "update" || window == "update-options") widget = std::make_unique<braidor::ui::TFBootTCP>(session);
    if (!widget) {
        std::fprintf(stderr, "unknown window \"%s\"\n", window.c_str());
        return 2;
    }
    widget->show();
    QApplication::processEvents();
    if (window == "update-options") {
        // Page 2 follows a found device; the renderer shows it directly.
        widget->findChild<QWidget*>("Page1")->hide();
        widget->findChild<QWidget*>("Page2")->show();
        for (const char* name : {"Btn_Cancel", "Btn_Next"}) widget->findChild<QPushButton*>(name)->hide();
        widget->findChild<QPushButton*>("Btn_Update")->show();
    }
    if (!braidor::test::render_to_png(widget.get(), out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
