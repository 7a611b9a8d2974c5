#pragma once

#include "router/ui/SecondaryWindow.h"

#include <memory>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace marrowick::interaction {
class ViewSnapshot;
}

namespace marrowick::ui {

class SnapshotAttributesWindow;

// The named view snapshots of a board window: create one from the current
// view under the name in the field, remove one or all, restore the selected
// one (also by a double click and by the snapshot keys). What a restore
// applies is chosen by the switches the snapshot captured; the attributes
// window edits the live switches. The list and the name counter are kept
// in the board snapshot file.
class SnapshotWindow final : public SecondaryWindow {
public:
    explicit SnapshotWindow(BoardWindow& boardWindow);

    void hideRememberingVisibility() override;
    void showIfWasVisible() override;
    void readState(interaction::SnapshotInput& in) override;
    void writeState(interaction::SnapshotOutput& out) const override;
    void refresh() override;

    // A snapshot of the current view under the field's name; nothing unless
    // the board is in a mode (no sub-task, no selection).
    void createSnapshot();
    void removeSelected();
    void removeAll();
    void showAttributesWindow();
    // Restores the selected snapshot; nothing while a worker runs.
    void restoreSelected();
    // Only while the window is visible; neither wraps around.
    void selectNext();
    void selectPrevious();

    int snapshotCount() const { return static_cast<int>(snapshots_.size()); }
    const interaction::ViewSnapshot& snapshot(int index) const { return *snapshots_.at(static_cast<std::size_t>(index)); }
    int selectedIndex() const;
    void setSelectedIndex(int index);
    int snapshotCounter() const { return snapshotCounter_; }
    std::string nameFieldText() const;
    SnapshotAttributesWindow& attributesWindow() const { return *attributesWindow_; }

private:
    void showSnapshots();

    QListWidget* list_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    SnapshotAttributesWindow* attributesWindow_ = nullptr;
    bool attributesPlaced_ = false;
    std::vector<std::shared_ptr<const interaction::ViewSnapshot>> snapshots_;
    int snapshotCounter_ = 0;
};

} // namespace marrowick::ui
