// One configurator for every converter model: the model chooser of a first
// start, switching models from the Tools menu, and configurations of another
// model in Open Configuration and the steps.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <set>

#include "app/configuration_model.h"
#include "app/configurator.h"
#include "app/converter_model_dialog.h"
#include "app/main_window.h"
#include "app/open_conf_dialog.h"
#include "app/settings.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// This message is expected whenever a configuration made for product code 10 (TK-3102 M-Bus) is
// used under product code 9 (TK-3130 Serial). The same text appears in the switch question, the
// refusal and the step checks below.
constexpr const char* kMBusOnSerial =
    "\"m1\" was made for TK-3102 (PROFINET / M-Bus); the configurator is set for TK-3130 (PROFINET / Serial).";

struct ConverterModel : ::testing::Test {
    // The application object is set up before anything else, and home gives each test an empty
    // scratch home folder.
    ConverterModel() { test::test_application(); }
    test::ScratchDir home;
};

std::vector<int> listed_codes(const QTableView* table) {
    // Column 0 of each row is read in row order, so a check also covers the order the filter
    // leaves.
    std::vector<int> codes;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        codes.push_back(table->model()->index(row, 0).data().toInt());
    return codes;
}

std::set<std::string> visible_steps(QWidget* window) {
    std::set<std::string> names;
    // isHidden is used rather than isVisible, so a button counts as long as it was not hidden
    // itself, whether or not its window is on screen. Only direct children are searched.
    for (QPushButton* b : window->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->isHidden()) names.insert(b->objectName().toStdString());
    return names;
}

// What a main window shows of its model: title, step buttons, the software
// code label, and the About window's software code.
struct Shown {
    std::string title;
    std::set<std::string> steps;
    std::string software_code;
    std::string about_code;
};
// The modal handler is registered before Btn_Info is clicked. It reads the About window's code and
// clicks OK so that click() returns. about_code stays empty if no modal window opens.
Shown shown_by(TFBraidoreFirmWare* window) {
    Shown shown{window->windowTitle().toStdString(), visible_steps(window),
                child<QLabel>(window, "L_SW_Code")->text().toStdString(), {}};
    test::on_next_modal([&](QWidget* about) {
        shown.about_code = child<QLabel>(about, "L_SW_Code")->text().toStdString();
        child<QPushButton>(about, "Btn_OK")->click();
    });
    child<QToolButton>(window, "Btn_Info")->click();
    return shown;
}

// What a window made for the product code shows: a build of that code.
Shown shown_for(int product_code, const fs::path& home) {
    app::Session session(product_code, home);
    TFBraidoreFirmWare window(session);
    window.show();
    return shown_by(&window);
}

std::map<std::string, std::string> all_files(const fs::path& home) {
    // Files are keyed by their path relative to home. Comparing two snapshots therefore catches
    // added, removed and changed files.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), home).string()] = test::read_file(entry.path());
    return files;
}

// The chooser is built with 9 preselected. Typing "m-bus" leaves codes 10 and 21, and the choice
// falls to 10 because 9 is filtered out. Down selects 21. Adding "x" matches nothing, so choice()
// is -1 and OK is disabled. "tk-3105" leaves only 33, and Return accepts it.
TEST_F(ConverterModel, TheChooserListsEveryProductCodeAndFiltersByTyping) {
    TFConverterModel chooser(9);
    chooser.show();
    QTableView* table = child<QTableView>(&chooser, "TV_Models");
    const auto codes = app::product_codes();
    EXPECT_EQ(listed_codes(table), std::vector<int>(codes.begin(), codes.end()));
    EXPECT_EQ(chooser.choice(), 9);  // the build's product code preselected
    const int row = table->currentIndex().row();
    QStringList texts;
    // These are the first four columns of the preselected row, in table order: product code, model
    // name, description and protocols.
    for (int c = 0; c < 4; ++c) texts << table->model()->index(row, c).data().toString();
    EXPECT_EQ(texts, QStringList({"9", "TK-3130", "PROFINET / Serial - Converter", "PROFINET / Serial"}));

    auto* filter = child<QLineEdit>(&chooser, "E_Filter");
    EXPECT_EQ(chooser.focusWidget(), filter);  // typing filters at once
    QTest::keyClicks(filter, "m-bus");
    EXPECT_EQ(listed_codes(table), std::vector<int>({10, 21}));
    EXPECT_EQ(chooser.choice(), 10);  // 9 is no longer shown: the first shown row
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_EQ(chooser.choice(), 21);
    QTest::keyClicks(filter, "x");  // "m-busx" matches nothing: nothing to choose
    EXPECT_EQ(chooser.choice(), -1);
    EXPECT_FALSE(child<QPushButton>(&chooser, "Btn_OK")->isEnabled());
    filter->clear();
    QTest::keyClicks(filter, "tk-3105");
    EXPECT_EQ(listed_codes(table), std::vector<int>({33}));
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.choice(), 33);
}

// Runs start_configurator and, once its main window shows, reads what it shows and closes it.
struct StartSeen {
    int exit_code = -1;
    Shown shown;
    bool window = false;
};
StartSeen start(const std::vector<std::string>& arguments, const fs::path& home) {
    StartSeen seen;
    // start_configurator runs its own event loop and returns only when that loop exits, so a 10 ms
    // timer watches for the main window from inside it.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TFBraidoreFirmWare*>(widget);
            // Polling waits while any modal window is active, so the chooser is answered first.
            // Only then does it read the main window, close it and end the loop with 0.
            if (window == nullptr || !window->isVisible() || QApplication::activeModalWidget() != nullptr) continue;
            poll.stop();
            seen.window = true;
            seen.shown = shown_by(window);
            window->close();
            QCoreApplication::exit(0);
            return;
        }
    });
    poll.start(10);
    // exit_code becomes whatever start_configurator returns. seen.window stays false if no main
    // window ever showed.
    seen.exit_code = start_configurator(arguments, home, 9);
    return seen;
}

// On the first start the chooser opens. Typing "M-Bus" and pressing Return picks code 10. The
// resulting window must match a window built directly for 10, and Braidor.xml must record 10.
TEST_F(ConverterModel, AFirstStartAsksForTheModelAndTheNextOneRemembersIt) {
    bool asked = false;
    test::on_next_modal([&](QWidget* modal) {
        asked = modal->objectName() == "TFConverterModel";
        auto* filter = child<QLineEdit>(modal, "E_Filter");
        QTest::keyClicks(filter, "M-Bus");
        QTest::keyClick(filter, Qt::Key_Return);  // the first shown: product code 10
    });
    StartSeen seen = start({}, home.path());
    EXPECT_TRUE(asked);
    ASSERT_TRUE(seen.window);
    EXPECT_EQ(seen.exit_code, 0);
    const Shown m_bus = shown_for(10, home.path());
    EXPECT_EQ(seen.shown.title, m_bus.title);
    EXPECT_EQ(seen.shown.title, "Quorvane - Braidor TK-3102 - PROFINET / M-Bus ");
    EXPECT_EQ(seen.shown.steps, m_bus.steps);
    EXPECT_TRUE(seen.shown.steps.contains("Btn_MBus"));
    EXPECT_EQ(seen.shown.about_code, "TK-3102");
    EXPECT_EQ(app::read_settings(home / "Braidor.xml").product_code, 10);

    // Remembered: no chooser. --product wins over the remembered model and is remembered in turn.
    seen = start({}, home.path());
    EXPECT_EQ(seen.shown.title, m_bus.title);
    // --product 33 overrides the remembered 10, and the settings then record 33. In the next
    // check, code 99 is not in the table, so start_configurator returns 2.
    seen = start({"--product", "33"}, home.path());
    EXPECT_EQ(seen.shown.steps, shown_for(33, home.path()).steps);
    EXPECT_EQ(seen.shown.software_code, "TK-3105");
    EXPECT_EQ(app::read_settings(home / "Braidor.xml").product_code, 33);

    // A product code the table does not have starts nothing.
    EXPECT_EQ(start_configurator({"--product", "99"}, home.path(), 9), 2);
}

TEST_F(ConverterModel, CancellingTheFirstChooserEndsTheProgramAndRemembersNothing) {
    // Cancel ends the start with exit code 0, and no settings file is written.
    test::on_next_modal([](QWidget* modal) { child<QPushButton>(modal, "Btn_Cancel")->click(); });
    EXPECT_EQ(start_configurator({}, home.path(), 9), 0);
    EXPECT_FALSE(fs::exists(home / "Braidor.xml"));
}

// The Configurator owns the main window. Triggering the Tools action opens the chooser with 9
// preselected, and "CANopen / SNMP" with OK leads to code 33. A different window appears at the
// old position. The session switches to 33 and drops s1, which belongs to the serial model.
TEST_F(ConverterModel, TheToolsMenuSwitchesTheMainWindowToAnotherModel) {
    app::Session session(9, home.path());
    ASSERT_TRUE(session.create_configuration("s1"));
    Configurator configurator(session);
    TFBraidoreFirmWare* serial = configurator.main_window();
    serial->show();
    serial->move(40, 50);
    auto* menu = child<QMenu>(serial, "Menu_Tools");
    QAction* action = menu->findChild<QAction*>("Act_Converter_Model");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isVisible());
    int preselected = -1;
    test::on_next_modal([&](QWidget* modal) {
        auto* chooser = qobject_cast<TFConverterModel*>(modal);
        ASSERT_NE(chooser, nullptr);
        preselected = chooser->choice();
        QTest::keyClicks(child<QLineEdit>(chooser, "E_Filter"), "CANopen / SNMP");
        child<QPushButton>(chooser, "Btn_OK")->click();
    });
    action->trigger();
    EXPECT_EQ(preselected, 9);
    TFBraidoreFirmWare* canopen = configurator.main_window();
    ASSERT_NE(canopen, serial);
    EXPECT_TRUE(canopen->isVisible());
    EXPECT_EQ(canopen->pos(), QPoint(40, 50));
    const Shown shown = shown_by(canopen);
    const Shown expected = shown_for(33, home.path());
    EXPECT_EQ(shown.title, expected.title);
    EXPECT_EQ(shown.steps, expected.steps);
    EXPECT_EQ(shown.about_code, "TK-3105");
    EXPECT_EQ(session.product_code(), 33);
    EXPECT_FALSE(session.has_configuration());  // s1 is the serial converter's
    EXPECT_EQ(app::read_settings(home / "Braidor.xml").product_code, 33);
    // Pending deferred deletions are processed now, while configurator and session are still
    // alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The fixture builds a home with three configurations under PROJECTS. m1 is made by a code-10
// session and gets a ParGen.xml. s1 is made by a code-9 session. old is a bare folder with no
// model record.
struct TwoModels : ConverterModel {
    TwoModels() {
        app::Session m_bus(10, home.path());
        EXPECT_TRUE(m_bus.create_configuration("m1"));
        test::write_file(home / "PROJECTS" / "m1" / "ParGen.xml", "<Par_Gen><PROFINET_IP4>17</PROFINET_IP4></Par_Gen>");
        app::Session serial(9, home.path());
        EXPECT_TRUE(serial.create_configuration("s1"));
        fs::create_directories(home / "PROJECTS" / "old");
    }
};

TEST_F(TwoModels, OpenShowsEachModelAndListsOtherModelsApart) {
    app::Session session(9, home.path());
    TFOpenConf open(session);
    std::vector<std::tuple<std::string, std::string, bool>> listed;
    test::on_next_modal([&](QWidget* dialog) {
        auto* list = child<QListWidget>(dialog, "LB_Conf");
        for (int i = 0; i < list->count(); ++i)
            listed.emplace_back(list->item(i)->text().toStdString(),
                                list->item(i)->data(TFOpenConf::kModelRole).toString().toStdString(),
                                list->item(i)->data(TFOpenConf::kOtherModelRole).toBool());
        child<QPushButton>(dialog, "Btn_Cancel")->click();
    });
    open.exec();
    // The list has one entry per configuration. Configurations of another model come last, with
    // kOtherModelRole set.
    ASSERT_EQ(listed.size(), 3u);
    // This model's (and those without a record) first, in the file system's order; then the others.
    EXPECT_EQ(listed.back(), std::make_tuple(std::string("m1"), std::string("TK-3102 (PROFINET / M-Bus)"), true));
    // The order of the first two follows the file system, so they are compared as a set.
    std::set<std::tuple<std::string, std::string, bool>> first(listed.begin(), listed.end() - 1);
    EXPECT_EQ(first, (std::set<std::tuple<std::string, std::string, bool>>{
                         {"s1", "TK-3130 (PROFINET / Serial)", false}, {"old", "no model recorded", false}}));
}

// Chooses `name` in Open Configuration and answers the question that follows.
void open_other(TFBraidoreFirmWare* window, const char* name, test::MessageSeen& message, const QString& answer) {
    // name and answer are captured by value, so the handler keeps them until the dialog opens. The
    // handler selects the exact name, arms the reply for the message box that follows, and clicks
    // OK.
    test::on_next_modal([&message, name, answer](QWidget* dialog) {
        auto* list = child<QListWidget>(dialog, "LB_Conf");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).front());
        test::answer_next_message(message, answer);
        child<QPushButton>(dialog, "Btn_OK")->click();
    });
    child<QPushButton>(window, "Btn_Open")->click();
}

TEST_F(TwoModels, OpeningAnotherModelsConfigurationSaysSoWritesNothingAndMaySwitch) {
    app::Session session(9, home.path());
    session.activate("s1");
    Configurator configurator(session);
    TFBraidoreFirmWare* serial = configurator.main_window();
    serial->show();
    const auto before = all_files(home.path());

    test::MessageSeen message;
    // Answering No to the switch question keeps the serial window and s1, and no file under home
    // changes.
    open_other(serial, "m1", message, "No");
    EXPECT_EQ(message.text, std::string(kMBusOnSerial) +
                                "\n\nSwitch the configurator to TK-3102 (PROFINET / M-Bus) and open \"m1\" there?");
    EXPECT_EQ(configurator.main_window(), serial);
    EXPECT_EQ(session.configuration_name(), "s1");
    EXPECT_EQ(child<QLabel>(serial, "L_Name_Conf_L2")->text(), "s1");
    EXPECT_EQ(all_files(home.path()), before);

    test::MessageSeen again;
    // Yes asks the same question and then replaces the window with one for code 10, with m1 open.
    open_other(serial, "m1", again, "Yes");
    EXPECT_EQ(again.text, message.text);
    TFBraidoreFirmWare* m_bus = configurator.main_window();
    ASSERT_NE(m_bus, serial);
    EXPECT_EQ(session.product_code(), 10);
    EXPECT_EQ(session.configuration_name(), "m1");
    EXPECT_EQ(m_bus->windowTitle(), "Quorvane - Braidor TK-3102 - PROFINET / M-Bus ");
    EXPECT_EQ(child<QLabel>(m_bus, "L_Name_Conf_L2")->text(), "m1");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TwoModels, WithoutASwitchOpeningAnotherModelsConfigurationIsRefused) {
    app::Session session(9, home.path());
    // The same choice is refused here. The message is only the model mismatch, with no switch
    // question, and no configuration is opened.
    TFBraidoreFirmWare window(session);  // a window on its own cannot switch models
    window.show();
    test::MessageSeen message;
    open_other(&window, "m1", message, "OK");
    EXPECT_EQ(message.text, kMBusOnSerial);
    EXPECT_FALSE(session.has_configuration());
}

TEST_F(TwoModels, NoStepWorksOnAnotherModelsConfiguration) {
    app::Session session(9, home.path());
    // Activating m1 directly skips the check that Open Configuration makes, so each step must do
    // its own check.
    session.activate("m1");  // as if its record had changed since it was opened
    TFBraidoreFirmWare window(session);
    window.show();
    const auto before = all_files(home.path());
    for (const app::Step step : {app::Step::PrmGen, app::Step::ProfinetXml, app::Step::CreateBin}) {
        // SCOPED_TRACE adds the step's number to any failure inside this iteration.
        SCOPED_TRACE(static_cast<int>(step));
        bool ran = false;
        window.set_step_action(step, [&] { ran = true; });
        test::MessageSeen message;
        test::answer_next_message(message);
        window.step_button(step)->click();
        EXPECT_EQ(message.text, kMBusOnSerial);
        EXPECT_FALSE(ran);
    }
    EXPECT_EQ(all_files(home.path()), before);
}

TEST_F(TwoModels, AConfigurationWithoutARecordGetsItAtItsFirstSave) {
    // Code 4 opens old, which has no model record. The first PrmGen action writes nothing and
    // leaves no record. The second one writes ParGen.xml, after which a record with code 4 exists.
    app::Session session(4, home.path());
    session.activate("old");
    TFBraidoreFirmWare window(session);
    window.show();
    const fs::path old = home / "PROJECTS" / "old";
    window.set_step_action(app::Step::PrmGen, [] {});  // opened and closed without a save
    window.step_button(app::Step::PrmGen)->click();
    EXPECT_FALSE(fs::exists(old / std::string(app::kModelRecordName)));
    window.set_step_action(app::Step::PrmGen, [&] { test::write_file(old / "ParGen.xml", "<Par_Gen/>"); });
    window.step_button(app::Step::PrmGen)->click();
    EXPECT_EQ(app::read_model_record(old).product_code, 4);
}

}  // namespace
}  // namespace braidor::ui
