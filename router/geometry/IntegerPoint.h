#pragma once

#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/LineSide.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace marrowick::geometry {

// Reports a point beyond the coordinate limit (one warning line).
void reportCoordinateLimit(std::int64_t x, std::int64_t y);

// A board point with two 32-bit coordinates. Construction from coordinates
// warns once when |x| or |y| exceeds the coordinate limit and keeps the values.
struct IntegerPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntegerPoint() = default;
    constexpr IntegerPoint(std::int32_t x, std::int32_t y) : x(x), y(y) {
        if (!std::is_constant_evaluated() && (beyondLimit(x) || beyondLimit(y))) reportCoordinateLimit(x, y);
    }
    // Without the limit check, for callers that have already checked.
    static constexpr IntegerPoint unchecked(std::int32_t x, std::int32_t y) {
        IntegerPoint p;
        p.x = x;
        p.y = y;
        return p;
    }

    static const IntegerPoint ZERO;

    friend constexpr bool operator==(IntegerPoint a, IntegerPoint b) { return a.x == b.x && a.y == b.y; }

    // Ascending x, then y.
    constexpr int compareX(IntegerPoint p) const { return x > p.x ? 1 : x < p.x ? -1 : 0; }
    constexpr int compareY(IntegerPoint p) const { return y > p.y ? 1 : y < p.y ? -1 : 0; }
    constexpr int compareTo(IntegerPoint p) const {
        int c = compareX(p);
        return c != 0 ? c : compareY(p);
    }

    // this - p with 32-bit subtraction.
    constexpr IntegerVector differenceBy(IntegerPoint p) const {
        return {IntegerMath::wrapSub(x, p.x), IntegerMath::wrapSub(y, p.y)};
    }
    constexpr IntegerVector difference(IntegerPoint p) const { return differenceBy(p); }
    Vector difference(const ExactPoint& p) const;
    Vector difference(const Point& p) const;

    double distance(IntegerPoint p) const;
    double distanceSquare(IntegerPoint p) const;
    // x*p.y - y*p.x in 64 bits.
    constexpr std::int64_t determinant(IntegerPoint p) const {
        return static_cast<std::int64_t>(x) * p.y - static_cast<std::int64_t>(y) * p.x;
    }
    // cross(c - b, this - b): positive when this lies left of b -> c. Exact
    // products; the result converted to double.
    double signedArea(IntegerPoint b, IntegerPoint c) const;

    // LEFT when this lies left of the directed line a -> b, exact for all
    // 32-bit coordinates.
    LineSide sideOf(IntegerPoint a, IntegerPoint b) const {
        std::int64_t ux = static_cast<std::int64_t>(b.x) - a.x, uy = static_cast<std::int64_t>(b.y) - a.y;
        std::int64_t vx = static_cast<std::int64_t>(x) - a.x, vy = static_cast<std::int64_t>(y) - a.y;
        __int128 cross = static_cast<__int128>(ux) * vy - static_cast<__int128>(uy) * vx;
        return lineSideOfSign(cross);
    }
    LineSide sideOf(const Line& l) const;
    LineSide sideOf(const Point& a, const Point& b) const;

    // Corner of a two-segment 45-degree path to `to`; none when the points
    // already lie on one octilinear line.
    std::optional<IntegerPoint> octilinearCorner(IntegerPoint to, bool right) const;
    // Nearest point on the horizontal, vertical and diagonal lines through other.
    IntegerPoint octilinearProjection(IntegerPoint other) const;
    std::optional<IntegerPoint> orthogonalCorner(IntegerPoint to, bool right) const;
    IntegerPoint orthogonalProjection(IntegerPoint other) const;

    bool isInside(const AxisBox& box) const;
    constexpr bool isInfinite() const { return false; }
    IntegerPoint mirrorAtXAxis(IntegerPoint centre) const;
    IntegerPoint mirrorAtYAxis(IntegerPoint centre) const;
    Point mirrorAtXAxis(const Point& centre) const;
    Point mirrorAtYAxis(const Point& centre) const;
    // The direction from this point towards the line, perpendicular to it; the
    // null direction when the point lies on the line.
    Direction perpendicularDirectionTo(const Line& l) const;
    // The exact foot of the perpendicular on l.
    Point projectionOnLine(const Line& l) const;

    AxisBox boundingBox() const;
    OctagonBox boundingOctagon() const;
    RealPoint toFloat() const;

    IntegerPoint translateBy(IntegerVector v) const {
        return {IntegerMath::wrapAdd(x, v.x), IntegerMath::wrapAdd(y, v.y)};
    }
    ExactPoint translateBy(const ExactVector& v) const;
    Point translateBy(const Vector& v) const;
    // pivot + (this - pivot) turned by n quarter turns counter-clockwise.
    IntegerPoint turn90Degree(int n, IntegerPoint pivot) const;
    Point turn90Degree(int n, const Point& pivot) const;

    std::string toString() const;

private:
    static constexpr bool beyondLimit(std::int32_t v) {
        return v > CoordinateLimits::LIMIT || (v < -CoordinateLimits::LIMIT && v != INT32_MIN);
    }
};

inline constexpr IntegerPoint IntegerPoint::ZERO{};

} // namespace marrowick::geometry
