/*
 * Implements a directed line through two integer end points, a_ and b_: intersections, side tests,
 * projections and moves. Line::sideOf tells on which side the line lies as seen from the point,
 * the negation of the point's own sideOf(a, b). The direction is worked out on first use and kept
 * in cache_, which constructors and moves fill when they already know it. Crossings are computed
 * in 128 bits and handed to BigInteger points when they do not fit the grid. Methods that could
 * give a line non-integer ends pass them through lineEnd, which reports and rounds them.
 */
#include "router/geometry/Line.h"

#include "router/geometry/AngularOrder.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/ExactSide.h"
#include "router/geometry/RealLine.h"

#include <cmath>

namespace marrowick::geometry {

namespace {
// Lines are built from integer points; another kind is reported and rounded.
IntegerPoint lineEnd(const Point& p) {
    if (const IntegerPoint* ip = p.asInteger()) return *ip;
    Diagnostics::line("Line: end point " + p.toString() + " is not an integer point");
    return p.toFloat().round();
}

IntegerPoint pointOf(std::int64_t x, std::int64_t y) { return {IntegerMath::wrap(x), IntegerMath::wrap(y)}; }
} // namespace

// An integer direction is cached as given, so direction() returns it without a gcd. For any other
// direction the end may be rounded, so the cache is left alone and the direction is later derived
// from the actual ends.
Line::Line(IntegerPoint a, const Direction& d) : a_(a) {
    if (const IntegerDirection* id = d.asInteger()) {
        b_ = a.translateBy(id->getVector());
        cache_.store(pack(*id), std::memory_order_relaxed);
    } else {
        b_ = lineEnd(Point(a).translateBy(d.getVector()));
    }
}

Line Line::fromPoints(const Point& a, const Point& b) { return Line(lineEnd(a), lineEnd(b)); }

Line Line::fromPointAndDirection(IntegerPoint a, const Direction& d) {
    if (const IntegerDirection* id = d.asInteger()) return Line(a, a.translateBy(id->getVector()));
    return Line(a, lineEnd(Point(a).translateBy(d.getVector())));
}

// Only the directions enter the comparison, so parallel lines pointing the same way are not told
// apart by position.
int Line::compareTo(const Line& other) const { return angular::compare(dx(), dy(), other.dx(), other.dy()); }

double Line::cosAngle(const Line& other) const {
    double x1 = static_cast<double>(dx()), y1 = static_cast<double>(dy());
    double x2 = static_cast<double>(other.dx()), y2 = static_cast<double>(other.dy());
    return (x1 * x2 + y1 * y2) / (std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2));
}

// Relaxed order is enough because the whole direction sits in one 64-bit word and no other data
// depends on it; threads that race here derive the same value from a_ and b_. The high half is x
// and the low half y: 0x00000001FFFFFFFF unpacks to (1, -1).
IntegerDirection Line::direction() const {
    std::uint64_t packed = cache_.load(std::memory_order_relaxed);
    if (packed != kNoDirection)
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(packed))};
    IntegerDirection d = b_.differenceBy(a_).toDirection();
    cache_.store(pack(d), std::memory_order_relaxed);
    return d;
}

// A horizontal line has no single x, so 0.0 is returned after a report. As 0.0 can also be a real
// answer, callers have to test dy() themselves to tell the two apart.
double Line::xAt(double y) const {
    if (dy() == 0) {
        Diagnostics::line("Line.xAt: the line is horizontal");
        return 0.0;
    }
    return a_.x + (y - a_.y) * static_cast<double>(dx()) / static_cast<double>(dy());
}

double Line::yAt(double x) const {
    if (dx() == 0) {
        Diagnostics::line("Line.yAt: the line is vertical");
        return 0.0;
    }
    return a_.y + (x - a_.x) * static_cast<double>(dy()) / static_cast<double>(dx());
}

Point Line::intersection(const Line& other) const {
    const std::int64_t ux = dx(), uy = dy(), wx = other.dx(), wy = other.dy();
    const IntegerPoint a = a_, c = other.a_;
    // Axis-parallel and 45-degree pairs meet on the grid.
    if (ux == 0) {
        if (wy == 0) return IntegerPoint(a.x, c.y);
        if (wx == wy) return pointOf(a.x, static_cast<std::int64_t>(c.y) + a.x - c.x);
        if (wx == -wy) return pointOf(a.x, static_cast<std::int64_t>(c.y) + c.x - a.x);
    } else if (uy == 0) {
        if (wx == 0) return IntegerPoint(c.x, a.y);
        if (wx == wy) return pointOf(static_cast<std::int64_t>(c.x) + a.y - c.y, a.y);
        if (wx == -wy) return pointOf(static_cast<std::int64_t>(c.x) + c.y - a.y, a.y);
    } else if (ux == uy) {
        if (wx == 0) return pointOf(c.x, static_cast<std::int64_t>(a.y) + c.x - a.x);
        if (wy == 0) return pointOf(static_cast<std::int64_t>(a.x) + c.y - a.y, c.y);
    } else if (ux == -uy) {
        if (wx == 0) return pointOf(c.x, static_cast<std::int64_t>(a.x) + a.y - c.x);
        if (wy == 0) return pointOf(static_cast<std::int64_t>(a.x) + a.y - c.y, c.y);
    }
    // Cramer's rule; every term fits 128 bits for all 32-bit coordinates.
    using I = __int128;
    const I d1 = a_.determinant(b_), d2 = other.a_.determinant(other.b_);
    // For (0, 0) -> (2, 1) and (0, 5) -> (1, 3), d1 is 0 and d2 is -5, so z = 5, X = 10 and Y = 5
    // give the crossing (2, 1).
    I z = static_cast<I>(wx) * uy - static_cast<I>(wy) * ux;
    I X = d1 * wx - d2 * ux;
    I Y = d1 * wy - d2 * uy;
    // Parallel lines give a point at infinity along their common direction: (0, 0) -> (2, 1) and
    // (0, 1) -> (2, 2) give (4, 2, 0). When both lie on the same line, X and Y are 0 too.
    if (z == 0) return ExactPoint(BigInteger::fromInt128(X), BigInteger::fromInt128(Y), 0);
    if (z < 0) {
        z = -z;
        X = -X;
        Y = -Y;
    }
    if (X % z != 0 || Y % z != 0)
        return ExactPoint(BigInteger::fromInt128(X), BigInteger::fromInt128(Y), BigInteger::fromInt128(z));
    const I qx = X / z, qy = Y / z;
    // Whole-number crossings beyond the limit stay exact with z = 1, so the IntegerPoint built
    // here does not set off the limit warning.
    if (qx >= -CoordinateLimits::LIMIT && qx <= CoordinateLimits::LIMIT && qy >= -CoordinateLimits::LIMIT &&
        qy <= CoordinateLimits::LIMIT)
        return IntegerPoint(static_cast<std::int32_t>(qx), static_cast<std::int32_t>(qy));
    return ExactPoint(BigInteger::fromInt128(qx), BigInteger::fromInt128(qy), 1);
}

// Same formulas as intersection, in double. Parallel lines yield a fixed finite point, so a caller
// cannot recognise them by an infinity or NaN.
RealPoint Line::intersectionApprox(const Line& other) const {
    const double ux = static_cast<double>(dx()), uy = static_cast<double>(dy());
    const double wx = static_cast<double>(other.dx()), wy = static_cast<double>(other.dy());
    const double d1 = static_cast<double>(a_.x) * b_.y - static_cast<double>(a_.y) * b_.x;
    const double d2 = static_cast<double>(other.a_.x) * other.b_.y - static_cast<double>(other.a_.y) * other.b_.x;
    const double z = wx * uy - wy * ux;
    if (z == 0) return {2147483647.0, 2147483647.0};
    return {(d1 * wx - d2 * ux) / z, (d1 * wy - d2 * uy) / z};
}

bool Line::isDiagonal() const { return dx() == dy() || dx() == -dy(); }

bool Line::isOrthogonal() const { return dx() == 0 || dy() == 0; }

bool Line::isOctilinear() const { return isOrthogonal() || isDiagonal(); }

// Direction does not matter here: a line is collinear with its own reverse, while sameLine tells
// them apart.
bool Line::isCollinear(const Line& other) const {
    return sideOf(other.a_) == LineSide::ON_LINE && sideOf(other.b_) == LineSide::ON_LINE;
}

// Products of two coordinate differences can pass 64 bits, hence the 128-bit form. Lines pointing
// in opposite directions count as parallel.
bool Line::isParallel(const Line& other) const {
    return static_cast<__int128>(dx()) * other.dy() == static_cast<__int128>(dy()) * other.dx();
}

bool Line::isPerpendicular(const Line& other) const {
    return static_cast<__int128>(dx()) * other.dx() + static_cast<__int128>(dy()) * other.dy() == 0;
}

// A mirror image swaps left and right, so the two ends are exchanged as well; what lay left of the
// line then lies left of its image.
Line Line::mirrorAtXAxis(const Point& centre) const {
    return Line(lineEnd(Point(b_).mirrorAtXAxis(centre)), lineEnd(Point(a_).mirrorAtXAxis(centre)));
}

Line Line::mirrorAtYAxis(const Point& centre) const {
    return Line(lineEnd(Point(b_).mirrorAtYAxis(centre)), lineEnd(Point(a_).mirrorAtYAxis(centre)));
}

// Tries one step along each of the two perpendicular directions and takes the one that reaches or
// crosses the line. If p is too far away for that, the step ending nearer to the foot wins: for
// the x axis and p = (0, 5) the steps end at (0, 6) and (0, 4), with squared distances 36 and 16.
std::optional<Direction> Line::perpendicularDirectionFrom(const Point& p) const {
    const LineSide s = sideOf(p);
    if (s == LineSide::ON_LINE) return std::nullopt;
    const IntegerDirection d1 = direction().turn45Degree(2);
    const IntegerDirection d2 = direction().turn45Degree(6);
    const Point p1 = p.translateBy(d1.getVector());
    const Point p2 = p.translateBy(d2.getVector());
    bool second;
    if (sideOf(p1) != s)
        second = false;
    else if (sideOf(p2) != s)
        second = true;
    else {
        const RealPoint foot = projectionOf(p).toFloat();
        second = foot.distanceSquare(p2.toFloat()) < foot.distanceSquare(p1.toFloat());
    }
    return std::optional<Direction>(std::in_place, second ? d2 : d1);
}

Point Line::projectionOf(const Point& p) const { return p.projectionOnLine(*this); }

// The tolerance is compared with distance times line length, not with the distance: for (0, 0) ->
// (10, 0) and p = (5, 3), f is -30, so the answer is RIGHT for any tolerance from 0 to below 30. A
// NaN coordinate fails both comparisons and gives ON_LINE.
LineSide Line::sideOf(const RealPoint& p, double tolerance) const {
    const double f = (static_cast<double>(b_.y) - a_.y) * (p.x - a_.x) - (static_cast<double>(b_.x) - a_.x) * (p.y - a_.y);
    if (f > tolerance) return LineSide::LEFT;
    if (f < -tolerance) return LineSide::RIGHT;
    return LineSide::ON_LINE;
}

LineSide Line::sideOf(const ExactPoint& p) const { return negate(p.sideOf(a_, b_)); }

LineSide Line::sideOf(const Point& p) const {
    if (const IntegerPoint* ip = p.asInteger()) return sideOf(*ip);
    return sideOf(*p.asExact());
}

LineSide Line::sideOfIntersection(const Line& l1, const Line& l2) const {
    using I = __int128;
    const std::int64_t ux = l1.dx(), uy = l1.dy(), wx = l2.dx(), wy = l2.dy();
    I z = static_cast<I>(wx) * uy - static_cast<I>(wy) * ux;
    if (z == 0) {
        // Parallel lines meet at infinity: the floating stand-in decides first.
        const LineSide approx = sideOf(l1.intersectionApprox(l2), 1.0);
        return approx != LineSide::ON_LINE ? approx : sideOf(l1.intersection(l2));
    }
    // Exact in 128 bits whenever nothing overflows (always within the
    // coordinate limit); a floating filter would misjudge nearly parallel
    // lines, whose crossing it places far off.
    const I d1 = l1.a_.determinant(l1.b_), d2 = l2.a_.determinant(l2.b_);
    I X = d1 * wx - d2 * ux, Y = d1 * wy - d2 * uy;
    // Negating all three values keeps the same point and gives crossSign a positive denominator.
    if (z < 0) {
        z = -z;
        X = -X;
        Y = -Y;
    }
    if (auto sign = exact::crossSign(a_.x, a_.y, dx(), dy(), X, Y, z))
        return negate(lineSideOfSign(*sign)); // positive: the point lies left of a -> b
    // Reached when crossSign gives no answer; the crossing is then built as a point and tested
    // exactly.
    return sideOf(l1.intersection(l2));
}

// Positive where sideOf answers LEFT, so a point to the left of a -> b has a negative distance.
double Line::signedDistance(const RealPoint& p) const {
    const double ux = static_cast<double>(dx()), uy = static_cast<double>(dy());
    return ((p.x - a_.x) * uy - (p.y - a_.y) * ux) / std::sqrt(ux * ux + uy * uy);
}

// A positive distance moves the line to its left. The start slides along one axis only, by
// distance * len over the larger component, which avoids a zero divisor for axis-parallel lines.
// Direction (4, 3) and distance 8 give k = 8 * 5 / 4 = 10 upwards. The shift is rounded to the
// grid, so the distance kept is approximate, and the new end is one direction vector from the
// start, whatever the old length was.
Line Line::translate(double distance) const {
    const IntegerDirection d = direction();
    const IntegerVector v = d.getVector();
    const double len = v.length();
    IntegerPoint start;
    if (static_cast<std::int64_t>(v.x) * v.x > static_cast<std::int64_t>(v.y) * v.y) {
        const std::int32_t k = IntegerMath::roundViaLong(distance * len / v.x);
        start = IntegerPoint(a_.x, IntegerMath::wrapAdd(a_.y, k));
    } else {
        // A null direction also comes here: 0 / 0 is NaN, which roundViaLong turns into 0, so the
        // start stays at a_.
        const std::int32_t k = IntegerMath::roundViaLong(distance * len / v.y);
        start = IntegerPoint(IntegerMath::wrapSub(a_.x, k), a_.y);
    }
    Line result(start, start.translateBy(v));
    result.cache_.store(pack(d), std::memory_order_relaxed);
    return result;
}

Line Line::translateBy(IntegerVector v) const {
    if (v.isZero()) return *this;
    Line result(a_.translateBy(v), b_.translateBy(v));
    // Both ends move by the same vector, so the direction is unchanged and the cached word can be
    // copied, even if it is still unset.
    result.cache_.store(cache_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    return result;
}

Line Line::translateBy(const Vector& v) const {
    if (const IntegerVector* iv = v.asInteger()) return translateBy(*iv);
    if (v.isZero()) return *this;
    // Each end is rounded separately and the direction may change slightly, so the cache is not
    // carried over.
    return Line(lineEnd(Point(a_).translateBy(v)), lineEnd(Point(b_).translateBy(v)));
}

Line Line::turn90Degree(int n, const Point& pivot) const {
    if (const IntegerPoint* ip = pivot.asInteger()) return Line(a_.turn90Degree(n, *ip), b_.turn90Degree(n, *ip));
    return Line(lineEnd(Point(a_).turn90Degree(n, pivot)), lineEnd(Point(b_).turn90Degree(n, pivot)));
}

// One shared point is enough because the directions are compared afterwards; a reversed line is
// not the same line. The null check comes first since a null direction would pass the parallel
// test but fail the scalar product, even against another null line.
bool Line::sameLine(const Line& l1, const Line& l2) {
    if (&l1 == &l2) return true;
    if (l1.sideOf(l2.a_) != LineSide::ON_LINE) return false;
    // Same direction: parallel with a positive scalar product (exact).
    const std::int64_t ux = l1.dx(), uy = l1.dy(), wx = l2.dx(), wy = l2.dy();
    const bool null1 = ux == 0 && uy == 0, null2 = wx == 0 && wy == 0;
    if (null1 || null2) return null1 && null2;
    return static_cast<__int128>(ux) * wy == static_cast<__int128>(uy) * wx &&
           static_cast<__int128>(ux) * wx + static_cast<__int128>(uy) * wy > 0;
}

std::string Line::toString() const { return "line " + a_.toString() + " -> " + b_.toString(); }

} // namespace marrowick::geometry
