// Segment snapping and edge anchoring: the vertices of the graph become end
// points of the shape segments passing through them, so that every edge
// runs along a segment that starts or ends exactly at its vertex.

#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr long kFirstTolerance = 2;
constexpr long kLastTolerance = 80;

long ToleranceFor(const CSegment& s, long tol) {
    if (!s.IsArc()) return tol;
    return std::max(tol, static_cast<long>(tol * static_cast<long long>(s.Radius()) / 400000));
}

bool DirectionAgrees(const CSegment& s, const CEdge& e, const CPoint& point, long angleTol = CEdge::AngleTolerance.Value()) {
    return AnglesWithin(CEdge::DirectionAt(s, point, e.IsReversed()), e.GetAngle(), angleTol);
}

// The segment's centre, or the edge's own record of it when the two lie
// within the tolerance (an arc whose ends were moved keeps its circle).
CLargePoint CentreFor(const CSegment& s, const CEdge& e, long tol) {
    return s.IsArc() && LargeDistInTolerance(s.Centre(), e.GetCentre(), tol) ? e.GetCentre() : s.Centre();
}

// A line whose ends' box lies more than tol from the point on some axis
// passes no nearer than tol: the cheap answer before the exact test, asked
// of every piece a search walks past.
bool LineOutOfReach(const CPoint& p, const CSegment& s, long tol) {
    const CPoint& a = s.Start();
    const CPoint& b = s.End();
    return !s.IsArc() && (p.x < std::min(a.x, b.x) - tol || p.x > std::max(a.x, b.x) + tol ||
                          p.y < std::min(a.y, b.y) - tol || p.y > std::max(a.y, b.y) + tol);
}

// An arc the point lies clearly off, as the exact test (IsPointOnArc with
// its ends) would find with its distances and angles: farther than tol from
// both ends, and off the circle by more than tol or, on an arc turning less
// than half round, on the centre's side of the chord by more than the arc
// reaches. Squares and square roots only; a unit and more of margin covers
// the rounding of both tests (the angles' too). A search passes most of a
// split circle's pieces before the one it wants.
bool ArcOutOfReach(const CPoint& p, const CSegment& s, const CLargePoint& centre, long tol) {
    const double px = p.x, py = p.y;
    const double sx = s.Start().x, sy = s.Start().y, ex = s.End().x, ey = s.End().y;
    const double reach = static_cast<double>(tol) + 1;
    const auto square = [](double x, double y) { return x * x + y * y; };
    if (square(px - sx, py - sy) <= reach * reach || square(px - ex, py - ey) <= reach * reach) return false;
    const double r = std::sqrt(square(sx - centre.x, sy - centre.y));
    const double re = std::sqrt(square(ex - centre.x, ey - centre.y));
    const double d = std::sqrt(square(px - centre.x, py - centre.y));
    if (std::fabs(d - r) > reach) return true;
    // The turn from start to end, its sine's sign by the arc's direction:
    // clearly under half a turn (and clearly some turn) or not asked.
    const double cross = (sx - centre.x) * (ey - centre.y) - (sy - centre.y) * (ex - centre.x);
    const double turning = s.IsAntiClockwise() ? cross : -cross;
    if (r < 1 || re < 1 || turning <= 1e-5 * r * re) return false;
    // The centre lies on the inner side of the chord; no point of the arc,
    // nor one the exact test takes for one, lies that side further than
    // the circle's band reaches in (plus the end's stand-off from it).
    const double ux = ex - sx, uy = ey - sy;
    const double chord = std::sqrt(square(ux, uy));
    const double nx = (s.IsAntiClockwise() ? -uy : uy) / chord, ny = (s.IsAntiClockwise() ? ux : -ux) / chord;
    const double inward = (px - sx) * nx + (py - sy) * ny;
    return inward > reach + 1 + std::max(0.0, re - r) + 1e-6 * r;
}

bool OnSegment(const CPoint& point, const CSegment& s, const CEdge& e, long tol) {
    if (!s.IsArc()) return !LineOutOfReach(point, s, tol) && CEdge::IsOnSegment(point, s, CLargePoint(), true, tol);
    const CLargePoint centre = CentreFor(s, e, tol);
    const long arcTol = ToleranceFor(s, tol);
    return !ArcOutOfReach(point, s, centre, arcTol) && CEdge::IsOnSegment(point, s, centre, true, arcTol);
}

// The mean radius when a line's two ends lie on one circle round centre
// (their radii within tol of each other) far off compared with its length,
// a piece of that circle too flat to bulge; 0 otherwise.
double FlatCircleRadius(const CSegment& s, const CLargePoint& centre, double tol) {
    const double r1 = PointLargeDistance(CLargePoint(s.Start()), centre);
    const double r2 = PointLargeDistance(CLargePoint(s.End()), centre);
    if (std::fabs(r1 - r2) > tol || r1 <= 2 * PointLargeDistance(s.Start(), s.End())) return 0;
    return (r1 + r2) / 2;
}

// A line left of a piece of the edge's arc too flat to bulge (both its ends
// on the circle the edge recorded, far off compared with its length) runs
// along the chord: at the point its direction is off the arc's by up to
// half the angle the chord spans. That much more is allowed.
bool AgreesAsChord(const CSegment& s, const CEdge& e, const CPoint& point) {
    if (s.IsArc()) return false;
    const double length = PointLargeDistance(s.Start(), s.End());
    const double radius = length == 0 ? 0 : FlatCircleRadius(s, e.GetCentre(), CVertex::VertexTolerance);
    if (radius == 0) return false;
    // The edge runs round that centre (a line's edge records its own
    // middle, about which it runs straight out).
    const long across = AngleDifference(e.GetAngle(), PointAngle(CLargePoint(point), e.GetCentre())).Value();
    const long tol = CEdge::AngleTolerance.Value();
    if (std::labs(across - CAngle::kQuarterTurn) > tol && std::labs(across - 3 * CAngle::kQuarterTurn) > tol) return false;
    const double halfSpan = std::asin(length / (2 * radius)) * 180.0 / std::numbers::pi * 100000.0;
    return DirectionAgrees(s, e, point, CEdge::AngleTolerance.Value() + static_cast<long>(std::ceil(halfSpan)));
}

// The segment of the edge's shape on which the point lies, searched from the
// edge's segment round the shape with a growing tolerance; the nearest
// segment when none is found within the last tolerance.
POSITION SearchSegment(const CEdge& e, const CPoint& point, long& tolUsed) {
    CShape& shape = *e.GetShape();
    const int count = shape.CountSegments();
    for (long tol = kFirstTolerance; tol < kLastTolerance; tol += 2) {
        POSITION pos = e.GetSegmentPos();
        for (int i = 0; i < count; ++i, pos = shape.NextPosn(pos, true)) {
            const CSegment& s = shape.GetSegment(pos);
            // The cheap test first, here in the loop: most pieces a search
            // walks past are lines out of reach.
            if (LineOutOfReach(point, s, tol) || !OnSegment(point, s, e, tol)) continue;
            const CPoint& end = e.IsReversed() ? s.End() : s.Start();
            if (DirectionAgrees(s, e, point) || end == point || AgreesAsChord(s, e, point)) {
                tolUsed = tol;
                return pos;
            }
        }
    }
    POSITION best = nullptr;
    double bestDistance = 0;
    bool bestAgrees = false;
    POSITION pos = e.GetSegmentPos();
    for (int i = 0; i < count; ++i, pos = shape.NextPosn(pos, true)) {
        const CSegment& s = shape.GetSegment(pos);
        const double d = static_cast<double>(Round(s.Distance(CLargePoint(point))));
        const bool agrees = DirectionAgrees(s, e, point);
        if (!best || d < bestDistance || (d == 0 && bestDistance == 0 && agrees && !bestAgrees)) {
            best = pos;
            bestDistance = d;
            bestAgrees = agrees;
        }
    }
    tolUsed = kLastTolerance;
    return best;
}

// A piece that turns nowhere about the edge's circle: an arc of no real
// sweep, or a line running straight out from the recorded centre.
bool SweepsNothing(const CSegment& s, const CEdge& e) {
    const long tol = CEdge::AngleTolerance.Value();
    if (s.IsArc()) return std::labs(static_cast<long>(s.Sweep())) <= tol;
    return AnglesWithin(CAngle(ArcAngleGivenCentre(s.Start(), s.End(), e.GetCentre(), true)), CAngle(0), tol);
}

// The segment found, or a neighbour the point belongs to better: the
// following one when the point lies on it running the edge's way or ends
// it exactly after no sweep, the previous one when it starts exactly at the
// point just before the found one.
POSITION FindSegment(const CEdge& e, const CPoint& point, long& tolUsed) {
    const POSITION pos = SearchSegment(e, point, tolUsed);
    if (!pos) return pos;
    CShape& shape = *e.GetShape();
    const long tol = tolUsed;
    const POSITION next = shape.NextPosn(pos, true);
    if (next && next != pos) {
        const CSegment& n = shape.GetSegment(next);
        if ((OnSegment(point, n, e, tol) && DirectionAgrees(n, e, point)) ||
            (OnSegment(point, n, e, std::max(1L, tol / 2)) &&
             DirectionAgrees(n, e, point, 2 * CEdge::AngleTolerance.Value())) ||
            (n.End() == point && SweepsNothing(n, e)))
            return next;
    }
    const POSITION prev = shape.PrevPosn(pos, true);
    if (prev && prev != pos && PointsWithin(shape.GetSegment(pos).Start(), point, tol) &&
        shape.GetSegment(prev).Start() == point)
        return prev;
    return pos;
}

} // namespace

void CVertex::SnapSegments() {
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) {
        if (IsSuppressed(*e)) continue;
        CShape& shape = *e->GetShape();
        long tol = kFirstTolerance;
        POSITION pos = FindSegment(*e, m_point, tol);
        if (!pos) continue;
        const CSegment s = shape.GetSegment(pos);
        const bool atStart = PointsWithin(s.Start(), m_point, tol);
        const bool atEnd = PointsWithin(s.End(), m_point, tol);
        if (!atStart && !atEnd) {
            // Through the middle: split there; the edge takes its half.
            const POSITION tail = shape.InsertSegmentBeforeEnd(pos, m_point);
            for (POSITION piece : {pos, tail}) {
                CSegment& half = shape.GetSegment(piece);
                // An arc piece too flat to bulge is a line.
                if (half.IsArc() && half.Radius() * (1 - std::cos(half.Sweep() / 36000000.0 * 3.14159265358979)) < 2)
                    half.SetSweep(0);
            }
            e->SetSegmentPos(e->IsReversed() ? pos : tail);
        } else if (atEnd && !atStart && !e->IsReversed()) {
            // Leaving from the segment's end: along the next one.
            if (POSITION next = shape.NextPosn(pos, shape.IsClosed())) e->SetSegmentPos(next);
        } else if (atStart && !atEnd && e->IsReversed()) {
            if (POSITION prev = shape.PrevPosn(pos, shape.IsClosed())) e->SetSegmentPos(prev);
        } else {
            e->SetSegmentPos(pos);
        }
    }
}

// The segment of the edge's shape at the point, walking from the edge's
// segment: in the first lap one of which the point is exactly an end, from
// the second on any the point lies on, the tolerance growing per lap. Later
// splits may have moved the edge's piece along the shape.
POSITION AnchorSegment(const CEdge& e, const CPoint& point) {
    CShape& shape = *e.GetShape();
    const int count = shape.CountSegments();
    POSITION pos = e.GetSegmentPos();
    for (int i = 0; i < count; ++i, pos = shape.NextPosn(pos, true)) {
        const CSegment& s = shape.GetSegment(pos);
        if ((s.Start() == point || s.End() == point) &&
            CEdge::IsOnSegment(point, s, s.Centre(), true, kFirstTolerance))
            return pos;
    }
    for (long tol = kFirstTolerance; tol < kLastTolerance; tol += 2) {
        pos = e.GetSegmentPos();
        for (int i = 0; i < count; ++i, pos = shape.NextPosn(pos, true)) {
            const CSegment& s = shape.GetSegment(pos);
            if (!LineOutOfReach(point, s, tol) && CEdge::IsOnSegment(point, s, s.Centre(), true, ToleranceFor(s, tol)))
                return pos;
        }
    }
    return e.GetSegmentPos();
}

// A piece too small to carry an edge: a sliver of an arc, a stub of a line,
// or a line that runs straight out from the arc before it.
bool Negligible(const CSegment& piece, const CSegment& before) {
    const long tol = CEdge::AngleTolerance.Value();
    if (piece.IsArc()) return std::labs(static_cast<long>(piece.Sweep())) <= tol;
    if (PointsWithin(piece.Start(), piece.End(), 16)) return true;
    return before.IsArc() && AnglesWithin(PointAngle(CLargePoint(piece.Start()), before.Centre()),
                                          PointAngle(CLargePoint(piece.End()), before.Centre()), tol);
}

void CVertex::MarkSurplusEdge() {
    // An odd number of live edges on closed shapes: one is surplus and no
    // outline may start from or turn to it.
    // On the stack for the usual few edges: this runs once per vertex.
    boost::container::small_vector<CEdge*, 16> live;
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) {
        if (IsSuppressed(*e)) continue;
        if (!e->GetShape()->IsClosed()) return;
        live.push_back(e);
    }
    if (live.size() % 2 == 0) return;
    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            CEdge* a = live[i];
            CEdge* b = live[j];
            if (a->GetShape() != b->GetShape() || a->GetSegmentPos() != b->GetSegmentPos()) continue;
            const long d = AngleDifference(a->GetAngle(), b->GetAngle()).Value();
            if (d >= CAngle::kQuarterTurn && d <= 3 * CAngle::kQuarterTurn) continue;
            CEdge* stray = !AnglesWithin(a->GetAngle(), CEdge::DirectionAt(a->Segment(), m_point, a->IsReversed()),
                                         CEdge::AngleTolerance.Value())
                               ? a
                               : b;
            stray->SetFollowed(true);
            return;
        }
    }
    // Failing that, the shape passes the vertex twice the same way: one of
    // its two edges goes, as the shape identifiers order them (equal for one
    // shape: the later of two arriving edges, the earlier of two leaving).
    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            CEdge* a = live[i];
            CEdge* b = live[j];
            if (a->GetShape() != b->GetShape() || a->IsReversed() != b->IsReversed() ||
                a->GetPoint() != b->GetPoint() || a->GetAngle().Value() == b->GetAngle().Value())
                continue;
            const bool greater = CShapeInfo::GetId(a->GetShape()) > CShapeInfo::GetId(b->GetShape());
            (a->IsReversed() == greater ? a : b)->SetFollowed(true);
            return;
        }
    }
}

void CVertex::AnchorEdges() {
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) {
        CShape& shape = *e->GetShape();
        POSITION pos = AnchorSegment(*e, m_point);
        // A negligible piece ending exactly here takes the edge instead.
        if (const POSITION next = shape.NextPosn(pos, shape.IsClosed());
            next && next != pos && shape.GetSegment(next).End() == m_point &&
            shape.GetSegment(pos).Start() != m_point &&
            Negligible(shape.GetSegment(next), shape.GetSegment(pos)))
            pos = next;
        const CSegment& s = shape.GetSegment(pos);
        if (e->IsReversed()) {
            // The segment arriving here ends exactly at the vertex.
            if (s.Start() == m_point || (PointsWithin(s.Start(), m_point, VertexTolerance) &&
                                         !PointsWithin(s.End(), m_point, VertexTolerance)))
                if (POSITION prev = shape.PrevPosn(pos, shape.IsClosed())) pos = prev;
            if (shape.GetSegment(pos).End() != m_point) shape.SetSegmentEnd(pos, m_point);
        } else {
            if (s.End() == m_point || (PointsWithin(s.End(), m_point, VertexTolerance) &&
                                       !PointsWithin(s.Start(), m_point, VertexTolerance)))
                if (POSITION next = shape.NextPosn(pos, shape.IsClosed())) pos = next;
            if (shape.GetSegment(pos).Start() != m_point) shape.SetSegmentStart(pos, m_point);
        }
        e->SetSegmentPos(pos);
    }
}

namespace {

// A line piece left of an arc too flat to bulge: both its ends lie on the
// circle the edge recorded, far off compared with its length.
bool FlattenedArc(const CEdge& e) {
    const CSegment& s = e.Segment();
    // Its ends may have moved by the vertex tolerance, and further where
    // the crossing there joined a vertex of other shapes within it (one
    // end 11 units off the circle left the piece at the arc's angle, a few
    // degrees off the line it lies on, and the two were classed apart).
    if (s.IsArc() || PointsWithin(s.Start(), s.End(), 2 * CVertex::VertexTolerance)) return false;
    return FlatCircleRadius(s, e.GetCentre(), 2 * CVertex::VertexTolerance) > 0;
}

bool SameEnds(const CSegment& s, const CSegment& t) {
    return (s.Start() == t.Start() && s.End() == t.End()) || (s.Start() == t.End() && s.End() == t.Start());
}

} // namespace

void CVertex::AlignFlattenedEdges() {
    // Such a piece still carries the arc's direction at the vertex, up to a
    // few degrees off its own. Where another shape's line runs between the
    // same two points, the two are one piece of boundary: ordered apart,
    // they were classed apart and traces failed. The piece takes the line's
    // angle.
    std::vector<std::pair<CEdge*, CAngle>> stale;
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) {
        if (!FlattenedArc(*e)) continue;
        POSITION q = nullptr;
        for (CEdge* f = m_edges.First(q); f; f = m_edges.Next(q)) {
            if (f == e || f->Segment().IsArc() || FlattenedArc(*f) || !SameEnds(e->Segment(), f->Segment())) continue;
            if (f->GetAngle().Value() != e->GetAngle().Value()) stale.emplace_back(e, f->GetAngle());
            break;
        }
    }
    for (const auto& [e, angle] : stale) {
        m_edges.RemoveAt(m_edges.Find(e));
        const CSegment& s = e->Segment();
        if (CEdge::InsertOrdered(m_edges, m_point, e->IsPositive(), e->IsInverted(), e->GetShape(), e->GetSegmentPos(),
                                 e->IsReversed(), angle, s.Centre())) {
            for (CEdge* n = m_edges.First(p); n; n = m_edges.Next(p))
                if (n->GetShape() == e->GetShape() && n->GetSegmentPos() == e->GetSegmentPos() &&
                    n->IsReversed() == e->IsReversed() && n != e) {
                    n->SetFollowed(e->IsFollowed());
                    n->SetHidden(e->IsHidden());
                    n->SetCancelled(e->IsCancelled());
                }
        }
        delete e;
    }
}

void CVertex::Break(CVertexList& list) {
    // The live vertices once, in list order, for the three passes: a walk
    // over an array rather than over the list's scattered nodes.
    std::vector<CVertex*> live;
    live.reserve(static_cast<std::size_t>(list.GetCount()));
    POSITION pos = nullptr;
    for (CVertex* v = list.First(pos); v; v = list.Next(pos))
        if (!v->m_deleted) live.push_back(v);
    BreakVertices(live);
}

void CVertex::BreakVertices(const std::vector<CVertex*>& live) {
    for (std::size_t i = 0; i < live.size(); ++i) {
        PrefetchAhead(live, i);
        live[i]->SnapSegments();
        live[i]->MarkSurplusEdge();
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        PrefetchAhead(live, i);
        live[i]->AnchorEdges();
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        PrefetchAhead(live, i);
        live[i]->AlignFlattenedEdges();
    }
}
