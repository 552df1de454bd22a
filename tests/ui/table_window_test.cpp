// The table grid window as TFSetAccess, driven offscreen.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/main_window.h"
#include "support/test_support.h"
#include "tables/grid_model.h"
#include "tables/grid_view.h"
#include "tables/modbus_master_table.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

constexpr int R = tables::kModbusReadGrid;
constexpr int W = tables::kModbusWriteGrid;

// home is declared before session, which is initialised in-class from home.path(), so that member
// order must be kept. The product code 4 here matches the code table() looks up.
struct TableWindowFixture : ::testing::Test {
    TableWindowFixture() {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Plant1"));
        file = *session.files().path(app::ProjectFile::ModbusMSetAccess);
    }
    const tables::TableEntry& table() { return *tables::table_for_step(4, app::Step::ModMSetAccess); }
    std::unique_ptr<TableWindow> open_window(bool wait_until_active = true) {
        auto window = std::make_unique<TableWindow>(session, table(), clipboard);
        window->show();
        window->activateWindow();
        // Pass false when a message box appears during show, because it would keep the window from
        // becoming active.
        if (wait_until_active) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        return window;
    }
    int column(TableWindow& window, int grid, const char* attribute) {
        return window.model().column_index(grid, attribute);
    }
    // Types text into a cell as a person does: the first key starts editing
    // and replaces the cell, Enter commits and moves down.
    void type_cell(TableWindow& window, int grid, int row, const char* attribute, const QString& text) {
        GridView* view = window.grid_view(grid);
        view->setFocus();
        // Rows are 1-based here and 0-based in the view's model: row 1 is model row 0. The first
        // key opens the editor, so text must not be empty.
        view->setCurrentIndex(view->model()->index(row - 1, column(window, grid, attribute)));
        QTest::keyClick(view, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // A failed ASSERT returns only from this helper; the test carries on.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << attribute;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    void choose_item(TableWindow& window, int grid, int row, const char* attribute, const QString& item) {
        GridView* view = window.grid_view(grid);
        const QModelIndex index = view->model()->index(row - 1, column(window, grid, attribute));
        view->setCurrentIndex(index);
        view->edit(index);
        auto* combo = qobject_cast<QComboBox*>(view->indexWidget(index));
        ASSERT_TRUE(combo) << attribute;
        // An item not in the list gives findText -1, which leaves the combo with no selection.
        combo->setCurrentIndex(combo->findText(item));
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Fills every field a read row needs to pass the check on OK, with fixed values for all fields
    // except the slave and the point count.
    void fill_read_row(TableWindow& window, int row, const char* slave, const char* npoint) {
        type_cell(window, R, row, "Slave_ID", slave);
        choose_item(window, R, row, "Type", "Holding Register");
        type_cell(window, R, row, "Address", "100");
        type_cell(window, R, row, "NPoint", npoint);
        type_cell(window, R, row, "PollTime", "500");
        type_cell(window, R, row, "MaxError", "3");
        choose_item(window, R, row, "Position", "8");
    }

    test::ScratchDir home;
    app::Session session{4, home.path()};
    tables::RowClipboard clipboard;
    fs::path file;
};

TEST_F(TableWindowFixture, AFilledReadRowIsInTheFileAfterOK) {
    auto window = open_window();
    EXPECT_EQ(window->objectName(), "TFSetAccess");
    EXPECT_EQ(window->windowTitle(), "Set Modbus Access");
    EXPECT_EQ(window->size(), QSize(1020, 337));
    QAbstractItemModelTester tester(window->grid_view(R)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Modbus tables hide Format_SNMP. Column 1 is headed "Slave ID" because column 0 is Enable.
    EXPECT_TRUE(window->grid_view(R)->isColumnHidden(column(*window, R, "Format_SNMP")));
    EXPECT_EQ(window->grid_view(R)->model()->headerData(1, Qt::Horizontal).toString(), "Slave ID");
    EXPECT_EQ(window->grid_view(R)->model()->rowCount(), 512);
    EXPECT_EQ(child<QLabel>(window->grid_view(R), "RowNumberTitle")->text(), "N");

    fill_read_row(*window, 1, "17", "10");
    type_cell(*window, R, 1, "Slave_ID", "18");  // typing replaces the cell
    type_cell(*window, R, 1, "Mnemonic", "tank");
    // current_row counts from 1: Enter on row 1 leaves the cursor on row 2.
    EXPECT_EQ(window->grid_view(R)->current_row(), 2);  // Enter moved down
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_FALSE(window->isVisible());
    const std::string written = test::read_file(file);
    EXPECT_NE(written.find("<row Enable=\"Y\" Slave_ID=\"18\" Type=\"Holding Register\" Address=\"100\" NPoint=\"10\" "
                           "PollTime=\"500\" MaxError=\"3\" Position=\"8\" Bit=\"\" Swap=\"\" Swap_Word=\"\" Mnemonic=\"tank\" />"),
              std::string::npos)
        << written;
    // An empty write grid is still written, as a self-closing element.
    EXPECT_NE(written.find("<Modbus_Write />"), std::string::npos);
}

// Rows typed after an empty key row would be left out of the file: OK asks
// first, and each answer does what it says.
TEST_F(TableWindowFixture, RowsAfterAnEmptyKeyRowAreNeverDroppedWithoutAWord) {
    auto window = open_window();
    fill_read_row(*window, 1, "17", "10");
    // Row 2 stays empty, so the key gap sits between rows 1 and 3.
    fill_read_row(*window, 3, "19", "10");
    const std::string question =
        "Row 3 of Modbus_Read comes after row 2, whose Slave ID is empty: the table ends there, so it would not be "
        "saved.\n\nMove them up, go back to the table, or save without them?";

    test::MessageSeen asked;
    test::answer_next_message(asked, "Go Back");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_EQ(asked.text, question);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fs::exists(file));
    // model().cell counts rows from 1, so row 3 still holds "19" after Go Back.
    EXPECT_EQ(window->model().cell(R, 3, column(*window, R, "Slave_ID")), "19");

    test::answer_next_message(asked, "Move Up");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_FALSE(window->isVisible());
    std::string written = test::read_file(file);
    EXPECT_NE(written.find("Slave_ID=\"17\""), std::string::npos) << written;
    EXPECT_NE(written.find("Slave_ID=\"19\""), std::string::npos) << written;
    // Move Up closes the gap: "19" is now at model row 1, which is row 2.
    EXPECT_EQ(window->grid_view(R)->model()->index(1, column(*window, R, "Slave_ID")).data().toString(), "19");

    // The reopened window reloads the file with rows 1 and 2 used, so row 4 comes after the empty
    // row 3.
    window = open_window();
    type_cell(*window, R, 4, "Slave_ID", "20");
    test::answer_next_message(asked, "Save Without Them");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_NE(asked.text.find("Row 4 of Modbus_Read comes after row 3"), std::string::npos) << asked.text;
    EXPECT_FALSE(window->isVisible());
    written = test::read_file(file);
    EXPECT_NE(written.find("Slave_ID=\"19\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Slave_ID=\"20\""), std::string::npos) << written;
}

TEST_F(TableWindowFixture, AnInvalidRowShowsItsMessageAndWritesNothing) {
    auto window = open_window();
    fill_read_row(*window, 1, "17", "126");
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(window.get(), "Btn_OK")->click();
    // NPoint must lie between 1 and 125, so 126 fails; the typed value is kept for correction.
    EXPECT_EQ(refused.text, "Error row 1!! [Modbus Read] NPoint must be between 1 and 125");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(window->model().cell(R, 1, column(*window, R, "NPoint")), "126");  // what was typed stays

    // Delete clears a cell; unticking Enable leaves the row unchecked.
    GridView* view = window->grid_view(R);
    view->setCurrentIndex(view->model()->index(0, column(*window, R, "Enable")));
    QTest::keyClick(view, Qt::Key_Delete);
    // Delete on the Enable column sets "N". A disabled row is not checked, so the next OK writes
    // the file.
    EXPECT_EQ(window->model().cell(R, 1, 0), "N");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(TableWindowFixture, RowButtonsAskWhereThePatternAsks) {
    auto window = open_window();
    fill_read_row(*window, 1, "1", "10");
    fill_read_row(*window, 2, "2", "10");
    GridView* read = window->grid_view(R);
    read->setCurrentIndex(read->model()->index(0, 1));
    child<QPushButton>(window.get(), "Btn_CopyRow")->click();

    child<QTabWidget>(window.get(), "PageControl1")->setCurrentIndex(W);
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(window.get(), "Btn_PasteRow")->click();
    // Pasting onto the write page after copying a read row is refused.
    EXPECT_EQ(refused.text, "Error!!! Copy a valid row before Paste it");

    child<QTabWidget>(window.get(), "PageControl1")->setCurrentIndex(R);
    read->setCurrentIndex(read->model()->index(1, 1));
    test::MessageSeen overwrite;
    test::answer_next_message(overwrite, "Yes");
    child<QPushButton>(window.get(), "Btn_PasteRow")->click();
    // Row 2 is in use, so pasting asks first; after Yes it takes row 1's Slave ID "1".
    EXPECT_EQ(overwrite.text, "Row Already used. Do you want to overwrite the values?");
    EXPECT_EQ(window->model().cell(R, 2, 1), "1");

    test::MessageSeen question;
    test::answer_next_message(question, "Yes");
    child<QPushButton>(window.get(), "Btn_DelRow")->click();
    EXPECT_EQ(question.text, "Are you sure to delete the Row number 2");
    // The delete removes the current row 2, leaving one used row.
    EXPECT_EQ(window->model().used_rows(R), 1);

    child<QPushButton>(window.get(), "Btn_Cancel")->click();
    EXPECT_FALSE(fs::exists(file));
    window->show();  // shown again: the file's table, which is empty
    EXPECT_EQ(window->model().used_rows(R), 0);
}

TEST_F(TableWindowFixture, InsertIntoAFullTableAsksBeforeLosingTheLastRow) {
    auto window = open_window();
    // Every one of the 512 rows is filled. row % 247 + 1 keeps Slave IDs between 1 and 247: row 1
    // gives 2, row 246 gives 247, row 247 gives 1.
    for (int row = 1; row <= 512; ++row) window->model().set_cell(R, row, 1, std::to_string(row % 247 + 1));
    test::MessageSeen asked;
    test::answer_next_message(asked, "No");
    child<QPushButton>(window.get(), "Btn_InsRow")->click();
    EXPECT_EQ(asked.text, "Row 512 is in use and will be lost. Insert a row anyway?");
    // No leaves the table unchanged. Yes shifts the rows down, so row 1 becomes empty and "2"
    // moves to row 2.
    EXPECT_EQ(window->model().cell(R, 1, 1), "2");
    test::answer_next_message(asked, "Yes");
    child<QPushButton>(window.get(), "Btn_InsRow")->click();
    EXPECT_EQ(window->model().cell(R, 1, 1), "");
    EXPECT_EQ(window->model().cell(R, 2, 1), "2");
}

TEST_F(TableWindowFixture, AFileThatCannotBeReadWholeIsReplacedOnlyAfterConfirmation) {
    // The row carries only Slave_ID, so loading it reports the row as incomplete.
    const std::string damaged = "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"3\"/></Modbus_Read></EtherNetIP_to_Modbus>";
    test::write_file(file, damaged);
    test::MessageSeen told;
    test::answer_next_message(told);
    auto window = open_window(false);  // the message comes first
    // QTRY_VERIFY polls until the message raised during opening has been answered.
    QTRY_VERIFY(told.seen);
    EXPECT_NE(told.text.find("ModbusM_SetAccess.xml: Modbus_Read row 1 could not be read completely"), std::string::npos)
        << told.text;
    EXPECT_EQ(window->model().cell(R, 1, 1), "3");
    // Disabling the row lets OK get past the row check and reach the replace question.
    window->model().set_cell(R, 1, 0, "N");  // disabled: passes the check

    test::MessageSeen asked;
    test::answer_next_message(asked, "No");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_NE(asked.text.find("Replace the file with the table shown?"), std::string::npos);
    // No leaves the damaged file byte for byte as it was and keeps the window open.
    EXPECT_EQ(test::read_file(file), damaged);
    EXPECT_TRUE(window->isVisible());
    test::answer_next_message(asked, "Yes");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_NE(test::read_file(file).find("<Modbus_Write />"), std::string::npos);
}

TEST_F(TableWindowFixture, ExportAndImportCsvThroughTheButtons) {
    auto window = open_window();
    fill_read_row(*window, 1, "5", "10");
    const fs::path csv = home / "read.csv";
    // The injected dialog stands in for the file chooser; it checks that the chooser starts in the
    // project folder.
    window->set_save_dialog([&](QWidget*, const SaveFileRequest& request) {
        EXPECT_EQ(request.folder, session.files().folder());
        return std::optional<fs::path>(csv);
    });
    child<QPushButton>(window.get(), "Btn_Export_CSV")->click();
    EXPECT_EQ(test::read_file(csv),
              "Enable;Slave ID;Type;Address;NPoint;Poll Time;Max Error;Position;Start Bit;Swap;Swap Word;Mnemonic;\r\n"
              "Y;5;Holding Register;100;10;500;3;8;;;;;\r\n");
    // "File written: " is 14 characters, so the prefix compared is that text followed by the path.
    EXPECT_EQ(test::file_written_note(window.get()).substr(0, 14 + csv.string().size()), "File written: " + csv.string());

    window->set_open_dialog([&](QWidget*, const fs::path&) { return std::optional<fs::path>(csv); });
    test::MessageSeen done;
    test::on_next_modal([&](QWidget* modal) {
        // The Append/Replace choice comes first. The answer for the summary box that follows must
        // be queued before Append is clicked.
        test::answer_next_message(done);  // the box that follows the choice
        for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
            if (button->text() == "Append") button->click();
    });
    child<QPushButton>(window.get(), "Btn_Import_CSV")->click();
    // Append adds the imported row after the existing one: two used rows, and row 2 gets Slave ID
    // 5.
    EXPECT_EQ(window->model().used_rows(R), 2);
    EXPECT_EQ(window->model().cell(R, 2, 1), "5");
    EXPECT_EQ(done.text, "Rows imported: 1. OK saves the table.");
}

TEST_F(TableWindowFixture, TheSetAccessStepOpensTheWindowForItsProductCodes) {
    TFBraidoreFirmWare main_window(session);
    main_window.show();
    test::on_next_modal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TFSetAccess");
        static_cast<QDialog*>(modal)->reject();
    });
    main_window.step_button(app::Step::ModMSetAccess)->click();
    EXPECT_TRUE(main_window.findChild<TableWindow*>("TFSetAccess"));
}


// The rows the grid of the page shows whole.
int rows_in_sight(GridView* view) {
    // rowAt returns -1 when the bottom pixel lies below the last row. In that case rowCount stands
    // in for it, so the result covers every row down to the end.
    const int bottom = view->viewport()->height() - 1;
    const int last = view->rowAt(bottom);
    // The row cut by the bottom edge is not counted. For example, rows 0 to 9 whole and row 10 cut
    // gives 10 - 0 = 10.
    return (last < 0 ? view->model()->rowCount() : last) - view->rowAt(0);
}

TEST_F(TableWindowFixture, AnEnlargedWindowShowsMoreRowsAndOpensAtThatSizeAgain) {
    auto window = open_window();
    ASSERT_EQ(window->size(), QSize(1020, 337));
    const int rows_before = rows_in_sight(window->grid_view(R));
    window->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1200, 700));
    // Going from 337 to 700 pixels high has to add at least 15 visible rows.
    EXPECT_GE(rows_in_sight(window->grid_view(R)), rows_before + 15);
    // The buttons stay at the bottom right.
    const QRect cancel = child<QPushButton>(window.get(), "Btn_Cancel")->geometry();
    // QRect::right() is width minus 1, so these lines say the button is 8 pixels from each edge.
    EXPECT_EQ(cancel.right(), 1200 - 8 - 1);
    EXPECT_EQ(cancel.bottom(), 700 - 8 - 1);
    // Hiding the window stores its size in the settings file. Both a reopen in this session and a
    // new Session then start at 1200x700.
    window->hide();
    // In the settings file, and again at the next opening, in this run and the next.
    EXPECT_EQ(app::read_settings(session.folders().settings_file()).window_sizes.at("TFSetAccess"),
              (app::Settings::WindowSize{1200, 700}));
    window = open_window();
    EXPECT_EQ(window->size(), QSize(1200, 700));
    window->hide();
    app::Session next_run(4, home.path());
    TableWindow again(next_run, table(), clipboard);
    again.show();
    EXPECT_EQ(again.size(), QSize(1200, 700));
}

TEST_F(TableWindowFixture, ARememberedSizeNeverShrinksTheWindowNorOutgrowsTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QSize remembered;
        QSize opened;
    };
    // A remembered size is raised to at least 1020x337 and cut down to at most the screen's
    // available area.
    const Case cases[] = {
        {{500, 200}, {1020, 337}},                                   // the window's own size at least
        {{screen.width() * 2, screen.height() * 2}, screen.size()},  // the screen at most
    };
    for (const Case& c : cases) {
        session.settings().window_sizes["TFSetAccess"] = {c.remembered.width(), c.remembered.height()};
        auto window = open_window();
        EXPECT_LE(window->width(), c.opened.width());
        EXPECT_LE(window->height(), c.opened.height());
        // std::min allows for a screen narrower than 1020, where the screen limit wins.
        EXPECT_GE(window->width(), std::min(c.opened.width(), 1020));
        // The minimum size stays at the designed size, whatever size was remembered.
        EXPECT_EQ(window->minimumSize(), QSize(1020, 337));
    }
}

}  // namespace
}  // namespace braidor::ui
