/*
 * Works out the geometry where board tracks bend or end: how far a right-angle corner is cut back,
 * the outline of such a corner, whether a wide end draws back from narrower copper, and whether
 * directions are multiples of 45 degrees. GetBackOffWidth yields a width in the form IsBackedOff
 * takes. Results come back through reference and pointer arguments, and the functions that move
 * points leave them untouched when they return false.
 */
#include "designbasics/clearance/TrackHelpers.h"

#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/pellan/ArcFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The smallest multiple of the grid not below x (for x <= 0 the multiple
// nearer zero); x itself without a grid.
long CeilGrid(long x, long grid) {
    if (grid <= 0) return x;
    if (x >= 0) return (x + grid - 1) / grid * grid;
    // Integer division drops the remainder, so -12 on a grid of 5 gives -10, still not below x.
    return -((-x) / grid * grid);
}

// How far a leg of width w meeting one of width v gives way to the chamfer.
long Setback(long w, long v, double factor, long grid) {
    // The grid applies to the first part alone; the factor's share is added afterwards. Widths 100
    // and 60 with factor 1 and no grid give 20 + 71 = 91 for the wide leg and 20 + 42 = 62 for the
    // narrow one.
    return CeilGrid(std::labs(w - v) / 2 + Round(w / std::numbers::sqrt2), grid) +
           Round((1.0 - factor) * std::min(w, v));
}

bool IsHorizontal(const CSegment& s) {
    return s.Start().y == s.End().y;
}

bool IsVertical(const CSegment& s) {
    return s.Start().x == s.End().x;
}

// The segment steps positions on from pos (forwards or backwards, no
// wrapping); null when there is none.
const CSegment* StepsOn(const CShape* shape, POSITION* pos, int steps, bool forwards) {
    if (!shape || !pos || !*pos) return nullptr;
    POSITION p = *pos;
    for (int i = 0; i < steps && p; ++i) p = forwards ? shape->NextPosn(p, false) : shape->PrevPosn(p, false);
    return p ? &shape->GetSegment(p) : nullptr;
}

int Sign(long long v) {
    return (v > 0) - (v < 0);
}

CPoint MovedTowards(const CPoint& from, const CPoint& to, double distance) {
    const double len = PointLargeDistance(from, to);
    if (len <= 0.0) return from;
    const double f = distance / len;
    return CPoint(static_cast<int>(Round(from.x + (to.x - static_cast<double>(from.x)) * f)),
                  static_cast<int>(Round(from.y + (to.y - static_cast<double>(from.y)) * f)));
}

bool IsAxisParallel(const CSegment* s) {
    return IsHorizontal(*s) || IsVertical(*s);
}

} // namespace

bool ChamferCorner(const CPoint& previous, CPoint& corner, CPoint& cornerCopy, double factor, long firstWidth,
                   POSITION* position, CSegment* segment, long secondWidth, bool atStart, long grid,
                   const CShape* shape) {
    if (!segment) return false;
    const CPoint c = atStart ? segment->Start() : segment->End();
    const long sP = Setback(firstWidth, secondWidth, factor, grid);
    const long sC = Setback(secondWidth, firstWidth, factor, grid);
    long legP = 0, legC = 0;
    bool verticalFirst = false;
    if (previous.x == corner.x && c.y == corner.y) {
        verticalFirst = true;
        legP = std::labs(static_cast<long>(previous.y) - corner.y);
        legC = std::labs(static_cast<long>(c.x) - corner.x);
    } else if (previous.y == corner.y && c.x == corner.x) {
        legP = std::labs(static_cast<long>(previous.x) - corner.x);
        legC = std::labs(static_cast<long>(c.y) - corner.y);
    } else {
        return false;
    }
    // A leg between one and two setbacks long has room for a single cut. With a setback of 91, a
    // leg of 150 passes unless the segment beyond its far end turns at a right angle, as that
    // corner would need the same room.
    if (legP < 2 * sP) {
        if (legP < sP) return false;
        // The segment is the second leg, so one step past the corner is the first leg and two
        // steps lie beyond its far end. With atStart the corner is the segment's end, hence the
        // walk forwards.
        const CSegment* s = StepsOn(shape, position, 2, atStart);
        if (s && (verticalFirst ? IsHorizontal(*s) : IsVertical(*s))) return false;
    }
    if (legC < 2 * sC) {
        if (legC < sC) return false;
        const CSegment* s = StepsOn(shape, position, 1, !atStart);
        if (s && (verticalFirst ? IsVertical(*s) : IsHorizontal(*s))) return false;
    }
    const CPoint at = corner;
    if (verticalFirst) {
        corner.y += static_cast<int>(previous.y > at.y ? sP : -sP);
        cornerCopy.x += static_cast<int>(c.x > at.x ? sC : -sC);
    } else {
        corner.x += static_cast<int>(previous.x > at.x ? sP : -sP);
        cornerCopy.y += static_cast<int>(c.y > at.y ? sC : -sC);
    }
    return true;
}

// Seven points go round both legs, and the closing side from the last back to the first is the
// chamfer. For first (1000, 0), corner (0, 0), last (0, -1000), widths 100 and 60 and factor 1, d
// is 20 and k is 0, so it runs from (-30, -50) to (70, 50), at 45 degrees. A smaller factor raises
// k and shifts both ends equally along their legs.
void CreateChamferShape(CShape& shape, const CPoint& first, const CPoint& corner, const CPoint& last, double factor,
                        long firstWidth, long secondWidth) {
    shape.DeleteAll();
    const long d = std::labs(firstWidth - secondWidth) / 2, h1 = firstWidth / 2, h2 = secondWidth / 2;
    const long k = Round((1.0 - factor) * std::min(firstWidth, secondWidth));
    const long cx = corner.x, cy = corner.y;
    auto P = [](long x, long y) { return CPoint(static_cast<int>(x), static_cast<int>(y)); };
    CPoint pts[7];
    if (first.y == corner.y) {
        // sx points along the first leg and sy away from the second, so cy + sy * h1 is the outer
        // side of the bend.
        const long sx = first.x > corner.x ? 1 : -1, sy = last.y <= corner.y ? 1 : -1;
        pts[0] = P(cx + sx * (k + h1 + d), cy + sy * h1);
        pts[1] = P(first.x, cy + sy * h1);
        pts[2] = P(first.x, cy - sy * h1);
        pts[3] = P(cx + sx * h2, cy - sy * h1);
        pts[4] = P(cx + sx * h2, last.y);
        pts[5] = P(cx - sx * h2, last.y);
        pts[6] = P(cx - sx * h2, cy - sy * (k + h2 + d));
    } else {
        const long sx = last.x <= corner.x ? 1 : -1, sy = first.y > corner.y ? 1 : -1;
        pts[0] = P(cx + sx * h1, cy + sy * (k + h1 + d));
        pts[1] = P(cx + sx * h1, first.y);
        pts[2] = P(cx + sx * h1 - sx * firstWidth, first.y);
        pts[3] = P(cx + sx * h1 - sx * firstWidth, cy + sy * h2);
        pts[4] = P(last.x, cy + sy * h2);
        pts[5] = P(last.x, cy + sy * h2 - sy * secondWidth);
        pts[6] = P(cx - sx * (k + h2 + d), cy + sy * h2 - sy * secondWidth);
    }
    shape.Start(pts[0]);
    for (int i = 1; i < 7; ++i) shape.LineTo(pts[i]);
    shape.Close();
}

long GetBackOffWidth(CNode* node) {
    auto* point = dynamic_cast<CConnectPoint*>(node);
    if (!node || (point && point->GetStyle())) return 0;
    return point ? point->GetMinWidth() : 0;
}

bool IsBackedOff(bool squareEnd, CSegment* first, CSegment* second, CLayer* layer, CNode* node, long backOffWidth,
                 CPoint& endPoint, const CPoint& otherPoint, long, long trackWidth, CShape* endPiece) {
    // What sticks out on either side of the narrower copper: 300 against 100 gives 100. The
    // segment must be longer than this, or moving the end would use it up.
    const long overhang = (trackWidth - backOffWidth) / 2;
    bool result = trackWidth > backOffWidth && overhang < RoundedDistance(endPoint, otherPoint);
    if (result && first && second) result = IsAxisParallel(first) && IsAxisParallel(second);
    if (!result) return false;
    const CAngle direction = PointAngle(otherPoint, endPoint);
    auto* point = dynamic_cast<CConnectPoint*>(node);
    if (!squareEnd && point && point->GetStyle()) {
        // A round end on a pad: back off only as far as the end overhangs
        // the pad's narrower side.
        const CPadStyle* style = point->GetStyle();
        const CPadShape* shape = style->GetException(layer, true);
        if (!shape) shape = style;
        if (shape->IsEmpty()) return false;
        const CBox box = shape->Box();
        const long m = static_cast<long>(std::min(box.Width(), box.Height()) / 2);
        // A pad at least as wide as the overhang on each side hides the end, and nothing moves. A
        // box of 400 by 160 with an overhang of 100 gives 80 - 100 = -20, so the end moves back by
        // 20.
        const long g = m - overhang;
        if (g >= 0) return false;
        endPoint = MovedTowards(endPoint, otherPoint, static_cast<double>(-g));
    } else {
        if (point) {
            // Exactly one track of this width may meet here on the layer. With a second one the
            // copper carries on at full width, so the end stays.
            int same = 0;
            for (const CTrack* t : NodeTracks(*point)) {
                if (t->layer != layer || t->shape.IsEmpty()) continue;
                // Every segment of a track has the track's width.
                if (t->width == trackWidth) ++same;
            }
            result = same == 1;
        }
        if (!result) return false;
        endPoint = MovedTowards(endPoint, otherPoint, static_cast<double>(overhang));
    }
    if (endPiece) {
        endPiece->DeleteAll();
        // The piece is laid out as if the track ran to the right of endPoint, filling half a width
        // to the left; RotateBy then turns it about the moved end to the track's direction.
        const int h = static_cast<int>(trackWidth / 2), w = static_cast<int>(trackWidth);
        const CPoint& e = endPoint;
        endPiece->Start(CPoint(e.x, e.y + h));
        if (squareEnd) {
            endPiece->LineTo(CPoint(e.x, e.y + h - w));
            endPiece->LineTo(CPoint(e.x - h, e.y + h - w));
            endPiece->LineTo(CPoint(e.x - h, e.y + h));
        } else {
            endPiece->ArcTo(CPoint(e.x, e.y + h - w), CAngle::kHalfTurn);
        }
        endPiece->Close();
        endPiece->RotateBy(direction, e);
    }
    return true;
}

// Axis directions must match exactly, while diagonals may miss by the tolerance: with 2, (1000,
// 998) passes and (1000, 1) does not.
bool Is45DegreeMult(const CPoint& delta, long tolerance) {
    return delta.x == 0 || delta.y == 0 || std::llabs(std::llabs(delta.x) - std::llabs(delta.y)) <= tolerance;
}

bool Check45DegreeDiff(const CPoint& delta, long tolerance) {
    return (delta.x == 0 && delta.y == 0) || Is45DegreeMult(delta, tolerance);
}

// Both distances become their average: from (0, 0), the point (1000, -998) moves to (999, -999).
// An exact diagonal returns false as well, so true means that to has changed.
bool Make45(const CPoint& from, CPoint& to) {
    const long long dx = static_cast<long long>(to.x) - from.x, dy = static_cast<long long>(to.y) - from.y;
    const long long diff = std::llabs(std::llabs(dx) - std::llabs(dy));
    if (diff == 0 || diff > 2) return false;
    const long long f = (std::llabs(dx) + std::llabs(dy)) / 2;
    to = CPoint(static_cast<int>(from.x + Sign(dx) * f), static_cast<int>(from.y + Sign(dy) * f));
    return true;
}

void ApproximateArcs(CShape* shape) {
    if (!shape) return;
    for (POSITION pos = shape->FirstPosn(); pos; pos = shape->NextPosn(pos, false)) {
        CSegment& s = shape->GetSegment(pos);
        if (!s.IsArc()) continue;
        // The arc's data must be read before s is overwritten below, because s refers to the
        // stored segment.
        const CLargePoint centre = s.Centre();
        const CPoint start = s.Start();
        const long radius = Round(PointLargeDistance(CLargePoint(start), centre));
        const ArcSteps steps = ArcApproximation(CAngle(std::abs(s.Sweep())), s.IsAntiClockwise(), radius, 100);
        s = CSegment(start, s.End(), 0);
        const double dx = start.x - centre.x, dy = start.y - centre.y;
        for (int i = 1; i <= steps.count; ++i) {
            // Turns the original start by i whole steps rather than turning the previous point, so
            // rounding errors do not add up.
            const double a = CAngle(static_cast<int>(static_cast<long long>(steps.step.Value()) * i)).Radians();
            const CPoint p(static_cast<int>(Round(centre.x + dx * std::cos(a) - dy * std::sin(a))),
                           static_cast<int>(Round(centre.y + dx * std::sin(a) + dy * std::cos(a))));
            pos = shape->InsertSegmentBeforeEnd(pos, p);
        }
    }
}

bool Check45DegreeShape(CShape* shape, long tolerance) {
    if (!shape || shape->IsEmpty()) return true;
    for (POSITION pos = shape->FirstPosn(); pos; pos = shape->NextPosn(pos, false)) {
        const CSegment& s = shape->GetSegment(pos);
        if (!Check45DegreeDiff(s.Start() - s.End(), tolerance)) return false;
    }
    return true;
}
