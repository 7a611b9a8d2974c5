/*
 * Reduces shapes of different kinds to shared, immutable axis-parallel boxes. The entry point
 * boundsOf hands the scheme to the shape's own boundingShape, and the remaining methods each
 * convert one concrete kind.
 */
#include "router/geometry/OrthogonalBoundingScheme.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"

#include <memory>

namespace marrowick::geometry {

const OrthogonalBoundingScheme& OrthogonalBoundingScheme::instance() {
    // A function-local static is built on first use, so code running during static initialization
    // can already ask for the scheme.
    static const OrthogonalBoundingScheme scheme;
    return scheme;
}

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOfCircle(const Circle& circle) const {
    return std::make_shared<const AxisBox>(circle.boundingBox());
}

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOf(const Shape& shape) const { return shape.boundingShape(*this); }

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOfBox(const AxisBox& box) const { return box.sharedFixedSlope(); }

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOfOctagon(const OctagonBox& octagon) const {
    // The four diagonal bounds of the octagon have no counterpart in a box, so the result can
    // cover corners that the octagon cuts off.
    return std::make_shared<const AxisBox>(octagon.boundingBox());
}

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOfSimplePolygon(const SimplePolygonShape& polygon) const {
    return std::make_shared<const AxisBox>(polygon.boundingBox());
}

FixedSlopeShapePtr OrthogonalBoundingScheme::boundsOfLineBounded(const LineBoundedShape& shape) const {
    return std::make_shared<const AxisBox>(shape.boundingBox());
}

} // namespace marrowick::geometry
