/*
 * Implements distances, rotations, circle constructions and the conversion to integer points for
 * double coordinates. The tangent methods build on one another: tangentPoints() finds both
 * touching points and the left and right variants choose one by a side test. Rounding to a side of
 * a line works per coordinate through a shared helper, while projection on an exact line is handed
 * to RealLine after conversion to doubles.
 */
#include "router/geometry/RealPoint.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Line.h"
#include "router/geometry/RealLine.h"

#include <cmath>
#include <sstream>

namespace marrowick::geometry {

RealPoint::RealPoint(IntegerPoint p) : x(p.x), y(p.y) {}

double RealPoint::length() const { return std::sqrt(lengthSquare()); }

double RealPoint::distance(const RealPoint& p) const { return std::sqrt(distanceSquare(p)); }

double RealPoint::weightedDistance(const RealPoint& p, double xFactor, double yFactor) const {
    double dx = (p.x - x) * xFactor, dy = (p.y - y) * yFactor;
    return std::sqrt(dx * dx + dy * dy);
}

// A negative len reverses the vector.
RealPoint RealPoint::changeLength(double len) const {
    if (x == 0.0 && y == 0.0) return *this;
    double factor = len / length();
    return {x * factor, y * factor};
}

// The distance d is not limited to the gap between the points: a larger value overshoots p and a
// negative one moves away from it.
RealPoint RealPoint::pointTowards(const RealPoint& p, double d) const {
    if (p == *this) {
        Diagnostics::line("RealPoint.pointTowards: the two points are equal");
        return p;
    }
    RealPoint delta = p.difference(*this);
    double factor = d / delta.length();
    return {x + delta.x * factor, y + delta.y * factor};
}

// The angle is in radians, counter-clockwise for positive values.
RealPoint RealPoint::rotate(double angle, const RealPoint& pivot) const {
    if (angle == 0.0) return *this;
    double c = std::cos(angle), s = std::sin(angle);
    double dx = x - pivot.x, dy = y - pivot.y;
    return {pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

RealPoint RealPoint::turn90Degree(int n) const {
    // The double remainder maps negative n into 0 to 3: n = -1 becomes 3, a clockwise quarter
    // turn. Swapping and negating coordinates avoids the rounding of sine and cosine.
    switch (((n % 4) + 4) % 4) {
    case 1: return {-y, x};
    case 2: return {-x, -y};
    case 3: return {y, -x};
    default: return *this;
    }
}

RealPoint RealPoint::turn90DegreeAround(int n, const RealPoint& pivot) const {
    return pivot.add(difference(pivot).turn90Degree(n));
}

// Intersects the perpendicular bisectors of p1p2 and p2p3, written with the slopes ma and mb. For
// (0, 0), (2, 2), (4, 0) the slopes are 1 and -1, cx = -8 / -4 = 2 and cy = 1 + (1 - 2) / 1 = 0.
RealPoint RealPoint::circumcentre(const RealPoint& a, const RealPoint& b) const {
    const RealPoint& p1 = *this;
    const RealPoint& p2 = a;
    const RealPoint& p3 = b;
    double ma = (p2.y - p1.y) / (p2.x - p1.x);
    double mb = (p3.y - p2.y) / (p3.x - p2.x);
    double cx = (ma * mb * (p1.y - p3.y) + mb * (p1.x + p2.x) - ma * (p2.x + p3.x)) / (2 * (mb - ma));
    double cy = (p1.y + p2.y) * 0.5 + ((p1.x + p2.x) * 0.5 - cx) / ma;
    return {cx, cy};
}

bool RealPoint::isInsideCircumcircle(const RealPoint& p1, const RealPoint& p2, const RealPoint& p3) const {
    RealPoint c = p1.circumcentre(p2, p3);
    // The margin of 1 is in squared units, so points on the circle or barely inside count as
    // outside: with radius 2 the squared distance must be below 3. A NaN centre gives false.
    return distanceSquare(c) < p1.distanceSquare(c) - 1;
}

// a and b may be any two opposite corners, and the widened bounds are inclusive.
bool RealPoint::isInsideBox(const RealPoint& a, const RealPoint& b, double tolerance) const {
    return x >= std::fmin(a.x, b.x) - tolerance && x <= std::fmax(a.x, b.x) + tolerance &&
           y >= std::fmin(a.y, b.y) - tolerance && y <= std::fmax(a.y, b.y) + tolerance;
}

std::optional<std::array<RealPoint, 2>> RealPoint::tangentPoints(const RealPoint& centre, double radius) const {
    RealPoint v = difference(centre);
    double vx = v.x, vy = v.y;
    if (std::fabs(vx) < std::fabs(vy)) std::swap(vx, vy); // keeps the discriminant away from cancellation
    double r2 = radius * radius;
    double d2 = v.lengthSquare();
    // Expands to vx * vx * (d2 - r2), so it is positive only when this point is farther from the
    // centre than the radius, which also keeps the square root below real.
    double discriminant = r2 * vy * vy - (r2 - vx * vx) * d2;
    // Written as a negation so that NaN is rejected as well.
    if (!(discriminant > 0)) return std::nullopt;
    // The touching points lie at a fraction along v from the centre, then sideways by across. From
    // (5, 0) to a circle of radius 3 about (0, 0), along is 0.36 and across 0.48, giving (1.8,
    // 2.4) and (1.8, -2.4). The unswapped v must be used here.
    double along = r2 / d2;
    double across = radius * std::sqrt(d2 - r2) / d2;
    RealPoint base{centre.x + along * v.x, centre.y + along * v.y};
    RealPoint perpendicular = v.turn90Degree(1);
    return std::array<RealPoint, 2>{RealPoint{base.x + across * perpendicular.x, base.y + across * perpendicular.y},
                                    RealPoint{base.x - across * perpendicular.x, base.y - across * perpendicular.y}};
}

std::optional<RealPoint> RealPoint::leftTangentPoint(const RealPoint& centre, double radius) const {
    auto points = tangentPoints(centre, radius);
    if (!points) return std::nullopt;
    // Left means that the centre lies left of the ray from this point to the touching point; from
    // (5, 0) in the case above that is (1.8, 2.4).
    return centre.sideOf(*this, (*points)[0]) == LineSide::LEFT ? (*points)[0] : (*points)[1];
}

std::optional<RealPoint> RealPoint::rightTangentPoint(const RealPoint& centre, double radius) const {
    auto points = tangentPoints(centre, radius);
    if (!points) return std::nullopt;
    return centre.sideOf(*this, (*points)[0]) == LineSide::RIGHT ? (*points)[0] : (*points)[1];
}

// The foot may fall beyond l.a() and l.b(), since the line is taken as infinite.
RealPoint RealPoint::projectionOnLine(const Line& l) const {
    return RealLine(RealPoint(l.a()), RealPoint(l.b())).projection(*this);
}

IntegerPoint RealPoint::round() const { return {IntegerMath::roundViaLong(x), IntegerMath::roundViaLong(y)}; }

IntegerPoint RealPoint::truncate() const { return {IntegerMath::saturatingInt(x), IntegerMath::saturatingInt(y)}; }

namespace {
// Rounds each coordinate towards one side of the direction (dx, dy).
IntegerPoint roundToSide(const RealPoint& p, const Line& l, bool left) {
    RealPoint d = l.direction().getVector().toFloat();
    auto down = [](double v) { return IntegerMath::floorSaturating(v); };
    auto up = [](double v) { return IntegerMath::ceilSaturating(v); };
    // The left normal of (dx, dy) is (-dy, dx), so x moves against the sign of dy and y with the
    // sign of dx. For direction (1, 1), the point (2.3, 2.3) becomes (2, 3) on the left and (3, 2)
    // on the right. Where a component is zero, the other coordinate runs along the line and cannot
    // change the side, so it is rounded to nearest.
    std::int32_t x = d.y == 0 ? IntegerMath::roundSaturating(p.x) : ((d.y > 0) == left ? down(p.x) : up(p.x));
    std::int32_t y = d.x == 0 ? IntegerMath::roundSaturating(p.y) : ((d.x > 0) == left ? up(p.y) : down(p.y));
    return {x, y};
}
} // namespace

IntegerPoint RealPoint::roundToLeft(const Line& l) const { return roundToSide(*this, l, true); }

IntegerPoint RealPoint::roundToRight(const Line& l) const { return roundToSide(*this, l, false); }

// Uses the current global locale, so the text can change with it.
std::string RealPoint::toString() const { return toString(std::locale()); }

std::string RealPoint::toString(const std::locale& locale) const {
    std::ostringstream out;
    out.imbue(locale);
    // The stream's default precision keeps six significant digits, so this text is for reading and
    // does not restore the exact coordinates.
    out << "(" << x << ", " << y << ")";
    return out.str();
}

} // namespace marrowick::geometry
