#pragma once

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/RealPoint.h"

#include <limits>
#include <optional>
#include <vector>

// Answers over the convex pieces of a split shape (simple polygons, areas
// with holes).
namespace marrowick::geometry::convexpieces {

// The nearest of the pieces' nearest points; the earlier piece on a tie;
// none without pieces.
inline std::optional<RealPoint> nearestPoint(const std::vector<ConvexPolygonShapePtr>& pieces, const RealPoint& q) {
    std::optional<RealPoint> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const ConvexPolygonShapePtr& piece : pieces) {
        std::optional<RealPoint> p = piece->nearestPoint(q);
        if (!p) continue;
        double d = p->distanceSquare(q);
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// Some piece holds q, inside or on its border.
inline bool coverClosed(const std::vector<ConvexPolygonShapePtr>& pieces, const RealPoint& q) {
    for (const ConvexPolygonShapePtr& piece : pieces)
        if (piece->sideOfPoint(q, 0.0) != LineSide::LEFT) return true;
    return false;
}

} // namespace marrowick::geometry::convexpieces
