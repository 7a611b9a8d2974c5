#pragma once

#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"

namespace marrowick::board::testing {

// The board's indexes agree with its item store, and every item is in the
// search trees with its entries in order.
inline bool boardIsConsistent(const TestBoard& b) {
    if (!b->indexesAgreeWithStore()) return false;
    for (const BoardItemPtr& item : b->allItems())
        if (!item->isOnBoard() || !b->searchTrees().validate(*item)) return false;
    return true;
}

} // namespace marrowick::board::testing
