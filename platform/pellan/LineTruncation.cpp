/*
 * Shortens a line, given by a fixed start and a movable end, to the place where an obstacle line
 * or arc first meets it. Both public functions work with the fraction t of the way from start (0)
 * to end (1), allow t to overshoot by the tolerance, clamp it back and pass the smallest to CutAt,
 * which alone writes end. On a miss end stays as it was, so one end can be passed through many
 * obstacles in turn.
 */
#include "platform/pellan/LineTruncation.h"

#include <cmath>
#include <initializer_list>

namespace {

CPoint RoundPoint(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Moves end to the point at fraction t along start-end.
bool CutAt(const CPoint& start, CPoint& end, double t) {
    const double x = start.x + t * (static_cast<double>(end.x) - start.x);
    const double y = start.y + t * (static_cast<double>(end.y) - start.y);
    end = RoundPoint(x, y);
    return true;
}

// Whether the direction of (x, y) from the centre lies on the arc.
bool OnArc(double x, double y, const CPoint& arcStart, const CPoint& arcEnd, const CLargePoint& centre,
           bool anticlockwise) {
    // Without this, equal ends would measure as a sweep of 0 and nearly the whole circle would be
    // missed.
    if (arcStart == arcEnd) return true; // a full circle
    const double twoPi = 2.0 * M_PI;
    auto angleOf = [&](double px, double py) {
        double a = std::atan2(py - centre.y, px - centre.x);
        return a < 0 ? a + twoPi : a;
    };
    const double a0 = angleOf(arcStart.x, arcStart.y), a1 = angleOf(arcEnd.x, arcEnd.y), a = angleOf(x, y);
    // Sweep from the start in the arc's own direction.
    auto along = [&](double to) {
        // With a0 = 0 and a1 = pi, the direction 3pi/2 lies 3pi/2 along an anticlockwise arc, past
        // its end, but pi/2 along a clockwise one, so on it.
        double s = anticlockwise ? to - a0 : a0 - to;
        while (s < 0) s += twoPi;
        while (s >= twoPi) s -= twoPi;
        return s;
    };
    const double eps = 1e-12;
    return along(a) <= along(a1) + eps;
}

} // namespace

bool TruncateLineAgainstLine(const CPoint& start, CPoint& end, const CPoint& lineStart, const CPoint& lineEnd,
                             long tolerance) {
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    const double ex = static_cast<double>(lineEnd.x) - lineStart.x, ey = static_cast<double>(lineEnd.y) - lineStart.y;
    const double length = std::hypot(dx, dy), obstacle = std::hypot(ex, ey);
    if (length == 0.0) return false;
    // The cross product of the two directions: 0 when they are parallel, and also when the
    // obstacle is a single point.
    const double denom = dx * ey - dy * ex;
    const double wx = static_cast<double>(lineStart.x) - start.x, wy = static_cast<double>(lineStart.y) - start.y;
    if (denom == 0.0) {
        // Parallel: they meet only where the obstacle lies along the line.
        if (std::fabs(wx * dy - wy * dx) / length > static_cast<double>(tolerance)) return false;
        // 2 means no meeting yet, as usable fractions end at 1.
        double best = 2.0;
        for (const CPoint& p : {lineStart, lineEnd}) {
            const double t = ((p.x - start.x) * dx + (p.y - start.y) * dy) / (length * length);
            if (t >= 0.0 && t <= 1.0 && t < best) best = t;
        }
        // The line's start inside the obstacle: it meets it at once.
        if (best > 1.0 && obstacle > 0.0) {
            // Neither end of the obstacle lies on the line, so the line may lie wholly within it;
            // u is the position of start along the obstacle.
            const double u = (-wx * ex - wy * ey) / (obstacle * obstacle);
            if (u >= 0.0 && u <= 1.0) best = 0.0;
        }
        return best <= 1.0 && CutAt(start, end, best);
    }
    // Solves start + t * d = lineStart + u * e. For (0, 0)-(100, 0) against (40, -10)-(40, 10),
    // denom is 2000, t = 800 / 2000 = 0.4 and u = 1000 / 2000 = 0.5, so end becomes (40, 0).
    const double t = (wx * ey - wy * ex) / denom;
    const double u = (wx * dy - wy * dx) / denom;
    // The tolerance as a fraction of each length. An obstacle from (40, 2) to (40, 10) gives u =
    // -0.25; with tolerance 2 over its length of 8, tolU is 0.25 and it still counts.
    const double tolT = static_cast<double>(tolerance) / length;
    const double tolU = obstacle > 0.0 ? static_cast<double>(tolerance) / obstacle : 0.0;
    if (t < -tolT || t > 1.0 + tolT || u < -tolU || u > 1.0 + tolU) return false;
    return CutAt(start, end, t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
}

bool TruncateLineAgainstArc(const CPoint& start, CPoint& end, const CPoint& arcStart, const CPoint& arcEnd,
                            const CLargePoint& centre, bool anticlockwise, long tolerance) {
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    const double aa = dx * dx + dy * dy;
    if (aa == 0.0) return false;
    // Taken from arcStart alone; arcEnd only supplies the direction where the arc stops.
    const double radius = std::hypot(arcStart.x - centre.x, arcStart.y - centre.y);
    const double fx = start.x - centre.x, fy = start.y - centre.y;
    const double b = 2.0 * (fx * dx + fy * dy);
    const double tol = static_cast<double>(tolerance);
    const double c = fx * fx + fy * fy - radius * radius;
    double disc = b * b - 4.0 * aa * c;
    if (disc < 0.0) {
        // A line passing within the tolerance of the circle touches it.
        const double tMid = -b / (2.0 * aa);
        const double mx = start.x + tMid * dx - centre.x, my = start.y + tMid * dy - centre.y;
        if (std::hypot(mx, my) - radius > tol) return false;
        disc = 0.0;
    }
    const double root = std::sqrt(disc);
    const double tolT = tol / std::sqrt(aa);
    double best = 2.0;
    // For (0, 0)-(100, 0) and a circle of radius 20 about (50, 0), aa is 10000, b -10000 and root
    // 4000, which gives t = 0.3 and 0.7. Both roots are tried because the nearer one may lie off
    // the arc.
    for (double t : {(-b - root) / (2.0 * aa), (-b + root) / (2.0 * aa)}) {
        if (t < -tolT || t > 1.0 + tolT) continue;
        const double x = start.x + t * dx, y = start.y + t * dy;
        if (!OnArc(x, y, arcStart, arcEnd, centre, anticlockwise)) continue;
        const double clamped = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
        if (clamped < best) best = clamped;
    }
    return best <= 1.0 && CutAt(start, end, best);
}
