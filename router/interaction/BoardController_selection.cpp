// The board controller: the commands on the selected items.
#include "router/interaction/BoardController.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/CopyItemsState.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/SelectedItemsState.h"


namespace marrowick::interaction {

// The result is a plain pointer into state_, null when the controller is not idle or when another
// kind of state is current. A command that may replace the state takes its own StatePtr copy
// before using it.
SelectedItemsState* BoardController::idleSelection() const {
    if (!idle()) return nullptr;
    return dynamic_cast<SelectedItemsState*>(state_.get());
}

// Runs one argument-free operation of the selection state and installs the state it returns. The
// commands below differ just in the member function they pass; nothing happens without an idle
// selection.
void BoardController::selectionCommand(StatePtr (SelectedItemsState::*operation)()) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    // The state may be replaced while the operation runs: keep it alive.
    const StatePtr keep = state_;
    setState((selection->*operation)());
}

// Follows the same steps as selectionCommand(), written out because that helper takes operations
// without arguments.
void BoardController::assignClearanceClassToSelection(int classIndex) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    const StatePtr keep = state_;
    setState(selection->assignClearanceClass(classIndex));
}

void BoardController::selectionCentroidCommand() { selectionCommand(&SelectedItemsState::centroidCommand); }

void BoardController::assignNewNetToSelection() { selectionCommand(&SelectedItemsState::assignNewNet); }

void BoardController::cutSelectionRegion() { selectionCommand(&SelectedItemsState::startTraceCutRegion); }

void BoardController::deleteSelection() { selectionCommand(&SelectedItemsState::deleteSelection); }

void BoardController::selectWholeComponents() { selectionCommand(&SelectedItemsState::extendToWholeComponents); }

void BoardController::selectConnectedItems() { selectionCommand(&SelectedItemsState::selectConnected); }

void BoardController::selectConnectionItems() { selectionCommand(&SelectedItemsState::selectConnectionItems); }

void BoardController::selectNetConnections() { selectionCommand(&SelectedItemsState::selectNetItems); }

// This command and the three after it install no new state, so they call the selection directly
// and take no StatePtr copy.
void BoardController::fixSelection() {
    if (SelectedItemsState* selection = idleSelection()) selection->fixSelection();
}

void BoardController::unfixSelection() {
    if (SelectedItemsState* selection = idleSelection()) selection->unfixSelection();
}

void BoardController::showSelectionInfo() {
    if (SelectedItemsState* selection = idleSelection()) selection->showInfo();
}

void BoardController::showSelectionViolations() {
    if (SelectedItemsState* selection = idleSelection()) selection->showViolations();
}

// The click arrives in screen coordinates and the selection works in board coordinates, hence
// toBoard(). The resulting state is installed through switchTo().
void BoardController::toggleSelectedItemAt(const geometry::RealPoint& screenPoint) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    const StatePtr keep = state_;
    switchTo(selection->toggleItemAt(toBoard(screenPoint)));
}

// Looks at state_ directly instead of through idleSelection(), so a selection can be zoomed to
// without the controller being idle.
void BoardController::zoomToSelection() {
    const auto* selection = dynamic_cast<const SelectedItemsState*>(state_.get());
    if (selection == nullptr || !board_) return;
    geometry::AxisBox box;
    {
        // The lock covers just the reading of the item boxes and is released before the view is
        // called.
        const auto lock = board_->readLock();
        box = board::BoardContainer::boundingBoxOf(selection->getSelection());
    }
    // An empty box, as with a selection that covers no area, gives no rectangle to zoom to, so the
    // view stays as it is.
    if (box.isEmpty()) return;
    // The board's margin keeps the selection off the window's edge.
    box = box.enlarged(board_->getValue1000());
    view().zoomToRectangle(toScreen(geometry::RealPoint(box.lowerLeft())),
                          toScreen(geometry::RealPoint(box.upperRight())));
}

// Starts a move of the selected items from the given screen point. The selection state is handed
// to the move state as well, and the items are copied into a local set first.
void BoardController::moveSelection(const geometry::RealPoint& screenPoint) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    const StatePtr keep = state_;
    const board::ItemSet items = selection->getSelection();
    switchTo(MoveItemsState::start(toBoard(screenPoint), items, keep, *this, &actionLog_));
}

// Grows the selection to whole components, then starts the copy from the last stored mouse
// position, since the command carries no point of its own.
void BoardController::copySelection() {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    const StatePtr keep = state_;
    StatePtr grown = selection->extendToWholeComponents();
    auto* whole = dynamic_cast<SelectedItemsState*>(grown.get());
    // The extension may return null or a state that is no selection. There is then nothing to
    // copy, so its result is installed as it is and the command ends.
    if (whole == nullptr) {
        setState(std::move(grown));
        return;
    }
    // The copies return to the state that made them: the selection.
    setState(CopyItemsState::start(mousePosition_, whole->getSelection(), grown, *this, &actionLog_));
}

// Has an effect just while a move is the current state; in another state the menu choice is
// ignored.
void BoardController::rotateMovedItems(int choice) {
    if (!idle()) return;
    if (auto* move = dynamic_cast<MoveItemsState*>(state_.get())) move->rotateByMenuChoice(choice);
}

void BoardController::changeSideOfMovedItems() {
    if (!idle()) return;
    if (auto* move = dynamic_cast<MoveItemsState*>(state_.get())) move->changePlacementSide();
}

// Returns true after telling the user, so a caller can simply stop. With no state, or a state that
// does not hold the board, it returns false and shows nothing.
bool BoardController::refusedWhileBoardHeld() {
    if (!state_ || !state_->holdsBoard()) return false;
    statusBar_.setMessage(editingTexts().text(locale_, "board_held"));
    return true;
}

} // namespace marrowick::interaction
