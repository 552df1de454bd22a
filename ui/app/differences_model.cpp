/*
 * A flat table model over a vector of ConfigDifference. set_differences swaps in a new list inside
 * a model reset, and data() reads each row straight from that vector by its index. The text shown
 * comes from the difference's name, row, field and its old and new values. The two value columns
 * get fixed background colours, and every cell's tooltip is the difference's full line from
 * project::difference_line. The titles of the two value columns are stored with the list and
 * served by headerData.
 */
#include "app/differences_model.h"

#include <QBrush>
#include <QColor>

#include "app/qt_text.h"

namespace braidor::ui {
namespace {

// Background of the left (old value) column; kRightValue shades the right one, so the two sides of
// a row are told apart by colour.
const QColor kLeftValue(255, 226, 214);
const QColor kRightValue(214, 240, 214);

}  // namespace

void DifferencesModel::set_differences(std::vector<project::ConfigDifference> differences, const QString& left,
                                       const QString& right) {
    // The reset brackets the swap, so that attached views drop every cached row before the new
    // vector is read.
    beginResetModel();
    differences_ = std::move(differences);
    left_ = left;
    right_ = right;
    endResetModel();
    // The stored titles changed too, so views are told to re-read the headers of columns kLeft
    // through kRight.
    emit headerDataChanged(Qt::Horizontal, kLeft, kRight);
}

int DifferencesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(differences_.size());
}

int DifferencesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant DifferencesModel::data(const QModelIndex& index, int role) const {
    // Out-of-range indexes are rejected before the vector is indexed; rowCount() with its default
    // invalid parent gives the size of the list.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
    const project::ConfigDifference& d = differences_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case kName: return qs(d.name);
        case kRow: return qs(d.row);
        case kField: return qs(d.field);
        case kLeft: return qs(d.old_value);
        case kRight: return qs(d.new_value);
        }
        return {};
    case Qt::BackgroundRole:
        if (index.column() == kLeft) return QBrush(kLeftValue);
        if (index.column() == kRight) return QBrush(kRightValue);
        return {};
    // Every column of a row, not only the value cells, gets the same whole-place tooltip.
    case Qt::ToolTipRole: return qs(project::difference_line(d));
    }
    return {};
}

QVariant DifferencesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and non-display roles get no value, so rows carry no numbers in their
    // header.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case kName: return QStringLiteral("Key / table / section");
    case kRow: return QStringLiteral("Row / entry");
    case kField: return QStringLiteral("Attribute / field");
    case kLeft: return left_;
    case kRight: return right_;
    }
    return {};
}

}  // namespace braidor::ui
