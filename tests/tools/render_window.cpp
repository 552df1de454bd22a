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

// Any other table window of the product code, its file holding the sample
// rows of its first grid.
std::unique_ptr<QWidget> make_table_window(Session& session, braidor::app::Step step,
                                           const std::vector<std::vector<std::pair<const char*, const char*>>>& rows) {
    namespace tables = braidor::tables;
    const tables::TableEntry* table = tables::table_for_step(session.product_code(), step);
    if (!table) return nullptr;
    // A Plant1 already under --home keeps its parameter file (channel count, data areas).
    if (!session.create_configuration("Plant1")) session.activate("Plant1");
    tables::TableModel model = tables::make_table_model(*table, session.product_code(), session.files());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& [attribute, value] : rows[r])
            model.set_cell(0, static_cast<int>(r) + 1, model.column_index(0, attribute), value);
    tables::save_table(model, *session.files().path(table->file));
    return std::make_unique<braidor::ui::TableWindow>(session, *table, braidor::ui::program_row_clipboard());
}

std::unique_ptr<QWidget> make_tcp_access(Session& session) {
    return make_table_window(session, braidor::app::Step::ModMSetAccess,
                             {{{"IP_Address", "192.168.1.20"}, {"Port", "502"}, {"Slave_ID", "1"},
                               {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "10"}, {"PollTime", "1000"},
                               {"MaxError", "3"}, {"Position", "0"}, {"Swap", "N"}, {"Swap_Word", "N"},
                               {"Mnemonic", "Boiler"}},
                              {{"IP_Address", "192.168.1.21"}, {"Port", "502"}, {"Slave_ID", "255"},
                               {"Type", "Coil Status"}, {"Address", "16"}, {"NPoint", "12"}, {"PollTime", "500"},
                               {"MaxError", "3"}, {"Position", "20"}, {"Bit", "0"}, {"Swap", "N"}, {"Swap_Word", "N"},
                               {"Mnemonic", "Pumps"}}});
}

std::unique_ptr<QWidget> make_j1939_receive(Session& session) {
    return make_table_window(session, braidor::app::Step::J1939RecFrame,
                             {{{"DP", "0"}, {"PGN", "61444"}, {"SA", "0"}, {"TP", "N"}, {"Delete", "N"},
                               {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", "Engine speed"}},
                              {{"DP", "0"}, {"PGN", "65226"}, {"SA", "0"}, {"TP", "Y"}, {"TP_Start", "0"},
                               {"TP_NByte", "40"}, {"Delete", "Y"}, {"OnRequest", "Y"}, {"OnReq_Time", "5000"},
                               {"Mnemonic", "Active faults"}}});
}

std::unique_ptr<QWidget> make_nmea_transmit(Session& session) {
    return make_table_window(session, braidor::app::Step::NmeaSendFrame,
                             {{{"Priority", "2"}, {"PGN", "130306"}, {"SA", "4"}, {"FP", "Y"}, {"TP_NByte", "10"},
                               {"On_Request", "N"}, {"On_Data_Change", "Y"}, {"On_Timer", "N"}, {"Mnemonic", "Wind"}},
                              {{"Priority", "3"}, {"PGN", "127250"}, {"SA", "4"}, {"FP", "N"}, {"TP_NByte", "8"},
                               {"On_Request", "Y"}, {"On_Data_Change", "N"}, {"On_Timer", "Y"}, {"SendTimer", "100"},
                               {"Mnemonic", "Heading"}}});
}

std::unique_ptr<QWidget> make_dmx_default_values(Session& session) {
    return make_table_window(session, braidor::app::Step::DmxDefault,
                             {{{"Default_Value", "255"}, {"Mnemonic", "Dimmer 1"}},
                              {{"Default_Value", "128"}, {"Mnemonic", "Dimmer 2"}}});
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
        {"about", [](Session& s) { return std::unique_ptr<QWidget>(new braidor::ui::TFAbout(s.variant())); }, {}},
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
        {"modbus-tcp-access", make_tcp_access, {}},
        {"j1939-receive", make_j1939_receive, {}},
        {"nmea-transmit", make_nmea_transmit, {}},
        {"dmx-default-values", make_dmx_default_values, {}},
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
