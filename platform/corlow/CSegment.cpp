/*
 * Geometry of a single line or arc whose ends are integers and whose centre and radius are real.
 * Where line and arc differ, the methods test the sweep for 0 and otherwise work from the centre.
 * SetSweep derives the centre from the ends, while ArcAbout and Circle store the centre they are
 * given; moving an arc's end goes through ArcAbout, so the centre survives. Crossings gathers
 * candidate points and lets Distance decide which ones count.
 */
#include "platform/corlow/CSegment.h"

#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Half a turn is 18000000 units, or pi radians.
constexpr double kUnitsPerRadian = 18000000.0 / std::numbers::pi;
// Points this close count as one when crossings are collected.
constexpr double kCrossingEps = 1e-7;

double SweepRadians(int sweep) {
    return sweep / kUnitsPerRadian;
}

double Cross(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

void AddUnique(std::vector<CLargePoint>& points, const CLargePoint& p) {
    for (const CLargePoint& q : points)
        if (std::fabs(q.x - p.x) < 1e-6 && std::fabs(q.y - p.y) < 1e-6) return;
    points.push_back(p);
}

} // namespace

CSegment::CSegment(const CPoint& start, const CPoint& end, int sweep) : m_start(start), m_end(end) {
    SetSweep(sweep);
}

CSegment CSegment::ArcAbout(const CPoint& start, const CPoint& end, const CLargePoint& centre, bool anticlockwise) {
    CSegment s(start, end, 0);
    s.m_centre = centre;
    // Set directly rather than by SetSweep, which would work the centre out again from the ends
    // and lose the one given.
    s.m_sweep = ArcAngleGivenCentre(start, end, centre, anticlockwise);
    // Equal ends can mean no sweep or a whole turn; here they mean the whole turn.
    if (s.m_sweep == 0 && start == end) s.m_sweep = anticlockwise ? CAngle::kFullTurn : -CAngle::kFullTurn;
    return s;
}

CSegment CSegment::Circle(const CLargePoint& centre, const CPoint& start, bool anticlockwise) {
    CSegment s(start, start, 0);
    s.m_centre = centre;
    s.m_sweep = anticlockwise ? CAngle::kFullTurn : -CAngle::kFullTurn;
    return s;
}

void CSegment::SetSweep(int sweep) {
    m_sweep = std::clamp(sweep, -CAngle::kFullTurn, CAngle::kFullTurn);
    ComputeCentre();
}

void CSegment::ComputeCentre() {
    if (m_sweep == 0) {
        m_centre = CLargePoint((m_start.x + static_cast<double>(m_end.x)) / 2, (m_start.y + static_cast<double>(m_end.y)) / 2);
        return;
    }
    if (m_start == m_end) return; // a full circle keeps its centre
    // The centre lies on the chord's bisector, on the left of the chord for
    // an anticlockwise sweep under half a turn.
    const double mx = (m_start.x + static_cast<double>(m_end.x)) / 2, my = (m_start.y + static_cast<double>(m_end.y)) / 2;
    const double dx = static_cast<double>(m_end.x) - m_start.x, dy = static_cast<double>(m_end.y) - m_start.y;
    const double half = SweepRadians(m_sweep) / 2;
    // An anticlockwise quarter turn gives d = 0.5: from (100, 0) to (0, 100) the midpoint (50, 50)
    // moves by (-50, -50) to the centre (0, 0). At half a turn d is practically 0, and beyond it
    // tan turns negative, which puts the centre on the right.
    const double d = 0.5 / std::tan(half); // distance per chord length
    m_centre = CLargePoint(mx - dy * d, my + dx * d);
}

double CSegment::Radius() const {
    if (m_sweep == 0) return 0.0;
    return PointLargeDistance(CLargePoint(m_start), m_centre);
}

double CSegment::Length() const {
    if (m_sweep == 0) return PointLargeDistance(m_start, m_end);
    return Radius() * std::fabs(SweepRadians(m_sweep));
}

CLargePoint CSegment::PointAt(double t) const {
    if (m_sweep == 0)
        return CLargePoint(m_start.x + t * (static_cast<double>(m_end.x) - m_start.x),
                           m_start.y + t * (static_cast<double>(m_end.y) - m_start.y));
    // atan2 gives the start's direction and the signed sweep carries on from it, so t runs from
    // start to end for either direction of turn.
    const double a0 = std::atan2(m_start.y - m_centre.y, m_start.x - m_centre.x);
    const double a = a0 + t * SweepRadians(m_sweep);
    const double r = Radius();
    return CLargePoint(m_centre.x + r * std::cos(a), m_centre.y + r * std::sin(a));
}

CLargePoint CSegment::MidPoint() const {
    return PointAt(0.5);
}

void CSegment::SetStart(const CPoint& p) {
    if (m_sweep == 0) {
        m_start = p;
        return;
    }
    // Both flags are read before the assignment below replaces the segment they describe.
    const bool ccw = m_sweep > 0;
    const bool circle = m_start == m_end;
    *this = ArcAbout(p, m_end, m_centre, ccw);
    // Ends drawn together close an arc only when it was a circle.
    if (m_start == m_end && !circle) SetSweep(0);
}

void CSegment::SetEnd(const CPoint& p) {
    if (m_sweep == 0) {
        m_end = p;
        return;
    }
    const bool ccw = m_sweep > 0;
    const bool circle = m_start == m_end;
    *this = ArcAbout(m_start, p, m_centre, ccw);
    if (m_start == m_end && !circle) SetSweep(0);
}

void CSegment::Reverse() {
    std::swap(m_start, m_end);
    // The same circle serves both directions, so the centre stays.
    m_sweep = -m_sweep;
}

namespace {

// Whether the direction at angle (radians) from the centre lies within the
// sweep that starts in the direction at a0.
bool WithinSweep(double a0, double angle, int sweepUnits) {
    // The difference is brought into one turn on the sweep's own side, since atan2 jumps at half a
    // turn: from a0 = 170 degrees to -170 the raw difference is -340, which becomes 20 for an
    // anticlockwise sweep.
    double a = angle - a0;
    const double sweep = SweepRadians(sweepUnits);
    const double turn = 2 * std::numbers::pi;
    if (sweep > 0) {
        while (a < 0) a += turn;
        while (a >= turn) a -= turn;
        return a <= sweep + 1e-12;
    }
    while (a > 0) a -= turn;
    while (a <= -turn) a += turn;
    return a >= sweep - 1e-12;
}

} // namespace

bool CSegment::AngleOnArc(double x, double y) const {
    // Whether the direction (x, y) from the centre lies within the sweep.
    return WithinSweep(std::atan2(m_start.y - m_centre.y, m_start.x - m_centre.x), std::atan2(y, x), m_sweep);
}

CBox CSegment::Box() const {
    CBox box(m_start, m_end);
    if (m_sweep == 0) return box;
    const double r = Radius();
    // The start's direction once for the four axes; theirs are the values
    // atan2 gives exactly for them.
    const double a0 = std::atan2(m_start.y - m_centre.y, m_start.x - m_centre.x);
    const double dirs[4][3] = {
        {1, 0, 0.0}, {0, 1, std::numbers::pi / 2}, {-1, 0, std::numbers::pi}, {0, -1, -std::numbers::pi / 2}};
    for (const auto& d : dirs) {
        if (!WithinSweep(a0, d[2], m_sweep)) continue;
        const double x = m_centre.x + d[0] * r, y = m_centre.y + d[1] * r;
        // Rounded outwards both ways, so that the integer box holds the real extreme point.
        box.Include(CPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
        box.Include(CPoint(static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(y))));
    }
    return box;
}

double CSegment::NearPoint(const CLargePoint& p, CLargePoint& nearest) const {
    const CLargePoint s(m_start), e(m_end);
    if (m_sweep == 0) {
        const double dx = e.x - s.x, dy = e.y - s.y;
        const double len2 = dx * dx + dy * dy;
        // The projection of p on the line as a fraction; the clamp below brings points beyond an
        // end back to it. A line without length takes t = 0, its start.
        double t = len2 > 0 ? ((p.x - s.x) * dx + (p.y - s.y) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        nearest = CLargePoint(s.x + t * dx, s.y + t * dy);
        return PointLargeDistance(p, nearest);
    }
    const double vx = p.x - m_centre.x, vy = p.y - m_centre.y;
    const double len = std::hypot(vx, vy);
    // From the centre no direction is nearer than another, and outside the sweep the nearest point
    // is an end; both cases fall through to the comparison of the ends.
    if (len > 0 && AngleOnArc(vx, vy)) {
        const double r = Radius();
        nearest = CLargePoint(m_centre.x + vx / len * r, m_centre.y + vy / len * r);
        return std::fabs(len - r);
    }
    const double ds = PointLargeDistance(p, s), de = PointLargeDistance(p, e);
    nearest = ds <= de ? s : e;
    return std::min(ds, de);
}

double CSegment::Distance(const CLargePoint& p) const {
    CLargePoint ignored;
    return NearPoint(p, ignored);
}

void CSegment::Crossings(const CSegment& other, std::vector<CLargePoint>& points) const {
    // Candidates from the carrier lines and circles, kept when they lie on
    // both segments.
    std::vector<CLargePoint> candidates;
    const CLargePoint a(m_start), b(m_end), c(other.m_start), d(other.m_end);
    const double scale = std::max({1.0, Length(), other.Length()});
    // The allowance grows with the longer segment: for a length of 1000000 it is about 0.001.
    const double onTol = 1e-9 * scale + kCrossingEps;
    auto lineCircle = [&](const CLargePoint& p, const CLargePoint& q, const CLargePoint& centre, double r) {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double fx = p.x - centre.x, fy = p.y - centre.y;
        const double A = dx * dx + dy * dy;
        if (A == 0) return;
        const double B = 2 * (fx * dx + fy * dy);
        const double C = fx * fx + fy * fy - r * r;
        double disc = B * B - 4 * A * C;
        if (disc < 0) {
            // A line that just touches the circle can come out slightly below 0 by rounding; it
            // counts as a tangent.
            if (disc > -1e-9 * B * B) disc = 0;
            else return;
        }
        const double sq = std::sqrt(disc);
        for (double t : {(-B - sq) / (2 * A), (-B + sq) / (2 * A)})
            candidates.emplace_back(p.x + t * dx, p.y + t * dy);
    };
    if (!IsArc() && !other.IsArc()) {
        const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
        const double denom = Cross(rx, ry, sx, sy);
        if (denom != 0) {
            // t may lie outside 0 to 1; the filter at the end rejects points beyond either
            // segment.
            const double t = Cross(c.x - a.x, c.y - a.y, sx, sy) / denom;
            candidates.emplace_back(a.x + t * rx, a.y + t * ry);
        } else if (Cross(c.x - a.x, c.y - a.y, rx, ry) == 0) {
            // Collinear: the ends lying on the other segment bound the overlap.
            for (const CLargePoint& p : {a, b, c, d}) candidates.push_back(p);
        }
    } else if (IsArc() && !other.IsArc()) {
        lineCircle(c, d, m_centre, Radius());
    } else if (!IsArc() && other.IsArc()) {
        lineCircle(a, b, other.m_centre, other.Radius());
    } else {
        const double r0 = Radius(), r1 = other.Radius();
        const double dx = other.m_centre.x - m_centre.x, dy = other.m_centre.y - m_centre.y;
        const double dist = std::hypot(dx, dy);
        // Two arcs of one circle have no separate crossing points, so the ends that lie on both
        // are taken.
        if (dist < 1e-9 && std::fabs(r0 - r1) < 1e-9) {
            for (const CLargePoint& p : {a, b, c, d}) candidates.push_back(p);
        } else if (dist > 0 && dist <= r0 + r1 + onTol && dist >= std::fabs(r0 - r1) - onTol) {
            // The crossings lie at this distance from the first centre along the line of centres,
            // h to either side of it. Radii of 50 and centres 60 apart give along = 30 and h = 40.
            const double along = (r0 * r0 - r1 * r1 + dist * dist) / (2 * dist);
            const double h = std::sqrt(std::max(0.0, r0 * r0 - along * along));
            const double px = m_centre.x + along * dx / dist, py = m_centre.y + along * dy / dist;
            candidates.emplace_back(px - h * dy / dist, py + h * dx / dist);
            candidates.emplace_back(px + h * dy / dist, py - h * dx / dist);
        }
    }
    for (const CLargePoint& p : candidates)
        if (Distance(p) <= onTol && other.Distance(p) <= onTol) AddUnique(points, p);
}

double CSegment::BulgeArea() const {
    if (m_sweep == 0) return 0.0;
    const double theta = SweepRadians(m_sweep);
    const double r = Radius();
    // A half turn of radius 10 gives about 157, half the disc; a clockwise sweep makes it
    // negative.
    return r * r / 2 * (theta - std::sin(theta));
}

void CSegment::Flatten(double maxError, std::vector<CLargePoint>& points) const {
    int pieces = 1;
    if (m_sweep != 0) {
        const double r = Radius();
        const double theta = std::fabs(SweepRadians(m_sweep));
        // A chord over angle a strays r (1 - cos(a / 2)) from its arc.
        const double ratio = std::clamp(1.0 - maxError / std::max(r, 1e-12), -1.0, 1.0);
        // The floor keeps the step above 0 when maxError is 0. With r = 1000 and maxError = 10 the
        // step is about 0.283, so half a turn takes 12 pieces.
        const double step = std::max(2 * std::acos(ratio), 1e-4);
        pieces = std::max(2, static_cast<int>(std::ceil(theta / step)));
    }
    for (int i = 1; i < pieces; ++i) points.push_back(PointAt(static_cast<double>(i) / pieces));
    // The stored end is used, not PointAt(1), so that the next segment's points join on exactly.
    points.emplace_back(m_end);
}
