#pragma once

#include "router/board/AngleRule.h"
#include "router/board/ItemCollections.h"

#include <string>
#include <vector>

namespace marrowick::board {
class BoardContainer;
}

namespace marrowick::routing::testing {

// Checks a routed board with plain arithmetic of its own, never with the
// router's geometry: traces are centre-line segments with a half width (a
// rounded outline, no wider than the router's shapes), pins, vias and areas
// are their bounding boxes (the fixtures use square pads and box areas).
class RouteChecker {
public:
    explicit RouteChecker(const board::BoardContainer& board) : board_(board) {}

    // Items of different nets keep at least the clearance on every shared
    // layer; areas without nets keep it from every item with nets.
    std::vector<std::string> clearanceBreaches(int clearance) const;
    // Every trace segment runs at a multiple of 90 or 45 degrees as the rule
    // asks (nothing for any angle); corners lie on the integer grid.
    std::vector<std::string> angleBreaches(board::AngleRule rule) const;
    // The items are joined by traces and vias of the net: trace ends on a
    // pad or on another trace of the net on the same layer, pads that
    // overlap on a shared layer.
    bool connected(int net, const board::ItemSet& terminals) const;

    // The board's items as sorted text lines (kind, layers, nets, geometry),
    // independent of ids and insertion order.
    static std::string canonicalDump(const board::BoardContainer& board);

private:
    const board::BoardContainer& board_;
};

} // namespace marrowick::routing::testing
