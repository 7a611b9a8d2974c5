#pragma once

#include "platform/grid/CGXControl.h"

#include <QStyledItemDelegate>

#include <map>
#include <memory>

// The editor of a table view's drop-down cells: a column is given the id of
// a registered cell control; editing a cell of it creates the control,
// fills it through its generic fill with the cell's text, and shows its
// combo box window in a view. The chosen entry's text becomes the cell's.
// The control lives as long as its editor. User-interface thread only.
class QtGridCellDelegate : public QStyledItemDelegate {
public:
    QtGridCellDelegate(const CGXControlRegistry& registry, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), m_registry(registry) {}
    ~QtGridCellDelegate() override;

    void SetColumnControl(int column, UINT id) { m_columns[column] = id; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The control behind an open editor; null for another widget.
    CGXControl* ControlOf(const QWidget* editor) const;

private:
    const CGXControlRegistry& m_registry;
    std::map<int, UINT> m_columns;
    mutable std::map<const QWidget*, std::unique_ptr<CGXControl>> m_controls;
};
