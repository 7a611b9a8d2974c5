#include "router/routing/PathTracer.h"

#include "router/routing/CellPortal.h"
#include "router/routing/RouteCell.h"
#include "router/board/BoardItem.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/RealLine.h"

#include <string>

namespace marrowick::routing {

namespace {

geometry::RealPoint snapped(const geometry::RealPoint& p) { return geometry::RealPoint(p.round()); }

// Of the two angle corners on the way into a pin through a door cell
// narrower than the trace, the one with the longer last leg; `kept` unless
// the other lies in the cell too. Only a narrowed end gets into such a pin,
// and the insertion narrows the leg at the pin alone: the longer that leg,
// the more of the door it covers (along a row of fine-pitch pads: down the
// pad's middle, not down the gap beside it).
geometry::RealPoint longerLastLeg(const geometry::ConvexPolygonShape& cell, const geometry::RealPoint& kept,
                                  const geometry::RealPoint& other, const geometry::RealPoint& end) {
    if (!cell.containsInside(other)) return kept;
    return other.distanceSquare(end) > kept.distanceSquare(end) ? other : kept;
}

} // namespace

std::vector<geometry::RealPoint> OctilinearPathTracer::computeCorners() {
    std::vector<geometry::RealPoint> result;
    if (partEnd_ < partStart_) return result;

    // Into the cell before the next portal: to the nearest point that keeps
    // the trace off the cell's border.
    const BacktrackStep& prev = steps_[static_cast<std::size_t>(partStart_ - 1)];
    if (prev.cell == nullptr) {
        geometry::Diagnostics::line("PathTracer: a step of the path has no cell");
        partStart_ = partEnd_ + 1;
        return result;
    }
    const double hw = compensatedHalfWidth();
    const double w = prev.cell->isObstacle() ? hw : hw + 2.0;
    geometry::RealPoint cur = currentPoint_;
    geometry::ConvexPolygonShapePtr cellShape = prev.cell->shape();
    geometry::ConvexPolygonShapePtr shrunk = cellShape->enlargeConvex(-w);
    if ((!shrunk || shrunk->isEmpty()) && prev.cell->isObstacle() && cellShape->minExtent() > 4.0) {
        // The cell of an item ripped up on the way, narrower than the new
        // trace: the new trace takes the old one's place, its middle, rather
        // than hugging a border where what lies beyond may be fixed.
        shrunk = cellShape->enlargeConvex(-(0.5 * cellShape->minExtent() - 1.0));
    }
    const bool shrunkToTrace = shrunk && !shrunk->isEmpty();
    if (shrunkToTrace) {
        const geometry::RealPoint p = shrunk->nearestPoint(cur).value_or(cur);
        const bool flag = legOrder(p, cur, *prev.portal, false);
        const geometry::RealPoint q = snapped(p);
        result.push_back(angleCorner(angleRule_, flag, q, cur));
        result.push_back(q);
        cur = q;
        cellShape = shrunk;
    }

    if (partStart_ == partEnd_) {
        const geometry::RealPoint target =
            partTarget_ ? partTarget_->nearestPoint(cur).value_or(cur) : cur;
        const geometry::RealPoint q = snapped(target);
        bool flag = true;
        geometry::RealPoint c = angleCorner(angleRule_, flag, q, cur);
        if (!cellShape->containsInside(c)) {
            flag = false;
            c = angleCorner(angleRule_, flag, q, cur);
        }
        if (!shrunkToTrace && startItem_ && startItem_->isPin())
            c = longerLastLeg(*cellShape, c, angleCorner(angleRule_, !flag, q, cur), q);
        result.push_back(c);
        result.push_back(q);
        ++partStart_;
        return result;
    }

    const BacktrackStep& step = steps_[static_cast<std::size_t>(partStart_)];
    if (!step.portal->isCellPortal()) {
        geometry::Diagnostics::line("PathTracer: a step inside a part is not a cell portal");
        partStart_ = partEnd_ + 1;
        return result;
    }
    auto& portal = static_cast<CellPortal&>(*step.portal);
    geometry::RealPoint p = cur;
    if (portal.dimension() == 2) {
        const geometry::ConvexPolygonShapePtr overlap = portal.shape();
        if (overlap && !overlap->isEmpty()) {
            const geometry::ConvexOutlinePtr inner = overlap->shrinkKeepingCentre(w);
            const geometry::ConvexPolygonShapePtr innerShape = geometry::asConvexPolygon(inner);
            if (innerShape && !innerShape->isEmpty()) p = innerShape->nearestPoint(cur).value_or(cur);
            else p = overlap->nearestPoint(cur).value_or(cur);
        }
    } else {
        const std::vector<geometry::RealLine> lines = portal.sectionLines(hw);
        if (step.section < 0 || step.section >= static_cast<int>(lines.size())) {
            geometry::Diagnostics::line("PathTracer: section " + std::to_string(step.section) +
                                        " beyond the portal's " + std::to_string(lines.size()) + " passages");
            partStart_ = partEnd_ + 1;
            return result;
        }
        const geometry::RealLine& line = lines[static_cast<std::size_t>(step.section)];
        p = line.nearestPoint(cur);
        if (step.cell != nullptr) {
            // Too close to a second border of the next cell: the middle of
            // the passage keeps the trace clear of both.
            const std::vector<geometry::RealPoint> border = step.cell->shape()->nearestBorderPoints(2, p);
            if (border.size() == 2 && border[1].distance(p) < hw + 2.0) p = line.a.midpoint(line.b);
        }
    }
    const geometry::RealPoint q = snapped(p);
    const bool flag = legOrder(q, cur, portal, true);
    result.push_back(angleCorner(angleRule_, flag, q, cur));
    result.push_back(q);
    ++partStart_;
    return result;
}

} // namespace marrowick::routing
