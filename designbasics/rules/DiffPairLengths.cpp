#include "designbasics/rules/DiffPairs.h"

#include "designbasics/clearance/CDrcAreas.h"
#include "designbasics/clearance/CItemDistance.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/rules/AreaRules.h"
#include "designbasics/rules/RuleAreas.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace rules_detail;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Two segments count as parallel within this angle (0.025 degree).
const int kParallelTolerance = CAngle::FromDegrees(0.025).Value();

// A segment of a route as the coupling sees it: a line or an arc (sweep
// signed, positive anticlockwise, in 1/100000 degree) with its half width.
struct RouteSegment {
    CPoint start;
    CPoint end;
    bool arc = false;
    CLargePoint centre;
    double sweep = 0;
    long halfWidth = 0;
    int angle = 0; // direction of a line from start to end

    double Length() const {
        if (!arc) return PointLargeDistance(start, end);
        return std::abs(sweep) / CAngle::kFullTurn * 2 * kPi * PointLargeDistance(CLargePoint(start), centre);
    }
};

RouteSegment FromSegment(const CSegment& s, long width) {
    RouteSegment r;
    r.start = s.Start();
    r.end = s.End();
    r.arc = s.IsArc();
    r.centre = s.Centre();
    r.sweep = s.Sweep();
    r.halfWidth = width / 2;
    r.angle = PointAngle(r.end, r.start).Value();
    return r;
}

RouteSegment FromPiece(const tag_SEG_INFO& info, long width) {
    RouteSegment r;
    r.start = info.start;
    r.end = info.end;
    r.arc = info.isArc != 0;
    r.centre = CLargePoint(info.centre);
    r.sweep = info.direction ? std::abs(info.sweep.Value()) : -std::abs(info.sweep.Value());
    r.halfWidth = width / 2;
    r.angle = PointAngle(r.end, r.start).Value();
    return r;
}

bool Within2(const CLargePoint& a, const CLargePoint& b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

// What a segment leaves for the next segment of its route: the rest of it
// beyond the other net's segment that ended beside it.
struct Carry {
    bool active = false;
    double rest = 0;
    CPoint point;
    long halfWidth = 0;
};

// The overlap (radians) of the angular ranges of two arcs about one centre.
double ArcOverlap(const RouteSegment& a, const RouteSegment& b) {
    auto range = [](const RouteSegment& s, double& from, double& length) {
        const double startAngle = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
        length = std::abs(s.sweep) / CAngle::kFullTurn * 2 * kPi;
        from = s.sweep >= 0 ? startAngle : startAngle - length;
        from = std::fmod(from + 4 * kPi, 2 * kPi);
    };
    double a0, la, b0, lb;
    range(a, a0, la);
    range(b, b0, lb);
    double overlap = 0;
    for (int k = -1; k <= 1; ++k) {
        const double lo = std::max(a0, b0 + 2 * kPi * k), hi = std::min(a0 + la, b0 + lb + 2 * kPi * k);
        if (hi > lo) overlap += hi - lo;
    }
    return std::min(overlap, std::min(la, lb));
}

// The coupled length of segment a of the measured route beside segment b
// of the other net at the required separation; carry receives the rest of
// a when b ends beside it.
double Couple(const RouteSegment& a, const RouteSegment& b, double required, Carry& carry) {
    if (a.arc && b.arc) {
        const double ra = Round(PointLargeDistance(CLargePoint(a.start), a.centre));
        const double rb = Round(PointLargeDistance(CLargePoint(b.start), b.centre));
        if (!Within2(a.centre, b.centre) || std::abs(required - std::abs(ra - rb)) > 2) return 0;
        return Round(ArcOverlap(a, b) * ra);
    }
    if (a.arc) {
        const double ra = Round(PointLargeDistance(CLargePoint(a.start), a.centre));
        if (!Within2(CLargePoint(b.start), a.centre) || std::abs(required - ra) > 2) return 0;
        return a.Length();
    }
    if (b.arc) return 0;
    const double length = PointLargeDistance(a.start, a.end);
    if (length <= 0) return 0;
    const int difference = CAngle::Normalized(static_cast<long long>(b.angle) - a.angle);
    CPoint bStart = b.start, bEnd = b.end;
    if (std::abs(difference - CAngle::kHalfTurn) <= kParallelTolerance) std::swap(bStart, bEnd);
    const bool parallel = difference <= kParallelTolerance || difference >= CAngle::kFullTurn - kParallelTolerance ||
                          std::abs(difference - CAngle::kHalfTurn) <= kParallelTolerance;
    if (!parallel) return 0;
    // a's frame: along a from its start, and across it.
    const double ux = (a.end.x - a.start.x) / length, uy = (a.end.y - a.start.y) / length;
    auto along = [&](const CPoint& p) { return (p.x - a.start.x) * ux + (p.y - a.start.y) * uy; };
    auto acrossAt = [&](const CPoint& p) { return (p.x - a.start.x) * uy - (p.y - a.start.y) * ux; };
    const double t0 = along(bStart), t1 = along(bEnd);
    const double lo = std::max(0.0, std::min(t0, t1)), hi = std::min(length, std::max(t0, t1));
    if (hi - lo <= 0) return 0;
    // The lines are parallel only within the tolerance: their distance is
    // taken in the middle of the overlap, where it matters, not at b's
    // start, which may lie far off along the axis.
    const double middle = (lo + hi) / 2;
    const double c0 = acrossAt(bStart), c1 = acrossAt(bEnd);
    const double across = std::abs(t1 == t0 ? c0 : c0 + (c1 - c0) * (middle - t0) / (t1 - t0));
    if (std::abs(required - across) > 2) return 0;
    // b ends beside a while a goes on: the rest of a is carried.
    const double bFar = std::max(t0, t1);
    if (bFar < length) {
        carry.active = true;
        carry.rest = length - bFar;
        carry.point = t1 >= t0 ? bEnd : bStart;
        carry.halfWidth = b.halfWidth;
    }
    return hi - lo;
}

// Settles a carried rest on the next straight segment of the route.
double Settle(const Carry& carry, const RouteSegment& s, bool sameLayer, long gap) {
    if (!carry.active || s.arc) return 0;
    CLargePoint nearest;
    const CSegment line(s.start, s.end);
    const double distance = line.NearPoint(CLargePoint(carry.point), nearest);
    long d = Round(distance);
    if (sameLayer) d -= carry.halfWidth + s.halfWidth;
    const long g = sameLayer ? gap : 0;
    if (std::abs(g - d) < 3) return 2 * carry.rest;
    const CLargePoint middle((s.start.x + s.end.x) / 2.0, (s.start.y + s.end.y) / 2.0);
    if (d > g && std::abs(nearest.x - middle.x) <= 3 && std::abs(nearest.y - middle.y) <= 3)
        return s.Length() / 2 + carry.rest;
    return 0;
}

double RequiredSeparation(const RouteSegment& a, const RouteSegment& b, bool sameLayer, long gap) {
    return sameLayer ? static_cast<double>(gap) + a.halfWidth + b.halfWidth : 0.0;
}

// The rules of one measurement: the pair, its nets' classes and guard
// spacing, the design.
struct PairRules {
    CDesign* design;
    CDifferentialPair* pair;
    CNetClass* firstClass;
    CNetClass* secondClass;
    long guard;
    bool areas;
};

// A spacing answer plus the guard; "no rule" (-1) stays -1.
long WithGuard(long spacing, long guard) {
    return spacing < 0 ? -1 : spacing + guard;
}

// The gap of two pieces governed by the area lists a and b.
long PieceGap(const PairRules& rules, const CLayer* layer, long general, const std::vector<CDesignItem*>& a,
              const std::vector<CDesignItem*>& b) {
    if (a.empty() && b.empty()) return general;
    const int key = LayerKey(layer);
    const CString name = OwnLayerName(layer);
    if (a.empty() || b.empty() || a.size() != b.size()) return -1;
    long best = -1;
    const CDesignSpacingRules& spacing = rules.design->PcbItems().SpacingRules();
    for (CDesignItem* item : a) {
        if (std::find(b.begin(), b.end(), item) == b.end()) break;
        const CString areaName = static_cast<const CArea*>(item)->GetName();
        long value = rules.pair->GetMinimumGap(key, name, areaName);
        if (value < 0)
            value = WithGuard(spacing.GetSpacingInArea(kTrackItem, rules.firstClass, kTrackItem, rules.secondClass, key,
                                                       CommonLayerName(layer), areaName),
                              rules.guard);
        best = std::max(best, value);
    }
    return best >= 0 ? best : general;
}

// The pieces of a track's centre line between rule check area changes,
// each with the change point that governs it.
class PieceWalk {
public:
    PieceWalk(const CBoundaryShape* outline, const CSegAreaIntersectList* list) : m_outline(outline), m_list(list) {}

    bool First() {
        POSITION head = m_list ? m_list->GetHeadPosition() : nullptr;
        const tag_SEG_AREA_INTERSECT* first = head ? m_list->GetAt(head) : nullptr;
        if (!CDrcAreas::FirstSubSegment(m_outline, m_list, m_control, m_info)) return false;
        m_governing = m_control.next != first ? m_control.current : nullptr;
        return true;
    }
    bool Next() {
        const tag_SEG_AREA_INTERSECT* before = m_control.next;
        if (!CDrcAreas::NextSubSegment(m_control, m_info)) return false;
        if (m_control.next != before) m_governing = m_control.current;
        return true;
    }
    const tag_SEG_INFO& Info() const { return m_info; }
    const std::vector<CDesignItem*>& Areas() const {
        static const std::vector<CDesignItem*> none;
        return m_governing ? m_governing->areas : none;
    }

private:
    const CBoundaryShape* m_outline;
    const CSegAreaIntersectList* m_list;
    tag_SUBSEG_CONTROL m_control;
    tag_SEG_INFO m_info;
    const tag_SEG_AREA_INTERSECT* m_governing = nullptr;
};

// A track's centre line with its change points against the rule check
// areas (none when no area concerns it); the list goes with the track.
struct AreaTrack {
    std::unique_ptr<CBoundaryShape> outline;
    std::unique_ptr<CSegAreaIntersectList> list;

    void Setup(CDesign* design, const CTrack* track) {
        // The centre line as it runs, open: no closing segment.
        outline = std::make_unique<CBoundaryShape>();
        POSITION pos = nullptr;
        for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos))
            outline->AddSegment(*s);
        outline->SetClosed(false);
        outline->SetWidth(track->width);
        const CBox box = track->shape.Box();
        CSegAreaIntersectList* made = nullptr;
        CDrcAreas::SetupShapeDrcAreaIntersections(design, outline.get(), track->layer, &box, made);
        list.reset(made);
    }
};

struct SideLengths {
    double total = 0;
    double same = 0;
    double cross = 0;
};

// A piece of a route to measure: a whole segment, or a piece between rule
// check area changes with the areas that govern it.
struct Piece {
    RouteSegment segment;
    const std::vector<CDesignItem*>* areas = nullptr;
};

std::vector<Piece> SegmentsOf(const CTrack* track) {
    std::vector<Piece> pieces;
    POSITION pos = nullptr;
    for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos))
        pieces.push_back(Piece{FromSegment(*s, track->width), nullptr});
    return pieces;
}

// The valid pieces of a track set up against the areas; the area lists
// stay the change points' (alive as long as the area track).
std::vector<Piece> PiecesOf(const AreaTrack& area, const CTrack* track) {
    std::vector<Piece> pieces;
    PieceWalk walk(area.outline.get(), area.list.get());
    for (bool more = walk.First(); more; more = walk.Next())
        if (walk.Info().valid) pieces.push_back(Piece{FromPiece(walk.Info(), track->width), &walk.Areas()});
    return pieces;
}

// One piece of x after another against the pieces of y: a rest carried
// from the previous piece of x is settled first. gapOf gives the gap of two
// pieces (negative: the pair is skipped).
template <typename GapOf>
double MeasurePair(const std::vector<Piece>& xs, const std::vector<Piece>& ys, bool sameLayer, long trackGap,
                   GapOf gapOf) {
    double coupled = 0;
    Carry carry;
    for (const Piece& a : xs) {
        coupled += Settle(carry, a.segment, sameLayer, trackGap);
        Carry produced;
        for (const Piece& b : ys) {
            const long gap = gapOf(a, b);
            if (gap < 0) continue;
            coupled += Couple(a.segment, b.segment, RequiredSeparation(a.segment, b.segment, sameLayer, gap), produced);
        }
        carry = produced;
    }
    return coupled;
}

std::vector<CTrack*> MarkedTracks(const CNet* net, int slot) {
    std::vector<CTrack*> tracks;
    if (!net) return tracks;
    for (CDesignItem* item : net->Items(CNet::kTrack))
        if (item->Workspace().HasValue(slot)) tracks.push_back(static_cast<CTrack*>(item));
    return tracks;
}

// The other net's tracks with their segments, and their pieces against the
// areas once a measured track on their layer needed them; all freed when
// the side has been measured.
struct OtherTrack {
    CTrack* track;
    std::vector<Piece> segments;
    std::unique_ptr<AreaTrack> area;
    std::vector<Piece> pieces;
};

SideLengths MeasureSide(const PairRules& rules, const std::vector<CTrack*>& xs, const std::vector<CTrack*>& ys) {
    SideLengths side;
    std::vector<OtherTrack> others;
    for (CTrack* y : ys) others.push_back(OtherTrack{y, SegmentsOf(y), nullptr, {}});
    long g = -1;
    const CLayer* previous = nullptr;
    bool first = true;
    for (CTrack* x : xs) {
        side.total += x->Length();
        const CPoint start = x->shape.IsEmpty() ? CPoint() : x->shape.StartPoint();
        if (rules.areas || first || x->layer != previous) {
            g = GetDiffPairGapAtPoint(rules.design, rules.pair, start, x->layer);
            if (g < 0)
                g = WithGuard(GetSpacingAtPoint(rules.design, kTrackItem, rules.firstClass, kTrackItem, rules.secondClass,
                                                start, x->layer),
                              rules.guard);
        }
        first = false;
        previous = x->layer;
        // x's change points live while x is measured.
        AreaTrack xArea;
        if (rules.areas) xArea.Setup(rules.design, x);
        const std::vector<Piece> xSegments = SegmentsOf(x);
        const std::vector<Piece> xPieces = xArea.list ? PiecesOf(xArea, x) : std::vector<Piece>();
        const long general = rules.pair->GetMinimumGap(LayerKey(x->layer), OwnLayerName(x->layer), CString());
        for (OtherTrack& y : others) {
            const bool sameLayer = x->layer == y.track->layer;
            if (sameLayer ? !rules.pair->IsSameLayerCoupled() : !rules.pair->IsCrossLayerCoupled()) continue;
            if (xArea.list && sameLayer && !y.area) {
                y.area = std::make_unique<AreaTrack>();
                y.area->Setup(rules.design, y.track);
                if (y.area->list) y.pieces = PiecesOf(*y.area, y.track);
            }
            double coupled = 0;
            if (xArea.list && sameLayer && y.area->list) {
                coupled = MeasurePair(xPieces, y.pieces, sameLayer, g, [&](const Piece& a, const Piece& b) {
                    const long gap = PieceGap(rules, x->layer, general, *a.areas, *b.areas);
                    return gap < 0 ? g : gap;
                });
            } else {
                coupled = MeasurePair(xSegments, y.segments, sameLayer, g, [&](const Piece&, const Piece&) { return g; });
            }
            (sameLayer ? side.same : side.cross) += coupled;
        }
    }
    return side;
}

} // namespace

void CalculateDiffPairLengths(CDesign* design, CDifferentialPair* pair, long& firstLength, long& firstCoupled,
                              long& secondLength, long& secondCoupled) {
    firstLength = firstCoupled = secondLength = secondCoupled = 0;
    CPad *p1, *q1, *p2, *q2;
    if (!design || !pair || !pair->GetPads(p1, q1, p2, q2) || !p1->GetNet() || !p2->GetNet()) return;
    const int firstSlot = CWorkspace::Allocate();
    const int secondSlot = CWorkspace::Allocate();
    p1->GetNet()->FollowNodeToNode(p1, q1, firstSlot, 0, -1);
    p2->GetNet()->FollowNodeToNode(p2, q2, secondSlot, 0, -1);
    const std::vector<CTrack*> firstTracks = MarkedTracks(p1->GetNet(), firstSlot);
    const std::vector<CTrack*> secondTracks = MarkedTracks(p2->GetNet(), secondSlot);
    CWorkspace::Free(firstSlot);
    CWorkspace::Free(secondSlot);

    // The nets of the first start pad and the second end pad give the
    // classes and the guard for both sides.
    CNet* firstNet = p1->GetNet();
    CNet* secondNet = q2->GetNet();
    const PairRules rules{design,
                          pair,
                          firstNet ? firstNet->GetNetClass() : nullptr,
                          secondNet ? secondNet->GetNetClass() : nullptr,
                          CItemDistance::GetGuardSpacing(firstNet, secondNet),
                          HasRuleCheckAreas(design)};
    const SideLengths first = MeasureSide(rules, firstTracks, secondTracks);
    const SideLengths second = MeasureSide(rules, secondTracks, firstTracks);
    firstLength = Round(first.total);
    firstCoupled = Round(first.same + first.cross);
    secondLength = Round(second.total);
    secondCoupled = Round(second.same + second.cross);
}
