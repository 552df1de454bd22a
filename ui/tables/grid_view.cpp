/*
 * Adapts QTableView for spreadsheet-style keyboard work. Ctrl+Tab leaves the grid and Tab moves
 * between cells, opening a list editor on arrival. Outside an edit, Enter goes to after_enter and
 * Delete to clear_selected_cells. closeEditor turns the commit-on-Enter hint into the same
 * after_enter move. after_enter moves down, or to the next shown column when enter_jumps_ is set.
 * A label laid over the disabled corner button holds the row-number title and is repositioned
 * whenever the geometries update.
 */
#include "tables/grid_view.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "tables/grid_model.h"

namespace braidor::ui {

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // Typing starts an edit, as do a double click, the platform edit key and a click on an already
    // selected cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(34);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(30);
    // The corner button is disabled and covered by corner_, which lets mouse events pass through.
    setCornerButtonEnabled(false);
    corner_ = new QLabel(this);
    corner_->setObjectName("RowNumberTitle");
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    corner_->setAutoFillBackground(true);
    corner_->setBackgroundRole(QPalette::Button);
}

void GridView::set_corner_text(const QString& text) {
    corner_->setText(text);
    // The row numbers are as wide as their title ("Channel").
    verticalHeader()->setMinimumWidth(std::max(34, fontMetrics().horizontalAdvance(text) + 10));
    // Lays the headers out again, so the corner label and row numbers take the new width at once.
    updateGeometries();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    // Placed after the base layout, inside the frame, over the row-number header's width and the
    // column header's height. raise keeps it above its sibling widgets.
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    corner_->raise();
}

int GridView::current_row() const {
    const QModelIndex index = currentIndex();
    // Qt rows are 0-based, so one is added. With nothing current the result is 1.
    return index.isValid() ? index.row() + 1 : 1;
}

void GridView::move_down() {
    const QModelIndex index = currentIndex();
    // Stops at the last row, with no wrap and no new row.
    if (!index.isValid() || index.row() + 1 >= model()->rowCount()) return;
    setCurrentIndex(model()->index(index.row() + 1, index.column()));
}

void GridView::jump_to_next_column() {
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return;
    const int columns = model()->columnCount();
    int row = index.row();
    int column = index.column();
    // At most columns + 1 steps, so a grid with every column hidden still ends. Example: 3 columns
    // and 5 rows, current cell at row 4, column 2, column 0 hidden. The column wraps to 0 and the
    // row to 0, column 0 is skipped, and the result is row 0, column 1.
    for (int step = 0; step <= columns; ++step) {
        if (++column >= columns) {
            column = 0;
            row = row + 1 >= model()->rowCount() ? 0 : row + 1;
        }
        if (!isColumnHidden(column)) break;
    }
    setCurrentIndex(model()->index(row, column));
}

void GridView::after_enter() {
    if (enter_jumps_)
        jump_to_next_column();
    else
        move_down();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // With auto size on, a double click on a cell widens its column instead of starting an edit.
    if (auto_size_ && index.isValid()) {
        resizeColumnToContents(index.column());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void GridView::clear_selected_cells() {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // With nothing selected, only the current cell is cleared.
    if (cells.isEmpty() && currentIndex().isValid()) cells.push_back(currentIndex());
    for (const QModelIndex& cell : cells) {
        // Hidden columns are skipped even when the selection spans them.
        if (isColumnHidden(cell.column())) continue;
        if (!(cell.flags() & (Qt::ItemIsUserCheckable | Qt::ItemIsEditable))) continue;  // read-only
        // Check cells are unticked, which GridModel stores as "N". Other cells are set to empty
        // text.
        if (cell.flags() & Qt::ItemIsUserCheckable)
            model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
        else
            model()->setData(cell, QString(), Qt::EditRole);
    }
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // Tab moves from cell to cell; Ctrl+Tab (Ctrl+Shift+Tab) leaves the grid
    // for the next (previous) control of the window.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        const bool next = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // Calls QWidget's version directly, because QAbstractItemView's version moves between
        // cells when Tab navigation is on.
        QWidget::focusNextPrevChild(next);
        event->accept();
        return;
    }
    // Outside an edit, the base class first moves to the next or previous cell. A list cell
    // reached this way then opens its editor.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && state() != QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        open_list_cell();
        return;
    }
    // While editing, Enter and Delete belong to the editor; only outside an edit do they move or
    // clear.
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            after_enter();
            event->accept();
            return;
        case Qt::Key_Delete:
            clear_selected_cells();
            event->accept();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in an editor commits with this hint: the next row becomes current.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    // Passed on as NoHint, so the base class only closes the editor and does no model submit.
    // after_enter then does the move.
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    if (enter) after_enter();
}

void GridView::open_list_cell() {
    // Tab onto a list cell opens its list, so that typing and the arrow keys
    // choose an item there and nowhere else.
    const QModelIndex index = currentIndex();
    // Only list cells that are editable open; a read-only list column stays closed.
    if (index.isValid() && index.data(kListCellRole).toBool() && (index.flags() & Qt::ItemIsEditable)) edit(index);
}

}  // namespace braidor::ui
