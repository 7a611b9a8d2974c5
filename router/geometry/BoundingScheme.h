#pragma once

#include "router/geometry/ShapeFwd.h"

namespace marrowick::geometry {

// Decides which fixed-slope shape stands for a shape in a search tree: an
// axis box (four bounds) or an octagon (eight bounds). Shapes call the
// operation for their own class (Shape::boundingShape), so mixed shapes get
// their bounds without class tests.
class BoundingScheme {
public:
    virtual ~BoundingScheme() = default;

    virtual FixedSlopeShapePtr boundsOfCircle(const Circle& circle) const = 0;
    virtual FixedSlopeShapePtr boundsOf(const Shape& shape) const = 0;
    virtual FixedSlopeShapePtr boundsOfBox(const AxisBox& box) const = 0;
    virtual FixedSlopeShapePtr boundsOfOctagon(const OctagonBox& octagon) const = 0;
    virtual FixedSlopeShapePtr boundsOfSimplePolygon(const SimplePolygonShape& polygon) const = 0;
    virtual FixedSlopeShapePtr boundsOfLineBounded(const LineBoundedShape& shape) const = 0;
    // The number of bounds of a bounding shape: 4 or 8.
    virtual int boundCount() const = 0;
};

} // namespace marrowick::geometry
