/*
 * Presents one grid of the core TableModel to Qt views. Qt row r is core row r + 1, and columns
 * map one to one. data serves cell text, check states for check columns, tool-tips from the
 * column's hint text and kListCellRole for list columns. setData writes back text ("Y" or "N" for
 * check boxes) and signals the change. The vertical header shows the core model's row numbers and
 * is refreshed when cells of the grid's enable column change.
 */
#include "tables/grid_model.h"

#include "app/qt_text.h"

namespace braidor::ui {

GridModel::GridModel(tables::TableModel& table, int grid, const app::UiTextTable& texts, QObject* parent)
    : QAbstractTableModel(parent), table_(table), grid_(grid), texts_(texts) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invalid root has rows, and row_limit gives how many.
    return parent.isValid() ? 0 : table_.row_limit(grid_);
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.column_count(grid_);
}

bool GridModel::is_check(int column) const {
    return table_.column(grid_, column).editor == tables::EditorKind::check;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Core rows are 1-based, so Qt row 0 reads core row 1.
    const std::string& cell = table_.cell(grid_, index.row() + 1, index.column());
    if (role == Qt::ToolTipRole) {
        const int hint = table_.column(grid_, index.column()).hint_text;
        // A hint index below 0 means the column has no tool-tip.
        return hint >= 0 ? QVariant(qs(texts_[hint])) : QVariant();
    }
    if (role == kListCellRole) return table_.column(grid_, index.column()).editor == tables::EditorKind::list;
    if (is_check(index.column())) {
        // Only the exact text "Y" shows as checked; "N", empty or any other text shows unchecked.
        if (role == Qt::CheckStateRole) return cell == "Y" ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::EditRole) return qs(cell);
        // Check cells show no display text, only the box.
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return qs(cell);
    return {};
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid()) return false;
    std::string text;
    if (role == Qt::CheckStateRole && is_check(index.column()))
        text.assign(1, value.toInt() == Qt::Checked ? 'Y' : 'N');
    else if (role == Qt::EditRole)
        text = to_utf8(value.toString());
    else
        return false;
    table_.set_cell(grid_, index.row() + 1, index.column(), std::move(text));
    emit dataChanged(index, index);
    const tables::GridDescriptor& grid = table_.grid(grid_);
    // In a grid that numbers enabled rows, a change in the enable column refreshes the row labels
    // from this row to the last.
    if (grid.numbers_enabled_rows && index.column() == grid.enable_column)
        emit headerDataChanged(Qt::Vertical, index.row(), rowCount() - 1);
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Read-only cells stay selectable but are neither checkable nor editable. GridView's Delete
    // handling tests exactly these flags.
    if (table_.column(grid_, index.column()).read_only) return base;
    return base | (is_check(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) return {};
        // The label is the core model's text for row section + 1.
        return qs(table_.row_number(grid_, section + 1));
    }
    if (section < 0 || section >= table_.column_count(grid_)) return {};
    return qs(tables::column_title(table_.column(grid_, section), texts_));
}

void GridModel::rows_changed(int first, int last) {
    // Takes 1-based core rows: rows_changed(3, 5) refreshes Qt rows 2 to 4 across all columns.
    emit dataChanged(index(first - 1, 0), index(last - 1, columnCount() - 1));
    if (table_.grid(grid_).numbers_enabled_rows) emit headerDataChanged(Qt::Vertical, first - 1, last - 1);
}

}  // namespace braidor::ui
