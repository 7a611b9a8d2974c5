/*
 * Handles a bounded piece of a carrier line, cut off by a start and an end line, with both end
 * points held alongside. Side tests decide containment and crossing; floating values serve for a
 * quick box rejection, for cutting at a distance and for the staircases. An intersection is
 * reported as lines rather than points: crossing them with this carrier gives the common point or
 * the two ends of an overlap. Both staircase methods share one routine that replaces a slanted
 * piece by axis-parallel steps, optionally with diagonals.
 */
#include "router/geometry/LinePiece.h"

#include "router/geometry/Diagnostics.h"

#include <cmath>
#include <cstdlib>

namespace marrowick::geometry {

// Both bounding lines have to cross the carrier, as the end points are their intersections with
// it.
LinePiece::LinePiece(const Line& start, const Line& carrier, const Line& end)
    : start_(start), carrier_(carrier), end_(end), startPoint_(carrier.intersection(start)),
      endPoint_(carrier.intersection(end)) {}

// Takes end points already known and saves the intersections. They have to match the given lines,
// which is not checked.
LinePiece::LinePiece(const Line& start, const Line& carrier, const Line& end, Point startPoint, Point endPoint)
    : start_(start), carrier_(carrier), end_(end), startPoint_(std::move(startPoint)), endPoint_(std::move(endPoint)) {}

std::optional<LinePiece> LinePiece::fromPolyline(std::span<const Line> lines, int i) {
    // Signed, so that n - 1 is -1 and not a huge value for an empty span.
    const auto n = static_cast<std::int64_t>(lines.size());
    if (i <= 0 || i >= n - 1) {
        Diagnostics::line("LinePiece.fromPolyline: index " + std::to_string(i) + " out of range for " +
                          std::to_string(n) + " lines");
        return std::nullopt;
    }
    const auto k = static_cast<std::size_t>(i);
    return LinePiece(lines[k - 1], lines[k], lines[k + 1]);
}

RealPoint LinePiece::floatStartPoint() const { return startPoint_.toFloat(); }

RealPoint LinePiece::floatEndPoint() const { return endPoint_.toFloat(); }

LinePiece LinePiece::cutAtDistance(double d) const {
    // The cut is rounded to the grid and may lie beside the carrier. The new end is the foot of
    // this grid point on the carrier, so the length is d only approximately.
    const IntegerPoint cut = floatStartPoint().pointTowards(floatEndPoint(), d).round();
    return LinePiece(start_, carrier_, Line(cut, carrier_.direction().turn45Degree(2)));
}

bool LinePiece::contains(IntegerPoint p) const {
    if (carrier_.sideOf(p) != LineSide::ON_LINE) return false;
    const Line across(p, carrier_.direction().turn45Degree(2));
    const LineSide s1 = across.sideOf(startPoint_), s2 = across.sideOf(endPoint_);
    // p is inside when the ends lie on different sides of the perpendicular through it or when one
    // lies on it, so both end points count as contained.
    return !(s1 == s2 && s1 != LineSide::ON_LINE);
}

bool LinePiece::contains(const Point& p) const {
    if (const IntegerPoint* ip = p.asInteger()) return contains(*ip);
    Diagnostics::line("LinePiece.contains: " + p.toString() + " is not an integer point");
    return contains(p.toFloat().round());
}

namespace {
struct FloatBox {
    double minX, minY, maxX, maxY;
};

FloatBox boxOf(const RealPoint& a, const RealPoint& b) {
    // Rounding outward widens the box, which makes up for inexact floating ends before the side
    // tests decide.
    return {std::floor(std::fmin(a.x, b.x)), std::floor(std::fmin(a.y, b.y)), std::ceil(std::fmax(a.x, b.x)),
            std::ceil(std::fmax(a.y, b.y))};
}

bool meet(const FloatBox& a, const FloatBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}
} // namespace

BoundedList<Line, 2> LinePiece::intersection(const LinePiece& other) const {
    BoundedList<Line, 2> result;
    if (!meet(boxOf(floatStartPoint(), floatEndPoint()), boxOf(other.floatStartPoint(), other.floatEndPoint())))
        return result;
    const LineSide s1 = other.carrier_.sideOf(startPoint_);
    const LineSide s2 = other.carrier_.sideOf(endPoint_);
    if (s1 == LineSide::ON_LINE && s2 == LineSide::ON_LINE) {
        // Collinear: the overlap runs from the later low end to the earlier
        // high end. The pieces may run either way along the line (two traces
        // leaving a via in opposite directions), so each is taken by its
        // lower and upper end, not by its start and end.
        struct Span {
            const Point* low;
            const Line* lowLine;
            const Point* high;
            const Line* highLine;
        };
        auto spanOf = [](const LinePiece& piece) {
            return piece.startPoint_.compareTo(piece.endPoint_) <= 0
                       ? Span{&piece.startPoint_, &piece.start_, &piece.endPoint_, &piece.end_}
                       : Span{&piece.endPoint_, &piece.end_, &piece.startPoint_, &piece.start_};
        };
        const Span a = spanOf(*this);
        const Span b = spanOf(other);
        const bool thisFirst = a.low->compareTo(*b.low) <= 0;
        const Span& first = thisFirst ? a : b;
        const Span& second = thisFirst ? b : a;
        // With the low ends sorted, this one comparison tells a gap, a touch and an overlap apart.
        // Spans 0..5 and 5..9 touch, which gives the single line at 5.
        const int c = first.high->compareTo(*second.low);
        if (c < 0) return result;
        if (c == 0) {
            result.push_back(*first.highLine);
            return result;
        }
        result.push_back(*second.lowLine);
        // The overlap ends at the lower of the two high ends: 0..10 with 4..6 gives the lines at 4
        // and 6, with 4..15 those at 4 and 10.
        result.push_back(second.high->compareTo(*first.high) < 0 ? *second.highLine : *first.highLine);
        return result;
    }
    // Both ends strictly on one side means no crossing. If just one end lies on the other carrier,
    // the sides differ, so touching passes this test.
    if (s1 == s2) return result;
    const LineSide t1 = carrier_.sideOf(other.startPoint_);
    const LineSide t2 = carrier_.sideOf(other.endPoint_);
    if (t1 != t2) result.push_back(other.carrier_);
    return result;
}

LinePiece LinePiece::opposite() const {
    return LinePiece(end_.opposite(), carrier_.opposite(), start_.opposite(), endPoint_, startPoint_);
}

LinePiece LinePiece::normalized() const {
    if (startPoint_.compareTo(endPoint_) <= 0) return *this;
    // Unlike in opposite, the lines keep their direction, so the carrier may now run from the end
    // point to the start point.
    return LinePiece(end_, carrier_, start_, endPoint_, startPoint_);
}

std::vector<IntegerPoint> LinePiece::orthogonalStaircase(bool side, double step) const {
    return staircase(side, step, false);
}

std::vector<IntegerPoint> LinePiece::octilinearStaircase(bool side, double step) const {
    return staircase(side, step, true);
}

std::vector<IntegerPoint> LinePiece::staircase(bool side, double step, bool octilinear) const {
    using M = IntegerMath;
    const IntegerPoint p0 = floatStartPoint().round();
    const IntegerPoint pn = floatEndPoint().round();
    if (p0 == pn) return {};
    const IntegerVector delta = pn.differenceBy(p0);
    // This also keeps shortLength below from being zero, since an axis-parallel piece returns
    // here.
    if (octilinear ? delta.isOctilinear() : delta.isOrthogonal()) return {p0, pn};

    const std::int64_t dx = static_cast<std::int64_t>(pn.x) - p0.x, dy = static_cast<std::int64_t>(pn.y) - p0.y;
    const bool longX = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t longDiff = longX ? dx : dy;
    const std::int64_t longLength = std::llabs(longDiff), shortLength = std::llabs(longX ? dy : dx);
    // The step is measured along the short axis and scaled to the long one. For dx = 100, dy = 20
    // and step 5, s is 5 * 100 / 20 = 25.
    std::int32_t s = M::roundViaLong(step * static_cast<double>(longLength) / static_cast<double>(shortLength));
    if (s <= 0) s = 1; // callers pass steps that make s at least 1
    // Rounds the division up, so the last intermediate point stays short of the end: length 100
    // with s = 25 gives n = 4 and stops at 75, length 101 gives 5 and stops at 100. This has to
    // come before s takes its sign, or n would come out wrong.
    const std::int64_t n = (longLength - 1) / s + 1;
    if (longDiff < 0) s = M::wrapNeg(s);
    const double p = static_cast<double>(dx) * static_cast<double>(dy);
    // With y pointing up, a true side puts the corners to the right of the way from start to end,
    // a false one to the left. Which leg comes first for that depends on the quadrant, hence the
    // sign of p.
    const bool c = side ? p > 0 : p < 0;
    const std::int32_t t = s > 0 ? 1 : -1;

    auto corner = [&](IntegerPoint q0, IntegerPoint q1) -> IntegerPoint {
        if (!octilinear) return c ? IntegerPoint(q1.x, q0.y) : IntegerPoint(q0.x, q1.y);
        if (longX) {
            // The step splits into a diagonal leg spanning ay on both axes and a straight rest.
            // From (0,0) to (10,4) the corner is (4,4) with the diagonal first, or (6,0) with it
            // last.
            const std::int32_t ay = M::wrapAbs(M::wrapSub(q1.y, q0.y));
            if ((side && p < 0) || (!side && p > 0)) return {M::wrapAdd(q0.x, M::wrapMul(t, ay)), q1.y};
            return {M::wrapSub(q1.x, M::wrapMul(t, ay)), q0.y};
        }
        const std::int32_t ax = M::wrapAbs(M::wrapSub(q1.x, q0.x));
        if ((side && p > 0) || (!side && p < 0)) return {q1.x, M::wrapAdd(q0.y, M::wrapMul(t, ax))};
        return {q0.x, M::wrapSub(q1.y, M::wrapMul(t, ax))};
    };

    std::vector<IntegerPoint> points;
    points.reserve(static_cast<std::size_t>(2 * n + 1));
    points.push_back(p0);
    IntegerPoint previous = p0;
    // Positions are counted from p0 and not from the previous point, so rounding does not add up;
    // the short coordinate is read from the carrier.
    for (std::int64_t k = 1; k < n; ++k) {
        IntegerPoint q;
        if (longX) {
            const std::int32_t qx = M::wrap(p0.x + k * s);
            q = IntegerPoint(qx, M::roundViaLong(carrier_.yAt(qx)));
        } else {
            const std::int32_t qy = M::wrap(p0.y + k * s);
            q = IntegerPoint(M::roundViaLong(carrier_.xAt(qy)), qy);
        }
        points.push_back(corner(previous, q));
        points.push_back(q);
        previous = q;
    }
    // The last step ends in the rounded end point itself. With n = 4 the result has 1 + 2 * 4 = 9
    // points, matching the reserve above.
    points.push_back(corner(previous, pn));
    points.push_back(pn);
    return points;
}

} // namespace marrowick::geometry
