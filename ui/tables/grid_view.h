#pragma once
// A table grid that the keyboard works like a spreadsheet: arrows move,
// typing replaces the cell, Enter moves down (and commits an edit first),
// Delete clears the selected cells, Space ticks a check box.

#include <QTableView>

namespace braidor::ui {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The current row, 1-based (1 when no cell is current).
    int current_row() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void move_down();
    void clear_selected_cells();
};

}  // namespace braidor::ui
