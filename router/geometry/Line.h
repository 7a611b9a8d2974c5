#pragma once

#include "router/geometry/Direction.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerDirection.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace marrowick::geometry {

// The infinite directed line through two integer points a -> b. Side tests
// and intersections are exact, with fast integer paths.
//
// Side convention: sideOf(point) answers where the line lies seen from the
// point, the negation of the point's own test: LEFT means the point lies to
// the right of a -> b, i.e. outside a counter-clockwise border line.
class Line {
public:
    Line() = default;
    Line(IntegerPoint a, IntegerPoint b) : a_(a), b_(b) {}
    Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
        : a_(x1, y1), b_(x2, y2) {}
    // b = a + d's vector; d becomes the cached direction.
    Line(IntegerPoint a, const Direction& d);
    // Ends that are not integer points are reported and rounded to the grid.
    static Line fromPoints(const Point& a, const Point& b);
    // (a, a + d's vector) without setting the cached direction.
    static Line fromPointAndDirection(IntegerPoint a, const Direction& d);

    Line(const Line& other) noexcept
        : a_(other.a_), b_(other.b_), cache_(other.cache_.load(std::memory_order_relaxed)) {}
    Line& operator=(const Line& other) noexcept {
        a_ = other.a_;
        b_ = other.b_;
        cache_.store(other.cache_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }

    IntegerPoint a() const { return a_; }
    IntegerPoint b() const { return b_; }
    // b - a, exact in 64 bits.
    std::int64_t dx() const { return static_cast<std::int64_t>(b_.x) - a_.x; }
    std::int64_t dy() const { return static_cast<std::int64_t>(b_.y) - a_.y; }

    // The angular order of the direction vectors (as Direction::compareTo).
    int compareTo(const Line& other) const;
    double cosAngle(const Line& other) const;
    // The gcd-reduced direction of b - a, cached.
    IntegerDirection direction() const;
    // Crossing with the horizontal at y; a horizontal line warns and gives 0.
    double xAt(double y) const;
    double yAt(double x) const;
    // The exact intersection: an integer point when it lies on the grid within
    // the coordinate limit, else an exact point (z = 0 for parallel lines).
    Point intersection(const Line& other) const;
    // By Cramer's rule in doubles; (2147483647, 2147483647) when parallel.
    RealPoint intersectionApprox(const Line& other) const;
    bool isDiagonal() const;
    bool isOctilinear() const;
    bool isOrthogonal() const;
    // Both defining points of other lie on this line; orientation ignored.
    bool isCollinear(const Line& other) const;
    // No corner of the shape lies left of a -> b.
    bool hasShapeOnRight(const PolygonalShape& shape) const;
    bool hasShapeOnLeft(const PolygonalShape& shape) const;
    bool isParallel(const Line& other) const;
    bool isPerpendicular(const Line& other) const;
    // The line through the mirrored ends, mirror of b first.
    Line mirrorAtXAxis(const Point& centre) const;
    Line mirrorAtYAxis(const Point& centre) const;
    Line opposite() const { return Line(b_, a_); }
    bool overlaps(const Line& other) const { return isCollinear(other); }
    // Perpendicular to the line, from p towards it; none when p lies on it.
    std::optional<Direction> perpendicularDirectionFrom(const Point& p) const;
    Point projectionOf(const Point& p) const;

    // Tolerance test on the value (b.y - a.y)(p.x - a.x) - (b.x - a.x)(p.y - a.y).
    LineSide sideOf(const RealPoint& p, double tolerance) const;
    LineSide sideOf(const RealPoint& p) const { return sideOf(p, 0.0); }
    // Exact.
    LineSide sideOf(IntegerPoint p) const { return negate(p.sideOf(a_, b_)); }
    LineSide sideOf(const ExactPoint& p) const;
    LineSide sideOf(const Point& p) const;
    // The side of the meeting point of l1 and l2, in this line's view; exact,
    // without building the point while the products fit 128 bits.
    LineSide sideOfIntersection(const Line& l1, const Line& l2) const;
    // Positive when p lies right of a -> b.
    double signedDistance(const RealPoint& p) const;
    // The parallel integer line moved about distance to the left.
    Line translate(double distance) const;
    Line translateBy(const Vector& v) const;
    Line translateBy(IntegerVector v) const;
    Line turn90Degree(int n, const Point& pivot) const;

    // Same line: other.a lies on this line and the directions are equal.
    static bool sameLine(const Line& l1, const Line& l2);
    friend bool operator==(const Line& l1, const Line& l2) { return sameLine(l1, l2); }

    std::string toString() const;

private:
    static constexpr std::uint64_t kNoDirection = ~std::uint64_t{0};
    static constexpr std::uint64_t pack(IntegerDirection d) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(d.x)) << 32) |
               static_cast<std::uint32_t>(d.y);
    }

    IntegerPoint a_;
    IntegerPoint b_;
    // The direction, published once computed (values are self-contained, so a
    // race only computes the same value twice).
    mutable std::atomic<std::uint64_t> cache_{kNoDirection};
};

} // namespace marrowick::geometry
