/*
 * Saves and restores a window's bounds and visibility as one snapshot record. writeRecord and
 * readRecord must agree on the order x, y, width, height, visible, as the values are written
 * without names. Both are static and take any widget, so a window can also use them for windows it
 * owns.
 */
#include "router/ui/SecondaryWindow.h"

#include "router/interaction/SnapshotFile.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/HelpTopics.h"

namespace marrowick::ui {

namespace {

// A size no screen shows is a damaged record: the size stays.
constexpr int LARGEST_WINDOW_SIDE = 20000;

} // namespace

SecondaryWindow::SecondaryWindow(BoardWindow& boardWindow, SecondaryWindowIndex index)
    : AppDialogBase(&boardWindow), boardWindow_(boardWindow), index_(index) {
    boardWindow.showHelpTopic(secondaryWindowHelpId(index), *this);
}

void SecondaryWindow::readState(interaction::SnapshotInput& in) { readRecord(*this, in); }

void SecondaryWindow::writeState(interaction::SnapshotOutput& out) const { writeRecord(*this, out); }

void SecondaryWindow::writeRecord(const QWidget& window, interaction::SnapshotOutput& out) {
    const QRect bounds = window.geometry();
    out.writeInt(bounds.x());
    out.writeInt(bounds.y());
    out.writeInt(bounds.width());
    out.writeInt(bounds.height());
    out.writeBool(window.isVisible());
}

// All five values are read first, so a read that throws leaves the window untouched.
void SecondaryWindow::readRecord(QWidget& window, interaction::SnapshotInput& in) {
    const int x = in.readInt();
    const int y = in.readInt();
    const int width = in.readInt();
    const int height = in.readInt();
    const bool visible = in.readBool();
    // Both sides must lie from 1 to 20000; a record of 0 by 300 still moves the window and sets
    // its visibility.
    if (width > 0 && height > 0 && width <= LARGEST_WINDOW_SIDE && height <= LARGEST_WINDOW_SIDE)
        window.setGeometry(x, y, width, height);
    else
        window.move(x, y);
    window.setVisible(visible);
}

} // namespace marrowick::ui
