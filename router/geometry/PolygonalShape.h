#pragma once

#include "router/geometry/Shape.h"

#include <optional>
#include <vector>

namespace marrowick::geometry {

// Common base of the shapes bounded by integer lines. The border is a cyclic
// sequence of directed lines running counter-clockwise with the interior on
// their left; corner i is where border line i-1 meets border line i, exact
// and possibly off the integer grid.
class PolygonalShape : public virtual Shape {
public:
    using Shape::containsInside;

    virtual Line borderLine(int i) const = 0;
    virtual int borderLineCount() const = 0;
    virtual Point corner(int i) const = 0;
    virtual bool isProperCorner(int i) const = 0;
    virtual RealPoint floatCorner(int i) const;

    // The proper corners in index order.
    virtual std::vector<Point> corners() const;
    std::vector<RealPoint> floatCorners() const override;
    // First corner index equal to p, -1 when none.
    int cornerIndex(const Point& p) const;
    int nextIndex(int i) const;
    int previousIndex(int i) const;

    // Tangent corners seen from p: the corner most counter-clockwise
    // (respectively clockwise); the earlier index among collinear ones.
    int ccwTangentCornerIndex(const Point& p) const;
    int cwTangentCornerIndex(const Point& p) const;
    // The tangent corner; p itself for an empty shape.
    Point ccwTangentCorner(const Point& p) const;
    Point cwTangentCorner(const Point& p) const;
    // Floating segment between the two tangent corners seen from q; empty
    // (with a warning) for an empty shape.
    std::optional<RealLine> tangentSegment(const RealPoint& q) const;
    // A corner lies on the line or two corners lie on different sides.
    bool intersectsLine(const Line& line) const;

    RealPoint centreOfGravity() const override;
    double circumference() const override;
    ShapePtr border() const override;
    std::vector<ShapePtr> holes() const override;
    bool isContainedIn(const FixedSlopeShape& region) const override;
    double centreToBorderDistance() const override;

protected:
    PolygonalShape() = default;
    PolygonalShape(const PolygonalShape&) = default;
    PolygonalShape& operator=(const PolygonalShape&) = default;

    // The receiver as a shared pointer (a copy for values outside one).
    virtual PolygonalShapePtr sharedPolygonal() const = 0;
};

} // namespace marrowick::geometry
