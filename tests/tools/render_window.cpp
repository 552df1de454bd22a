// Renders one window of one product code offscreen to a PNG file, so that a
// person can look at it without a display:
//   braidor_render --product 9 --window main --out main-9.png [--home DIR]
// The windows it knows are the rows of kWindows below (--window with no name lists them).

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/about_dialog.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/session.h"
#include "app/soft_options_window.h"
#include "descriptors/profinet_file_name_dialog.h"
#include "update/advance_functions_window.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"
#include "params/comm_window.h"
#include "mbus/meter_bus_window.h"
#include "mbus/network_file.h"
#include "mbus/scan_decode_window.h"
#include "meter_files.h"
#include "simulator_server.h"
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

// The options window on one of its tabs (a tab the product code hides shows the first).
std::function<void(QWidget&)> options_tab(int index, const char* tab_widget = "PC_Options") {
    return [index, tab_widget](QWidget& widget) {
        auto* tabs = widget.findChild<QTabWidget*>(tab_widget);
        if (tabs->isTabVisible(index)) tabs->setCurrentIndex(index);
    };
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
void open_snmpv3_rows(QWidget& widget) {
    // Every SNMPv3 row shown: dynamic map, "Auth Priv", "AES" (with its "Hex" box).
    const std::pair<const char*, int> choices[] = {
        {"DD_SNMP_MapType", 1}, {"DD_SNMP_VER3_SECURITY_LEVEL", 2}, {"DD_SNMP_VER3_PRIVACY_MODE", 1}};
    for (const auto& [name, item] : choices)
        for (QComboBox* list : widget.findChildren<QComboBox*>(name)) list->setCurrentIndex(item);
}

// The finished look of the Scan & Decode window: a scan of the test meters
// behind the converter simulator on loopback.
void show_scan_result(QWidget& widget) {
    using namespace braidor::mbus;
    static std::unique_ptr<sim::SimulatorServer> server;
    auto meters = sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
    server = std::make_unique<sim::SimulatorServer>(sim::ConverterModel(meters.meters, {}));
    if (!server->start("127.0.0.1", 0)) return;
    const char* ip[4] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        widget.findChild<QLineEdit*>(QString("E_IP%1").arg(i + 1))->setText(ip[i]);
    widget.findChild<QLineEdit*>("E_Port")->setText(QString::number(server->port()));
    widget.findChild<QSpinBox*>("E_To")->setValue(12);
    widget.findChild<QPushButton*>("Btn_Start_Scan")->click();
    auto& window = static_cast<braidor::ui::TFScanDecode&>(widget);
    QElapsedTimer waited;
    waited.start();
    while (window.look() != braidor::ui::TFScanDecode::Look::finished && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* tree = widget.findChild<QTreeWidget*>("TV_Slaves");
    if (tree->topLevelItemCount() > 1) {
        tree->topLevelItem(1)->setExpanded(true);
        tree->topLevelItem(1)->child(0)->setExpanded(true);
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    }
    QApplication::processEvents();
}

// A small M-Bus network in a configuration of its own: a heat meter with its
// state and identification number, a disabled water meter and a meter
// whose only variable is disabled.
std::unique_ptr<QWidget> make_meter_bus(Session& session) {
    using namespace braidor::mbus;
    if (!session.create_configuration("Plant1").ok()) return nullptr;
    MeterNetwork network;
    MeterNode heat;
    heat.id_primary = 5;
    heat.description = "Heat meter hall A";
    heat.node_state = heat.ident_num = true;
    MeterVariable energy;
    energy.desc = "Energy";
    energy.dim = 2;
    energy.scale = true;
    MeterVariable volume;
    volume.desc = "Volume";
    volume.type = 2;
    volume.dim = 2;
    MeterVariable flow;
    flow.desc = "Flow temperature";
    flow.type = 12;
    flow.dim = 1;
    heat.variables = {energy, volume, flow};
    MeterNode water;
    water.id_type = AddressKind::secondary;
    water.id_secondary = 12345678;
    water.description = "Water meter";
    water.enable = false;
    water.variables = {volume};
    MeterNode spare;
    spare.id_primary = 9;
    spare.description = "Spare";
    spare.node_state = true;
    spare.variables = {volume};
    spare.variables[0].enable = false;
    network.nodes = {heat, water, spare};
    (void)save_network(network, session.product_code(), *session.files().path(braidor::app::ProjectFile::MBus));
    return std::unique_ptr<QWidget>(new braidor::ui::TFMeter_Bus(session));
}

void select_meter_variable(QWidget& widget) {
    auto* tree = widget.findChild<QTreeWidget*>("TV_Network");
    QTreeWidgetItem* variable = tree->topLevelItem(0)->child(0)->child(0);
    tree->setCurrentItem(variable);
    variable->setSelected(true);
}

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
        {"comm", make_with_session<braidor::ui::TFParGen>, {}},
        {"comm-snmpv3", make_with_session<braidor::ui::TFParGen>, open_snmpv3_rows},
        {"update-options", make_with_session<braidor::ui::TFBootTCP>, show_update_options_page},
        {"options", make_with_session<braidor::ui::TFSoftOptions>, {}},
        {"options-connection", make_with_session<braidor::ui::TFSoftOptions>, options_tab(1)},
        {"options-advanced", make_with_session<braidor::ui::TFSoftOptions>, options_tab(2)},
        {"options-settings", make_with_session<braidor::ui::TFSoftOptions>, options_tab(3)},
        {"advance-functions", make_with_session<braidor::ui::TFAdvanceFunctions>, {}},
        {"advance-functions-errors", make_with_session<braidor::ui::TFAdvanceFunctions>, options_tab(1, "PC_Commands")},
        {"advance-functions-transparent", make_with_session<braidor::ui::TFAdvanceFunctions>,
         options_tab(2, "PC_Commands")},
        {"advance-functions-commands", make_with_session<braidor::ui::TFAdvanceFunctions>,
         options_tab(3, "PC_Commands")},
        {"set-access", make_set_access, {}},
        {"set-access-write", make_set_access, show_second_page},
        {"scan", make_with_session<braidor::ui::TFScanDecode>, {}},
        {"scan-result",
         [](Session& s) { return std::unique_ptr<QWidget>(new braidor::ui::TFScanDecode(s, nullptr, {40, 0, 0})); },
         show_scan_result},
        {"meter_bus", make_meter_bus, {}},
        {"meter_bus-variable", make_meter_bus, select_meter_variable},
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
