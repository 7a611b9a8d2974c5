#pragma once

#include "router/geometry/Area.h"

namespace marrowick::geometry {

class LineChain;

// An area without holes whose border is one closed outline: the polygonal
// shapes and the circle.
//
// Binary operations choose their body from the classes of both operands: the
// generic entry calls, on the argument, the operation for the receiver's
// class (overlapsBox, overlapsOctagon, ...), passing the receiver.
class Shape : public Area {
public:
    using Area::containsInside;

    virtual double area() const = 0;
    virtual double borderDistance(const RealPoint& q) const = 0;
    // The bounding box or octagon under a scheme; calls the scheme's
    // operation for the shape's own class.
    virtual FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const = 0;
    virtual ConvexPolygonShapePtr convexHull() const = 0;
    virtual RealPoint centreOfGravity() const = 0;
    virtual double circumference() const = 0;
    // Exact strict containment: inside and not on the border.
    virtual bool containsInside(const Point& p) const = 0;
    bool containsInside(const IntegerPoint& p) const;
    virtual bool isOnBorder(const Point& p) const = 0;
    // The pieces of a chain outside the shape, cut where the chain crosses
    // the border; empty (after a warning) for shapes that cannot cut chains.
    virtual std::optional<std::vector<std::shared_ptr<const LineChain>>> piecesOutside(const LineChain& chain) const;
    // Floating distance to the shape, 0 inside.
    virtual double distance(const RealPoint& q) const = 0;
    // The shape grown by distance, corners cut at 45 degrees.
    virtual ShapePtr enlargeOctilinear(double distance) const = 0;
    // Closed overlaps: shapes that only touch overlap.
    virtual bool overlapsCircle(const Circle& circle) const = 0;
    virtual bool overlapsBox(const AxisBox& box) const = 0;
    virtual bool overlapsOctagon(const OctagonBox& octagon) const = 0;
    virtual bool overlaps(const Shape& other) const = 0;
    virtual bool overlapsLineBounded(const LineBoundedShape& shape) const = 0;
    // Exact: p lies outside the closed shape.
    virtual bool isOutside(const Point& p) const = 0;
    virtual double centreToBorderDistance() const = 0;
    // This shape as a convex polygon, null when it is none: a cast through
    // the virtual base compares type names, a hot loop asks this instead.
    virtual const ConvexPolygonShape* asConvexPolygonShape() const { return nullptr; }
    // The same for the two fixed-slope kinds that trees and cell splits
    // take apart from all others.
    virtual const OctagonBox* asOctagonBox() const { return nullptr; }
    virtual const AxisBox* asAxisBox() const { return nullptr; }

protected:
    Shape() = default;
    Shape(const Shape&) = default;
    Shape& operator=(const Shape&) = default;
};

} // namespace marrowick::geometry
