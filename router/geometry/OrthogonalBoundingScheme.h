#pragma once

#include "router/geometry/BoundingScheme.h"

namespace marrowick::geometry {

// Bounds every shape by its axis box: the scheme of the orthogonal search
// trees. Stateless; one instance serves the whole process.
class OrthogonalBoundingScheme final : public BoundingScheme {
public:
    static const OrthogonalBoundingScheme& instance();

    FixedSlopeShapePtr boundsOfCircle(const Circle& circle) const override;
    FixedSlopeShapePtr boundsOf(const Shape& shape) const override;
    // The box itself, not a copy.
    FixedSlopeShapePtr boundsOfBox(const AxisBox& box) const override;
    FixedSlopeShapePtr boundsOfOctagon(const OctagonBox& octagon) const override;
    FixedSlopeShapePtr boundsOfSimplePolygon(const SimplePolygonShape& polygon) const override;
    FixedSlopeShapePtr boundsOfLineBounded(const LineBoundedShape& shape) const override;
    int boundCount() const override { return 4; }

    const OrthogonalBoundingScheme& self() const { return *this; }
};

} // namespace marrowick::geometry
