#pragma once

#include "router/geometry/BigInteger.h"
#include "router/geometry/GeometryFwd.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineSide.h"

#include <string>

namespace marrowick::geometry {

// A rational point (x/z, y/z) with arbitrary-precision components, as made
// where integer lines meet off the grid. z >= 0; z = 0 is the point at
// infinity of parallel lines. Not reduced by common factors.
class ExactPoint {
public:
    ExactPoint() : z_(1) {}
    // A negative z is an invalid-argument error: callers normalise the sign.
    ExactPoint(BigInteger x, BigInteger y, BigInteger z);
    explicit ExactPoint(IntegerPoint p) : x_(p.x), y_(p.y), z_(1) {}

    const BigInteger& x() const { return x_; }
    const BigInteger& y() const { return y_; }
    const BigInteger& z() const { return z_; }

    // Same rational point: x1*z2 = x2*z1 and y1*z2 = y2*z1.
    friend bool operator==(const ExactPoint& a, const ExactPoint& b);

    int compareX(IntegerPoint p) const;
    int compareX(const ExactPoint& p) const;
    int compareY(IntegerPoint p) const;
    int compareY(const ExactPoint& p) const;

    ExactVector difference(IntegerPoint p) const;
    ExactVector difference(const ExactPoint& p) const;

    bool isInfinite() const { return z_.isZero(); }
    ExactPoint mirrorAtXAxis(const Point& centre) const;
    ExactPoint mirrorAtYAxis(const Point& centre) const;
    // The exact foot of the perpendicular; an integer point when it lies on the
    // grid within the coordinate limit.
    Point projectionOnLine(const Line& l) const;
    // LEFT when this lies left of a -> b, exact.
    LineSide sideOf(IntegerPoint a, IntegerPoint b) const;
    LineSide sideOf(const Line& l) const;

    AxisBox boundingBox() const;
    OctagonBox boundingOctagon() const;
    // (x/z, y/z) in doubles; the point at infinity gives the largest float.
    RealPoint toFloat() const;
    ExactPoint translateBy(IntegerVector v) const;
    ExactPoint translateBy(const ExactVector& v) const;
    ExactPoint turn90Degree(int n, const Point& pivot) const;

    std::string toString() const;

private:
    BigInteger x_, y_, z_;
};

} // namespace marrowick::geometry
