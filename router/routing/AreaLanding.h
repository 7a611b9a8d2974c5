#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/IntegerPoint.h"

#include <optional>
#include <vector>

namespace marrowick::board {
class CopperArea;
class ItemSearchTree;
} // namespace marrowick::board

namespace marrowick::routing {

class ItemPortal;

// Where a path may end on a copper area among the destination items. The
// search takes the area's whole outline as its destination, but the pour
// has no copper in the rings round the net's own pins, in the wide gaps
// round foreign items, and falls apart where foreign traces cut it: an end
// there goes in and joins nothing. An end counts on a piece the other
// destination items touch (on any piece when none does).
//
// Lives for one search and is asked only when the search reaches an area's
// door, so the pieces are found once per area and search.
class AreaLanding {
public:
    // The destination outlives the search.
    explicit AreaLanding(const board::ItemSet& destination) : destination_(&destination) {}

    // Whether the door is one this decides: a door to a copper area poured
    // apart. Others end where they always did.
    static bool decides(const ItemPortal& door);
    // Of such a door: the point of the area's shape within the door's cell
    // where an end of the half width joins a piece the destination holds,
    // kept the half width inside the cell where there is room; none where
    // the door has no such copper.
    std::optional<geometry::IntegerPoint> endAt(const ItemPortal& door, const board::ItemSearchTree& tree,
                                                double halfWidth);

private:
    // Ascending; empty for every piece.
    const std::vector<int>& piecesHeld(const board::CopperArea& area);

    const board::ItemSet* destination_;
    struct Held {
        const board::CopperArea* area;
        std::vector<int> pieces;
    };
    // Looked up by area only; a search reaches one area or two.
    std::vector<Held> held_;
};

} // namespace marrowick::routing
