#pragma once

#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/IntegerPoint.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace marrowick::geometry {

// A convex octagon whose border lines are horizontal, vertical or diagonal,
// given by eight integer bounds: x, y, x - y (diff) and x + y (sum). A plain
// value: cheap to copy and usable on the stack (search-tree bounds); binary
// operations between octagons are comparisons of bounds.
//
// Octagons are stored as given; normalize() tightens the bounds and gives
// EMPTY for every empty region. Only EMPTY itself counts as empty.
class OctagonBox final : public FixedSlopeShape {
public:
    using FixedSlopeShape::containsInside;
    using FixedSlopeShape::isContainedIn;
    using FixedSlopeShape::intersection;
    using FixedSlopeShape::overlaps;
    using FixedSlopeShape::unionWith;
    using FixedSlopeShape::translateBy;

    static const OctagonBox EMPTY;

    const OctagonBox* asOctagonBox() const override { return this; }

    // EMPTY.
    OctagonBox();
    OctagonBox(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t minDiff,
               std::int32_t maxDiff, std::int32_t minSum, std::int32_t maxSum)
        : minX_(minX), minY_(minY), maxX_(maxX), maxY_(maxY), minDiff_(minDiff), maxDiff_(maxDiff),
          minSum_(minSum), maxSum_(maxSum) {}
    OctagonBox(const OctagonBox&) = default;
    OctagonBox& operator=(const OctagonBox&) = default;

    std::int32_t minX() const { return minX_; }
    std::int32_t minY() const { return minY_; }
    std::int32_t maxX() const { return maxX_; }
    std::int32_t maxY() const { return maxY_; }
    std::int32_t minDiff() const { return minDiff_; }
    std::int32_t maxDiff() const { return maxDiff_; }
    std::int32_t minSum() const { return minSum_; }
    std::int32_t maxSum() const { return maxSum_; }
    // The bounds in constructor order.
    std::array<std::int32_t, 8> bounds() const {
        return {minX_, minY_, maxX_, maxY_, minDiff_, maxDiff_, minSum_, maxSum_};
    }

    friend bool operator==(const OctagonBox& a, const OctagonBox& b) { return sameBounds(a.bounds(), b.bounds()); }

    // The tightened octagon of the same region; EMPTY when it has no point.
    OctagonBox normalize() const;
    bool isNormalized() const { return normalize() == *this; }

    // The bounds (in constructor order) as plain values, for hot loops that
    // make and drop octagons by the million: an OctagonBox is a shape
    // object, dearer to build and to destroy than its eight numbers.
    using Bounds = std::array<std::int32_t, 8>;
    static constexpr Bounds emptyBounds() {
        constexpr std::int32_t L = CoordinateLimits::LIMIT;
        return {L, L, -L, -L, L, -L, L, -L};
    }
    // Equal bounds, compared bound by bound (an array comparison becomes a
    // library call).
    static bool sameBounds(const Bounds& a, const Bounds& b) {
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3] && a[4] == b[4] && a[5] == b[5] &&
               a[6] == b[6] && a[7] == b[7];
    }
    // Whether these are EMPTY's bounds.
    static bool isEmptyBounds(const Bounds& b) { return sameBounds(b, emptyBounds()); }
    // normalize() of the octagon with these bounds.
    static Bounds normalizedBounds(const Bounds& b);
    // dimension() and area() of the octagon with these bounds.
    static int dimensionOf(const Bounds& b);
    static double areaOf(const Bounds& b);

    // Bound comparisons, closed: a necessary condition for a common point.
    bool overlaps(const OctagonBox& o) const {
        return std::max(minX_, o.minX_) <= std::min(maxX_, o.maxX_) &&
               std::max(minY_, o.minY_) <= std::min(maxY_, o.maxY_) &&
               std::max(minSum_, o.minSum_) <= std::min(maxSum_, o.maxSum_) &&
               std::max(minDiff_, o.minDiff_) <= std::min(maxDiff_, o.maxDiff_);
    }
    // The common region, normalised.
    OctagonBox intersection(const OctagonBox& o) const {
        return OctagonBox(std::max(minX_, o.minX_), std::max(minY_, o.minY_), std::min(maxX_, o.maxX_),
                          std::min(maxY_, o.maxY_), std::max(minDiff_, o.minDiff_), std::min(maxDiff_, o.maxDiff_),
                          std::max(minSum_, o.minSum_), std::min(maxSum_, o.maxSum_))
            .normalize();
    }
    // The smallest octagon of both; not normalised.
    OctagonBox unionWith(const OctagonBox& o) const {
        return OctagonBox(std::min(minX_, o.minX_), std::min(minY_, o.minY_), std::max(maxX_, o.maxX_),
                          std::max(maxY_, o.maxY_), std::min(minDiff_, o.minDiff_), std::max(maxDiff_, o.maxDiff_),
                          std::min(minSum_, o.minSum_), std::max(maxSum_, o.maxSum_));
    }
    // Closed containment in o, bound by bound.
    bool isContainedInOctagon(const OctagonBox& o) const override {
        return minX_ >= o.minX_ && minY_ >= o.minY_ && o.maxX_ >= maxX_ && o.maxY_ >= maxY_ &&
               minSum_ >= o.minSum_ && minDiff_ >= o.minDiff_ && o.maxDiff_ >= maxDiff_ && o.maxSum_ >= maxSum_;
    }
    // Every bound moved outward: the axis bounds by the rounded distance, the
    // diagonal ones by the rounded distance times sqrt 2; normalised.
    OctagonBox enlarged(double distance) const;
    OctagonBox translateBy(IntegerVector v) const;

    // The border coordinates on a horizontal (vertical) line.
    std::int32_t leftXAt(std::int32_t y) const;
    std::int32_t rightXAt(std::int32_t y) const;
    std::int32_t bottomYAt(std::int32_t x) const;
    std::int32_t topYAt(std::int32_t x) const;
    // Signed excess of (x, y) over border line i: LEFT (negative) inside,
    // RIGHT outside, ON_LINE on it.
    LineSide sideOfBorderLine(std::int32_t x, std::int32_t y, int i) const;
    // The Line view of q against border line i with a tolerance.
    LineSide borderLineSideApprox(int i, const RealPoint& q, double tolerance) const;

    std::int32_t cornerX(int i) const;
    std::int32_t cornerY(int i) const;
    IntegerPoint integerCorner(int i) const;
    // The border points reached from p (not outside) in the eight compass
    // directions, the count nearest ones, nearest first.
    std::vector<IntegerPoint> compassBorderPoints(const IntegerPoint& p, int count) const;
    // The box of the orthogonal bounds.
    AxisBox toAxisBox() const;

    // PolygonalShape
    Line borderLine(int i) const override;
    int borderLineCount() const override { return 8; }
    Point corner(int i) const override;
    bool isProperCorner(int i) const override { return true; }

    // Area
    AxisBox boundingBox() const override;
    OctagonBox boundingOctagon() const override { return *this; }
    int dimension() const override;
    bool isBounded() const override { return true; }
    bool isEmpty() const override { return *this == EMPTY; }
    AreaPtr translateBy(const Vector& v) const override;

    // Shape
    double area() const override;
    FixedSlopeShapePtr boundingShape(const BoundingScheme& scheme) const override;
    ShapePtr enlargeOctilinear(double distance) const override;
    bool overlapsBox(const AxisBox& box) const override;
    bool overlapsOctagon(const OctagonBox& octagon) const override { return overlaps(octagon); }
    bool overlaps(const Shape& other) const override;
    bool overlapsCircle(const Circle& circle) const override;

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
    // The eight pieces of shape outside this octagon (EMPTY where none).
    std::array<OctagonBox, 8> cutoutPieces(const OctagonBox& shape) const;
    ConvexPolygonShapePtr intersection(const ConvexPolygonShape& other) const override;
    ConvexPolygonShapePtr intersectionWithBox(const AxisBox& box) const override;
    ConvexPolygonShapePtr intersectionWithOctagon(const OctagonBox& octagon) const override;
    ConvexPolygonShapePtr intersectionWithLineBounded(const LineBoundedShape& shape) const override;
    bool isOrthogonal() const override;
    bool isOctilinear() const override { return true; }
    ConvexPolygonShapePtr simplify() const override;
    LineBoundedShapePtr toLineBoundedShape() const override;
    ConvexPolygonShapePtr sharedConvex() const override;

    // FixedSlopeShape
    LineSide compareBorderLine(const FixedSlopeShape& other, int i) const override;
    LineSide compareBorderLineWithBox(const AxisBox& box, int i) const override;
    LineSide compareBorderLineWithOctagon(const OctagonBox& octagon, int i) const override;
    bool containsShape(const FixedSlopeShape& other) const override;
    bool isContainedInBox(const AxisBox& box) const override;
    FixedSlopeShapePtr unionWith(const FixedSlopeShape& other) const override;
    FixedSlopeShapePtr unionWithBox(const AxisBox& box) const override;
    FixedSlopeShapePtr unionWithOctagon(const OctagonBox& octagon) const override;
    FixedSlopeShapePtr sharedFixedSlope() const override { return sharedSelf(*this); }


private:
    std::int32_t minX_, minY_, maxX_, maxY_, minDiff_, maxDiff_, minSum_, maxSum_;
};

inline OctagonBox::OctagonBox()
    : OctagonBox(CoordinateLimits::LIMIT, CoordinateLimits::LIMIT, -CoordinateLimits::LIMIT, -CoordinateLimits::LIMIT,
                 CoordinateLimits::LIMIT, -CoordinateLimits::LIMIT, CoordinateLimits::LIMIT, -CoordinateLimits::LIMIT) {}

inline const OctagonBox OctagonBox::EMPTY{};

} // namespace marrowick::geometry
