#pragma once

#include "router/geometry/GeometryFwd.h"
#include "router/geometry/LineSide.h"

#include <array>
#include <locale>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace marrowick::geometry {

// A point (also used as a floating vector) with double coordinates, for
// drawing, distances and approximate geometry.
class RealPoint {
public:
    double x = 0.0;
    double y = 0.0;

    constexpr RealPoint() = default;
    constexpr RealPoint(double x, double y) : x(x), y(y) {}
    explicit RealPoint(IntegerPoint p);

    static const RealPoint ZERO;

    friend constexpr bool operator==(const RealPoint& a, const RealPoint& b) = default;

    constexpr RealPoint add(const RealPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr RealPoint difference(const RealPoint& p) const { return {x - p.x, y - p.y}; }
    double length() const;
    constexpr double lengthSquare() const { return x * x + y * y; }
    double distance(const RealPoint& p) const;
    constexpr double distanceSquare(const RealPoint& p) const {
        double dx = x - p.x, dy = y - p.y;
        return dx * dx + dy * dy;
    }
    double weightedDistance(const RealPoint& p, double xFactor, double yFactor) const;
    constexpr RealPoint midpoint(const RealPoint& p) const { return {(x + p.x) * 0.5, (y + p.y) * 0.5}; }
    // This point scaled to length len; the zero vector stays.
    RealPoint changeLength(double len) const;
    // this + d*(p - this)/|p - this|; coincident points warn and give p.
    RealPoint pointTowards(const RealPoint& p, double d) const;
    // (a - this).(b - this).
    constexpr double scalarProduct(const RealPoint& a, const RealPoint& b) const {
        return (a.x - x) * (b.x - x) + (a.y - y) * (b.y - y);
    }
    // LEFT when this lies left of a -> b.
    LineSide sideOf(const RealPoint& a, const RealPoint& b) const {
        return lineSideOf((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x));
    }
    RealPoint rotate(double angle, const RealPoint& pivot) const;
    RealPoint turn90Degree(int n) const;
    RealPoint turn90DegreeAround(int n, const RealPoint& pivot) const;
    // Centre of the circle through this, a and b (slope form; degenerate
    // input gives non-finite values).
    RealPoint circumcentre(const RealPoint& a, const RealPoint& b) const;
    bool isInsideCircumcircle(const RealPoint& p1, const RealPoint& p2, const RealPoint& p3) const;
    bool isInsideBox(const RealPoint& a, const RealPoint& b, double tolerance) const;
    // The two points where lines from this point touch the circle of the given
    // radius about centre; none unless this point lies strictly outside it.
    std::optional<std::array<RealPoint, 2>> tangentPoints(const RealPoint& centre, double radius) const;
    std::optional<RealPoint> leftTangentPoint(const RealPoint& centre, double radius) const;
    std::optional<RealPoint> rightTangentPoint(const RealPoint& centre, double radius) const;
    // Foot of the perpendicular on the line, in doubles.
    RealPoint projectionOnLine(const Line& l) const;

    // floor(v + 0.5) per coordinate (through 64 bits, low 32 bits kept).
    IntegerPoint round() const;
    // Towards zero, saturating, NaN to 0.
    IntegerPoint truncate() const;
    IntegerPoint roundToLeft(const Line& l) const;
    IntegerPoint roundToRight(const Line& l) const;

    AxisBox boundingBox() const;
    static OctagonBox boundingOctagonOf(std::span<const RealPoint> points);

    std::string toString() const;
    std::string toString(const std::locale& locale) const;
};

inline constexpr RealPoint RealPoint::ZERO{};

} // namespace marrowick::geometry
