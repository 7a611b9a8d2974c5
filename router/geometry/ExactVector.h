#pragma once

#include "router/geometry/BigInteger.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerVector.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/SignValue.h"

#include <string>

namespace marrowick::geometry {

// A homogeneous vector (x/z, y/z) with arbitrary-precision components and
// z >= 0 (a negative z negates all three). Not reduced by common factors.
class ExactVector {
public:
    ExactVector() : z_(1) {}
    ExactVector(BigInteger x, BigInteger y, BigInteger z);
    explicit ExactVector(IntegerVector v) : x_(v.x), y_(v.y), z_(1) {}

    const BigInteger& x() const { return x_; }
    const BigInteger& y() const { return y_; }
    const BigInteger& z() const { return z_; }

    // Same value: x1*z2 = x2*z1 and y1*z2 = y2*z1.
    friend bool operator==(const ExactVector& a, const ExactVector& b);

    ExactVector add(IntegerVector v) const;
    ExactVector add(const ExactVector& v) const;
    Vector add(const Vector& v) const;
    ExactPoint addTo(IntegerPoint p) const;
    ExactPoint addTo(const ExactPoint& p) const;

    double angle() const;
    double angleTo(const Vector& v) const;
    // Not supported for exact vectors: warns and returns the vector unchanged.
    ExactVector changeLength(double len) const;
    double cosAngle(const Vector& v) const;

    bool isDiagonal() const { return x_.abs() == y_.abs(); }
    bool isOrthogonal() const { return x_.isZero() || y_.isZero(); }
    bool isOctilinear() const { return isOrthogonal() || isDiagonal(); }
    bool isZero() const { return x_.isZero() && y_.isZero(); }
    double length() const;

    ExactVector mirrorAtXAxis() const { return {x_, -y_, z_}; }
    ExactVector mirrorAtYAxis() const { return {-x_, y_, z_}; }
    ExactVector negate() const { return {-x_, -y_, z_}; }

    SignValue projectionSign(IntegerVector v) const;
    SignValue projectionSign(const ExactVector& v) const;
    SignValue projectionSign(const Vector& v) const;
    double scalarProduct(IntegerVector v) const;
    double scalarProduct(const ExactVector& v) const;
    double scalarProduct(const Vector& v) const;
    LineSide sideOf(IntegerVector v) const;
    LineSide sideOf(const ExactVector& v) const;
    LineSide sideOf(const Vector& v) const;

    RealPoint toFloat() const;
    // gcd-reduced; an integer direction when both reduced components fit the
    // coordinate limit, else a rational one.
    Direction toDirection() const;
    ExactVector turn90Degree(int n) const;

    std::string toString() const;

private:
    BigInteger x_, y_, z_;
};

} // namespace marrowick::geometry
