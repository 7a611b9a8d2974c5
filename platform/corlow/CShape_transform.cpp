/*
 * Moves and turns an outline in place, and tells whether it amounts to one full circle. ShiftBy
 * and RotateBy walk the segments by reference, replace each with a rebuilt one and carry the pen
 * position along.
 */
#include "platform/corlow/CShape.h"

#include "platform/pellan/PointFunctions.h"

#include <cmath>
#include <cstdlib>

void CShape::ShiftBy(const CPoint& offset) {
    if (offset == CPoint()) return;
    for (POSITION p = FirstPosn(); p;) {
        CSegment& s = m_segments.GetNext(p);
        // Equal start and end points cannot fix where a circle lies, so it is rebuilt from its
        // moved centre; other segments follow from their ends and sweep.
        if (s.IsArc() && s.Start() == s.End()) {
            const CLargePoint c(s.Centre().x + offset.x, s.Centre().y + offset.y);
            s = CSegment::Circle(c, s.Start() + offset, s.IsAntiClockwise());
        } else {
            s = CSegment(s.Start() + offset, s.End() + offset, s.Sweep());
        }
    }
    m_pen = m_pen + offset;
}

void CShape::RotateBy(CAngle angle, const CPoint& about) {
    // Normalizing first makes whole turns count as no turn, so they leave the coordinates
    // unrounded.
    if (CAngle::Normalized(angle.Value()) == 0) return;
    const double r = angle.Radians();
    const double c = std::cos(r), sn = std::sin(r);
    for (POSITION p = FirstPosn(); p;) {
        CSegment& s = m_segments.GetNext(p);
        // Where one segment ends at the next one's start, both points go through the same
        // PointRotate call, so the joint stays closed after rounding.
        const CPoint a = PointRotate(s.Start(), about, angle);
        if (s.IsArc() && s.Start() == s.End()) {
            const double dx = s.Centre().x - about.x, dy = s.Centre().y - about.y;
            const CLargePoint centre(about.x + dx * c - dy * sn, about.y + dx * sn + dy * c);
            s = CSegment::Circle(centre, a, s.IsAntiClockwise());
        } else {
            s = CSegment(a, PointRotate(s.End(), about, angle), s.Sweep());
        }
    }
    m_pen = PointRotate(m_pen, about, angle);
}

bool CShape::IsCircle() const {
    if (!m_closed || m_segments.IsEmpty()) return false;
    long long turn = 0;
    const CSegment& first = m_segments.GetHead();
    if (!first.IsArc()) return false;
    for (POSITION p = FirstPosn(); p;) {
        const CSegment& s = m_segments.GetNext(p);
        if (!s.IsArc() || s.IsAntiClockwise() != first.IsAntiClockwise()) return false;
        // Arcs split from one circle may differ slightly in their computed centres and radii, so
        // half a unit is allowed against the first arc.
        if (std::fabs(s.Centre().x - first.Centre().x) > 0.5 || std::fabs(s.Centre().y - first.Centre().y) > 0.5 ||
            std::fabs(s.Radius() - first.Radius()) > 0.5)
            return false;
        turn += std::llabs(static_cast<long long>(s.Sweep()));
    }
    // Sweeps that sum to 2 units off a full turn still pass; three arcs each one unit short miss
    // by 3 and fail.
    return std::llabs(turn - CAngle::kFullTurn) <= 2;
}
