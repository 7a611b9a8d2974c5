#include "router/board/BoardItem.h"

#include "router/board/BoardContainer.h"
#include "router/board/ClearanceBreach.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace marrowick::board {

namespace {

constexpr double QUERY_MARGIN = 2.0;

// Two traces of different nets that end on one pin carrying both nets are
// no breach of each other.
bool tracesMeetAtPin(const Trace& trace, const BoardItemPtr& other) {
    ItemSet contacts = trace.contactsAt(trace.firstCorner(), true);
    if (!contacts.contains(other)) contacts = trace.contactsAt(trace.lastCorner(), true);
    if (!contacts.contains(other)) return false;
    for (const BoardItemPtr& contact : contacts)
        if (contact->isPin() && contact->sharesNetWith(trace) && contact->sharesNetWith(*other)) return true;
    return false;
}

geometry::ConvexPolygonShapePtr enlarged(const geometry::ConvexPolygonShape& shape, double distance) {
    if (distance == 0.0) return shape.sharedConvex();
    return shape.enlargeConvex(distance);
}

// Whether two shapes may come closer than the clearance: true when they
// meet or either is unbounded, else whether a corner of one lies nearer
// the other (two apart convex shapes are nearest at a corner of one).
bool keepsNoClearance(const geometry::ConvexPolygonShape& a, const geometry::ConvexPolygonShape& b, double clearance) {
    if (!a.isBounded() || !b.isBounded() || a.isEmpty() || b.isEmpty()) return true;
    const geometry::ConvexPolygonShapePtr common = a.intersection(b);
    if (!common || !common->isEmpty()) return true;
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < a.borderLineCount(); ++i) least = std::min(least, b.distance(a.floatCorner(i)));
    for (int i = 0; i < b.borderLineCount(); ++i) least = std::min(least, a.distance(b.floatCorner(i)));
    return least < clearance;
}

// Pads of one footprint that are one conductor by its drawing: on a common
// net, or without nets and touching (a pin made of two abutting pads, such as
// an edge connector's finger and its solder pad). No edit moves one against
// the other, and no signal runs between them.
bool padsOfOneConductor(const BoardItem& pin, const BoardItem& other, int layer) {
    if (!pin.isPin() || !other.isPin() || pin.getComponentNo() <= 0 ||
        pin.getComponentNo() != other.getComponentNo())
        return false;
    if (pin.sharesNetWith(other)) return true;
    if (pin.netCount() > 0 || other.netCount() > 0) return false;
    const geometry::ConvexOutlinePtr pad = static_cast<const DrilledItem&>(pin).shapeOnBoardLayer(layer);
    const geometry::ConvexOutlinePtr otherPad = static_cast<const DrilledItem&>(other).shapeOnBoardLayer(layer);
    return pad && otherPad && pad->overlaps(*otherPad);
}

// What the breach regions of a board are measured with.
struct BreachRules {
    const ItemSearchTree& tree;
    bool compensated;
    const ClearanceTable& clearances;
};

// Where two tree shapes of two items on a layer come closer than their
// clearance; null or of lower dimension where they keep it.
geometry::ConvexPolygonShapePtr breachRegion(const BoardItem& item, const geometry::ConvexPolygonShape& shape,
                                             const BoardItem& other, const geometry::ConvexPolygonShape& otherShape,
                                             int layer, const BreachRules& rules) {
    // The stored shapes of a compensated tree already include the clearance.
    if (rules.compensated) return shape.intersection(otherShape);
    const double half =
        0.5 * rules.clearances.getValue(other.getClearanceClass(), item.getClearanceClass(), layer);
    const geometry::ConvexPolygonShapePtr grown = enlarged(shape, half);
    const geometry::ConvexPolygonShapePtr otherGrown = enlarged(otherShape, half);
    // Grown shapes with free-angle borders meet in the spikes of their
    // corners although the items keep the clearance.
    if (!grown || !otherGrown || !keepsNoClearance(shape, otherShape, 2.0 * half)) return nullptr;
    return grown->intersection(*otherGrown);
}

// A trace's breach with an item that lies wholly within the breach of a pin
// the trace ends on with the same item. The design put the two pads that
// close (a pad exported without its cut-out); a trace entering its own pad
// brings no copper nearer the other than the pad has already. The pad may
// have lost a notch facing the other in the export, so the trace must also
// come nowhere nearer the other than its own end in the pad does.
bool withinPinBreach(const Trace& trace, const BoardItem& obstacle, const geometry::ConvexPolygonShape& region,
                     int layer, const BreachRules& rules) {
    const double area = region.area();
    // The centre line's segments, made when a pin at an end first needs them.
    std::vector<geometry::ConvexPolygonShapePtr> segments;
    const auto centreLine = [&]() -> const std::vector<geometry::ConvexPolygonShapePtr>& {
        if (segments.empty())
            for (int s = 0; s + 1 < trace.cornerCount(); ++s)
                if (geometry::ConvexPolygonShapePtr segment = trace.segmentShape(s))
                    segments.push_back(std::move(segment));
        return segments;
    };
    for (const geometry::Point& corner : {trace.firstCorner(), trace.lastCorner()}) {
        for (const BoardItemPtr& pin : trace.contactsAt(corner, false)) {
            if (!pin->isPin() || pin.get() == &obstacle) continue;
            for (int k = 0; k < pin->treeShapeCountIn(rules.tree); ++k) {
                if (pin->shapeLayer(k) != layer) continue;
                const geometry::ConvexPolygonShapePtr pinShape = pin->treeShapeIn(rules.tree, k);
                for (int m = 0; pinShape && m < obstacle.treeShapeCountIn(rules.tree); ++m) {
                    if (obstacle.shapeLayer(m) != layer) continue;
                    const geometry::ConvexPolygonShapePtr obstacleShape = obstacle.treeShapeIn(rules.tree, m);
                    if (!obstacleShape) continue;
                    if (nearerThanOwnEnd(centreLine(), corner, *obstacleShape)) continue;
                    const geometry::ConvexPolygonShapePtr pinBreach =
                        breachRegion(*pin, *pinShape, obstacle, *obstacleShape, layer, rules);
                    if (!pinBreach || pinBreach->dimension() != 2) continue;
                    const geometry::ConvexPolygonShapePtr common = pinBreach->intersection(region);
                    // Within rounding of the shapes' corners to the grid.
                    if (common && common->area() >= area - 1e-6 * area - 1.0) return true;
                }
            }
        }
    }
    return false;
}

} // namespace

bool nearerThanOwnEnd(std::span<const geometry::ConvexPolygonShapePtr> segments, const geometry::Point& end,
                      const geometry::ConvexPolygonShape& pad) {
    double least = std::numeric_limits<double>::infinity();
    for (const geometry::ConvexPolygonShapePtr& segment : segments) {
        if (!segment) continue;
        const geometry::ConvexPolygonShapePtr common = segment->intersection(pad);
        if (common && !common->isEmpty()) {
            least = 0.0;
            break;
        }
        for (int i = 0; i < segment->borderLineCount(); ++i)
            least = std::min(least, pad.distance(segment->floatCorner(i)));
        for (int i = 0; i < pad.borderLineCount(); ++i) least = std::min(least, segment->distance(pad.floatCorner(i)));
    }
    // Within rounding of the corners to the grid.
    return least < pad.distance(end.toFloat()) - 1.0;
}

ClearanceBreachList BoardItem::clearanceViolations() const {
    ClearanceBreachList result;
    if (!board_) return result;
    SearchTreeSet& trees = board_->searchTrees();
    ItemSearchTree& tree = trees.defaultTree();
    const BreachRules rules{tree, trees.isDefaultTreeCompensated(), board_->rules().clearanceTable()};
    const BoardItemPtr self = sharedItem();
    std::vector<geometry::TreeSearchHit> hits;
    const int count = treeShapeCountIn(tree);
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexPolygonShapePtr shape = treeShapeIn(tree, i);
        if (!shape) continue; // no pad on that layer
        const int layer = shapeLayer(i);
        hits.clear();
        // The objects within this item's clearance; no net is exempt. The
        // query grown by the clearance has its borders rounded to the grid
        // and may stop up to half a unit short, where the other item's query
        // reaches this one: the margin lets both find the pair, and the
        // region below decides alike from either side.
        const geometry::ShapePtr query = shape->enlargeOctilinear(QUERY_MARGIN);
        tree.overlappingObjectsBoth(*query, layer, {}, clearanceClass_, hits, ItemSearchTree::StoredObjects::ITEMS);
        for (const geometry::TreeSearchHit& hit : hits) {
            auto* otherItem = ItemSearchTree::itemOf(hit);
            if (!otherItem || otherItem == this) continue;
            if (!otherItem->isObstacleFor(this)) continue;
            const BoardItemPtr other = otherItem->sharedItem();
            if (isTrace() && other->isTrace() && tracesMeetAtPin(static_cast<const Trace&>(*this), other)) continue;
            if (padsOfOneConductor(*this, *other, layer)) continue;
            const geometry::ConvexPolygonShapePtr otherShape = other->treeShapeIn(tree, hit.shapeIndex);
            if (!otherShape) {
                geometry::Diagnostics::line("board item " + std::to_string(id_) + ": item " +
                                            std::to_string(other->getId()) + " has no tree shape " +
                                            std::to_string(hit.shapeIndex) + "; breach test skipped");
                continue;
            }
            const geometry::ConvexPolygonShapePtr region = breachRegion(*this, *shape, *other, *otherShape, layer, rules);
            // Shapes that only touch meet in a line or a point: no breach.
            if (!region || region->dimension() != 2) continue;
            if (isTrace() && other->isPin() &&
                withinPinBreach(static_cast<const Trace&>(*this), *other, *region, layer, rules))
                continue;
            if (isPin() && other->isTrace() &&
                withinPinBreach(static_cast<const Trace&>(*other), *this, *region, layer, rules))
                continue;
            result.push_back(std::make_shared<const ClearanceBreach>(self, other, region, layer));
        }
    }
    return result;
}

} // namespace marrowick::board
