#pragma once

#include "router/geometry/RealPoint.h"

#include <optional>
#include <string>
#include <vector>

namespace marrowick::geometry {

// The double-precision segment a -> b, for approximate geometry.
class RealLine {
public:
    RealPoint a;
    RealPoint b;

    constexpr RealLine() = default;
    constexpr RealLine(const RealPoint& a, const RealPoint& b) : a(a), b(b) {}

    friend constexpr bool operator==(const RealLine& l1, const RealLine& l2) = default;

    // other, reversed when other.b and this.b lie on different sides of the
    // line from this.a to other.a.
    RealLine alignedLike(const RealLine& other) const;
    // n consecutive pieces of equal length; 0 gives none, 1 this line.
    std::vector<RealLine> split(int n) const;
    // The crossing of the infinite lines; none when parallel.
    std::optional<RealPoint> intersection(const RealLine& other) const;
    RealPoint nearestPoint(const RealPoint& p) const;
    constexpr RealLine opposite() const { return {b, a}; }
    RealPoint midpoint() const { return a.midpoint(b); }
    RealPoint projection(const RealPoint& p) const;
    double segmentDistance(const RealPoint& p) const;
    // The part of other between the perpendiculars through this line's ends.
    std::optional<RealLine> projectedPart(const RealLine& other) const;
    // The part of this line between the perpendiculars through other's ends.
    std::optional<RealLine> clippedPart(const RealLine& other) const;
    RealLine shorten(double d) const;
    // Positive when p lies right of a -> b.
    double lineDistance(const RealPoint& p) const;
    RealLine translate(double d) const;

    std::string toString() const;
};

} // namespace marrowick::geometry
