#pragma once

#include "router/board/output/InfoPrintable.h"

#include <QAbstractListModel>

#include <memory>
#include <string>
#include <vector>

namespace marrowick::ui {

// One row of a list window: its one-line text and its full description for
// the object information window. An entry holds shared references to the
// records it shows, so a list kept while the board changes never dangles.
class ListEntry : public board::InfoPrintable {
public:
    virtual std::string text() const = 0;
};
using ListEntryPtr = std::shared_ptr<const ListEntry>;

// The entries of a list window in display order, as a Qt list model (the
// display role is the entry's text).
class ListEntryModel final : public QAbstractListModel {
public:
    explicit ListEntryModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setEntries(std::vector<ListEntryPtr> entries);
    const std::vector<ListEntryPtr>& entries() const { return entries_; }
    const ListEntryPtr& entry(int row) const { return entries_.at(static_cast<std::size_t>(row)); }

private:
    std::vector<ListEntryPtr> entries_;
};

} // namespace marrowick::ui
