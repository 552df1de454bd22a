// The keys of a table grid, on a plain item model.

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTest>

#include "tables/grid_view.h"
#include "ui/ui_test_support.h"

namespace braidor::ui {
namespace {

struct GridViewFixture : ::testing::Test {
    // The model is 3 rows by 4 columns, every cell "x", with column 2 hidden in the view.
    GridViewFixture() : model(3, 4) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) model.setItem(row, column, new QStandardItem("x"));
        view.setModel(&model);
        view.setColumnHidden(2, true);
        view.show();
    }
    // Makes (row, column) current, presses Return, and returns where the current cell ends up.
    std::pair<int, int> after_enter_from(int row, int column) {
        view.setCurrentIndex(model.index(row, column));
        QTest::keyClick(&view, Qt::Key_Return);
        return {view.currentIndex().row(), view.currentIndex().column()};
    }
    // Declared before model and view, so the comma expression creates the application before
    // either widget exists.
    bool started = (test::test_application(), true);  // before any widget
    QStandardItemModel model;
    GridView view;
};

TEST_F(GridViewFixture, EnterMovesDownOrJumpsToTheNextShownColumn) {
    EXPECT_EQ(after_enter_from(0, 1), std::make_pair(1, 1));
    // By default Enter moves one row down, and on the last row it stays put.
    EXPECT_EQ(after_enter_from(2, 1), std::make_pair(2, 1));  // the last row stays
    view.set_enter_jumps(true);
    // With jumps enabled, Enter moves right, skipping hidden columns. From the last shown column
    // it goes to column 0 of the next row, and from the last cell it wraps to (0, 0).
    EXPECT_EQ(after_enter_from(0, 1), std::make_pair(0, 3));  // hidden column 2 passed over
    EXPECT_EQ(after_enter_from(0, 3), std::make_pair(1, 0));
    EXPECT_EQ(after_enter_from(2, 3), std::make_pair(0, 0));
}

TEST_F(GridViewFixture, DeleteClearsTheSelectedCells) {
    view.setCurrentIndex(model.index(1, 0));
    // Only cells (1,0) and (1,1) are selected. Delete clears them and leaves column 3 of that row
    // and row 0 unchanged.
    view.selectionModel()->select(QItemSelection(model.index(1, 0), model.index(1, 1)), QItemSelectionModel::Select);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(model.item(1, 0)->text(), "");
    EXPECT_EQ(model.item(1, 1)->text(), "");
    EXPECT_EQ(model.item(1, 3)->text(), "x");
    EXPECT_EQ(model.item(0, 0)->text(), "x");
}

}  // namespace
}  // namespace braidor::ui
