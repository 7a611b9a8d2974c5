#pragma once

#include "router/ui/AppDialogBase.h"
#include "router/ui/SecondaryWindowIndex.h"

namespace marrowick::interaction {
class SnapshotInput;
class SnapshotOutput;
} // namespace marrowick::interaction

namespace marrowick::ui {

class BoardWindow;

// The base of the 24 secondary windows of a board window. Each writes its
// state into a board snapshot and reads it back, and re-reads what it shows
// from the board on refresh. All of it runs on the event thread.
class SecondaryWindow : public AppDialogBase {
public:
    SecondaryWindow(BoardWindow& boardWindow, SecondaryWindowIndex index);

    SecondaryWindowIndex index() const { return index_; }
    BoardWindow& boardWindow() const { return boardWindow_; }

    // Reads what writeState wrote: as a rule one window record (bounds, then
    // visibility). A damaged state throws the snapshot reader's error.
    virtual void readState(interaction::SnapshotInput& in);
    // Re-reads the window's contents from the board; nothing by default.
    virtual void refresh() {}
    virtual void writeState(interaction::SnapshotOutput& out) const;
    // A window this one owns, by number; null when it has none of that
    // number. The manual route settings window owns the route detail window
    // and the manual rule window.
    static constexpr int ROUTE_DETAIL_SUBORDINATE = 0;
    static constexpr int MANUAL_RULE_SUBORDINATE = 1;
    virtual QWidget* subordinateWindow(int) const { return nullptr; }

    // One window record: bounds and visibility. Windows with subordinate
    // windows write one for each.
    static void writeRecord(const QWidget& window, interaction::SnapshotOutput& out);
    static void readRecord(QWidget& window, interaction::SnapshotInput& in);

private:
    BoardWindow& boardWindow_;
    SecondaryWindowIndex index_;
};

} // namespace marrowick::ui
