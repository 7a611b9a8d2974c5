/*
 * Computes with line segments and circular arcs given by two integer end points, a sweep and a
 * direction: the centre, the corners of a wide stroke's end, the crossings of two pieces and the
 * division into chords. ArcCentre is the base for the others that need a circle. For crossings,
 * both inputs become a Piece, one of three routines proposes points on the unbounded lines or full
 * circles, and OnPiece then keeps those that lie on both pieces. A sweep of zero means a straight
 * line throughout.
 */
#include "platform/pellan/ArcFunctions.h"

#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTurnRadians = 2.0 * std::numbers::pi;
// Coordinates are integers: crossings within this of an end count as at it.
constexpr double kEndTolerance = 1e-6;

// The direction comes from the flag alone and the sign of the sweep is ignored: a quarter turn
// gives +pi/2 anticlockwise and -pi/2 clockwise.
double SweepRadians(CAngle sweep, bool anticlockwise) {
    const double r = std::abs(sweep.Value()) * kTurnRadians / CAngle::kFullTurn;
    return anticlockwise ? r : -r;
}

CLargePoint Large(const CPoint& p) {
    return CLargePoint(p);
}

// A segment as the intersection code needs it.
struct Piece {
    // The centre and the radius have a meaning only when the sweep is not 0.
    CLargePoint start, end, centre;
    double radius = 0.0;
    double sweep = 0.0; // signed radians, 0 for a line
    bool IsArc() const { return sweep != 0.0; }
};

Piece MakePiece(const CPoint& s, const CPoint& e, CAngle sweep, bool anticlockwise) {
    Piece p;
    p.start = Large(s);
    p.end = Large(e);
    // Coinciding ends with less than a full turn have no chord to place a circle on, so such a
    // piece stays a line of zero length.
    if (sweep.Value() != 0 && !(s == e && std::abs(sweep.Value()) < CAngle::kFullTurn)) {
        p.sweep = SweepRadians(sweep, anticlockwise);
        p.centre = ArcCentre(s, e, sweep, anticlockwise);
        p.radius = PointLargeDistance(p.start, p.centre);
    }
    return p;
}

// Where q lies along the piece: 0 at the start, 1 at the end; outside [0, 1]
// when off it. q is on the piece's line or circle.
double Parameter(const Piece& p, const CLargePoint& q) {
    if (!p.IsArc()) {
        const double dx = p.end.x - p.start.x, dy = p.end.y - p.start.y;
        const double len2 = dx * dx + dy * dy;
        // Projects q onto the line: from (0,0) to (10,0), the point (5,0) gives 50 / 100 = 0.5. A
        // line without length gives 0 instead of dividing by zero.
        return len2 > 0.0 ? ((q.x - p.start.x) * dx + (q.y - p.start.y) * dy) / len2 : 0.0;
    }
    const double a0 = std::atan2(p.start.y - p.centre.y, p.start.x - p.centre.x);
    const double a = std::atan2(q.y - p.centre.y, q.x - p.centre.x);
    // The turn is brought to the sign of the sweep before the division. For an anticlockwise
    // quarter arc, a point a quarter turn behind the start reads as three quarters on, so t is 3
    // and the point is off the arc.
    double turn = a - a0;
    if (p.sweep > 0) {
        while (turn < 0) turn += kTurnRadians;
    } else {
        while (turn > 0) turn -= kTurnRadians;
    }
    double t = turn / p.sweep;
    // A point just before the start reads as nearly a full turn on.
    const double rest = (kTurnRadians - std::fabs(turn)) * p.radius;
    if (t > 1.0 && rest < kEndTolerance * 10) t = 0.0;
    return t;
}

bool OnPiece(const Piece& p, const CLargePoint& q, bool withEnds, double& t) {
    t = Parameter(p, q);
    const double length = p.IsArc() ? std::fabs(p.sweep) * p.radius : PointLargeDistance(p.start, p.end);
    // Turns the distance tolerance into units of t: on a piece 1000 long, 1e-6 becomes about 1e-9.
    // The small constant keeps some room for rounding on very long pieces.
    const double tol = length > 0.0 ? kEndTolerance / length + 1e-12 : 1e-12;
    if (t < -tol || t > 1.0 + tol) return false;
    if (!withEnds && (t <= tol || t >= 1.0 - tol)) return false;
    return true;
}

void LineLine(const Piece& a, const Piece& b, std::vector<CLargePoint>& out) {
    const double rx = a.end.x - a.start.x, ry = a.end.y - a.start.y;
    const double sx = b.end.x - b.start.x, sy = b.end.y - b.start.y;
    const double denom = rx * sy - ry * sx;
    const double qx = b.start.x - a.start.x, qy = b.start.y - a.start.y;
    if (denom == 0.0) {
        if (qx * ry - qy * rx != 0.0) return; // parallel apart
        // Lines that overlap share endless points, so their ends stand for them. With 0 to 10 and
        // 5 to 15 on one axis, and ends allowed on both, 5 and 10 remain.
        for (const CLargePoint& q : {a.start, a.end, b.start, b.end}) out.push_back(q); // filtered by caller
        return;
    }
    // The position of the crossing along a. For (0,0) to (10,0) and (5,-5) to (5,5), t is 50 / 100
    // = 0.5, which gives (5,0). It may lie outside either segment; the caller sorts that out.
    const double t = (qx * sy - qy * sx) / denom;
    out.push_back(CLargePoint(a.start.x + t * rx, a.start.y + t * ry));
}

// Puts the line p + t (q - p) into the circle's equation and solves the quadratic for t. The line
// counts as endless here, and one without length yields nothing.
void LineCircle(const CLargePoint& p, const CLargePoint& q, const CLargePoint& c, double r,
                std::vector<CLargePoint>& out) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double fx = p.x - c.x, fy = p.y - c.y;
    const double A = dx * dx + dy * dy;
    if (A == 0.0) return;
    const double B = 2 * (fx * dx + fy * dy);
    const double C = fx * fx + fy * fy - r * r;
    double disc = B * B - 4 * A * C;
    if (disc < 0) {
        // Within rounding of touching: the foot of the perpendicular.
        if (disc > -1e-9 * B * B) disc = 0;
        else return;
    }
    const double root = std::sqrt(disc);
    for (double t : {(-B - root) / (2 * A), (-B + root) / (2 * A)}) {
        out.push_back(CLargePoint(p.x + t * dx, p.y + t * dy));
        // Both solutions are the same point when the line just touches the circle.
        if (root == 0.0) break;
    }
}

void CircleCircle(const Piece& a, const Piece& b, std::vector<CLargePoint>& out) {
    const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0) {
        if (std::fabs(a.radius - b.radius) > kEndTolerance) return;
        for (const CLargePoint& q : {a.start, a.end, b.start, b.end}) out.push_back(q); // one circle
        return;
    }
    // Too far apart, or one inside the other. The tolerance lets circles through that touch but
    // miss by rounding; h2 can then be slightly negative and is taken as 0, which gives one point.
    if (d > a.radius + b.radius + kEndTolerance || d < std::fabs(a.radius - b.radius) - kEndTolerance) return;
    // The distance from a's centre to the chord that both circles share. With both radii 5 and the
    // centres 6 apart it is 36 / 12 = 3, and h is 4, so the crossings lie 4 to either side of the
    // centre line.
    const double along = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
    const double h2 = a.radius * a.radius - along * along;
    const double h = h2 > 0 ? std::sqrt(h2) : 0.0;
    const double mx = a.centre.x + along * dx / d, my = a.centre.y + along * dy / d;
    out.push_back(CLargePoint(mx + h * dy / d, my - h * dx / d));
    if (h > 0) out.push_back(CLargePoint(mx - h * dy / d, my + h * dx / d));
}

} // namespace

CLargePoint ArcCentre(const CPoint& start, const CPoint& end, CAngle sweep, bool anticlockwise) {
    const double mx = (static_cast<double>(start.x) + end.x) / 2.0;
    const double my = (static_cast<double>(start.y) + end.y) / 2.0;
    const double s = SweepRadians(sweep, anticlockwise);
    // Without a sweep or a chord the midpoint is returned, since the steps below would divide by
    // zero.
    if (s == 0.0 || start == end) return CLargePoint(mx, my);
    const double dx = static_cast<double>(end.x) - start.x, dy = static_cast<double>(end.y) - start.y;
    const double half = std::hypot(dx, dy) / 2.0;
    // The centre lies on the chord's normal, to the left of the chord for an
    // anticlockwise arc of less than a half turn.
    const double offset = half / std::tan(s / 2.0);
    const double len = 2.0 * half;
    // From (0,0) to (10,0) with an anticlockwise quarter turn the offset is 5 and the centre
    // (5,5); clockwise it is (5,-5). At a half turn the offset is practically 0, and beyond it the
    // centre changes sides.
    return CLargePoint(mx - dy / len * offset, my + dx / len * offset);
}

void ArcEnd(long width, bool atStart, CPoint& a, CPoint& b, const CPoint& start, const CPoint& end, CAngle sweep,
            bool anticlockwise) {
    const CPoint& at = atStart ? start : end;
    // The unit direction of travel at the end.
    double tx = 0.0, ty = 0.0;
    if (sweep.Value() == 0 || start == end) {
        tx = static_cast<double>(end.x) - start.x;
        ty = static_cast<double>(end.y) - start.y;
    } else {
        const CLargePoint c = ArcCentre(start, end, sweep, anticlockwise);
        const double rx = at.x - c.x, ry = at.y - c.y;
        // Travel is at right angles to the radius: the radius turned left for an anticlockwise
        // arc, right for a clockwise one.
        tx = anticlockwise ? -ry : ry;
        ty = anticlockwise ? rx : -rx;
    }
    const double len = std::hypot(tx, ty);
    if (len > 0.0) {
        tx /= len;
        ty /= len;
    } else {
        // Coinciding points give no direction, so the x axis is taken to keep the corners half a
        // width from the point.
        tx = 1.0;
    }
    const double h = static_cast<double>(width) / 2.0;
    // Half the width to each side of the direction of travel: a line from (0,0) to (10,0) with
    // width 4 has the corners (0,2) and (0,-2) at its start.
    const CPoint left(static_cast<int>(std::lround(at.x - ty * h)), static_cast<int>(std::lround(at.y + tx * h)));
    const CPoint right(static_cast<int>(std::lround(at.x + ty * h)), static_cast<int>(std::lround(at.y - tx * h)));
    // The order is reversed between the two ends, so a and b of the start followed by a and b of
    // the end run round the stroke's outline without crossing it. At the start of an arc, a is the
    // corner on the centre's side.
    const bool leftFirst = atStart == anticlockwise;
    a = leftFirst ? left : right;
    b = leftFirst ? right : left;
}

int ArcIntersect(std::vector<CLargePoint>& points, const CPoint& start1, const CPoint& end1, CAngle sweep1,
                 bool anticlockwise1, const CPoint& start2, const CPoint& end2, CAngle sweep2, bool anticlockwise2,
                 bool withEnds1, bool withEnds2) {
    const Piece a = MakePiece(start1, end1, sweep1, anticlockwise1);
    const Piece b = MakePiece(start2, end2, sweep2, anticlockwise2);
    std::vector<CLargePoint> candidates;
    if (!a.IsArc() && !b.IsArc()) LineLine(a, b, candidates);
    else if (a.IsArc() && b.IsArc()) CircleCircle(a, b, candidates);
    else if (a.IsArc()) LineCircle(b.start, b.end, a.centre, a.radius, candidates);
    else LineCircle(a.start, a.end, b.centre, b.radius, candidates);

    struct Found {
        double t;
        CLargePoint p;
    };
    std::vector<Found> found;
    for (const CLargePoint& q : candidates) {
        double ta = 0.0, tb = 0.0;
        if (!OnPiece(a, q, withEnds1, ta) || !OnPiece(b, q, withEnds2, tb)) continue;
        bool seen = false;
        // The same point can be proposed twice, for example when two overlapping lines share an
        // end.
        for (const Found& f : found) seen = seen || PointLargeDistance(f.p, q) <= kEndTolerance;
        if (!seen) found.push_back({ta, q});
    }
    // The order follows the first piece from its start to its end. Points already in the caller's
    // list stay in front, and the result counts only the new ones.
    std::stable_sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.t < y.t; });
    for (const Found& f : found) points.push_back(f.p);
    return static_cast<int>(found.size());
}

ArcSteps ArcApproximation(CAngle sweep, bool anticlockwise, long radius, long limit) {
    ArcSteps steps;
    const long long magnitude = std::min<long long>(std::llabs(sweep.Value()), CAngle::kFullTurn);
    // No sweep or no radius leaves the default result.
    if (magnitude == 0 || radius <= 0) return steps;
    // A chord of turn t strays r (1 - cos(t / 2)) from its arc.
    double maxTurn = kTurnRadians / 4.0;
    // Solves that formula for the turn at which the chord strays by exactly the limit. Radius 1000
    // and limit 1 give about 0.0895 radians, so a half turn takes 36 chords of 5 degrees. A limit
    // of 0 or less, or one not below the radius, leaves the quarter turn as the bound.
    if (limit > 0 && limit < radius) maxTurn = std::min(maxTurn, 2.0 * std::acos(1.0 - static_cast<double>(limit) / radius));
    const double turn = magnitude * kTurnRadians / CAngle::kFullTurn;
    // The small subtraction keeps rounding from adding a chord when the division comes out even: a
    // half turn in quarter turns stays at 2.
    const int chords = std::max(1, static_cast<int>(std::ceil(turn / maxTurn - 1e-9)));
    // Counts the points between the ends, one fewer than the chords.
    steps.count = chords - 1;
    // Whole-number division rounds down, so the steps never overshoot the sweep: 100 units over 3
    // chords give steps of 33, with 1 unit left over.
    const long long step = magnitude / chords;
    steps.step = CAngle(static_cast<int>(anticlockwise ? step : -step));
    return steps;
}
