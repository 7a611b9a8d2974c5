#pragma once

#include "router/geometry/BigInteger.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerVector.h"

#include <string>

namespace marrowick::geometry {

// A direction with arbitrary-precision components, for directions from exact
// geometry that do not fit the coordinate range.
class RationalDirection {
public:
    RationalDirection(BigInteger x, BigInteger y) : x_(std::move(x)), y_(std::move(y)) {}
    explicit RationalDirection(IntegerVector v) : x_(v.x), y_(v.y) {}

    const BigInteger& x() const { return x_; }
    const BigInteger& y() const { return y_; }

    double angle() const;
    int compareTo(IntegerDirection other) const;
    int compareTo(const RationalDirection& other) const;
    int compareTo(const Direction& other) const;
    int compareAround(const Direction& y, const Direction& z) const;
    // The exact vector (x, y, 1).
    ExactVector getVector() const;
    bool isDiagonal() const { return x_.abs() == y_.abs(); }
    bool isOrthogonal() const { return x_.isZero() || y_.isZero(); }
    bool isOctilinear() const { return isOrthogonal() || isDiagonal(); }
    IntegerDirection bisector(const Direction& other) const;
    RationalDirection negate() const { return {-x_, -y_}; }
    SignValue projectionSign(const Direction& other) const;
    LineSide sideOf(const Direction& other) const;
    // Not supported: warns and returns the direction itself.
    RationalDirection turn45Degree(int n) const;

    // Component equality; use Direction::equals for the same direction.
    friend bool operator==(const RationalDirection& a, const RationalDirection& b) = default;
    std::string toString() const;

private:
    BigInteger x_, y_;
};

} // namespace marrowick::geometry
