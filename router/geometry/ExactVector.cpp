/*
 * Calculates with vectors whose two components share one big-integer denominator. Sums, side
 * tests, projection signs and directions stay exact, while lengths, angles and scalar products go
 * through toFloat and carry rounding. Overloads that take a Vector pick the integer or the exact
 * form and forward to the matching overload. No method changes its receiver; each returns a new
 * value.
 */
#include "router/geometry/ExactVector.h"

#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TupleText.h"
#include "router/geometry/Vector.h"

#include <cmath>

namespace marrowick::geometry {

ExactVector::ExactVector(BigInteger x, BigInteger y, BigInteger z)
    : x_(std::move(x)), y_(std::move(y)), z_(std::move(z)) {
    // Negating all three keeps the value: (1, 2, -3) becomes (-1, -2, 3). sideOf and
    // projectionSign leave the denominators out of their products and would report the opposite
    // sign without this.
    if (z_.signum() < 0) {
        x_ = -x_;
        y_ = -y_;
        z_ = -z_;
    }
}

bool operator==(const ExactVector& a, const ExactVector& b) {
    return IntegerMath::crossDifference(a.x_, a.z_, b.x_, b.z_).isZero() &&
           IntegerMath::crossDifference(a.y_, a.z_, b.y_, b.z_).isZero();
}

// Scales v to this denominator: (1, 1, 2) plus (3, 0) gives (7, 1, 2), that is 0.5 + 3 = 3.5 in x.
ExactVector ExactVector::add(IntegerVector v) const {
    return {x_ + BigInteger(v.x) * z_, y_ + BigInteger(v.y) * z_, z_};
}

ExactVector ExactVector::add(const ExactVector& v) const {
    ExactTriple sum = IntegerMath::addHomogeneous({x_, y_, z_}, {v.x_, v.y_, v.z_});
    return {std::move(sum[0]), std::move(sum[1]), std::move(sum[2])};
}

Vector ExactVector::add(const Vector& v) const {
    // A Vector holds one of two forms, so a null asInteger means that asExact can be dereferenced.
    // The other Vector overloads rely on the same rule.
    if (const IntegerVector* iv = v.asInteger()) return add(*iv);
    return add(*v.asExact());
}

ExactPoint ExactVector::addTo(IntegerPoint p) const {
    // z_ is passed on unchanged and is never negative, so the ExactPoint constructor does not
    // throw here.
    return {x_ + BigInteger(p.x) * z_, y_ + BigInteger(p.y) * z_, z_};
}

ExactPoint ExactVector::addTo(const ExactPoint& p) const {
    ExactTriple sum = IntegerMath::addHomogeneous({x_, y_, z_}, {p.x(), p.y(), p.z()});
    return {std::move(sum[0]), std::move(sum[1]), std::move(sum[2])};
}

// acos yields only 0 to pi, so the exact side test supplies the sign: (0, -1) gives pi / 2 and
// then -pi / 2. A zero vector divides 0 by 0 and gives NaN.
double ExactVector::angle() const {
    double a = std::acos(scalarProduct(IntegerVector{1, 0}) / length());
    return geometry::negate(sideOf(IntegerVector{1, 0})) == LineSide::LEFT ? -a : a;
}

// The angle is counted from this vector to v, counter-clockwise positive. From (0, 1) to (1, 0)
// this vector lies left of v, so the result is -pi / 2.
double ExactVector::angleTo(const Vector& v) const {
    double a = std::acos(cosAngle(v));
    return sideOf(v) == LineSide::LEFT ? -a : a;
}

ExactVector ExactVector::changeLength(double) const {
    Diagnostics::line("ExactVector.changeLength: not supported for exact vectors");
    return *this;
}

double ExactVector::cosAngle(const Vector& v) const { return scalarProduct(v) / (length() * v.length()); }

double ExactVector::length() const {
    RealPoint p = toFloat();
    return std::sqrt(p.x * p.x + p.y * p.y);
}

SignValue ExactVector::projectionSign(IntegerVector v) const { return projectionSign(ExactVector(v)); }

SignValue ExactVector::projectionSign(const ExactVector& v) const {
    // The positive denominators do not change the sign.
    return signValueOfSign((x_ * v.x_ + y_ * v.y_).signum());
}

SignValue ExactVector::projectionSign(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return projectionSign(*iv);
    return projectionSign(*v.asExact());
}

double ExactVector::scalarProduct(IntegerVector v) const {
    RealPoint p = toFloat();
    return p.x * v.x + p.y * v.y;
}

double ExactVector::scalarProduct(const ExactVector& v) const {
    RealPoint p = toFloat(), q = v.toFloat();
    return p.x * q.x + p.y * q.y;
}

double ExactVector::scalarProduct(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return scalarProduct(*iv);
    return scalarProduct(*v.asExact());
}

LineSide ExactVector::sideOf(IntegerVector v) const { return sideOf(ExactVector(v)); }

// The sign of cross(v, this), so LEFT means that this vector lies left of v, not the reverse. With
// v = (1, 0) and this = (0, 1) the product is 1.
LineSide ExactVector::sideOf(const ExactVector& v) const {
    return lineSideOfSign((v.x_ * y_ - v.y_ * x_).signum());
}

LineSide ExactVector::sideOf(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return sideOf(*iv);
    return sideOf(*v.asExact());
}

RealPoint ExactVector::toFloat() const {
    double z = z_.toDouble();
    return {x_.toDouble() / z, y_.toDouble() / z};
}

Direction ExactVector::toDirection() const {
    // The denominator is left out because a positive scale does not change a direction: (6, -4, 5)
    // has gcd 2 and gives (3, -2).
    BigInteger g = BigInteger::gcd(x_, y_);
    // Only the zero vector has gcd 0; it returns the null direction before the divisions.
    if (g.isZero()) return IntegerDirection{};
    BigInteger dx = x_ / g, dy = y_ / g;
    if (dx.abs() <= CoordinateLimits::LIMIT_BIG && dy.abs() <= CoordinateLimits::LIMIT_BIG)
        return IntegerDirection{dx.toInt32(), dy.toInt32()};
    return RationalDirection{std::move(dx), std::move(dy)};
}

ExactVector ExactVector::turn90Degree(int n) const {
    // Adding 4 brings negative remainders into 0 to 3: n = -1 becomes 3 and turns (1, 0) clockwise
    // to (0, -1).
    switch (((n % 4) + 4) % 4) {
    case 1: return {-y_, x_, z_};
    case 2: return {-x_, -y_, z_};
    case 3: return {y_, -x_, z_};
    default: return *this;
    }
}

std::string ExactVector::toString() const {
    return tupleText({x_.toString(), y_.toString(), z_.toString()});
}

} // namespace marrowick::geometry
