/*
 * Sorts the edges that leave one vertex of the outline graph by direction, so that neighbours in
 * the list are neighbours round the vertex. InsertOrdered does the sorting, one new edge at a
 * time. It goes by angle where the angles clearly differ, and within tolerance falls back in turn
 * on curvature, chord direction, outline sign, running direction and shape id. The other functions
 * supply those directions and comparisons. An edge refers to a segment of its shape and may run
 * along it backwards, so nearly every comparison takes a reversed flag.
 */
#include "designbasics/outlines/CEdge.h"

#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/outlines/ThreadBlockPool.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

using EdgePool = ThreadBlockPool<sizeof(CEdge), alignof(CEdge)>;

} // namespace

// Pairs with operator delete below: a block taken with AllocateSized goes back through FreeSized
// with its size, so change the two together.
void* CEdge::operator new(std::size_t size) { return EdgePool::AllocateSized(size); }

void CEdge::operator delete(void* p, std::size_t size) noexcept { EdgePool::FreeSized(p, size); }

const CAngle CEdge::AngleTolerance = CAngle::FromDegrees(0.025);
// Twice AngleTolerance, 0.05 degrees; T2 / 2 in InsertOrdered therefore means AngleTolerance
// again.
const CAngle CEdge::InsertTolerance = CAngle(2 * CAngle::FromDegrees(0.025).Value());

namespace {

// East is where angle values wrap. Unsnapped, directions of 0.01 and 359.99 degrees would sort to
// opposite ends of a vertex's list.
CAngle SnapZero(CAngle a) {
    return AnglesWithin(a, CAngle(0), CEdge::AngleTolerance) ? CAngle(0) : a;
}

// The tangent is the direction from centre to point plus a quarter turn, which suits anticlockwise
// travel; travel that ends up clockwise gets a further half turn. A point due east of the centre
// gives 90 degrees anticlockwise, 270 clockwise.
CAngle ArcDirection(const CSegment& segment, const CPoint& point, bool reversed) {
    CPoint centre(static_cast<int>(Round(segment.Centre().x)), static_cast<int>(Round(segment.Centre().y)));
    // Rounding can leave the centre a unit or two off the point's axis. With centre (100, 0) and
    // point (101, 500), x becomes 101 and the tangent is exactly horizontal.
    if (std::abs(centre.x - point.x) <= 2) centre.x = point.x;
    if (std::abs(centre.y - point.y) <= 2) centre.y = point.y;
    CAngle a = AngleSum(PointAngle(point, centre), CAngle(CAngle::kQuarterTurn));
    if (reversed == segment.IsAntiClockwise()) a = AngleSum(a, CAngle(CAngle::kHalfTurn));
    return a;
}

// a - b the short way round, in (-half turn, half turn]; negative where a
// lies clockwise of b.
long SignedAngleGap(CAngle a, CAngle b) {
    // One correction is enough while both values lie within a single turn: 1 less 359 degrees is
    // -358, which becomes 2.
    long d = static_cast<long>(a.Value()) - b.Value();
    if (d > CAngle::kHalfTurn) d -= CAngle::kFullTurn;
    if (d <= -CAngle::kHalfTurn) d += CAngle::kFullTurn;
    return d;
}

// The angle difference the short way round, as a magnitude.
long AngleGap(CAngle a, CAngle b) {
    return std::labs(SignedAngleGap(a, b));
}

// Compares plain values without wrapping, so a vertex's list starts at east.
bool LessAngle(CAngle a, CAngle b) {
    return a.Value() < b.Value();
}

} // namespace

// For a line the point plays no part: the whole segment gives the direction. Only an arc's
// direction changes along its length.
CAngle CEdge::DirectionAt(const CSegment& segment, const CPoint& point, bool reversed) {
    if (segment.IsArc()) return SnapZero(ArcDirection(segment, point, reversed));
    return SnapZero(reversed ? PointAngle(segment.Start(), segment.End()) : PointAngle(segment.End(), segment.Start()));
}

namespace {

// The chord's direction from the point, not snapped to east: two chords a
// few thousandths of a degree either side of east stay apart.
CAngle RawChordDirectionAt(const CSegment& segment, const CPoint& point, bool reversed) {
    if (segment.IsArc()) return ArcDirection(segment, point, reversed);
    const CPoint& s = segment.Start();
    const CPoint& e = segment.End();
    if (reversed) {
        // Aims from the point at the far end. If that end is within 2 units, too near to give a
        // direction, the stretch from the near end to the point is used, and if both are near, the
        // whole segment.
        if (!PointsWithin(s, point, 2)) return PointAngle(s, point);
        if (PointsWithin(e, point, 2)) return PointAngle(s, e);
        return PointAngle(point, e);
    }
    if (!PointsWithin(e, point, 2)) return PointAngle(e, point);
    if (!PointsWithin(s, point, 2)) return PointAngle(point, s);
    return PointAngle(e, s);
}

} // namespace

CAngle CEdge::ChordDirectionAt(const CSegment& segment, const CPoint& point, bool reversed) {
    return SnapZero(RawChordDirectionAt(segment, point, reversed));
}

// The end flags say that the edge runs backwards, so p1 and p2 are the far ends. Two arcs tie when
// these share an x (or y) one or two units off the point's: from (0, 0), ends (2, 500) and (2,
// 900) tie.
int CEdge::CompareCurvatureAt(const CSegment& s1, const CPoint& point, bool end1, bool anticlockwise1,
                              const CSegment& s2, bool end2, bool anticlockwise2) {
    if (s1.IsArc() && s2.IsArc()) {
        const CPoint p1 = end1 ? s1.Start() : s1.End();
        const CPoint p2 = end2 ? s2.Start() : s2.End();
        const int dx = std::abs(p1.x - point.x), dy = std::abs(p1.y - point.y);
        if (p1.x == p2.x && (dx == 1 || dx == 2)) return 0;
        if (p1.y == p2.y && (dy == 1 || dy == 2)) return 0;
    }
    return CompareCurvature(s1.Radius(), anticlockwise1, s2.Radius(), anticlockwise2, 2);
}

// The ends match in either order, as the edges may run opposite ways along their segments. The
// angle tells apart arcs that bulge differently between the same ends.
bool CEdge::Coincides(const CEdge& a, const CEdge& b) {
    if (a.m_angle.Value() != b.m_angle.Value()) return false;
    const CSegment& s = a.Segment();
    const CSegment& t = b.Segment();
    return (s.Start() == t.Start() && s.End() == t.End()) || (s.Start() == t.End() && s.End() == t.Start());
}

bool CEdge::IsOnSegment(const CPoint& point, const CSegment& segment, const CLargePoint& centre, bool withEnds,
                        long tolerance) {
    if (segment.IsArc())
        return IsPointOnArc(point, segment.Start(), segment.End(), centre, segment.IsAntiClockwise(), withEnds,
                            tolerance);
    return IsPointOnLine(point, segment.Start(), segment.End(), withEnds, tolerance);
}

CPoint CEdge::NearEnd(const CEdge& edge) {
    return edge.m_reversed ? edge.Segment().End() : edge.Segment().Start();
}

CPoint CEdge::FarEnd(const CEdge& edge) {
    return edge.m_reversed ? edge.Segment().Start() : edge.Segment().End();
}

// The sign of the turn at q: (0, 0), (1, 0), (1, 1) gives 1, a left turn with y upwards.
// Converting to double before subtracting keeps large coordinates from overflowing int.
int CEdge::Orientation(const CPoint& p, const CPoint& q, const CPoint& r) {
    const double v = (static_cast<double>(q.y) - p.y) * (static_cast<double>(q.x) - r.x) -
                     (static_cast<double>(q.y) - r.y) * (static_cast<double>(q.x) - p.x);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool CEdge::OnlyShape(const CTypedItemPtrList<CEdge*>& edges, const CShape* shape) {
    POSITION pos = nullptr;
    for (CEdge* e = edges.First(pos); e; e = edges.Next(pos))
        if (e->m_shape != shape) return false;
    return true;
}

// Returns false, with the list unchanged, when the edge repeats one already there.
bool CEdge::InsertOrdered(CTypedItemPtrList<CEdge*>& edges, const CPoint& point, bool positive, bool inverted,
                          CShape* shape, POSITION segment, bool reversed, CAngle angle, const CLargePoint& centre) {
    const long T = AngleTolerance.Value();
    const long T2 = InsertTolerance.Value();
    const CSegment& nSeg = shape->GetSegment(segment);
    const bool nDir = nSeg.IsAntiClockwise() != reversed;
    // Whether the vertex also holds edges of other shapes.
    const bool mixed = !OnlyShape(edges, shape);
    // While the loop body runs, pos stands at e itself, so before = pos places the new edge
    // directly ahead of e.
    POSITION before = nullptr;
    POSITION pos = nullptr;
    for (CEdge* e = edges.First(pos); e; e = edges.Next(pos)) {
        const long gap = AngleGap(angle, e->m_angle);
        if (gap > T2) {
            if (LessAngle(angle, e->m_angle)) {
                before = pos;
                break;
            }
            continue;
        }
        const CSegment& eSeg = e->Segment();
        // Positive t puts the new edge before e, negative after it; zero leaves the choice to the
        // tests below.
        int t = 0;
        const bool oneArc = eSeg.IsArc() != nSeg.IsArc();
        bool split = false;
        // Between 0.025 and 0.05 degrees, a line and an arc go by angle only if the arc's ends lie
        // strictly on opposite sides of the line; otherwise curvature decides.
        if (gap > T2 / 2 && oneArc) {
            const CSegment& arc = eSeg.IsArc() ? eSeg : nSeg;
            const CSegment& line = eSeg.IsArc() ? nSeg : eSeg;
            // An end on the line lies on neither side: an arc leaving the
            // line's own joint at a grazing angle is ordered by how it bends.
            const int endSide = Orientation(arc.End(), line.Start(), line.End());
            const int startSide = Orientation(arc.Start(), line.Start(), line.End());
            split = endSide != 0 && startSide != 0 && endSide != startSide;
        }
        if (split) t = LessAngle(angle, e->m_angle) ? 1 : -1;
        else t = CompareCurvatureAt(eSeg, point, e->m_reversed, e->EffectiveAntiClockwise(), nSeg, reversed, nDir);
        if (t > 0) {
            before = pos;
            break;
        }
        if (t < 0) continue;
        // Directions and curvatures agree.
        if (e->m_shape == shape && e->m_reversed == reversed && (e->m_segment == segment || mixed)) return false;
        {
            // The same shape's edge may stand further on, behind another shape's, so the rest of
            // the list is searched before placing. A copy of pos keeps the outer loop's place.
            POSITION later = pos;
            bool duplicate = false;
            for (CEdge* f = edges.Next(later); f && !duplicate; f = edges.Next(later))
                duplicate = AngleGap(angle, f->m_angle) <= T2 && f->m_shape == shape && f->m_reversed == reversed;
            if (duplicate) return false;
        }
        const CAngle c1 = ChordDirectionAt(eSeg, e->m_point, e->m_reversed);
        const CAngle c2 = ChordDirectionAt(nSeg, e->m_point, reversed);
        const bool c1Near = AnglesWithin(c1, e->m_angle, T);
        const bool c2Near = AnglesWithin(c2, angle, T);
        // In whole units a chord this short is coarse: one unit across ten is nearly 6 degrees.
        const bool bothShort = PointsWithin(FarEnd(*e), e->m_point, 10) &&
                               PointsWithin(reversed ? nSeg.Start() : nSeg.End(), e->m_point, 10);
        if (c1Near && c2Near && !bothShort) {
            // Compared unsnapped: a chord just above east (a segment
            // leaving a corner a few units above the vertex) snapped to
            // east tied with an edge running exactly east and was put
            // before it, and the sector between the two was classed as
            // outside both shapes.
            if (SignedAngleGap(RawChordDirectionAt(nSeg, e->m_point, reversed),
                               RawChordDirectionAt(eSeg, e->m_point, e->m_reversed)) < 0) {
                before = pos;
                break;
            }
            // Equal chords also end here, so the new edge passes behind e without a look at signs
            // or ids.
            continue;
        }
        if (positive != e->m_positive) {
            if ((positive && reversed) || (!positive && !reversed)) {
                before = pos;
                break;
            }
            continue;
        }
        // With equal signs, positive outlines put forward edges before reversed ones, negative
        // outlines the opposite, whichever was inserted first.
        if ((positive && !reversed && e->m_reversed) || (!positive && reversed && !e->m_reversed)) {
            before = pos;
            break;
        }
        if ((positive && reversed && !e->m_reversed) || (!positive && !reversed && e->m_reversed)) continue;
        // Small angle differences count only between segments spanning more than 200 units;
        // rounding an end turns shorter ones too much.
        if (gap > T / 10 && eSeg.Sweep() == nSeg.Sweep() && !PointsWithin(eSeg.Start(), eSeg.End(), 200) &&
            !PointsWithin(nSeg.Start(), nSeg.End(), 200)) {
            if (LessAngle(angle, e->m_angle)) {
                before = pos;
                break;
            }
            continue;
        }
        const int eId = CShapeInfo::GetId(e->m_shape);
        const int nId = CShapeInfo::GetId(shape);
        if (eId == nId) return false;
        // Forward edges stand in ascending id, reversed ones in descending: 3, 7 at one end of a
        // shared run and 7, 3 at the other. Seen along the run, each shape thus keeps its side.
        if (!e->m_reversed == (eId > nId)) {
            before = pos;
            break;
        }
    }
    // Created only after every rejection, so a false return leaves nothing to free.
    auto* edge = new CEdge(point, positive, inverted, shape, segment, reversed, angle, centre);
    if (before) edges.TransferInsertBefore(before, edge);
    else edges.TransferAddTail(edge);
    return true;
}
