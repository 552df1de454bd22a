// The compare window: two configurations side by side, and a configuration
// against its last compiled bank files; opened from the main window's tools.

#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QAbstractItemModelTester>
#include <QTreeView>

#include "app/compare_window.h"
#include "app/main_window.h"
#include "project/site_variants.h"
#include "compiler/compile.h"
#include "ui/sites_fixture.h"

namespace braidor::ui {
namespace {
using test::child;

// The fixture adds a site called North to the projects through a sites CSV. Its header names the
// site column, PROFINET_NAME_STA and the modbus-read row 1 Address field, and its one row gives
// north and 40. apply_sites creates North from Base, so North and Base should differ in exactly
// those two values.
struct CompareWindowTest : test::SitesHomeFixture {
    CompareWindowTest() {
        // North: the base with another station name and another poll address.
        const auto sites = project::read_sites_csv("site;PROFINET_NAME_STA;modbus-read:1:Address\nNorth;north;40\n",
                                               test::kSitesProduct);
        EXPECT_TRUE(sites.ok());
        const auto done = project::apply_sites(projects, test::kSitesProduct, "Base", *sites, session.texts());
        EXPECT_TRUE(done.ok() && done->size() == 1 && done->front().outcome == project::SiteOutcome::created);
    }
    // Both combo boxes are chosen by their visible text, and then the comparison is started by
    // clicking Compare.
    void compare(const QString& left, const QString& right) {
        child<QComboBox>(&window, "CB_Left")->setCurrentText(left);
        child<QComboBox>(&window, "CB_Right")->setCurrentText(right);
        child<QPushButton>(&window, "Btn_Compare")->click();
    }
    QAbstractItemModel* model() { return child<QTreeView>(&window, "TV_Differences")->model(); }
    // Each row as "NAME|ROW|FIELD|LEFT|RIGHT".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        // ROW and FIELD cells can be empty, so joining the cells gives adjacent bars, as in
        // "PROFINET_NAME_STA|||devicename1|north".
        for (int r = 0; r < model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model()->columnCount(); ++c) cells << model()->index(r, c).data().toString();
            out.push_back(cells.join('|').toStdString());
        }
        return out;
    }
    // Columns 3 and 4 hold the two compared values, so their horizontal headers name the two sides
    // being compared.
    std::string header(int column) { return model()->headerData(column, Qt::Horizontal).toString().toStdString(); }
    std::string result() { return child<QLabel>(&window, "L_Result")->text().toStdString(); }

    // This member is initialized before the constructor body runs, so the window exists before
    // North is created. The first test still expects North on the right, but only after show().
    CompareWindow window{session};
};

TEST_F(CompareWindowTest, TwoConfigurationsShowEachDifferenceByName) {
    // With Fatal mode, the tester aborts the test on the first inconsistency it finds in the model
    // while the model changes during this test.
    QAbstractItemModelTester tester(model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    window.show();
    // The open configuration on the left, the other one on the right, compared at once.
    EXPECT_EQ(child<QComboBox>(&window, "CB_Left")->currentText(), "Base");
    EXPECT_EQ(child<QComboBox>(&window, "CB_Right")->currentText(), "North");
    EXPECT_EQ(rows(), (std::vector<std::string>{"PROFINET_NAME_STA|||devicename1|north",
                                                "modbus-read|row 1|Address|0|40"}));
    EXPECT_EQ(result(), "Base and North differ in 2 places.");
    EXPECT_EQ(header(3), "Base");
    EXPECT_EQ(header(4), "North");
    // The values stand out; the names do not.
    EXPECT_TRUE(model()->index(0, 3).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model()->index(0, 4).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model()->index(1, 0).data(Qt::ToolTipRole).toString(), "modbus-read row 1 Address: \"0\" -> \"40\"");

    // A configuration compared with itself yields no rows and the "Equal" message instead of a
    // count.
    compare("North", "North");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(result(), "Equal: North and North hold the same configuration.");
}

TEST_F(CompareWindowTest, BankFilesAreEqualAfterACompileAndNameTheFieldAfterAnEdit) {
    // North is compiled first, so its bank files match its current configuration.
    ASSERT_TRUE(compiler::compile_project(test::kSitesProduct, app::ProjectFiles(test::kSitesProduct, projects / "North")));
    window.show();
    compare("North", CompareWindow::bank_files_choice());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(result(), "Equal: the bank files of North are what a compile would write now.");

    // The station name is changed to south without compiling again. The compiled station_name in
    // bank.bin still holds north, while the configuration now holds south.
    test::set_keys(session, projects / "North", {{"PROFINET_NAME_STA", "south"}});
    compare("North", CompareWindow::bank_files_choice());
    const std::vector<std::string> found = rows();
    EXPECT_NE(std::find(found.begin(), found.end(),
                        "bank.bin main parameter block||station_name|\"north\"|\"south\""),
              found.end())
        << testing::PrintToString(found);
    EXPECT_EQ(header(3), "Bank files of North");
    // rfind with position 0 matches only at the start, so this checks that the result text begins
    // with that prefix.
    EXPECT_EQ(result().rfind("The bank files of North are out of date: ", 0), 0u) << result();
}

TEST_F(CompareWindowTest, TheMainWindowOpensItWithTheOpenConfigurationOnTheLeft) {
    session.activate("North");
    TFBraidoreFirmWare main(session);
    main.show();
    auto* action = main.findChild<QAction*>("Act_Compare");
    ASSERT_NE(action, nullptr);
    std::string left;
    // The handler runs on the next modal window. It reads the left choice and closes the dialog so
    // that trigger() can return.
    test::on_next_modal([&](QWidget* modal) {
        if (auto* combo = modal->findChild<QComboBox*>("CB_Left")) left = combo->currentText().toStdString();
        modal->close();
    });
    action->trigger();
    EXPECT_EQ(left, "North");
    // Act_Sites is checked too, so the tools still offer the sites action next to Compare.
    ASSERT_NE(main.findChild<QAction*>("Act_Sites"), nullptr);
}

}  // namespace
}  // namespace braidor::ui
