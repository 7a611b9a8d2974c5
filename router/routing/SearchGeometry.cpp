/*
 * Measures convex shapes for the search: how far a point lies from the second nearest border
 * segment, and a line that stands for a portal.
 */
#include "router/routing/SearchGeometry.h"

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Point.h"

#include <cmath>
#include <limits>
#include <vector>

namespace marrowick::routing {

std::optional<double> SearchGeometry::secondNearestBorderDistance(const geometry::ConvexPolygonShape& shape,
                                                                  const geometry::RealPoint& q) {
    const int n = shape.borderLineCount();
    if (n < 2) return std::nullopt;
    double first = std::numeric_limits<double>::infinity();
    double second = first;
    const geometry::RealPoint start = shape.floatCorner(0);
    geometry::RealPoint a = start;
    for (int i = 0; i < n; ++i) {
        const geometry::RealPoint b = i + 1 < n ? shape.floatCorner(i + 1) : start;
        const double d = geometry::RealLine(a, b).nearestPoint(q).distanceSquare(q);
        // For squared distances 9, 4, 16 the pair goes from (9, inf) to (4, 9) and stays, so the
        // result is 3.
        if (d < first) {
            second = first;
            first = d;
        } else if (d < second) {
            second = d;
        }
        a = b;
    }
    return std::sqrt(second);
}

std::optional<geometry::RealLine> SearchGeometry::portalLine(const geometry::ConvexPolygonShape& shape) {
    const std::vector<geometry::Point> corners = shape.corners();
    if (corners.empty()) return std::nullopt;
    // With four corners this joins corner 0 to corner 2; a single corner gives a line of length
    // zero.
    return geometry::RealLine(corners.front().toFloat(), corners[corners.size() / 2].toFloat());
}

} // namespace marrowick::routing
