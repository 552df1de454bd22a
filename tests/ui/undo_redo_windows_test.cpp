// Undo and redo in the editing windows, driven with the real keys offscreen:
// Ctrl+Z takes the last step back, Ctrl+Y and Ctrl+Shift+Z make it again,
// the Undo and Redo buttons name the step, and OK saves the state shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/undo_controls.h"
#include "mbus/meter_bus_window.h"
#include "mbus/network_file.h"
#include "params/comm_window.h"
#include "params/parameter_file.h"
#include "support/test_support.h"
#include "tables/can_info_window.h"
#include "tables/devicenet_offset_window.h"
#include "tables/grid_view.h"
#include "tables/modbus_master_table.h"
#include "tables/snmp_mbus_window.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
namespace fs = std::filesystem;
using test::child;

// The keys go to the focused widget, not to the window, so the shortcuts must work from wherever
// the focus is.
void undo_key(QWidget* focus) { QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); }
void redo_key(QWidget* focus) { QTest::keyClick(focus, Qt::Key_Y, Qt::ControlModifier); }
void shift_redo_key(QWidget* focus) { QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

// The Undo and Redo tool buttons name their step in the tooltip. The text is returned as
// std::string so it can be compared directly.
std::string tooltip(QWidget* window, const char* button) {
    return child<QToolButton>(window, button)->toolTip().toStdString();
}

template <class Window>
void show_active(Window& window) {
    window.show();
    window.activateWindow();
    // An assertion failure here ends only this helper; the calling test keeps running.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// After a message box the window is active again (the offscreen platform
// does not hand the activation back by itself).
void active_again(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// ---- table windows ----

struct TableUndoFixture : ::testing::Test {
    // Members are built before this body runs, and home is declared before session, so session can
    // already use home.path().
    TableUndoFixture() {
        test::test_application();
        EXPECT_TRUE(session.create_configuration("Plant1"));
        // This is the path the table is saved to. The test reads it back after OK.
        file = *session.files().path(app::ProjectFile::ModbusMSetAccess);
    }
    // The table entry of the ModMSetAccess step under product code 4.
    const tables::TableEntry& table() { return *tables::table_for_step(4, app::Step::ModMSetAccess); }
    int column(TableWindow& window, const char* attribute) {
        return window.model().column_index(tables::kModbusReadGrid, attribute);
    }
    // row is 1-based, so the view index is row - 1. The first character typed into the grid opens
    // the cell editor, and the rest goes into that editor. For "17", "1" opens the line edit, "7"
    // follows, and Return commits the value.
    void type_cell(TableWindow& window, int row, const char* attribute, const QString& text) {
        GridView* view = window.grid_view(tables::kModbusReadGrid);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row - 1, column(window, attribute)));
        QTest::keyClicks(view, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        // If the first key did not open a line edit, the helper stops here.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Processing events lets the commit reach the model and the history before the test checks
        // them.
        QApplication::processEvents();
    }
    // The model's cell() counts rows from 1, one more than the view's row index.
    std::string slave(TableWindow& window, int row) {
        return window.model().cell(tables::kModbusReadGrid, row, column(window, "Slave_ID"));
    }

    test::ScratchDir home;
    app::Session session{4, home.path()};
    tables::RowClipboard clipboard;
    fs::path file;
};

// Rows 1 to 3 get 17, 18 and 19, then row 2 is deleted with the answer Yes, so 19 moves up into
// row 2.
TEST_F(TableUndoFixture, CellEditsAndRowButtonsAreUndoneAndRedoneWithTheKeys) {
    TableWindow window(session, table(), clipboard);
    show_active(window);
    GridView* view = window.grid_view(tables::kModbusReadGrid);
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Nothing to undo");
    EXPECT_FALSE(child<QToolButton>(&window, "Btn_Undo")->isEnabled());

    type_cell(window, 1, "Slave_ID", "17");
    type_cell(window, 2, "Slave_ID", "18");
    type_cell(window, 3, "Slave_ID", "19");
    // View row index 1 is row 2, which the delete step names.
    view->setCurrentIndex(view->model()->index(1, 1));
    test::MessageSeen question;
    test::answer_next_message(question, "Yes");
    child<QPushButton>(&window, "Btn_DelRow")->click();
    active_again(window);
    EXPECT_EQ(slave(window, 2), "19");
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Delete row 2 (Ctrl+Z)");

    view->setFocus();
    // Undoing the delete brings 18 back to row 2 and pushes 19 down to row 3.
    undo_key(view);
    EXPECT_EQ(slave(window, 2), "18");
    EXPECT_EQ(slave(window, 3), "19");
    EXPECT_EQ(view->current_row(), 2);  // the row of the step
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Edit row 3, Slave ID (Ctrl+Z)");
    EXPECT_EQ(tooltip(&window, "Btn_Redo"), "Redo Delete row 2 (Ctrl+Y)");
    // Three more undos take back the three cell edits, which empties the history.
    for (int i = 0; i < 3; ++i) undo_key(view);
    for (int row : {1, 2, 3}) EXPECT_EQ(slave(window, row), "");
    EXPECT_FALSE(child<QToolButton>(&window, "Btn_Undo")->isEnabled());

    // Ctrl+Y and Ctrl+Shift+Z each redo one step, restoring the edits of rows 1 and 2. The edit of
    // row 3 and the delete stay in the redo list.
    redo_key(view);
    shift_redo_key(view);
    EXPECT_EQ(slave(window, 1), "17");
    EXPECT_EQ(slave(window, 2), "18");
    // An edit after an undo drops the steps that could have been redone.
    type_cell(window, 5, "Slave_ID", "50");
    EXPECT_FALSE(child<QToolButton>(&window, "Btn_Redo")->isEnabled());
    // Nothing is left to redo, so row 3 stays empty.
    redo_key(view);
    EXPECT_EQ(slave(window, 3), "");

    // Delete over a block of cells is one step.
    view->setCurrentIndex(view->model()->index(0, column(window, "Slave_ID")));
    // Rows 1 and 2 of the Slave_ID column are selected as one block.
    view->selectionModel()->select(QItemSelection(view->model()->index(0, column(window, "Slave_ID")),
                                                  view->model()->index(1, column(window, "Slave_ID"))),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(slave(window, 1), "");
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Clear rows 1-2 (Ctrl+Z)");
    undo_key(view);
    EXPECT_EQ(slave(window, 1), "17");
    EXPECT_EQ(slave(window, 2), "18");

    // OK saves what the window shows now (rows without Enable are not
    // checked, so the half-filled rows pass).
    for (int row : {0, 1}) view->model()->setData(view->model()->index(row, column(window, "Enable")), Qt::Unchecked, Qt::CheckStateRole);
    test::MessageSeen stranded;  // row 5 stands after the empty row 3
    // The message about row 5 is answered with "Save Without Them".
    test::answer_next_message(stranded, "Save Without Them");
    child<QPushButton>(&window, "Btn_OK")->click();
    EXPECT_NE(stranded.text.find("Row 5"), std::string::npos) << stranded.text;
    // The file is read back from disk, not from the window's model.
    const std::string written = test::read_file(file);
    EXPECT_NE(written.find("Slave_ID=\"18\""), std::string::npos) << written;
    EXPECT_EQ(written.find("Slave_ID=\"50\""), std::string::npos) << written;  // row 3 is empty: the table ends
}

// The combo's choice has not been committed when Undo is clicked. Undo commits it as a step and
// then undoes that step, so Type is empty again, row 1 keeps 5, and Redo can bring the choice
// back.
TEST_F(TableUndoFixture, TheUndoButtonTakesAChoiceStillInItsEditorAsTheLastStep) {
    TableWindow window(session, table(), clipboard);
    show_active(window);
    type_cell(window, 1, "Slave_ID", "5");
    GridView* view = window.grid_view(tables::kModbusReadGrid);
    const QModelIndex type = view->model()->index(0, column(window, "Type"));
    view->setFocus();
    view->setCurrentIndex(type);
    view->edit(type);
    // indexWidget returns the editor that edit() opened on the Type cell.
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(type));
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(combo->findText("Coil Status"));
    child<QToolButton>(&window, "Btn_Undo")->click();
    EXPECT_EQ(window.model().cell(tables::kModbusReadGrid, 1, column(window, "Type")), "");
    EXPECT_EQ(slave(window, 1), "5");
    EXPECT_EQ(window.history().redo_text(), "Edit row 1, Type");
    child<QToolButton>(&window, "Btn_Redo")->click();
    EXPECT_EQ(window.model().cell(tables::kModbusReadGrid, 1, column(window, "Type")), "Coil Status");
}

// Rows 1 and 3 are filled and row 2 is empty, so OK first asks about the gap. The handler chooses
// Move Up, and the check's refusal that follows is answered as well.
TEST_F(TableUndoFixture, RowsMovedUpByOkComeBackWithUndoWhenTheCheckRefuses) {
    TableWindow window(session, table(), clipboard);
    show_active(window);
    type_cell(window, 1, "Slave_ID", "17");
    type_cell(window, 3, "Slave_ID", "19");
    test::MessageSeen refused;
    // answer_next_message is armed before Move Up is clicked. The click opens the next box inside
    // its own nested loop, so the timer must already exist by then.
    test::on_next_modal([&refused](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        test::answer_next_message(refused);  // the check's message that follows
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove('&') == "Move Up") button->click();
    });
    child<QPushButton>(&window, "Btn_OK")->click();
    EXPECT_NE(refused.text.find("Error row 1"), std::string::npos) << refused.text;
    EXPECT_TRUE(window.isVisible());
    // The window stays open, and 19 has moved from row 3 to row 2.
    EXPECT_EQ(slave(window, 2), "19");
    EXPECT_EQ(window.history().undo_text(), "Move rows up");
    active_again(window);
    GridView* view = window.grid_view(tables::kModbusReadGrid);
    view->setFocus();
    // One undo puts the whole move back, so 19 is in row 3 again.
    undo_key(view);
    EXPECT_EQ(slave(window, 2), "");
    EXPECT_EQ(slave(window, 3), "19");
}

// reject only hides the window. Showing the same object again keeps its history, so one undo
// clears row 1 and leaves nothing more to undo.
TEST_F(TableUndoFixture, TheHistoryLastsWhileTheWindowIsOpen) {
    TableWindow window(session, table(), clipboard);
    show_active(window);
    type_cell(window, 1, "Slave_ID", "17");
    window.reject();
    show_active(window);
    GridView* view = window.grid_view(tables::kModbusReadGrid);
    view->setFocus();
    undo_key(view);
    EXPECT_EQ(slave(window, 1), "");
    EXPECT_FALSE(window.history().can_undo());
}

// A row is inserted on the write page, then the read page is shown. Undoing switches back to the
// write page.
TEST_F(TableUndoFixture, UndoShowsThePageOfTheStep) {
    TableWindow window(session, table(), clipboard);
    show_active(window);
    auto* pages = child<QTabWidget>(&window, "PageControl1");
    pages->setCurrentIndex(tables::kModbusWriteGrid);
    GridView* write = window.grid_view(tables::kModbusWriteGrid);
    // The write grid gets a current cell, so Btn_InsRow has a row to insert at.
    write->setCurrentIndex(write->model()->index(0, 0));
    child<QPushButton>(&window, "Btn_InsRow")->click();
    pages->setCurrentIndex(tables::kModbusReadGrid);
    window.grid_view(tables::kModbusReadGrid)->setFocus();
    undo_key(window.grid_view(tables::kModbusReadGrid));
    EXPECT_EQ(pages->currentIndex(), tables::kModbusWriteGrid);
    EXPECT_FALSE(window.history().can_undo());
}

// The window is built for product code 21 from a network of one node: ID 4, node_state true, one
// variable.
TEST(SnmpMbusUndo, TheGridOfTheNetworksTrapSettingsUndoesItsEdits) {
    test::test_application();
    test::ScratchDir home;
    app::Session session(21, home.path());
    mbus::MeterNode node;
    node.id_primary = 4;
    node.node_state = true;
    node.variables.resize(1);
    SnmpMbusWindow window(session, tables::mbus_snmp_nodes(mbus::MeterNetwork{{node}}));
    show_active(window);
    QAbstractItemModel* grid = window.grid_view()->model();
    const int ip = window.model().column_index(0, "IP_Address");
    // setData on the model skips the editor, and the change is still recorded as a step. Grid row
    // index 1 is named "row 2".
    grid->setData(grid->index(1, ip), "10.0.0.10", Qt::EditRole);
    EXPECT_EQ(tooltip(&window, "Btn_Undo"),
              "Undo Edit row 2, " + tables::column_title(window.model().column(0, ip), session.texts()) + " (Ctrl+Z)");
    window.grid_view()->setFocus();
    undo_key(window.grid_view());
    EXPECT_EQ(window.model().cell(0, 2, ip), "");
    // After the undo, the current row is the step's row.
    EXPECT_EQ(window.grid_view()->current_row(), 2);
    redo_key(window.grid_view());
    EXPECT_EQ(window.model().cell(0, 2, ip), "10.0.0.10");
}

// ---- the detail windows of the CAN frames and the DeviceNet slaves ----

struct DetailUndoFixture : ::testing::Test {
    // Each test picks its product code before the session exists. An assertion failure here ends
    // only this helper.
    void open(int product_code) {
        test::test_application();
        session = std::make_unique<app::Session>(product_code, home.path());
        ASSERT_TRUE(session->create_configuration("Plant1"));
    }
    // Windows read their files when they are built, so write() must come before the window is
    // made.
    void write(app::ProjectFile file, const std::string& text) {
        test::write_file(*session->files().path(file), text);
    }
    test::ScratchDir home;
    std::unique_ptr<app::Session> session;
};

// There are two receive frames: 0x181 with 2 bytes and 0x282 with 8. Byte 2 of the first frame is
// edited, then the second frame is shown. Undo must bring the first frame back with its loaded
// byte.
TEST_F(DetailUndoFixture, FrameInfoBytesAreUndoneWithTheirFrameShown) {
    open(0);
    write(app::ProjectFile::CanRecFrames,
          "<PROFINET_to_Receive_CAN><Receive_Frames>"
          "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\" Mnemonic=\"\"/>"
          "<row Cob_Id=\"0x282\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"/>"
          "</Receive_Frames></PROFINET_to_Receive_CAN>");
    CanInfoWindow info(*session, tables::CanDirection::receive);
    show_active(info);
    const QString loaded = info.byte_edit(2)->text();
    info.byte_edit(2)->setFocus();
    info.byte_edit(2)->selectAll();
    QTest::keyClicks(info.byte_edit(2), "10");
    info.frame_list()->setFocus();  // the edit is taken as it loses the focus
    // Moving to the second frame means the undo has to show the first frame again.
    info.frame_list()->setCurrentRow(1);
    EXPECT_EQ(tooltip(&info, "Btn_Undo"), "Undo Byte 2 of frame 0x181 (Ctrl+Z)");
    undo_key(info.frame_list());
    EXPECT_EQ(info.frame_list()->currentRow(), 0);
    EXPECT_EQ(info.byte_edit(2)->text(), loaded);
    redo_key(info.frame_list());
    EXPECT_EQ(info.byte_edit(2)->text(), "10");
}

TEST_F(DetailUndoFixture, DeviceNetOffsetsAreUndoneWithTheirSlaveAndPageShown) {
    open(1);
    write(app::ProjectFile::DNetMNet, "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"1\" Mnemonic=\"a\"/>"
                                      "<row ID=\"7\" NB_IN=\"0\" NB_OUT=\"2\" Mnemonic=\"b\"/></DNET_Net>");
    DeviceNetOffsetWindow window(*session);
    show_active(window);
    window.byte_grid(false)->item(1, 1)->setText("12");
    // After ACG_DN_SlavesClick(1), the next edit belongs to the second slave row, ID 7 in the
    // file, as the tooltip below confirms.
    window.ACG_DN_SlavesClick(1);
    window.pages()->setCurrentIndex(1);
    window.byte_grid(true)->item(1, 2)->setText("valve");
    window.slave_grid()->setFocus();
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Output byte 1 of slave 7 (Ctrl+Z)");
    // The first undo clears "valve". The second goes back to the first slave, its page and its
    // byte, which reads "None" as loaded.
    undo_key(window.slave_grid());
    EXPECT_EQ(window.byte_grid(true)->item(1, 2)->text(), "");
    undo_key(window.slave_grid());
    EXPECT_EQ(window.slave_grid()->currentRow(), 0);
    EXPECT_EQ(window.pages()->currentIndex(), 0);
    EXPECT_EQ(window.byte_grid(false)->item(1, 1)->text(), "None");
    shift_redo_key(window.slave_grid());
    EXPECT_EQ(window.byte_grid(false)->item(1, 1)->text(), "12");
    // Only one step was redone, so the file holds offset 12 and "valve" stays undone.
    child<QPushButton>(&window, "Btn_OK")->click();
    const std::string written = test::read_file(*session->files().path(app::ProjectFile::DNetMDefOff));
    EXPECT_NE(written.find("Offset=\"12\""), std::string::npos) << written;
    EXPECT_EQ(written.find("valve"), std::string::npos) << written;
}

// ---- Set Communication ----

struct CommUndoFixture : ::testing::Test {
    void open(int product_code) {
        test::test_application();
        session = std::make_unique<app::Session>(product_code, home.path());
        ASSERT_TRUE(session->create_configuration("Plant1"));
    }
    // The helpers build control names from a parameter key: E_ for entries, DD_ for lists and Row_
    // for the row around a control.
    static QLineEdit* entry(QWidget* window, const std::string& key) {
        return child<QLineEdit>(window, ("E_" + key).c_str());
    }
    static QComboBox* list(QWidget* window, const std::string& key) {
        return child<QComboBox>(window, ("DD_" + key).c_str());
    }
    static bool row_shown(QWidget* window, const std::string& key) {
        return child<QWidget>(window, ("Row_" + key).c_str())->isVisible();
    }
    test::ScratchDir home;
    std::unique_ptr<app::Session> session;
};

// Product code 16. Setting the map type to 1 shows the version row, and with the version as loaded
// (index 2) the version-3 user row as well. Setting the version to 0 then hides the user row. Each
// undo must restore both the shown rows and the window height.
TEST_F(CommUndoFixture, TheSnmpCascadeComesBackWithItsSteps) {
    open(16);
    TFParGen window(*session);
    show_active(window);
    QComboBox* map = list(&window, "SNMP_MapType");
    // The heights are recorded so the test can check that undo also re-runs the layout.
    const int fixed = window.height();
    map->setFocus();
    map->setCurrentIndex(1);  // dynamic: the version, and with version 3 the user
    EXPECT_TRUE(row_shown(&window, "SNMP_VER3_USER"));
    const int tall = window.height();
    list(&window, "SNMP_VERSION")->setCurrentIndex(0);
    EXPECT_FALSE(row_shown(&window, "SNMP_VER3_USER"));
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Change Version (Ctrl+Z)");

    undo_key(map);
    EXPECT_TRUE(row_shown(&window, "SNMP_VER3_USER"));
    // The version list returns to index 2, its value when the map change revealed it.
    EXPECT_EQ(list(&window, "SNMP_VERSION")->currentIndex(), 2);
    EXPECT_EQ(window.height(), tall);
    undo_key(map);
    EXPECT_FALSE(row_shown(&window, "SNMP_VERSION"));
    EXPECT_EQ(map->currentIndex(), 0);
    EXPECT_EQ(window.height(), fixed);

    redo_key(map);
    EXPECT_TRUE(row_shown(&window, "SNMP_VER3_USER"));
    shift_redo_key(map);
    EXPECT_FALSE(row_shown(&window, "SNMP_VER3_USER"));
    EXPECT_TRUE(row_shown(&window, "SNMP_VERSION"));
    // The window's values follow the redone state as well as the shown controls.
    EXPECT_EQ(window.values().item("SNMP_VERSION"), 0);
}

// Product code 9. "plant" is typed into the station name, then the baud rate is changed.
TEST_F(CommUndoFixture, KeysInAnEntryUndoTheWindowsStepsAndTypingIsOneStep) {
    open(9);
    TFParGen window(*session);
    show_active(window);
    QLineEdit* name = entry(&window, "PROFINET_NAME_STA");
    const QString loaded = name->text();
    name->setFocus();
    name->selectAll();
    // Typing the five letters counts as one step.
    QTest::keyClicks(name, "plant");
    QComboBox* baud = list(&window, "SERIAL_BAUDRATE");
    baud->setCurrentIndex(2);
    name->setFocus();
    // Ctrl+Z pressed inside the entry is expected to undo the window's last step (the baud
    // change), not letters of the entry.
    undo_key(name);
    EXPECT_EQ(baud->currentIndex(), window.values().item("SERIAL_BAUDRATE"));
    EXPECT_NE(baud->currentIndex(), 2);
    EXPECT_EQ(name->text(), "plant");
    undo_key(name);
    EXPECT_EQ(name->text(), loaded);  // the whole word, not one letter
    EXPECT_EQ(window.values().text("PROFINET_NAME_STA"), loaded.toStdString());
    redo_key(name);
    EXPECT_EQ(name->text(), "plant");

    // OK writes what is shown; Cancel would still ask, the window was edited.
    EXPECT_TRUE(window.Is_Change());
    child<QPushButton>(&window, "Btn_OK")->click();
    // The parameter file is loaded again from disk, apart from the window, to check what OK wrote.
    const auto saved = params::load_parameters(window.values().variant(), session->files().parameter_file());
    EXPECT_EQ(saved.values.text("PROFINET_NAME_STA"), "plant");
    EXPECT_EQ(saved.values.item("SERIAL_BAUDRATE"), window.values().item("SERIAL_BAUDRATE"));
}

// ---- M-Bus network ----

struct MeterBusUndoFixture : ::testing::Test {
    // The comma operator runs test_application() before session is built with code 10. This is the
    // only point before a plain member's construction where it can run.
    MeterBusUndoFixture() : session((test::test_application(), 10), home.path()) {
        EXPECT_TRUE(session.create_configuration("Plant1").ok());
    }
    template <class T>
    static T* own(QWidget& window, const char* name) {
        for (T* found : window.findChildren<T*>(QString::fromLatin1(name)))
            if (found->window() == &window) return found;
        return nullptr;
    }
    // Selects the network's top item, types the address, and adds the node with Btn_Node.
    void add_node(TFMeter_Bus& window, const char* address) {
        child<QTreeWidget>(&window, "TV_Network")->setCurrentItem(child<QTreeWidget>(&window, "TV_Network")->topLevelItem(0));
        own<QLineEdit>(window, "E_ID_Primary")->setText(address);
        own<QPushButton>(window, "Btn_Node")->click();
    }
    test::ScratchDir home;
    app::Session session;
};

// Nodes 5 and 6 are added, then node 5 is deleted with the answer Yes. Undo must restore node 5,
// select it again, and show it in the tree.
TEST_F(MeterBusUndoFixture, TreeEditsAreUndoneAndRedoneWithTheirSelection) {
    TFMeter_Bus window(session);
    show_active(window);
    add_node(window, "5");
    add_node(window, "6");
    auto* tree = child<QTreeWidget>(&window, "TV_Network");
    tree->setFocus();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    test::MessageSeen question;
    test::answer_next_message(question, "Yes");
    QTest::keyClick(tree, Qt::Key_Delete);
    active_again(window);
    tree->setFocus();
    ASSERT_EQ(window.editor().network().nodes.size(), 1u);
    EXPECT_EQ(tooltip(&window, "Btn_Undo"), "Undo Delete node ID 5 (Ctrl+Z)");

    undo_key(tree);
    ASSERT_EQ(window.editor().network().nodes.size(), 2u);
    EXPECT_EQ(window.editor().selected_node(), 0);
    EXPECT_EQ(tree->currentItem()->text(0), "ID 5 - ");
    undo_key(tree);
    // These two undos take back both adds, leaving the network empty.
    undo_key(tree);
    EXPECT_TRUE(window.editor().network().nodes.empty());
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    redo_key(tree);
    shift_redo_key(tree);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tooltip(&window, "Btn_Redo"), "Redo Delete node ID 5 (Ctrl+Y)");

    // An edit after an undo drops the redo steps; OK saves what is shown.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    // Moving node 6 up is a new edit, so it clears the redo list. It also puts 6 first in the
    // saved file.
    window.Move_Item(-1);
    EXPECT_FALSE(window.editor().can_redo());
    own<QPushButton>(window, "Btn_OK")->click();
    // The saved network is loaded back from disk with the same product code.
    const mbus::LoadedNetwork saved = mbus::load_network(*session.files().path(app::ProjectFile::MBus), 10);
    ASSERT_EQ(saved.network.nodes.size(), 2u);
    EXPECT_EQ(saved.network.nodes[0].id_primary, 6);
}

}  // namespace
}  // namespace braidor::ui
