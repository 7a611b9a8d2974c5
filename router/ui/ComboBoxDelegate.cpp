/*
 * Edits a table cell by a pick from a list of names, which is asked for anew each time an editor
 * opens.
 */
#include "router/ui/ComboBoxDelegate.h"

#include <QComboBox>

namespace marrowick::ui {

ComboBoxDelegate::ComboBoxDelegate(std::function<QStringList()> names, QObject* parent)
    : QStyledItemDelegate(parent), names_(std::move(names)) {}

QWidget* ComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->addItems(names_());
    return box;
}

void ComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const int at = box->findText(index.data(Qt::EditRole).toString());
    // A text that is not in the list preselects the first name.
    box->setCurrentIndex(at >= 0 ? at : 0);
}

void ComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const auto* box = static_cast<QComboBox*>(editor);
    // The index is -1 when the list was empty; the model then keeps its value.
    if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
}

} // namespace marrowick::ui
