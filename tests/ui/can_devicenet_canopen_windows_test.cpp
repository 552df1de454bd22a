// The CANopen, DeviceNet and CAN frame windows driven offscreen: a filled
// row reaches the file on OK, an invalid row shows its message and writes
// nothing; the detail windows (frame info, DeviceNet offsets) likewise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/session.h"
#include "support/test_support.h"
#include "tables/can_info_window.h"
#include "tables/devicenet_offset_window.h"
#include "tables/grid_view.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// Each test builds a Project: a scratch home directory, a session for one product code with a
// configuration named Plant1, and a row clipboard. It then opens a TableWindow for a step and
// fills the grid with real key presses through type_cell, or with list choices through
// choose_item. click_ok_expecting presses OK while a message answerer waits, so a refused row
// leaves its window shown, its text can be compared, and the test can then check that the project
// file does not exist. Accepted rows are looked for in the written XML. The detail windows are
// built afterwards on the same session, so they read what the table windows just saved.
struct Project {
    // session is initialized from home.path(), which works only because home is declared before
    // session; the configuration must exist before any window is opened on the session.
    explicit Project(int code) : session(code, home.path()) {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Plant1"));
    }
    // Dereferences what files().path returns without a check, so the product must have a path for
    // the file asked for; the path is usable even while the file is absent, which the refusal
    // checks rely on.
    fs::path file(app::ProjectFile which) const { return *session.files().path(which); }
    std::unique_ptr<TableWindow> open_table(app::Step step) {
        // The table comes from tables::table_for_step for this product and step, dereferenced
        // unchecked, so the step must have a table for the product; every window opened is given
        // the Project's clipboard.
        auto window = std::make_unique<TableWindow>(session, *tables::table_for_step(session.product_code(), step),
                                                    clipboard);
        window->show();
        window->activateWindow();
        // Activation is awaited because type_cell sends real key events, which reach only the
        // active window; EXPECT rather than ASSERT lets the function still return the window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Declared before session so its path exists when session is constructed, and it is destroyed
    // after the session.
    test::ScratchDir home;
    app::Session session;
    // Tests declare the Project before any window, so this clipboard outlives every window that
    // was given it.
    tables::RowClipboard clipboard;
};

// Types into a grid cell as a person does: the first key starts editing,
// Enter commits.
void type_cell(TableWindow& window, int row, const char* attribute, const QString& text) {
    // Rows are counted from 1 as in the messages, so row 1 is model index 0; the column is found
    // by attribute name in grid 0.
    GridView* view = window.grid_view(0);
    // A detail window or message box shown in the meantime may have taken activation, and key
    // events need this window active again.
    if (!window.isActiveWindow()) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row - 1, window.model().column_index(0, attribute)));
    // The first key goes to the view itself and opens the cell's editor with that character in it,
    // so text must be non-empty and start with a Latin-1 character.
    QTest::keyClick(view, text.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    // The editor that took focus must be a line edit; list columns go through choose_item instead.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << attribute;
    QTest::keyClicks(editor, text.mid(1));
    // Return commits the editor into the model, and processEvents lets the commit finish before
    // the next cell is typed.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void choose_item(TableWindow& window, int row, const char* attribute, const QString& item) {
    GridView* view = window.grid_view(0);
    // Same 1-based row as type_cell; here the editor is opened with edit() rather than by a key.
    const QModelIndex index = view->model()->index(row - 1, window.model().column_index(0, attribute));
    view->setCurrentIndex(index);
    view->edit(index);
    // The list editor is expected as the cell's index widget; a missing combo stops here with the
    // attribute named.
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(index));
    ASSERT_TRUE(combo) << attribute;
    // findText gives -1 for a text not in the list, which would leave no item chosen, so item must
    // match an entry exactly.
    combo->setCurrentIndex(combo->findText(item));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
}

void click_ok_expecting(QWidget* window, const std::string& message) {
    // The answer is armed before the click because the message box is modal and would otherwise
    // keep the click from returning.
    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(window, "Btn_OK")->click();
    EXPECT_EQ(refused.text, message);
    // A refused OK must leave the window open with the rows as typed.
    EXPECT_TRUE(window->isVisible());
}

TEST(CanopenWindows, NodeGuardRowReachesTheFileAndABadRowIsRefused) {
    Project project(8);
    const fs::path file = project.file(app::ProjectFile::NodeGuard);
    auto window = project.open_table(app::Step::NodeGuardCanopen);
    EXPECT_EQ(window->windowTitle(), "Node Guarding Access");
    EXPECT_EQ(window->size(), QSize(700, 337));
    type_cell(*window, 1, "NodeID", "5");
    // 70000 is above the 65535 limit in the message, so OK is refused at row 1 and nothing is
    // written.
    type_cell(*window, 1, "GuardTime", "70000");
    type_cell(*window, 1, "LifeTimeFactor", "3");
    click_ok_expecting(window.get(), "Error row 1!! Guard Time must be between 1 and 65535 ms");
    EXPECT_FALSE(fs::exists(file));

    // Only GuardTime changes; the other cells keep their values, and an accepted OK hides the
    // window and writes the row with the untyped Mnemonic empty.
    type_cell(*window, 1, "GuardTime", "1000");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(test::read_file(file).find(
                  "<row NodeID=\"5\" GuardTime=\"1000\" LifeTimeFactor=\"3\" Mnemonic=\"\" />"),
              std::string::npos);
}

TEST(CanopenWindows, RestartSelectsEveryNodeAndKeepsAllRows) {
    Project project(33);
    auto window = project.open_table(app::Step::ReStartDevicesCanopen);
    // This table has a fixed set of rows: no insert button, and 127 rows from the start.
    EXPECT_EQ(child<QPushButton>(window.get(), "Btn_InsRow"), nullptr);
    EXPECT_EQ(test::shown_caption(child<QPushButton>(window.get(), "Btn_SelectAll")->text()), "Select All");
    EXPECT_EQ(window->grid_view(0)->model()->rowCount(), 127);
    // Select All sets Enable_ReStart to Y on every row, so after a Mnemonic in row 4 no row in the
    // file may still say N.
    child<QPushButton>(window.get(), "Btn_SelectAll")->click();
    type_cell(*window, 4, "Mnemonic", "pump");
    child<QPushButton>(window.get(), "Btn_OK")->click();
    const std::string written = test::read_file(project.file(app::ProjectFile::ReStartCanopen));
    EXPECT_NE(written.find("<row Enable_ReStart=\"Y\" Mnemonic=\"pump\" />"), std::string::npos) << written;
    EXPECT_EQ(written.find("Enable_ReStart=\"N\""), std::string::npos);

    // The hidden window is shown again and Clear All is checked in the model, where cell counts
    // rows from 1, so row 127 is the last one, back to N.
    window->show();
    child<QPushButton>(window.get(), "Btn_ClearAll")->click();
    EXPECT_EQ(window->model().cell(0, 127, 0), "N");
}

TEST(DeviceNetWindows, NetworkRowAndOffsetsReachTheirFiles) {
    Project project(1);
    auto network = project.open_table(app::Step::DNetNet);
    // ID 64 is one past the 0 to 63 range and is refused for row 1 before any file is made.
    type_cell(*network, 1, "ID", "64");
    type_cell(*network, 1, "NB_IN", "2");
    type_cell(*network, 1, "NB_OUT", "1");
    click_ok_expecting(network.get(), "Error in row 1!! ID must be between 0 and 63");
    EXPECT_FALSE(fs::exists(project.file(app::ProjectFile::DNetMNet)));
    type_cell(*network, 1, "ID", "3");
    // A second slave, ID 7, with no input bytes and one output byte; the offsets window builds its
    // grids from these counts.
    type_cell(*network, 2, "ID", "7");
    type_cell(*network, 2, "NB_IN", "0");
    type_cell(*network, 2, "NB_OUT", "1");
    child<QPushButton>(network.get(), "Btn_OK")->click();
    EXPECT_FALSE(network->isVisible());

    // Built after OK, so it reads the network just written: one slave row per network row.
    DeviceNetOffsetWindow offsets(project.session);
    offsets.show();
    ASSERT_EQ(offsets.slave_grid()->rowCount(), 2);
    // byte_grid(false) has the NB_IN rows of the selected slave, 2 for ID 3; selecting the second
    // slave with ACG_DN_SlavesClick(1) leaves none, since its NB_IN is 0.
    EXPECT_EQ(offsets.byte_grid(false)->rowCount(), 2);
    offsets.byte_grid(true)->item(0, 1)->setText("10");
    offsets.ACG_DN_SlavesClick(1);
    EXPECT_EQ(offsets.byte_grid(false)->rowCount(), 0);
    // Offset 10 in the first output byte of both slaves is a clash, reported with both IDs at byte
    // 0, and the offsets file stays unwritten.
    offsets.byte_grid(true)->item(0, 1)->setText("10");
    click_ok_expecting(&offsets,
                       "Error in ByteOUT! The same byte of PROFINET is used in two bytes DeviceNet\n"
                       "(First ID = 3 Byte = 0, Second ID = 7 Byte = 0)");
    EXPECT_FALSE(fs::exists(project.file(app::ProjectFile::DNetMDefOff)));

    offsets.ACG_DN_SlavesClick(0);
    EXPECT_EQ(offsets.byte_grid(true)->item(0, 1)->text(), "10");  // kept across the switch
    // None clears the byte of ID 3, leaving 10 only on ID 7, so this OK passes, hides the window
    // and writes a ByteOUT row with offset 10.
    offsets.byte_grid(true)->item(0, 1)->setText("None");
    child<QPushButton>(&offsets, "Btn_OK")->click();
    EXPECT_FALSE(offsets.isVisible());
    const std::string written = test::read_file(project.file(app::ProjectFile::DNetMDefOff));
    EXPECT_NE(written.find("<ByteOUT>\n      <row Offset=\"10\" Mnemonic=\"\" />"), std::string::npos) << written;
}

TEST(CanWindows, FrameRowAndItsInfoReachTheirFiles) {
    Project project(0);
    auto frames = project.open_table(app::Step::CanRecFrame);
    EXPECT_EQ(frames->size(), QSize(759, 337));
    // 0x800 is one past the 11-bit limit 0x7FF, so row 1 is refused while its type is 2.0A.
    type_cell(*frames, 1, "Cob_Id", "0x800");
    choose_item(*frames, 1, "Type", "2.0A (11 bits)");
    type_cell(*frames, 1, "Dimension", "2");
    type_cell(*frames, 1, "TimeOut", "100");
    click_ok_expecting(frames.get(), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF");
    EXPECT_FALSE(fs::exists(project.file(app::ProjectFile::CanRecFrames)));
    type_cell(*frames, 1, "Cob_Id", "0x181");
    type_cell(*frames, 2, "Cob_Id", "0x182");
    // The second frame is 29-bit, with one data byte and TimeOut 0.
    choose_item(*frames, 2, "Type", "2.0B (29 bits)");
    type_cell(*frames, 2, "Dimension", "1");
    type_cell(*frames, 2, "TimeOut", "0");
    child<QPushButton>(frames.get(), "Btn_OK")->click();
    EXPECT_FALSE(frames->isVisible());

    // The receive info window lists the frames just saved by their Cob_Id text.
    CanInfoWindow info(project.session, tables::CanDirection::receive);
    info.show();
    ASSERT_EQ(info.frame_list()->count(), 2);
    EXPECT_EQ(info.frame_list()->item(0)->text(), "0x181");
    // Bytes are counted from 1: the first frame has Dimension 2, so byte 3 lies past it, is marked
    // not in use and cannot be edited.
    EXPECT_TRUE(info.not_in_use_mark(3)->isVisibleTo(&info));
    EXPECT_FALSE(info.byte_edit(3)->isEnabled());
    info.byte_edit(1)->setText("2000");
    // 2000 is above the 1438 limit and is refused on OK.
    click_ok_expecting(&info, "Error Byte 1!! Value have to be between 0 to 1438 or none");
    info.byte_edit(1)->setText("10");
    // Changing the frame row keeps byte 1 of 0x181 at 10, so the same 10 in byte 1 of 0x182 is a
    // clash naming both frames.
    info.frame_list()->setCurrentRow(1);
    info.byte_edit(1)->setText("10");
    click_ok_expecting(&info, "Error!! The Byte 10 is used in COB ID 0x182 in Byte 1 and in COB ID 0x181 in Byte 1");
    EXPECT_FALSE(fs::exists(project.file(app::ProjectFile::CanRecInfo)));
    // Lower-case none clears the second frame's byte.
    info.byte_edit(1)->setText("none");
    child<QPushButton>(&info, "Btn_OK")->click();
    EXPECT_FALSE(info.isVisible());
    // The whole file is compared: one row per frame with B1 to B8, and every byte left empty or
    // set to none is stored as 65535.
    EXPECT_EQ(test::read_file(project.file(app::ProjectFile::CanRecInfo)),
              "<Receive_Frames_Info>\n"
              "  <row B1=\"10\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\" />\n"
              "  <row B1=\"65535\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\" />\n"
              "</Receive_Frames_Info>\n"
              "<!--SW_VERSION = 1.115-->\n");
}


// A row typed from the keyboard alone, Tab from cell to cell: each list
// column opens its list as Tab reaches it, so that the keys choose there.
TEST(CanWindows, TabOntoAListCellOpensItsList) {
    Project project(27);
    auto frames = project.open_table(app::Step::CanSendFrame);
    GridView* view = frames->grid_view(0);
    const tables::TableModel& model = frames->model();
    // Row 2's Send_Type is read before typing so the end can show the keys stayed in row 1;
    // model().cell counts rows from 1.
    const std::string second_row = model.cell(0, 2, model.column_index(0, "Send_Type"));
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, model.column_index(0, "Dimension")));
    // '8' opens the Dimension editor of row 1; each Tab is then sent to whatever has focus, the
    // editor first.
    QTest::keyClick(view, '8');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // onto RTR, a check box
    EXPECT_EQ(view->currentIndex().column(), model.column_index(0, "RTR"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // onto Send Frame Type
    const QModelIndex type = view->model()->index(0, model.column_index(0, "Send_Type"));
    ASSERT_EQ(view->currentIndex(), type);
    // Reaching Send_Type opens its combo as the cell's index widget and gives it focus without any
    // further key.
    auto* list = qobject_cast<QComboBox*>(view->indexWidget(type));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);  // the first item of an empty cell
    // The second Down moves to the second item, On Timer, and the Tab that follows commits it.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(model.cell(0, 1, model.column_index(0, "Dimension")), "8");
    EXPECT_EQ(model.cell(0, 1, model.column_index(0, "Send_Type")), "On Timer");
    EXPECT_EQ(model.cell(0, 2, model.column_index(0, "Send_Type")), second_row);  // nothing landed in another row
}

}  // namespace
}  // namespace braidor::ui
