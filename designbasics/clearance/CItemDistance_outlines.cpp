// Nearest points between outlines: point to outline, outline to outline
// with filled insides and cut-outs, runs of segments, containment with a
// clearance, and the cut-out map of large copper areas.
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/OutlineQueries.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/gorsedge/CTiledPlane.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

using namespace clearance_detail;

namespace {

// A null answer is no error: the queries then walk the outline's cut-outs one by one.
const CTiledPlane* CutoutMap(const CShape* outline, int slot) {
    if (slot < 0 || !outline) return nullptr;
    return reinterpret_cast<const CTiledPlane*>(outline->Workspace().GetValue(slot));
}

// Run by the workspace for the slot it was registered with. It reads the value back as a
// CTiledPlane, so nothing else may be stored in that slot.
void DeleteCutoutMap(int slot, CDesignItem* item) {
    delete reinterpret_cast<CTiledPlane*>(item->Workspace().GetValue(slot));
}

CBox PointBox(const CPoint& p, long grow) {
    // The clamp keeps the cast to int from overflowing on a huge distance and leaves room for
    // adding the coordinate.
    const int g = static_cast<int>(std::min<long>(grow, INT_MAX / 4));
    return CBox(p.x - g, p.y - g, p.x + g, p.y + g);
}

// The overlap answer: both points at p, positions at the first segments.
long Touching(const CShape* a, const CShape* b, const CPoint& p, CPoint points[2], POSITION positions[2]) {
    points[0] = points[1] = p;
    positions[0] = a->FirstPosn();
    positions[1] = b->FirstPosn();
    return 0;
}

long Rounded(double d) {
    // Negative results mean nothing was measured and must become exactly -1; rounding -0.2 would
    // give 0, which means touching.
    return d < 0 ? -1 : Round(d);
}

// Copies a real-valued result into the integer outputs; swapped puts the
// second outline's point first.
long Answer(double d, const CLargePoint pts[2], const POSITION at[2], CPoint points[2], POSITION positions[2],
            bool swapped) {
    // Outputs are left alone when there is no result.
    if (d < 0) return -1;
    points[0] = ToPoint(pts[swapped ? 1 : 0]);
    points[1] = ToPoint(pts[swapped ? 0 : 1]);
    positions[0] = at[swapped ? 1 : 0];
    positions[1] = at[swapped ? 0 : 1];
    return Rounded(d);
}

// The region of first (with its cut-outs when it has them) against the
// outer outline of second.
double RegionAgainst(const CShape* first, const CShape* second, CLargePoint pts[2], POSITION at[2], bool separate) {
    if (const CBoundaryShape* boundary = AsBoundary(first)) {
        const CShape* cutout = nullptr;
        return boundary->NearPoints(*second, pts, cutout, at, separate);
    }
    // A shape that is no boundary has no cut-outs to consider, so its plain outline is measured.
    return first->NearPoints(*second, pts, at, false);
}

} // namespace

// A point on filled copper is its own nearest point at distance 0; otherwise the nearest edge is
// sought, cut-outs included for a boundary. Returns -1, with nearPoint untouched, for a missing or
// empty outline or a failed measurement.
long CItemDistance::NearPoint(const CPoint& point, const CShape* outline, bool filled, CPoint& nearPoint) {
    if (!outline || outline->IsEmpty()) return -1;
    const CBoundaryShape* boundary = AsBoundary(outline);
    const CLargePoint p(point);
    if (filled && (boundary ? boundary->Contains(p, true) : outline->Contains(p, true))) {
        nearPoint = point;
        return 0;
    }
    CLargePoint nearest;
    POSITION segment = nullptr;
    double d;
    if (boundary) {
        const CShape* on = nullptr;
        d = boundary->NearPoint(p, nearest, on, segment, true);
    } else {
        d = outline->NearPoint(p, nearest, segment);
    }
    if (d < 0) return -1;
    nearPoint = ToPoint(nearest);
    return Round(d);
}

long CItemDistance::NearPoint(const CPoint& point, const CShape* outline, CPoint& nearPoint) {
    return NearPoint(point, outline, IsFilled(outline), nearPoint);
}

long CItemDistance::NearPoints(const CShape* a, const CShape* b, CPoint points[2], POSITION positions[2], int slot) {
    return NearPoints(a, IsFilled(a), b, IsFilled(b), points, positions, slot);
}

// Works in two stages. A test point of each outline is first checked against the other's copper,
// which settles overlaps and outlines lying in a hole. What remains is measured edge to edge, and
// needA and needB tell whose cut-outs can still matter.
long CItemDistance::NearPoints(const CShape* a, bool aFilled, const CShape* b, bool bFilled, CPoint points[2],
                               POSITION positions[2], int slot) {
    positions[0] = positions[1] = nullptr;
    if (!a || !b || a->IsEmpty() || b->IsEmpty()) return -1;
    const bool aCutB = IsCutoutOf(a, b), bCutA = IsCutoutOf(b, a);
    bool needA = true, needB = true;
    bool aDot = false, bDot = false;
    const CPoint aRep = RepresentativePoint(a, aDot), bRep = RepresentativePoint(b, bDot);

    // Overlap from a's side: a point of b on a's copper.
    if (!aCutB && aFilled) {
        const bool cut = HasCutouts(a);
        // An outline of one segment or none is tested by its end point when cut-outs are involved,
        // not by its representative point.
        const CPoint p = b->CountSegments() <= 1 && cut ? EndPoint(b) : bRep;
        points[0] = p;
        // Normally bCutA is false, so this holds when b's point is outside a; a's holes then
        // cannot be nearest and needA is dropped. When b is itself a cut-out of a, lying inside is
        // the expected case and the test turns round.
        if (OuterContains(a, p) == bCutA) {
            needA = false;
        } else {
            const CShape* hole = cut ? FindContainingCutout(p, AsBoundary(a), slot) : nullptr;
            // Inside the outer outline and in no hole means on the copper.
            if (!hole) return Touching(a, b, p, points, positions);
            CLargePoint pts[2];
            POSITION at[2] = {nullptr, nullptr};
            double d = hole->NearPoints(*b, pts, at, false);
            // The test point lay in the hole, but b's nearest point does not, so b reaches across
            // the hole's edge and the two touch.
            if (bDot && d > 0 && !hole->Contains(pts[1], true)) d = 0;
            // A failed measurement falls through with needA still true, so the general comparison
            // below gets its turn.
            if (d >= 0) return Answer(d, pts, at, points, positions, false);
        }
    }
    // The same from b's side.
    if (!bCutA && bFilled) {
        const bool cut = HasCutouts(b);
        const CPoint p = a->CountSegments() <= 1 && cut ? EndPoint(a) : aRep;
        if (OuterContains(b, p) == aCutB) {
            needB = false;
        } else {
            const CShape* hole = cut ? FindContainingCutout(p, AsBoundary(b), slot) : nullptr;
            if (!hole) return Touching(a, b, p, points, positions);
            CLargePoint pts[2];
            POSITION at[2] = {nullptr, nullptr};
            double d = hole->NearPoints(*a, pts, at, false);
            // Same idea as for a, but asked the other way: if a covers the nearest point on the
            // hole's edge, it reaches b's copper.
            if (aDot && d > 0 && a->Contains(pts[0], true)) d = 0;
            if (d >= 0) return Answer(d, pts, at, points, positions, true);
        }
    }

    // False when one outline is a cut-out of the other, and passed on to the boundary measurements
    // below.
    const bool separate = !aCutB && !bCutA;
    CLargePoint pts[2];
    POSITION at[2] = {nullptr, nullptr};
    if (needA && needB) {
        // This covers a's cut-outs against b's outer outline only, which is why b's holes follow
        // separately.
        double d = RegionAgainst(a, b, pts, at, separate);
        // b's cut-outs are edges of its copper too.
        if (d > 0 && HasCutouts(b)) {
            const CBoundaryShape* bb = AsBoundary(b);
            for (POSITION c = bb->FirstCutoutPosn(); c && d > 0;) {
                const CShape* hole = bb->NextCutout(c);
                CLargePoint q[2];
                POSITION qa[2] = {nullptr, nullptr};
                const double e = hole->NearPoints(*a, q, qa, false);
                if (e >= 0 && e < d) {
                    d = e;
                    // The hole did the measuring, so its point comes first in q and has to go to
                    // b's slot.
                    pts[0] = q[1];
                    pts[1] = q[0];
                    at[0] = qa[1];
                    at[1] = qa[0];
                }
            }
        }
        return Answer(d, pts, at, points, positions, false);
    }
    if (needA) return Answer(RegionAgainst(a, b, pts, at, separate), pts, at, points, positions, false);
    // Measured from b's side, so the answer is swapped back into the caller's order.
    if (needB) return Answer(RegionAgainst(b, a, pts, at, separate), pts, at, points, positions, true);
    // Each outline's test point lay off the other's copper, so no hole can be nearest and the
    // outer outlines alone decide.
    return Answer(a->CShape::NearPoints(*b, pts, at, false), pts, at, points, positions, false);
}

// Measures a against at most count segments of b, beginning at start. Overlap is tested first with
// one representative point, and against b's fill only when a's could not be used.
long CItemDistance::NearPoints(const CShape* a, const CShape* b, POSITION start, int count, CPoint points[2],
                               POSITION positions[2]) {
    positions[0] = positions[1] = nullptr;
    if (!a || !b || a->IsEmpty() || b->IsEmpty()) return -1;
    const bool aCutB = IsCutoutOf(a, b), bCutA = IsCutoutOf(b, a);
    bool dot = false;
    if (!aCutB && IsFilled(a)) {
        const CPoint p = RepresentativePoint(b, dot);
        points[0] = p;
        if (AsBoundary(a)->Contains(CLargePoint(p), true) != bCutA) return Touching(a, b, p, points, positions);
    } else if (!bCutA && IsFilled(b)) {
        const CPoint p = RepresentativePoint(a, dot);
        points[0] = p;
        if (AsBoundary(b)->Contains(CLargePoint(p), true) != aCutB) return Touching(a, b, p, points, positions);
    }
    if (!start) start = b->FirstPosn();
    // Seeds the answer with a real pair of points, so there is a distance even when count is 0 or
    // every measurement fails. While that pair stands, positions[0] stays null.
    points[0] = a->StartPoint();
    points[1] = b->GetSegment(start).Start();
    positions[1] = start;
    long d = RoundedDistance(points[0], points[1]);
    const bool separate = !aCutB && !bCutA;
    const CBoundaryShape* boundary = AsBoundary(a);
    POSITION pos = start;
    for (int examined = 0; d > 0 && examined < count; ++examined) {
        const CSegment& segment = b->GetSegment(pos);
        CLargePoint pts[2];
        POSITION at = nullptr;
        const CShape* cutout = nullptr;
        const double e = boundary ? boundary->NearPoints(segment, pts, cutout, at, separate)
                                  : a->CShape::NearPoints(segment, pts, at);
        // Compared after rounding, so a gain of less than one unit does not move the points, and
        // the earliest segment keeps a tie.
        if (e >= 0 && Round(e) < d) {
            d = std::max(0L, Round(e));
            points[0] = ToPoint(pts[0]);
            points[1] = ToPoint(pts[1]);
            positions[0] = at;
            positions[1] = pos;
        }
        // The run may pass the end of the outline: on four segments, starting at the third with a
        // count of 3, it takes the third, fourth and first. Coming back to start ends it, so a
        // count that is too large does no harm.
        pos = b->NextPosn(pos, true);
        if (pos == start) break;
    }
    return d;
}

// Measures centre lines and takes the widths off afterwards; the points returned lie on the centre
// lines. Fill is not considered here, so callers that care about overlap test it beforehand.
long CItemDistance::NearPoints(const CCommonSegment* segment, const CShape* b, POSITION start, int count,
                               CPoint points[2], POSITION& position) {
    position = nullptr;
    if (!segment || !b || b->IsEmpty()) return -1;
    const CSegment& s = segment->GetSegment();
    if (!start) start = b->FirstPosn();
    points[0] = s.Start();
    points[1] = b->GetSegment(start).Start();
    position = start;
    // The seed has no width taken off. It joins two points on the segments compared first, so
    // their gap cannot exceed it.
    long d = RoundedDistance(points[0], points[1]);
    // A segment measured against its own outline keeps its width.
    const bool own = segment->GetShape() == b;
    const long half = own ? 0 : (segment->GetWidth(true) + b->GetWidth()) / 2;
    POSITION pos = start;
    for (int examined = 0; d > 0 && examined < count; ++examined) {
        CLargePoint mine, theirs;
        const long gap = Round(s.NearPoints(b->GetSegment(pos), mine, theirs)) - half;
        if (gap < d) {
            d = std::max(0L, gap);
            points[0] = ToPoint(mine);
            points[1] = ToPoint(theirs);
            position = pos;
        }
        pos = b->NextPosn(pos, true);
        if (pos == start) break;
    }
    return d;
}

// True when the point is on the copper or within distance of its edge. A point in a cut-out is
// judged by that cut-out's edge, any other outside point by the outer outline.
bool CItemDistance::Contains(const CPoint& point, const CBoundaryShape* outline, long distance, int slot) {
    if (!outline) return false;
    const CShape* shape = outline;
    if (OuterContains(outline, point)) shape = FindContainingCutout(point, outline, slot);
    // Inside the outer outline and in no cut-out: on the copper, whatever the distance asked for.
    if (!shape) return true;
    if (distance <= 0) return false;
    CLargePoint nearest;
    POSITION segment = nullptr;
    const double raw = shape->CShape::NearPoint(CLargePoint(point), nearest, segment);
    if (raw < 0) return false;
    const long n = Round(raw);
    // Two units of slack absorb rounding: with a distance of 100, an edge 102 away still counts
    // and one 103 away does not.
    return n < distance || std::labs(n - distance) <= 2;
}

namespace {

struct CutoutScan {
    CLargePoint point;
    // The distance asked for. When negative, it is the depth the point must have inside the
    // copper.
    long a;
    // The smallest edge distance met so far, starting from the outer outline; the caller reads it
    // back after the scan.
    long n;
    bool clear = true;
    // Returns whether another cut-out could still change the outcome. The scan ends once clear is
    // lost or n has come down to a.
    bool Visit(const CShape* cutout) {
        if (!clear || n <= a) return false;
        CLargePoint nearest;
        POSITION segment = nullptr;
        long f = Round(cutout->CShape::NearPoint(point, nearest, segment));
        if (a >= 0 && std::labs(f - a) <= 2) {
            // Within the slack the cut-out counts as exactly at the limit, which brings n down to
            // a and ends the scan with clear still true.
            f = a;
        } else if (cutout->Contains(point, true)) {
            // In a cut-out the point is off the copper, so only its distance to the edge can still
            // save it.
            clear = false;
        } else {
            // Judged by the distance this cut-out leaves, so that a point
            // near a cut-out is never far enough inside the copper.
            clear = a >= 0 || std::min(n, f) >= -a;
        }
        n = std::min(n, f);
        return clear && n > a;
    }
};

// The numbers of the cut-outs a map finds near a point, in order, without
// allocating; false when there are too many to hold.
struct NearCutouts {
    static constexpr int kMost = 64;
    int indices[kMost];
    // Not reset by Collect, so each object serves a single query.
    int count = 0;
    bool overflow = false;
    bool Collect(const CTiledPlane& map, const CBox& box) {
        map.VisitItems(
            box,
            [](void* c, void*, int index) {
                auto* self = static_cast<NearCutouts*>(c);
                if (self->count == kMost) {
                    self->overflow = true;
                    // A 65th hit stops the visit. The partial list is never used, because Collect
                    // then answers false and the caller walks every cut-out.
                    return false;
                }
                self->indices[self->count++] = index;
                return true;
            },
            this);
        // The map may visit its tiles in another order; sorting 7, 2, 5 into 2, 5, 7 restores the
        // order in which cut-outs were added.
        std::sort(indices, indices + count);
        return !overflow;
    }
};

} // namespace

// For a distance of 0 or more, true when the point is on the copper or at most that far from it.
// For a negative one, true only when the point lies at least that deep inside, away from the outer
// edge and from every cut-out.
bool CItemDistance::PointWithinDist(const CPoint& point, long distance, const CBoundaryShape* outline, int slot) {
    if (!outline || outline->IsEmpty()) return false;
    const long a = distance;
    CLargePoint nearest;
    POSITION segment = nullptr;
    long n = Round(outline->CShape::NearPoint(CLargePoint(point), nearest, segment));
    if (a >= 0 && std::labs(n - a) <= 2) return true;
    if (OuterContains(outline, point)) {
        CutoutScan scan{CLargePoint(point), a, n};
        // Depth is checked against the outer edge first: for -50, an edge 60 away passes and one
        // 40 away fails before any cut-out is looked at.
        if (a < 0) scan.clear = n >= -a;
        if (scan.clear && n > a) {
            NearCutouts near;
            const CTiledPlane* map = CutoutMap(outline, slot);
            // Cut-outs whose boxes lie farther than |a| (and the slack)
            // change nothing; the near ones are taken in the outline's
            // order, as the plain walk takes them.
            if (map && near.Collect(*map, PointBox(point, std::labs(a) + 3))) {
                for (int i = 0; i < near.count; ++i)
                    if (!scan.Visit(static_cast<const CShape*>(map->GetItem(near.indices[i])))) break;
            } else {
                for (POSITION c = outline->FirstCutoutPosn(); c;)
                    if (!scan.Visit(outline->NextCutout(c))) break;
            }
        }
        if (scan.clear) return true;
        // The scan may have found a nearer edge. In a hole, 15 from its edge with a distance of
        // 20, the test below compares 15 with 20 and passes.
        n = scan.n;
    }
    // A negative distance cannot pass here with a measured n, so a point that is outside or too
    // shallow gives false.
    return n <= a;
}

// Returns the first cut-out, in the outline's order, that holds the point, or null. With or
// without a map the answer is meant to be the same one.
const CShape* CItemDistance::FindContainingCutout(const CPoint& point, const CBoundaryShape* outline, int slot) {
    if (!outline) return nullptr;
    const CLargePoint p(point);
    if (const CTiledPlane* map = CutoutMap(outline, slot)) {
        struct Context {
            CLargePoint p;
            // Starts at the largest int so that the first hit is accepted, after which only lower
            // numbers replace it.
            int index;
            const CShape* found;
        } context{p, INT_MAX, nullptr};
        map->VisitItems(
            PointBox(point, 0),
            [](void* c, void* item, int index) {
                auto* ctx = static_cast<Context*>(c);
                auto* cutout = static_cast<const CShape*>(item);
                if (index < ctx->index && cutout->Contains(ctx->p, false)) {
                    ctx->index = index;
                    ctx->found = cutout;
                }
                // Goes on after a hit, because a cut-out with a lower number may still turn up.
                return true;
            },
            &context);
        return context.found;
    }
    for (POSITION c = outline->FirstCutoutPosn(); c;) {
        const CShape* cutout = outline->NextCutout(c);
        if (cutout->Contains(p, false)) return cutout;
    }
    return nullptr;
}

// Builds a map of the copper's cut-outs and stores it in the workspace slot that the queries above
// read. The slot comes back by reference and is meant to be reused for other coppers.
void CItemDistance::ApplyCopperCutoutMap(CCommonShape* copper, int& slot) {
    // Copper that does not pass the UptoNCutouts test gets no map, and queries on it use the plain
    // walk.
    if (!copper || !copper->UptoNCutouts(kCutoutMapMinimum)) return;
    // The slot is allocated once, and its delete function is set before the first map goes in, so
    // each stored map has a way to be freed.
    if (slot == -1) {
        slot = CWorkspace::Allocate();
        CWorkspace::SetDeleteFunction(slot, DeleteCutoutMap);
    }
    auto* map = new CTiledPlane;
    for (POSITION c = copper->FirstCutoutPosn(); c;) {
        const CShape* cutout = copper->NextCutout(c);
        // Added in the outline's own order, because the queries rely on index order matching it.
        // The map holds bare pointers, so after a cut-out is changed or removed it must be rebuilt
        // before the next query through this slot.
        map->AddItem(cutout->Box(), const_cast<CShape*>(cutout));
    }
    // Replacing a map frees the old one through the slot's delete function.
    copper->Workspace().SetValue(slot, reinterpret_cast<INT_PTR>(map), false);
}
