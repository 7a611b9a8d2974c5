// The board controller: the commands on the selected items, the jobs on the
// selection and the replay of action logs.
#include "router/interaction/BoardController.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/SelectedItemsState.h"

#include <istream>

namespace marrowick::interaction {

SelectedItemsState* BoardController::idleSelection() const {
    if (!idle()) return nullptr;
    return dynamic_cast<SelectedItemsState*>(state_.get());
}

void BoardController::selectionCommand(StatePtr (SelectedItemsState::*operation)()) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    // The state may be replaced while the operation runs: keep it alive.
    const StatePtr keep = state_;
    setState((selection->*operation)());
}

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

void BoardController::toggleSelectedItemAt(const geometry::RealPoint& screenPoint) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr) return;
    const StatePtr keep = state_;
    switchTo(selection->toggleItemAt(toBoard(screenPoint)));
}

void BoardController::zoomToSelection() {
    const auto* selection = dynamic_cast<const SelectedItemsState*>(state_.get());
    if (selection == nullptr || !board_) return;
    geometry::AxisBox box;
    {
        const auto lock = board_->readLock();
        box = board::BoardContainer::boundingBoxOf(selection->getSelection());
    }
    if (box.isEmpty()) return;
    // The board's margin keeps the selection off the window's edge.
    box = box.enlarged(board_->getValue1000());
    view_.zoomToRectangle(toScreen(geometry::RealPoint(box.lowerLeft())),
                          toScreen(geometry::RealPoint(box.upperRight())));
}

void BoardController::autorouteSelection() { runSelectionJob(SelectionJob::ROUTE); }

void BoardController::fanoutSelection() { runSelectionJob(SelectionJob::FANOUT); }

void BoardController::optimizeSelection() { runSelectionJob(SelectionJob::OPTIMIZE); }

void BoardController::runSelectionJob(SelectionJob job) {
    SelectedItemsState* selection = idleSelection();
    if (selection == nullptr || !board_) return;
    const StatePtr keep = state_;
    {
        // The whole job is one undo level.
        const auto lock = board_->writeLock();
        board_->newSnapshot();
    }
    // The jobs run here on the calling thread; a worker thread will call the
    // same operations with itself as the stop handle.
    StatePtr next;
    switch (job) {
    case SelectionJob::ROUTE:
        next = selection->autorouteSelection(nullptr);
        break;
    case SelectionJob::FANOUT:
        next = selection->fanoutSelection(nullptr);
        break;
    case SelectionJob::OPTIMIZE:
        next = selection->optimizeSelection(nullptr);
        break;
    }
    setState(std::move(next));
    repaint();
}

std::optional<ReplayOutcome> BoardController::replayActionLog(std::unique_ptr<std::istream> stream,
                                                              std::string sourceName) {
    if (!idle() || !hasModeState() || !stream) return std::nullopt;
    ReplayLogThread replay(*this, std::move(stream), std::move(sourceName));
    return replay.runTask();
}

} // namespace marrowick::interaction
