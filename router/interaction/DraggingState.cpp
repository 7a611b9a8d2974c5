/*
 * Decides what a press starts to drag, and keeps the undo level, the observer and the log entries
 * that the kinds of drag share. Mouse points pass from mouseDragged through step to the derived
 * dragTo, which calls beginChange before its first change to the board. started_ records that this
 * level exists: with it set, cancel, or a dragTo that answers with another state, takes the board
 * back to it.
 */
#include "router/interaction/DraggingState.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardUndo.h"
#include "router/interaction/DragTraceState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/ItemDraggingState.h"

#include <set>

namespace marrowick::interaction {

// Gives null without a board or settings, and also when the point holds only items that may not be
// dragged.
StatePtr DraggingState::start(const geometry::RealPoint& point, StatePtr returnState, BoardController& controller,
                              ActionLogFile* actionLog) {
    board::RouterBoard* board = controller.getBoard();
    const InteractiveSettings* settings = controller.getSettings();
    if (board == nullptr || settings == nullptr) return nullptr;
    controller.showCurrentLayer();
    const int current = settings->getCurrentLayer();
    // Round 0 tries the current layer and round k tries layer k - 1. With 4 layers and current
    // layer 2 the order is 2, 0, 1, 3, the fourth round being skipped as already done.
    const int rounds = settings->isPickOnAllLayers() ? board->layerCount() + 1 : 1;
    const board::DrawingContext* context = controller.getDrawingContext();
    bool found = false;
    board::BoardItemPtr candidate;
    {
        const auto lock = board->readLock();
        for (int round = 0; round < rounds && !candidate; ++round) {
            int layer = current;
            if (round > 0) {
                layer = round - 1;
                if (layer == current) continue;
                if (context != nullptr && context->getLayerFactor(layer) <= 0.0) continue;
            }
            for (const board::BoardItemPtr& item :
                 board->pickItems(point.round(), layer, &settings->getSelectionFilter())) {
                // Set before the tests below, so a trace or a barred component item under the
                // point keeps the probe trace from starting, although it is not dragged itself.
                found = true;
                if (item->isTrace()) continue;
                if (item->getComponentNo() > 0 && !settings->isDragComponents()) continue;
                // A later item replaces an earlier one until a drilled item ends the search, so a
                // via wins over a keepout area at the same point.
                candidate = item;
                if (item->isDrilledItem()) break;
            }
        }
    }
    StatePtr state;
    if (candidate)
        state = ItemDraggingState::create(candidate, point, std::move(returnState), controller, actionLog);
    else if (!found)
        state = DragTraceState::create(point, std::move(returnState), controller, actionLog);
    if (state) controller.hideRatsNest();
    return state;
}

// To be called once per drag, since each call takes another undo level; dragTo guards it with
// started_.
void DraggingState::beginChange(LoggedAction keyword) {
    board::RouterBoard& board = *controller().getBoard();
    // An observer that is already active was started elsewhere. observersActivated_ stays false
    // then, and stopObservers leaves it running.
    if (!board.observerActive()) {
        board.activateObserver();
        observersActivated_ = true;
    }
    board.newSnapshot();
    if (actionLog() != nullptr) actionLog()->writeKeywordPoint(keyword, startPoint_);
    started_ = true;
}

void DraggingState::stopObservers() {
    if (!observersActivated_) return;
    controller().getBoard()->deactivateObserver();
    observersActivated_ = false;
}

void DraggingState::logComplete() {
    if (started_ && actionLog() != nullptr) actionLog()->writeKeyword(LoggedAction::COMPLETE);
}

StatePtr DraggingState::mouseDragged(const geometry::RealPoint& point) {
    StatePtr next = step(point);
    // Logged after the step, because the first dragTo sets started_ and writes the keyword, which
    // has to precede the points. A step that ends the drag has cleared started_, so its point is
    // not logged.
    if (started_ && actionLog() != nullptr) actionLog()->writePoint(point);
    return next;
}

StatePtr DraggingState::step(const geometry::RealPoint& point) {
    StatePtr next = dragTo(point);
    // A null answer counts as an end of the drag too.
    if (next.get() != this) {
        std::set<int> nets;
        {
            board::RouterBoard& board = *controller().getBoard();
            const auto lock = board.writeLock();
            if (started_) undoAndForget(board, &nets);
        }
        stopObservers();
        // The nets are gathered under the write lock and handed to the rats nest once it is
        // released.
        for (const int net : nets) controller().addRatsNestNet(net);
        started_ = false;
    }
    return next;
}

StatePtr DraggingState::cancel() {
    // Whatever the drag changed (pushed traces, a half-done component move,
    // the probe) goes, back to the level taken at its first change.
    std::set<int> nets;
    if (started_) {
        board::RouterBoard& board = *controller().getBoard();
        const auto lock = board.writeLock();
        undoAndForget(board, &nets);
    }
    stopObservers();
    for (const int net : nets) controller().addRatsNestNet(net);
    // Cleared so that a second cancel cannot undo a level older than this drag.
    started_ = false;
    controller().showRatsNest();
    controller().repaint();
    return InteractionState::cancel();
}

} // namespace marrowick::interaction
