// Renders one window of one product code offscreen to a PNG file, so that a
// person can look at it without a display:
//   braidor_render --product 9 --window main --out main-9.png [--home DIR] [--scale 2] [--screen 1600x1000]
// --scale renders as a screen at that scale factor does (2: 200 %, twice the pixels);
// --screen gives the screen's size in pixels (1920x1200 by default).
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
#include "app/compare_window.h"
#include "app/converter_model_dialog.h"
#include "app/history_window.h"
#include "app/qt_text.h"
#include "app/main_window.h"
#include "app/new_project_dialog.h"
#include "app/open_conf_dialog.h"
#include "app/session.h"
#include "project/device_log.h"
#include "project/history.h"
#include "project/site_variants.h"
#include "app/sites_window.h"
#include "app/soft_options_window.h"
#include "descriptors/profinet_file_name_dialog.h"
#include "update/advance_functions_window.h"
#include "tables/can_info_window.h"
#include "tables/devicenet_offset_window.h"
#include "tables/snmp_mbus_window.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"
#include "params/comm_window.h"
#include "params/parameter_file.h"
#include "params/variant_parameters.h"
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

// One renderable window: its --window name, a factory that builds it for the session, and an
// optional step run once it is shown.
struct RenderedWindow {
    const char* name;
    // May return null when the product code lacks the window; main reports that and exits with
    // status 2.
    std::function<std::unique_ptr<QWidget>(Session&)> make;
    std::function<void(QWidget&)> prepare;  // after show, before rendering; may be empty
};

// Switches the update window straight to its second page and leaves only the Update button
// visible, all by object name; each findChild result is used directly, so these names must exist.
void show_update_options_page(QWidget& widget) {
    // Page 2 follows a found device; the renderer shows it directly.
    widget.findChild<QWidget*>("Page1")->hide();
    widget.findChild<QWidget*>("Page2")->show();
    for (const char* name : {"Btn_Cancel", "Btn_Next"}) widget.findChild<QPushButton*>(name)->hide();
    widget.findChild<QPushButton*>("Btn_Update")->show();
}

// The options window on one of its tabs (a tab the product code hides shows the first).
std::function<void(QWidget&)> options_tab(int index, const char* tab_widget = "PC_Options") {
    // Captures the index and tab widget name by value, since the returned step runs later, after
    // the window is shown.
    return [index, tab_widget](QWidget& widget) {
        auto* tabs = widget.findChild<QTabWidget*>(tab_widget);
        // Hidden tabs are left alone, so the window stays on the tab it opened with.
        if (tabs->isTabVisible(index)) tabs->setCurrentIndex(index);
    };
}

// The Set Access table window of the product code with a few rows filled
// (nothing for a product code without that table).
std::unique_ptr<QWidget> make_set_access(Session& session) {
    namespace tables = braidor::tables;
    // Null when this product code has no set-access table, which main reports as no such window.
    const tables::TableEntry* table = tables::table_for_step(session.product_code(), braidor::app::Step::ModMSetAccess);
    if (!table) return nullptr;
    // A Plant1 already under --home keeps its parameter file (data area sizes, map type).
    if (!session.create_configuration("Plant1")) session.activate("Plant1");
    // The model is built for the product code from the active configuration's files.
    tables::TableModel model = tables::make_table_model(*table, session.product_code(), session.files());
    struct Sample {
        int grid;
        std::vector<std::pair<const char*, const char*>> cells;
    };
    // Three rows go to the first grid and one to the second; only the listed attributes are set in
    // each row.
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
    // Per-grid row counters; the pre-increment below puts each grid's first sample at row 1, so
    // the samples fill grid 0 rows 1 to 3 and grid 1 row 1.
    int rows[2] = {0, 0};
    for (const Sample& sample : samples) {
        const int row = ++rows[sample.grid];
        for (const auto& [attribute, value] : sample.cells)
            model.set_cell(sample.grid, row, model.column_index(sample.grid, attribute), value);
    }
    // The sample rows reach the window only through this saved file, so the save comes before the
    // window is made.
    tables::save_table(model, *session.files().path(table->file));
    return std::make_unique<braidor::ui::TableWindow>(session, *table, braidor::ui::program_row_clipboard());
}

// Writes sample project files into Plant1 (kept when Plant1 already exists
// under --home with that file).
void write_samples(Session& session, std::initializer_list<std::pair<braidor::app::ProjectFile, const char*>> files) {
    // When create_configuration fails, as for a Plant1 already present, the existing one is
    // activated instead, so file paths point into it.
    if (!session.create_configuration("Plant1")) session.activate("Plant1");
    for (const auto& [file, text] : files) {
        const auto path = session.files().path(file);
        // Files already present are left untouched, and a ProjectFile with no path is skipped.
        if (path && !std::filesystem::exists(*path)) braidor::test::write_file(*path, text);
    }
}

// Two receive PDO rows with different dimensions and timeouts, and an empty transmit list.
const char* const kSamplePdo =
    "<EtherNetIP_to_SDO_CANopen><Receive_PDO>"
    "<row COB-ID=\"0x181\" ADD_ID=\"N\" Dimension=\"2\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"\" "
    "Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"1000\" Mnemonic=\"Drive state\"/>"
    "<row COB-ID=\"0x281\" ADD_ID=\"Y\" Dimension=\"4\" Address_B1=\"2\" Address_B2=\"3\" Address_B3=\"4\" "
    "Address_B4=\"5\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"Speed\"/>"
    "</Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>";
// One 11-bit and one 29-bit receive frame.
const char* const kSampleCanFrames =
    "<PROFINET_to_Receive_CAN><Receive_Frames>"
    "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"100\" Mnemonic=\"Level\"/>"
    "<row Cob_Id=\"0x18FF0001\" Type=\"2.0B (29 bits)\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"Engine\"/>"
    "</Receive_Frames></PROFINET_to_Receive_CAN>";
// Info rows written together with kSampleCanFrames for the can-receive-info window.
const char* const kSampleCanInfo =
    "<Receive_Frames_Info><row B1=\"0\" B2=\"1\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
    "</Receive_Frames_Info>";
// Two DeviceNet nodes, one with inputs and outputs and one output-only, differing in their reset
// flags.
const char* const kSampleDeviceNet =
    "<DNET_Net><row ID=\"3\" NB_IN=\"4\" NB_OUT=\"2\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"Valve island\"/>"
    "<row ID=\"12\" NB_IN=\"0\" NB_OUT=\"8\" Reset_DeviceNet=\"Y\" Reset_PROFINET=\"N\" Mnemonic=\"Drive\"/></DNET_Net>";
// Input offsets for one node, including a row whose Offset is None and rows with empty mnemonics.
const char* const kSampleOffsets =
    "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"0\" Mnemonic=\"Status\"/><row Offset=\"1\" Mnemonic=\"\"/>"
    "<row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"2\" Mnemonic=\"Pressure\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>";

// The grid window of the table that step opens, after the sample files.
std::unique_ptr<QWidget> make_sample_window(Session& session, braidor::app::Step step,
                                           std::initializer_list<std::pair<braidor::app::ProjectFile, const char*>> files) {
    // Null when the step has no table for this product code; the sample files are written only
    // when a table exists.
    const braidor::tables::TableEntry* table = braidor::tables::table_for_step(session.product_code(), step);
    if (!table) return nullptr;
    write_samples(session, files);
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
    // Entry r of the list becomes grid 0 row r + 1, so every row goes to the first grid.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& [attribute, value] : rows[r])
            model.set_cell(0, static_cast<int>(r) + 1, model.column_index(0, attribute), value);
    tables::save_table(model, *session.files().path(table->file));
    return std::make_unique<braidor::ui::TableWindow>(session, *table, braidor::ui::program_row_clipboard());
}

// The SNMP access table window of the product code with a few traps and one
// write filled (nothing for a product code without an SNMP agent).
std::unique_ptr<QWidget> make_snmp_trap(Session& session) {
    namespace tables = braidor::tables;
    const tables::TableEntry* table = tables::table_for_step(session.product_code(), braidor::app::Step::SnmpTrap);
    if (!table) return nullptr;
    if (!session.create_configuration("Plant1")) session.activate("Plant1");
    tables::TableModel model = tables::make_table_model(*table, session.product_code(), session.files());
    using Cells = std::vector<std::pair<const char*, const char*>>;
    // Four read-page traps: the second fires on command and on a 5000 timer, the third is
    // disabled, and the fourth uses a conversion.
    const Cells read_rows[] = {
        {{"Community_Name", "Public"}, {"Type", "Int"}, {"On_Change", "Y"}, {"On_Command", "N"}, {"On_Timer", "N"},
         {"Position", "0"}, {"Bit", "0"}, {"NumBits", "16"}, {"Description", "tankLevel"},
         {"IP_Address", "192.168.1.125"}, {"Conversion", "None"}, {"Mnemonic", "Tank level"}},
        {{"Community_Name", "Public"}, {"Type", "String"}, {"On_Change", "N"}, {"On_Command", "Y"}, {"On_Timer", "Y"},
         {"Time", "5000"}, {"Position", "2"}, {"Bit", "0"}, {"NumBits", "8"}, {"Description", "pumpName"},
         {"IP_Address", "192.168.1.125"}, {"Conversion", "None"}, {"Mnemonic", "Pump"}},
        {{"Enable", "N"}, {"Community_Name", "Private"}, {"Type", "Int"}, {"On_Change", "Y"}, {"On_Command", "N"},
         {"On_Timer", "N"}, {"Position", "10"}, {"Bit", "3"}, {"NumBits", "1"}, {"Description", "alarmBit"},
         {"IP_Address", "10.0.0.7"}, {"Conversion", "None"}, {"Mnemonic", "Alarm"}},
        {{"Community_Name", "Public"}, {"Type", "Int"}, {"On_Change", "Y"}, {"On_Command", "N"}, {"On_Timer", "N"},
         {"Position", "12"}, {"Bit", "0"}, {"NumBits", "32"}, {"Description", "flowRate"},
         {"IP_Address", "192.168.1.126"}, {"Conversion", "Float / 10"}, {"Mnemonic", "Flow"}},
    };
    // The single write-page row has no trigger or IP address attributes.
    const Cells write_row = {{"Community_Name", "Private"}, {"Type", "Int"}, {"Position", "100"}, {"Bit", "0"},
                             {"NumBits", "16"}, {"Description", "setPoint"}, {"Conversion", "None"},
                             {"Mnemonic", "Set point"}};
    // row is advanced before each sample, so the four traps land on rows 1 to 4 of grid 0.
    int row = 0;
    for (const Cells& cells : read_rows) {
        ++row;
        for (const auto& [attribute, value] : cells) model.set_cell(0, row, model.column_index(0, attribute), value);
    }
    // The write row goes to grid 1, row 1.
    for (const auto& [attribute, value] : write_row) model.set_cell(1, 1, model.column_index(1, attribute), value);
    tables::save_table(model, *session.files().path(table->file));
    return std::make_unique<braidor::ui::TableWindow>(session, *table, braidor::ui::program_row_clipboard());
}

std::unique_ptr<QWidget> make_tcp_access(Session& session) {
    // Rows with IP address and port columns, built through the same step as the set-access window.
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
    // Two J1939 receive frames; the second uses TP with its start and byte count and answers on
    // request every 5000.
    return make_table_window(session, braidor::app::Step::J1939RecFrame,
                             {{{"DP", "0"}, {"PGN", "61444"}, {"SA", "0"}, {"TP", "N"}, {"Delete", "N"},
                               {"OnRequest", "N"}, {"OnReq_Time", "1000"}, {"Mnemonic", "Engine speed"}},
                              {{"DP", "0"}, {"PGN", "65226"}, {"SA", "0"}, {"TP", "Y"}, {"TP_Start", "0"},
                               {"TP_NByte", "40"}, {"Delete", "Y"}, {"OnRequest", "Y"}, {"OnReq_Time", "5000"},
                               {"Mnemonic", "Active faults"}}});
}

std::unique_ptr<QWidget> make_nmea_transmit(Session& session) {
    // Two NMEA transmit frames; only the second sends on a timer, with SendTimer 100.
    return make_table_window(session, braidor::app::Step::NmeaSendFrame,
                             {{{"Priority", "2"}, {"PGN", "130306"}, {"SA", "4"}, {"FP", "Y"}, {"TP_NByte", "10"},
                               {"On_Request", "N"}, {"On_Data_Change", "Y"}, {"On_Timer", "N"}, {"Mnemonic", "Wind"}},
                              {{"Priority", "3"}, {"PGN", "127250"}, {"SA", "4"}, {"FP", "N"}, {"TP_NByte", "8"},
                               {"On_Request", "Y"}, {"On_Data_Change", "N"}, {"On_Timer", "Y"}, {"SendTimer", "100"},
                               {"Mnemonic", "Heading"}}});
}

std::unique_ptr<QWidget> make_dmx_default_values(Session& session) {
    // Two default-value rows.
    return make_table_window(session, braidor::app::Step::DmxDefault,
                             {{{"Default_Value", "255"}, {"Mnemonic", "Dimmer 1"}},
                              {{"Default_Value", "128"}, {"Mnemonic", "Dimmer 2"}}});
}

// The M-Bus SNMP access window over a small network.
std::unique_ptr<QWidget> make_snmp_mbus(Session& session) {
    namespace tables = braidor::tables;
    // One settings value reused for every trap and variable below; its positional fields follow
    // MbusSnmpSettings' own order.
    const tables::MbusSnmpSettings trap{"Public", true, true, 60000, "", "192.168.1.125", ""};
    tables::MbusSnmpNode water{true, false, 5, "water", true, true, trap, trap, {}};
    water.variables = {{true, "Volume", trap}, {true, "Flow", trap}};
    tables::MbusSnmpNode heat{true, true, 12345678, "heat", true, false, trap, {}, {{true, "Energy", trap}}};
    // The nodes are handed to the window directly rather than through a saved file.
    return std::make_unique<braidor::ui::SnmpMbusWindow>(session, std::vector<tables::MbusSnmpNode>{water, heat});
}

// Selects the second tab of PageControl1; the -write entries use it to show the second grid.
void show_second_page(QWidget& widget) { widget.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1); }
void open_snmpv3_rows(QWidget& widget) {
    // Every SNMPv3 row shown: dynamic map, "Auth Priv", "AES" (with its "Hex" box).
    const std::pair<const char*, int> choices[] = {
        {"DD_SNMP_MapType", 1}, {"DD_SNMP_VER3_SECURITY_LEVEL", 2}, {"DD_SNMP_VER3_PRIVACY_MODE", 1}};
    // Every combo box with each name is set, since findChildren can return more than one.
    for (const auto& [name, item] : choices)
        for (QComboBox* list : widget.findChildren<QComboBox*>(name)) list->setCurrentIndex(item);
}

// The finished look of the Scan & Decode window: a scan of the test meters
// behind the converter simulator on loopback.
void show_scan_result(QWidget& widget) {
    using namespace braidor::mbus;
    // Static so the simulator keeps running after this step returns, through rendering, until the
    // program ends; a new call replaces the previous server.
    static std::unique_ptr<sim::SimulatorServer> server;
    auto meters = sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
    server = std::make_unique<sim::SimulatorServer>(sim::ConverterModel(meters.meters, {}));
    // If the simulator cannot start, the window is rendered without a scan.
    if (!server->start("127.0.0.1", 0)) return;
    // The loopback address is typed into the four octet boxes, E_IP1 to E_IP4.
    const char* ip[4] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        widget.findChild<QLineEdit*>(QString("E_IP%1").arg(i + 1))->setText(ip[i]);
    // Port 0 above lets the system pick the port, which is copied from the running server.
    widget.findChild<QLineEdit*>("E_Port")->setText(QString::number(server->port()));
    widget.findChild<QSpinBox*>("E_To")->setValue(12);
    widget.findChild<QPushButton*>("Btn_Start_Scan")->click();
    auto& window = static_cast<braidor::ui::TFScanDecode&>(widget);
    QElapsedTimer waited;
    waited.start();
    // Events are pumped in 50 ms slices until the scan reports finished, giving up after 30 s so a
    // stalled scan still yields a picture.
    while (window.look() != braidor::ui::TFScanDecode::Look::finished && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* tree = widget.findChild<QTreeWidget*>("TV_Slaves");
    // With at least two entries found, the second is expanded down to its first child and the
    // first is unchecked.
    if (tree->topLevelItemCount() > 1) {
        tree->topLevelItem(1)->setExpanded(true);
        tree->topLevelItem(1)->child(0)->setExpanded(true);
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    }
    // One more event pass so the expand and check changes are in place before rendering.
    QApplication::processEvents();
}

// A small M-Bus network in a configuration of its own: a heat meter with its
// state and identification number, a disabled water meter and a meter
// whose only variable is disabled.
std::unique_ptr<QWidget> make_meter_bus(Session& session) {
    using namespace braidor::mbus;
    // Unlike the other factories, a failed create_configuration here gives no window instead of
    // falling back to an existing Plant1.
    if (!session.create_configuration("Plant1").ok()) return nullptr;
    MeterNetwork network;
    MeterNode heat;
    heat.id_primary = 5;
    heat.description = "Heat meter hall A";
    // Both flags are set to true in one chained assignment.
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
    // The variables are copied into the node's vector, so a change to one node's copy does not
    // reach another node.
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
    // Only the spare meter's copy of volume is disabled; the water meter keeps its own enabled
    // copy.
    spare.variables[0].enable = false;
    network.nodes = {heat, water, spare};
    (void)save_network(network, session.product_code(), *session.files().path(braidor::app::ProjectFile::MBus));
    return std::unique_ptr<QWidget>(new braidor::ui::TFMeter_Bus(session));
}

void select_meter_variable(QWidget& widget) {
    auto* tree = widget.findChild<QTreeWidget*>("TV_Network");
    // Takes the first item three levels down the first top-level branch and makes it both current
    // and selected.
    QTreeWidgetItem* variable = tree->topLevelItem(0)->child(0)->child(0);
    tree->setCurrentItem(variable);
    variable->setSelected(true);
}

// Sites made from a configuration Base with a few parameter keys (those of
// a PROFINET side): North and South made earlier, South now changed, one
// site refused. False when the product code has no such keys. A Base and a
// sites.csv already under --home are kept as they are.
bool make_sample_sites(Session& session, const std::string& csv) {
    // Sites need both PROFINET keys in the product's parameter set; without them no sample sites
    // are made.
    const auto* variant = braidor::params::variant_parameters(session.product_code());
    if (!variant || !variant->find("PROFINET_IP4") || !variant->find("PROFINET_NAME_STA")) return false;
    const std::filesystem::path table = session.folders().program / "sites.csv";
    // An existing Base is only activated, and sites.csv is written only if missing, so files under
    // --home stay as they were.
    if (!session.create_configuration("Base")) {
        session.activate("Base");
        if (!std::filesystem::exists(table)) braidor::test::write_file(table, csv);
        return true;
    }
    // A new Base first gets North and South applied from this earlier table, so the later table
    // can show South as changed.
    const auto earlier = braidor::project::read_sites_csv(
        "site;PROFINET_IP4;PROFINET_NAME_STA\nNorth;11;north\nSouth;12;south\n", session.product_code());
    if (!earlier) return false;
    (void)braidor::project::apply_sites(session.folders().projects, session.product_code(), "Base", *earlier,
                                    session.texts());
    // The caller's table then replaces sites.csv; compare and history pass an empty string, which
    // leaves the file empty.
    braidor::test::write_file(table, csv);
    return true;
}

std::unique_ptr<QWidget> make_sites(Session& session) {
    // Against the earlier sites, South's name changes to south-gate, and East and West are new.
    const bool made = make_sample_sites(session,
                                        "site;PROFINET_IP4;PROFINET_NAME_STA\nNorth;11;north\nSouth;12;south-gate\n"
                                        "East;300;east\nWest;14;west\n");
    auto window = std::make_unique<braidor::ui::SitesWindow>(session);
    // The file box is filled only when sample sites exist, and that decides whether preview_sites
    // clicks Preview.
    if (made)
        window->findChild<QLineEdit*>("E_Sites")->setText(
            braidor::ui::qs((session.folders().program / "sites.csv").string()));
    return window;
}

void preview_sites(QWidget& widget) {
    // Preview runs only when a sites file is named, so a product without sample sites renders the
    // window unpreviewed.
    if (!widget.findChild<QLineEdit*>("E_Sites")->text().isEmpty())
        widget.findChild<QPushButton*>("Btn_Preview")->click();
}

std::unique_ptr<QWidget> make_compare(Session& session) {
    // Activates Base whenever samples were made; for a product without the PROFINET keys the
    // window opens on the session as it is.
    if (make_sample_sites(session, "")) session.activate("Base");
    return std::make_unique<braidor::ui::CompareWindow>(session);
}

void compare_bank_files(QWidget& widget) {
    auto* right = widget.findChild<QComboBox*>("CB_Right");
    // Picks the last entry of the right-hand list and compares it.
    right->setCurrentIndex(right->count() - 1);
    widget.findChild<QPushButton*>("Btn_Compare")->click();
}

// Open Configuration over configurations of this model, of another one and of none.
std::unique_ptr<QWidget> make_open_models(Session& session) {
    session.create_configuration("Plant North");
    // A second session on the same program folder, with product code 9 or 10 but never the current
    // one, adds a configuration of another model.
    Session other(session.product_code() == 10 ? 9 : 10, session.folders().program);
    other.create_configuration("Meters Hall 2");
    std::error_code ec;
    // An empty folder under projects gives the case of a configuration of no model.
    std::filesystem::create_directories(session.folders().projects / "Made before", ec);
    return std::make_unique<braidor::ui::TFOpenConf>(session);
}

// Base with a few versions (two keys changed, a compile's bank file) and two
// runs of the device update.
std::unique_ptr<QWidget> make_history(Session& session) {
    // Versions are recorded only for a Base with no history yet, so a rerun on the same --home
    // adds none.
    if (make_sample_sites(session, "")) {
        const std::filesystem::path base = session.configuration_path();
        const int code = session.product_code();
        if (braidor::project::read_history(base).versions.empty()) {
            const auto* variant = braidor::params::variant_parameters(code);
            (void)braidor::params::save_parameters(
                braidor::params::load_parameters(*variant, base / "ParGen.xml").values, base / "ParGen.xml");
            const std::string par = braidor::test::read_file(base / "ParGen.xml");
            braidor::project::record_version(code, base, "Set Communication");
            for (const char* ip : {"21", "22"}) {
                std::string changed = par;
                // Replaces from the opening tag up to the next '<', so
                // <PROFINET_IP4>5</PROFINET_IP4> would become <PROFINET_IP4>21</PROFINET_IP4>.
                const auto at = changed.find("<PROFINET_IP4>");
                if (at != std::string::npos)
                    changed.replace(at, changed.find('<', at + 1) - at, std::string("<PROFINET_IP4>") + ip);
                braidor::test::write_file(base / "ParGen.xml", changed);
                // Each edit is recorded as its own version, giving two versions that each change
                // one key.
                braidor::project::record_version(code, base, "braidor-cli set");
            }
            // A bank file is written before the compile version, so bank_files_to_send has a file
            // for the two device sends.
            braidor::test::write_file(base / "bin" / "bank.bin", "bank");
            braidor::project::record_version(code, base, "Update Device compile", braidor::project::VersionKind::compile);
            const auto sent = braidor::project::bank_files_to_send(base);
            // Two device runs, one ending with exit status 0 and one with 1.
            braidor::project::record_device_send(code, base, "192.168.0.20", sent, "exit status 0");
            braidor::project::record_device_send(code, base, "192.168.0.21", sent, "exit status 1");
        }
    }
    return std::make_unique<braidor::ui::HistoryWindow>(session);
}

// Switches Tabs to its second tab for the history_devices entry.
void show_device_log(QWidget& widget) { widget.findChild<QTabWidget*>("Tabs")->setCurrentIndex(1); }

// Factory for windows whose constructor takes only the session.
template <typename Window>
std::unique_ptr<QWidget> make_with_session(Session& session) {
    return std::make_unique<Window>(session);
}

const std::vector<RenderedWindow>& windows() {
    // Built once on first use; --window is matched exactly against these names, and print_usage
    // lists them in this order.
    static const std::vector<RenderedWindow> kWindows = {
        {"main", make_with_session<braidor::ui::TFBraidoreFirmWare>, {}},
        {"new", make_with_session<braidor::ui::TFNew_Project>, {}},
        {"open", make_with_session<braidor::ui::TFOpenConf>, {}},
        {"open-models", make_open_models, {}},
        {"model", [](Session& s) { return std::unique_ptr<QWidget>(new braidor::ui::TFConverterModel(s.product_code())); }, {}},
        {"about", [](Session& s) { return std::unique_ptr<QWidget>(new braidor::ui::TFAbout(s.variant(), nullptr, braidor::ui::qs(s.folders().program.string()))); }, {}},
        {"profinet_file_name",
         [](Session& s) {
             // Passes a fixed calendar date instead of today's.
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
        {"pdo",
         [](Session& s) {
             return make_sample_window(s, braidor::app::Step::PdoCanopen, {{braidor::app::ProjectFile::PdoCanopen, kSamplePdo}});
         },
         {}},
        {"restart", [](Session& s) { return make_sample_window(s, braidor::app::Step::ReStartDevicesCanopen, {}); }, {}},
        {"devicenet-offsets",
         [](Session& s) {
             write_samples(s, {{braidor::app::ProjectFile::DNetMNet, kSampleDeviceNet},
                               {braidor::app::ProjectFile::DNetMDefOff, kSampleOffsets}});
             return std::unique_ptr<QWidget>(new braidor::ui::DeviceNetOffsetWindow(s));
         },
         {}},
        {"can-receive",
         [](Session& s) {
             return make_sample_window(s, braidor::app::Step::CanRecFrame,
                                      {{braidor::app::ProjectFile::CanRecFrames, kSampleCanFrames}});
         },
         {}},
        {"can-receive-info",
         [](Session& s) {
             write_samples(s, {{braidor::app::ProjectFile::CanRecFrames, kSampleCanFrames},
                               {braidor::app::ProjectFile::CanRecInfo, kSampleCanInfo}});
             return std::unique_ptr<QWidget>(new braidor::ui::CanInfoWindow(s, braidor::tables::CanDirection::receive));
         },
         {}},
        {"modbus-tcp-access", make_tcp_access, {}},
        {"j1939-receive", make_j1939_receive, {}},
        {"nmea-transmit", make_nmea_transmit, {}},
        {"dmx-default-values", make_dmx_default_values, {}},
        {"snmp-trap", make_snmp_trap, {}},
        {"snmp-trap-write", make_snmp_trap, show_second_page},
        {"snmp-trap-mbus", make_snmp_mbus, {}},
        {"sites", make_sites, preview_sites},
        {"compare", make_compare, {}},
        {"history", make_history, {}},
        {"history_devices", make_history, show_device_log},
        {"compare-bank", make_compare, compare_bank_files},
    };
    return kWindows;
}

void print_usage() {
    std::string names;
    // Names are joined with '|', with none before the first.
    for (const RenderedWindow& w : windows()) names += (names.empty() ? "" : "|") + std::string(w.name);
    std::fprintf(stderr, "usage: braidor_render --product N --window %s --out FILE.png [--home DIR] [--scale F] [--screen WxH]\n", names.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int product_code = 9;
    std::string window = "main";
    std::string out;
    std::string home;
    // Arguments are read as key and value pairs; a final key without a value and any unknown key
    // are ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        // atoi gives 0 for text that is not a number, and that value then meets the product-code
        // check below.
        if (key == "--product") product_code = std::atoi(value.c_str());
        else if (key == "--window") window = value;
        else if (key == "--out") out = value;
        else if (key == "--home") home = value;
        else if (key == "--scale") qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(value));
        else if (key == "--screen") qputenv("BRAIDOR_TEST_SCREEN", QByteArray::fromStdString(value));
    }
    // Exit status 2 for usage errors: no output file or an unknown product code.
    if (out.empty() || !braidor::app::is_known_product_code(product_code)) {
        print_usage();
        return 2;
    }
    // Called only after the argument loop, so the variables from --scale and --screen are already
    // in the environment.
    braidor::test::test_application();
    // The scratch folder is made even with --home but used as the program folder only without it;
    // it is removed when main returns.
    braidor::test::ScratchDir scratch;
    braidor::app::Session session(product_code, home.empty() ? scratch.path() : std::filesystem::path(home));
    const RenderedWindow* chosen = nullptr;
    // The loop keeps the last match; the table's names are distinct, so at most one matches.
    for (const RenderedWindow& w : windows())
        if (window == w.name) chosen = &w;
    if (!chosen) {
        std::fprintf(stderr, "unknown window \"%s\"\n", window.c_str());
        print_usage();
        return 2;
    }
    std::unique_ptr<QWidget> widget = chosen->make(session);
    // A null widget means the factory found nothing to build for this product code, also exit
    // status 2.
    if (!widget) {
        std::fprintf(stderr, "product code %d has no window \"%s\"\n", product_code, window.c_str());
        return 2;
    }
    // Showing and one event pass come before prepare, as RenderedWindow requires.
    widget->show();
    QApplication::processEvents();
    if (chosen->prepare) chosen->prepare(*widget);
    // Exit status 1 when the PNG cannot be written; on success the output path is printed on
    // stdout.
    if (!braidor::test::render_to_png(widget.get(), out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
