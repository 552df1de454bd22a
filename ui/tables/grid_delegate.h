#pragma once
// The one delegate of every table grid: the editor follows the column's
// kind (a line edit for free text, a drop-down of the column's items for a
// list; check boxes need none).

#include <QStyledItemDelegate>

#include "tables/table_model.h"

namespace braidor::ui {

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(const tables::TableModel& table, int grid, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const tables::TableModel& table_;
    int grid_;
};

}  // namespace braidor::ui
