/*
 * Wraps shapes of different kinds into shared, immutable octagons. The entry point boundsOf hands
 * the scheme to the shape's own boundingShape, while the other methods each take one concrete kind
 * and convert it to an octagon.
 */
#include "router/geometry/OctilinearBoundingScheme.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"

#include <memory>

namespace marrowick::geometry {

const OctilinearBoundingScheme& OctilinearBoundingScheme::instance() {
    // Built on the first call; the language guarantees that concurrent first calls still construct
    // it only once.
    static const OctilinearBoundingScheme scheme;
    return scheme;
}

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOfCircle(const Circle& circle) const {
    return std::make_shared<const OctagonBox>(circle.boundingOctagon());
}

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOf(const Shape& shape) const { return shape.boundingShape(*this); }

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOfBox(const AxisBox& box) const {
    return std::make_shared<const OctagonBox>(box.toOctagon());
}

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOfOctagon(const OctagonBox& octagon) const {
    // The argument already has the target form, so no new octagon is allocated here, unlike in the
    // other conversions.
    return octagon.sharedFixedSlope();
}

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOfSimplePolygon(const SimplePolygonShape& polygon) const {
    return std::make_shared<const OctagonBox>(polygon.boundingOctagon());
}

FixedSlopeShapePtr OctilinearBoundingScheme::boundsOfLineBounded(const LineBoundedShape& shape) const {
    return std::make_shared<const OctagonBox>(shape.boundingOctagon());
}

} // namespace marrowick::geometry
