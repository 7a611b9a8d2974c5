/*
 * Rejects a null board, a null area or a layer out of range, then holds the write lock from the
 * fit check to the insertion, so a refused area leaves no undo level.
 */
#include "router/interaction/KeepoutInsertion.h"

#include "router/board/KeepoutArea.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Area.h"
#include "router/interaction/BoardController.h"

namespace marrowick::interaction {

bool KeepoutInsertion::insert(BoardController& controller, const geometry::AreaPtr& area, int layer) {
    board::RouterBoard* board = controller.getBoard();
    if (board == nullptr || !area || layer < 0 || layer >= board->layerCount()) return false;
    const auto lock = board->writeLock();
    if (!board->canPlaceArea(*area, layer, {}, 0)) return false;
    // Remembered so that only observers switched on here are switched off again.
    const bool observersActivated = !board->observerActive();
    if (observersActivated) board->activateObserver();
    board->newSnapshot();
    board->createKeepout(area, layer, 0, board::LockLevel::NOT_LOCKED);
    if (observersActivated) board->deactivateObserver();
    return true;
}

} // namespace marrowick::interaction
