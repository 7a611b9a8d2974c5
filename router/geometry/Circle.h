#pragma once

#include "router/geometry/ConvexOutline.h"
#include "router/geometry/IntegerPoint.h"

#include <cstdint>
#include <locale>
#include <string>

namespace marrowick::geometry {

// The one curved shape: round pads, circles read from board files and drawn
// circular areas. Where an operation needs straight borders (convex pieces,
// hull, bounding shapes) the circle answers with its bounding box or
// octagon, which contain it.
class Circle final : public ConvexOutline {
public:
    using ConvexOutline::containsInside;

    // A negative radius is reported and made positive.
    Circle(IntegerPoint centre, std::int32_t radius);
    Circle(const Circle&) = default;
    Circle& operator=(const Circle&) = default;

    IntegerPoint centre() const { return centre_; }
    std::int32_t radius() const { return radius_; }

    friend bool operator==(const Circle& a, const Circle& b) {
        return a.centre_ == b.centre_ && a.radius_ == b.radius_;
    }

    // A convex polygon of tangent lines containing the circle; the bounding
    // octagon for radii below two granularities.
    ConvexPolygonShapePtr tangentPolygon(int granularity) const;

    // Typed forms of the interface operations.
    Circle mirroredAtXAxis(const IntegerPoint& pole) const;
    Circle mirroredAtYAxis(const IntegerPoint& pole) const;
    Circle rotatedApprox(double angle, const RealPoint& pole) const;
    Circle turned90Degree(int n, const IntegerPoint& pole) const;
    Circle enlarged(double distance) const;
    Circle shrunkKeepingCentre(double distance) const;

    std::string toString(const std::locale& locale) const;

    // Area
    AxisBox boundingBox() const override;
    OctagonBox boundingOctagon() const override;
    bool containsInside(const RealPoint& q) const override;
    bool contains(const Point& p) const override;
    std::vector<RealPoint> floatCorners() const override;
    int dimension() const override { return radius_ != 0 ? 2 : 0; }
    ShapePtr border() const override;
    std::vector<ShapePtr> holes() const override;
    bool isBounded() const override { return true; }
    bool isContainedIn(const FixedSlopeShape& region) const override;
    bool isEmpty() const override { return false; }
    AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const override;
    AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const override;
    std::optional<RealPoint> nearestPoint(const RealPoint& q) const override;
    AreaPtr rotateApprox(double angle, const RealPoint& pole) const override;
    std::vector<ConvexPolygonShapePtr> convexPieces() const override;
    AreaPtr translateBy(const Vector& v) const override;
    AreaPtr turn90Degree(int n, const IntegerPoint& pole) const override;

    // Shape
    double area() const override;
    double borderDistance(const RealPoint& q) const override;
    FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const override;
    ConvexPolygonShapePtr convexHull() const override;
    RealPoint centreOfGravity() const override;
    double circumference() const override;
    bool containsInside(const Point& p) const override;
    bool isOnBorder(const Point& p) const override;
    double distance(const RealPoint& q) const override;
    ShapePtr enlargeOctilinear(double distance) const override;
    bool overlapsCircle(const Circle& other) const override;
    bool overlapsBox(const AxisBox& box) const override;
    bool overlapsOctagon(const OctagonBox& octagon) const override;
    bool overlaps(const Shape& other) const override;
    bool overlapsLineBounded(const LineBoundedShape& shape) const override;
    bool isOutside(const Point& p) const override;
    double centreToBorderDistance() const override { return radius_; }

    // ConvexOutline
    double maxExtent() const override { return 2.0 * radius_; }
    double minExtent() const override { return 2.0 * radius_; }
    ConvexOutlinePtr enlarge(double distance) const override;
    ConvexOutlinePtr shrinkKeepingCentre(double distance) const override;
    std::string toString() const override;

private:
    // Squared floating distance of p from the centre.
    double distanceSquareTo(const RealPoint& p) const;
    double distanceSquareTo(const Point& p) const;
    bool overlapsConvex(const ConvexPolygonShape& shape) const;
    std::shared_ptr<const Circle> sharedCircle() const { return sharedSelf(*this); }

    IntegerPoint centre_;
    std::int32_t radius_;
};

} // namespace marrowick::geometry
