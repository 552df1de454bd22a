/*
 * Creates the cell editors for one grid of a core TableModel, following that column's descriptor.
 * Check columns get no editor, list columns get a combo box of the column's items (editable when
 * free_text is set), and every other kind gets a frameless line edit. Text moves in and out
 * through Qt::EditRole, so GridModel stores what was chosen or typed.
 */
#include "tables/grid_delegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "app/qt_text.h"

namespace braidor::ui {

GridDelegate::GridDelegate(const tables::TableModel& table, int grid, QObject* parent)
    : QStyledItemDelegate(parent), table_(table), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const tables::ColumnDescriptor& column = table_.column(grid_, index.column());
    switch (column.editor) {
    case tables::EditorKind::check:
        // Check cells are toggled through their check state, so they need no editor.
        return nullptr;
    case tables::EditorKind::list: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName("GridList");
        for (const std::string& item : table_.list_items(grid_, index.column())) combo->addItem(qs(item));
        // Up to 16 items show before the list scrolls.
        combo->setMaxVisibleItems(16);
        combo->setEditable(column.free_text);
        return combo;
    }
    case tables::EditorKind::text:
        // Text columns fall through to the line edit below.
        break;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("GridEdit");
    edit->setFrame(false);
    return edit;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The stored text is matched trimmed, so " 12" finds item "12". No match leaves index -1,
        // with nothing chosen.
        combo->setCurrentIndex(combo->findText(text.trimmed()));
        // An editable list shows the stored text as it is, even when that text is not among the
        // items.
        if (combo->isEditable()) combo->setEditText(text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A fixed list with nothing chosen (index -1) writes nothing, so the cell keeps its old
        // text.
        if (combo->isEditable() || combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text(), Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The editor covers exactly the cell's rectangle.
    editor->setGeometry(option.rect);
}

}  // namespace braidor::ui
