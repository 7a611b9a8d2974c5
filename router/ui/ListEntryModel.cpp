/*
 * Serves a replaceable list of shared entries to Qt views as display text.
 */
#include "router/ui/ListEntryModel.h"

namespace marrowick::ui {

int ListEntryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) return {};
    return QString::fromStdString(entry(index.row())->text());
}

void ListEntryModel::setEntries(std::vector<ListEntryPtr> entries) {
    // The swap lies between the reset calls so that attached views drop their old indexes.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

} // namespace marrowick::ui
