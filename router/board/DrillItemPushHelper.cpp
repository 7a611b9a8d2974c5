/*
 * Makes room for the pad of a drilled item on one layer by pushing foreign vias and traces aside.
 * checkDrillShape asks whether that can work, and moveDrillShape carries it out: vias first, then
 * the crossing traces, which are cut and led around the shape as detours. Both gather obstacles in
 * a PushRegion and leave out the items in movedList. findExitPosition looks for an open side of
 * the pad, and its result has the type both take as start position. Many refusals record the
 * obstacle on the board.
 */
#include "router/board/DrillItemPushHelper.h"

#include "router/board/BoardBoundary.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/PushRegion.h"
#include "router/board/PushTraceLineHelper.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/TracePushHelper.h"
#include "router/board/ViaPushHelper.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"

#include <array>

namespace marrowick::board {

namespace {

bool insideBoardBox(const geometry::Shape& shape, const RouterBoard& board) {
    const geometry::AxisBox bounds = shape.boundingBox();
    // A shape with empty bounds counts as inside, so it is not refused here.
    return bounds.isEmpty() || bounds.isContainedIn(board.getBoardBox());
}

// The set is taken by value, so erasing leaves the caller's set alone; a null list excludes
// nothing.
ItemSet itemsWithout(ItemSet items, const ItemSet* movedList) {
    if (movedList)
        for (const BoardItemPtr& moving : *movedList) items.erase(moving);
    return items;
}

} // namespace

BorderPosition DrillItemPushHelper::findExitPosition(const geometry::ConvexPolygonShape& padShape,
                                                     geometry::IntegerPoint centre, int layer, int distance,
                                                     std::span<const int> nets, int clearanceClass) const {
    auto grown = padShape.enlargeConvex(distance);
    if (!grown) return BorderPosition::NONE;
    // All sides are tried with the given clearance class before any is accepted with class 0. The
    // first open side wins, with no comparison between sides, and the position holds the side
    // alone without a point on it.
    for (int cls : {clearanceClass, 0}) {
        for (int i = 0; i < grown->borderLineCount(); ++i) {
            // A thin trace is enough to tell whether the side is open.
            const geometry::ConvexPolygonShapePtr exit = exitSegmentShape(grown->borderLine(i), centre, 1);
            if (exit && board_->canPlaceShape(*exit, layer, nets, cls, nullptr)) return {i, std::nullopt};
        }
    }
    return BorderPosition::NONE;
}

geometry::ConvexPolygonShapePtr DrillItemPushHelper::exitSegmentShape(const geometry::Line& borderLine,
                                                                      geometry::IntegerPoint centre, int halfWidth) {
    // The foot of the perpendicular is rational in general (a half-integer
    // point on a 45-degree side of a grown octagon, anything on a skew side):
    // the piece ends at the grid point nearest to it, less than a unit off
    // the border, and its end line runs through that point parallel to the
    // border. Each corner is where two lines through the same grid point
    // meet, so both corners lie on the grid.
    const geometry::IntegerPoint foot = borderLine.projectionOf(centre).toFloat().round();
    // With both points equal the middle line would have no direction.
    if (foot == centre) return nullptr;
    const geometry::IntegerVector along(static_cast<std::int32_t>(borderLine.dx()),
                                        static_cast<std::int32_t>(borderLine.dy()));
    const geometry::LineChain polyline(std::vector<geometry::Line>{geometry::Line(centre, centre.translateBy(along)),
                                                                   geometry::Line(centre, foot),
                                                                   geometry::Line(foot, foot.translateBy(along))});
    if (polyline.isEmpty()) return nullptr;
    return polyline.offsetShape(halfWidth, 0);
}

bool DrillItemPushHelper::lineNeedsCheck(const geometry::Line& line, const geometry::ConvexPolygonShape& padShape,
                                         int sideIndex, int halfWidth, bool flag) {
    // True means the line has to be checked, false that it may be skipped. Cases the side
    // numbering cannot describe, a skew pad or an index outside 0..7, therefore answer true.
    if (!padShape.isOctilinear()) return true;
    // Box sides 0..3 are the octagon's sides 0, 2, 4, 6.
    if (padShape.borderLineCount() == 4 && sideIndex >= 0 && sideIndex < 4) sideIndex *= 2;
    if (sideIndex < 0 || sideIndex > 7) {
        geometry::Diagnostics::line("push: pad side " + std::to_string(sideIndex) + " outside 0..7");
        return true;
    }
    const geometry::OctagonBox o = padShape.boundingOctagon().normalize();
    const double h = halfWidth;
    // The diagonal bounds are in units of x + y and x - y, where a distance d counts as d times
    // the square root of 2: a half width of 10 moves them by 14.14.
    const double hd = halfWidth * geometry::CoordinateLimits::SQRT2;
    auto beyond = [&](const geometry::IntegerPoint& p, int side) {
        const double x = p.x;
        const double y = p.y;
        // Wraps the side numbers around the octagon, so callers can add offsets freely: side 6
        // plus 5 is 11 and means side 3.
        switch (((side % 8) + 8) % 8) {
        case 0: return y <= o.minY() - h;
        case 1: return x - y >= o.maxDiff() + hd;
        case 2: return x >= o.maxX() + h;
        case 3: return x + y >= o.maxSum() + hd;
        case 4: return y >= o.maxY() + h;
        case 5: return x - y <= o.minDiff() - hd;
        case 6: return x <= o.minX() - h;
        default: return x + y <= o.minSum() - hd;
        }
    };
    const std::array<geometry::IntegerPoint, 2> points{line.a(), line.b()};
    auto both = [&](int side) { return beyond(points[0], side) && beyond(points[1], side); };
    auto either = [&](int side) { return beyond(points[0], side) || beyond(points[1], side); };
    const int s = sideIndex;
    // Lines along the side opposite the start and its two neighbours are checked. For start side
    // 0, the bottom, these are the sides 3, 4 and 5 around the top.
    if (both(s + 3) || both(s + 4) || both(s + 5)) return true;
    if (!flag) return false;
    // With the flag set, lines along the flanks count too if one point reaches the far diagonal:
    // for start side 0 the right flank is side 2 with a point beyond side 3.
    return (either(s + 5) && both(s + 6)) || (either(s + 3) && both(s + 2));
}

InsertCheckResult DrillItemPushHelper::checkDrillShape(const geometry::ConvexPolygonShapePtr& shape,
                                                       const BorderPosition& startPosition, int layer,
                                                       std::span<const int> nets, int clearanceClass,
                                                       bool attachAllowed, const ItemSet* movedList,
                                                       int tracePushDepth, int viaPushDepth, bool filterLines,
                                                       const geometry::TimeBudget* timeBudget) {
    // shape must not be null here; only moveDrillShape tests for that.
    if (!insideBoardBox(*shape, *board_)) {
        board_->setLastObstacle(board_->getBoundary());
        return InsertCheckResult::BLOCKED;
    }
    PushRegion region(shape, layer, nets, clearanceClass, startPosition, *board_);
    const ItemSet items = itemsWithout(board_->overlappingItems(*shape, layer, {}, clearanceClass), movedList);
    if (!region.collectObstacles(items, true, attachAllowed)) {
        board_->setLastObstacle(TracePushHelper::obstacleOf(region));
        return InsertCheckResult::BLOCKED;
    }
    for (const ViaPtr& via : region.viasToPush()) {
        // The perform moves only vias of other nets and fails on any other:
        // so does the check.
        if (via->sharesNet(nets) || viaPushDepth <= 0) {
            board_->setLastObstacle(via);
            return InsertCheckResult::BLOCKED;
        }
        const std::vector<geometry::IntegerPoint> candidates =
            ViaPushHelper::candidatePositions(*shape, layer, *via, clearanceClass, false, *board_);
        if (candidates.empty()) {
            board_->setLastObstacle(via);
            return InsertCheckResult::BLOCKED;
        }
        // Only the first candidate position is tried. Each via gets its own fresh set and one via
        // level less, which bounds the chain of vias pushing vias.
        ItemSet fresh;
        if (!ViaPushHelper::canMoveDrilledItem(*via, candidates.front().differenceBy(via->getCentre()),
                                               tracePushDepth, viaPushDepth - 1, &fresh, *board_, timeBudget))
            return InsertCheckResult::BLOCKED;
    }
    // The answer for a successful check is settled before the traces are examined; a trace that
    // cannot move still turns it into BLOCKED.
    InsertCheckResult result = InsertCheckResult::FREE;
    if (attachAllowed && std::any_of(items.begin(), items.end(), [](const BoardItemPtr& i) { return i->isPin(); }))
        result = InsertCheckResult::ON_OWN_PIN;
    if (region.getPairCount() == 0) return result;
    // Detours of more than one level are refused here, a limit moveDrillShape does not test.
    if (tracePushDepth <= 0 || region.getMaxLevel() > 1) {
        board_->setLastObstacle(TracePushHelper::obstacleOf(region));
        return InsertCheckResult::BLOCKED;
    }
    TracePushHelper tracePusher(*board_);
    const ItemSearchTree& tree = board_->searchTrees().defaultTree();
    while (const PathTracePtr detour = region.nextDetour()) {
        const geometry::LineChain& polyline = *detour->getPolyline();
        // The first and last lines only close the ends of the detour, so the loop covers the lines
        // between them. Segments count from 0, hence the i - 1 handed over below.
        for (int i = 1; i + 1 < polyline.lineCount(); ++i) {
            const geometry::Line& line = polyline.line(i);
            if (filterLines &&
                !lineNeedsCheck(line, *shape, startPosition.borderIndex(), detour->getHalfWidth(), true))
                continue;
            const std::optional<PushLineShape> lineShape = PushTraceLineHelper::lineShape(tree, i, *detour);
            // A line without a shape has nothing to push and is passed over.
            if (!lineShape) continue;
            const std::optional<geometry::Direction> excluded(std::in_place, line.direction());
            // Nested pushes get one trace level less, so the depth runs out in the end.
            if (!tracePusher.canPushSegment(lineShape->shape, lineShape->start, excluded,
                                            layer, detour->nets(), detour->getClearanceClass(), tracePushDepth - 1,
                                            viaPushDepth, 0, timeBudget, PushedLine{&polyline, i - 1}))
                return InsertCheckResult::BLOCKED;
        }
    }
    return result;
}

bool DrillItemPushHelper::moveDrillShape(const geometry::ConvexPolygonShapePtr& shape,
                                         const BorderPosition& startPosition, int layer, std::span<const int> nets,
                                         int clearanceClass, bool attachAllowed, const ItemSet* movedList,
                                         int tracePushDepth, int viaPushDepth) {
    // Nothing to place is reported but counts as success.
    if (!shape || shape->isEmpty()) {
        geometry::Diagnostics::line("push: empty pad shape to place on layer " + std::to_string(layer));
        return true;
    }
    if (!insideBoardBox(*shape, *board_)) {
        board_->setLastObstacle(board_->getBoundary());
        return false;
    }
    if (!ViaPushHelper::pushViasOutOfShape(shape, startPosition, layer, nets, clearanceClass, movedList,
                                           tracePushDepth, viaPushDepth, attachAllowed, *board_))
        return false;
    // The region is built only now because the via push may have changed the board; obstacles
    // gathered earlier could be out of date.
    PushRegion region(shape, layer, nets, clearanceClass, startPosition, *board_);
    const ItemSet items = itemsWithout(board_->overlappingItems(*shape, layer, {}, clearanceClass), movedList);
    if (!region.collectObstacles(items, true, attachAllowed)) {
        board_->setLastObstacle(TracePushHelper::obstacleOf(region));
        return false;
    }
    // A via still in the way after the push means failure, as from here on only traces are moved.
    if (!region.viasToPush().empty()) {
        board_->setLastObstacle(region.viasToPush().front());
        return false;
    }
    if (region.getPairCount() == 0) return true;
    if (tracePushDepth <= 0) {
        board_->setLastObstacle(TracePushHelper::obstacleOf(region));
        return false;
    }
    // This has to be asked before cutTraces, which changes the very traces it looks at.
    const bool danglingForeign = RouterBoard::hasDanglingForeignTrace(items, nets);
    region.cutTraces(items);
    TracePushHelper tracePusher(*board_);
    while (const PathTracePtr detour = region.nextDetour()) {
        // A detour that ends where it starts connects nothing and is dropped.
        if (detour->firstCorner() == detour->lastCorner()) continue;
        // Room is made for a detour before it is inserted. A failure here comes after the traces
        // were cut and perhaps after earlier detours went in; nothing in this method restores
        // them, so on false the caller must treat the board as changed.
        if (!tracePusher.pushDetourSegments(*detour, movedList, tracePushDepth - 1, viaPushDepth, 0)) return false;
        tracePusher.insertDetour(detour, !danglingForeign);
    }
    return true;
}

} // namespace marrowick::board
