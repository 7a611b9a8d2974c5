#pragma once

#include "router/geometry/BoundingScheme.h"

namespace marrowick::geometry {

// Bounds every shape by its octagon, so that 45-degree traces get tight
// bounds: the scheme of the octilinear search trees. Stateless; one instance
// serves the whole process.
class OctilinearBoundingScheme final : public BoundingScheme {
public:
    static const OctilinearBoundingScheme& instance();

    FixedSlopeShapePtr boundsOfCircle(const Circle& circle) const override;
    FixedSlopeShapePtr boundsOf(const Shape& shape) const override;
    FixedSlopeShapePtr boundsOfBox(const AxisBox& box) const override;
    // The octagon itself, not a copy.
    FixedSlopeShapePtr boundsOfOctagon(const OctagonBox& octagon) const override;
    FixedSlopeShapePtr boundsOfSimplePolygon(const SimplePolygonShape& polygon) const override;
    FixedSlopeShapePtr boundsOfLineBounded(const LineBoundedShape& shape) const override;
    int boundCount() const override { return 8; }

    const OctilinearBoundingScheme& self() const { return *this; }
};

} // namespace marrowick::geometry
