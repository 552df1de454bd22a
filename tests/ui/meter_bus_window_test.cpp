/*
 * Drives the M-Bus network window offscreen through its real controls. Nodes and variables are
 * built in the tree, saved by OK and read back with load_network, and message boxes and modal
 * dialogs are answered by helpers that are set up before the click that raises them. Each test
 * gets a fresh configuration from MeterBusFixture, and MeterBusSnmpFixture switches to product
 * code 21, where trap settings and a 1024-byte budget apply. The tests cover byte counting, field
 * checks, copy and paste, partly read files, import and export through injected file dialogs,
 * opening from the main window, and that every opening starts in the same state.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "app/main_window.h"
#include "mbus/meter_bus_window.h"
#include "mbus/network_file.h"
#include "mbus/new_node_dialog.h"
#include "params/parameter_file.h"
#include "params/variant_parameters.h"
#include "support/test_support.h"
#include "tables/grid_view.h"
#include "tables/snmp_mbus_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// Primary address 4 with one enabled 16-bit value.
mbus::MeterNode meter() {
    // The smallest network for tests that load from a file. Its single variable with dim 1 is the
    // one the export test expects to find at position 0 with length 2.
    mbus::MeterNode node;
    node.id_primary = 4;
    node.description = "meter";
    mbus::MeterVariable value;
    value.desc = "value";
    value.dim = 1;
    node.variables = {value};
    return node;
}

struct MeterBusFixture : ::testing::Test {
    // The comma expression calls test_application() before the session is constructed. home is
    // declared ahead of session, so its path exists by then.
    explicit MeterBusFixture(int product_code = 10) : session((test::test_application(), product_code), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    fs::path network_file() const { return *session.files().path(app::ProjectFile::MBus); }
    // Controls of the window itself, not of the New Node ID dialog it owns.
    template <class T>
    static T* own(QWidget& window, const char* name) {
        for (T* found : window.findChildren<T*>(QString::fromLatin1(name)))
            if (found->window() == &window) return found;
        return nullptr;
    }
    void click(QWidget& window, const char* name) { own<QPushButton>(window, name)->click(); }
    void type(QWidget& window, const char* name, const QString& text) { own<QLineEdit>(window, name)->setText(text); }
    // Top-level item 0 is the network root, node picks one of its children and variable picks a
    // child of that node. -1 stops at the level above, so select_tree(w, -1) selects the root.
    void select_tree(QWidget& window, int node, int variable = -1) {
        auto* tree = child<QTreeWidget>(&window, "TV_Network");
        QTreeWidgetItem* item = tree->topLevelItem(0);
        if (node >= 0) item = item->child(node);
        if (variable >= 0) item = item->child(variable);
        tree->setCurrentItem(item);
    }
    std::string bytes_used(QWidget& window) { return child<QLabel>(&window, "L_Bytes_Used")->text().toStdString(); }

    test::ScratchDir home;
    app::Session session;
};

TEST_F(MeterBusFixture, AddANodeAndTwoVariablesThenOkWritesThem) {
    TFMeter_Bus window(session);
    window.show();
    // An empty network already counts 1 byte.
    EXPECT_EQ(bytes_used(window), "Bytes Used : 1");

    type(window, "E_ID_Primary", "12");
    type(window, "E_Node_Desc", "Heat");
    child<QCheckBox>(&window, "CB_Node_State")->setChecked(true);
    child<QComboBox>(&window, "CB_Cut_After")->setCurrentIndex(249);
    EXPECT_EQ(test::shown_caption(child<QPushButton>(&window, "Btn_Node")->text()), "ADD NODE");
    click(window, "Btn_Node");
    // Once the node exists, the same button's caption switches to modify.
    EXPECT_EQ(test::shown_caption(child<QPushButton>(&window, "Btn_Node")->text()), "MODIFY NODE");
    // A node without variables is not polled: nothing is counted yet.
    EXPECT_EQ(bytes_used(window), "Bytes Used : 1");

    type(window, "E_Var_Desc", "Energy");
    child<QComboBox>(&window, "CB_Dim")->setCurrentIndex(2);
    click(window, "Btn_Variable");
    // Node 0 is selected again so that the second Add puts its variable under that node.
    select_tree(window, 0);
    type(window, "E_Var_Desc", "Flow");
    child<QComboBox>(&window, "CB_Dim")->setCurrentIndex(1);
    child<QCheckBox>(&window, "CB_Scale")->setChecked(true);
    click(window, "Btn_Variable");
    EXPECT_EQ(bytes_used(window), "Bytes Used : 8");  // state 1 + 4 + 2 + scale 1
    auto* tree = child<QTreeWidget>(&window, "TV_Network");
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "ID 12 - Heat");
    // Column 1 of the second variable reads 5: 1 byte of node state plus the first variable's 4
    // bytes put it at position 5.
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(1)->text(1), "5");

    click(window, "Btn_OK");
    EXPECT_FALSE(window.isVisible());
    // Reads the file back with the same product code, so the check covers what was written, not
    // the window's memory.
    const mbus::LoadedNetwork saved = mbus::load_network(network_file(), 10);
    ASSERT_EQ(saved.network.nodes.size(), 1u);
    const mbus::MeterNode& node = saved.network.nodes[0];
    EXPECT_EQ(node.id_primary, 12);
    EXPECT_TRUE(node.node_state);
    EXPECT_EQ(node.cut_after, 249);
    ASSERT_EQ(node.variables.size(), 2u);
    EXPECT_EQ(node.variables[0].desc, "Energy");
    EXPECT_EQ(node.variables[1].desc, "Flow");
    EXPECT_TRUE(node.variables[1].scale);
}

TEST_F(MeterBusFixture, ChecksFieldsAndAsksBeforeLeavingChanges) {
    TFMeter_Bus window(session);
    window.show();
    type(window, "E_ID_Primary", "300");
    test::MessageSeen seen;
    test::answer_next_message(seen);
    click(window, "Btn_Node");
    // 300 is above 255, so the node is refused and the network stays empty.
    EXPECT_EQ(seen.text, "Error!! Primary ID Node M-Bus must be between 0 and 255 ");
    EXPECT_TRUE(window.editor().network().nodes.empty());

    type(window, "E_ID_Primary", "3");
    click(window, "Btn_Node");
    // MessageSeen is reset so the next capture is not mixed up with the range error's.
    seen = {};
    test::answer_next_message(seen, "No");
    // The added node is an unsaved change, so Cancel asks first, and No keeps the window open.
    click(window, "Btn_Cancel");
    EXPECT_EQ(seen.text, "Do you want to exit without saving changes?");
    EXPECT_TRUE(window.isVisible());
    test::answer_next_message(seen, "Yes");
    click(window, "Btn_Cancel");
    EXPECT_FALSE(window.isVisible());
    // Leaving by Cancel, even with Yes, never writes the network file.
    EXPECT_FALSE(fs::exists(network_file()));
}

TEST_F(MeterBusFixture, CopiedNodeIsPastedUnderANewAddress) {
    ASSERT_TRUE(mbus::save_network({{meter()}}, 10, network_file()).ok());
    TFMeter_Bus window(session);
    window.show();
    select_tree(window, 0);
    // Paste stays disabled until a node has been copied.
    EXPECT_FALSE(window.findChild<QAction*>("Act_Paste_Node")->isEnabled());
    window.findChild<QAction*>("Act_Copy_Node")->trigger();
    EXPECT_TRUE(window.findChild<QAction*>("Act_Paste_Node")->isEnabled());
    // Pasting opens TFNewIDNode modally. The handler is registered before the trigger, sees the
    // copied node's address 4 proposed and replaces it with 6.
    test::on_next_modal([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), "TFNewIDNode");
        EXPECT_EQ(child<QLineEdit>(modal, "E_ID_Primary")->text(), "4");
        child<QLineEdit>(modal, "E_ID_Primary")->setText("6");
        child<QPushButton>(modal, "Btn_OK")->click();
    });
    window.findChild<QAction*>("Act_Paste_Node")->trigger();
    ASSERT_EQ(window.editor().network().nodes.size(), 2u);
    EXPECT_EQ(window.editor().network().nodes[1].id_primary, 6);
    // The pasted node keeps the copied node's variable.
    EXPECT_EQ(window.editor().network().nodes[1].variables.size(), 1u);
}

struct MeterBusSnmpFixture : MeterBusFixture {
    MeterBusSnmpFixture() : MeterBusFixture(21) {}
};

TEST_F(MeterBusSnmpFixture, OverTheBudgetIsRefusedAndWritesNothing) {
    // 52 one-byte values: 20 bytes each in the fixed SNMP map, 1040 in all.
    mbus::MeterNode big = meter();
    // Fills the node with 52 copies of its one variable.
    big.variables.assign(52, big.variables[0]);
    ASSERT_TRUE(mbus::save_network({{big}}, 21, network_file()).ok());
    const std::string before = test::read_file(network_file());
    TFMeter_Bus window(session);
    window.show();
    // 1040 is above the 1024 limit named in the refusal, so OK must refuse and leave the file as
    // it was saved before.
    EXPECT_EQ(bytes_used(window), "Bytes Used : 1040");
    test::MessageSeen seen;
    test::answer_next_message(seen);
    click(window, "Btn_OK");
    EXPECT_EQ(seen.text, "Error!! Bytes Used for the configuration are more of 1024");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(test::read_file(network_file()), before);
}

TEST_F(MeterBusSnmpFixture, SnmpAccessEditsTheTrapSettingsThatOkWritesIntoTheNetwork) {
    mbus::MeterNode node = meter();
    node.node_state = true;
    ASSERT_TRUE(mbus::save_network({{node}}, 21, network_file()).ok());
    TFMeter_Bus window(session);
    window.show();
    // For this product code the window shows its SNMP access button.
    QPushButton* snmp = own<QPushButton>(window, "Btn_SNMP_Access");
    ASSERT_TRUE(snmp->isVisible());
    bool filled = false;
    // snmp->click() returns only after the access window closes, so the edits run from a
    // zero-delay timer that fires while that window is open. filled records whether its OK was
    // accepted.
    QTimer::singleShot(0, &window, [&] {
        auto* access = window.findChild<SnmpMbusWindow*>();
        ASSERT_NE(access, nullptr);
        QAbstractItemModel* grid = access->grid_view()->model();
        ASSERT_EQ(grid->rowCount(), 2);  // node state, then the value
        const int ip = access->model().column_index(0, "IP_Address");
        // setData writes the grid model directly, with no cell editor involved.
        grid->setData(grid->index(0, ip), "10.0.0.9", Qt::EditRole);
        grid->setData(grid->index(1, ip), "10.0.0.10", Qt::EditRole);
        child<QPushButton>(access, "Btn_OK")->click();
        filled = access->result() == QDialog::Accepted;
    });
    snmp->click();
    ASSERT_TRUE(filled);
    click(window, "Btn_OK");
    const mbus::LoadedNetwork saved = mbus::load_network(network_file(), 21);
    ASSERT_EQ(saved.network.nodes.size(), 1u);
    // Row 0's address goes to the node state's trap settings and row 1's to the variable's. Their
    // descriptions join the node description with "NodeState" or with the variable's description,
    // so "meter" and "value" give "metervalue".
    EXPECT_EQ(saved.network.nodes[0].node_state_snmp.ip_address, "10.0.0.9");
    EXPECT_EQ(saved.network.nodes[0].node_state_snmp.description, "meterNodeState");
    EXPECT_EQ(saved.network.nodes[0].variables[0].snmp.ip_address, "10.0.0.10");
    EXPECT_EQ(saved.network.nodes[0].variables[0].snmp.description, "metervalue");
}

TEST_F(MeterBusFixture, AutomaticByteCountGoesToTheParameterFile) {
    // Starts from the product's parameter defaults with automatic byte calculation switched on.
    // They are saved before the window opens so that it reads them.
    params::ParameterSet values(*params::variant_parameters(10));
    values.set_flag("PROFINET_AUTO_CALC_BYTE", true);
    ASSERT_TRUE(params::save_parameters(values, session.files().parameter_file()).ok());
    ASSERT_TRUE(mbus::save_network({{meter()}}, 10, network_file()).ok());
    TFMeter_Bus window(session);
    window.show();
    click(window, "Btn_OK");
    EXPECT_FALSE(window.isVisible());
    const auto after = params::load_parameters(*params::variant_parameters(10), session.files().parameter_file());
    // With automatic counting on, OK also writes the network's byte count to PROFINET_NB_OUT,
    // which is 2 for meter()'s network.
    EXPECT_EQ(after.values.text("PROFINET_NB_OUT"), "2");
}

TEST_F(MeterBusFixture, AFileReadInPartIsNamedAndReplacedOnlyWhenConfirmed) {
    // The second Variabile has no Dim attribute, so the load keeps node 5 with only its first
    // variable and reports the rest.
    const std::string text =
        "<M-Bus_Network><Nodo ID_Primary=\"5\"><Variabile Desc=\"a\" Type=\"0\" Fun_Field=\"0\" Dim=\"1\" "
        "Enable=\"1\"/><Variabile Desc=\"b\" Type=\"0\" Fun_Field=\"0\"/></Nodo></M-Bus_Network>";
    test::write_file(network_file(), text);
    TFMeter_Bus window(session);
    test::MessageSeen loaded;
    test::answer_next_message(loaded);
    window.show();
    // The load message comes after show returns, so events are pumped up to 50 times for 10 ms
    // each until it has been seen.
    for (int i = 0; i < 50 && !loaded.seen; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_NE(loaded.text.find("variable 2: Dim is missing or not a number"), std::string::npos) << loaded.text;
    EXPECT_EQ(window.editor().network().nodes.at(0).variables.size(), 1u);

    test::MessageSeen question;
    test::answer_next_message(question, "No");
    // Saving a network that was read only in part asks first. No leaves the original file
    // untouched and the window open.
    click(window, "Btn_OK");
    EXPECT_NE(question.text.find("Save anyway?"), std::string::npos);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(test::read_file(network_file()), text);
    test::answer_next_message(question, "Yes");
    click(window, "Btn_OK");
    EXPECT_FALSE(window.isVisible());
    // Yes rewrites the file from the partial network, so it no longer matches the original text.
    EXPECT_NE(test::read_file(network_file()), text);
}

TEST_F(MeterBusFixture, ImportKeepsTheNetworkUnlessANewFileIsReadWhole) {
    ASSERT_TRUE(mbus::save_network({{meter()}}, 10, network_file()).ok());
    const std::string original = test::read_file(network_file());
    TFMeter_Bus window(session);
    window.show();
    fs::path chosen;
    // The injected open dialog captures chosen by reference, so it returns whatever chosen holds
    // at click time.
    window.set_open_dialog([&](QWidget*, const fs::path&, const std::string&) { return std::optional(chosen); });

    chosen = network_file();
    test::MessageSeen seen;
    test::answer_next_message(seen);
    click(window, "Btn_Import");
    // Importing the network file onto itself is refused with a fixed message and changes nothing.
    EXPECT_EQ(seen.text, mbus::kImportSameFileText);
    EXPECT_EQ(test::read_file(network_file()), original);

    // A directory with an .xml name passes the file dialog but cannot be read.
    chosen = home / "folder.xml";
    fs::create_directory(chosen);
    test::MessageSeen question;
    test::MessageSeen failure;
    // The question, then the failure message: two boxes, answered as they come.
    auto* timer = new QTimer(&window);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer also fires between boxes, when no box is active or the active one is hidden.
        if (box == nullptr || !box->isVisible()) return;
        const std::string text = box->text().toStdString();
        if (box->button(QMessageBox::Yes) != nullptr && question.text.empty()) {
            question.text = text;
            box->button(QMessageBox::Yes)->click();
        } else if (box->button(QMessageBox::Yes) == nullptr) {
            failure.text = text;
            timer->stop();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer->start(5);
    click(window, "Btn_Import");
    EXPECT_EQ(question.text, "Do you really want to overwrite the existing M-Bus Network?");
    EXPECT_EQ(failure.text, "Cannot read " + chosen.string());
    // A failed read leaves the network file as it was, even after the overwrite was confirmed.
    EXPECT_EQ(test::read_file(network_file()), original);

    chosen = home / "other.xml";
    // A readable two-node file, with nodes at addresses 4 and 8.
    ASSERT_TRUE(mbus::save_network({{meter(), [] {
                                         auto n = meter();
                                         n.id_primary = 8;
                                         return n;
                                     }()}},
                                   10, chosen)
                    .ok());
    test::answer_next_message(question, "Yes");
    click(window, "Btn_Import");
    EXPECT_EQ(window.editor().network().nodes.size(), 2u);
    // A whole read replaces the network, and the network file is rewritten to match the imported
    // one exactly.
    EXPECT_EQ(test::read_file(network_file()), test::read_file(chosen));
}

TEST_F(MeterBusFixture, OpenedNodesStayOpenWhileEditing) {
    mbus::MeterNode second = meter();
    second.id_primary = 5;
    ASSERT_TRUE(mbus::save_network({{meter(), second}}, 10, network_file()).ok());
    TFMeter_Bus window(session);
    window.show();
    auto* tree = child<QTreeWidget>(&window, "TV_Network");
    // Node 0 is expanded by hand before node 1's variable is edited. After the modify, node 0 must
    // still be expanded and the edited variable must be current.
    tree->topLevelItem(0)->child(0)->setExpanded(true);
    select_tree(window, 1, 0);
    type(window, "E_Var_Desc", "renamed");
    click(window, "Btn_Variable");
    EXPECT_EQ(window.editor().network().nodes[1].variables[0].desc, "renamed");
    EXPECT_TRUE(tree->topLevelItem(0)->child(0)->isExpanded());
    EXPECT_EQ(tree->currentItem()->text(0), "VAR - renamed");
}

TEST_F(MeterBusFixture, ExportAddMapWritesTheAddressMapUnderACsvName) {
    ASSERT_TRUE(mbus::save_network({{meter()}}, 10, network_file()).ok());
    TFMeter_Bus window(session);
    window.show();
    SaveFileRequest asked;
    // Records the request and answers with a name that has no extension, so the window must add
    // .csv itself.
    window.set_save_dialog([&](QWidget*, const SaveFileRequest& request) -> std::optional<fs::path> {
        asked = request;
        return home / "plant map";
    });
    click(window, "Btn_Export");
    EXPECT_EQ(asked.folder, session.configuration_path());
    // The map is semicolon-separated with CRLF line ends, and the single 16-bit value sits at
    // position 0 with length 2.
    EXPECT_EQ(test::read_file(home / "plant map.csv"),
              "ID Node; Node Description; Variable Description; Position; Length;\r\n"
              "4; meter; value; 0; 2;\r\n");
    // Only the start of the note is compared: the 14 characters of "File written: " followed by
    // the full path.
    EXPECT_EQ(test::file_written_note(&window).substr(0, 14 + (home / "plant map.csv").string().size()),
              "File written: " + (home / "plant map.csv").string());
}

TEST_F(MeterBusFixture, TheMBusStepOpensTheWindow) {
    TFBraidoreFirmWare main(session);
    main.show();
    bool opened = false;
    // The M-Bus step opens TFMeter_Bus modally. The handler checks its object name and cancels it
    // so that click() returns.
    test::on_next_modal([&](QWidget* modal) {
        opened = modal->objectName() == "TFMeter_Bus";
        own<QPushButton>(*modal, "Btn_Cancel")->click();
    });
    main.step_button(app::Step::MBus)->click();
    EXPECT_TRUE(opened);
}


// What a person sees of the window: the page, the selection, the fields and
// every caption with its mnemonic.
struct MeterBusLook {
    int page;
    // The number of selected tree items, not an index.
    int selected;
    std::vector<QString> fields;
    std::vector<QString> captions;
    // The defaulted comparison lets two whole looks be compared at once.
    bool operator==(const MeterBusLook&) const = default;
};
// Fields and captions are listed in findChildren order, skipping controls of owned dialogs. A
// label counts only when it has a buddy, that is, when its caption carries a mnemonic for another
// control.
MeterBusLook look_of(QWidget& window) {
    MeterBusLook look{child<QTabWidget>(&window, "PC_Panel")->currentIndex(),
                      static_cast<int>(child<QTreeWidget>(&window, "TV_Network")->selectedItems().size()), {}, {}};
    for (QLineEdit* edit : window.findChildren<QLineEdit*>())
        if (edit->window() == &window) look.fields.push_back(edit->objectName() + "=" + edit->text());
    for (QComboBox* list : window.findChildren<QComboBox*>())
        if (list->window() == &window) look.fields.push_back(list->objectName() + "=" + list->currentText());
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->window() == &window) look.captions.push_back(button->objectName() + "=" + button->text());
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->window() == &window && label->buddy()) look.captions.push_back(label->objectName() + "=" + label->text());
    return look;
}

TEST_F(MeterBusFixture, EachOpeningStartsAsTheFirstWhateverItClosedOn) {
    ASSERT_TRUE(mbus::save_network({{meter()}}, 10, network_file()));
    TFMeter_Bus window(session);
    window.show();
    const MeterBusLook first = look_of(window);
    EXPECT_EQ(first.page, 0);
    EXPECT_EQ(first.selected, 0);
    // Closed on the Variables page with a variable selected and a field typed.
    select_tree(window, 0, 0);
    ASSERT_EQ(child<QTabWidget>(&window, "PC_Panel")->currentIndex(), 1);
    type(window, "E_Var_Desc", "changed");
    // After Cancel, show() is called again on the same object. The reopened window must match the
    // first look, with page 0 and nothing selected, not the state it was closed in.
    click(window, "Btn_Cancel");
    window.show();
    const MeterBusLook again = look_of(window);
    EXPECT_EQ(again.page, first.page);
    EXPECT_EQ(again.selected, 0);
    EXPECT_EQ(again.fields, first.fields);
    EXPECT_EQ(again.captions, first.captions);
}

}  // namespace
}  // namespace braidor::ui
