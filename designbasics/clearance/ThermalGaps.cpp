#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/clearance/OutlineQueries.h"

#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/pellan/ArcFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

using clearance_detail::ToPoint;

// (x, y) of a spoke's frame (its origin and direction) in pad coordinates.
CPoint InFrame(const CLargePoint& origin, double x, double y, CAngle angle) {
    const double r = angle.Radians();
    const double c = std::cos(r), s = std::sin(r);
    return ToPoint(CLargePoint(origin.x + x * c - y * s, origin.y + x * s + y * c));
}

struct Line {
    CPoint from, to;
};

bool Crossing(const CSegment& s, const Line& line, CLargePoint& at) {
    std::vector<CLargePoint> points;
    if (ArcIntersect(points, s.Start(), s.End(), CAngle(std::abs(s.Sweep())), s.IsAntiClockwise(), line.from, line.to,
                     CAngle(0), true, true, true) == 0)
        return false;
    at = points.front();
    return true;
}

// The first crossing of the line with the outline, segments tried from the
// first.
bool FirstCrossing(const CShape& outline, const Line& line, CLargePoint& at, POSITION& segment) {
    for (POSITION p = outline.FirstPosn(); p; p = outline.NextPosn(p, false))
        if (Crossing(outline.GetSegment(p), line, at)) {
            segment = p;
            return true;
        }
    return false;
}

// The outward normal of a segment at a point on it.
int NormalOnSegment(const CLargePoint& at, const CSegment& s, bool anticlockwise) {
    if (s.IsArc()) return PointAngle(at, s.Centre()).Value();
    const int along = PointAngle(s.End(), s.Start()).Value();
    return CAngle::Normalized(static_cast<long long>(along) + (anticlockwise ? -CAngle::kQuarterTurn : CAngle::kQuarterTurn));
}

// The normal of the outline at a point of the segment: at a corner the
// bisector of the two segments' normals.
CAngle NormalOnOutline(const CLargePoint& at, const CShape& outline, POSITION pos, bool anticlockwise) {
    const CSegment& s = outline.GetSegment(pos);
    const int n = NormalOnSegment(at, s, anticlockwise);
    long long o = n, turn = 0;
    if (at == CLargePoint(s.Start())) {
        o = NormalOnSegment(at, outline.GetSegment(outline.PrevPosn(pos, true)), anticlockwise);
        if ((o > n) == anticlockwise) turn = CAngle::kFullTurn;
    } else if (at == CLargePoint(s.End())) {
        o = NormalOnSegment(at, outline.GetSegment(outline.NextPosn(pos, true)), anticlockwise);
        if ((n > o) == anticlockwise) turn = CAngle::kFullTurn;
    } else {
        return CAngle(n);
    }
    return CAngle(CAngle::Normalized((n + o + turn) / 2));
}

// One side of a spoke: the line side h to the left (positive) or right of
// its axis, from just behind where it leaves the inner outline to beyond the
// outer one; pulled onto the inner outline where its start lies outside it.
Line SpokeEdge(const CShape& inner, const CLargePoint& hit, CAngle direction, long side, long reach) {
    Line edge{InFrame(hit, -std::labs(side), side, direction), InFrame(hit, reach, side, direction)};
    if (inner.Contains(edge.from, true)) return edge;
    CLargePoint nearest;
    POSITION segment = nullptr;
    inner.NearPoint(CLargePoint(edge.from), nearest, segment);
    // The nearest point in the spoke's frame: its offset across the spoke.
    const double r = -direction.Radians();
    const double dx = nearest.x - hit.x, dy = nearest.y - hit.y;
    const double y = dx * std::sin(r) + dy * std::cos(r);
    edge = Line{InFrame(hit, -std::labs(side), y, direction), InFrame(hit, reach, y, direction)};
    if (!inner.Contains(edge.from, true)) {
        inner.NearPoint(CLargePoint(edge.from), nearest, segment);
        edge.from = ToPoint(nearest);
    }
    return edge;
}

// Appends the piece of the segment up to the point, walking forwards or
// backwards: arcs stay about their centre and turn the walking way.
void AppendAlong(CShape& gap, CPoint& pen, const CSegment& s, const CPoint& to, bool forwards) {
    if (s.IsArc()) {
        const bool flag = forwards ? s.IsAntiClockwise() : !s.IsAntiClockwise();
        if (pen != to) gap.AddSegment(CSegment::ArcAbout(pen, to, s.Centre(), flag));
    } else if (pen != to) {
        gap.AddSegment(CSegment(pen, to, 0));
    }
    pen = to;
}

// Walks the outline from the segment until the line crosses it, appending
// the outline as it goes. False when the walk comes round without a
// crossing.
bool WalkTo(CShape& gap, CPoint& pen, const CShape& outline, POSITION from, bool forwards, const Line& line) {
    POSITION p = from;
    do {
        const CSegment& s = outline.GetSegment(p);
        CLargePoint at;
        if (Crossing(s, line, at)) {
            AppendAlong(gap, pen, s, ToPoint(at), forwards);
            return true;
        }
        AppendAlong(gap, pen, s, forwards ? s.End() : s.Start(), forwards);
        p = forwards ? outline.NextPosn(p, true) : outline.PrevPosn(p, true);
    } while (p != from);
    return false;
}

} // namespace

CBoundaryShape* CreateShape(CShape* inner, CShape* outer, const CAngle& rotation, const CPoint& position,
                            long spokeWidth, int spokeIndex, const CAngle& spokeAngle, int spokeCount, bool follow) {
    // A count below 1 has no spacing between spokes.
    if (!inner || !outer || spokeCount < 1 || inner->IsEmpty() || outer->IsEmpty()) return nullptr;
    const bool anticlockwise = inner->IsAntiClockwise();
    const long h = (spokeWidth + 1) >> 1;
    const CBox box = outer->Box();
    const long reach = static_cast<long>(std::max(box.Width(), box.Height()));
    const int step = CAngle::kFullTurn / spokeCount;
    CAngle a1 = AngleSum(spokeAngle, CAngle(CAngle::Normalized(static_cast<long long>(spokeIndex) * step)));
    CAngle a2 = AngleSum(spokeAngle, CAngle(CAngle::Normalized(static_cast<long long>(spokeIndex + 1) * step)));

    const CLargePoint origin;
    CLargePoint h1, h2;
    POSITION s1 = nullptr, s2 = nullptr;
    if (!FirstCrossing(*inner, Line{CPoint(), InFrame(origin, reach, 0, a1)}, h1, s1)) return nullptr;
    if (follow) a1 = NormalOnOutline(h1, *inner, s1, anticlockwise);
    const Line edge1 = SpokeEdge(*inner, h1, a1, h, reach);
    if (!FirstCrossing(*inner, Line{CPoint(), InFrame(origin, reach, 0, a2)}, h2, s2)) return nullptr;
    if (follow) a2 = NormalOnOutline(h2, *inner, s2, anticlockwise);
    const Line edge2 = SpokeEdge(*inner, h2, a2, -h, reach);

    CLargePoint e1, g2;
    POSITION innerStart = nullptr, outerStart = nullptr;
    if (!FirstCrossing(*inner, edge1, e1, innerStart)) return nullptr;
    std::unique_ptr<CBoundaryShape> gap(new (std::nothrow) CBoundaryShape);
    if (!gap) return nullptr;
    CPoint pen = ToPoint(e1);
    gap->Start(pen);
    if (!WalkTo(*gap, pen, *inner, innerStart, anticlockwise, edge2)) return nullptr;
    if (!FirstCrossing(*outer, edge2, g2, outerStart)) return nullptr;
    if (ToPoint(g2) != pen) gap->AddSegment(CSegment(pen, ToPoint(g2), 0));
    pen = ToPoint(g2);
    if (!WalkTo(*gap, pen, *outer, outerStart, !anticlockwise, edge1)) return nullptr;
    gap->Close();
    // Whichever way the inner outline runs, the walk goes round the gap
    // clockwise (along the inner outline from spoke to spoke, back along the
    // outer one): keep the clockwise loops, then turn the gap anticlockwise
    // like every other outline made here.
    gap->RemoveSelfIntersections(false, nullptr);
    if (gap->IsEmpty()) return nullptr;
    gap->Reverse();
    gap->RotateBy(rotation);
    gap->ShiftBy(position);
    return gap.release();
}

CBoundaryShape* CreateShape(EPredefinedShape kind, long sizeA, long sizeB, long chamfer, const CAngle& rotation,
                            const CPoint& position, long gap, long spokeWidth, int spokeIndex,
                            const CAngle& spokeAngle, int spokeCount, bool follow) {
    std::unique_ptr<CPredefinedShape> inner(CreateShape(kind, sizeA, sizeB, chamfer, CAngle(), CPoint(), 0, true));
    std::unique_ptr<CPredefinedShape> outer(CreateShape(kind, sizeA, sizeB, chamfer, CAngle(), CPoint(), gap, true));
    if (!inner || !outer) return nullptr;
    return CreateShape(inner.get(), outer.get(), rotation, position, spokeWidth, spokeIndex, spokeAngle, spokeCount,
                       follow);
}
