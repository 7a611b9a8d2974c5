#pragma once

#include "router/routing/NetRatsNest.h"

#include <span>
#include <vector>

namespace marrowick::board {
class BoardContainer;
} // namespace marrowick::board

namespace marrowick::routing {

// The open connections of every net of a board: what the status bar counts,
// the optimiser's acceptance test compares and the board window draws. Built
// from the board at once; single nets are rebuilt after edits.
class RatsNest {
public:
    explicit RatsNest(const board::BoardContainer& board);

    int netCount() const { return static_cast<int>(nets_.size()); }
    // The number of incomplete connections over all nets.
    int incompleteCount() const;
    // The air lines of one net; 0 outside 1 .. netCount.
    int incompleteCountOf(int net) const;
    // Every net's air lines, in net order.
    std::vector<AirLine> allAirLines() const;
    // Null outside 1 .. netCount.
    const NetRatsNest* netNest(int net) const;

    // Rebuilds the net from the board's connectable items of the net; nothing
    // outside 1 .. netCount.
    void recomputeNet(int net, const board::BoardContainer& board);
    // Rebuilds the net from these items instead of the board's (a move shows
    // the items that stay and the moving copies).
    void recomputeNetFromItems(int net, std::span<const board::BoardItemPtr> items,
                               const board::BoardContainer& board);

    // 0 outside 1 .. netCount.
    double lengthViolationOf(int net) const;
    // The number of nets that are too long or too short.
    int lengthViolationCount() const;
    // Runs every net's length check; true when any value changed.
    bool updateLengthViolations(const board::BoardContainer& board);

private:
    bool inRange(int net) const { return net >= 1 && net <= netCount(); }

    std::vector<NetRatsNest> nets_; // entry k holds net k + 1
};

} // namespace marrowick::routing
