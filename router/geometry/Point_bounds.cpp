// Bounding boxes and octagons of points (they need the box types).
#include "router/geometry/AxisBox.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <cmath>

namespace marrowick::geometry {

namespace {
// floor(a / b) and ceil(a / b) for b > 0, exact.
BigInteger floorDiv(const BigInteger& a, const BigInteger& b) {
    // The quotient is cut towards zero, which is already the floor unless a is negative with a
    // remainder: -7 / 2 gives -3 and is corrected to -4.
    BigInteger q = a / b;
    if (a.signum() < 0 && !(a % b).isZero()) q = q - 1;
    return q;
}

BigInteger ceilDiv(const BigInteger& a, const BigInteger& b) {
    // Here only a positive a with a remainder needs correcting: 7 / 2 gives 3 and becomes 4, while
    // -7 / 2 gives -3, already the ceiling.
    BigInteger q = a / b;
    if (a.signum() > 0 && !(a % b).isZero()) q = q + 1;
    return q;
}

// To int, saturating like the conversion of the real form would.
std::int32_t clampToInt(const BigInteger& v) {
    static const BigInteger kMax(INT32_MAX), kMin(INT32_MIN);
    if (v > kMax) return INT32_MAX;
    if (v < kMin) return INT32_MIN;
    // The two tests above ensure that the value fits before it is narrowed.
    return v.toInt32();
}
} // namespace

bool IntegerPoint::isInside(const AxisBox& box) const {
    return box.lowerLeft().x <= x && x <= box.upperRight().x && box.lowerLeft().y <= y && y <= box.upperRight().y;
}

AxisBox IntegerPoint::boundingBox() const { return AxisBox(*this, *this); }

OctagonBox IntegerPoint::boundingOctagon() const {
    // A single point has equal lower and upper bounds in all four directions: (3, 5) gives diff -2
    // and sum 8.
    const std::int32_t diff = IntegerMath::wrapSub(x, y), sum = IntegerMath::wrapAdd(x, y);
    return OctagonBox(x, y, x, y, diff, diff, sum, sum);
}

// Lower bounds rounded down and upper bounds up, computed exactly so that the
// bounds always contain the rational point.
AxisBox ExactPoint::boundingBox() const {
    // A zero denominator cannot go through floorDiv, so the real form supplies the bounds.
    if (z_.isZero()) return toFloat().boundingBox();
    return AxisBox(clampToInt(floorDiv(x_, z_)), clampToInt(floorDiv(y_, z_)), clampToInt(ceilDiv(x_, z_)),
                   clampToInt(ceilDiv(y_, z_)));
}

OctagonBox ExactPoint::boundingOctagon() const {
    if (z_.isZero()) {
        RealPoint p = toFloat();
        return RealPoint::boundingOctagonOf(std::span<const RealPoint>(&p, 1));
    }
    // Difference and sum are formed over the common denominator before rounding, which keeps the
    // diagonals tight. For x_ = 1, y_ = 1, z_ = 2 the sum is exactly 1, whereas adding the rounded
    // bounds 0 and 1 of each coordinate would give 0 to 2.
    const BigInteger diff = x_ - y_, sum = x_ + y_;
    return OctagonBox(clampToInt(floorDiv(x_, z_)), clampToInt(floorDiv(y_, z_)), clampToInt(ceilDiv(x_, z_)),
                      clampToInt(ceilDiv(y_, z_)), clampToInt(floorDiv(diff, z_)), clampToInt(ceilDiv(diff, z_)),
                      clampToInt(floorDiv(sum, z_)), clampToInt(ceilDiv(sum, z_)));
}

bool Point::isInside(const AxisBox& box) const {
    if (const IntegerPoint* p = asInteger()) return p->isInside(box);
    const ExactPoint& e = *asExact();
    // Compares the exact coordinates with the corners instead of rounding first: x = 5/2 lies
    // outside a box ending at 2. Points on the border count as inside.
    return e.compareX(box.lowerLeft()) >= 0 && e.compareX(box.upperRight()) <= 0 &&
           e.compareY(box.lowerLeft()) >= 0 && e.compareY(box.upperRight()) <= 0;
}

AxisBox Point::boundingBox() const {
    return visit([](const auto& self) { return self.boundingBox(); });
}

OctagonBox Point::boundingOctagon() const {
    return visit([](const auto& self) { return self.boundingOctagon(); });
}

AxisBox RealPoint::boundingBox() const {
    return AxisBox(IntegerMath::floorSaturating(x), IntegerMath::floorSaturating(y), IntegerMath::ceilSaturating(x),
                   IntegerMath::ceilSaturating(y));
}

OctagonBox RealPoint::boundingOctagonOf(std::span<const RealPoint> points) {
    // The minima start at the largest int and the maxima at the smallest, so an empty span leaves
    // them inverted, each minimum above its maximum.
    double minX = 2147483647.0, minY = 2147483647.0, minDiff = 2147483647.0, minSum = 2147483647.0;
    double maxX = -2147483648.0, maxY = -2147483648.0, maxDiff = -2147483648.0, maxSum = -2147483648.0;
    for (const RealPoint& p : points) {
        // fmin and fmax ignore a NaN operand, so a NaN coordinate leaves the bounds gathered so
        // far unchanged.
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
        // Diagonal bounds must come from each point, not from the finished x and y bounds: (0, 0)
        // and (4, 4) both have difference 0, while minX - maxY would give -4.
        minDiff = std::fmin(minDiff, p.x - p.y);
        maxDiff = std::fmax(maxDiff, p.x - p.y);
        minSum = std::fmin(minSum, p.x + p.y);
        maxSum = std::fmax(maxSum, p.x + p.y);
    }
    using M = IntegerMath;
    // Rounding happens once, after the loop, and goes outwards: a range of 1.2 to 3.4 becomes 1 to
    // 4.
    return OctagonBox(M::floorSaturating(minX), M::floorSaturating(minY), M::ceilSaturating(maxX),
                      M::ceilSaturating(maxY), M::floorSaturating(minDiff), M::ceilSaturating(maxDiff),
                      M::floorSaturating(minSum), M::ceilSaturating(maxSum));
}

} // namespace marrowick::geometry
