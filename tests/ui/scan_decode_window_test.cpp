// The Scan & Decode window scanning the converter simulator on loopback.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/main_window.h"
#include "mbus/network_budget.h"
#include "mbus/network_file.h"
#include "params/parameter_file.h"
#include "params/parameter_set.h"
#include "params/variant_parameters.h"
#include "mbus/scan_decode_window.h"
#include "mbus/scan_texts.h"
#include "meter_files.h"
#include "simulator_server.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
using test::child;

// Builds the test application and a session with configuration Plant1. Each test starts the
// simulator itself when it needs one, passing a behaviour.
struct ScanWindowFixture : ::testing::Test {
    ScanWindowFixture() {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Plant1"));
    }
    void start_simulator(mbus::sim::ConverterBehaviour behaviour = {}) {
        auto meters = mbus::sim::load_meters({std::filesystem::path(BRAIDOR_TEST_DATA_DIR) / "mbus-meters"}, false);
        server = std::make_unique<mbus::sim::SimulatorServer>(mbus::sim::ConverterModel(meters.meters, behaviour));
        // Port 0 lets the system pick a free loopback port. settings_for_simulator later reads
        // that port back from server->port().
        ASSERT_TRUE(server->start("127.0.0.1", 0));
    }
    void settings_for_simulator(TFScanDecode& w, int from, int to) {
        const char* ip[4] = {"127", "0", "0", "1"};
        for (int i = 0; i < 4; ++i) child<QLineEdit>(&w, ("E_IP" + std::to_string(i + 1)).c_str())->setText(ip[i]);
        child<QLineEdit>(&w, "E_Port")->setText(QString::number(server->port()));
        child<QSpinBox>(&w, "E_From")->setValue(from);
        child<QSpinBox>(&w, "E_To")->setValue(to);
    }
    std::filesystem::path network_file() const { return session.configuration_path() / mbus::kNetworkFileName; }
    // Save Conf. with its boxes answered: answer to the question, OK to what
    // follows; the texts of the boxes in their order.
    std::vector<std::string> save_answering(TFScanDecode& window, const QString& answer) {
        // Save Conf. opens its message boxes modally inside the click, so the click does not
        // return while a box is open. A timer firing every 5 ms is the code that runs in their
        // event loops and answers them.
        std::vector<std::string> boxes;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The "answered" property stops the same box from being recorded and clicked twice on
            // later timer ticks.
            if (box == nullptr || !box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            boxes.push_back(box->text().toStdString());
            // remove('&') drops the shortcut marker from button texts. A box offering the answer
            // or OK is clicked with whichever it has.
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == answer || b->text().remove('&') == "OK") b->click();
        });
        answering.start(5);
        child<QPushButton>(&window, "Btn_Save")->click();
        // Stopped only after the click returns, that is after every box of this save has closed.
        answering.stop();
        return boxes;
    }

    test::ScratchDir home;
    app::Session session{10, home.path()};
    std::unique_ptr<mbus::sim::SimulatorServer> server;
};

TEST_F(ScanWindowFixture, ScanShowsTheMetersAndSavesTheTickedOnes) {
    start_simulator();
    TFScanDecode window(session, nullptr, {40, 0, 0});
    window.show();
    EXPECT_EQ(window.look(), TFScanDecode::Look::idle);
    EXPECT_FALSE(child<QWidget>(&window, "Panel_Result")->isVisible());
    EXPECT_EQ(child<QComboBox>(&window, "CB_Baudrate")->currentText(), "2400");
    EXPECT_EQ(child<QComboBox>(&window, "CB_Parity")->currentText(), "EVEN");
    EXPECT_FALSE(child<QComboBox>(&window, "CB_Hardware")->isEnabled());
    // Scanning addresses 2 through 9 gives 8 list entries, one per address.
    settings_for_simulator(window, 2, 9);

    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    EXPECT_EQ(window.look(), TFScanDecode::Look::scanning);
    EXPECT_TRUE(child<QPushButton>(&window, "Btn_Abort_Scan")->isVisible());
    EXPECT_EQ(child<QLabel>(&window, "L_Result")->text(), "Scan in Progress...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.look() == TFScanDecode::Look::finished; }, 30000));

    auto* list = child<QListWidget>(&window, "LB_Device");
    ASSERT_EQ(list->count(), 8);
    // Address 2 has no meter and is marked [NOT FOUND]. Address 3 answered and has nothing after
    // the tab.
    EXPECT_EQ(list->item(0)->text(), "ID = 2\t[NOT FOUND]");
    EXPECT_EQ(list->item(1)->text(), "ID = 3\t");
    EXPECT_EQ(child<QLabel>(&window, "L_Result")->text(), "Number of Slaves 2");
    auto* tree = child<QTreeWidget>(&window, "TV_Slaves");
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("Primary Address = 3 - Secondary Address = 12345670"));
    // The second meter found is the one whose records the next steps untick and tick.
    QTreeWidgetItem* heat = tree->topLevelItem(1);
    ASSERT_EQ(heat->childCount(), 4);
    EXPECT_EQ(heat->child(0)->childCount(), 12);
    // Unticking a meter unticks its records; a record may be ticked again.
    heat->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(heat->child(2)->checkState(0), Qt::Unchecked);
    heat->child(2)->setCheckState(0, Qt::Checked);

    test::MessageSeen saved;
    test::answer_next_message(saved);
    child<QPushButton>(&window, "Btn_Save")->click();
    EXPECT_TRUE(saved.text.starts_with("Configuration saved!")) << saved.text;
    mbus::LoadedNetwork loaded = mbus::load_network(network_file(), 10);
    ASSERT_EQ(loaded.state, mbus::NetworkFileState::read);
    ASSERT_EQ(loaded.network.nodes.size(), 2u);
    // The saved enable flags follow the ticks: meter 1 is off as a whole, its record 0 is off, and
    // its record 2 is on. With record 2 as the only ticked one, the test expects cut_after to be
    // 3.
    EXPECT_TRUE(loaded.network.nodes[0].enable);
    EXPECT_FALSE(loaded.network.nodes[1].enable);
    EXPECT_FALSE(loaded.network.nodes[1].variables[0].enable);
    EXPECT_TRUE(loaded.network.nodes[1].variables[2].enable);
    EXPECT_EQ(loaded.network.nodes[1].cut_after, 3);

    // Saving again asks; Yes adds the meters after those in the file.
    const std::vector<std::string> boxes = save_answering(window, "Yes");  // then OK to the confirmation
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "File XML already exists. Do you want to add to this file?");
    EXPECT_TRUE(boxes[1].starts_with("Configuration saved!"));
    // The two meters already in the file plus the two added by the second save give 4.
    EXPECT_EQ(mbus::load_network(network_file(), 10).network.nodes.size(), 4u);

    child<QPushButton>(&window, "Btn_New_Scan")->click();
    EXPECT_EQ(window.look(), TFScanDecode::Look::idle);
}

// A line that answers every selection: the search shows the level and the
// digits it tries, ends by itself and says why.
TEST_F(ScanWindowFixture, ASearchOnALineThatAnswersEverySelectionEndsAndSaysWhy) {
    mbus::sim::ConverterBehaviour behaviour;
    // The simulator answers every frame, so every selection tried in the search gets an answer.
    behaviour.ack_every_frame = true;
    start_simulator(behaviour);
    TFScanDecode window(session, nullptr, {40, 0, 0});
    window.show();
    settings_for_simulator(window, 0, 250);
    // Index 1 of CB_Scan_By is the search that produces the "Trying secondary address" activity
    // expected below.
    child<QComboBox>(&window, "CB_Scan_By")->setCurrentIndex(1);
    test::MessageSeen told;
    // Armed before the start, because the message arrives while the scan runs and the test is
    // waiting.
    test::answer_next_message(told);
    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    auto* activity = child<QLabel>(&window, "L_Activity");
    QStringList shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll of qWaitFor records the activity text whenever it changes, so intermediate
            // texts are kept and not only the last one. Waiting stops once the message has been
            // seen.
            if (shown.isEmpty() || shown.back() != activity->text()) shown << activity->text();
            return told.seen;
        },
        60000));
    // Expects at least one activity of eight digits from 0 to 9 or F, with a level from 1 to 8 out
    // of 8.
    EXPECT_FALSE(shown.filter(QRegularExpression("^Trying secondary address [0-9F]{8} \\(level [1-8] of 8\\)")).isEmpty())
        << shown.join(" | ").toStdString();
    EXPECT_TRUE(told.text.starts_with("Search ended: the line answers every selection: 80 selections")) << told.text;
    EXPECT_EQ(window.look(), TFScanDecode::Look::finished);
    EXPECT_TRUE(activity->text().startsWith("Search ended: "));
}

// Save Conf.: with the automatic calculation Number Byte Out follows the
// saved network; without it the user is warned when it is now too small.
TEST_F(ScanWindowFixture, SaveConfKeepsNumberByteOutAndTheNetworkInAgreement) {
    const std::filesystem::path parameter_file = session.configuration_path() / "ParGen.xml";
    // Writes ParGen.xml with the automatic-calculation flag and Number Byte Out. An ASSERT here
    // returns only from the lambda.
    const auto parameters = [&](bool automatic, const char* number_byte_out) {
        params::ParameterSet values(*params::variant_parameters(10));
        values.set_flag("PROFINET_AUTO_CALC_BYTE", automatic);
        values.set_text("PROFINET_NB_OUT", number_byte_out);
        ASSERT_TRUE(params::save_parameters(values, parameter_file).ok());
    };
    parameters(true, "5");
    start_simulator();
    TFScanDecode window(session, nullptr, {40, 0, 0});
    window.show();
    settings_for_simulator(window, 2, 9);
    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.look() == TFScanDecode::Look::finished; }, 30000));

    test::MessageSeen saved;
    test::answer_next_message(saved);
    child<QPushButton>(&window, "Btn_Save")->click();
    // Computes the bytes the saved network uses, from the same file and limits the window uses. It
    // must be above 5 for the warning case below to apply.
    const int used = mbus::compute_network_map(mbus::load_network(network_file(), 10).network,
                                               mbus::load_network_limits(parameter_file, 10).map)
                         .bytes_used();
    ASSERT_GT(used, 5);
    const std::string saved_text = session.texts()[1230];  // "Configuration saved! ..."
    EXPECT_EQ(saved.text, saved_text + "\n\nNumber Byte Out set to " + std::to_string(used) + " (automatic calculation)");
    // With the automatic calculation on, the save writes the bytes used into the parameter file.
    EXPECT_EQ(mbus::load_network_limits(parameter_file, 10).byte_limit, used);

    parameters(false, "5");
    // "No" replaces the network with the scan. Without the automatic calculation the limit stays
    // at 5, and the confirmation carries the warning.
    const std::vector<std::string> boxes = save_answering(window, "No");  // replace, then OK to the warning
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], saved_text + "\n\nWarning!! Bytes Used for the configuration are major of the Bytes set "
                        "in the Set Communication Section (5)\nBytes Used : " + std::to_string(used));
    EXPECT_EQ(mbus::load_network_limits(parameter_file, 10).byte_limit, 5);
}

TEST_F(ScanWindowFixture, ResetByteOutOfRangeAndConverterWithoutAnalyzerMode) {
    mbus::sim::ConverterBehaviour behaviour;
    // The simulator does not confirm analyzer mode, so the scan fails after it has started.
    behaviour.confirm_analyzer = false;
    start_simulator(behaviour);
    TFScanDecode window(session, nullptr, {40, 0, 0});
    window.show();
    settings_for_simulator(window, 0, 250);

    child<QCheckBox>(&window, "CB_App_Reset")->setChecked(true);
    // A reset byte of 300 is refused before any scan starts, and the window stays idle.
    child<QLineEdit>(&window, "E_App_Reset_Byte")->setText("300");
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    EXPECT_EQ(refused.text, mbus::kResetByteText);
    EXPECT_EQ(window.look(), TFScanDecode::Look::idle);

    // With the reset byte emptied the scan starts, even though the reset box is still ticked.
    child<QLineEdit>(&window, "E_App_Reset_Byte")->setText("");
    test::MessageSeen not_found;
    test::answer_next_message(not_found);
    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    // The message comes from the running scan, so the test waits for it instead of checking right
    // after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return not_found.seen; }, 20000));
    EXPECT_EQ(not_found.text, "Error! Device Analyzer not found");
    EXPECT_EQ(window.look(), TFScanDecode::Look::idle);
    // The test expects the simulator to have seen no frame.
    EXPECT_EQ(server->frames_seen(), 0);
}

TEST_F(ScanWindowFixture, ClosingDuringAScanLeavesAnalyzerMode) {
    start_simulator();
    TFScanDecode window(session, nullptr, {40, 0, 0});
    window.show();
    settings_for_simulator(window, 0, 250);
    child<QPushButton>(&window, "Btn_Start_Scan")->click();
    // Closing is tested only once the simulator reports analyzer mode, so there is a mode to
    // leave.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->analyzer_mode(); }, 10000));
    window.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server->analyzer_mode(); }, 10000));
}

TEST_F(ScanWindowFixture, StepAsksBeforeAnExistingNetworkAndWindowTakesTheConverterAddress) {
    // The four PROFINET_IP keys written here are the values expected in the scan window's IP
    // fields.
    braidor::test::write_file(session.files().parameter_file(),
                              "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2>"
                              "<PROFINET_IP3>2</PROFINET_IP3><PROFINET_IP4>3</PROFINET_IP4></Par_Gen>");
    // Any existing network file, even an empty one, makes the step ask before it opens the window.
    braidor::test::write_file(network_file(), "<M-Bus_Network/>");
    TFBraidoreFirmWare main(session);
    main.show();

    test::MessageSeen asked;
    test::answer_next_message(asked, "No");
    child<QPushButton>(&main, "Btn_ScanDecode")->click();
    EXPECT_EQ(asked.text,
              "M-Bus network configuration already exists for this configuration. Do you want to continue?");
    // "No" leaves the main window without any scan window.
    EXPECT_EQ(main.findChild<TFScanDecode*>(), nullptr);

    std::string ip;
    // "Yes" opens the scan window modally, and that blocks inside the click. The handler for the
    // scan window is therefore armed before Yes is clicked, and it reads the IP fields and closes
    // the window.
    test::on_next_modal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        test::on_next_modal([&](QWidget* scan) {
            for (int i = 1; i <= 4; ++i)
                ip += child<QLineEdit>(scan, ("E_IP" + std::to_string(i)).c_str())->text().toStdString() + " ";
            scan->close();
        });
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == "Yes") b->click();
    });
    child<QPushButton>(&main, "Btn_ScanDecode")->click();
    EXPECT_EQ(ip, "10 1 2 3 ");
    // After closing, the scan window is still found as a child of the main window.
    EXPECT_NE(main.findChild<TFScanDecode*>(), nullptr);
}

}  // namespace
}  // namespace braidor::ui
