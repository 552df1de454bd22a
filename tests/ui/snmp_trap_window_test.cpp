// The SNMP access table window TFSNMP_Trap_Access, driven offscreen.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "app/main_window.h"
#include "support/test_support.h"
#include "tables/grid_view.h"
#include "tables/snmp_mbus_window.h"
#include "tables/snmp_tables.h"
#include "tables/table_window.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {
using test::child;

constexpr int R = tables::kSnmpReadGrid;
constexpr int W = tables::kSnmpWriteGrid;

struct SnmpWindowFixture : ::testing::Test {
    // home is declared before session, so it is constructed first and home.path() is valid here;
    // moving session above home would hand it a path from an unbuilt directory. Code 16 is the
    // default, and the MBus fixture passes 21.
    explicit SnmpWindowFixture(int code = 16) : session(code, home.path()) {
        test::test_application();
        // The configuration has to exist before files() can give the SnmpTrap path. The optional
        // is dereferenced without a check, so a failed create shows up as the EXPECT above.
        EXPECT_TRUE(session.create_configuration("Plant1"));
        file = *session.files().path(app::ProjectFile::SnmpTrap);
    }
    std::unique_ptr<TableWindow> open_window() {
        // The table entry is looked up from the session's product code, so codes 16 and 21 open
        // different SNMP tables.
        const auto* table = tables::table_for_step(session.product_code(), app::Step::SnmpTrap);
        EXPECT_TRUE(table);
        auto window = std::make_unique<TableWindow>(session, *table, clipboard);
        window->show();
        window->activateWindow();
        // type_cell reads QApplication::focusWidget, so the window must be active before any
        // helper runs or the editor lookup finds nothing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }
    QModelIndex index(TableWindow& window, int grid, int row, const char* attribute) {
        // Tests count rows from 1, and the model counts from 0: row 1 becomes model row 0. The
        // column comes from the attribute name, so a hidden column is still addressed the same
        // way.
        return window.grid_view(grid)->model()->index(row - 1, window.model().column_index(grid, attribute));
    }
    // Types into a text cell as a person does: the first key starts editing
    // and replaces the cell, Enter commits.
    void type_cell(TableWindow& window, int grid, int row, const char* attribute, const QString& text) {
        GridView* view = window.grid_view(grid);
        view->setFocus();
        view->setCurrentIndex(index(window, grid, row, attribute));
        // The first character alone opens the editor and replaces the cell's text. The text must
        // not be empty, because text.at(0) is read unconditionally.
        QTest::keyClick(view, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor)) << attribute;
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // processEvents lets the commit from Enter reach the model before the caller reads it
        // back.
        QApplication::processEvents();
    }
    // Opens a list cell's drop-down editor and picks an item, or types the
    // text where the list takes typed text.
    void choose(TableWindow& window, int grid, int row, const char* attribute, const QString& item) {
        GridView* view = window.grid_view(grid);
        const QModelIndex at = index(window, grid, row, attribute);
        view->setCurrentIndex(at);
        view->edit(at);
        auto* combo = qobject_cast<QComboBox*>(view->indexWidget(at));
        ASSERT_TRUE(combo) << attribute;
        // Editable lists take free text such as "plant7". Fixed lists need an exact item; if
        // findText finds nothing it returns -1, and setCurrentIndex(-1) leaves the combo with no
        // selection.
        if (combo->isEditable())
            combo->setEditText(item);
        else
            combo->setCurrentIndex(combo->findText(item));
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }
    void tick(TableWindow& window, int grid, int row, const char* attribute, bool on) {
        // The check state is set through the model rather than by a click, so no editor or focus
        // is involved.
        window.grid_view(grid)->model()->setData(index(window, grid, row, attribute), on ? Qt::Checked : Qt::Unchecked,
                                                 Qt::CheckStateRole);
    }

    test::ScratchDir home;
    app::Session session;
    tables::RowClipboard clipboard;
    std::filesystem::path file;
};

TEST_F(SnmpWindowFixture, AFilledReadRowIsInTheFileAfterOK) {
    auto window = open_window();
    EXPECT_EQ(window->objectName(), "TFSNMP_Trap_Access");
    EXPECT_EQ(window->windowTitle(), "Set SNMP Trap Access");
    auto* pages = child<QTabWidget>(window.get(), "PageControl1");
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->tabText(0), "SNMP Read");
    EXPECT_TRUE(pages->isTabVisible(1));
    // For as long as the tester lives, every change the helpers below make is checked against the
    // item-model contract, and a breach stops the test.
    QAbstractItemModelTester tester(window->grid_view(R)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel* grid = window->grid_view(R)->model();
    EXPECT_EQ(grid->rowCount(), 256);
    // Code 16 shows On_Command and hides Conversion; the MBus code 21 does the reverse (see the
    // MBus test).
    EXPECT_FALSE(window->grid_view(R)->isColumnHidden(window->model().column_index(R, "On_Command")));
    EXPECT_TRUE(window->grid_view(R)->isColumnHidden(window->model().column_index(R, "Conversion")));
    EXPECT_EQ(grid->data(index(*window, R, 1, "Position"), Qt::ToolTipRole).toString(),
              "Insert the Position of Array where to Read the data");

    choose(*window, R, 1, "Community_Name", "plant7");
    choose(*window, R, 1, "Type", "Int");
    tick(*window, R, 1, "On_Change", true);
    choose(*window, R, 1, "Position", "4");
    choose(*window, R, 1, "Bit", "0");
    type_cell(*window, R, 1, "NumBits", "16");
    type_cell(*window, R, 1, "Description", "tempIn");
    type_cell(*window, R, 1, "IP_Address", "192.168.1.125");

    // Unticking Enable takes the row out of the numbering.
    tick(*window, R, 2, "Enable", false);
    EXPECT_EQ(grid->headerData(1, Qt::Vertical).toString(), "");
    EXPECT_EQ(grid->headerData(2, Qt::Vertical).toString(), "2");

    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_FALSE(window->isVisible());
    const std::string written = test::read_file(file);
    // Every column is written in grid order, hidden Conversion included, and untouched fields are
    // empty strings. Row 1 is written with Enable="Y" without being ticked.
    EXPECT_NE(written.find("<row Enable=\"Y\" Community_Name=\"plant7\" Type=\"Int\" On_Change=\"Y\" On_Command=\"\" "
                           "On_Timer=\"\" Time=\"\" Position=\"4\" Bit=\"0\" NumBits=\"16\" Description=\"tempIn\" "
                           "IP_Address=\"192.168.1.125\" Conversion=\"\" Mnemonic=\"\" />"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("<!--SW_VERSION = 1.103-->"), std::string::npos) << written;
}

TEST_F(SnmpWindowFixture, AnInvalidRowShowsItsMessageAndWritesNothing) {
    auto window = open_window();
    // Only Community_Name is set, so the check stops at the first missing field, Type, and the
    // file is never created.
    choose(*window, R, 1, "Community_Name", "Public");
    test::MessageSeen refused;
    // The answer must be queued before the click, because the message box is modal and blocks
    // inside click().
    test::answer_next_message(refused);
    child<QPushButton>(window.get(), "Btn_OK")->click();
    EXPECT_EQ(refused.text, "Error row 1!! [SNMP Read] Type must be selected");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(SnmpWindowFixture, TheSnmpStepOpensTheWindow) {
    TFBraidoreFirmWare main_window(session);
    main_window.show();
    // The step button opens the window modally, so the handler must be registered first; rejecting
    // it lets click() return.
    test::on_next_modal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), "TFSNMP_Trap_Access");
        static_cast<QDialog*>(modal)->reject();
    });
    main_window.step_button(app::Step::SnmpTrap)->click();
    // After the rejection the window is still a child of the main window.
    EXPECT_TRUE(main_window.findChild<TableWindow*>("TFSNMP_Trap_Access"));
}

struct MBusSnmpWindowFixture : SnmpWindowFixture {
    MBusSnmpWindowFixture() : SnmpWindowFixture(21) {}
};

TEST_F(MBusSnmpWindowFixture, TheMBusVariantHasNoWritePageAndShowsConversion) {
    auto window = open_window();
    auto* pages = child<QTabWidget>(window.get(), "PageControl1");
    // The write tab is hidden, yet the W grid still exists and shows Conversion.
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_TRUE(window->grid_view(R)->isColumnHidden(window->model().column_index(R, "On_Command")));
    EXPECT_FALSE(window->grid_view(R)->isColumnHidden(window->model().column_index(R, "Conversion")));
    EXPECT_FALSE(window->grid_view(W)->isColumnHidden(window->model().column_index(W, "Conversion")));
}

TEST_F(MBusSnmpWindowFixture, TheMBusGridRefusesAnEmptyAddressThenGivesTheSettingsBack) {
    tables::MbusSnmpNode node{true, false, 5, "water", true, false, {}, {}, {}};
    // One variable is added to the node. The grid then has a row for the node state plus this row,
    // and that makes the two rows checked below.
    node.variables = {{true, "Volume", {"Public", true, false, 0, "", "10.0.0.2", ""}}};
    SnmpMbusWindow window(session, {node});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.objectName(), "TFSNMP_Trap_Access_MBus");
    QAbstractItemModel* grid = window.grid_view()->model();
    QAbstractItemModelTester tester(grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(grid->rowCount(), 2);
    const int node_column = window.model().column_index(0, "Node");
    // The node column text combines the number 5 and the name "water", and the cell is read-only.
    EXPECT_EQ(grid->index(0, node_column).data().toString(), "ID Pri : 5 - water");
    EXPECT_FALSE(grid->index(0, node_column).flags().testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(window.grid_view()->isColumnHidden(window.model().column_index(0, "V_ID")));

    test::MessageSeen refused;
    test::answer_next_message(refused);
    child<QPushButton>(&window, "Btn_OK")->click();
    // The node-state row (row 1) has no IP address, so OK is refused on it first.
    EXPECT_EQ(refused.text, "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
    EXPECT_TRUE(window.isVisible());

    const int ip = window.model().column_index(0, "IP_Address");
    // The address is written straight into the model with EditRole, with no editor involved.
    grid->setData(grid->index(0, ip), "10.0.0.1", Qt::EditRole);
    child<QPushButton>(&window, "Btn_OK")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const auto updates = window.updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].variable_id, tables::kNodeStateItem);
    EXPECT_EQ(updates[0].settings.ip_address, "10.0.0.1");
    // A description is the node name followed by the item name: "water" + "NodeState", then
    // "water" + "Volume" below.
    EXPECT_EQ(updates[0].settings.description, "waterNodeState");
    EXPECT_EQ(updates[1].settings.description, "waterVolume");
}

}  // namespace
}  // namespace braidor::ui
