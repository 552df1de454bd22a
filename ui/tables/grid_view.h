#pragma once
// A table grid that the keyboard works like a spreadsheet: arrows move,
// typing replaces the cell, Enter moves down (and commits an edit first),
// Delete clears the selected cells, Space ticks a check box.

#include <QTableView>

class QLabel;

namespace braidor::ui {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The current row, 1-based (1 when no cell is current).
    int current_row() const;
    // The title of the row-number column, in the corner above the numbers.
    void set_corner_text(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;

private:
    void move_down();
    void clear_selected_cells();

    QLabel* corner_ = nullptr;
};

}  // namespace braidor::ui
