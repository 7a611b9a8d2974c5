/*
 * Makes room for the pads of a drilled item on each of its layers and then shifts the item, with a
 * check that goes through the same layers as the move. pushViasOutOfShape takes target places from
 * candidatePositions, tries them with canMoveDrilledItem and carries out the first that passes
 * with moveDrilledItem. Both hand the shifted pads to DrillItemPushHelper, together with the set
 * of items already moving. The check has to come before the move, because the move tests the push
 * lock but not the item's contacts.
 */
#include "router/board/ViaPushHelper.h"

#include "router/board/DrillItemPushHelper.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PushRegion.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/TracePushHelper.h"
#include "router/board/Via.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

// The item's tree shape on the layer moved by the vector; null without pad.
geometry::ConvexPolygonShapePtr shiftedShape(const DrilledItem& item, int layer, geometry::IntegerVector vector) {
    const geometry::ConvexPolygonShapePtr shape = item.treeShapeOnBoardLayer(layer);
    if (!shape) return nullptr;
    // A result that is no convex polygon becomes null here too, and callers then skip the layer as
    // if it had no pad.
    return std::dynamic_pointer_cast<const geometry::ConvexPolygonShape>(shape->translateBy(geometry::Vector(vector)));
}

// Vectors that move the moving shape out of the convex region, one per
// border line of the region (across that line), shortest first.
std::vector<geometry::IntegerVector> displacementsOutOf(const geometry::ConvexPolygonShape& region,
                                                        const geometry::ConvexPolygonShape& moving) {
    struct Candidate {
        double length;
        geometry::IntegerVector vector;
    };
    std::vector<Candidate> candidates;
    const std::vector<geometry::RealPoint> corners = moving.floatCorners();
    for (int i = 0; i < region.borderLineCount(); ++i) {
        const geometry::Line border = region.borderLine(i);
        double depth = 0.0;
        // The signed distance is negative on the inner side, so depth is how far the deepest
        // corner lies inside this border: distances 3 and -7 give 7.
        for (const geometry::RealPoint& corner : corners) depth = std::max(depth, -border.signedDistance(corner));
        // No corner lies inside this border, so there is nothing to move across it and it yields
        // no vector.
        if (depth <= 0.0) continue;
        // Outward normal of a counter-clockwise border line: to its right.
        const double dx = static_cast<double>(border.dx());
        const double dy = static_cast<double>(border.dy());
        const double length = std::hypot(dx, dy);
        // A border without direction has no normal, and the divisions below need a length above
        // zero.
        if (length <= 0.0) continue;
        // One unit more than the depth puts the deepest corner beyond the border and not just on
        // it.
        const double move = depth + 1.0;
        // Rounding away from zero keeps the integer vector from being shorter than the computed
        // move. With depth 7 the move is 8: a border along (10, 0) gives (0, -8), and one along
        // (10, 10) gives 5.66 per axis, rounded to (6, -6).
        auto away = [](double v) { return static_cast<std::int32_t>(v < 0.0 ? std::floor(v) : std::ceil(v)); };
        const geometry::IntegerVector vector(away(dy / length * move), away(-dx / length * move));
        candidates.push_back({move, vector});
    }
    // Borders with equal moves keep their order in the region, so the same input gives the same
    // order of candidates.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length < b.length; });
    std::vector<geometry::IntegerVector> result;
    result.reserve(candidates.size());
    for (const Candidate& c : candidates) result.push_back(c.vector);
    return result;
}

} // namespace

bool ViaPushHelper::canMoveDrilledItem(DrilledItem& item, geometry::IntegerVector vector, int tracePushDepth,
                                       int viaPushDepth, ItemSet* movedList, RouterBoard& board,
                                       const geometry::TimeBudget* timeBudget) {
    if ((timeBudget && timeBudget->isExceeded()) || item.isPushLocked()) return false;
    // Traces and copper areas are the contacts a move tolerates; one contact of another kind, such
    // as a second drilled item, refuses it.
    for (const BoardItemPtr& contact : item.normalContacts())
        if (!contact->isTrace() && !contact->isCopperArea()) return false;
    ItemSet ownList;
    ItemSet& moved = movedList ? *movedList : ownList;
    // The item enters the caller's set before its pads are checked and stays there when the answer
    // is false. A caller that goes on to try another vector needs a fresh set for each try.
    moved.insert(item.sharedItem());
    DrillItemPushHelper helper(board);
    const geometry::RealPoint centre = item.getCentreApprox();
    for (int layer = item.firstLayer(); layer <= item.lastLayer(); ++layer) {
        const geometry::ConvexPolygonShapePtr shape = shiftedShape(item, layer, vector);
        if (!shape) continue;
        // The shape is already at the new place while centre is still the old one, so the border
        // position is taken from where the item comes from. Any result other than BLOCKED lets the
        // check go on to the next layer.
        const InsertCheckResult result =
            helper.checkDrillShape(shape, BorderPosition::atPoint(*shape, centre), layer, item.nets(),
                                   item.getClearanceClass(), item.isAttachAllowed(), &moved, tracePushDepth,
                                   viaPushDepth, true, timeBudget);
        if (result == InsertCheckResult::BLOCKED) return false;
    }
    return true;
}

bool ViaPushHelper::moveDrilledItem(DrilledItem& item, geometry::IntegerVector vector, int tracePushDepth,
                                    int viaPushDepth, geometry::OctagonBox* changedBox, RouterBoard& board,
                                    const ItemSet* movedList) {
    if (item.isPushLocked()) return false;
    // Works on a copy, so unlike the check it leaves the caller's set as it was.
    ItemSet moved = movedList ? *movedList : ItemSet{};
    moved.insert(item.sharedItem());
    DrillItemPushHelper helper(board);
    const geometry::RealPoint centre = item.getCentreApprox();
    for (int layer = item.firstLayer(); layer <= item.lastLayer(); ++layer) {
        const geometry::ConvexPolygonShapePtr shape = shiftedShape(item, layer, vector);
        if (!shape) continue;
        if (changedBox) *changedBox = changedBox->unionWith(shape->boundingOctagon());
        if (!helper.moveDrillShape(shape, BorderPosition::atPoint(*shape, centre), layer, item.nets(),
                                   item.getClearanceClass(), item.isAttachAllowed(), &moved, tracePushDepth,
                                   viaPushDepth))
            return false;
        const geometry::AxisBox box = shape->boundingBox();
        const geometry::IntegerPoint ll = box.lowerLeft();
        const geometry::IntegerPoint ur = box.upperRight();
        // The four corners of the shifted pad's bounding box are marked as changed on this layer,
        // since markChanged takes single points.
        for (const geometry::IntegerPoint& p :
             {ll, geometry::IntegerPoint(ur.x, ll.y), ur, geometry::IntegerPoint(ll.x, ur.y)})
            board.markChanged(layer, geometry::RealPoint(p));
    }
    // The item itself moves last. The loop derives each pad and the centre from the old position,
    // so an earlier translation would shift the pads of the remaining layers twice.
    item.translateBy(vector);
    return true;
}

bool ViaPushHelper::pushViasOutOfShape(const geometry::ConvexPolygonShapePtr& shape,
                                       const BorderPosition& startPosition, int layer, std::span<const int> nets,
                                       int clearanceClass, const ItemSet* movedList, int tracePushDepth,
                                       int viaPushDepth, bool sameNetAllowed, RouterBoard& board) {
    // The new trace's own connection at its pins is not in the way (as in
    // the check of a trace segment).
    ItemSet items = board.overlappingItems(*shape, layer, {}, clearanceClass);
    TracePushHelper::takeOutConnectedToOwnPins(board, *shape, layer, nets, items);
    if (movedList)
        for (const BoardItemPtr& moving : *movedList) items.erase(moving);
    PushRegion region(shape, layer, nets, clearanceClass, startPosition, board);
    // When the region cannot take in the obstacles, no via is moved and the result is still true,
    // since false stands for a move that broke off underway.
    if (!region.collectObstacles(items, false, sameNetAllowed)) return true;
    const std::vector<ViaPtr> vias = region.viasToPush();
    for (const ViaPtr& via : vias) {
        if (via->sharesNet(nets)) continue;
        // No depth is left for moving a via, so this one and those after it stay where they are.
        if (viaPushDepth <= 0) return true;
        const std::vector<geometry::IntegerPoint> candidates =
            candidatePositions(*shape, layer, *via, clearanceClass, true, board);
        const geometry::ConvexPolygonShapePtr viaShape = via->treeShapeOnBoardLayer(layer);
        // Half the extents of via and shape together limit how far a via may be sent: extents of
        // 60 and 100 give 80.
        const double reach = 0.5 * (viaShape ? viaShape->maxExtent() : 0.0) + 0.5 * shape->maxExtent();
        const geometry::IntegerPoint centre = via->getCentre();
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            // Candidates come nearest first, so the first one beyond reach ends the search. The
            // nearest itself is exempt and is tried at any distance.
            if (k > 0 && geometry::RealPoint(candidates[k]).distanceSquare(geometry::RealPoint(centre)) > reach * reach)
                break;
            const geometry::IntegerVector vector = candidates[k].differenceBy(centre);
            // A fresh copy for each candidate keeps items recorded during a failed check from
            // being taken for moving ones in the next. The move below gets the original movedList,
            // not this set.
            ItemSet moved = movedList ? *movedList : ItemSet{};
            if (!canMoveDrilledItem(*via, vector, tracePushDepth, viaPushDepth - 1, &moved, board, nullptr)) continue;
            if (!moveDrilledItem(*via, vector, tracePushDepth, viaPushDepth - 1, nullptr, board, movedList))
                return false;
            break;
        }
    }
    return true;
}

// Two ways lead to a place. Under the 90-degree rule or for an octilinear shape, the pushing shape
// is grown by the via's reach and the via's centre goes to the border of the result. Otherwise
// both polygons are grown and the via is shifted across single border lines. A via without a pad
// on the layer has no candidates.
std::vector<geometry::IntegerPoint> ViaPushHelper::candidatePositions(const geometry::ConvexPolygonShape& pushingShape,
                                                                      int layer, const DrilledItem& via,
                                                                      int clearanceClass, bool several,
                                                                      const RouterBoard& board) {
    std::vector<geometry::IntegerPoint> result;
    const geometry::ConvexPolygonShapePtr viaShape = via.treeShapeOnBoardLayer(layer);
    if (!viaShape) return result;
    const int c = board.clearanceValue(via.getClearanceClass(), clearanceClass, layer);
    const bool compensated = board.searchTrees().isDefaultTreeCompensated();
    const geometry::IntegerPoint centre = via.getCentre();
    const bool orthogonal = board.rules().angleRule() == AngleRule::ORTHOGONAL_90;
    if (orthogonal || pushingShape.isOctilinear()) {
        double reach = 0.5 * viaShape->boundingBox().maxExtent();
        if (!orthogonal) {
            // Corners of the via's pad reach farther towards a diagonal side
            // than half its width.
            const geometry::OctagonBox bounds = viaShape->boundingOctagon();
            // The span of x + y or x - y divided by the root of 2 is the width across a diagonal.
            // A square pad of side 20 has a span of 40 and so reaches 14.1 diagonally, against 10
            // along the axes.
            const double diagonal = std::max(static_cast<double>(bounds.maxSum()) - bounds.minSum(),
                                             static_cast<double>(bounds.maxDiff()) - bounds.minDiff());
            reach = std::max(reach, 0.5 * diagonal / geometry::CoordinateLimits::SQRT2);
        }
        // A compensated tree leaves the clearance out of the sum. Otherwise a reach of 14.1 and a
        // clearance of 8 give 24.1; the 2 extra units leave room for rounding the points.
        const double d = reach + (compensated ? 0 : c) + 2;
        if (orthogonal) {
            const geometry::AxisBox box = pushingShape.boundingBox().enlarged(d);
            for (const geometry::RealPoint& p : box.nearestBorderPoints(several ? 2 : 1, geometry::RealPoint(centre)))
                result.push_back(p.round());
        } else {
            const geometry::OctagonBox octagon = pushingShape.boundingOctagon().normalize().enlarged(d);
            if (octagon.contains(geometry::Point(centre))) {
                result = octagon.compassBorderPoints(centre, several ? 4 : 1);
            } else {
                for (const geometry::RealPoint& p :
                     octagon.nearestBorderPoints(several ? 4 : 1, geometry::RealPoint(centre)))
                    result.push_back(p.round());
            }
        }
        return result;
    }
    // The clearance is split between the two shapes: 8 without compensation grows the pushing
    // shape by 6 and the via by 4, together the clearance plus 2.
    const double d = 2.0 + (compensated ? 0.0 : 0.5 * c);
    auto grown = pushingShape.enlargeConvex(d);
    auto moving = compensated ? viaShape
                              : viaShape->enlargeConvex(0.5 * c);
    // If either shape cannot be grown the list stays empty, and pushViasOutOfShape leaves the via
    // in place.
    if (!grown || !moving) return result;
    const std::size_t count = several ? 4 : 1;
    for (const geometry::IntegerVector& v : displacementsOutOf(*grown, *moving)) {
        // The displacements are sorted by length, so cutting the list here keeps the shortest.
        if (result.size() == count) break;
        result.push_back(centre.translateBy(v));
    }
    return result;
}

} // namespace marrowick::board
