/*
 * Answers questions about the board's items without altering them: whether an item clears other
 * nets, whether it can move, how far a trace line can run and which item lies at a point. The
 * clearance, move and trace checks take item shapes from the default search tree and filter what
 * they overlap by net, obstacle or push rules. shoveTraceLineTo only builds the line piece for
 * shoveTraceLine.
 */
#include "router/board/RouterBoard.h"

#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"

#include <algorithm>
#include <limits>

namespace marrowick::board {

bool RouterBoard::isClearOfOtherNets(const BoardItem& item, int net) const {
    const ItemSearchTree& tree = searchTrees().defaultTree();
    const int ignored[1] = {net};
    const int count = item.treeShapeCountIn(tree);
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexPolygonShapePtr shape = item.treeShapeIn(tree, i);
        if (!shape) continue;
        for (const BoardItemPtr& other :
             overlappingItems(*shape, item.shapeLayer(i), ignored, item.getClearanceClass())) {
            // A multi-net item passes as long as the net is among its own. The first item that
            // fails these tests settles the answer.
            if (other.get() == &item || !other->isNetMember() || other->containsNet(net)) continue;
            return false;
        }
    }
    return true;
}

bool RouterBoard::canMoveItem(const BoardItem& item, geometry::IntegerVector vector, ItemSet* ignoredItems) const {
    // These two refusals come before the insert below, so they leave ignoredItems untouched.
    if (item.netCount() > 1) return false;
    if (item.isTrace() && item.hasOverlappingNetItems()) return false;
    // The item joins the set before the loop so that it does not block itself. When several items
    // are checked with one set, a later one also passes over those added before it.
    if (ignoredItems) ignoredItems->insert(item.sharedItem());
    const ItemSearchTree& tree = searchTrees().defaultTree();
    const geometry::Vector move(vector);
    const int count = item.treeShapeCountIn(tree);
    for (int i = 0; i < count; ++i) {
        const geometry::ConvexPolygonShapePtr shape = item.treeShapeIn(tree, i);
        if (!shape) continue;
        const auto moved = std::dynamic_pointer_cast<const geometry::Shape>(shape->translateBy(move));
        if (!moved) return false;
        const geometry::AxisBox bounds = moved->boundingBox();
        // Each shifted shape must stay inside the board box. An empty bounding box has nothing to
        // place and passes.
        if (!bounds.isEmpty() && !bounds.isContainedIn(getBoardBox())) return false;
        for (const BoardItemPtr& other :
             overlappingItems(*moved, item.shapeLayer(i), item.nets(), item.getClearanceClass())) {
            if (ignoredItems ? ignoredItems->contains(other) : other.get() == &item) continue;
            if (other->isObstacleFor(&item)) return false;
        }
    }
    return true;
}

double RouterBoard::shoveTraceLine(const geometry::LinePiece& piece, int layer, std::span<const int> nets,
                                   int halfWidth, int clearanceClass, bool shoveAllowed) const {
    const geometry::LineChainPtr chain = piece.toLineChain();
    // A single segment has three lines, its own and one closing each end. Anything else yields 0,
    // as does a missing shape below.
    if (!chain || chain->lineCount() != 3) return 0.0;
    const geometry::ConvexPolygonShapePtr traceShape = chain->offsetShape(halfWidth, 0);
    if (!traceShape) return 0.0;
    ItemSearchTree& tree = searchTrees().defaultTree();
    const bool compensated = tree.isCompensated();
    const ClearanceTable& table = rules().clearanceTable();
    const geometry::RealPoint start = piece.floatStartPoint();
    const geometry::RealPoint end = piece.floatEndPoint();
    const double length = start.distance(end);
    std::vector<geometry::TreeSearchHit> hits;
    tree.overlappingObjectsBoth(*traceShape, layer, nets, clearanceClass, hits, ItemSearchTree::StoredObjects::ITEMS);
    double result = NO_LIMIT;
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        if (!item) continue;
        // An item that is pushable but push-locked still limits the trace, even with shoveAllowed.
        if (shoveAllowed && item->isPushable() && !item->isPushLocked()) continue;
        const geometry::ConvexPolygonShapePtr itemShape = item->treeShapeIn(tree, hit.shapeIndex);
        if (!itemShape) continue;
        double clearance;
        geometry::ConvexPolygonShapePtr testShape;
        // In a compensated tree the trace shape is tested as it is, with the item's compensation
        // value as clearance. Otherwise the table value for both clearance classes widens the
        // trace shape before the test.
        if (compensated) {
            clearance = table.compensationValue(item->getClearanceClass(), layer);
            testShape = traceShape;
        } else {
            clearance = table.getValue(item->getClearanceClass(), clearanceClass, layer);
            testShape = traceShape->enlargeConvex(clearance);
            if (!testShape) continue;
        }
        const geometry::ConvexPolygonShapePtr region = itemShape->intersection(*testShape);
        if (!region || region->isEmpty()) continue;
        const std::optional<geometry::RealPoint> nearest = region->nearestPoint(start);
        if (!nearest) continue;
        // Projects the nearest point of the overlap onto the line. From (0,0) to (100,0) with the
        // nearest point at (60,5), this is 6000 / 100 = 60.
        const double along = start.scalarProduct(end, *nearest) / length;
        // The trace's end must stop short of the obstacle by the clearance, the half width and one
        // unit more. With along 60, clearance 8 and half width 10, 41 remains; a negative value
        // becomes 0.
        const double allowed = std::max(along - (clearance + halfWidth) - 1.0, 0.0);
        if (allowed < result) {
            result = allowed;
            // No later hit can go below 0, so the search ends here.
            if (result == 0.0) return 0.0;
        }
    }
    return result;
}

double RouterBoard::shoveTraceLineTo(geometry::IntegerPoint from, geometry::IntegerPoint to, int layer,
                                     std::span<const int> nets, int halfWidth, int clearanceClass,
                                     bool shoveAllowed) const {
    if (from == to) return 0.0;
    const geometry::LineChain chain(from, to);
    // Index 1 is the only inner line of a chain between two points.
    const std::optional<geometry::LinePiece> piece = geometry::LinePiece::fromPolyline(chain, 1);
    if (!piece) return 0.0;
    return shoveTraceLine(*piece, layer, nets, halfWidth, clearanceClass, shoveAllowed);
}

bool RouterBoard::hasDanglingForeignTrace(const ItemSet& items, std::span<const int> nets) {
    return std::any_of(items.begin(), items.end(), [nets](const BoardItemPtr& item) {
        // isTrace must be tested before the cast to Trace.
        return item->isTrace() && !item->hasSameNets(nets) && static_cast<const Trace&>(*item).hasLooseEnd();
    });
}

BoardItemPtr RouterBoard::pickItemAt(const geometry::IntegerPoint& point, int layer, const BoardItem* fromItem) const {
    // Collected once before the loop. Without fromItem the set is empty and excludes nothing.
    const ItemSet connected = fromItem ? fromItem->connectedItems(-1) : ItemSet{};
    const geometry::RealPoint at(point);
    // The order of these values is the priority, since the comparisons below rely on it.
    enum Rank { NONE, COPPER_AREA, TRACE, DRILLED };
    Rank rank = NONE;
    double bestDistance = std::numeric_limits<double>::max();
    BoardItemPtr chosen;
    for (const BoardItemPtr& item : overlappingItemsOfArea(geometry::AxisBox(point, point), layer)) {
        if (connected.contains(item)) continue;
        if (item->isDrilledItem()) {
            const double distance = static_cast<const DrilledItem&>(*item).getCentreApprox().distance(at);
            // A drilled item replaces a trace or copper area whatever the distances: one 10 away
            // beats a trace 3 away. Distance decides only between drilled items, and a tie keeps
            // the first found.
            if (rank < DRILLED || distance < bestDistance) {
                rank = DRILLED;
                bestDistance = distance;
                chosen = item;
            }
        } else if (item->isTrace()) {
            if (rank > TRACE) continue;
            const auto& trace = static_cast<const PathTrace&>(*item);
            const double distance = trace.getPolyline()->distance(at);
            // Being returned by the query is not enough: the point must lie within the half width
            // of the centre line.
            if (distance > trace.getHalfWidth()) continue;
            if (rank < TRACE || distance < bestDistance) {
                rank = TRACE;
                bestDistance = distance;
                chosen = item;
            }
        } else if (item->isCopperArea() && rank == NONE) {
            // The first copper area found stays until a trace or drilled item outranks it.
            // bestDistance needs no update, because a higher rank wins without it.
            rank = COPPER_AREA;
            chosen = item;
        }
    }
    return chosen;
}

} // namespace marrowick::board
