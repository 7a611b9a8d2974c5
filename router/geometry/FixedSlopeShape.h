#pragma once

#include "router/geometry/ConvexPolygonShape.h"

namespace marrowick::geometry {

// A convex shape whose border lines have fixed slopes (AxisBox, OctagonBox),
// so that binary operations reduce to comparisons of bounds. With a box and
// an octagon the box converts itself to an octagon first.
class FixedSlopeShape : public ConvexPolygonShape {
public:
    using ConvexPolygonShape::isContainedIn;

    // LEFT when other's border line i lies strictly outside this shape's
    // border line i, ON_LINE when they coincide, RIGHT when strictly inside.
    virtual LineSide compareBorderLine(const FixedSlopeShape& other, int i) const = 0;
    virtual LineSide compareBorderLineWithBox(const AxisBox& box, int i) const = 0;
    virtual LineSide compareBorderLineWithOctagon(const OctagonBox& octagon, int i) const = 0;
    // other.compareBorderLine(this, i) with LEFT and RIGHT exchanged.
    LineSide compareBorderLineReversed(const FixedSlopeShape& other, int i) const;

    // Closed: other lies inside this shape; equal shapes contain each other.
    virtual bool containsShape(const FixedSlopeShape& other) const = 0;
    virtual bool isContainedInBox(const AxisBox& box) const = 0;
    virtual bool isContainedInOctagon(const OctagonBox& octagon) const = 0;
    bool isContainedIn(const FixedSlopeShape& region) const override;

    // The smallest shape of the wider kind of both operands that contains
    // both: a box for two boxes, else an octagon.
    virtual FixedSlopeShapePtr unionWith(const FixedSlopeShape& other) const = 0;
    virtual FixedSlopeShapePtr unionWithBox(const AxisBox& box) const = 0;
    virtual FixedSlopeShapePtr unionWithOctagon(const OctagonBox& octagon) const = 0;

    // The receiver as a shared pointer (a copy for a value outside one).
    virtual FixedSlopeShapePtr sharedFixedSlope() const = 0;

protected:
    FixedSlopeShape() = default;
    FixedSlopeShape(const FixedSlopeShape&) = default;
    FixedSlopeShape& operator=(const FixedSlopeShape&) = default;
};

} // namespace marrowick::geometry
