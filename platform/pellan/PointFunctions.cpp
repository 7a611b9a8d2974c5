/*
 * Measures directions, distances and sweeps, turns points, and decides whether points lie on lines
 * or arcs. Directions come from AngleOf, ArcAngleGivenCentre subtracts two of them to get a signed
 * sweep, and IsPointOnArc compares two such sweeps by size. Coordinates become double before they
 * are subtracted, so points far apart do not overflow int.
 */
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

CAngle AngleOf(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return CAngle(0);
    const double degrees = std::atan2(dy, dx) * (180.0 / std::numbers::pi);
    // atan2 answers from -180 to 180 degrees: straight down gives -90, which normalises to
    // 27000000.
    return CAngle(CAngle::Normalized(std::llround(degrees * 100000.0)));
}

} // namespace

CAngle PointAngle(const CPoint& p, const CPoint& origin) {
    return AngleOf(static_cast<double>(p.x) - origin.x, static_cast<double>(p.y) - origin.y);
}

CAngle PointAngle(const CLargePoint& p, const CLargePoint& origin) {
    return AngleOf(p.x - origin.x, p.y - origin.y);
}

double PointLargeDistance(const CPoint& a, const CPoint& b) {
    return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
}

double PointLargeDistance(const CLargePoint& a, const CLargePoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool LargeDistInTolerance(const CLargePoint& a, const CLargePoint& b, double tol) {
    return PointLargeDistance(a, b) <= tol;
}

CPoint PointRotate(const CPoint& p, const CPoint& origin, CAngle angle) {
    const double r = angle.Radians();
    const double c = std::cos(r), s = std::sin(r);
    const double dx = static_cast<double>(p.x) - origin.x, dy = static_cast<double>(p.y) - origin.y;
    // The computed cosine of a quarter turn is not quite 0; rounding removes the residue, so (10,
    // 0) turned by 9000000 about the origin is exactly (0, 10).
    return CPoint(static_cast<int>(std::lround(origin.x + dx * c - dy * s)),
                  static_cast<int>(std::lround(origin.y + dx * s + dy * c)));
}

double PointLineDistance(const CLargePoint& p, const CLargePoint& start, const CLargePoint& end) {
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double len2 = dx * dx + dy * dy;
    // The foot of the perpendicular as a fraction of the segment; a segment without length is
    // measured from its start.
    double t = len2 > 0.0 ? ((p.x - start.x) * dx + (p.y - start.y) * dy) / len2 : 0.0;
    // Beyond either end, the nearest point is that end.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (start.x + t * dx), p.y - (start.y + t * dy));
}

bool IsPointOnLine(const CPoint& p, const CPoint& start, const CPoint& end, bool withEnds, long tol) {
    if (PointLineDistance(CLargePoint(p), CLargePoint(start), CLargePoint(end)) > tol) return false;
    if (withEnds) return true;
    return PointLargeDistance(p, start) > tol && PointLargeDistance(p, end) > tol;
}

int ArcAngleGivenCentre(const CPoint& start, const CPoint& end, const CLargePoint& centre, bool anticlockwise) {
    const int a = PointAngle(CLargePoint(start), centre);
    const int b = PointAngle(CLargePoint(end), centre);
    const int ccw = CAngle::Normalized(static_cast<long long>(b) - a);
    // Without this, a clockwise call would answer a full negative turn instead of 0.
    if (ccw == 0) return 0;
    // From (100, 0) to (0, 100) about the origin ccw is 9000000; the clockwise way is 9000000 -
    // 36000000 = -27000000.
    return anticlockwise ? ccw : ccw - CAngle::kFullTurn;
}

bool IsPointOnArc(const CPoint& p, const CPoint& start, const CPoint& end, const CLargePoint& centre,
                  bool anticlockwise, bool withEnds, long tol) {
    const CLargePoint q(p);
    // Points near an end are settled before the sweep test, where a point just outside the start
    // would measure as almost a full turn.
    if (PointLargeDistance(q, CLargePoint(start)) <= tol || PointLargeDistance(q, CLargePoint(end)) <= tol)
        return withEnds;
    const double radius = PointLargeDistance(CLargePoint(start), centre);
    if (std::fabs(PointLargeDistance(q, centre) - radius) > tol) return false;
    // Within the sweep: the turn from start to p does not exceed the turn
    // from start to end (a closed arc, start == end, spans the whole turn).
    const int toEnd = std::abs(ArcAngleGivenCentre(start, end, centre, anticlockwise));
    const int toPoint = std::abs(ArcAngleGivenCentre(start, p, centre, anticlockwise));
    return toEnd == 0 || toPoint <= toEnd;
}

int CompareCurvature(double radius1, bool anticlockwise1, double radius2, bool anticlockwise2, double tol) {
    // Signed "bend" as a comparable key: lines 0, anticlockwise arcs
    // positive, tighter arcs further from 0.
    auto sameRadius = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
    const bool line1 = radius1 <= 0.0, line2 = radius2 <= 0.0;
    if (line1 && line2) return 0;
    // Radii are compared directly because tol is a length: with tol 2, radii 100 and 101 agree
    // although their curvatures differ.
    if (!line1 && !line2 && anticlockwise1 == anticlockwise2 && sameRadius(radius1, radius2)) return 0;
    // Anticlockwise radii 50 and 100 give 0.02 and 0.01, so the first bends more and the answer is
    // 1.
    const double k1 = line1 ? 0.0 : (anticlockwise1 ? 1.0 : -1.0) / radius1;
    const double k2 = line2 ? 0.0 : (anticlockwise2 ? 1.0 : -1.0) / radius2;
    return k1 < k2 ? -1 : (k1 > k2 ? 1 : 0);
}
