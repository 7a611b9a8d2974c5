/*
 * Does approximate segment geometry in doubles. Some methods treat a -> b as an infinite line
 * (intersection, projection, lineDistance), others as a segment that ends at a and b. The segment
 * distance and nearest point start from the projection and fall back to an end, and both clipping
 * methods share one slab helper that differs only in the direction passed in.
 */
#include "router/geometry/RealLine.h"

#include <cmath>

namespace marrowick::geometry {

// For this = (0, 0) -> (10, 0) and other = (10, 5) -> (0, 5), the line from (0, 0) to (10, 5) has
// other.b on its left and b on its right, so other is reversed to run the same way. An end exactly
// on that line also differs from LEFT and RIGHT.
RealLine RealLine::alignedLike(const RealLine& other) const {
    LineSide sideOfOther = other.b.sideOf(a, other.a);
    LineSide sideOfThis = b.sideOf(a, other.a);
    return sideOfOther != sideOfThis ? other.opposite() : other;
}

std::vector<RealLine> RealLine::split(int n) const {
    std::vector<RealLine> pieces;
    if (n <= 0) return pieces;
    if (n == 1) {
        pieces.push_back(*this);
        return pieces;
    }
    pieces.reserve(static_cast<std::size_t>(n));
    const double dx = (b.x - a.x) / n, dy = (b.y - a.y) / n;
    RealPoint start = a;
    for (int i = 1; i <= n; ++i) {
        // Each end is computed from a rather than from the previous end, so rounding does not
        // accumulate, and the last piece ends exactly at b.
        RealPoint end = i == n ? b : RealPoint{a.x + dx * i, a.y + dy * i};
        pieces.emplace_back(start, end);
        start = end;
    }
    return pieces;
}

std::optional<RealPoint> RealLine::intersection(const RealLine& other) const {
    const double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    const double x3 = other.a.x, y3 = other.a.y, x4 = other.b.x, y4 = other.b.y;
    const double denominator = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    // Only an exact zero counts as parallel; nearly parallel lines give a crossing far away.
    if (denominator == 0) return std::nullopt;
    const double d1 = x1 * y2 - y1 * x2, d2 = x3 * y4 - y3 * x4;
    return RealPoint{(d1 * (x3 - x4) - (x1 - x2) * d2) / denominator,
                     (d1 * (y3 - y4) - (y1 - y2) * d2) / denominator};
}

RealPoint RealLine::projection(const RealPoint& p) const {
    // A segment of zero length has no direction and would divide zero by zero below.
    if (a == b) return a;
    const RealPoint u = b.difference(a);
    const double t = ((p.x - a.x) * u.x + (p.y - a.y) * u.y) / u.lengthSquare();
    return {a.x + t * u.x, a.y + t * u.y};
}

RealPoint RealLine::nearestPoint(const RealPoint& p) const {
    RealPoint foot = projection(p);
    // The foot already lies on the line, so a box test is enough to tell whether it falls within
    // the segment, give or take 0.01.
    if (foot.isInsideBox(a, b, 0.01)) return foot;
    return p.distanceSquare(b) < p.distanceSquare(a) ? b : a;
}

double RealLine::segmentDistance(const RealPoint& p) const {
    RealPoint foot = projection(p);
    if (foot.isInsideBox(a, b, 0.01)) return p.distance(foot);
    return std::fmin(p.distance(a), p.distance(b));
}

namespace {
constexpr double kLimit = 33554432.0;

// A NaN coordinate fails the comparison too, so slab() then returns no part.
bool withinLimit(const RealPoint& p) {
    return std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit;
}

// The part of the segment s between the perpendiculars to the direction u
// through the points p and q; none when they do not overlap.
std::optional<RealLine> slab(const RealLine& s, const RealPoint& u, const RealPoint& p, const RealPoint& q) {
    // Positions are dot products with u, not divided by its length; this is fine because they are
    // only compared and used in ratios.
    auto along = [&](const RealPoint& v) { return v.x * u.x + v.y * u.y; };
    double lo = along(p), hi = along(q);
    if (lo > hi) std::swap(lo, hi);
    const double ta = along(s.a), tb = along(s.b);
    // All of s has one position along u, so it is kept whole or dropped, and the division in at()
    // is avoided.
    if (ta == tb) {
        if (ta < lo || ta > hi) return std::nullopt;
        return s;
    }
    auto at = [&](double t) {
        double f = (t - ta) / (tb - ta);
        return RealPoint{s.a.x + f * (s.b.x - s.a.x), s.a.y + f * (s.b.y - s.a.y)};
    };
    const double from = std::fmax(std::fmin(ta, tb), lo), to = std::fmin(std::fmax(ta, tb), hi);
    if (from > to) return std::nullopt;
    // Keeps the direction of s even when its positions decrease along u.
    RealLine part = ta <= tb ? RealLine(at(from), at(to)) : RealLine(at(to), at(from));
    if (!withinLimit(part.a) || !withinLimit(part.b)) return std::nullopt;
    return part;
}
} // namespace

// Measures along this line: other's ends are dropped perpendicularly onto it and the part of this
// line between them is returned.
std::optional<RealLine> RealLine::projectedPart(const RealLine& other) const {
    return slab(*this, b.difference(a), other.a, other.b);
}

// Measures along other instead. With this = (0, 0) -> (10, 0) and other = (2, 5) -> (6, 5), the
// positions 8 to 24 out of 0 to 40 give (2, 0) -> (6, 0).
std::optional<RealLine> RealLine::clippedPart(const RealLine& other) const {
    return slab(*this, other.b.difference(other.a), other.a, other.b);
}

RealLine RealLine::shorten(double d) const {
    if (a == b) return *this;
    const RealPoint u = b.difference(a);
    const double len = u.length();
    // The cap at half the length lets the ends meet at the midpoint but not cross: at length 10, d
    // = 3 leaves 4 and d = 8 leaves a point.
    const double step = std::fmin(d, len / 2) / len;
    return {RealPoint{a.x + u.x * step, a.y + u.y * step}, RealPoint{b.x - u.x * step, b.y - u.y * step}};
}

double RealLine::lineDistance(const RealPoint& p) const {
    const RealPoint u = b.difference(a);
    return ((p.x - a.x) * u.y - (p.y - a.y) * u.x) / u.length();
}

// Moves the line left by the perpendicular distance d for positive d, but shifts the ends along
// one axis only. For direction (4, 3) and d = 2 the shift is (0, 2.5). Dividing by the larger
// component keeps the shift small; a and b must differ.
RealLine RealLine::translate(double d) const {
    const RealPoint u = b.difference(a);
    const double len = u.length();
    RealPoint shift;
    if (u.x * u.x > u.y * u.y)
        shift = {0.0, d * len / u.x};
    else
        shift = {-d * len / u.y, 0.0};
    return {a.add(shift), b.add(shift)};
}

std::string RealLine::toString() const { return "line " + a.toString() + " -> " + b.toString(); }

} // namespace marrowick::geometry
