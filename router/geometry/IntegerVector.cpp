/*
 * Implements displacements with 32-bit components: lengths, angles, scaling, turns and reduction
 * to a direction. Calls with a general Vector use the integer overload when asInteger answers and
 * the exact form otherwise; calls with an ExactVector convert this vector or hand the work to the
 * argument. Angles combine a floating arc cosine for the size with an exact side test for the
 * sign.
 */
#include "router/geometry/IntegerVector.h"

#include "router/geometry/Direction.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TupleText.h"
#include "router/geometry/Vector.h"

#include <cmath>

namespace marrowick::geometry {

ExactVector IntegerVector::add(const ExactVector& v) const { return v.add(*this); }

Vector IntegerVector::add(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return add(*iv);
    return add(*v.asExact());
}

IntegerPoint IntegerVector::addTo(IntegerPoint p) const {
    return {IntegerMath::wrapAdd(p.x, x), IntegerMath::wrapAdd(p.y, y)};
}

ExactPoint IntegerVector::addTo(const ExactPoint& p) const { return p.translateBy(*this); }

// The arc cosine only covers 0 to pi, so the side supplies the sign: (0, -5) lies clockwise of the
// x axis and gives -pi/2. The zero vector divides 0 by 0 and yields NaN.
double IntegerVector::angle() const {
    double a = std::acos(scalarProduct(IntegerVector{1, 0}) / length());
    return geometry::negate(sideOf(IntegerVector{1, 0})) == LineSide::LEFT ? -a : a;
}

// Negative when v is reached by turning clockwise: from (0, 1) to (1, 0) the angle is -pi/2.
double IntegerVector::angleTo(const Vector& v) const {
    double a = std::acos(cosAngle(v));
    return sideOf(v) == LineSide::LEFT ? -a : a;
}

// The length is only approximate after rounding, and components outside 32 bits wrap instead of
// saturating.
IntegerVector IntegerVector::changeLength(double len) const {
    RealPoint scaled = toFloat().changeLength(len);
    return {IntegerMath::roundViaLong(scaled.x), IntegerMath::roundViaLong(scaled.y)};
}

double IntegerVector::cosAngle(const Vector& v) const { return scalarProduct(v) / (length() * v.length()); }

double IntegerVector::length() const {
    double dx = x, dy = y;
    return std::sqrt(dx * dx + dy * dy);
}

SignValue IntegerVector::projectionSign(const ExactVector& v) const { return ExactVector(*this).projectionSign(v); }

SignValue IntegerVector::projectionSign(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return projectionSign(*iv);
    return projectionSign(*v.asExact());
}

double IntegerVector::scalarProduct(const ExactVector& v) const { return ExactVector(*this).scalarProduct(v); }

double IntegerVector::scalarProduct(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return scalarProduct(*iv);
    return scalarProduct(*v.asExact());
}

LineSide IntegerVector::sideOf(const ExactVector& v) const { return ExactVector(*this).sideOf(v); }

LineSide IntegerVector::sideOf(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return sideOf(*iv);
    return sideOf(*v.asExact());
}

RealPoint IntegerVector::toFloat() const { return {static_cast<double>(x), static_cast<double>(y)}; }

IntegerDirection IntegerVector::toDirection() const {
    std::uint32_t g = IntegerMath::gcd(static_cast<std::uint32_t>(IntegerMath::wrapAbs(x)),
                                       static_cast<std::uint32_t>(IntegerMath::wrapAbs(y)));
    // A gcd of 0 means the zero vector, which must not reach the division; 1 means the components
    // are already coprime. (6, -4) has gcd 2 and becomes (3, -2), keeping its signs.
    if (g <= 1) return {x, y};
    // Divide in 64 bits: the gcd may be 2^31.
    return {IntegerMath::wrap(static_cast<std::int64_t>(x) / static_cast<std::int64_t>(g)),
            IntegerMath::wrap(static_cast<std::int64_t>(y) / static_cast<std::int64_t>(g))};
}

IntegerVector IntegerVector::turn90Degree(int n) const {
    // The remainder of a negative n is negative in C++, so adding 4 brings it into 0 to 3: n = -1
    // becomes 3, one clockwise turn.
    switch (((n % 4) + 4) % 4) {
    case 1: return {IntegerMath::wrapNeg(y), x};
    case 2: return {IntegerMath::wrapNeg(x), IntegerMath::wrapNeg(y)};
    case 3: return {y, IntegerMath::wrapNeg(x)};
    default: return *this;
    }
}

std::string IntegerVector::toString() const {
    return tupleText({std::to_string(x), std::to_string(y)});
}

} // namespace marrowick::geometry
