#include "designbasics/outlines/OutlineTrace.h"

#include "designbasics/outlines/BoxIndex.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace OutlineTrace {

namespace {

CPoint ToPoint(const CLargePoint& p) {
    return CPoint(static_cast<int>(Round(p.x)), static_cast<int>(Round(p.y)));
}

// A closed shape of arcs about one centre.
bool IsCircle(const CShape& shape) {
    if (!shape.IsClosed() || shape.IsEmpty()) return false;
    const CLargePoint& centre = shape.GetSegment(shape.FirstPosn()).Centre();
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        if (!s->IsArc() || !LargeDistInTolerance(s->Centre(), centre, 1.0)) return false;
    return true;
}

} // namespace

CEdge* LiveTwin(const CVertex& v, const CShape* shape, POSITION seg) {
    POSITION ep = nullptr;
    const CEdge* own = nullptr;
    for (CEdge* e = v.FirstEdge(ep); e && !own; e = v.NextEdge(ep))
        if (e->GetShape() == shape && e->GetSegmentPos() == seg) own = e;
    if (!own || !IsSuppressed(*own)) return nullptr;
    for (CEdge* e = v.FirstEdge(ep); e; e = v.NextEdge(ep))
        if (e != own && !IsSuppressed(*e) && CEdge::Coincides(*own, *e)) return e;
    return nullptr;
}

namespace {

// A box that holds the segment, cheap to find: an arc's whole circle.
CBox QuickBox(const CSegment& s) {
    CBox box(s.Start(), s.End());
    if (s.IsArc()) {
        const CLargePoint& c = s.Centre();
        const double r = s.Radius() + 1;
        box.Include(CBox(CPoint(static_cast<int>(std::floor(c.x - r)), static_cast<int>(std::floor(c.y - r))),
                         CPoint(static_cast<int>(std::ceil(c.x + r)), static_cast<int>(std::ceil(c.y + r)))));
    }
    box.Inflate(2, 2, 2, 2);
    return box;
}

// How far apart two curves may run and still count as one line where they
// cross at a grazing angle.
constexpr double kGrazing = 2.0;

// The point at the fraction t of the way from x to the segment's end
// (toEnd) or start, along the segment.
CLargePoint Along(const CSegment& s, const CLargePoint& x, bool toEnd, double t) {
    const CLargePoint to(toEnd ? s.End() : s.Start());
    if (!s.IsArc()) return CLargePoint(x.x + t * (to.x - x.x), x.y + t * (to.y - x.y));
    const CLargePoint& c = s.Centre();
    const double from = std::atan2(x.y - c.y, x.x - c.x);
    double turn = std::atan2(to.y - c.y, to.x - c.x) - from;
    // The way the segment runs from x towards that end.
    const bool anticlockwise = s.IsAntiClockwise() == toEnd;
    const double full = 2 * 3.14159265358979323846;
    while (anticlockwise && turn < 0) turn += full;
    while (!anticlockwise && turn > 0) turn -= full;
    const double r = s.Radius();
    return CLargePoint(c.x + r * std::cos(from + t * turn), c.y + r * std::sin(from + t * turn));
}

// Where a crossing of two segments goes when the two run together within
// kGrazing from it to an end of one of them, beyond the vertex tolerance:
// that end. Round track ends meeting at a joint lie on circles less than a
// unit apart, and the lines leaving them touch the other circle: such
// curves cross at grazing angles anywhere along the stretch, the order of
// their edges at the crossing is below what the graph can tell apart, and
// the stretch was classed differently at its two ends. At the end of the
// stretch, where the two meet at an end point, the order follows from the
// curvature instead. Moving the crossing there moves a boundary by less
// than kGrazing.
std::optional<CPoint> GrazingEnd(const CSegment& a, const CSegment& b, const CLargePoint& x) {
    std::optional<CPoint> best;
    double bestDistance = 0;
    for (const auto& [own, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        for (const bool toEnd : {false, true}) {
            const CPoint end = toEnd ? own->End() : own->Start();
            const double d = PointLargeDistance(CLargePoint(end), x);
            if (d <= CVertex::VertexTolerance || (best && d >= bestDistance)) continue;
            if (other->Distance(CLargePoint(end)) > kGrazing) continue;
            bool together = true;
            for (const double t : {0.25, 0.5, 0.75})
                together = together && other->Distance(Along(*own, x, toEnd, t)) <= kGrazing;
            if (!together) continue;
            best = end;
            bestDistance = d;
        }
    }
    return best;
}

// Two arcs on one circle within kGrazing: they meet where either ends on
// the other, as two lines on one carrier do; their true crossings, if any,
// fall anywhere along the stretch they share.
bool OnOneCircle(const CSegment& a, const CSegment& b) {
    return a.IsArc() && b.IsArc() && PointLargeDistance(a.Centre(), b.Centre()) <= kGrazing &&
           std::fabs(a.Radius() - b.Radius()) <= kGrazing;
}

// The ends of each arc that lie on the other, each point once.
void SharedStretchEnds(const CSegment& a, const CSegment& b, std::vector<CPoint>& points) {
    points.clear();
    for (const auto& [own, other] : {std::pair{&a, &b}, std::pair{&b, &a}})
        for (const CPoint& end : {own->Start(), own->End()}) {
            if (other->Distance(CLargePoint(end)) > kGrazing) continue;
            bool known = false;
            for (const CPoint& p : points) known = known || PointsWithin(p, end, CVertex::VertexTolerance);
            if (!known) points.push_back(end);
        }
}

} // namespace

long StepLimit(const CVertexList& graph) {
    long steps = 0;
    std::unordered_set<const CShape*> shapes;
    POSITION vp = nullptr;
    for (CVertex* v = graph.First(vp); v; v = graph.Next(vp)) {
        steps += v->GetEdgeCount();
        POSITION ep = nullptr;
        for (CEdge* e = v->FirstEdge(ep); e; e = v->NextEdge(ep))
            if (shapes.insert(e->GetShape()).second) steps += 2L * e->GetShape()->CountSegments();
    }
    return steps + 4;
}

void Orient(CShape* shape, bool anticlockwise) {
    if (!shape->IsEmpty() && shape->IsAntiClockwise() != anticlockwise) shape->Reverse();
}

std::vector<CShape*> Cutouts(CBoundaryShape* boundary) {
    std::vector<CShape*> cutouts;
    for (POSITION pos = boundary->FirstCutoutPosn(); pos;)
        cutouts.push_back(const_cast<CShape*>(boundary->NextCutout(pos)));
    return cutouts;
}

ShapeSegments::ShapeSegments(const CShape& shape) {
    positions.reserve(static_cast<std::size_t>(shape.CountSegments()));
    boxes.reserve(static_cast<std::size_t>(shape.CountSegments()));
    for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false)) {
        positions.push_back(pos);
        boxes.push_back(shape.GetSegment(pos).Box());
        whole.Include(boxes.back());
    }
    if (boxes.size() >= kIndexFrom) index.emplace(boxes);
}

void ShapeSegments::Near(const CBox& box, std::vector<std::size_t>& out) const {
    if (index) {
        index->Meeting(box, 0, out);
        return;
    }
    out.resize(boxes.size());
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = k;
}

const ShapeSegments& SegmentCache::Of(const CShape* shape) {
    std::unique_ptr<ShapeSegments>& entry = m_shapes[shape];
    if (!entry) entry = std::make_unique<ShapeSegments>(*shape);
    return *entry;
}

int IntersectPair(bool p1, bool i1, CShape* s1, bool p2, bool i2, CShape* s2, CVertexList& graph,
                  SegmentCache* cache) {
    std::optional<ShapeSegments> own2;
    const ShapeSegments& second = cache ? cache->Of(s2) : own2.emplace(*s2);
    const CBox& whole = second.whole;
    const bool circles = IsCircle(*s1) && IsCircle(*s2);
    // The segments of the first shape that can meet the second: with the
    // cache, those whose box comes within 2 of the second's, through the
    // index; else all, each tested as it comes. Either way in order.
    // The lists of one pair, kept by the cache for the next: pairs come by
    // the hundred thousand in a merge.
    SegmentCache::Scratch own;
    SegmentCache::Scratch& scratch = cache ? cache->scratch : own;
    std::vector<POSITION>& firstCandidates = scratch.candidates;
    firstCandidates.clear();
    if (const ShapeSegments* first = cache ? &cache->Of(s1) : nullptr; first && first->index) {
        CBox near = whole;
        near.Inflate(2, 2, 2, 2);
        std::vector<std::size_t>& ordinals = scratch.ordinals;
        first->index->Meeting(near, 0, ordinals);
        for (const std::size_t k : ordinals) firstCandidates.push_back(first->positions[k]);
    } else {
        for (POSITION a = s1->FirstPosn(); a; a = s1->NextPosn(a, false)) firstCandidates.push_back(a);
    }
    std::vector<std::size_t>& meeting = scratch.meeting;

    int n = 0;
    std::vector<CLargePoint>& found = scratch.found;
    std::vector<CPoint>& points = scratch.points;
    for (const POSITION a : firstCandidates) {
        const CSegment& first = s1->GetSegment(a);
        if (QuickBox(first).Covers(whole) == 0) continue;
        CBox box = first.Box();
        box.Inflate(2, 2, 2, 2);
        if (box.Covers(whole) == 0) continue;
        second.Near(box, meeting);
        for (const std::size_t m : meeting) {
            if (box.Covers(second.boxes[m]) == 0) continue;
            const POSITION b = second.positions[m];
            const CSegment& seg1 = s1->GetSegment(a);
            const CSegment& seg2 = s2->GetSegment(b);
            points.clear();
            if (OnOneCircle(seg1, seg2)) {
                SharedStretchEnds(seg1, seg2, points);
                if (points.empty()) continue;
                n += static_cast<int>(points.size());
                for (std::size_t i = points.size(); i-- > 0;) {
                    CVertex* v = nullptr;
                    CVertex::Add(v, graph, p1, i1, s1, a, points[i], false);
                    CVertex::Add(v, graph, p2, i2, s2, b, points[i], false);
                }
                continue;
            }
            found.clear();
            seg1.Crossings(seg2, found);
            const int k = static_cast<int>(found.size());
            if (k == 0) continue;
            for (const CLargePoint& f : found) points.push_back(ToPoint(f));
            if (k == 2 && (seg1.IsArc() || seg2.IsArc())) {
                // Near-concentric circles give unstable crossing pairs.
                if (n == 2 && seg1.IsArc() && seg2.IsArc() && circles &&
                    Round(PointLargeDistance(seg1.Centre(), seg2.Centre())) < seg1.Radius() / 100)
                    continue;
            }
            if (k == 1 || seg1.IsArc() || seg2.IsArc()) {
                for (int i = 0; i < k; ++i)
                    if (const std::optional<CPoint> end = GrazingEnd(seg1, seg2, found[static_cast<std::size_t>(i)]))
                        points[static_cast<std::size_t>(i)] = *end;
                // Both ends of a grazing stretch at one point: the curves
                // touch there and do not cross.
                if (k == 2 && points[0] == points[1] && !PointsWithin(ToPoint(found[0]), ToPoint(found[1]), 8)) continue;
            }
            if (k == 2 && !seg1.IsArc() && !seg2.IsArc()) {
                // A collinear overlap: its ends snap to a vertex one unit off.
                POSITION vpos = nullptr;
                CVertex* v = CVertex::Find(graph, points[0]);
                if (!v) v = CVertex::Find(graph, points[1]);
                (void)vpos;
                if (v && points[0] != v->GetPoint() && points[1] != v->GetPoint()) {
                    const CPoint& q = v->GetPoint();
                    if (points[0].x == points[1].x && std::abs(points[0].x - q.x) == 1) points[0].x = points[1].x = q.x;
                    if (points[0].y == points[1].y && std::abs(points[0].y - q.y) == 1) points[0].y = points[1].y = q.y;
                }
            }
            n += k;
            for (int i = k - 1; i >= 0; --i) {
                CVertex* v = nullptr;
                CVertex::Add(v, graph, p1, i1, s1, a, points[static_cast<std::size_t>(i)], false);
                CVertex::Add(v, graph, p2, i2, s2, b, points[static_cast<std::size_t>(i)], false);
            }
        }
    }
    return n;
}

CPoint AppendSegment(CShape& result, const CShape& shape, POSITION pos, bool reversed) {
    const CSegment& s = shape.GetSegment(pos);
    const CPoint from = reversed ? s.End() : s.Start();
    const CPoint to = reversed ? s.Start() : s.End();
    const int sweep = reversed ? -s.Sweep() : s.Sweep();
    if (result.IsEmpty()) {
        result.Start(from);
        if (from == to && s.IsArc()) result.AddSegment(CSegment::Circle(s.Centre(), from, sweep > 0));
        else result.AddSegment(CSegment(from, to, sweep));
        return to;
    }
    const CPoint at = result.GetSegment(result.LastPosn()).End();
    if (at == to) {
        // Nothing left of the piece but a full circle.
        if (s.IsArc() && from == to) result.AddSegment(CSegment::Circle(s.Centre(), at, sweep > 0));
        return to;
    }
    result.AddSegment(CSegment(at, to, sweep));
    return to;
}

namespace {

// Drops what a trace leaves where it runs out along a segment and straight
// back: empty lines, and pairs of lines that retrace each other exactly.
void RemoveSpikes(CShape& shape) {
    std::vector<CSegment> segments;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        if (s->IsArc() || s->Start() != s->End()) segments.push_back(*s);
    bool changed = segments.size() != static_cast<std::size_t>(shape.CountSegments());
    for (std::size_t i = 0; segments.size() > 2 && i < segments.size();) {
        const std::size_t j = (i + 1) % segments.size();
        const CSegment& a = segments[i];
        const CSegment& b = segments[j];
        if (!a.IsArc() && !b.IsArc() && a.Start() == b.End()) {
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(std::max(i, j)));
            segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(std::min(i, j)));
            changed = true;
            i = i > 0 ? i - 1 : 0;
            continue;
        }
        ++i;
    }
    if (!changed) return;
    const bool closed = shape.IsClosed();
    shape.DeleteAll();
    for (const CSegment& s : segments) shape.AddSegment(s);
    shape.SetClosed(closed);
}

} // namespace

void DropTinySegments(CShape& shape, long tol) {
    std::vector<CSegment> segments;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) segments.push_back(*s);
    const std::size_t before = segments.size();
    for (std::size_t i = 0; segments.size() > 2 && i < segments.size();) {
        const CSegment& s = segments[i];
        if (!PointsWithin(s.Start(), s.End(), tol) || (s.IsArc() && s.Start() == s.End())) {
            ++i;
            continue;
        }
        const CPoint start = s.Start();
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < segments.size()) segments[i].SetStart(start);
        else if (shape.IsClosed()) segments.back().SetEnd(segments.front().Start());
    }
    if (segments.size() == before) return;
    const bool closed = shape.IsClosed();
    shape.DeleteAll();
    for (const CSegment& s : segments) shape.AddSegment(s);
    shape.SetClosed(closed);
}

bool CloseTrace(CShape& result) {
    if (result.IsEmpty()) return false;
    const CPoint start = result.StartPoint();
    const POSITION last = result.LastPosn();
    const CPoint end = result.GetSegment(last).End();
    if (end != start && PointsWithin(end, start, 2) && result.CountSegments() > 1) {
        CSegment& s = result.GetSegment(last);
        s.SetEnd(start);
    }
    result.Close();
    RemoveSpikes(result);
    return result.CountSegments() > 1 || (!result.IsEmpty() && result.GetSegment(result.FirstPosn()).IsArc());
}

bool FollowShape(CVertexList& graph, CBoundaryShape* result, CEdge* start, bool turn, long maxSteps) {
    CShape* shape = start->GetShape();
    POSITION seg = start->GetSegmentPos();
    bool reversed = start->IsReversed();
    bool positive = start->IsPositive();
    bool inverted = start->IsInverted();
    bool mixed = false;

    CPoint target = AppendSegment(*result, *shape, seg, reversed);
    const CPoint origin = result->StartPoint();
    long steps = 0;
    CVertex* departed = CVertex::Find(graph, origin);
    while (!PointsWithin(target, origin, 2)) {
        if (++steps > maxSteps) return false;
        bool moved = false;
        CVertex* v = CVertex::Find(graph, target);
        // A piece shorter than the tolerance ends near the vertex it left:
        // that is no new vertex.
        if (v == departed) v = nullptr;
        departed = nullptr;
        if (v) {
            bool shapeAbsent = false;
            CEdge* next = v->NextEdge(shape, seg, shapeAbsent, turn);
            if (!next && !shapeAbsent) {
                // The own edge hidden, a live duplicate of it before it in
                // the order: the trace arrives on the duplicate.
                if (CEdge* twin = LiveTwin(*v, shape, seg))
                    next = v->NextEdge(twin->GetShape(), twin->GetSegmentPos(), shapeAbsent, turn);
            }
            if (!next && !shapeAbsent) {
                // The vertex stands just beyond the segment's end: the short
                // piece up to it is run first, then the vertex is met again.
                const POSITION piece = reversed ? shape->PrevPosn(seg, true) : shape->NextPosn(seg, true);
                const CSegment& p = shape->GetSegment(piece);
                if (piece != seg && PointsWithin(reversed ? p.Start() : p.End(), v->GetPoint(), 8) &&
                    v->Find(shape, piece)) {
                    seg = piece;
                    target = AppendSegment(*result, *shape, seg, reversed);
                    continue;
                }
            }
            if (next) {
                departed = v;
                shape = next->GetShape();
                seg = next->GetSegmentPos();
                reversed = next->IsReversed();
                const bool p2 = next->IsPositive(), i2 = next->IsInverted();
                if (p2 != positive) mixed = true;
                if (positive == inverted || (p2 && !i2) || (!positive && inverted && !p2 && i2)) {
                    positive = p2;
                    inverted = i2;
                }
                moved = true;
            } else if (!shapeAbsent) {
                return false;
            }
        }
        if (!moved) seg = reversed ? shape->PrevPosn(seg, true) : shape->NextPosn(seg, true);
        target = AppendSegment(*result, *shape, seg, reversed);
    }
    if (CVertex* v = CVertex::Find(graph, target)) {
        bool shapeAbsent = false;
        POSITION ep = nullptr;
        CEdge* arrival = v->Find(shape, seg, ep, shapeAbsent);
        if (!arrival) arrival = LiveTwin(*v, shape, seg);
        if (arrival) {
            arrival->SetFollowed(true);
        } else {
            bool hasShape = false, hasLive = false;
            for (CEdge* e = v->FirstEdge(ep); e; e = v->NextEdge(ep)) {
                if (e->GetShape() != shape) continue;
                hasShape = true;
                hasLive |= !IsSuppressed(*e);
            }
            if (hasShape && !hasLive) return false;
        }
    }
    if (!CloseTrace(*result)) return false;
    if (reversed) result->Reverse();
    const bool anticlockwise = result->IsAntiClockwise();
    inverted = positive != anticlockwise;
    if (CShapeInfo::GetInfoWs() >= 0) {
        CShapeInfo::SetPositive(result, positive);
        CShapeInfo::SetInverted(result, inverted);
        if (mixed) CShapeInfo::SetExtraNegative(result, true);
    }
    return true;
}


ShapeInfoHold::ShapeInfoHold() : m_held(CShapeInfo::GetInfoWs() < 0) {
    if (m_held) CShapeInfo::AllocateShapeInfoWs();
}

ShapeInfoHold::~ShapeInfoHold() {
    if (m_held) CShapeInfo::FreeShapeInfoWs();
}

} // namespace OutlineTrace
