/*
 * Does the arithmetic of 32-bit board points: distances, side tests, path corners, projections,
 * mirrors and quarter turns. Coordinate differences are widened to 64 bits before they are
 * multiplied, and pointOf brings computed coordinates back to 32 bits through the constructor that
 * applies the limit check. For a general Point or Vector argument, a method either takes the
 * integer overload when asInteger answers, and the exact form otherwise, or lifts this point to
 * Point and lets that class decide.
 */
#include "router/geometry/IntegerPoint.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TupleText.h"

#include <cmath>

namespace marrowick::geometry {

// The limit in the text is a literal, separate from the CoordinateLimits::LIMIT that triggers the
// report, so changing the limit means changing both.
void reportCoordinateLimit(std::int64_t x, std::int64_t y) {
    Diagnostics::line("IntegerPoint: coordinate beyond the limit of 33554432 at (" + std::to_string(x) + ", " +
                      std::to_string(y) + ")");
}

namespace {
IntegerPoint pointOf(std::int64_t x, std::int64_t y) { return {IntegerMath::wrap(x), IntegerMath::wrap(y)}; }
} // namespace

Vector IntegerPoint::difference(const ExactPoint& p) const { return ExactPoint(*this).difference(p); }

Vector IntegerPoint::difference(const Point& p) const {
    if (const IntegerPoint* ip = p.asInteger()) return difference(*ip);
    return difference(*p.asExact());
}

double IntegerPoint::distance(IntegerPoint p) const { return std::sqrt(distanceSquare(p)); }

double IntegerPoint::distanceSquare(IntegerPoint p) const {
    double dx = static_cast<double>(static_cast<std::int64_t>(x) - p.x);
    double dy = static_cast<double>(static_cast<std::int64_t>(y) - p.y);
    return dx * dx + dy * dy;
}

// A difference of two coordinates can need 33 bits, so its products can exceed 64 bits and are
// formed in 128. The value is twice the area of the triangle: this (0, 3), b (0, 0) and c (2, 0)
// give 6.
double IntegerPoint::signedArea(IntegerPoint b, IntegerPoint c) const {
    std::int64_t ux = static_cast<std::int64_t>(c.x) - b.x, uy = static_cast<std::int64_t>(c.y) - b.y;
    std::int64_t vx = static_cast<std::int64_t>(x) - b.x, vy = static_cast<std::int64_t>(y) - b.y;
    return static_cast<double>(static_cast<__int128>(ux) * vy - static_cast<__int128>(uy) * vx);
}

LineSide IntegerPoint::sideOf(const Line& l) const { return sideOf(l.a(), l.b()); }

LineSide IntegerPoint::sideOf(const Point& a, const Point& b) const { return Point(*this).sideOf(a, b); }

// The corner lies on the chosen side of the straight line to the target, with one leg
// axis-parallel and the other diagonal. From (0, 0) to (10, 4), right gives (6, 0), the straight
// leg first, and left gives (4, 4), the diagonal leg first.
std::optional<IntegerPoint> IntegerPoint::octilinearCorner(IntegerPoint to, bool right) const {
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - y;
    if (dx == 0 || dy == 0 || dx == dy || dx == -dy) return std::nullopt;
    // The eight octants between the axes and the diagonals.
    if (dx > 0 && dy > 0) {
        if (dy < dx) return right ? pointOf(to.x - dy, y) : pointOf(x + dy, to.y);
        return right ? pointOf(to.x, y + dx) : pointOf(x, to.y - dx);
    }
    if (dx < 0 && dy > 0) {
        if (-dx < dy) return right ? pointOf(x, to.y + dx) : pointOf(to.x, y - dx);
        return right ? pointOf(x - dy, to.y) : pointOf(to.x + dy, y);
    }
    // A half turn negates both offsets but keeps left and right, so these formulas equal those of
    // the opposite quadrant; only the comparison is reversed.
    if (dx < 0 && dy < 0) {
        if (dx < dy) return right ? pointOf(to.x - dy, y) : pointOf(x + dy, to.y);
        return right ? pointOf(to.x, y + dx) : pointOf(x, to.y - dx);
    }
    if (dy < -dx) return right ? pointOf(x, to.y + dx) : pointOf(to.x, y - dx);
    return right ? pointOf(x - dy, to.y) : pointOf(to.x + dy, y);
}

IntegerPoint IntegerPoint::octilinearProjection(IntegerPoint other) const {
    const std::int64_t dx = static_cast<std::int64_t>(x) - other.x;
    const std::int64_t dy = static_cast<std::int64_t>(y) - other.y;
    const double a = static_cast<double>(dy - dx) / 2.0;
    const double b = static_cast<double>(dx + dy) / 2.0;
    // Each candidate is the largest change of a single coordinate needed to reach the vertical,
    // horizontal, rising or falling line through other. For the offset (10, 4) they are 10, 4, 3
    // and 7, so the rising diagonal wins with k = 7. On a tie the earlier candidate stays.
    const double candidates[4] = {std::fabs(static_cast<double>(dx)), std::fabs(static_cast<double>(dy)),
                                  std::fabs(a), std::fabs(b)};
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (candidates[i] < candidates[best]) best = i;
    switch (best) {
    case 0: return {other.x, y};
    case 1: return {x, other.y};
    case 2: {
        // An odd sum leaves a half that is cut towards zero, which keeps the result on the
        // diagonal: offset (5, 4) gives 4.5 and k = 4.
        std::int64_t k = IntegerMath::saturatingLong(b);
        return pointOf(other.x + k, other.y + k);
    }
    default: {
        std::int64_t k = IntegerMath::saturatingLong(a);
        return pointOf(other.x - k, other.y + k);
    }
    }
}

std::optional<IntegerPoint> IntegerPoint::orthogonalCorner(IntegerPoint to, bool right) const {
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - y;
    if (dx == 0 || dy == 0) return std::nullopt;
    // With equal signs the corner at (to.x, y) lies right of the direct line, with opposite signs
    // it lies left.
    const bool sameSign = (dx > 0) == (dy > 0);
    if (sameSign == right) return IntegerPoint(to.x, y);
    return IntegerPoint(x, to.y);
}

IntegerPoint IntegerPoint::orthogonalProjection(IntegerPoint other) const {
    const std::int64_t dx = static_cast<std::int64_t>(x) - other.x;
    const std::int64_t dy = static_cast<std::int64_t>(y) - other.y;
    // Equal offsets go to the vertical line through other.
    if ((dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx)) return {x, other.y};
    return {other.x, y};
}

IntegerPoint IntegerPoint::mirrorAtXAxis(IntegerPoint centre) const {
    return pointOf(x, 2 * static_cast<std::int64_t>(centre.y) - y);
}

IntegerPoint IntegerPoint::mirrorAtYAxis(IntegerPoint centre) const {
    return pointOf(2 * static_cast<std::int64_t>(centre.x) - x, y);
}

Point IntegerPoint::mirrorAtXAxis(const Point& centre) const { return Point(*this).mirrorAtXAxis(centre); }

Point IntegerPoint::mirrorAtYAxis(const Point& centre) const { return Point(*this).mirrorAtYAxis(centre); }

// A point right of the line reaches it by heading left of the line's direction, a quarter turn of
// 2 x 45 degrees; from the left it takes 6 x 45 degrees, the opposite way.
Direction IntegerPoint::perpendicularDirectionTo(const Line& l) const {
    switch (sideOf(l)) {
    case LineSide::RIGHT: return l.direction().turn45Degree(2);
    case LineSide::LEFT: return l.direction().turn45Degree(6);
    case LineSide::ON_LINE: break;
    }
    return Direction::DIRECTION_NULL;
}

Point IntegerPoint::projectionOnLine(const Line& l) const {
    using I = __int128;
    const IntegerPoint a = l.a(), b = l.b();
    const I vx = l.dx(), vy = l.dy();
    const I z = vx * vx + vy * vy;
    const I d = a.determinant(b);
    // X / z and Y / z are the foot. For the line (0, 2) -> (4, 2) and the point (3, 5), z is 16
    // and d is -8, so X = 48 and Y = 32 give (3, 2). The z test keeps a line of zero length away
    // from the remainder.
    const I X = vx * vx * x + vx * vy * y + d * vy;
    const I Y = vx * vy * x + vy * vy * y - d * vx;
    if (z != 0 && X % z == 0 && Y % z == 0) {
        const I qx = X / z, qy = Y / z;
        if (qx >= INT32_MIN && qx <= INT32_MAX && qy >= INT32_MIN && qy <= INT32_MAX)
            return IntegerPoint(static_cast<std::int32_t>(qx), static_cast<std::int32_t>(qy));
        return ExactPoint(BigInteger::fromInt128(qx), BigInteger::fromInt128(qy), 1);
    }
    return ExactPoint(BigInteger::fromInt128(X), BigInteger::fromInt128(Y), BigInteger::fromInt128(z));
}

RealPoint IntegerPoint::toFloat() const { return RealPoint(*this); }

ExactPoint IntegerPoint::translateBy(const ExactVector& v) const { return v.addTo(*this); }

Point IntegerPoint::translateBy(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return translateBy(*iv);
    return translateBy(*v.asExact());
}

IntegerPoint IntegerPoint::turn90Degree(int n, IntegerPoint pivot) const {
    return pivot.translateBy(differenceBy(pivot).turn90Degree(n));
}

Point IntegerPoint::turn90Degree(int n, const Point& pivot) const { return Point(*this).turn90Degree(n, pivot); }

std::string IntegerPoint::toString() const { return tupleText({std::to_string(x), std::to_string(y)}); }

} // namespace marrowick::geometry
