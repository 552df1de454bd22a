/*
 * Drives the main configurator window as a user would, for several product codes, each over a
 * fresh scratch program folder. Each test builds an app::Session and a TFBraidoreFirmWare on it,
 * then clicks buttons and checks labels, geometry, files under PROJECTS and the Braidor.xml
 * settings file. Dialogs and message boxes are answered through test::on_next_modal and
 * test::answer_next_message. Each hook is registered before the click that raises its window,
 * because the checks after the click rely on the callback having already run.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <set>

#include "app/main_window.h"
#include "app/open_conf_dialog.h"
#include "app/settings.h"
#include "support/test_support.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// Each test gets a new ScratchDir as its program folder, so the PROJECTS, LANGUAGE and settings
// paths never carry over between tests; the constructor calls test::test_application() before any
// window is built.
struct MainWindowFixture : ::testing::Test {
    MainWindowFixture() { test::test_application(); }
    test::ScratchDir home;
};

// Only direct children are scanned, so buttons nested inside other widgets are not counted.
// isHidden reflects an explicit hide, which keeps the answer the same whether or not the window
// itself is shown yet.
std::set<std::string> visible_step_buttons(TFBraidoreFirmWare& window) {
    std::set<std::string> names;
    for (QPushButton* b : window.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (!b->isHidden()) names.insert(b->objectName().toStdString());
    return names;
}

// Looks up L_Step_1 through L_Step_10 by name; 10 is also the step count of the largest variant in
// the table below.
int visible_step_labels(TFBraidoreFirmWare& window) {
    int shown = 0;
    for (int k = 1; k <= 10; ++k)
        shown += child<QLabel>(&window, ("L_Step_" + std::to_string(k)).c_str())->isHidden() ? 0 : 1;
    return shown;
}

TEST_F(MainWindowFixture, StepColumnOfTheReferenceAndLargestVariants) {
    struct Case {
        int product_code;
        int steps;
        int height;
        std::set<std::string> buttons;
    };
    // Heights follow 220 + 44 per step: 4 steps give 220 + 176 = 396, 10 give 660 and 3 give 352,
    // while the width stays 694.
    const Case cases[] = {
        {9, 4, 396, {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_PROFINET_XML", "Btn_CreateBin"}},
        {33, 10, 660,
         {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen",
          "Btn_PDO_CANopen", "Btn_NodeGuard_CANopen", "Btn_ReStart_Devices_CANopen", "Btn_SNMP_Trap",
          "Btn_SNMP_MIB", "Btn_CANopen_EDS", "Btn_CreateBin"}},
        {2004, 3, 352, {"Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin"}},
    };
    for (const Case& c : cases) {
        // Puts the product code into any failure message, so a failing row of the table can be
        // identified.
        SCOPED_TRACE(c.product_code);
        app::Session session(c.product_code, home.path());
        TFBraidoreFirmWare window(session);
        window.show();
        EXPECT_EQ(window.size(), QSize(694, c.height));
        EXPECT_EQ(visible_step_labels(window), c.steps);
        EXPECT_EQ(visible_step_buttons(window), c.buttons);
    }
    // Captions and fixed labels are checked on a window that is never shown, so they are set at
    // construction.
    app::Session session(9, home.path());
    TFBraidoreFirmWare window(session);
    EXPECT_EQ(window.windowTitle(), "Quorvane - Braidor TK-3130 - PROFINET / Serial ");
    EXPECT_EQ(test::shown_caption(child<QPushButton>(&window, "Btn_Prm_Gen")->text()), "Set Communication");
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf")->text(), "None Configuration Opened ");
    EXPECT_EQ(child<QLabel>(&window, "L_SW_Code")->text(), "TK-3130");
    EXPECT_EQ(child<QLabel>(&window, "L_Quorvane")->pos(), QPoint(565, 260));
}

TEST_F(MainWindowFixture, StepsNeedAnOpenConfiguration) {
    app::Session session(9, home.path());
    TFBraidoreFirmWare window(session);
    window.show();
    bool opened = false;
    // Replaces what the step does with a flag, so the test sees whether the click got past the
    // configuration check.
    window.set_step_action(app::Step::PrmGen, [&] { opened = true; });
    test::MessageSeen message;
    test::answer_next_message(message);
    child<QPushButton>(&window, "Btn_Prm_Gen")->click();
    EXPECT_EQ(message.text, "Error! Project not Valid");
    EXPECT_FALSE(opened);

    // The same window, with no refresh, now lets the step run, so the check reads the session at
    // click time.
    ASSERT_TRUE(session.create_configuration("Plant1"));
    child<QPushButton>(&window, "Btn_Prm_Gen")->click();
    EXPECT_TRUE(opened);
}

TEST_F(MainWindowFixture, NewConfigurationWindowChecksTheNameAndOpensTheProject) {
    app::Session session(9, home.path());
    TFBraidoreFirmWare window(session);
    window.show();
    test::MessageSeen message;
    bool stayed_open = false;
    test::on_next_modal([&](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "TFNew_Project");
        EXPECT_EQ(dialog->windowTitle(), "Create New Configuration");
        test::answer_next_message(message);
        // An empty name must raise the error box and leave the dialog open; the second OK with a
        // valid name then closes it.
        child<QPushButton>(dialog, "Btn_OK")->click();  // empty name
        stayed_open = dialog->isVisible();
        child<QLineEdit>(dialog, "E_Name")->setText("Plant1");
        child<QPushButton>(dialog, "Btn_OK")->click();
    });
    child<QPushButton>(&window, "Btn_New")->click();
    EXPECT_EQ(message.text, "Error! Name Project is not valid");
    EXPECT_TRUE(stayed_open);
    // Creating the configuration also makes its bin subfolder, and the main window's labels switch
    // to the opened-configuration texts.
    EXPECT_TRUE(fs::is_directory(home / "PROJECTS" / "Plant1" / "bin"));
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf")->text(), "Opened Configuration of the Converter : ");
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf_L2")->text(), "Plant1");

    window.close();  // the close box saves like the Close button
    // Closing through the window frame must write the active project name, just as the Close
    // button does.
    EXPECT_EQ(app::read_settings(home / "Braidor.xml").project_name, "Plant1");
}

TEST_F(MainWindowFixture, OpenListsFoldersAndPreselectsTheActiveOneWithoutCase) {
    fs::create_directories(home / "PROJECTS" / "Alpha");
    fs::create_directories(home / "PROJECTS" / "PLANT1");
    // A loose file in PROJECTS must not appear in the list, since only folders count as
    // configurations.
    test::write_file(home / "PROJECTS" / "loose.xml", "<x/>");
    app::Settings settings;
    settings.project_name = "PLANT1";
    ASSERT_TRUE(app::save_settings(settings, home / "Braidor.xml"));
    app::Session session(9, home.path());
    // The active name differs from the folder name only in letter case, yet the dialog must still
    // preselect PLANT1.
    session.activate("plant1");  // as typed elsewhere, another letter case
    TFBraidoreFirmWare window(session);
    window.show();
    QStringList listed;
    QString selected;
    test::on_next_modal([&](QWidget* dialog) {
        auto* list = child<QListWidget>(dialog, "LB_Conf");
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        selected = list->currentItem()->text();
        list->setCurrentRow(listed.indexOf("Alpha"));
        child<QPushButton>(dialog, "Btn_OK")->click();
    });
    child<QPushButton>(&window, "Btn_Open")->click();
    // Sorted before comparing, because the test does not rely on the order the dialog lists
    // folders in.
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Alpha", "PLANT1"}));
    EXPECT_EQ(selected, "PLANT1");
    EXPECT_EQ(session.configuration_name(), "Alpha");
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf_L2")->text(), "Alpha");
}

TEST_F(MainWindowFixture, UpdateDeviceCompilesTheBankFilesOrReportsWhyNot) {
    app::Session session(9, home.path());
    ASSERT_TRUE(session.create_configuration("Plant1"));
    TFBraidoreFirmWare window(session);
    window.show();
    const fs::path bin = home / "PROJECTS" / "Plant1" / "bin";
    std::string opened;
    test::on_next_modal([&opened](QWidget* modal) {
        opened = modal->objectName().toStdString();
        modal->close();
    });
    // A successful compile writes both bank images at 2048 bytes each, then opens the TFBootTCP
    // modal, which the hook closes at once.
    child<QPushButton>(&window, "Btn_CreateBin")->click();
    EXPECT_EQ(opened, "TFBootTCP");  // the device update window follows the compile
    EXPECT_EQ(fs::file_size(bin / "bank.bin"), 2048u);
    EXPECT_EQ(fs::file_size(bin / "bank_K64.bin"), 2048u);

    // The old image is removed first, so its absence afterwards shows that a failed compile writes
    // nothing new.
    fs::remove(bin / "bank.bin");
    // A cut-off ParGen.xml makes the compile fail with a message that names the file.
    test::write_file(home / "PROJECTS" / "Plant1" / "ParGen.xml", "<Par_Gen><PROFINET_IP1>");
    test::MessageSeen message;
    test::answer_next_message(message);
    child<QPushButton>(&window, "Btn_CreateBin")->click();
    EXPECT_NE(message.text.find("ParGen.xml"), std::string::npos) << message.text;
    EXPECT_FALSE(fs::exists(bin / "bank.bin"));
}

TEST_F(MainWindowFixture, CloseButtonSavesTheSettings) {
    app::Session session(2004, home.path());
    TFBraidoreFirmWare window(session);
    window.show();
    session.settings().ip_address = "10.1.2.3";
    // Btn_Close is a tool button, unlike the step buttons; clicking it must hide the window and
    // save the changed IP address.
    child<QToolButton>(&window, "Btn_Close")->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(app::read_settings(home / "Braidor.xml").ip_address, "10.1.2.3");
}

TEST_F(MainWindowFixture, SnmpStepsOfProduct18FollowTheMapType) {
    fs::create_directories(home / "PROJECTS" / "P");
    app::Session session(18, home.path());
    session.activate("P");
    const auto parameters = home / "PROJECTS" / "P" / "ParGen.xml";
    auto enabled = [&](TFBraidoreFirmWare& w) {
        return child<QPushButton>(&w, "Btn_SNMP_Trap")->isEnabled() &&
               child<QPushButton>(&w, "Btn_SNMP_MIB")->isEnabled();
    };
    {
        TFBraidoreFirmWare window(session);
        window.show();
        EXPECT_TRUE(enabled(window));  // no parameter file
    }
    // Map type 0 turns both SNMP steps off when the window is built.
    test::write_file(parameters, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
    TFBraidoreFirmWare window(session);
    window.show();
    EXPECT_FALSE(enabled(window));
    // The Set Communication step writes map type 1; the window re-reads the parameters after the
    // step and enables both buttons again.
    window.set_step_action(app::Step::PrmGen, [&] {
        test::write_file(parameters, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
    });
    child<QPushButton>(&window, "Btn_Prm_Gen")->click();
    EXPECT_TRUE(enabled(window));
}

TEST_F(MainWindowFixture, TextsComeFromTheLanguageInUse) {
    fs::create_directories(home / "LANGUAGE");
    // The escaped bytes around the STR0009 entry do not appear in the label text expected below.
    test::write_file(home / "LANGUAGE" / "Italiano.lng",
                     "STR0019 = Imposta Comunicazione\nSTR0009 = \xC2\xB6Nessuna configurazione \xC2\xB6\n"
                     "STR0038 = Nuova Configurazione\n");
    app::Settings settings;
    settings.language = "Italiano";
    ASSERT_TRUE(app::save_settings(settings, home / "Braidor.xml"));
    app::Session session(9, home.path());
    TFBraidoreFirmWare window(session);
    EXPECT_EQ(test::shown_caption(child<QPushButton>(&window, "Btn_Prm_Gen")->text()), "Imposta Comunicazione");
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf")->text(), "Nessuna configurazione ");
    // The new-configuration dialog exists as a child from construction, so its title is translated
    // before it is ever opened.
    EXPECT_EQ(child<QWidget>(&window, "TFNew_Project")->windowTitle(), "Nuova Configurazione");
    // The language file has no entry for this caption, so the default text is expected.
    EXPECT_EQ(test::shown_caption(child<QPushButton>(&window, "Btn_NodeGuard_CANopen")->text()), "Set Node Guarding");
}

TEST_F(MainWindowFixture, AboutWindowOfMakerAndPrivateLabel) {
    struct Case {
        int product_code;
        const char* document;
        bool link;
        bool fits_in_406;  // its longest text fits in the window's own width in any font
    };
    // Only the first case shows the web link and a filled document code.
    for (const Case& c : {Case{9, "Document Code : DM-3130", true, true},
                          Case{2004, "Document Code : ", false, false}}) {
        SCOPED_TRACE(c.product_code);
        app::Session session(c.product_code, home.path());
        TFBraidoreFirmWare window(session);
        window.show();
        QString document;
        QString folder;
        bool link_shown = true;
        QSize size;
        test::on_next_modal([&](QWidget* about) {
            size = about->size();
            document = child<QLabel>(about, "L_Doc_Code")->text();
            folder = child<QLabel>(about, "L_Program_Folder")->text();
            link_shown = !child<QLabel>(about, "L_Web")->isHidden();
            child<QPushButton>(about, "Btn_OK")->click();
        });
        child<QToolButton>(&window, "Btn_Info")->click();
        // One line more than the window's own 148 pixels: the program folder in use.
        if (c.fits_in_406) EXPECT_EQ(size, QSize(406, 176));
        EXPECT_EQ(document.toStdString(), c.document);
        EXPECT_EQ(folder.toStdString(), "Program folder : " + home.path().string());
        EXPECT_EQ(link_shown, c.link);
    }
}

// Two configurators on one program folder: the configuration the first one
// has open is in use for the second, which says so at start and on Open,
// and writes none of its files; the settings saved at close keep what the
// other instance saved meanwhile.
TEST_F(MainWindowFixture, ASecondInstanceIsToldTheConfigurationIsInUse) {
    fs::create_directories(home / "PROJECTS" / "Plant1");
    fs::create_directories(home / "PROJECTS" / "Plant2");
    // With while_active, a configuration stays held for as long as a session has it active, which
    // the second session must respect.
    app::Session first(9, home.path(), app::ConfigurationHold::while_active);
    ASSERT_TRUE(first.activate("Plant1"));
    TFBraidoreFirmWare first_window(first);
    first_window.show();
    // Closing writes Plant1 as the project to reopen, while the first session keeps it active.
    first_window.close();  // remembers Plant1, which stays open in the first session

    app::Session second(9, home.path(), app::ConfigurationHold::while_active);
    TFBraidoreFirmWare window(second);
    window.show();
    test::MessageSeen at_start;
    test::answer_next_message(at_start);
    // The second window reports the refusal instead of opening Plant1, so the configuration label
    // keeps its none-opened text.
    window.tell_start_refusal();
    EXPECT_NE(at_start.text.find("Configuration \"Plant1\" is in use"), std::string::npos) << at_start.text;
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf")->text(), "None Configuration Opened ");

    auto open = [&](const QString& name, test::MessageSeen* message) {
        test::on_next_modal([&, name, message](QWidget* dialog) {
            auto* list = child<QListWidget>(dialog, "LB_Conf");
            // findItems(...).value(0) yields a null item when the name is not listed, which clears
            // the selection.
            list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
            if (message) test::answer_next_message(*message);
            child<QPushButton>(dialog, "Btn_OK")->click();
        });
        child<QPushButton>(&window, "Btn_Open")->click();
    };
    test::MessageSeen on_open;
    open("Plant1", &on_open);
    EXPECT_NE(on_open.text.find("is in use"), std::string::npos) << on_open.text;
    // Refused on Open too, and the session is left without any configuration.
    EXPECT_FALSE(second.has_configuration());

    open("Plant2", nullptr);
    EXPECT_EQ(second.configuration_name(), "Plant2");
    EXPECT_EQ(child<QLabel>(&window, "L_Name_Conf_L2")->text(), "Plant2");

    // The other instance saves a new address after the second started; closing the second must
    // keep that address while writing its own Plant2.
    first.settings().ip_address = "10.9.8.7";
    ASSERT_TRUE(first.save_settings());
    window.close();
    const app::Settings saved = app::read_settings(home / "Braidor.xml");
    EXPECT_EQ(saved.project_name, "Plant2");
    EXPECT_EQ(saved.ip_address, "10.9.8.7");
}

TEST_F(MainWindowFixture, ADisabledSnmpStepSaysWhatEnablesIt) {
    struct Case {
        int product_code;
        const char* parameters;
        const char* tooltip;
    };
    const Case cases[] = {
        {21, "<Par_Gen><SNMP_MAP>Fixed</SNMP_MAP></Par_Gen>", "Enabled by SNMP Map = Variable in Set Communication."},
        {18, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>",
         "Enabled by Map Type = Dynamic Map (Recommended) in Set Communication."},
        {18, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", ""},  // enabled: nothing to say
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product_code);
        // Each case gets its own program folder, so every ParGen.xml is read fresh and cases
        // cannot see each other's files.
        test::ScratchDir program;
        fs::create_directories(program / "PROJECTS" / "P");
        test::write_file(program / "PROJECTS" / "P" / "ParGen.xml", c.parameters);
        app::Session session(c.product_code, program.path());
        session.activate("P");
        TFBraidoreFirmWare window(session);
        window.show();
        for (const char* step : {"Btn_SNMP_Trap", "Btn_SNMP_MIB"}) {
            auto* button = child<QPushButton>(&window, step);
            // A button is enabled exactly when its expected tooltip is empty; a disabled one names
            // the setting that enables it.
            EXPECT_EQ(button->isEnabled(), *c.tooltip == '\0') << step;
            EXPECT_EQ(button->toolTip().toStdString(), c.tooltip) << step;
        }
    }
}

TEST_F(MainWindowFixture, WithoutNewConfigurationTheWindowsSayWhereToPutOne) {
    app::Session session(2004, home.path());
    // Normalized, so the path shown in the hint matches the one computed here.
    const std::string projects = (home / "PROJECTS").lexically_normal().string();
    TFBraidoreFirmWare window(session);
    window.show();
    auto* hint = child<QLabel>(&window, "L_Name_Conf_L2");
    EXPECT_NE(hint->text().toStdString().find("copy a configuration folder into the PROJECTS folder " + projects),
              std::string::npos);
    // The long hint has to wrap inside the window rather than run past its right edge.
    EXPECT_LE(hint->geometry().right(), window.width());  // wrapped within the window
    TFOpenConf open(session);
    open.show();
    auto* none = child<QLabel>(&open, "L_None");
    EXPECT_TRUE(none->isVisible());
    EXPECT_EQ(none->text(), hint->text());
    // With a configuration to open, the usual texts.
    fs::create_directories(home / "PROJECTS" / "Plant1");
    // Hiding and showing again makes the dialog look at PROJECTS anew, so the Plant1 folder now
    // hides the hint.
    open.hide();
    open.show();
    EXPECT_FALSE(none->isVisible());
    // Product 9 has a new-configuration step, so its window shows its normal text from the
    // session's text table instead of the hint.
    app::Session able(9, home.path());
    TFBraidoreFirmWare usual(able);
    usual.show();
    EXPECT_EQ(child<QLabel>(&usual, "L_Name_Conf_L2")->text().toStdString(), able.texts()[10]);
}

}  // namespace
}  // namespace braidor::ui
