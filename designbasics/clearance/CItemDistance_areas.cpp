// Clearances that hold only inside a rule area (or outside all of them), and
// clearances from the lines of a hatched copper area.
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/OutlineQueries.h"
#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CShapeHatch.h"
#include "platform/pellan/LineTruncation.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <cmath>
#include <cstdlib>

using namespace clearance_detail;

namespace {

long ManhattanGap(const CBox& a, const CBox& b) {
    // Widened before subtracting, since the difference of two far apart coordinates can exceed a
    // 32-bit long; an axis on which the boxes overlap counts 0.
    const long long dx = std::max({0LL, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
    const long long dy = std::max({0LL, static_cast<long long>(b.bottom) - a.top, static_cast<long long>(a.bottom) - b.top});
    return static_cast<long>(std::min<long long>(dx + dy, LONG_MAX));
}

bool BoxesOverlap(const CBox& a, const CBox& b) {
    return a.Covers(b) != 0;
}

// One pair of segments in violation, to be judged against an area.
struct Violation {
    const CSegment* s1;
    const CSegment* s2;
    POSITION p1;
    POSITION p2;
    CLargePoint n1;
    CLargePoint n2;
    // Edge to edge: the distance between the two nearest points less half, so it is negative where
    // the widths overlap.
    long gap;
    long half; // the mean width taken off
};

struct SideRule {
    long spacing;
    long tolerance;
    bool inside;
    // With a spacing of 200 and a tolerance of 2, a gap of 198 passes and 197 is a violation.
    bool IsViolation(long g) const { return g < spacing && std::labs(g - spacing) > tolerance; }
    // Where a nearest point must lie.
    bool OnSide(const CBoundaryShape& area, const CLargePoint& p) const {
        // A point on the area's edge counts as inside, so with inside false it is turned down here
        // and SideCheck goes on to measure again.
        return area.Contains(p, true) == inside;
    }
    // Where a re-measured point must lie (inside with the edge, outside
    // without it).
    bool OnSideStrict(const CBoundaryShape& area, const CLargePoint& p) const {
        return inside ? area.Contains(p, true) : !area.Contains(p, false);
    }
};

void TruncateAgainst(const CShape& boundary, const CPoint& from, CPoint& end, bool& cut) {
    for (POSITION pos = boundary.FirstPosn(); pos;) {
        const CSegment& u = boundary.GetSegment(pos);
        pos = boundary.NextPosn(pos, false);
        const bool hit = u.IsArc()
                             ? TruncateLineAgainstArc(from, end, u.Start(), u.End(), u.Centre(), u.IsAntiClockwise(), 0)
                             : TruncateLineAgainstLine(from, end, u.Start(), u.End(), 0);
        // The truncation has its own statement so that it still runs once cut is true: a later
        // boundary segment may shorten the line further, and end has to finish at the crossing
        // nearest from.
        cut = cut || hit;
    }
}

// Where the segment crosses the area's boundary on its way to n: nearest
// its start, then nearest its end (arcs by their chords). Answers 0 to 2.
int Crossings(const CSegment& s, const CLargePoint& n, const CBoundaryShape& area, CPoint crossings[2]) {
    int count = 0;
    const CPoint towards = ToPoint(n);
    auto chord = [&](const CPoint& from) {
        CPoint end = towards;
        bool cut = false;
        TruncateAgainst(area, from, end, cut);
        // The cut-outs go on from the end the outline left, so one crossing comes out for the
        // whole boundary, the nearest to from.
        for (POSITION c = area.FirstCutoutPosn(); c;) TruncateAgainst(*area.NextCutout(c), from, end, cut);
        if (cut) crossings[count++] = end;
    };
    chord(s.Start());
    if (s.End() != towards) chord(s.End());
    return count;
}

long SideCheck(const Violation& v, const CBoundaryShape& area, const SideRule& rule, CPoint points[2],
               POSITION positions[2]) {
    const bool firstOn = rule.OnSide(area, v.n1), secondOn = rule.OnSide(area, v.n2);
    if (firstOn && secondOn) {
        points[0] = ToPoint(v.n1);
        points[1] = ToPoint(v.n2);
        positions[0] = v.p1;
        positions[1] = v.p2;
        return v.gap;
    }
    // Measured again where the segment crosses into the wanted side.
    auto retry = [&](const CSegment& crossing, const CLargePoint& towards, const CSegment& other, bool swap) -> long {
        CPoint xs[2];
        const int count = Crossings(crossing, towards, area, xs);
        // Goes from the last crossing to the first, so one found from the segment's end is tried
        // before the one found from its start.
        for (int i = count - 1; i >= 0; --i) {
            CLargePoint y;
            other.NearPoint(CLargePoint(xs[i]), y);
            const long g = Round(std::hypot(xs[i].x - y.x, xs[i].y - y.y)) - v.half;
            // The new gap can be larger than v.gap, so it has to break the spacing again, and the
            // opposite point has to lie on the wanted side too. For a crossing at (0, 0), y at
            // (30, 40) and half 10, g is 40.
            if (rule.IsViolation(g) && rule.OnSideStrict(area, y)) {
                // swap is set when the crossing lies on the second segment, and puts the points
                // back in the order first, second.
                points[swap ? 1 : 0] = xs[i];
                points[swap ? 0 : 1] = ToPoint(y);
                positions[0] = v.p1;
                positions[1] = v.p2;
                return g;
            }
        }
        return -1;
    };
    long r = -1;
    if (!firstOn) r = retry(*v.s1, v.n1, *v.s2, false);
    // The second segment is tried only when the first gave no answer; points and positions stay
    // untouched if both fail.
    if (r == -1 && !secondOn) r = retry(*v.s2, v.n2, *v.s1, true);
    return r;
}

const CBoundaryShape* AreaOutline(const CDesignItem* item) {
    if (auto* area = dynamic_cast<const CArea*>(item)) return &area->Shape();
    return dynamic_cast<const CBoundaryShape*>(item);
}

// Walks the segment pairs of the two outlines that come closer than the
// spacing; judge answers the gap to report or -1 to go on.
template <class Judge>
long WalkViolations(const CShape* first, const CShape* second, const CBox* within, long spacing, long tolerance,
                    Judge&& judge) {
    const SideRule rule{spacing, tolerance, true};
    const long w1 = first->GetWidth(), w2 = second->GetWidth();
    const long half = (w1 + w2) / 2;
    long r = -1;
    // Both loops stop at the first pair judge accepts, so the answer is that pair's gap and not
    // the smallest between the outlines.
    for (POSITION a = first->FirstPosn(); a && r == -1;) {
        const POSITION pa = a;
        const CSegment& s1 = first->GetSegment(a);
        // Moves on before any continue below, which would otherwise repeat the same segment; pa
        // keeps the place for the report.
        a = first->NextPosn(a, false);
        const CBox b1 = s1.Box();
        if (within && !BoxesOverlap(b1, *within)) continue;
        for (POSITION b = second->FirstPosn(); b && r == -1;) {
            const POSITION pb = b;
            const CSegment& s2 = second->GetSegment(b);
            b = second->NextPosn(b, false);
            const CBox b2 = s2.Box();
            if (within && !BoxesOverlap(b2, *within)) continue;
            if (ManhattanGap(b1, b2) >= spacing + half) continue;
            Violation v{&s1, &s2, pa, pb, {}, {}, 0, half};
            v.gap = Round(s1.NearPoints(s2, v.n1, v.n2)) - half;
            if (rule.IsViolation(v.gap)) r = judge(v, b1, b2);
        }
    }
    return r;
}

} // namespace

long CItemDistance::NearPointsWithinArea(const CShape* first, const CShape* second, const CBoundaryShape* area,
                                         long spacing, CPoint points[2], POSITION positions[2], long tolerance) {
    if (!first || !second || !area) return -1;
    // A nearest point inside the area has to lie on a segment that reaches the area's box, so both
    // segments are held against that box before they are measured.
    const CBox extents = area->Box();
    const SideRule rule{spacing, tolerance, true};
    return WalkViolations(first, second, &extents, spacing, tolerance, [&](const Violation& v, const CBox&, const CBox&) {
        return SideCheck(v, *area, rule, points, positions);
    });
}

long CItemDistance::NearPointsOutsideAreas(const CShape* first, const CShape* second, int areaSlot, long spacing,
                                           CPoint points[2], POSITION positions[2], long tolerance) {
    if (!first || !second) return -1;
    const SideRule rule{spacing, tolerance, false};
    // No single box bounds this walk, as the areas come from the slot; the judge holds each area's
    // box against the two segment boxes itself.
    return WalkViolations(first, second, nullptr, spacing, tolerance,
                          [&](const Violation& v, const CBox& b1, const CBox& b2) -> long {
                              POSITION pos = nullptr;
                              for (CDesignItem* item = CWorkspace::First(areaSlot, pos); item;
                                   item = CWorkspace::Next(areaSlot, pos)) {
                                  const CBoundaryShape* area = AreaOutline(item);
                                  if (!area) continue;
                                  const CBox e = area->Box();
                                  if (!BoxesOverlap(e, b1) || !BoxesOverlap(e, b2)) continue;
                                  const long g = SideCheck(v, *area, rule, points, positions);
                                  if (g != -1) return g;
                              }
                              return -1;
                          });
}

namespace {

// Measures the other outline against one set of hatch lines: result (and
// the points) go down to the smallest clearance; 0 when it touches or
// crosses a line.
struct HatchLines {
    CPoint reference;
    double angle; // radians
    double pitch;
    long half;    // half the line width plus half the other's width

    CLargePoint ToFrame(const CLargePoint& p) const {
        // Turns the plane back by angle so that the lines run level and y alone tells how far a
        // line is. At a quarter turn about (0, 0), the point (-3, 5) becomes (5, 3).
        const double c = std::cos(angle), s = std::sin(angle);
        const double dx = p.x - reference.x, dy = p.y - reference.y;
        return CLargePoint(dx * c + dy * s, -dx * s + dy * c);
    }
    CLargePoint FromFrame(const CLargePoint& p) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return CLargePoint(reference.x + p.x * c - p.y * s, reference.y + p.x * s + p.y * c);
    }

    struct Nearest {
        long long line;
        int direction;  // +1: the point lies above the line, -1: below
        double distance;
        CLargePoint foot;
        long long Gap() const { return direction > 0 ? line : line - 1; }
    };
    Nearest Line(const CLargePoint& framed) const {
        const double m = framed.y;
        // The cast drops the fraction towards zero and fmod keeps the sign of m, so this starts at
        // the line on the zero side, for negative y as well.
        Nearest n{static_cast<long long>(m / pitch), m >= 0 ? 1 : -1, 0, {}};
        const double r = std::fmod(m, pitch);
        n.distance = std::fabs(r);
        if (n.distance > pitch / 2) {
            n.line += n.direction;
            n.distance = pitch - n.distance;
            n.direction = -n.direction;
        }
        n.foot = CLargePoint(framed.x, static_cast<double>(n.line) * pitch);
        return n;
    }

    // Answers false when the outline touches or crosses a line (result 0).
    bool Measure(const CShape& other, CAngle lineAngle, long& result, CPoint points[2]) const {
        CLargePoint lowest, highest;
        // Taken across the lines, a quarter turn from their angle: the outline lies between its
        // two extremes, so these alone decide which lines it can reach.
        other.Extremes(CAngle(CAngle::Normalized(static_cast<long long>(lineAngle) + CAngle::kQuarterTurn)), lowest,
                       highest);
        const CLargePoint extremes[2] = {ToFrame(lowest), ToFrame(highest)};
        Nearest found[2];
        for (int i = 0; i < 2; ++i) {
            found[i] = Line(extremes[i]);
            const long g = Round(found[i].distance) - half;
            // Clearances below 3 count as touching: a distance of 12 with half 10 leaves 2 and
            // answers 0.
            if (g < 3) {
                result = 0;
                points[0] = points[1] = ToPoint(FromFrame(found[i].foot));
                return false;
            }
            if (i == 1 && found[0].Gap() != found[1].Gap()) {
                // The extremes lie in different gaps: a line runs across.
                result = 0;
                points[0] = points[1] = ToPoint(FromFrame(found[i].foot));
                return false;
            }
            // result carries over from the pass before, so the points change only for a smaller
            // clearance.
            if (g < result) {
                result = g;
                points[0] = ToPoint(FromFrame(found[i].foot));
                points[1] = ToPoint(FromFrame(extremes[i]));
            }
        }
        return true;
    }
};

} // namespace

long CItemDistance::HatchNearPoints(const CBoundaryShape* area, const CHatchStyle* hatch, const CBoundaryShape* other,
                                    long otherWidth, CPoint points[2], int slot, const CDesign* design) {
    if (!area || !other) return -1;
    CLargePoint pts[2];
    POSITION at[2] = {nullptr, nullptr};
    const CShape* cutout = nullptr;
    const double raw = area->NearPoints(*other, pts, cutout, at, true);
    if (raw < 0) return -1;
    points[0] = ToPoint(pts[0]);
    points[1] = ToPoint(pts[1]);
    const long c = Round(raw);
    // An item clear of the area's copper (outside its outline, or inside a
    // cut-out) is clear of the hatch too: the hatch lies inside the copper.
    if (c > 0 || !hatch) return c;
    // Only a cut-out with a value in the slot is measured against the hatch lines; otherwise the 0
    // and the points already set stand.
    if (slot == -1 || !cutout || !cutout->Workspace().HasValue(slot)) return 0;

    const long lineWidth = Round(area->GetWidth() * hatch->lineWidthFactor);
    const long pitch = CShapeHatch::Separation(hatch->separation, hatch->crossHatch, lineWidth);
    const CBox box = other->Box();
    // pitch - lineWidth is the opening between two lines. With 100 and 20, an outline 90 by 85 is
    // answered 0 before any line is measured, with the points from above.
    if (box.Width() >= pitch - lineWidth && box.Height() >= pitch - lineWidth) return 0;

    long result = LONG_MAX;
    CPoint origin = design ? design->GetCoordinateOriginPosition() : CPoint();
    origin = origin + CShapeHatch::Offset(pitch, hatch->angle, hatch->offset);
    const long half = (otherWidth + lineWidth) / 2;
    const CBox areaBox = area->Box();
    // Cross hatching has a second set of lines a quarter turn on; touching either set ends with 0,
    // otherwise the smaller clearance of the two comes back.
    for (int pass = 0; pass < (hatch->crossHatch ? 2 : 1); ++pass) {
        const CAngle angle(CAngle::Normalized(static_cast<long long>(hatch->angle) + pass * CAngle::kQuarterTurn));
        const HatchLines lines{CShapeHatch::CalculateParams(areaBox, origin, angle, pitch), angle.Radians(),
                               static_cast<double>(pitch), half};
        if (!lines.Measure(*other, angle, result, points)) return 0;
    }
    return result;
}
