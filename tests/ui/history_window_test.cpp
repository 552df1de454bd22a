// The history window: versions newest first, compare in the compare window,
// restore after a confirmation, the device log; opened from the main window.
// Windows record a version when their OK saves.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <regex>

#include "app/compare_window.h"
#include "app/history_window.h"
#include "app/main_window.h"
#include "params/comm_window.h"
#include "project/device_log.h"
#include "project/history.h"
#include "tables/table_window.h"
#include "ui/sites_fixture.h"

namespace braidor::ui {
namespace {
using test::child;

// The fixture records version 1 of Base and keeps its ParGen.xml. It then sets PROFINET_IP4 to "6"
// and records version 2, so every test starts with two versions that differ in that one key.
struct HistoryWindowTest : test::SitesHomeFixture {
    HistoryWindowTest() {
        EXPECT_EQ(project::record_version(test::kSitesProduct, base, "test").version, 1);
        first_par = test::read_file(base / "ParGen.xml");
        test::set_keys(session, base, {{"PROFINET_IP4", "6"}});
        EXPECT_EQ(project::record_version(test::kSitesProduct, base, "test").version, 2);
    }
    QTreeWidget* versions() { return child<QTreeWidget>(&window, "TV_Versions"); }
    // Each version row as "NUMBER|SAVED BY|WHAT CHANGED".
    std::vector<std::string> rows(QTreeWidget* list, std::vector<int> columns = {0, 3, 4}) {
        // Cells of each top-level row are joined with '|' in the order of columns, and rows are
        // listed in the order the tree shows them.
        std::vector<std::string> out;
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c : columns) cells << list->topLevelItem(r)->text(c);
            out.push_back(cells.join('|').toStdString());
        }
        return out;
    }
    // Clears the selection, then selects each row whose number column equals one of numbers.
    // Numbers that are not listed select nothing.
    void select(std::vector<int> numbers) {
        versions()->clearSelection();
        for (int r = 0; r < versions()->topLevelItemCount(); ++r)
            for (int n : numbers)
                if (versions()->topLevelItem(r)->text(0).toInt() == n) versions()->topLevelItem(r)->setSelected(true);
    }
    // The compare window is looked up as a child of the history window. It is null until a compare
    // button has opened one.
    CompareWindow* compare_window() { return window.findChild<CompareWindow*>(); }
    std::string compare_result() { return child<QLabel>(compare_window(), "L_Result")->text().toStdString(); }

    std::filesystem::path base = projects / "Base";
    std::string first_par;
    HistoryWindow window{session};
};

TEST_F(HistoryWindowTest, ListsTheVersionsNewestFirstAndComparesThem) {
    window.show();
    // Version 2 is listed first, its summary naming the changed key with old and new values.
    // Version 1 reports how many files it held.
    EXPECT_EQ(rows(versions()), (std::vector<std::string>{"2|test|PROFINET_IP4: \"5\" -> \"6\"",
                                                          "1|test|first version (2 files)"}));
    select({1, 2});
    child<QPushButton>(&window, "Btn_Compare_Two")->click();
    ASSERT_NE(compare_window(), nullptr);
    EXPECT_TRUE(compare_window()->isVisible());
    EXPECT_EQ(compare_result(), "Base version 1 and Base version 2 differ in 1 place.");
    QAbstractItemModel* differences = child<QTreeView>(compare_window(), "TV_Differences")->model();
    ASSERT_EQ(differences->rowCount(), 1);
    EXPECT_EQ(differences->index(0, 0).data().toString(), "PROFINET_IP4");
    // When the history window opens the compare window, both sides are fixed, so Compare is
    // disabled there.
    EXPECT_FALSE(child<QPushButton>(compare_window(), "Btn_Compare")->isEnabled()) << "the sides are fixed";
    compare_window()->close();

    // With one version selected, Compare Now compares it with the current files of Base.
    select({1});
    child<QPushButton>(&window, "Btn_Compare_Now")->click();
    EXPECT_EQ(compare_result(), "Base version 1 and Base now differ in 1 place.");
    compare_window()->close();

    // Two versions are needed for Compare the Two Selected.
    test::MessageSeen seen;
    // Version 1 is still the only one selected, so Compare the Two Selected refuses with a
    // message.
    test::answer_next_message(seen);
    child<QPushButton>(&window, "Btn_Compare_Two")->click();
    EXPECT_EQ(seen.text, "Select the two versions to compare.");
}

TEST_F(HistoryWindowTest, SummariesMissingFromOlderVersionsAreWorkedOutWhileTheListIsShown) {
    // Records without their summary, as versions recorded before they held one.
    for (int number : {1, 2}) {
        // Removes the Summary element from each stored record at versions/N.xml inside the history
        // folder.
        const auto record = project::history_folder(base) / "versions" / (std::to_string(number) + ".xml");
        test::write_file(record, std::regex_replace(test::read_file(record), std::regex("<Summary[^>]*>[^<]*</Summary>"), ""));
    }
    window.show();
    // While summaries are missing, each row shows a placeholder instead of leaving the list empty.
    EXPECT_EQ(rows(versions()), (std::vector<std::string>{"2|test|(working out what changed...)",
                                                          "1|test|(working out what changed...)"}));
    QElapsedTimer waited;
    waited.start();
    while (window.summaries_pending() && waited.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(rows(versions()), (std::vector<std::string>{"2|test|PROFINET_IP4: \"5\" -> \"6\"",
                                                          "1|test|first version (2 files)"}));
    // Kept: listed again without working them out.
    window.refresh();
    // After a refresh nothing is pending, because the worked-out summaries were kept.
    EXPECT_FALSE(window.summaries_pending());
    EXPECT_EQ(rows(versions())[0], "2|test|PROFINET_IP4: \"5\" -> \"6\"");
}

TEST_F(HistoryWindowTest, RestoreAsksFirstAndAddsAVersion) {
    window.show();
    select({1});
    test::MessageSeen declined;
    test::answer_next_message(declined, "No");
    child<QPushButton>(&window, "Btn_Restore")->click();
    EXPECT_NE(declined.text.find("Restore version 1 of Base?"), std::string::npos) << declined.text;
    // Answering No restores nothing, and the list still has two versions.
    EXPECT_EQ(versions()->topLevelItemCount(), 2);

    test::MessageSeen confirmed;
    test::answer_next_message(confirmed, "Yes");
    child<QPushButton>(&window, "Btn_Restore")->click();
    EXPECT_TRUE(confirmed.seen);
    // Yes puts back version 1's ParGen.xml, the text saved in the fixture.
    EXPECT_EQ(test::read_file(base / "ParGen.xml"), first_par);
    ASSERT_EQ(versions()->topLevelItemCount(), 3);
    // The restore is recorded as a new version 3 rather than replacing anything. Its source names
    // the restored version, and its change reverses version 2's.
    EXPECT_EQ(rows(versions()).front(), "3|History window, restore of version 1|PROFINET_IP4: \"6\" -> \"5\"");
    EXPECT_EQ(child<QLabel>(&window, "L_Status")->text(), "Version 1 restored as version 3.");
}

TEST_F(HistoryWindowTest, TheDeviceLogShowsWhatIsOnEachConverter) {
    // A bank file and a compile-kind version are set up so that bank_files_to_send has files to
    // list. The same list is then sent twice to one address, with exit statuses 0 and 2.
    test::write_file(base / "bin" / "bank.bin", "bank");
    project::record_version(test::kSitesProduct, base, "test", project::VersionKind::compile);
    const std::vector<std::string> sent = project::bank_files_to_send(base);
    project::record_device_send(test::kSitesProduct, base, "10.0.0.7", sent, "exit status 0");
    project::record_device_send(test::kSitesProduct, base, "10.0.0.7", sent, "exit status 2");
    window.show();
    // The device log lists both sends, the newest first.
    EXPECT_EQ(rows(child<QTreeWidget>(&window, "TV_Devices"), {0, 3, 5, 6}),
              (std::vector<std::string>{"2|10.0.0.7|3|exit status 2", "1|10.0.0.7|3|exit status 0"}));
    // The converters list has one row for the single address, showing the status from the first
    // send.
    EXPECT_EQ(rows(child<QTreeWidget>(&window, "TV_Converters"), {0, 1, 3}),
              (std::vector<std::string>{"10.0.0.7|3|exit status 0"}));
}

TEST_F(HistoryWindowTest, OkOfAWindowRecordsAVersionAndTheMainWindowOpensTheHistory) {
    // Each entry pairs the source string the version must record with a factory for a window that
    // has an OK button.
    struct SavingWindow {
        const char* source;
        std::function<std::unique_ptr<QWidget>(app::Session&)> make;
    };
    const std::vector<SavingWindow> windows = {
        {"Set Communication", [](app::Session& s) { return std::unique_ptr<QWidget>(new TFParGen(s)); }},
        {"table modbus-master",
         [](app::Session& s) {
             const tables::TableEntry* table = tables::table_for_step(s.product_code(), app::Step::ModMSetAccess);
             return std::unique_ptr<QWidget>(new TableWindow(s, *table, program_row_clipboard()));
         }},
    };
    // The count starts at 2 for the fixture's versions, and each OK must add exactly one.
    std::size_t recorded = 2;
    for (const SavingWindow& saving : windows) {
        SCOPED_TRACE(saving.source);
        const std::unique_ptr<QWidget> opened = saving.make(session);
        opened->show();
        child<QPushButton>(opened.get(), "Btn_OK")->click();
        const project::HistoryRead history = project::read_history(base);
        ASSERT_EQ(history.versions.size(), ++recorded);
        EXPECT_EQ(history.versions.back().source, saving.source);
    }

    TFBraidoreFirmWare main(session);
    main.show();
    auto* action = main.findChild<QAction*>("Act_History");
    ASSERT_NE(action, nullptr);
    int listed = -1;
    // Act_History opens the history as a modal window. The callback reads how many versions it
    // lists, then closes it so trigger() returns.
    test::on_next_modal([&](QWidget* modal) {
        if (auto* list = modal->findChild<QTreeWidget*>("TV_Versions")) listed = list->topLevelItemCount();
        modal->close();
    });
    action->trigger();
    // The list shows 4 versions: two from the fixture and one for each OK above.
    EXPECT_EQ(listed, 4);
}

}  // namespace
}  // namespace braidor::ui
