#include "router/board/TracePushHelper.h"

#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PinExitGeometry.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Trace.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"

namespace marrowick::board {

namespace {

// Whether an item in the way of a polyline of these nets must be gone round:
// it cannot be pushed aside.
bool isUnpushable(const BoardItem& item, std::span<const int> nets, const TracePushHelper::PinFilter* pinFilter) {
    if (item.sharesNet(nets)) {
        return item.isPin() && pinFilter && !(*pinFilter)(static_cast<const ComponentPin&>(item));
    }
    switch (item.type()) {
    case ItemType::PLACEMENT_KEEPOUT:
    case ItemType::VIA_KEEPOUT:
    case ItemType::COMPONENT_OUTLINE: return false;
    case ItemType::COPPER_AREA: return static_cast<const CopperArea&>(item).isObstacle();
    case ItemType::TRACE: {
        if (!item.isPushLocked()) return false;
        const auto& trace = static_cast<const Trace&>(item);
        for (const ItemSet& end : {trace.contactsAtStart(), trace.contactsAtEnd()})
            for (const BoardItemPtr& contact : end)
                if (contact->sharesNet(nets)) return false;
        return true;
    }
    default:
        // A push-locked via cannot be pushed either.
        return !item.isPushable() || item.isPushLocked();
    }
}

// The shape to go round: a drilled item's pad on the layer, the single tree
// shape of an area or trace; null when there is not exactly one. Under the
// 90-degree rule its bounding box: a bend along an octagon's corner cuts
// would lay slanted lines, which that rule claims by their boxes, and those
// reach back into the obstacle.
geometry::ConvexPolygonShapePtr obstacleShape(const BoardItem& item, int layer, bool boxes) {
    geometry::ConvexPolygonShapePtr shape;
    if (item.isDrilledItem()) shape = static_cast<const DrilledItem&>(item).treeShapeOnBoardLayer(layer);
    else if (item.treeShapeCount() == 1) shape = item.treeShape(0);
    if (shape && boxes && !shape->isEmpty() && !shape->asAxisBox())
        shape = std::make_shared<const geometry::AxisBox>(shape->boundingBox());
    return shape;
}

bool hasTraceContact(const BoardItem& item) {
    for (const BoardItemPtr& contact : item.normalContacts())
        if (contact->isTrace()) return true;
    return false;
}

// The same shape in the same form: a query and the pin checks of one answer
// alike for both.
bool sameShape(const geometry::ConvexPolygonShape& a, const geometry::ConvexPolygonShape& b) {
    const geometry::OctagonBox* octagon = a.asOctagonBox();
    const geometry::OctagonBox* otherOctagon = b.asOctagonBox();
    if (octagon || otherOctagon) return octagon && otherOctagon && *octagon == *otherOctagon;
    const geometry::AxisBox* box = a.asAxisBox();
    const geometry::AxisBox* otherBox = b.asAxisBox();
    if (box || otherBox) return box && otherBox && *box == *otherBox;
    return a.corners() == b.corners();
}

bool sameLines(const geometry::Line& a, const geometry::Line& b) { return a.a() == b.a() && a.b() == b.b(); }

// Segment i of the chain as the obstacle scan sees it beyond its shape: the
// lines that make its piece and the chain's ends (a pin's breach excuses by
// them).
bool sameScan(const geometry::LineChain& a, const geometry::LineChain& b, int i) {
    for (int k = i; k <= i + 2; ++k)
        if (!sameLines(a.line(k), b.line(k))) return false;
    return a.firstCorner() == b.firstCorner() && a.lastCorner() == b.lastCorner();
}

double alongLine(const geometry::Line& line, const geometry::RealPoint& p) {
    return (p.x - line.a().x) * static_cast<double>(line.dx()) + (p.y - line.a().y) * static_cast<double>(line.dy());
}

} // namespace

geometry::LineChainPtr TracePushHelper::bendAroundObstacles(const geometry::LineChainPtr& polyline, int halfWidth,
                                                            int layer, std::span<const int> nets, int clearanceClass,
                                                            bool allowConnectedObstacles, int maxRounds,
                                                            const PinFilter* pinFilter) {
    geometry::LineChainPtr current = polyline;
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    const bool boxes = board_->rules().angleRule() == AngleRule::ORTHOGONAL_90;
    // Obstacles the polyline only touches: no border crossing to bend at.
    // They are passed over, so that an obstacle beyond one of them is still
    // found.
    std::vector<const BoardItem*> touched;
    // The shapes of the segments of the last round's chain that held nothing
    // to go round (null where unknown). The board stays as it is and the
    // obstacles passed over only grow, so a segment of the bent chain with
    // the same lines and shape holds nothing either: a bend changes the
    // chain from the obstacle on, and the rounds of a long detour asked
    // about every segment before it again.
    geometry::LineChainPtr clearChain;
    std::vector<geometry::ConvexPolygonShapePtr> clearShapes;
    std::vector<geometry::ConvexPolygonShapePtr> scannedClear;
    for (int round = 0;;) {
        if (!current || current->isEmpty()) return current;
        BoardItemPtr obstacle;
        geometry::ConvexPolygonShapePtr kept;
        scannedClear.clear();
        for (int segment = 0; segment < current->segmentCount() && !obstacle; ++segment) {
            geometry::ConvexPolygonShapePtr lineShape = current->offsetShape(halfWidth + 1, segment);
            if (!lineShape) {
                scannedClear.push_back(nullptr);
                continue;
            }
            // The 90-degree rule claims each piece by its box, corners included.
            if (boxes && !lineShape->isEmpty())
                lineShape = std::make_shared<const geometry::AxisBox>(lineShape->boundingBox());
            const auto index = static_cast<std::size_t>(segment);
            if (index < clearShapes.size() && clearShapes[index] && sameScan(*clearChain, *current, segment) &&
                sameShape(*clearShapes[index], *lineShape)) {
                scannedClear.push_back(std::move(lineShape));
                continue;
            }
            const ItemsOnLayer itemsOnLayer(*board_, *lineShape, layer);
            for (const BoardItemPtr& item : board_->overlappingItems(*lineShape, layer, {}, clearanceClass)) {
                if (!isUnpushable(*item, nets, pinFilter)) continue;
                if (std::find(touched.begin(), touched.end(), item.get()) != touched.end()) continue;
                if (excusedByInputBreach(*board_, *item, *lineShape, layer, nets, clearanceClass,
                                         PushedLine{current.get(), segment}, itemsOnLayer))
                    continue;
                geometry::ConvexPolygonShapePtr shape = obstacleShape(*item, layer, boxes);
                if (!shape) {
                    board_->setLastObstacle(item);
                    return nullptr;
                }
                if (!obstacle) {
                    obstacle = item;
                    kept = std::move(shape);
                    continue;
                }
                if (!shape->overlaps(*kept)) continue;
                if (shape->contains(*kept)) {
                    obstacle = item;
                    kept = std::move(shape);
                } else if (!kept->contains(*shape)) {
                    // Two obstacles overlapping each other: no single border leads round both.
                    board_->setLastObstacle(item);
                    return nullptr;
                }
            }
            if (!obstacle) scannedClear.push_back(std::move(lineShape));
        }
        if (!obstacle) return current;
        clearChain = current;
        std::swap(clearShapes, scannedClear);
        auto fail = [&]() -> geometry::LineChainPtr {
            board_->setLastObstacle(obstacle);
            return nullptr;
        };
        if (round >= maxRounds || obstacle->type() == ItemType::BOARD_OUTLINE ||
            (obstacle->isTrace() && !obstacle->isPushLocked()) ||
            (!allowConnectedObstacles && hasTraceContact(*obstacle)))
            return fail();

        // Keep the clearance from the obstacle: in a compensated tree the
        // obstacle's shape and halfWidth hold it already.
        double distance = halfWidth + 1.0;
        if (!tree.isCompensated())
            distance += board_->clearanceValue(obstacle->getClearanceClass(), clearanceClass, layer);
        auto grown = kept->enlargeConvex(distance);
        if (!grown || !grown->isBounded()) return fail();
        // An end on the grown border keeps the clearance (the 1 added above):
        // a pushed trace running that close beside a pin is cut there.
        if (grown->containsInside(current->firstCorner()) || grown->containsInside(current->lastCorner()))
            return fail();

        const std::vector<BorderCrossing> crossings = PinExitGeometry::borderCrossings(*current, *grown);
        if (crossings.empty()) {
            touched.push_back(obstacle.get());
            continue;
        }
        if (crossings.size() < 2) return fail();
        const BorderCrossing& entry = crossings.front();
        const BorderCrossing& exit = crossings.back();
        const int n = grown->borderLineCount();
        int lastBorder = exit.borderIndex < entry.borderIndex ? exit.borderIndex + n : exit.borderIndex;
        if (exit.borderIndex == entry.borderIndex) {
            const geometry::Line border = grown->borderLine(entry.borderIndex);
            const geometry::RealPoint in = current->line(entry.lineIndex).intersectionApprox(border);
            const geometry::RealPoint out = current->line(exit.lineIndex).intersectionApprox(border);
            if (alongLine(border, out) < alongLine(border, in)) lastBorder += n;
        }
        const std::vector<geometry::Line>& lines = current->lines();
        std::vector<geometry::Line> bentLines(lines.begin(), lines.begin() + entry.lineIndex + 1);
        for (int b = entry.borderIndex; b <= lastBorder; ++b) bentLines.push_back(grown->borderLine(b % n));
        bentLines.insert(bentLines.end(), lines.begin() + exit.lineIndex, lines.end());
        current = geometry::LineChain::create(std::move(bentLines));
        if (current->isEmpty()) return fail();
        ++round;
    }
}

geometry::LineChainPtr TracePushHelper::detourPolyline(const geometry::LineChainPtr& polyline, int halfWidth,
                                                       int layer, std::span<const int> nets, int clearanceClass,
                                                       const PinFilter* pinFilter) {
    constexpr int rounds = 20;
    const geometry::LineChainPtr forward =
        bendAroundObstacles(polyline, halfWidth, layer, nets, clearanceClass, true, rounds, pinFilter);
    if (forward == polyline) return polyline;
    geometry::LineChainPtr backward =
        bendAroundObstacles(polyline->reverse(), halfWidth, layer, nets, clearanceClass, true, rounds, pinFilter);
    if (backward) backward = backward->reverse();
    if (!forward) return backward;
    if (!backward) return forward;
    return forward->lengthApprox() < backward->lengthApprox() ? forward : backward;
}

} // namespace marrowick::board
