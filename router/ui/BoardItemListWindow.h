#pragma once

#include "router/ui/ListViewState.h"
#include "router/ui/ListWindowBase.h"

class QLineEdit;

namespace marrowick::ui {

// A list window with a filter field: only entries whose text contains the
// trimmed filter (case matters) are listed. Its view state (filter and
// selected rows) goes into view snapshots.
class BoardItemListWindow : public ListWindowBase {
public:
    BoardItemListWindow(BoardWindow& boardWindow, SecondaryWindowIndex index, std::string keyPrefix);

    void readState(interaction::SnapshotInput& in) override;
    void writeState(interaction::SnapshotOutput& out) const override;

    ListViewState getViewState() const;
    // A different filter is taken and the list recalculated; then the
    // state's rows, when it has any, are selected.
    void setViewState(const ListViewState& state);
    QLineEdit& filterField() const { return *filterField_; }

protected:
    void addEntry(ListEntryPtr entry) override;

private:
    QLineEdit* filterField_ = nullptr;
};

} // namespace marrowick::ui
