// Line operations that look at shapes.
#include "router/geometry/Line.h"
#include "router/geometry/PolygonalShape.h"

namespace marrowick::geometry {

// Corners on the line are accepted, so a shape that touches it passes; one without corners passes
// too.
bool Line::hasShapeOnRight(const PolygonalShape& shape) const {
    for (const Point& corner : shape.corners())
        if (corner.sideOf(*this) == LineSide::LEFT) return false;
    return true;
}

// A shape lying wholly on the line passes this test and hasShapeOnRight().
bool Line::hasShapeOnLeft(const PolygonalShape& shape) const {
    for (const Point& corner : shape.corners())
        if (corner.sideOf(*this) == LineSide::RIGHT) return false;
    return true;
}

} // namespace marrowick::geometry
