// The Modbus TCP master, J1939 / NMEA 2000 and DMX table windows driven
// offscreen: a typed row reaches the file on OK, an invalid row shows its
// message and writes nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/session.h"
#include "support/test_support.h"
#include "tables/grid_view.h"
#include "tables/table_registry.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// Builds a fresh configuration in a scratch home for one product code and finds the table the
// given step edits. home is declared before session because the session's constructor takes
// home.path(), so reordering the fields would hand it a directory that is not yet built.
struct Project {
    Project(int code, app::Step step) : session(code, home.path()) {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Plant1"));
        table = tables::table_for_step(code, step);
        // The table's file path is dereferenced, so the session must know that file. The file
        // itself is not created here, which lets tests check that a refused OK wrote nothing.
        file = *session.files().path(table->file);
    }
    // Each call builds a new window on the same session and clipboard, so a second open() reads
    // whatever the first one saved.
    std::unique_ptr<TableWindow> open() {
        auto window = std::make_unique<TableWindow>(session, *table, clipboard);
        window->show();
        window->activateWindow();
        // Keystrokes in type_cell go to the focused widget, so the window must be active before
        // any cell is typed.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    test::ScratchDir home;
    app::Session session;
    const tables::TableEntry* table = nullptr;
    tables::RowClipboard clipboard;
    fs::path file;
};

// Rows are counted from 1, as they are shown, so row 1 maps to model row 0. The column is looked
// up by attribute name in the given grid.
QModelIndex index_of(TableWindow& window, int grid, int row, const char* attribute) {
    return window.grid_view(grid)->model()->index(row - 1, window.model().column_index(grid, attribute));
}

// Types into a cell as a person does: the first key starts editing, Enter commits.
void type_cell(TableWindow& window, int grid, int row, const char* attribute, const QString& text) {
    // A message box from an earlier OK can leave another window active, and without this step the
    // key click would not reach the grid.
    if (QApplication::activeWindow() != &window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    GridView* view = window.grid_view(grid);
    view->setFocus();
    view->setCurrentIndex(index_of(window, grid, row, attribute));
    // Only the first character goes to the view, where it opens the cell editor. The rest of the
    // text is typed into the editor, which then has focus.
    QTest::keyClick(view, text.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    // The extra output names what took focus instead of a line edit, whether a modal box is open
    // and which window is active, so a failed edit can be explained.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor))
        << attribute << " " << (editor ? editor->metaObject()->className() : "none") << " "
        << (QApplication::activeModalWidget() ? "modal" : "") << " active="
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
        << " visible=" << window.isVisible();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the committed value reach the model before the next cell or OK is used.
    QApplication::processEvents();
}

// List-valued cells are not typed: editing the index puts a combo box on it, the item is picked by
// its text and Return commits it.
void choose_item(TableWindow& window, int grid, int row, const char* attribute, const QString& item) {
    GridView* view = window.grid_view(grid);
    const QModelIndex index = index_of(window, grid, row, attribute);
    view->setCurrentIndex(index);
    view->edit(index);
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(index));
    ASSERT_TRUE(combo) << attribute;
    // findText gives -1 for an item not in the list, which leaves the combo with no selection.
    combo->setCurrentIndex(combo->findText(item));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
}

// OK on a table that fails its check: the message shown.
std::string refused_ok(TableWindow& window) {
    // The next message box is answered and its text captured, so the click returns instead of
    // waiting on a modal box.
    test::MessageSeen seen;
    test::answer_next_message(seen);
    child<QPushButton>(&window, "Btn_OK")->click();
    EXPECT_TRUE(seen.seen);
    // A refused OK must leave the window open so the row can be corrected.
    EXPECT_TRUE(window.isVisible());
    return seen.text;
}

// OK on a valid table: the window closes.
void accepted_ok(TableWindow& window) {
    child<QPushButton>(&window, "Btn_OK")->click();
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

TEST(ModbusTcpMasterWindow, TypedRowsReachTheFileAndABadAddressIsRefused) {
    Project project(11, app::Step::ModMSetAccess);
    auto window = project.open();
    EXPECT_EQ(window->objectName(), "TFModbus_TCP_Master_Set_Access");
    EXPECT_EQ(window->windowTitle(), "Set Modbus TCP Master Access");
    EXPECT_EQ(window->size(), QSize(980, 337));
    EXPECT_EQ(window->grid_view(0)->model()->rowCount(), 480);
    // This table has no copy-row button, so child finds nothing.
    EXPECT_EQ(child<QPushButton>(window.get(), "Btn_CopyRow"), nullptr);

    // The octet 300 is above 255, so the first OK is refused. Changing the address to .30 later
    // lets every typed value of row 1 be written, and the untouched columns appear as empty
    // attributes.
    type_cell(*window, 0, 1, "IP_Address", "192.168.1.300");
    type_cell(*window, 0, 1, "Port", "502");
    type_cell(*window, 0, 1, "Slave_ID", "255");
    choose_item(*window, 0, 1, "Type", "Input Register");
    type_cell(*window, 0, 1, "Address", "7");
    type_cell(*window, 0, 1, "NPoint", "4");
    type_cell(*window, 0, 1, "PollTime", "250");
    type_cell(*window, 0, 1, "MaxError", "2");
    choose_item(*window, 0, 1, "Position", "16");
    EXPECT_EQ(refused_ok(*window),
              "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
    EXPECT_TRUE(window->isVisible());
    // Refusal happens before anything is written: the table file is still absent.
    EXPECT_FALSE(fs::exists(project.file));

    type_cell(*window, 0, 1, "IP_Address", "192.168.1.30");
    accepted_ok(*window);
    EXPECT_FALSE(window->isVisible());
    const std::string written = test::read_file(project.file);
    EXPECT_NE(written.find("<row IP_Address=\"192.168.1.30\" Port=\"502\" Slave_ID=\"255\" Type=\"Input Register\" "
                           "Address=\"7\" NPoint=\"4\" PollTime=\"250\" MaxError=\"2\" Position=\"16\" Bit=\"\" "
                           "Swap=\"\" Swap_Word=\"\" Mnemonic=\"\" />"),
              std::string::npos)
        << written;
    // After its rows, the written file ends with a software version comment.
    EXPECT_NE(written.find("<!--SW_VERSION = 1.205-->"), std::string::npos);
}

// Two byte checks are tested. A J1939 row must keep its start byte plus its byte count below 9,
// and the NMEA transmit table caps the sum of all rows' byte counts at 512.
TEST(PgnFrameWindows, TypedRowsReachTheFileAndTheByteBudgetIsKept) {
    {
        Project project(6, app::Step::J1939RecFrame);
        auto window = project.open();
        EXPECT_EQ(window->objectName(), "TFReceiveJ1939");
        EXPECT_EQ(window->windowTitle(), "Receive J1939 Frames");
        EXPECT_EQ(window->grid_view(0)->model()->rowCount(), 62);
        EXPECT_EQ(child<QLabel>(window->grid_view(0), "RowNumberTitle")->text(), "N°");
        choose_item(*window, 0, 1, "DP", "1");
        type_cell(*window, 0, 1, "PGN", "0xFECA");
        type_cell(*window, 0, 1, "SA", "0");
        type_cell(*window, 0, 1, "TP_Start", "1");
        type_cell(*window, 0, 1, "TP_NByte", "8");
        // Start 1 plus 8 bytes is 9, which is not below 9, so OK is refused. 7 bytes gives 8 and
        // is accepted.
        EXPECT_EQ(refused_ok(*window), "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9");
        EXPECT_FALSE(fs::exists(project.file));
        type_cell(*window, 0, 1, "TP_NByte", "7");
        type_cell(*window, 0, 1, "Mnemonic", "faults");
        accepted_ok(*window);
        EXPECT_NE(test::read_file(project.file)
                      .find("<row DP=\"1\" PGN=\"0xFECA\" SA=\"0\" TP=\"\" TP_Start=\"1\" TP_NByte=\"7\" Delete=\"\" "
                            "OnRequest=\"\" OnReq_Time=\"\" Mnemonic=\"faults\" />"),
                  std::string::npos)
            << test::read_file(project.file);
    }
    {
        Project project(28, app::Step::NmeaSendFrame);
        auto window = project.open();
        EXPECT_EQ(window->objectName(), "TFTransmitNMEA");
        // Two rows of 256 bytes total 512, exactly the limit, so this OK is accepted and the file
        // is written.
        for (int row = 1; row <= 2; ++row) {
            type_cell(*window, 0, row, "Priority", "3");
            type_cell(*window, 0, row, "PGN", "130306");
            type_cell(*window, 0, row, "SA", "1");
            type_cell(*window, 0, row, "TP_NByte", "256");
        }
        accepted_ok(*window);
        // Reopening reads the saved rows back, so row 2 can be raised by one byte.
        window = project.open();
        type_cell(*window, 0, 2, "TP_NByte", "257");
        // 256 plus 257 is 513, over 512, so OK is refused and the file keeps the earlier 256
        // values.
        EXPECT_EQ(refused_ok(*window), "Error!! Too many bytes of data, the max number is 512");
        EXPECT_NE(test::read_file(project.file).find("TP_NByte=\"256\""), std::string::npos);
        EXPECT_EQ(test::read_file(project.file).find("TP_NByte=\"257\""), std::string::npos);
    }
}

TEST(DmxDefaultValuesWindow, OneRowPerChannelAndEveryChannelChecked) {
    Project project(22, app::Step::DmxDefault);
    // The channel count comes from PROFINET_NB_IN in the parameter file. It is written before the
    // window opens, so the grid gets exactly 4 rows.
    test::write_file(project.session.files().parameter_file(), "<Par_Gen><PROFINET_NB_IN>4</PROFINET_NB_IN></Par_Gen>");
    auto window = project.open();
    EXPECT_EQ(window->objectName(), "TFDMXDefVal");
    EXPECT_EQ(window->size(), QSize(475, 337));
    EXPECT_EQ(window->grid_view(0)->model()->rowCount(), 4);
    // Rows follow the channels, so the window has no insert or delete buttons.
    EXPECT_EQ(child<QPushButton>(window.get(), "Btn_InsRow"), nullptr);
    EXPECT_EQ(child<QPushButton>(window.get(), "Btn_DelRow"), nullptr);
    EXPECT_EQ(child<QLabel>(window->grid_view(0), "RowNumberTitle")->text(), "Channel");

    type_cell(*window, 0, 3, "Default_Value", "256");
    // 256 is one above the allowed 0–255 range, and the message names row 3.
    EXPECT_EQ(refused_ok(*window), "Error row 3!! Default Value must be between 0 and 255");
    EXPECT_FALSE(fs::exists(project.file));
    type_cell(*window, 0, 3, "Default_Value", "200");
    type_cell(*window, 0, 3, "Mnemonic", "spot");
    accepted_ok(*window);
    // The whole file is compared: one Row element per channel, untouched channels with value 0 and
    // an empty mnemonic, then the version comment.
    EXPECT_EQ(test::read_file(project.file),
              "<DMX_Default_Values>\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"\" />\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"\" />\n"
              "  <Row Default_Value=\"200\" Mnemonic=\"spot\" />\n"
              "  <Row Default_Value=\"0\" Mnemonic=\"\" />\n"
              "</DMX_Default_Values>\n"
              "<!--SW_VERSION = 1.002-->\n");
}

}  // namespace
}  // namespace braidor::ui
