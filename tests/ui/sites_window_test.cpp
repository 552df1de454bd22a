// The site variants window: a base, a sites table, the preview of what each
// site gets (nothing written), then Run.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/sites_window.h"
#include "ui/sites_fixture.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

struct SitesWindowTest : test::SitesHomeFixture {
    // Each test starts with the window shown and Base chosen as the configuration that sites copy.
    SitesWindowTest() {
        window.show();
        child<QComboBox>(&window, "CB_Base")->setCurrentText("Base");
    }
    // Types the table's path and asks for the preview.
    // Enter in the path previews as the button does, and never runs.
    void preview(const std::string& csv, bool press_enter = false) {
        // Rewrites sites.csv on every call, so a later preview reads the new table.
        test::write_file(home / "sites.csv", csv);
        auto* path = child<QLineEdit>(&window, "E_Sites");
        path->setText(QString::fromStdString((home / "sites.csv").string()));
        if (press_enter) QTest::keyClick(path, Qt::Key_Return);
        else child<QPushButton>(&window, "Btn_Preview")->click();
    }
    QTreeWidget* tree() { return child<QTreeWidget>(&window, "TV_Preview"); }
    // A site row as "North|2|will be created".
    std::vector<std::string> sites() {
        std::vector<std::string> rows;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = tree()->topLevelItem(i);
            rows.push_back((item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString());
        }
        return rows;
    }
    // The children of a site as "ADDRESS|OLD|NEW", or the message.
    std::vector<std::string> values(int site) {
        std::vector<std::string> rows;
        const QTreeWidgetItem* item = tree()->topLevelItem(site);
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem* value = item->child(i);
            // A child whose first column spans the row holds a message. Other children hold the
            // key in column 0 and the old and new values in columns 3 and 4.
            rows.push_back(value->isFirstColumnSpanned()
                               ? value->text(0).toStdString()
                               : (value->text(0) + "|" + value->text(3) + "|" + value->text(4)).toStdString());
        }
        return rows;
    }
    std::string summary() { return child<QLabel>(&window, "L_Summary")->text().toStdString(); }
    std::string par(const std::string& site) { return test::read_file(projects / site / "ParGen.xml"); }

    SitesWindow window{session};
};

// Columns are a site name, parameter keys, and a table cell as table:row:attribute. An empty field
// leaves that value alone, and South's IP4 of 300 is out of range.
const char* kSites =
    "site;PROFINET_IP4;PROFINET_NAME_STA;modbus-read:1:Slave_ID\n"
    "North;11;north;2\n"
    "South;300;south;\n"
    "East;13;;4\n";

TEST_F(SitesWindowTest, ThePreviewShowsWhatEachSiteGetsAndRunDoesIt) {
    preview(kSites, true);
    EXPECT_EQ(sites(), (std::vector<std::string>{"North|2|will be created", "South|3|refused", "East|4|will be created"}));
    // Old values come from Base: 5 for PROFINET_IP4, set by the fixture, and 1 for the Slave_ID
    // cell of row 1.
    EXPECT_EQ(values(0), (std::vector<std::string>{"PROFINET_IP4|5|11", "PROFINET_NAME_STA|devicename1|north",
                                                   "modbus-read:1:Slave_ID|1|2"}));
    EXPECT_EQ(values(1), (std::vector<std::string>{"line 3: Error PROFINET!! IP Address 4 must be between 0 and 255"}));
    // The refusal's whole text is the site's tooltip too.
    EXPECT_EQ(tree()->topLevelItem(1)->toolTip(2).toStdString(),
              "line 3: Error PROFINET!! IP Address 4 must be between 0 and 255");
    // East's empty PROFINET_NAME_STA produces no row, so that key stays as in Base.
    EXPECT_EQ(values(2), (std::vector<std::string>{"PROFINET_IP4|5|13", "modbus-read:1:Slave_ID|1|4"}));
    EXPECT_EQ(summary(), "3 sites: 2 to create, 0 to update, 0 unchanged, 1 refused. Nothing has been written yet.");
    EXPECT_FALSE(fs::exists(projects / "North"));
    EXPECT_FALSE(fs::exists(projects / "East"));

    // With compiling on, each site created also gets bin/bank.bin.
    child<QCheckBox>(&window, "CB_Compile")->setChecked(true);
    auto* run = child<QPushButton>(&window, "Btn_Run");
    ASSERT_TRUE(run->isEnabled());
    run->click();
    EXPECT_EQ(sites(), (std::vector<std::string>{"North|2|created, compiled", "South|3|refused", "East|4|created, compiled"}));
    EXPECT_EQ(summary(), "Done: 2 created, 0 updated, 0 unchanged, 1 refused; every site done was compiled.");
    EXPECT_NE(par("North").find("<PROFINET_IP4>11<"), std::string::npos);
    EXPECT_NE(par("North").find(">north<"), std::string::npos);
    EXPECT_NE(par("East").find("<PROFINET_IP4>13<"), std::string::npos);
    EXPECT_NE(test::read_file(projects / "East" / "ModbusM_SetAccess.xml").find("Slave_ID=\"4\""), std::string::npos);
    EXPECT_TRUE(fs::exists(projects / "North" / "bin" / "bank.bin"));
    EXPECT_FALSE(fs::exists(projects / "South"));
    // Run is disabled after a run, so the same preview cannot be applied twice.
    EXPECT_FALSE(run->isEnabled());
    // "Now" is what the sites hold after the run.
    EXPECT_EQ(values(0), (std::vector<std::string>{"PROFINET_IP4|11|11", "PROFINET_NAME_STA|north|north",
                                                   "modbus-read:1:Slave_ID|2|2"}));
    EXPECT_EQ(values(1), (std::vector<std::string>{"line 3: Error PROFINET!! IP Address 4 must be between 0 and 255"}));

    // Once run, the same table leaves the sites as they are.
    preview(kSites);
    EXPECT_EQ(sites(), (std::vector<std::string>{"North|2|unchanged", "South|3|refused", "East|4|unchanged"}));
    EXPECT_EQ(values(0).front(), "PROFINET_IP4|11|11");

    // Opened again later, the window shows no preview that may be stale.
    window.hide();
    window.show();
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(run->isEnabled());
    EXPECT_EQ(child<QComboBox>(&window, "CB_Base")->currentText(), "Base");
}

TEST_F(SitesWindowTest, RunAppliesOnlyTheTableThePreviewShowed) {
    preview("site;PROFINET_IP4\nNorth;11\n");
    // Changes the file after the preview, so Run finds a different table from the one it showed.
    test::write_file(home / "sites.csv", "site;PROFINET_IP4\nNorth;12\nWest;14\n");
    test::MessageSeen message;
    test::answer_next_message(message);
    child<QPushButton>(&window, "Btn_Run")->click();
    EXPECT_TRUE(message.seen);
    EXPECT_NE(message.text.find("changed since the preview"), std::string::npos) << message.text;
    EXPECT_FALSE(fs::exists(projects / "North"));
    // Run wrote nothing. The preview now shows the changed file.
    EXPECT_EQ(sites(), (std::vector<std::string>{"North|2|will be created", "West|3|will be created"}));
    EXPECT_EQ(values(0), (std::vector<std::string>{"PROFINET_IP4|5|12"}));
}

// A list's value shows as the text the CSV used, not as its position.
TEST_F(SitesWindowTest, ListValuesShowAsTheirTexts) {
    preview("site;MODBUS_MASTER_BAUDRATE\nNorth;9600\n");
    ASSERT_EQ(values(0).size(), 1u);
    EXPECT_TRUE(values(0)[0].starts_with("MODBUS_MASTER_BAUDRATE|")) << values(0)[0];
    EXPECT_TRUE(values(0)[0].ends_with("|9600")) << values(0)[0];
    child<QPushButton>(&window, "Btn_Run")->click();
    EXPECT_EQ(values(0), (std::vector<std::string>{"MODBUS_MASTER_BAUDRATE|9600|9600"}));
}

// Many sites: the progress window's Cancel stops the preview and the run
// before the next site; every site done is whole, the others untouched.
TEST_F(SitesWindowTest, APreviewOrRunOfManySitesCanBeCancelled) {
    std::string csv = "site;PROFINET_IP4;PROFINET_NAME_STA\n";
    constexpr int kCount = 12;
    for (int i = 1; i <= kCount; ++i) csv += "Site" + std::to_string(i) + ";" + std::to_string(10 + i) + ";s" + std::to_string(i) + "\n";
    // With a delay of 0 the progress window appears at once, so the modal handler can cancel
    // before all 12 sites are done.
    window.set_progress_delay(0);
    const auto cancel_when_shown = [] {
        test::on_next_modal([](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "SitesProgress");
            if (auto* cancel = modal->findChild<QPushButton*>()) cancel->click();
        });
    };
    cancel_when_shown();
    preview(csv);
    EXPECT_LT(tree()->topLevelItemCount(), kCount);
    EXPECT_TRUE(summary().starts_with("Preview cancelled after ")) << summary();
    EXPECT_FALSE(child<QPushButton>(&window, "Btn_Run")->isEnabled());

    // A large delay keeps the progress window from appearing, so this preview finishes all sites.
    window.set_progress_delay(60000);
    preview(csv);
    ASSERT_EQ(tree()->topLevelItemCount(), kCount);
    window.set_progress_delay(0);
    cancel_when_shown();
    child<QPushButton>(&window, "Btn_Run")->click();
    EXPECT_NE(summary().find("Cancelled after "), std::string::npos) << summary();
    int done = 0;
    for (int i = 1; i <= kCount; ++i) {
        const std::string site = "Site" + std::to_string(i);
        if (!fs::exists(projects / site)) continue;
        ++done;
        // done equals i only if the sites that exist are exactly the first ones in CSV order, with
        // no gap.
        EXPECT_EQ(done, i) << "the sites are done in their order";
        EXPECT_NE(par(site).find("<PROFINET_IP4>" + std::to_string(10 + i) + "<"), std::string::npos);
        EXPECT_NE(par(site).find(">s" + std::to_string(i) + "<"), std::string::npos);
        EXPECT_TRUE(fs::exists(projects / site / "ModbusM_SetAccess.xml"));
    }
    EXPECT_GE(done, 1);
    // Cancel stopped the run after at least one site and before the last.
    EXPECT_LT(done, kCount);
}

TEST_F(SitesWindowTest, ATableThatCannotBeUsedIsSaidAndNothingIsPreviewed) {
    test::MessageSeen message;
    test::answer_next_message(message);
    preview("site;NO_SUCH_KEY\nNorth;1\n");
    // An unknown key stops the whole table: no tree is shown and Run stays disabled.
    EXPECT_EQ(message.text, (home / "sites.csv").string() +
                                ": line 1: column \"NO_SUCH_KEY\": this product code has no parameter key "
                                "NO_SUCH_KEY\nNo site will be changed.");
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(&window, "Btn_Run")->isEnabled());

    // An unknown table is named with the tables there are.
    test::answer_next_message(message);
    preview("site;can-receive:1:ID\nNorth;1\n");
    // An unknown table name is answered with the list of tables this product has, each with its
    // file and element.
    EXPECT_NE(message.text.find("this product code has no table \"can-receive\"; its tables are modbus-read "
                                "(ModbusM_SetAccess.xml/Modbus_Read), modbus-write (ModbusM_SetAccess.xml/Modbus_Write)"),
              std::string::npos)
        << message.text;
}

}  // namespace
}  // namespace braidor::ui
