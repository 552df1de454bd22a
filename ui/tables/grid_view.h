#pragma once
// A table grid that the keyboard works like a spreadsheet: arrows move,
// typing replaces the cell, Enter moves down (and commits an edit first),
// Delete clears the selected cells, Space ticks a check box, Tab moves to the
// next cell and Ctrl+Tab to the window's next control. Two options
// change it: Enter jumps to the next column instead (Grid_Enter_Jump), and a
// double click widens a column to its widest content (Grid_Auto_Size).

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
    // Enter moves to the next shown column, from the last column to the first
    // of the next row, from the last row to row 1.
    void set_enter_jumps(bool on) { enter_jumps_ = on; }
    void set_double_click_auto_size(bool on) { auto_size_ = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void move_down();
    void jump_to_next_column();
    void after_enter();
    void clear_selected_cells();
    void open_list_cell();

    QLabel* corner_ = nullptr;
    bool enter_jumps_ = false;
    bool auto_size_ = false;
};

}  // namespace braidor::ui
