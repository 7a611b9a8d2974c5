#pragma once

#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace marrowick::geometry {

// The axis-parallel rectangle with integer corners: the bounding box of every
// shape and the cheapest shape for binary operations. A plain value: cheap to
// copy and usable on the stack (search-tree bounds).
//
// A box is empty when its upper bound lies below its lower bound in x or y;
// equal bounds make a legal degenerate box (a segment or a point).
class AxisBox final : public FixedSlopeShape {
public:
    using FixedSlopeShape::containsInside;
    using FixedSlopeShape::isContainedIn;
    using FixedSlopeShape::intersection;
    using FixedSlopeShape::overlaps;
    using FixedSlopeShape::unionWith;
    using FixedSlopeShape::translateBy;

    const AxisBox* asAxisBox() const override { return this; }

    // Lower-left (2^25, 2^25), upper-right (-2^25, -2^25): every real
    // coordinate lies outside it and its union with a box is that box.
    static const AxisBox EMPTY;

    // EMPTY.
    AxisBox();
    // Corners (x1, y1) and (x2, y2) as given, with the coordinate-limit check.
    AxisBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) : ll_(x1, y1), ur_(x2, y2) {}
    AxisBox(IntegerPoint lowerLeft, IntegerPoint upperRight) : ll_(lowerLeft), ur_(upperRight) {}
    AxisBox(const AxisBox&) = default;
    AxisBox& operator=(const AxisBox&) = default;

    IntegerPoint lowerLeft() const { return ll_; }
    IntegerPoint upperRight() const { return ur_; }
    std::int32_t width() const { return IntegerMath::wrapSub(ur_.x, ll_.x); }
    std::int32_t height() const { return IntegerMath::wrapSub(ur_.y, ll_.y); }

    friend bool operator==(const AxisBox& a, const AxisBox& b) { return a.ll_ == b.ll_ && a.ur_ == b.ur_; }

    // EMPTY when the boxes are disjoint; touching boxes give a degenerate box.
    AxisBox intersection(const AxisBox& o) const {
        if (ur_.x < o.ll_.x || o.ur_.x < ll_.x || ur_.y < o.ll_.y || o.ur_.y < ll_.y) return EMPTY;
        return AxisBox(IntegerPoint::unchecked(std::max(ll_.x, o.ll_.x), std::max(ll_.y, o.ll_.y)),
                       IntegerPoint::unchecked(std::min(ur_.x, o.ur_.x), std::min(ur_.y, o.ur_.y)));
    }
    // The interiors overlap.
    bool intersects(const AxisBox& o) const {
        return o.ur_.x > ll_.x && o.ur_.y > ll_.y && ur_.x > o.ll_.x && ur_.y > o.ll_.y;
    }
    // Closed overlap: touching boxes overlap.
    bool overlaps(const AxisBox& o) const {
        return o.ur_.x >= ll_.x && o.ur_.y >= ll_.y && ur_.x >= o.ll_.x && ur_.y >= o.ll_.y;
    }
    // Closed containment; an empty box lies in every box.
    bool isContainedIn(const AxisBox& o) const {
        return isEmpty() || this == &o ||
               (ll_.x >= o.ll_.x && ll_.y >= o.ll_.y && ur_.x <= o.ur_.x && ur_.y <= o.ur_.y);
    }
    // The argument is empty or lies in the interior of this box.
    bool containsStrictly(const AxisBox& o) const {
        return o.isEmpty() || (o.ll_.x > ll_.x && o.ll_.y > ll_.y && o.ur_.x < ur_.x && o.ur_.y < ur_.y);
    }
    // p lies strictly between the bounds.
    bool containsInside(const IntegerPoint& p) const {
        return p.x > ll_.x && p.x < ur_.x && p.y > ll_.y && p.y < ur_.y;
    }
    AxisBox unionWith(const AxisBox& o) const {
        return AxisBox(std::min(ll_.x, o.ll_.x), std::min(ll_.y, o.ll_.y), std::max(ur_.x, o.ur_.x),
                       std::max(ur_.y, o.ur_.y));
    }
    // Every side moved outward by the rounded distance; EMPTY stays EMPTY.
    AxisBox enlarged(double distance) const;
    AxisBox enlargeHorizontally(double distance) const;
    AxisBox enlargeVertically(double distance) const;
    // Each side moved inward by d; an extent below 2d collapses to its middle.
    AxisBox shrinkBy(std::int32_t d) const;
    // Each bound clamped into the argument's range of the same axis.
    AxisBox clampedInto(const AxisBox& o) const;
    AxisBox translateBy(IntegerVector v) const;
    // Gap between the boxes with the axes weighted; 0 when they overlap.
    double weightedDistance(const AxisBox& o, double xFactor, double yFactor) const;
    // The same for boxes given as plain bounds (min x, min y, max x, max y).
    using Bounds = std::array<std::int32_t, 4>;
    static double weightedDistanceOf(const Bounds& a, const Bounds& b, double xFactor, double yFactor);
    // The point of the box nearest q.
    RealPoint nearestPointTo(const RealPoint& q) const;
    RealPoint centre() const;

    // The box as an octagon with diagonal bounds through its corners.
    OctagonBox toOctagon() const {
        using M = IntegerMath;
        return OctagonBox(ll_.x, ll_.y, ur_.x, ur_.y, M::wrapSub(ll_.x, ur_.y), M::wrapSub(ur_.x, ll_.y),
                          M::wrapAdd(ll_.x, ll_.y), M::wrapAdd(ur_.x, ur_.y));
    }
    OctagonBox enlargeAsOctagon(double distance) const { return toOctagon().enlarged(distance); }
    // The box cut into nx x ny sections of at most maxSize, row by row from
    // the bottom; none for maxSize <= 0 or a box without width or height.
    std::vector<AxisBox> sectionBoxes(double maxSize) const;
    // The four pieces of shape outside this box (the cutting box).
    std::array<AxisBox, 4> cutoutPieces(const AxisBox& shape) const;

    // PolygonalShape
    Line borderLine(int i) const override;
    int borderLineCount() const override { return 4; }
    Point corner(int i) const override;
    bool isProperCorner(int i) const override { return true; }

    // Area
    AxisBox boundingBox() const override { return *this; }
    OctagonBox boundingOctagon() const override { return toOctagon(); }
    int dimension() const override;
    bool isBounded() const override { return true; }
    bool isEmpty() const override { return ur_.x < ll_.x || ur_.y < ll_.y; }
    std::optional<RealPoint> nearestPoint(const RealPoint& q) const override;
    AreaPtr translateBy(const Vector& v) const override;
    AreaPtr turn90Degree(int n, const IntegerPoint& pole) const override;
    AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const override;
    AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const override;

    // Shape
    double area() const override;
    double circumference() const override;
    FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const override;
    ShapePtr enlargeOctilinear(double distance) const override;
    bool overlapsBox(const AxisBox& box) const override { return overlaps(box); }
    bool overlapsOctagon(const OctagonBox& octagon) const override;
    bool overlaps(const Shape& other) const override;
    bool overlapsCircle(const Circle& circle) const override;
    double distance(const RealPoint& q) const override;

    // ConvexOutline
    double maxExtent() const override;
    double minExtent() const override;
    ConvexOutlinePtr enlarge(double distance) const override;

    // ConvexPolygonShape
    int borderLineIndex(const Line& line) const override;
    std::vector<ConvexPolygonShapePtr> cutout(const ConvexPolygonShape& cutter) const override;
    std::vector<ConvexPolygonShapePtr> cutoutBox(const AxisBox& shape) const override;
    std::vector<ConvexPolygonShapePtr> cutoutOctagon(const OctagonBox& shape) const override;
    std::vector<ConvexPolygonShapePtr> cutoutLineBounded(const LineBoundedShape& shape) const override;
    std::vector<ConvexPolygonShapePtr> divideIntoSections(double maxSize) const override;
    ConvexPolygonShapePtr intersection(const ConvexPolygonShape& other) const override;
    ConvexPolygonShapePtr intersectionWithBox(const AxisBox& box) const override;
    ConvexPolygonShapePtr intersectionWithOctagon(const OctagonBox& octagon) const override;
    ConvexPolygonShapePtr intersectionWithLineBounded(const LineBoundedShape& shape) const override;
    bool isOrthogonal() const override { return true; }
    bool isOctilinear() const override { return true; }
    ConvexPolygonShapePtr simplify() const override;
    LineBoundedShapePtr toLineBoundedShape() const override;
    ConvexPolygonShapePtr sharedConvex() const override;

    // FixedSlopeShape
    LineSide compareBorderLine(const FixedSlopeShape& other, int i) const override;
    LineSide compareBorderLineWithBox(const AxisBox& box, int i) const override;
    LineSide compareBorderLineWithOctagon(const OctagonBox& octagon, int i) const override;
    bool containsShape(const FixedSlopeShape& other) const override;
    bool isContainedInBox(const AxisBox& box) const override { return isContainedIn(box); }
    bool isContainedInOctagon(const OctagonBox& octagon) const override;
    FixedSlopeShapePtr unionWith(const FixedSlopeShape& other) const override;
    FixedSlopeShapePtr unionWithBox(const AxisBox& box) const override;
    FixedSlopeShapePtr unionWithOctagon(const OctagonBox& octagon) const override;
    FixedSlopeShapePtr sharedFixedSlope() const override { return sharedSelf(*this); }


private:
    IntegerPoint ll_;
    IntegerPoint ur_;
};

inline AxisBox::AxisBox()
    : ll_(IntegerPoint::unchecked(CoordinateLimits::LIMIT, CoordinateLimits::LIMIT)),
      ur_(IntegerPoint::unchecked(-CoordinateLimits::LIMIT, -CoordinateLimits::LIMIT)) {}

inline const AxisBox AxisBox::EMPTY{};

} // namespace marrowick::geometry
