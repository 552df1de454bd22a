// Renders one window of one product code offscreen to a PNG file, so that a
// person can look at it without a display:
//   braidor_render --product 9 --window main --out main-9.png [--home DIR]
// The windows it knows are the rows of kWindows below (--window with no name lists them).

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/qt_text.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/session.h"
#include "descriptors/profinet_file_name_dialog.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"
#include "update/boot_tcp_window.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace {

using Session = braidor::app::Session;

struct RenderedWindow {
    const char* name;
    std::function<std::unique_ptr<QWidget>(Session&)> make;
    std::function<void(QWidget&)> prepare;  // after show, before rendering; may be empty
};

void show_update_options_page(QWidget& widget) {
    // Page 2 follows a found device; the renderer shows it directly.
    widget.findChild<QWidget*>("Page1")->hide();
    widget.findChild<QWidget*>("Page2")->show();
    for (const char* name : {"Btn_Cancel", "Btn_Next"}) widget.findChild<QPushButton*>(name)->hide();
    widget.findChild<QPushButton*>("Btn_Update")->show();
}

// The Set Access table window of the product code with a few rows filled
// (nothing for a product code without that table).
std::unique_ptr<QWidget> make_set_access(Session& session) {
    namespace tables = braidor::tables;
    const tables::TableEntry* table = tables::table_for_step(session.product_code(), braidor::app::Step::ModMSetAccess);
    if (!table) return nullptr;
    // A Plant1 already under --home keeps its parameter file (data area sizes, map type).
    if (!session.create_configuration("Plant1")) session.activate("Plant1");
    tables::TableModel model = tables::make_table_model(*table, session.product_code(), session.files());
    struct Sample {
        int grid;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    const Sample samples[] = {
        {0, {{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "10"}, {"PollTime", "1000"},
             {"MaxError", "3"}, {"Position", "0"}, {"Swap", "N"}, {"Swap_Word", "N"}, {"Mnemonic", "Tank levels"}}},
        {0, {{"Slave_ID", "2"}, {"Type", "Coil Status"}, {"Address", "16"}, {"NPoint", "12"}, {"PollTime", "500"},
             {"MaxError", "3"}, {"Position", "20"}, {"Bit", "0"}, {"Swap", "N"}, {"Swap_Word", "N"}, {"Mnemonic", "Pumps"}}},
        {0, {{"Enable", "N"}, {"Slave_ID", "7"}, {"Type", "Input Register"}, {"Address", "300"}, {"NPoint", "4"},
             {"PollTime", "2000"}, {"MaxError", "5"}, {"Position", "22"}, {"Swap", "Y"}, {"Swap_Word", "N"},
             {"Mnemonic", "Flow meter"}}},
        {1, {{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "100"}, {"NPoint", "2"}, {"PollTime", "0"},
             {"OnChange", "Y"}, {"MaxError", "3"}, {"Position", "0"}, {"Format_SNMP", "Int 2 bytes"},
             {"Mnemonic", "Set points"}}},
    };
    int rows[2] = {0, 0};
    for (const Sample& sample : samples) {
        const int row = ++rows[sample.grid];
        for (const auto& [attribute, value] : sample.cells)
            model.set_cell(sample.grid, row, model.column_index(sample.grid, attribute), value);
    }
    tables::save_table(model, *session.files().path(table->file));
    return std::make_unique<braidor::ui::TableWindow>(session, *table, braidor::ui::program_row_clipboard());
}

void show_second_page(QWidget& widget) { widget.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1); }

template <typename Window>
std::unique_ptr<QWidget> make_with_session(Session& session) {
    return std::make_unique<Window>(session);
}

const std::vector<RenderedWindow>& windows() {
    static const std::vector<RenderedWindow> kWindows = {
        {"main", make_with_session<braidor::ui::TFBraidoreFirmWare>, {}},
        {"new", make_with_session<braidor::ui::TFNew_Project>, {}},
        {"open", make_with_session<braidor::ui::TFOpenConf>, {}},
        {"about", [](Session& s) { return std::unique_ptr<QWidget>(new braidor::ui::TFAbout(s.variant(), nullptr, braidor::ui::qs(s.folders().program.string()))); }, {}},
        {"profinet_file_name",
         [](Session& s) {
             return std::unique_ptr<QWidget>(
                 new braidor::ui::TFProfinetFileName(s, braidor::descriptors::CalendarDate{2024, 2, 3}));
         },
         {}},
        {"update", make_with_session<braidor::ui::TFBootTCP>, {}},
        {"update-options", make_with_session<braidor::ui::TFBootTCP>, show_update_options_page},
        {"set-access", make_set_access, {}},
        {"set-access-write", make_set_access, show_second_page},
    };
    return kWindows;
}

void print_usage() {
    std::string names;
    for (const RenderedWindow& w : windows()) names += (names.empty() ? "" : "|") + std::string(w.name);
    std::fprintf(stderr, "usage: braidor_render --product N --window %s --out FILE.png [--home DIR]\n", names.c_str());
}

}  // namespace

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
        print_usage();
        return 2;
    }
    braidor::test::test_application();
    braidor::test::ScratchDir scratch;
    braidor::app::Session session(product_code, home.empty() ? scratch.path() : std::filesystem::path(home));
    const RenderedWindow* chosen = nullptr;
    for (const RenderedWindow& w : windows())
        if (window == w.name) chosen = &w;
    if (!chosen) {
        std::fprintf(stderr, "unknown window \"%s\"\n", window.c_str());
        print_usage();
        return 2;
    }
    std::unique_ptr<QWidget> widget = chosen->make(session);
    if (!widget) {
        std::fprintf(stderr, "product code %d has no window \"%s\"\n", product_code, window.c_str());
        return 2;
    }
    widget->show();
    QApplication::processEvents();
    if (chosen->prepare) chosen->prepare(*widget);
    if (!braidor::test::render_to_png(widget.get(), out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
