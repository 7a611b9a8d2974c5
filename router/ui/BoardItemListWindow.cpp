/*
 * Adds a text filter to a list window. An entry whose text lacks the filter is dropped before the
 * base class gets it, so row indices mean something only together with the filter in force. View
 * states and snapshots therefore carry the filter along and restore it ahead of the rest.
 */
#include "router/ui/BoardItemListWindow.h"

#include "router/interaction/SnapshotFile.h"
#include "router/ui/ListWindowTexts.h"

#include <QLabel>
#include <QLineEdit>

namespace marrowick::ui {

BoardItemListWindow::BoardItemListWindow(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string keyPrefix)
    : ListWindowBase(boardWindow, index, std::move(keyPrefix)) {
    filterField_ = new QLineEdit(this);
    filterField_->setObjectName("filter");
    // About 10 characters wide.
    filterField_->setMinimumWidth(filterField_->fontMetrics().horizontalAdvance(QString(10, 'm')));
    addButtonRow(new QLabel(listQText(locale(), "filter"), this), filterField_);
}

void BoardItemListWindow::addEntry(ListEntryPtr entry) {
    const std::string filter = filterField_->text().trimmed().toStdString();
    // The search respects case: the filter "via" keeps "via 12" and drops "Via 12". An empty or
    // blank filter keeps every entry.
    if (!filter.empty() && entry->text().find(filter) == std::string::npos) return;
    ListWindowBase::addEntry(std::move(entry));
}

ListViewState BoardItemListWindow::getViewState() const {
    return ListViewState{filterField_->text().toStdString(), selectedIndices()};
}

void BoardItemListWindow::setViewState(const ListViewState& state) {
    const QString filter = QString::fromStdString(state.filterText);
    if (filter != filterField_->text()) {
        filterField_->setText(filter);
        // Must come before the selection, whose indices belong to the list under this filter.
        recalculate();
    }
    if (!state.selectedIndices.empty()) selectIndices(state.selectedIndices);
}

void BoardItemListWindow::writeState(interaction::SnapshotOutput& out) const {
    // The filter precedes the base class's data, and readState relies on that order.
    out.writeText(filterField_->text().toStdString());
    ListWindowBase::writeState(out);
}

void BoardItemListWindow::readState(interaction::SnapshotInput& in) {
    const std::string filter = in.readText();
    filterField_->setText(QString::fromStdString(filter));
    ListWindowBase::readState(in);
}

} // namespace marrowick::ui
