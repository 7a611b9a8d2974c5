#pragma once

#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/SignValue.h"

#include <cstdint>
#include <string>

namespace marrowick::geometry {

// A displacement with two 32-bit components (the difference of two integer
// points). Component arithmetic wraps like 32-bit integers; side and
// projection tests are exact for all 32-bit components.
struct IntegerVector {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IntegerVector() = default;
    constexpr IntegerVector(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    static const IntegerVector ZERO;

    friend constexpr bool operator==(IntegerVector a, IntegerVector b) = default;

    constexpr IntegerVector add(IntegerVector v) const {
        return {IntegerMath::wrapAdd(x, v.x), IntegerMath::wrapAdd(y, v.y)};
    }
    ExactVector add(const ExactVector& v) const;
    Vector add(const Vector& v) const;
    // p + this, with the coordinate-limit check of integer points.
    IntegerPoint addTo(IntegerPoint p) const;
    ExactPoint addTo(const ExactPoint& p) const;

    // Signed angle from the x axis in [-pi, pi].
    double angle() const;
    // Signed angle from this vector to v.
    double angleTo(const Vector& v) const;
    // The real form scaled to len and rounded to integers.
    IntegerVector changeLength(double len) const;
    double cosAngle(const Vector& v) const;

    constexpr bool isDiagonal() const { return IntegerMath::wrapAbs(x) == IntegerMath::wrapAbs(y); }
    constexpr bool isOrthogonal() const { return x == 0 || y == 0; }
    constexpr bool isOctilinear() const { return isOrthogonal() || isDiagonal(); }
    constexpr bool isZero() const { return x == 0 && y == 0; }
    double length() const;

    constexpr IntegerVector mirrorAtXAxis() const { return {x, IntegerMath::wrapNeg(y)}; }
    constexpr IntegerVector mirrorAtYAxis() const { return {IntegerMath::wrapNeg(x), y}; }
    constexpr IntegerVector negate() const { return {IntegerMath::wrapNeg(x), IntegerMath::wrapNeg(y)}; }

    // Sign of the scalar product, exact.
    SignValue projectionSign(IntegerVector v) const {
        std::int64_t a = static_cast<std::int64_t>(x) * v.x;
        std::int64_t b = static_cast<std::int64_t>(y) * v.y;
        // a + b > 0 <=> a > -b; -b cannot overflow as |b| <= 2^62.
        return a > -b ? SignValue::POSITIVE : a < -b ? SignValue::NEGATIVE : SignValue::ZERO;
    }
    SignValue projectionSign(const ExactVector& v) const;
    SignValue projectionSign(const Vector& v) const;

    double scalarProduct(IntegerVector v) const {
        return static_cast<double>(static_cast<__int128>(x) * v.x + static_cast<__int128>(y) * v.y);
    }
    double scalarProduct(const ExactVector& v) const;
    double scalarProduct(const Vector& v) const;

    // LEFT when this lies counter-clockwise of v (cross(v, this) > 0), exact.
    LineSide sideOf(IntegerVector v) const {
        std::int64_t a = static_cast<std::int64_t>(v.x) * y;
        std::int64_t b = static_cast<std::int64_t>(v.y) * x;
        return a > b ? LineSide::LEFT : a < b ? LineSide::RIGHT : LineSide::ON_LINE;
    }
    LineSide sideOf(const ExactVector& v) const;
    LineSide sideOf(const Vector& v) const;

    RealPoint toFloat() const;
    // Reduced by the gcd of the components; the zero vector gives (0, 0).
    IntegerDirection toDirection() const;
    // n quarter turns counter-clockwise.
    IntegerVector turn90Degree(int n) const;
    // x*v.y - y*v.x in 64 bits.
    constexpr std::int64_t determinant(IntegerVector v) const {
        return static_cast<std::int64_t>(x) * v.y - static_cast<std::int64_t>(y) * v.x;
    }

    std::string toString() const;
};

inline constexpr IntegerVector IntegerVector::ZERO{0, 0};

} // namespace marrowick::geometry
