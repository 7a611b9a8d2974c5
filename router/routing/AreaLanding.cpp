/*
 * Picks the point where a path may end on a copper area that is poured apart. A caller asks
 * decides first, since endAt casts the door's item to a copper area unchecked. endAt narrows the
 * area's shape to the door's cell, gets the wanted pour pieces from piecesHeld, and looks for a
 * point that reaches one of them. piecesHeld keeps its result per area in held_, so later doors to
 * the same area cost a lookup.
 */
#include "router/routing/AreaLanding.h"

#include "router/routing/ItemPortal.h"
#include "router/routing/RouteCell.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemSearchTree.h"
#include "router/geometry/ConvexPolygonShape.h"

#include <algorithm>

namespace marrowick::routing {

bool AreaLanding::decides(const ItemPortal& door) {
    const board::BoardItem& item = door.item();
    return item.isCopperArea() && static_cast<const board::CopperArea&>(item).isPouredApart();
}

std::optional<geometry::IntegerPoint> AreaLanding::endAt(const ItemPortal& door, const board::ItemSearchTree& tree,
                                                         double halfWidth) {
    const auto& area = static_cast<const board::CopperArea&>(door.item());
    const geometry::ConvexPolygonShapePtr itemShape = area.treeShapeIn(tree, door.shapeIndex());
    geometry::ConvexPolygonShapePtr piece;
    if (itemShape && door.cell() != nullptr && door.cell()->shape())
        piece = itemShape->intersection(*door.cell()->shape());
    // Without a cell shape, or with an empty intersection, the door's own shape stands in; if that
    // is empty too there is no end.
    if (!piece || piece->isEmpty()) piece = door.shape();
    if (!piece || piece->isEmpty()) return std::nullopt;
    const std::vector<int>& pieces = piecesHeld(area);
    if (piece->dimension() < 2) {
        // A door along the cell's border: its middle, if a disc there reaches the copper.
        const geometry::IntegerPoint p = piece->centreOfGravity().round();
        const std::vector<int> touched = area.piecesAtTraceEnd(geometry::Point(p), static_cast<int>(halfWidth));
        // The binary search relies on the ascending order made in piecesHeld. With pieces {1, 4},
        // touched {2, 4} joins through 4, while {2} alone does not.
        const bool joins = pieces.empty() ? !touched.empty()
                                          : std::any_of(touched.begin(), touched.end(), [&](int t) {
                                                return std::binary_search(pieces.begin(), pieces.end(), t);
                                            });
        return joins ? std::optional<geometry::IntegerPoint>(p) : std::nullopt;
    }
    // Clear of the cell's borders first, as a path end in the open; else
    // anywhere on the door, as the end was before.
    if (door.cell() != nullptr && door.cell()->shape()) {
        // The negative offset shrinks the cell. A cell 150 wide with a half width of 100 has no
        // such inner part, so the whole piece is tried below.
        const geometry::ConvexPolygonShapePtr inner = door.cell()->shape()->enlargeConvex(-halfWidth);
        const geometry::ConvexPolygonShapePtr clear = inner && !inner->isEmpty() ? piece->intersection(*inner) : nullptr;
        if (clear && !clear->isEmpty() && clear->dimension() == 2)
            if (const std::optional<geometry::RealPoint> p = area.pointOnPieces(*clear, pieces)) return p->round();
    }
    if (const std::optional<geometry::RealPoint> p = area.pointOnPieces(*piece, pieces)) return p->round();
    return std::nullopt;
}

// The reference points into held_ and may dangle once a call for another area appends an entry.
const std::vector<int>& AreaLanding::piecesHeld(const board::CopperArea& area) {
    for (const Held& held : held_)
        if (held.area == &area) return held.pieces;
    std::vector<int> pieces;
    bool every = false;
    for (const board::BoardItemPtr& contact : area.normalContacts()) {
        if (!destination_->contains(contact)) continue;
        // An overlapping area shares all its copper.
        if (contact->isCopperArea()) {
            every = true;
            break;
        }
        for (const int p : area.piecesTouching(*contact)) pieces.push_back(p);
    }
    // An empty list stands for every piece, so numbers gathered before the overlapping area turned
    // up must go, or they would still restrict the end.
    if (every) pieces.clear();
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
    held_.push_back({&area, std::move(pieces)});
    return held_.back().pieces;
}

} // namespace marrowick::routing
