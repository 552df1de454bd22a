#include "tables/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace braidor::ui {

GridView::GridView(QWidget* parent) : QTableView(parent) {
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
}

int GridView::current_row() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

void GridView::move_down() {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || index.row() + 1 >= model()->rowCount()) return;
    setCurrentIndex(model()->index(index.row() + 1, index.column()));
}

void GridView::clear_selected_cells() {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid()) cells.push_back(currentIndex());
    for (const QModelIndex& cell : cells) {
        if (isColumnHidden(cell.column())) continue;
        if (cell.flags() & Qt::ItemIsUserCheckable)
            model()->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
        else
            model()->setData(cell, QString(), Qt::EditRole);
    }
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            move_down();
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
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    if (enter) move_down();
}

}  // namespace braidor::ui
