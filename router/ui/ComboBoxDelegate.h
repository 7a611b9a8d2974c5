#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace marrowick::ui {

// A cell editor that offers a list of names in a combo box: the cell's
// text is preselected and the chosen name goes to the model as text.
class ComboBoxDelegate final : public QStyledItemDelegate {
public:
    ComboBoxDelegate(std::function<QStringList()> names, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<QStringList()> names_;
};

} // namespace marrowick::ui
