#pragma once
// TFConverterModel: "Converter Model", the choice of the converter model that
// the configurator works for. Every variant of the variant table with its
// product code, software code, description and title; typing in the filter
// keeps the rows that contain the text in any column.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace braidor::ui {

class TFConverterModel : public QDialog {
    Q_OBJECT
public:
    // `preselected`: the product code whose row is current at first.
    explicit TFConverterModel(int preselected, QWidget* parent = nullptr);
    // The product code of the current row (-1 when the filter left none).
    int choice() const;
    QTableView* table() const { return TV_Models_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void select_code(int product_code);
    void filter_changed(const QString& text);

    QStandardItemModel* models_;
    QSortFilterProxyModel* shown_;
    QLabel* L_Filter_;
    QLineEdit* E_Filter_;
    QTableView* TV_Models_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

}  // namespace braidor::ui
