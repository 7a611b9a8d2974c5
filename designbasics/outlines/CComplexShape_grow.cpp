// Growth and self-intersection removal: offsets whose crossings are put
// into a graph and traced with the merge machinery.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/outlines/OutlineTrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

CPoint ToPoint(const CLargePoint& p) {
    return CPoint(static_cast<int>(Round(p.x)), static_cast<int>(Round(p.y)));
}

// The direction in which the segment runs at p.
CAngle TravelAt(const CSegment& s, const CPoint& p) {
    if (!s.IsArc()) return PointAngle(s.End(), s.Start());
    return PerpendicularAngle(PointAngle(CLargePoint(p), s.Centre()), s.IsAntiClockwise());
}

// The signed curvature order of two paths through one point: -1, 0 or 1 as
// the path running in direction f bends less than, as much as or more than
// the path running in direction l (run backwards when opposite).
int CurvatureOrder(const CSegment& f, const CSegment& l, bool opposite) {
    const bool lTurn = opposite ? !l.IsAntiClockwise() : l.IsAntiClockwise();
    return CompareCurvature(f.Radius(), f.IsAntiClockwise(), l.Radius(), lTurn, 2);
}

// The relation of direction f to direction l: with side false 1 when f lies
// clockwise of l, with side true 1 when it lies anticlockwise; 0 when the
// curvatures cannot tell nearly equal directions apart; 2 marks an answer
// that is undetermined.
int Relation(bool side, CAngle f, CAngle l, const CSegment& fs, const CSegment& ls, bool zeroUndeterminedWhenOpposite) {
    const CAngle tol = CEdge::AngleTolerance;
    const bool equal = AnglesWithin(f, l, tol.Value());
    const bool opposite = AnglesWithin(f, AngleSum(l, CAngle(CAngle::kHalfTurn)), tol.Value());
    if (!equal && !opposite) return IsOnSide(side, f, l) ? 1 : -1;
    const int c = CurvatureOrder(fs, ls, opposite);
    if (c == 0) return (opposite == zeroUndeterminedWhenOpposite) ? 2 : 0;
    // Bending more: f turns anticlockwise of l when equal, clockwise of the
    // backward l when opposite.
    const bool anticlockwiseOf = opposite ? c < 0 : c > 0;
    return (anticlockwiseOf == side) ? 1 : -1;
}

void Settle(int& a, int& b) {
    if (a == 2 && b == 2) a = b = 0;
    else if (a == 2) a = b;
    else if (b == 2) b = a;
}

struct ClassifiedPoint {
    CPoint point;
    bool crossing;
    bool side;
};

// Where s2 meets s1, and whether it crosses or only touches there.
void ClassifyPoints(const CSegment& s1, const CSegment& s1Next, const CSegment& s2, const CSegment& s2Next,
                    std::vector<ClassifiedPoint>& out) {
    std::vector<CLargePoint> found;
    s1.Crossings(s2, found);
    for (const CLargePoint& f : found) {
        const CPoint p = ToPoint(f);
        if (PointsWithin(p, s1.Start(), 2) || PointsWithin(p, s2.Start(), 2)) continue;
        const bool end1 = PointsWithin(p, s1.End(), 2), end2 = PointsWithin(p, s2.End(), 2);
        const CSegment& l2s = end1 ? s1Next : s1;
        const CSegment& f2s = end2 ? s2Next : s2;
        const CAngle l1 = TravelAt(s1, p), f1 = TravelAt(s2, p);
        const CAngle l2 = TravelAt(l2s, p), f2 = TravelAt(f2s, p);
        int r1 = Relation(false, f1, l1, s2, s1, true);
        int r2 = Relation(false, f1, l2, s2, l2s, false);
        int r3 = Relation(true, f2, l2, f2s, l2s, true);
        int r4 = Relation(true, f2, l1, f2s, s1, false);
        Settle(r1, r2);
        Settle(r3, r4);
        const bool crossing = r1 != 0 && r2 != 0 && r3 != 0 && r4 != 0 && r1 == r2 && r3 == r4 && r1 != r3;
        const bool side = (r1 == 1 && r2 == 1) || (r3 == -1 && r4 == -1);
        out.push_back({p, crossing, side});
    }
}

// Keeps every arc under 351 degrees: a longer one is split in two halves of
// the same circle, so that nothing of the outline is lost.
void SplitLongArcs(CShape* shape) {
    for (POSITION pos = shape->FirstPosn(); pos; pos = shape->NextPosn(pos, false)) {
        const CSegment s = shape->GetSegment(pos);
        if (std::abs(s.Sweep()) <= 35100000) continue;
        const CPoint mid = ToPoint(s.PointAt(0.5));
        pos = shape->InsertSegmentBeforeEnd(pos, mid);
    }
}

} // namespace

void CComplexShape::FindSelfIntersections(CShape* s, bool positive, bool anticlockwise, bool inverted,
                                          CVertexList& graph, bool all) {
    if (s->IsEmpty()) return;
    {
        CVertex* v = nullptr;
        CVertex::Add(v, graph, positive, inverted, s, s->FirstPosn(), s->StartPoint(), false);
        CVertex::Add(v, graph, positive, inverted, s, s->LastPosn(), s->StartPoint(), true);
    }
    struct Item {
        POSITION pos;
        CBox box;
        std::size_t index;
    };
    std::vector<Item> items;
    for (POSITION pos = s->FirstPosn(); pos; pos = s->NextPosn(pos, false))
        items.push_back({pos, s->GetSegment(pos).Box(), items.size()});
    const std::size_t n = items.size();
    // The segments by left side, so that each finds the later ones whose
    // boxes meet its own without a scan of all.
    std::vector<std::size_t> byLeft(n);
    for (std::size_t i = 0; i < n; ++i) byLeft[i] = i;
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].box.left < items[b].box.left; });
    std::vector<std::size_t> candidates;
    std::vector<ClassifiedPoint> points;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        CBox box = items[i].box;
        box.Inflate(2, 2, 2, 2);
        candidates.clear();
        for (std::size_t j : byLeft) {
            if (items[j].box.left > box.right) break;
            if (j > i && items[j].box.Covers(box) != 0) candidates.push_back(j);
        }
        std::sort(candidates.begin(), candidates.end());
        const CSegment& s1 = s->GetSegment(items[i].pos);
        const CSegment& s1Next = s->GetSegment(items[i + 1].pos);
        for (std::size_t j : candidates) {
            const CSegment& s2 = s->GetSegment(items[j].pos);
            const CSegment& s2Next = s->GetSegment(items[(j + 1) % n].pos);
            points.clear();
            ClassifyPoints(s1, s1Next, s2, s2Next, points);
            for (const ClassifiedPoint& c : points) {
                if (j == i + 1 && c.point == s1.End()) continue;
                if (!c.crossing && !all) continue;
                const bool atEnd = c.side != anticlockwise;
                CVertex* v = nullptr;
                CVertex::Add(v, graph, positive, inverted, s, items[i].pos, c.point, atEnd);
                CVertex::Add(v, graph, positive, inverted, s, items[j].pos, c.point, !atEnd);
            }
        }
    }
}

void CComplexShape::TraceCleaned(CComplexShape& loops) {
    loops.Merge();
    POSITION pos = nullptr;
    for (CBoundaryShape* b = loops.FirstBoundary(pos); b; b = loops.NextBoundary(pos)) {
        SplitLongArcs(b);
        for (CShape* k : OutlineTrace::Cutouts(b)) SplitLongArcs(k);
        AddBoundary(*b);
    }
}

namespace {

// The shape cut where it crosses itself into loops that only touch; those
// running the wanted way (or every loop, turned that way, when both is
// set) go into loops with the sign given.
void AddLoops(CComplexShape& loops, const CShape& shape, bool anticlockwise, bool both, bool positive) {
    if (shape.IsEmpty()) return;
    std::vector<CShape> found;
    std::size_t mainLoops = 0;
    for (const bool way : {anticlockwise, !anticlockwise}) {
        if (way != anticlockwise) mainLoops = found.size();
        if (way != anticlockwise && !both) break;
        CShape copy(shape);
        copy.SetClosed(true);
        std::vector<CShape> others;
        if (copy.RemoveSelfIntersections(way, &others) == 0) continue;
        others.insert(others.begin(), copy);
        for (CShape& loop : others) {
            OutlineTrace::DropTinySegments(loop, 2);
            // Slivers thinner than the graph's tolerance on average are
            // what the offset leaves at its crossings, not area.
            double perimeter = 0;
            POSITION pos = nullptr;
            for (const CSegment* seg = loop.FirstSegment(pos); seg; seg = loop.NextSegment(pos)) perimeter += seg->Length();
            if (std::fabs(loop.Area()) < CVertex::VertexTolerance / 2.0 * perimeter) continue;
            OutlineTrace::Orient(&loop, anticlockwise);
            found.push_back(loop);
        }
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A loop that ran the other way inside one that runs the wanted way
        // is a hole of it (a keyhole's), not an outline of its own.
        bool hole = false;
        if (i >= mainLoops) {
            const CLargePoint inside = found[i].GetSegment(found[i].FirstPosn()).MidPoint();
            for (std::size_t j = 0; j < mainLoops && !hole; ++j)
                hole = found[j].Covers(found[i]) == 2 || found[j].Contains(inside, false);
        }
        const POSITION at = loops.AddShape(found[i]);
        CShapeInfo::SetPositive(loops.ThisBoundary(at), hole ? !positive : positive);
    }
}

} // namespace

void CComplexShape::Grow(CBoundaryShape* shape, long width, bool negative, UINT style) {
    OutlineTrace::ShapeInfoHold hold;
    CBoundaryShape work(*shape);
    const int w = static_cast<int>(width);
    CComplexShape loops;
    loops.SetProgressCallback(m_progress, m_progressData);
    if (!work.IsClosed()) {
        CShape band;
        SelectedGrow(&band, &work, nullptr, nullptr, width);
        AddLoops(loops, band, true, false, true);
        TraceCleaned(loops);
        (void)negative;
        return;
    }
    OutlineTrace::Orient(&work, true);
    work.Grow(w, style);
    work.Tidy(false, false, true);
    // The grown outline's loops that still run anticlockwise add area; the
    // shrunk cut-outs' loops that still run clockwise take it away. Loops
    // turned the other way are what the offset overshot and are dropped.
    AddLoops(loops, work, true, false, true);
    for (CShape* k : OutlineTrace::Cutouts(&work)) {
        CShape cutout(*k);
        OutlineTrace::Orient(&cutout, false);
        cutout.Grow(-w, style);
        cutout.Tidy(false, false, true);
        AddLoops(loops, cutout, false, false, false);
    }
    TraceCleaned(loops);
}

void CComplexShape::RemoveSelfIntersects(CBoundaryShape* shape) {
    OutlineTrace::ShapeInfoHold hold;
    CComplexShape loops;
    loops.SetProgressCallback(m_progress, m_progressData);
    AddLoops(loops, *shape, true, true, true);
    for (CShape* k : OutlineTrace::Cutouts(shape)) AddLoops(loops, *k, false, true, false);
    TraceCleaned(loops);
}
