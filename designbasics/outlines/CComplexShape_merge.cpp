// Merging: the graph of all boundaries, classified by winding, traced into
// disjoint outlines.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/BoxIndex.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/outlines/OutlineTrace.h"
#include "designbasics/outlines/ShapeCover.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

int CComplexShape::Merge() {
    // Without records the nesting cannot drop what it covers: the records
    // live for the call when the caller keeps none.
    OutlineTrace::ShapeInfoHold hold;
    if (m_progress) m_progress(m_progressData, true, 13);
    CComplexShape work;
    work.SetProgressCallback(m_progress, m_progressData);
    m_failedAt.clear();
    m_traceReport = {};
    // Kept only for the rare merge whose tracing fails.
    std::vector<SignedOutline> input;
    // The graph goes before the work shape: its edges point into it.
    CVertexList graph;

    ResolveMessyCutouts();
    input = SignedOutlines();
    Normalise();
    StepIt();
    FindIntersections(graph, true, true);
    StepIt();
    if (work.Merge(graph, false) > 1) work.NormaliseBoundaries();
    StepIt();
    graph.DeleteAllVertices();
    FindIntersections(graph, true, false);
    StepIt();
    work.Merge(graph, false);
    StepIt();
    work.NormaliseCutouts(this, graph.IsEmpty());
    StepIt();
    graph.DeleteAllVertices();
    work.FindIntersections(graph, false, true);
    StepIt();
    Empty();
    const int result = Merge(graph, false);
    StepIt();
    NormaliseBoundaries();
    if (m_failedAt.empty() && work.m_failedAt.empty()) return result;
    m_failedAt.insert(m_failedAt.end(), work.m_failedAt.begin(), work.m_failedAt.end());
    m_traceReport.failed = static_cast<int>(m_failedAt.size());
    // A failed trace that ran only inside the inputs lost nothing: only
    // those that may have taken part of the result's edge count.
    std::vector<CBox> boxes;
    boxes.reserve(input.size());
    for (const SignedOutline& outline : input) boxes.push_back(outline.boundary.Box());
    const BoxIndex inputBoxes(boxes);
    std::vector<CPoint> lost;
    std::vector<CBox> lostAround;
    for (const FailedTrace& trace : m_failedAt) {
        if (RanInside(trace, input, inputBoxes)) continue;
        lost.push_back(trace.at);
        // The trace so far and its start, with room on every side as wide
        // as the box itself: the outline or hole it lost shows there.
        CBox around(trace.at, trace.at);
        if (!trace.partial.IsEmpty()) around.Include(trace.partial.Box());
        const int margin = static_cast<int>(std::max({64LL, around.Width(), around.Height()}));
        around.Inflate(margin, margin, margin, margin);
        lostAround.push_back(around);
    }
    m_failedAt.clear();
    m_traceReport.lost = static_cast<int>(lost.size());
    if (lost.empty()) return result;
    return KeepWhatTracingLost(input, lost, lostAround, result);
}

namespace {

// Whether the box, widened by grow on every side, meets the probe, touching
// counting: CBox::Covers of the inflated box, nonzero (an empty box meets
// nothing). Inline, as it is asked of every segment near every vertex.
bool MeetsWidened(const CBox& box, const CBox& probe, int grow) {
    if (box.IsEmpty() || probe.IsEmpty()) return false;
    return static_cast<long long>(probe.right) >= static_cast<long long>(box.left) - grow &&
           static_cast<long long>(probe.left) <= static_cast<long long>(box.right) + grow &&
           static_cast<long long>(probe.top) >= static_cast<long long>(box.bottom) - grow &&
           static_cast<long long>(probe.bottom) <= static_cast<long long>(box.top) + grow;
}

// Whether the segment passes clearly farther than reach from p (by more
// than its distance's rounding): a line's own line does, or an arc's circle
// (less the stand-off of its end from that circle). Asked before the exact
// distance of every piece whose box comes near a vertex.
bool PassesFarOff(const CSegment& s, const CLargePoint& p, double reach) {
    const double sx = s.Start().x, sy = s.Start().y, ex = s.End().x, ey = s.End().y;
    const double margin = reach + 1e-3;
    if (!s.IsArc()) {
        const double ux = ex - sx, uy = ey - sy;
        const double length2 = ux * ux + uy * uy;
        if (length2 == 0) return false;
        const double cross = ux * (p.y - sy) - uy * (p.x - sx);
        return cross * cross > margin * margin * length2 * (1 + 1e-9);
    }
    const CLargePoint& c = s.Centre();
    const double r = std::sqrt((sx - c.x) * (sx - c.x) + (sy - c.y) * (sy - c.y));
    const double re = std::sqrt((ex - c.x) * (ex - c.x) + (ey - c.y) * (ey - c.y));
    const double d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y));
    return std::fabs(d - r) - std::fabs(re - r) > margin + 1e-6 * (d + r);
}

// An outline of the sign being united, with its extents.
struct CoveringShape {
    CBoundaryShape* boundary;
    CBox extents;
};

// Past the vertex tolerance twice over: a vertex that near a cut-out's edge
// may lie on it.
constexpr double kCutoutClearance = 2.0 * 8;

// Whether p lies in the region of the boundary: strictly inside its outline
// (off it: a union's edge never passes a point inside one of its shapes,
// however near that shape's edge), and neither inside nor near a cut-out.
// A clearance from the outline as well left vertices a few units inside
// another shape visible, and more traces failed.
bool HoldsInside(const CBoundaryShape& b, const CLargePoint& p, const ShapeCover* cover) {
    if (cover) {
        if (!cover->HoldsOffOutline(p)) return false;
    } else if (!b.Contains(p, false, true)) {
        return false;
    }
    const CBox at(CPoint(static_cast<int>(p.x), static_cast<int>(p.y)), CPoint(static_cast<int>(p.x), static_cast<int>(p.y)));
    for (POSITION pos = b.FirstCutoutPosn(); pos;) {
        const CShape* k = b.NextCutout(pos);
        CBox box = k->Box();
        box.Inflate(16, 16, 16, 16);
        if (box.Covers(at) != 0 && k->Contains(p, true, kCutoutClearance)) return false;
    }
    return true;
}

// A vertex only counts the shapes passing through it: where shapes cross
// inside another shape of the same sign, the winding around the vertex
// makes some of its edges visible though the union covers the point. No
// outline of the union passes there: every edge of such a vertex is hidden.
void HideBuriedVertices(CVertexList& graph, const std::vector<CoveringShape>& covering) {
    std::vector<CBox> boxes;
    boxes.reserve(covering.size());
    for (const CoveringShape& c : covering) boxes.push_back(c.extents);
    const PointGrid index(boxes);
    // Split by the crossings, a shape in a dense layer has dozens of pieces
    // and is asked about every vertex in its box: its pieces' boxes are
    // found once, in its cover, built when the shape is first asked and
    // kept by the shape's number (a short shape has none: it is asked
    // directly). Nothing changes the shapes while this runs.
    std::vector<std::unique_ptr<ShapeCover>> covers(covering.size());
    const auto coverOf = [&](std::size_t i) -> const ShapeCover* {
        const CBoundaryShape& b = *covering[i].boundary;
        if (b.CountSegments() < ShapeCover::kAskedOftenFrom) return nullptr;
        if (!covers[i]) covers[i] = std::make_unique<ShapeCover>(b);
        return covers[i].get();
    };
    std::vector<std::size_t> near;
    // Whether any one shape buries the vertex does not hang on the order
    // they are asked in: the shape that buried the last vertex is asked
    // first, as neighbours in the list mostly lie inside the same shape.
    std::size_t lastBurier = covering.size();
    POSITION vp = nullptr;
    for (CVertex* v = graph.First(vp); v; v = graph.Next(vp)) {
        if (v->IsDeleted()) continue;
        bool live = false;
        POSITION ep = nullptr;
        for (CEdge* e = v->FirstEdge(ep); e && !live; e = v->NextEdge(ep)) live = !IsSuppressed(*e);
        if (!live) continue;
        const CPoint& at = v->GetPoint();
        index.Holding(at, near);
        const auto buries = [&](std::size_t i) {
            // A shape through the vertex does not bury it.
            const CBoundaryShape* b = covering[i].boundary;
            for (CEdge* e = v->FirstEdge(ep); e; e = v->NextEdge(ep))
                if (e->GetShape() == b) return false;
            return HoldsInside(*b, CLargePoint(at), coverOf(i));
        };
        const bool lastNear = std::binary_search(near.begin(), near.end(), lastBurier);
        bool buried = lastNear && buries(lastBurier);
        for (std::size_t k = 0; k < near.size() && !buried; ++k) {
            if (lastNear && near[k] == lastBurier) continue;
            if ((buried = buries(near[k]))) lastBurier = near[k];
        }
        if (!buried) continue;
        for (CEdge* e = v->FirstEdge(ep); e; e = v->NextEdge(ep)) e->SetHidden(true);
    }
}

} // namespace

int CComplexShape::Merge(CVertexList& graph, bool turn) {
    const long maxSteps = OutlineTrace::StepLimit(graph);
    int count = 0;
    POSITION vp = nullptr;
    for (CVertex* v = graph.First(vp); v; v = graph.Next(vp)) {
        Tick();
        while (CEdge* e = v->StartEdge()) {
            const POSITION pos = AddBoundary();
            CBoundaryShape* traced = ThisBoundary(pos);
            if (OutlineTrace::FollowShape(graph, traced, e, turn, maxSteps)) {
                if (traced->Area() > 10.0) ++count;
            } else {
                m_failedAt.push_back({v->GetPoint(), static_cast<const CShape&>(*traced)});
                DeleteBoundary(pos);
            }
        }
    }
    return count;
}

bool CComplexShape::FollowShape(CVertexList& graph, CBoundaryShape* result, CEdge* start, bool turn) {
    return OutlineTrace::FollowShape(graph, result, start, turn, OutlineTrace::StepLimit(graph));
}

void CComplexShape::FindIntersections(CVertexList& graph, bool sameSign, bool positiveWanted) {
    // Boundaries in list order with their records and extents; the pairs of
    // later boundaries are found through a sweep over the left sides.
    struct Entry {
        CBoundaryShape* boundary;
        CShapeInfo* info;
        CBox extents;
    };
    std::vector<Entry> entries;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        CShapeInfo* info = CShapeInfo::CreateShapeInfo(b);
        entries.push_back({b, info, CShapeInfo::GetExtents(b, info)});
    }
    std::vector<CBox> extents;
    extents.reserve(entries.size());
    for (const Entry& entry : entries) extents.push_back(entry.extents);
    const BoxIndex extentsIndex(extents);
    std::vector<std::size_t> later;
    // Nothing below changes a shape: each one's segment boxes are found once.
    OutlineTrace::SegmentCache segments;
    // From an empty graph edges are only added until the normalising below:
    // the shapes Add gave edges are then exactly those that have one.
    const bool tracked = graph.IsEmpty();
    if (tracked) graph.ForgetShapes();
    auto hasEdges = [&](const CShape* s) {
        return tracked ? graph.ShapeGivenEdge(s) : CVertex::FindShape(graph, s) != nullptr;
    };

    for (std::size_t i = 0; i < entries.size(); ++i) {
        CBoundaryShape* b = entries[i].boundary;
        const bool p = CShapeInfo::IsPositive(entries[i].info);
        const bool inv = CShapeInfo::IsInverted(entries[i].info);
        if (!b->IsClosed() || b->IsEmpty() || (sameSign && p != positiveWanted)) continue;
        Tick();
        const CBox& e = entries[i].extents;
        bool found = false;

        const std::vector<CShape*> cutouts = OutlineTrace::Cutouts(b);
        for (std::size_t c = 0; c < cutouts.size(); ++c) {
            CShape* k = cutouts[c];
            bool foundHere = false;
            if (sameSign) {
                const CBox ke = k->Box();
                if (ke.Covers(e) != 0) foundHere = FindIntersections(p, inv, b, p, !inv, k, graph, &segments);
                for (std::size_t c2 = c + 1; c2 < cutouts.size(); ++c2)
                    if (cutouts[c2]->Box().Covers(ke) != 0)
                        FindIntersections(p, !inv, k, p, !inv, cutouts[c2], graph, &segments);
            }
            if (!foundHere && !k->IsEmpty()) {
                CVertex* v = nullptr;
                CVertex::Add(v, graph, p, !inv, k, k->FirstPosn(), k->StartPoint(), false);
                CVertex::Add(v, graph, p, !inv, k, k->LastPosn(), k->StartPoint(), true);
            }
        }

        // The later boundaries whose extents meet these.
        extentsIndex.Meeting(e, i + 1, later);
        for (std::size_t j : later) {
            CBoundaryShape* b2 = entries[j].boundary;
            if (!b2->IsClosed() || b2->IsEmpty()) continue;
            const bool p2 = CShapeInfo::IsPositive(entries[j].info);
            if (sameSign != (p2 == p)) continue;
            found |= FindBoundIntersections(p, inv, b, p2, CShapeInfo::IsInverted(entries[j].info), b2, graph, &segments);
        }
        if (!found && !hasEdges(b)) {
            CVertex* v = nullptr;
            CVertex::Add(v, graph, p, inv, b, b->FirstPosn(), b->StartPoint(), false);
            CVertex::Add(v, graph, p, inv, b, b->LastPosn(), b->StartPoint(), true);
        }
    }
    // A shape whose outline passes a vertex within the grazing distance
    // without an edge there: the vertex splits its segment too. Such
    // vertices come of curves and lines meeting at grazing angles, where
    // crossings with two nearly coincident outlines fall apart along them;
    // without the edges, the stretches the two outlines share were split
    // at different points and classed differently at their two ends.
    {
        constexpr double kPassing = 2.0;
        const PointGrid extentsGrid(extents);
        std::vector<std::size_t> near;
        std::vector<std::size_t> nearSegments;
        POSITION vp = nullptr;
        for (CVertex* v = graph.First(vp); v; v = graph.Next(vp)) {
            if (v->IsDeleted()) continue;
            const CPoint at = v->GetPoint();
            const CLargePoint atLarge(at);
            CBox probe(at, at);
            probe.Inflate(2, 2, 2, 2);
            // The shape's segment passing nearest the vertex, when one passes
            // within the grazing distance, gets its edges there.
            const auto addPassing = [&](bool positive, bool inverted, CShape* shape) {
                const OutlineTrace::ShapeSegments& segs = segments.Of(shape);
                if (!MeetsWidened(segs.whole, probe, 0) || v->Find(shape)) return;
                POSITION best = nullptr;
                double bestDistance = kPassing;
                segs.Near(probe, nearSegments);
                for (const std::size_t k : nearSegments) {
                    if (!MeetsWidened(segs.boxes[k], probe, 2)) continue;
                    const CSegment& segment = shape->GetSegment(segs.positions[k]);
                    if (PassesFarOff(segment, atLarge, bestDistance)) continue;
                    const double d = segment.Distance(atLarge);
                    if (d <= bestDistance) {
                        bestDistance = d;
                        best = segs.positions[k];
                    }
                }
                if (!best) return;
                CVertex* here = v;
                CVertex::Add(here, graph, positive, inverted, shape, best, at, false);
            };
            extentsGrid.Holding(at, near);
            for (const std::size_t j : near) {
                CBoundaryShape* b = entries[j].boundary;
                if (!b->IsClosed() || b->IsEmpty()) continue;
                const bool p = CShapeInfo::IsPositive(entries[j].info);
                if (sameSign && p != positiveWanted) continue;
                const bool inv = CShapeInfo::IsInverted(entries[j].info);
                addPassing(p, inv, b);
                for (POSITION kp = b->FirstCutoutPosn(); kp;) {
                    CShape* cutout = b->GetCutout(kp);
                    b->NextCutout(kp);
                    addPassing(p, !inv, cutout);
                }
            }
        }
    }
    if (!sameSign) {
        CVertex::Normalise(graph, sameSign);
        return;
    }
    std::vector<CoveringShape> covering;
    for (const Entry& entry : entries)
        if (entry.boundary->IsClosed() && !entry.boundary->IsEmpty() &&
            CShapeInfo::IsPositive(entry.info) == positiveWanted && !CShapeInfo::IsInverted(entry.info))
            covering.push_back({entry.boundary, entry.extents});
    // Before nearby vertices are made to agree: one still seen with edges
    // that a shape buries would pass them on to its neighbours.
    CVertex::Normalise(graph, sameSign, [&](CVertexList& g) { HideBuriedVertices(g, covering); });
}

bool CComplexShape::FindBoundIntersections(bool p1, bool i1, CBoundaryShape* b1, bool p2, bool i2,
                                           CBoundaryShape* b2, CVertexList& graph, OutlineTrace::SegmentCache* cache) {
    bool found = FindIntersections(p1, i1, b1, p2, i2, b2, graph, cache);
    const std::vector<CShape*> cutouts2 = OutlineTrace::Cutouts(b2);
    for (CShape* k2 : cutouts2) found |= FindIntersections(p1, i1, b1, p2, !i2, k2, graph, cache);
    for (CShape* k1 : OutlineTrace::Cutouts(b1)) {
        FindIntersections(p1, !i1, k1, p2, i2, b2, graph, cache);
        for (CShape* k2 : cutouts2) FindIntersections(p1, !i1, k1, p2, !i2, k2, graph, cache);
    }
    return found;
}

bool CComplexShape::FindIntersections(bool p1, bool i1, CShape* s1, bool p2, bool i2, CShape* s2,
                                      CVertexList& graph, OutlineTrace::SegmentCache* cache) {
    return OutlineTrace::IntersectPair(p1, i1, s1, p2, i2, s2, graph, cache) > 0;
}

POSITION CComplexShape::InsertIntPoint(CShape* shape, const CPoint& p, CSegment* segment, POSITION pos) {
    if (PointsWithin(p, segment->Start(), 2)) return pos;
    if (PointsWithin(p, segment->End(), 2)) return shape->NextPosn(pos, true);
    if (!CEdge::IsOnSegment(p, *segment, segment->Centre(), false, 2)) {
        pos = shape->NextPosn(pos, true);
        segment = &shape->GetSegment(pos);
        if (PointsWithin(p, segment->End(), 2)) return shape->NextPosn(pos, true);
        if (PointsWithin(p, segment->Start(), 2)) return pos;
    }
    const bool arc = segment->IsArc();
    const CLargePoint centre(static_cast<double>(Round(segment->Centre().x)),
                             static_cast<double>(Round(segment->Centre().y)));
    const bool anticlockwise = segment->IsAntiClockwise();
    const CPoint start = segment->Start(), end = segment->End();
    const POSITION tail = shape->InsertSegmentBeforeEnd(pos, p);
    if (arc) {
        shape->GetSegment(pos) = CSegment::ArcAbout(start, p, centre, anticlockwise);
        shape->GetSegment(tail) = CSegment::ArcAbout(p, end, centre, anticlockwise);
    }
    return tail;
}

bool CComplexShape::RanInside(const FailedTrace& trace, const std::vector<SignedOutline>& input,
                              const BoxIndex& inputBoxes) {
    // Past the vertex tolerance twice over: the graph's points and the
    // grazing stretches it joins lie within that of the edges.
    constexpr double kClear = 2.0 * 8;
    constexpr int kShortOutline = 64;
    if (trace.partial.IsEmpty()) return true;
    std::vector<std::size_t> near;
    POSITION pos = nullptr;
    for (const CSegment* s = trace.partial.FirstSegment(pos); s; s = trace.partial.NextSegment(pos)) {
        for (const CLargePoint& p : {CLargePoint(s->Start()), s->MidPoint()}) {
            const CPoint at(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
            inputBoxes.Meeting(CBox(at.x - 1, at.y - 1, at.x + 1, at.y + 1), 0, near);
            bool inside = false;
            for (const std::size_t i : near) {
                // What a negative outline takes away cannot be told here,
                // and a long outline would be walked for every point.
                if (!input[i].positive || input[i].boundary.CountSegments() > kShortOutline) return false;
                inside = inside || input[i].boundary.Contains(p, false, false, kClear);
            }
            if (!inside) return false;
        }
    }
    return true;
}
