#pragma once

#include "router/board/RouterBoard.h"

#include <set>

namespace marrowick::interaction {

// Takes an edit of a state back to the undo level taken before it, and drops
// what redo would bring back, so that a cancelled move or the probe of a
// trace drag cannot return through redo. The caller holds the write lock.
// The nets of the changed items are added to changedNets (may be null).
inline void undoAndForget(board::RouterBoard& board, std::set<int>* changedNets) {
    board.undo(changedNets);
    board.newSnapshot();
    board.popSnapshot();
}

} // namespace marrowick::interaction
