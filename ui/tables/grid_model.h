#pragma once
// One grid of a table as a Qt model: rows 1 ... R of the core table model,
// one column per column of the grid's descriptor (hidden ones included, the
// view hides them). Check-box columns show as check states; every other cell
// is its text.

#include <QAbstractTableModel>

#include "app/ui_text.h"
#include "tables/table_model.h"

namespace braidor::ui {

// True for the cells of a list column (whose editor is a drop-down list).
inline constexpr int kListCellRole = Qt::UserRole + 1;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(tables::TableModel& table, int grid, const app::UiTextTable& texts, QObject* parent = nullptr);

    int grid() const { return grid_; }
    tables::TableModel& table() { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The core model is about to change as a whole, and has changed: the
    // views read everything again.
    void begin_reload() { beginResetModel(); }
    void end_reload() { endResetModel(); }
    // Rows first ... last (1-based) changed.
    void rows_changed(int first, int last);

private:
    bool is_check(int column) const;

    tables::TableModel& table_;
    int grid_;
    const app::UiTextTable& texts_;
};

}  // namespace braidor::ui
