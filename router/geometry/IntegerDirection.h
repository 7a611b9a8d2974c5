#pragma once

#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/SignValue.h"

#include <cstdint>
#include <string>

namespace marrowick::geometry {

// A direction with two 32-bit components, stored as given (not reduced), so
// equal directions may hold proportional components: compare directions with
// compareTo or Direction::equals, never by their components.
struct IntegerDirection {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntegerDirection() = default;
    constexpr IntegerDirection(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    constexpr bool isNull() const { return x == 0 && y == 0; }
    double angle() const;
    // Angular order counter-clockwise from east in [0, 2 pi); the null
    // direction orders like east, as receiver and as argument alike.
    int compareTo(IntegerDirection other) const;
    int compareTo(const RationalDirection& other) const;
    int compareTo(const Direction& other) const;
    // Compares y and z by their angles counted counter-clockwise from this.
    int compareAround(const Direction& y, const Direction& z) const;
    constexpr IntegerVector getVector() const { return {x, y}; }
    constexpr bool isDiagonal() const { return getVector().isDiagonal(); }
    constexpr bool isOrthogonal() const { return x == 0 || y == 0; }
    constexpr bool isOctilinear() const { return isOrthogonal() || isDiagonal(); }
    // Halfway between this and other; opposite directions give (0, 0).
    IntegerDirection bisector(const Direction& other) const;
    constexpr IntegerDirection negate() const { return {IntegerMath::wrapNeg(x), IntegerMath::wrapNeg(y)}; }
    SignValue projectionSign(IntegerDirection other) const { return getVector().projectionSign(other.getVector()); }
    SignValue projectionSign(const Direction& other) const;
    LineSide sideOf(IntegerDirection other) const { return getVector().sideOf(other.getVector()); }
    LineSide sideOf(const Direction& other) const;
    // n steps of 45 degrees counter-clockwise (odd steps are not reduced); a
    // negative n gives the null direction.
    IntegerDirection turn45Degree(int n) const;
    // a.x*b.y - a.y*b.x as a double.
    static double determinant(IntegerDirection a, IntegerDirection b) {
        return static_cast<double>(a.getVector().determinant(b.getVector()));
    }

    // Component equality; use Direction::equals for the same direction.
    friend constexpr bool operator==(IntegerDirection a, IntegerDirection b) = default;
    std::string toString() const;
};

} // namespace marrowick::geometry
