// The board window's forwarders to its object information, list and view
// snapshot windows.
#include "router/ui/BoardWindow.h"

#include "router/interaction/BoardController.h"
#include "router/ui/BoardItemListWindow.h"
#include "router/ui/ListViewState.h"
#include "router/ui/ObjectInfoWindow.h"
#include "router/ui/SnapshotWindow.h"

#include <QCursor>

namespace marrowick::ui {

namespace {

// The list windows a view snapshot keeps, in the order of its record.
constexpr std::array<SecondaryWindowIndex, BoardListWindowStates::COUNT> SNAPSHOT_LIST_WINDOWS = {
    SecondaryWindowIndex::OPEN_CONNECTIONS, SecondaryWindowIndex::PACKAGES, SecondaryWindowIndex::NETS,
    SecondaryWindowIndex::COMPONENTS, SecondaryWindowIndex::PADSTACKS,
};

} // namespace

// Opens the summary at the mouse pointer, as QCursor::pos gives global screen coordinates. Nothing
// happens after disposal or while the controller has no unit transformation, which is dereferenced
// for the call.
void BoardWindow::showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) {
    if (disposed_.load()) return;
    const auto& units = controller().getUnitTransformation();
    if (!units) return;
    ObjectInfoWindow::showBoardSummary(objects, *this, *units, QCursor::pos());
}

// Builds a fresh record in which slot i belongs to SNAPSHOT_LIST_WINDOWS[i]. A window that is
// absent or not an item list fails the cast, and its slot keeps its default state.
interaction::ListWindowStatesPtr BoardWindow::captureListWindowStates() const {
    auto states = std::make_shared<BoardListWindowStates>();
    for (std::size_t i = 0; i < SNAPSHOT_LIST_WINDOWS.size(); ++i)
        if (const auto* window = dynamic_cast<const BoardItemListWindow*>(secondaryWindow(SNAPSHOT_LIST_WINDOWS[i])))
            states->states[i] = window->getViewState();
    return states;
}

void BoardWindow::restoreListWindowStates(const interaction::ListWindowStatesPtr& states) {
    // The record arrives as its base type. The cast gives null for an empty pointer as well as for
    // a record of another type, and then no window is touched.
    const auto* record = dynamic_cast<const BoardListWindowStates*>(states.get());
    if (record == nullptr || disposed_.load()) return;
    // Walks the same array as captureListWindowStates, so slot 2 is the nets window in both.
    // Reordering the array would hand the states of records already taken to the wrong windows.
    for (std::size_t i = 0; i < SNAPSHOT_LIST_WINDOWS.size(); ++i)
        if (auto* window = dynamic_cast<BoardItemListWindow*>(secondaryWindow(SNAPSHOT_LIST_WINDOWS[i])))
            window->setViewState(record->states[i]);
}

// Without a snapshot window the cast gives null and the step is dropped.
void BoardWindow::selectPreviousSnapshot() {
    if (auto* window = dynamic_cast<SnapshotWindow*>(secondaryWindow(SecondaryWindowIndex::SNAPSHOT)))
        window->selectPrevious();
}

void BoardWindow::selectNextSnapshot() {
    if (auto* window = dynamic_cast<SnapshotWindow*>(secondaryWindow(SecondaryWindowIndex::SNAPSHOT)))
        window->selectNext();
}

void BoardWindow::restoreSelectedSnapshot() {
    if (disposed_.load()) return;
    if (auto* window = dynamic_cast<SnapshotWindow*>(secondaryWindow(SecondaryWindowIndex::SNAPSHOT)))
        window->restoreSelected();
}

} // namespace marrowick::ui
