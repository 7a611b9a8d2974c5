/*
 * Edits table cells through registered cell controls and falls back to Qt's own editor where a
 * column has none or its control has no combo box. The view asks for an editor, has the entry for
 * the cell's text selected in it, and on commit has the chosen text written to the model. These
 * steps share a map from each open editor to its control, filled on creation and emptied when the
 * editor is destroyed.
 */
#include "platform/grid/widgets/QtGridCellDelegate.h"

#include "platform/mfc/widgets/QtControlViews.h"

QtGridCellDelegate::~QtGridCellDelegate() = default;

QWidget* QtGridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
    auto column = m_columns.find(index.column());
    std::unique_ptr<CGXControl> control = column == m_columns.end() ? nullptr : m_registry.CreateControl(column->second);
    CComboBox* combo = control ? control->GetComboWindow() : nullptr;
    // A control without a combo box is dropped on this return.
    if (!combo) return QStyledItemDelegate::createEditor(parent, option, index);
    control->Reset();
    control->Fill(nullptr, CString(index.data(Qt::EditRole).toString().toStdString()));
    auto* editor = new QtComboBoxView(*combo, parent);
    editor->setObjectName(QStringLiteral("GridCellCombo"));
    // The combo box belongs to the control, so the map keeps the control for as long as the view
    // shows it.
    m_controls.emplace(editor, std::move(control));
    // The control goes once the view has gone (the view leaves the
    // control's peer in its destructor, before this signal).
    connect(editor, &QObject::destroyed, this, [this, editor] { m_controls.erase(editor); });
    return editor;
}

void QtGridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    CGXControl* control = ControlOf(editor);
    if (!control) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    CComboBox& combo = *control->GetComboWindow();
    // Searches from the top. Text that is not in the list gives -1, which clears the selection.
    combo.SetCurSel(combo.FindStringExact(-1, CString(index.data(Qt::EditRole).toString().toStdString())));
}

void QtGridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    CGXControl* control = ControlOf(editor);
    if (!control) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    CComboBox& combo = *control->GetComboWindow();
    CString text;
    // With nothing selected the lookup fails and the model keeps its value.
    if (combo.GetLBText(combo.GetCurSel(), text) >= 0) model->setData(index, QString::fromStdString(text.str()), Qt::EditRole);
}

CGXControl* QtGridCellDelegate::ControlOf(const QWidget* editor) const {
    auto it = m_controls.find(editor);
    return it == m_controls.end() ? nullptr : it->second.get();
}
