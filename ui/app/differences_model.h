#pragma once
// The differences of a comparison as a table: key / table / section, row /
// entry, attribute / field, left value, right value. The value cells are
// shaded so that what differs stands out; a row's tooltip is its whole place.

#include <QAbstractTableModel>
#include <vector>

#include "project/config_diff.h"

namespace braidor::ui {

class DifferencesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kName, kRow, kField, kLeft, kRight, kColumns };

    using QAbstractTableModel::QAbstractTableModel;

    // The differences and the titles of the two value columns.
    void set_differences(std::vector<project::ConfigDifference> differences, const QString& left, const QString& right);
    const std::vector<project::ConfigDifference>& differences() const { return differences_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<project::ConfigDifference> differences_;
    QString left_ = QStringLiteral("Left");
    QString right_ = QStringLiteral("Right");
};

}  // namespace braidor::ui
