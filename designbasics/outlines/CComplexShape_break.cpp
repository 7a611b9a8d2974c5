// Breaking: outlines with holes into keyhole outlines, and positive
// boundaries cut by negative ones.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/outlines/OutlineTrace.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Loop = std::vector<CSegment>;

// Zero-length lines are left out, but an arc whose start and end coincide is kept, since it can be
// a full circle.
Loop LoopOf(const CShape& shape) {
    Loop loop;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        if (s->Start() != s->End() || s->IsArc()) loop.push_back(*s);
    return loop;
}

// Arcs so flat, or so short for their sweep, that they are lines.
void StraightenFlatArcs(Loop& loop) {
    for (CSegment& s : loop) {
        if (!s.IsArc()) continue;
        // Length per unit of sweep. Length 4000 with sweep 1 gives 4000, so the arc becomes a
        // line. Length 40 with sweep 9000000 falls far below 0.05 and is under 50, so it does too;
        // at length 60 that arc stays.
        const double ratio = s.Length() / std::abs(s.Sweep());
        if (ratio > 3000 || (ratio < 0.05 && s.Length() < 50)) s.SetSweep(0);
    }
}

CBox BoxOf(const Loop& loop) {
    CBox box;
    for (const CSegment& s : loop) box.Include(s.Box());
    return box;
}

// Where a loop meets the horizontal line at y, strictly left of x: the
// crossing nearest to x (largest x), its segment and point.
struct Hit {
    bool found = false;
    std::size_t segment = 0;
    CPoint point;
    double x = 0;
};

// Floor and ceil widen the probe to whole units so that it covers the span up to x; the 1e-9 test
// then drops crossings at or beyond x. The unrounded x is kept for comparing hits, the rounded
// point for cutting the loop.
Hit NearestLeft(const Loop& loop, int y, double x, double farLeft) {
    Hit hit;
    const CSegment probe(CPoint(static_cast<int>(std::floor(farLeft)), y), CPoint(static_cast<int>(std::ceil(x)), y));
    std::vector<CLargePoint> found;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const CBox b = loop[i].Box();
        if (b.bottom > y || b.top < y || b.left > x) continue;
        found.clear();
        loop[i].Crossings(probe, found);
        for (const CLargePoint& f : found) {
            if (f.x >= x - 1e-9) continue;
            if (!hit.found || f.x > hit.x) {
                hit.found = true;
                hit.segment = i;
                hit.x = f.x;
                hit.point = CPoint(static_cast<int>(Round(f.x)), y);
            }
        }
    }
    return hit;
}

// The loop rotated to start at p on its segment i, split there when p lies
// inside the segment.
Loop StartingAt(const Loop& loop, std::size_t i, const CPoint& p) {
    Loop out;
    const CSegment& s = loop[i];
    Loop head, tail;
    // At the start of segment i the loop begins with that segment, at its end with the next one;
    // otherwise the segment is split. Segments A B C split inside B come out as B2 C A B1.
    if (p == s.Start()) {
        head.push_back(s);
    } else if (p == s.End()) {
        i = (i + 1) % loop.size();
        head.push_back(loop[i]);
    } else {
        CShape piece;
        piece.AddSegment(s);
        const POSITION second = piece.InsertSegmentBeforeEnd(piece.FirstPosn(), p);
        head.push_back(piece.GetSegment(second));
        tail.push_back(piece.GetSegment(piece.FirstPosn()));
    }
    out = head;
    for (std::size_t k = 1; k < loop.size(); ++k) out.push_back(loop[(i + k) % loop.size()]);
    for (const CSegment& t : tail) out.push_back(t);
    // Joints made exact: every piece starts where the one before ends.
    for (std::size_t k = 1; k < out.size(); ++k)
        if (out[k].Start() != out[k - 1].End()) out[k].SetStart(out[k - 1].End());
    // Splice relies on the loop ending exactly where it begins, because the slit leaves from and
    // returns to that point.
    if (!out.empty() && out.back().End() != out.front().Start()) out.back().SetEnd(out.front().Start());
    return out;
}

// Target entered at q (on its segment t), a slit to the hole at p (its
// segment h), round the hole and back along the slit.
Loop Splice(const Loop& target, std::size_t t, const CPoint& q, const Loop& hole, std::size_t h, const CPoint& p) {
    // Both loops are turned to begin and end at their slit point, so the parts join without a gap:
    // q to p, round the hole, p to q, round the target. The slit is run once each way and so
    // encloses no area; when q equals p it is left out.
    Loop a = StartingAt(target, t, q);
    Loop b = StartingAt(hole, h, p);
    Loop out;
    if (q != p) out.emplace_back(q, p, 0);
    out.insert(out.end(), b.begin(), b.end());
    if (q != p) out.emplace_back(p, q, 0);
    out.insert(out.end(), a.begin(), a.end());
    return out;
}

// The hole's crossing furthest left on the line through its box centre.
bool LeftmostOnCentreLine(const Loop& hole, int& y, std::size_t& segment, CPoint& point, double& x) {
    const CBox box = BoxOf(hole);
    y = static_cast<int>((static_cast<long long>(box.bottom) + box.top) / 2);
    const double far = static_cast<double>(box.right) + 10;
    const CSegment probe(CPoint(box.left - 10, y), CPoint(static_cast<int>(far), y));
    std::vector<CLargePoint> found;
    bool any = false;
    for (std::size_t i = 0; i < hole.size(); ++i) {
        found.clear();
        hole[i].Crossings(probe, found);
        for (const CLargePoint& f : found) {
            if (any && f.x >= x) continue;
            any = true;
            x = f.x;
            segment = i;
            point = CPoint(static_cast<int>(Round(f.x)), y);
        }
    }
    return any;
}

// One clean outline with clockwise holes into a single keyhole outline.
Loop Keyhole(Loop outer, std::vector<Loop> holes) {
    const double farLeft = static_cast<double>(BoxOf(outer).left) - 10;
    std::vector<bool> done(holes.size(), false);
    for (std::size_t k = 0; k < holes.size(); ++k) {
        int y = 0;
        std::size_t seg = 0;
        CPoint p;
        double x = 0;
        if (holes[k].empty() || !LeftmostOnCentreLine(holes[k], y, seg, p, x)) continue;
        // The nearest shape on the left: the outline (with the holes already
        // joined to it) or a hole still apart, which takes this one in.
        Hit best = NearestLeft(outer, y, x, farLeft);
        std::size_t into = holes.size();
        // Searching only later holes means that a hole which takes in hole k still has its own
        // turn and carries k along. Hole 0 may go into hole 1, and then 1 into the outline, on a
        // centre line taken from the box of both.
        for (std::size_t j = k + 1; j < holes.size(); ++j) {
            if (holes[j].empty()) continue;
            const Hit h = NearestLeft(holes[j], y, x, farLeft);
            if (h.found && (!best.found || h.x > best.x)) {
                best = h;
                into = j;
            }
        }
        if (!best.found) continue;
        if (into == holes.size()) outer = Splice(outer, best.segment, best.point, holes[k], seg, p);
        else holes[into] = Splice(holes[into], best.segment, best.point, holes[k], seg, p);
        holes[k].clear();
        done[k] = true;
    }
    return outer;
}

} // namespace

void CComplexShape::BreakCutouts(CBoundaryShape* shape) {
    if (shape->CountCutouts() == 0) {
        AddBoundary(*shape);
        return;
    }
    // Cut-outs that cross the outline or one another, touch or lie outside
    // are first resolved into clean outlines with clean holes.
    CComplexShape clean(*shape);
    // clean has no progress callback, so this merge reports nothing; being a copy, it also leaves
    // shape unaltered.
    clean.Merge();
    POSITION pos = nullptr;
    for (CBoundaryShape* b = clean.FirstBoundary(pos); b; b = clean.NextBoundary(pos)) {
        Tick();
        if (b->CountCutouts() == 0) {
            AddBoundary(*b);
            continue;
        }
        CShape outline = static_cast<const CShape&>(*b);
        // The outline runs anticlockwise and the holes clockwise, so that the keyhole's signed
        // area is the outline's less the holes': 10000 with a hole of 400 gives 9600.
        if (!outline.IsAntiClockwise()) outline.Reverse();
        Loop outer = LoopOf(outline);
        StraightenFlatArcs(outer);
        std::vector<Loop> holes;
        for (CShape* k : OutlineTrace::Cutouts(b)) {
            CShape hole = *k;
            if (hole.IsAntiClockwise()) hole.Reverse();
            holes.push_back(LoopOf(hole));
            StraightenFlatArcs(holes.back());
        }
        const Loop keyhole = Keyhole(outer, holes);
        CBoundaryShape result;
        for (const CSegment& s : keyhole) result.AddSegment(s);
        result.SetClosed(true);
        AddBoundary(result);
    }
}

void CComplexShape::Break() {
    CComplexShape work;
    work.SetProgressCallback(m_progress, m_progressData);
    if (m_progress) m_progress(m_progressData, true, 10);
    Normalise();
    StepIt();
    {
        // The edges refer to shapes of this object, so the block ends the graph's life before the
        // final assignment deletes those boundaries.
        CVertexList graph;
        std::vector<CBoundaryShape*> negatives;
        POSITION pos = nullptr;
        for (CBoundaryShape* n = FirstBoundary(pos); n; n = NextBoundary(pos)) {
            CShapeInfo* r = CShapeInfo::GetShapeInfo(n);
            if (r && !CShapeInfo::IsPositive(r) && n->IsClosed()) negatives.push_back(n);
        }
        for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
            if (!CShapeInfo::IsPositive(CShapeInfo::GetShapeInfo(b)) || b->IsEmpty()) continue;
            Tick();
            bool inside = false;
            for (CBoundaryShape* n : negatives) {
                if (n->Contains(CLargePoint(b->StartPoint()), true, true)) inside = true;
                FindIntersections(true, false, b, false, false, n, graph);
            }
            CVertex* v = nullptr;
            // The start point becomes a vertex even where nothing crosses, so an uncrossed outline
            // still has edges to be traced from. These edges are positive only when the point lies
            // in no closed negative boundary; an outline wholly inside one thus gets no positive
            // edge here and drops out.
            CVertex::Add(v, graph, !inside, false, b, b->FirstPosn(), b->StartPoint(), false);
            CVertex::Add(v, graph, !inside, false, b, b->LastPosn(), b->StartPoint(), true);
        }
        StepIt();
        CVertex::Normalise(graph, false);
        StepIt();
        POSITION vp = nullptr;
        for (CVertex* v = graph.First(vp); v; v = graph.Next(vp)) {
            Tick();
            POSITION ep = nullptr;
            for (CEdge* e = v->FirstEdge(ep); e; e = v->NextEdge(ep)) {
                if (IsSuppressed(*e) || e->IsFollowed() || !e->IsPositive() || e->IsInverted()) continue;
                const POSITION at = work.AddBoundary();
                if (!FollowEdge(graph, work.ThisBoundary(at), e)) work.DeleteBoundary(at);
            }
        }
        StepIt();
    }
    // This must run before the assignment, while this object still holds the original boundaries.
    work.NormaliseCutouts(this, false);
    StepIt();
    *this = work;
}

// Copies segments from start onwards into result, changing shape at vertices where NextEdge offers
// another edge. Back at the origin, CloseTrace decides the answer. Reaching a non-positive edge or
// the end of an open shape succeeds with an open piece. The step limit, or a vertex with no way
// on, answers false, and Break then deletes the result.
bool CComplexShape::FollowEdge(CVertexList& graph, CBoundaryShape* result, CEdge* start) {
    const long maxSteps = OutlineTrace::StepLimit(graph);
    start->SetFollowed(true);
    CShape* shape = start->GetShape();
    POSITION seg = start->GetSegmentPos();
    bool reversed = start->IsReversed();
    CPoint target = OutlineTrace::AppendSegment(*result, *shape, seg, reversed);
    const CPoint origin = result->StartPoint();
    result->SetClosed(false);
    CVertex* departed = CVertex::Find(graph, origin);
    for (long steps = 0;; ++steps) {
        if (steps > maxSteps) return false;
        CVertex* v = CVertex::Find(graph, target);
        // A piece shorter than the tolerance ends near the vertex it left.
        if (v == departed) v = nullptr;
        // Cleared after one step, so that a later return to the same vertex, above all to the
        // origin, counts as an arrival.
        departed = nullptr;
        if (v && v->GetPoint() == origin) return OutlineTrace::CloseTrace(*result);
        bool sameShape = !v;
        if (v) {
            bool shapeAbsent = false;
            if (CEdge* next = v->NextEdge(shape, seg, shapeAbsent, false)) {
                // The path would go on inside a negative boundary here, so the piece ends open and
                // is kept.
                if (!next->IsPositive()) return true;
                departed = v;
                shape = next->GetShape();
                seg = next->GetSegmentPos();
                reversed = next->IsReversed();
                target = OutlineTrace::AppendSegment(*result, *shape, seg, reversed);
                continue;
            }
            // Without a next edge, a vertex flagged shapeAbsent or holding a single edge is passed
            // over and the walk stays on its shape; at other vertices the trace fails.
            if (shapeAbsent || v->GetEdgeCount() == 1) sameShape = true;
            else return false;
        }
        if (sameShape) {
            // Where no vertex was found, ending within 2 units of the origin closes the trace, so
            // a start at (100, 50) is met by an end at (101, 50).
            if (!v && PointsWithin(target, origin, 2) && shape->IsClosed()) return OutlineTrace::CloseTrace(*result);
            // On a closed shape the step wraps past the last or first segment; on an open one it
            // gives null there and the piece ends.
            const POSITION next = reversed ? shape->PrevPosn(seg, shape->IsClosed()) : shape->NextPosn(seg, shape->IsClosed());
            if (!next) return true;
            seg = next;
            target = OutlineTrace::AppendSegment(*result, *shape, seg, reversed);
        }
    }
}
