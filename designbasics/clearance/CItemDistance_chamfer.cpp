// Tracks whose corners are chamfered or whose wide ends are backed off have
// outlines that differ from their plain segment bands near those places.
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/clearance/OutlineQueries.h"
#include "designbasics/clearance/TrackHelpers.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/PointFunctions.h"

#include <memory>

using namespace clearance_detail;

namespace {

// The equality test comes first so that coinciding points count as close even when width is 0,
// where a strict distance test would fail.
bool CloseTo(const CPoint& p, const CPoint& q, long width) {
    return p == q || RoundedDistance(p, q) < width;
}

// The corrected outline of the track at p (null: the plain one holds).
std::unique_ptr<CBoundaryShape> CorrectionOutline(CDesignItem* item, const CPoint& p) {
    CTrack* track = dynamic_cast<CTrack*>(item);
    // Stays null for a whole track, which puts every corner and both ends in play. For a single
    // segment it limits the work to that segment's own corners and ends.
    POSITION interest = nullptr;
    if (auto* segment = dynamic_cast<CTrackSegment*>(item)) {
        track = segment->GetTrack();
        interest = segment->GetPosition();
    }
    if (!track || track->shape.IsEmpty()) return nullptr;
    if (track->chamferFactor == 0 && !track->backedOff) return nullptr;
    const bool square = track->backedOff && track->squareEnds;
    CShape& shape = track->shape;
    const long width = track->width;
    CShape piece;
    // From here on q is the start of the current segment as corrected so far: the backed-off start
    // first, then the far end of each chamfer.
    CPoint q = shape.StartPoint();

    // The start, backed off.
    const POSITION first = shape.FirstPosn();
    CSegment& firstSegment = shape.GetSegment(first);
    if ((!interest || interest == first) && track->backedOff && !firstSegment.IsArc() && CloseTo(p, q, width)) {
        const CPoint original = q;
        CPoint moved = q;
        if (IsBackedOff(square, nullptr, &firstSegment, track->layer, track->start, GetBackOffWidth(track->start),
                        moved, firstSegment.End(), 0, width, &piece) &&
            IsPointOnLine(p, moved, original, true, 2))
            return std::make_unique<CBoundaryShape>(piece);
        // The moved start is kept even when p is not on the stretch backed off, because the first
        // corner's chamfer is worked out from where the copper now begins.
        q = moved;
    }

    for (POSITION pos = first; pos;) {
        CSegment& s = shape.GetSegment(pos);
        POSITION nextPos = shape.NextPosn(pos, false);
        CSegment* next = nextPos ? &shape.GetSegment(nextPos) : nullptr;
        const CPoint e = s.End();
        // Both cut points begin at the corner itself, so an arc or an uncut corner simply passes e
        // on as the next start.
        CPoint c1 = e, c2 = e;
        // A corner belongs to the segments on both sides of it. With the third of four segments of
        // interest, the second and third passes do the corner work and the others only advance q.
        const bool ofInterest = !interest || interest == pos || interest == nextPos;
        if (!s.IsArc() && ofInterest) {
            bool chamfered = false;
            if (track->chamferFactor != 0 && next && !next->IsArc()) {
                POSITION at = nextPos;
                chamfered = ChamferCorner(q, c1, c2, track->chamferFactor, width, &at, next, width, false, 0, &shape);
                // The chamfer replaces the plain outline only if p lies in the box spanned by the
                // two cut points; elsewhere along the segment the band still holds.
                if (chamfered && CBox(c1, c2).Contains(p)) {
                    CShape corner;
                    CreateChamferShape(corner, c1, e, c2, track->chamferFactor, width, width);
                    return std::make_unique<CBoundaryShape>(corner);
                }
            }
            // Every segment of a track has its width: only an end can be
            // backed off (from the narrower copper at its node).
            if (!chamfered && track->backedOff && !next && CloseTo(p, e, width)) {
                if (IsBackedOff(square, nullptr, &s, track->layer, track->end, GetBackOffWidth(track->end), c1,
                                s.Start(), 0, width, &piece) &&
                    IsPointOnLine(p, e, c1, true, 2))
                    return std::make_unique<CBoundaryShape>(piece);
            }
        }
        q = c2;
        pos = nextPos;
    }
    return nullptr;
}

// The item's own outline where it has no correction: a segment's band, or
// its outline on the layer.
struct PlainOutline {
    std::unique_ptr<CBoundaryShape> band;
    // Borrowed from band or obtained through GetItemShapeForLayer; fromLayer records which, so
    // that the destructor releases only the second kind.
    CBoundaryShape* shape = nullptr;
    bool fromLayer = false;
    PlainOutline(CDesignItem* item, CLayer* layer, bool flag) {
        if (auto* segment = dynamic_cast<CCommonSegment*>(item)) {
            const CSegment& s = segment->GetSegment();
            // The sweep goes in without its sign and the direction as a separate flag, which is
            // true for straight segments as well.
            band.reset(CreateShape(segment->GetWidth(true), s.Start(), s.End(), CAngle(std::abs(s.Sweep())),
                                   s.IsAntiClockwise() || !s.IsArc()));
            shape = band.get();
        } else {
            shape = CItemDistance::GetItemShapeForLayer(item, layer, flag, flag);
            fromLayer = true;
        }
    }
    // A copy would pass the same layer outline to FreeItemShapeForLayer twice.
    PlainOutline(const PlainOutline&) = delete;
    PlainOutline& operator=(const PlainOutline&) = delete;
    ~PlainOutline() {
        if (fromLayer) CItemDistance::FreeItemShapeForLayer(shape);
    }
};

} // namespace

// Takes the nearest points already found on the plain outlines, swaps in a corrected outline
// wherever one applies at its point, and measures again. It returns true only when distance was
// raised; points and positions stay as they came.
bool CItemDistance::CheckChamferredTracks(CDesignItem* first, CDesignItem* second, CLayer* layer, CPoint points[2],
                                          POSITION positions[2], long& distance, bool flag) {
    if (!first || !second || points[0] == points[1]) return false;
    std::unique_ptr<CBoundaryShape> corrected[2] = {CorrectionOutline(first, points[0]),
                                                    CorrectionOutline(second, points[1])};
    if (!corrected[0] && !corrected[1]) return false;
    PlainOutline plain0(first, layer, flag), plain1(second, layer, flag);
    const CBoundaryShape* a = corrected[0] ? corrected[0].get() : plain0.shape;
    const CBoundaryShape* b = corrected[1] ? corrected[1].get() : plain1.shape;
    if (!a || !b) return false;
    CLargePoint pts[2];
    POSITION at[2] = {nullptr, nullptr};
    const CShape* cutout = nullptr;
    const double d = a->NearPoints(*b, pts, cutout, at, true);
    // Corrections may only widen the gap. With distance 100, a new result of 130 is taken, while
    // 100 or 90 leaves the caller's value standing.
    if (d < 0 || distance >= Round(d)) return false;
    distance = Round(d);
    (void)positions;
    return true;
}
