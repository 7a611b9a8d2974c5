// Nearest points between segments and between outlines, for clearance
// checks. Nothing here allocates: a board check asks millions of pairs.
#include "platform/corlow/CBoundaryShape.h"

#include <algorithm>
#include <cmath>

namespace {

// Slack for rounding: OnSegment uses it as a length that grows with the radius, the line and arc
// test as a fraction of the line's length.
constexpr double kTouch = 1e-7;

double Dist(const CLargePoint& a, const CLargePoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// How far apart two boxes are at least (0 when they meet): no two points of
// them are nearer.
double BoxGap(const CBox& a, const CBox& b) {
    const double dx = std::max({0.0, static_cast<double>(b.left) - a.right, static_cast<double>(a.left) - b.right});
    const double dy = std::max({0.0, static_cast<double>(b.bottom) - a.top, static_cast<double>(a.bottom) - b.top});
    // The larger axis gap never exceeds the true distance: gaps of 3 and 4 give 4 where the
    // corners are 5 apart. Callers may therefore skip a pair whose gap already reaches their best.
    return std::max(dx, dy);
}

// Keeps the nearest pair offered so far. A best of -1 means nothing has been offered yet, and on a
// tie the earlier pair stays.
struct Candidate {
    double best = -1;
    CLargePoint mine, theirs;
    void Offer(double d, const CLargePoint& m, const CLargePoint& t) {
        if (best < 0 || d < best) {
            best = d;
            mine = m;
            theirs = t;
        }
    }
};

// The nearest point of the line p-q to the point, by squared distance.
inline double FootSquared(double px, double py, double qx, double qy, double x, double y, CLargePoint& foot) {
    const double dx = qx - px, dy = qy - py;
    const double len2 = dx * dx + dy * dy;
    // A line without length has no direction, so t stays 0 and its start is the foot; the clamp
    // below turns a foot beyond either end into that end.
    double t = len2 > 0 ? ((x - px) * dx + (y - py) * dy) / len2 : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    foot = CLargePoint(px + t * dx, py + t * dy);
    const double ex = x - foot.x, ey = y - foot.y;
    return ex * ex + ey * ey;
}

double LineLine(const CSegment& a, const CSegment& b, CLargePoint& mine, CLargePoint& theirs) {
    const double ax = a.Start().x, ay = a.Start().y, bx = a.End().x, by = a.End().y;
    const double cx = b.Start().x, cy = b.Start().y, dx = b.End().x, dy = b.End().y;
    const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    // Cross product of the two directions, 0 when they are parallel or one has no length; the end
    // tests below then decide. For (0,0)-(10,0) and (5,-5)-(5,5) it is 100, t and u are both 0.5
    // and the crossing is (5,0).
    const double denom = rx * sy - ry * sx;
    if (denom != 0) {
        const double t = ((cx - ax) * sy - (cy - ay) * sx) / denom;
        const double u = ((cx - ax) * ry - (cy - ay) * rx) / denom;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
            mine = theirs = CLargePoint(ax + t * rx, ay + t * ry);
            return 0;
        }
    }
    // Apart: the nearest points include an end of one of them. Squared
    // distances until the one square root at the end.
    CLargePoint foot;
    double best = FootSquared(cx, cy, dx, dy, ax, ay, foot);
    mine = CLargePoint(ax, ay);
    theirs = foot;
    double d2 = FootSquared(cx, cy, dx, dy, bx, by, foot);
    if (d2 < best) {
        best = d2;
        mine = CLargePoint(bx, by);
        theirs = foot;
    }
    d2 = FootSquared(ax, ay, bx, by, cx, cy, foot);
    if (d2 < best) {
        best = d2;
        mine = foot;
        theirs = CLargePoint(cx, cy);
    }
    d2 = FootSquared(ax, ay, bx, by, dx, dy, foot);
    if (d2 < best) {
        best = d2;
        mine = foot;
        theirs = CLargePoint(dx, dy);
    }
    return std::sqrt(best);
}

// Whether the point lies on the segment (within the touch tolerance).
bool OnSegment(const CSegment& s, const CLargePoint& p) {
    // The tolerance grows with the radius because points computed on a large circle carry larger
    // rounding errors: a radius of 1000000 allows 0.1.
    return s.Distance(p) <= kTouch * std::max(1.0, s.Radius());
}

} // namespace

// Pairs involving an arc collect candidates: crossings at distance 0, then spots where the two
// curves face each other squarely, then the ends. Each candidate has one point on either segment,
// and the smallest distance offered is the answer.
double CSegment::NearPoints(const CSegment& other, CLargePoint& mine, CLargePoint& theirs) const {
    if (!IsArc() && !other.IsArc()) return LineLine(*this, other, mine, theirs);
    const CSegment& arc = IsArc() ? *this : other;
    const CSegment& rest = IsArc() ? other : *this;
    // When this is the line, the two trade places here and the results are traded back at the end.
    const bool swapped = !IsArc();
    Candidate c; // mine = on arc, theirs = on rest
    auto offer = [&](double d, const CLargePoint& onArc, const CLargePoint& onRest) { c.Offer(d, onArc, onRest); };
    const CLargePoint centre = arc.Centre();
    const double r = arc.Radius();
    if (!rest.IsArc()) {
        const CLargePoint p(rest.Start()), q(rest.End());
        const double dx = q.x - p.x, dy = q.y - p.y, len2 = dx * dx + dy * dy;
        if (len2 > 0) {
            // Where the carrier line meets the circle, kept when on both.
            const double fx = p.x - centre.x, fy = p.y - centre.y;
            // Putting p + t * (dx, dy) at distance r from the centre gives len2 * t * t + B * t +
            // C = 0. For radius 5 about (0,0) and the line (-10,3)-(10,3), disc is 25600 and t is
            // 0.3 and 0.7, the points (-4,3) and (4,3).
            const double B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - r * r;
            double disc = B * B - 4 * len2 * C;
            // A line that just touches the circle can come out slightly below 0 through rounding;
            // this lets it through, and the max below keeps the square root valid.
            if (disc >= -1e-9 * B * B) {
                const double sq = std::sqrt(std::max(0.0, disc));
                for (double t : {(-B - sq) / (2 * len2), (-B + sq) / (2 * len2)}) {
                    if (t < -kTouch || t > 1 + kTouch) continue;
                    const CLargePoint x(p.x + t * dx, p.y + t * dy);
                    if (OnSegment(arc, x)) offer(0, x, x);
                }
            }
            // The foot of the centre on the line faces the circle square on.
            const double t = ((centre.x - p.x) * dx + (centre.y - p.y) * dy) / len2;
            if (t > 0 && t < 1) {
                const CLargePoint foot(p.x + t * dx, p.y + t * dy);
                const double fd = Dist(foot, centre);
                // A line through the centre gives no direction from centre to foot, and the
                // division would be by zero.
                if (fd > 0) {
                    const CLargePoint on(centre.x + (foot.x - centre.x) / fd * r, centre.y + (foot.y - centre.y) / fd * r);
                    if (OnSegment(arc, on)) offer(Dist(on, foot), on, foot);
                }
            }
        }
    } else {
        const CLargePoint c2 = rest.Centre();
        const double r2 = rest.Radius();
        const double d = Dist(centre, c2);
        // Concentric arcs have no line of centres. The end tests cover them: over any shared angle
        // the gap is constant, and an end of one arc lies there.
        if (d > 0) {
            const double ux = (c2.x - centre.x) / d, uy = (c2.y - centre.y) / d;
            // Where the two circles meet, kept when on both arcs.
            const double a = (r * r - r2 * r2 + d * d) / (2 * d);
            // The signed distance from the centre to the common chord is a, and h2 is the square
            // of half that chord, below 0 when the circles do not meet. Radii 5 and 5 with centres
            // 6 apart give a = 3, h2 = 16 and points 4 either side.
            const double h2 = r * r - a * a;
            if (h2 >= -1e-9 * r * r) {
                const double h = std::sqrt(std::max(0.0, h2));
                const double mx = centre.x + a * ux, my = centre.y + a * uy;
                for (double s : {-1.0, 1.0}) {
                    const CLargePoint x(mx - s * h * uy, my + s * h * ux);
                    if (OnSegment(arc, x) && OnSegment(rest, x)) offer(0, x, x);
                }
            }
            // Points on the line of centres face each other square on.
            for (double s1 : {-1.0, 1.0})
                for (double s2 : {-1.0, 1.0}) {
                    const CLargePoint p1(centre.x + s1 * r * ux, centre.y + s1 * r * uy);
                    const CLargePoint p2(c2.x + s2 * r2 * ux, c2.y + s2 * r2 * uy);
                    // All four sign pairs are tried, which covers one circle inside the other as
                    // well as two side by side; Offer drops the farther pairs.
                    if (OnSegment(arc, p1) && OnSegment(rest, p2)) offer(Dist(p1, p2), p1, p2);
                }
        }
    }
    // Runs when best is still -1 too, so a pair without crossings or square-on spots gets an
    // answer from its ends.
    if (c.best != 0) {
        CLargePoint q;
        offer(rest.NearPoint(CLargePoint(arc.Start()), q), CLargePoint(arc.Start()), q);
        offer(rest.NearPoint(CLargePoint(arc.End()), q), CLargePoint(arc.End()), q);
        offer(arc.NearPoint(CLargePoint(rest.Start()), q), q, CLargePoint(rest.Start()));
        offer(arc.NearPoint(CLargePoint(rest.End()), q), q, CLargePoint(rest.End()));
    }
    mine = swapped ? c.theirs : c.mine;
    theirs = swapped ? c.mine : c.theirs;
    return c.best;
}

double CShape::NearPoints(const CSegment& other, CLargePoint points[2], POSITION& position) const {
    double best = -1;
    const CBox otherBox = other.Box();
    for (POSITION pos = FirstPosn(); pos;) {
        const POSITION here = pos;
        const CSegment& s = m_segments.GetNext(pos);
        // A segment whose box is already at least best away cannot improve on it, so the exact
        // test is skipped.
        if (best >= 0 && BoxGap(s.Box(), otherBox) >= best) continue;
        CLargePoint m, t;
        const double d = s.NearPoints(other, m, t);
        if (best < 0 || d < best) {
            best = d;
            points[0] = m;
            points[1] = t;
            position = here;
            if (best == 0) break;
        }
    }
    return best;
}

double CShape::NearPoints(const CShape& other, CLargePoint points[2], POSITION positions[2], bool filled) const {
    double best = -1;
    // The longer outline is walked once, each of its segments tested
    // against the other's box before the other's segments are looked at.
    const bool mineOuter = CountSegments() >= other.CountSegments();
    const CShape& outer = mineOuter ? *this : other;
    const CShape& inner = mineOuter ? other : *this;
    const CBox innerBox = inner.Box();
    for (POSITION a = outer.FirstPosn(); a && best != 0;) {
        const POSITION pa = a;
        const CSegment& s = outer.GetSegment(a);
        a = outer.NextPosn(a, false);
        const CBox sBox = s.Box();
        if (best >= 0 && BoxGap(sBox, innerBox) >= best) continue;
        for (POSITION b = inner.FirstPosn(); b && best != 0;) {
            const POSITION pb = b;
            const CSegment& t = inner.GetSegment(b);
            b = inner.NextPosn(b, false);
            if (best >= 0 && BoxGap(sBox, t.Box()) >= best) continue;
            CLargePoint onOuter, onInner;
            const double d = s.NearPoints(t, onOuter, onInner);
            if (best < 0 || d < best) {
                best = d;
                // Outer may be either shape, so the results are put back in the caller's order:
                // index 0 for this shape, index 1 for other.
                points[0] = mineOuter ? onOuter : onInner;
                points[1] = mineOuter ? onInner : onOuter;
                positions[0] = mineOuter ? pa : pb;
                positions[1] = mineOuter ? pb : pa;
            }
        }
    }
    if (filled && best > 0 && !IsEmpty() && !other.IsEmpty()) {
        const CPoint mineStart = StartPoint(), otherStart = other.StartPoint();
        // The outlines do not meet here, so one start point tells whether a whole outline lies
        // inside the other.
        if ((IsClosed() && Contains(otherStart, true)) || (other.IsClosed() && other.Contains(mineStart, true))) {
            const CPoint& at = IsClosed() && Contains(otherStart, true) ? otherStart : mineStart;
            points[0] = points[1] = CLargePoint(at);
            // The shared point need not lie on either outline, so the first segments merely stand
            // in for a nearest one.
            positions[0] = FirstPosn();
            positions[1] = other.FirstPosn();
            best = 0;
        }
    }
    return best;
}

double CBoundaryShape::NearPoints(const CSegment& other, CLargePoint points[2], const CShape*& cutout,
                                  POSITION& position, bool separate) const {
    // Stays null while the nearest point is on the outer outline; set only when a cutout is
    // nearer.
    cutout = nullptr;
    double best = CShape::NearPoints(other, points, position);
    if (best < 0) return best;
    if (separate && best > 0 && GetFilled() && Contains(CLargePoint(other.Start()), true)) {
        points[0] = points[1] = CLargePoint(other.Start());
        position = FirstPosn();
        return 0;
    }
    const CBox otherBox = other.Box();
    for (POSITION c = FirstCutoutPosn(); c && best > 0;) {
        const CShape* hole = NextCutout(c);
        if (BoxGap(hole->Box(), otherBox) >= best) continue;
        // Each hole reports into locals, so one that turns out farther leaves the caller's points
        // untouched.
        CLargePoint pts[2];
        POSITION at = nullptr;
        const double d = hole->NearPoints(other, pts, at);
        if (d >= 0 && d < best) {
            best = d;
            points[0] = pts[0];
            points[1] = pts[1];
            position = at;
            cutout = hole;
        }
    }
    return best;
}

double CBoundaryShape::NearPoints(const CShape& other, CLargePoint points[2], const CShape*& cutout,
                                  POSITION positions[2], bool separate) const {
    cutout = nullptr;
    // Asks for the outlines alone: containment is decided below, where GetFilled counts for this
    // shape.
    double best = CShape::NearPoints(other, points, positions, false);
    if (best <= 0) return best;
    if (separate && !other.IsEmpty()) {
        // Overlapping regions: one holds a point of the other.
        auto* otherBoundary = dynamic_cast<const CBoundaryShape*>(&other);
        // For a plain shape, being closed counts as being filled.
        const bool otherFilled = otherBoundary ? otherBoundary->GetFilled() : other.IsClosed();
        const CPoint otherStart = other.StartPoint(), mineStart = StartPoint();
        const bool holdsOther = GetFilled() && Contains(CLargePoint(otherStart), true);
        const bool heldByOther = otherFilled && (otherBoundary ? otherBoundary->Contains(CLargePoint(mineStart), true)
                                                               : other.Contains(mineStart, true));
        if (holdsOther || heldByOther) {
            points[0] = points[1] = CLargePoint(holdsOther ? otherStart : mineStart);
            positions[0] = FirstPosn();
            positions[1] = other.FirstPosn();
            return 0;
        }
    }
    const CBox otherBox = other.Box();
    for (POSITION c = FirstCutoutPosn(); c && best > 0;) {
        const CShape* hole = NextCutout(c);
        if (BoxGap(hole->Box(), otherBox) >= best) continue;
        CLargePoint pts[2];
        POSITION at[2] = {nullptr, nullptr};
        // Filled is false because an item inside a hole is wanted at its distance to the hole's
        // edge, not at 0.
        const double d = hole->NearPoints(other, pts, at, false);
        // An empty hole answers -1, which must not pass as nearest.
        if (d >= 0 && d < best) {
            best = d;
            points[0] = pts[0];
            points[1] = pts[1];
            positions[0] = at[0];
            positions[1] = at[1];
            cutout = hole;
        }
    }
    return best;
}
