/*
 * Computes with points held as three big integers, x and y over a shared denominator z, and leaves
 * exact arithmetic only in toFloat. Comparisons multiply across denominators instead of dividing,
 * which keeps the order only because z is never negative; the constructor throws when that rule is
 * broken. Moves and turns pass through ExactVector: difference gives a vector, and its addTo leads
 * back to a point.
 */
#include "router/geometry/ExactPoint.h"

#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/ExactSide.h"
#include "router/geometry/ExactVector.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TupleText.h"

#include <stdexcept>

namespace marrowick::geometry {

ExactPoint::ExactPoint(BigInteger x, BigInteger y, BigInteger z)
    : x_(std::move(x)), y_(std::move(y)), z_(std::move(z)) {
    if (z_.signum() < 0) throw std::invalid_argument("ExactPoint: negative denominator " + z_.toString());
}

bool operator==(const ExactPoint& a, const ExactPoint& b) {
    // Zero denominators stay out of the fraction comparison below. By cross products (1, 0, 0)
    // equals (5, 0, 0), since both differences are 0, but not (1, 0, 1).
    if (a.z_.isZero() || b.z_.isZero())
        return IntegerMath::crossDifference(a.x_, a.z_, b.x_, b.z_).isZero() &&
               IntegerMath::crossDifference(a.y_, a.z_, b.y_, b.z_).isZero();
    return a.compareX(b) == 0 && a.compareY(b) == 0;
}

// Multiplying p by z avoids a division: for x = 7, z = 2 and p.x = 3 it compares 7 with 6 and
// gives a positive result. With z = 0 the sign of x alone decides.
int ExactPoint::compareX(IntegerPoint p) const { return x_.compare(BigInteger(p.x) * z_); }
int ExactPoint::compareY(IntegerPoint p) const { return y_.compare(BigInteger(p.y) * z_); }

// x1/z1 against x2/z2 without products beyond 127 bits (z >= 0).
int ExactPoint::compareX(const ExactPoint& p) const {
    if (z_.isZero() || p.z_.isZero()) return (x_ * p.z_).compare(p.x_ * z_);
    return BigInteger::compareFractions(x_, z_, p.x_, p.z_);
}

int ExactPoint::compareY(const ExactPoint& p) const {
    if (z_.isZero() || p.z_.isZero()) return (y_ * p.z_).compare(p.y_ * z_);
    return BigInteger::compareFractions(y_, z_, p.y_, p.z_);
}

// The denominator stays as it is: (7, 3, 2) minus (1, 1) gives (5, 1, 2), which is (2.5, 0.5).
ExactVector ExactPoint::difference(IntegerPoint p) const {
    return {x_ - BigInteger(p.x) * z_, y_ - BigInteger(p.y) * z_, z_};
}

ExactVector ExactPoint::difference(const ExactPoint& p) const {
    ExactTriple d = IntegerMath::addHomogeneous({x_, y_, z_}, {-p.x_, -p.y_, p.z_});
    return {std::move(d[0]), std::move(d[1]), std::move(d[2])};
}

// Brings 2 * cy - y onto the common denominator z * c.z. For (3, 1, 2) and centre (0, 2), y
// becomes 2 * 2 * 2 - 1 = 7 over 2, so 0.5 is mirrored to 3.5.
ExactPoint ExactPoint::mirrorAtXAxis(const Point& centre) const {
    ExactPoint c = centre.toExact();
    return {x_ * c.z_, BigInteger(2) * c.y_ * z_ - y_ * c.z_, z_ * c.z_};
}

ExactPoint ExactPoint::mirrorAtYAxis(const Point& centre) const {
    ExactPoint c = centre.toExact();
    return {BigInteger(2) * c.x_ * z_ - x_ * c.z_, y_ * c.z_, z_ * c.z_};
}

Point ExactPoint::projectionOnLine(const Line& l) const {
    const IntegerPoint a = l.a(), b = l.b();
    const BigInteger vx = BigInteger(l.dx()), vy = BigInteger(l.dy());
    const BigInteger d = BigInteger(a.determinant(b));
    BigInteger X = vx * vx * x_ + vx * vy * y_ + d * vy * z_;
    BigInteger Y = vx * vy * x_ + vy * vy * y_ - d * vx * z_;
    BigInteger Z = (vx * vx + vy * vy) * z_;
    if (Z.signum() < 0) {
        X = -X;
        Y = -Y;
        Z = -Z;
    }
    // Z is 0 for a point at infinity or a line with equal end points, so it is tested before the
    // remainders divide by it. On the line through (0, 1) and (1, 1), the point (6, 14, 2) gives
    // (6, 2, 2) and becomes the integer point (3, 1).
    if (!Z.isZero() && (X % Z).isZero() && (Y % Z).isZero()) {
        BigInteger qx = X / Z, qy = Y / Z;
        // The bound is checked before toInt32, so larger quotients stay exact points.
        if (qx.abs() <= CoordinateLimits::LIMIT_BIG && qy.abs() <= CoordinateLimits::LIMIT_BIG)
            return IntegerPoint(qx.toInt32(), qy.toInt32());
    }
    return ExactPoint(std::move(X), std::move(Y), std::move(Z));
}

LineSide ExactPoint::sideOf(IntegerPoint a, IntegerPoint b) const {
    // Widened first, because the difference of two 32-bit coordinates may need 33 bits.
    const std::int64_t ux = static_cast<std::int64_t>(b.x) - a.x, uy = static_cast<std::int64_t>(b.y) - a.y;
    if (x_.isInline() && y_.isInline() && z_.isInline()) {
        // The 128-bit attempt yields no value on overflow; control then falls through to the big
        // integers, which give the same sign.
        if (auto sign = exact::crossSign(a.x, a.y, ux, uy, x_.inlineValue(), y_.inlineValue(), z_.inlineValue()))
            return lineSideOfSign(*sign);
    }
    // cross(b - a, this - a) scaled by z >= 0.
    const BigInteger vx = x_ - BigInteger(a.x) * z_, vy = y_ - BigInteger(a.y) * z_;
    return lineSideOfSign((BigInteger(ux) * vy - BigInteger(uy) * vx).signum());
}

LineSide ExactPoint::sideOf(const Line& l) const { return sideOf(l.a(), l.b()); }

RealPoint ExactPoint::toFloat() const {
    if (z_.isZero()) return {3.4028234663852886e38, 3.4028234663852886e38};
    double z = z_.toDouble();
    return {x_.toDouble() / z, y_.toDouble() / z};
}

ExactPoint ExactPoint::translateBy(IntegerVector v) const {
    return {x_ + BigInteger(v.x) * z_, y_ + BigInteger(v.y) * z_, z_};
}

ExactPoint ExactPoint::translateBy(const ExactVector& v) const { return v.addTo(*this); }

// Turns the offset from the pivot and adds the pivot back: (3, 1) about (1, 1) with n = 1 has
// offset (2, 0), turned to (0, 2), and lands on (1, 3).
ExactPoint ExactPoint::turn90Degree(int n, const Point& pivot) const {
    ExactPoint p = pivot.toExact();
    return difference(p).turn90Degree(n).addTo(p);
}

std::string ExactPoint::toString() const {
    return tupleText({x_.toString(), y_.toString(), z_.toString()});
}

} // namespace marrowick::geometry
