#pragma once

#include "router/geometry/RealLine.h"
#include "router/geometry/RealPoint.h"

#include <optional>

namespace marrowick::geometry {
class ConvexPolygonShape;
} // namespace marrowick::geometry

namespace marrowick::routing {

// Small measures of shapes that the search takes in its inner loop, computed
// without building lists.
class SearchGeometry {
public:
    // The distance from q to the second nearest of the points nearest to q
    // on each border segment of the shape (ties keep the earlier segment);
    // none for a shape with fewer than two border lines.
    static std::optional<double> secondNearestBorderDistance(const geometry::ConvexPolygonShape& shape,
                                                             const geometry::RealPoint& q);
    // The line of a portal's shape from its first corner to its middle
    // corner; none for a shape without corners.
    static std::optional<geometry::RealLine> portalLine(const geometry::ConvexPolygonShape& shape);
};

} // namespace marrowick::routing
