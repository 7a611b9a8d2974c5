/*
 * Refits a radius dimension's arrow when its arc changes, and works out the turn between the two
 * lines of an angle dimension.
 */
#include "platform/corlow/DimensionItems.h"

#include "platform/pellan/PointFunctions.h"

#include <cmath>

void CRadialDimension::ChangeArc(const CPoint& centre, int radius, CAngle startAngle, CAngle endAngle,
                                 bool antiClockwise) {
    // The old direction must be taken before the centre is overwritten. An arrow lying on the
    // centre has no direction, so the new start angle stands in.
    const CAngle arrow = m_arrowEnd == m_centre ? startAngle : PointAngle(m_arrowEnd, m_centre);
    m_centre = centre;
    m_radius = radius;
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    m_antiClockwise = antiClockwise;
    const double a = arrow.Radians();
    m_arrowEnd = CPoint(static_cast<int>(std::lround(centre.x + radius * std::cos(a))),
                        static_cast<int>(std::lround(centre.y + radius * std::sin(a))));
}

void CAngularDimension::GetLines(CPoint& a1, CPoint& a2, CPoint& b1, CPoint& b2) const {
    a1 = m_a1;
    a2 = m_a2;
    b1 = m_b1;
    b2 = m_b2;
}

void CAngularDimension::SetLines(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2) {
    m_a1 = a1;
    m_a2 = a2;
    m_b1 = b1;
    m_b2 = b2;
}

CAngle CAngularDimension::GetMeasurementAngle() const {
    // With the first line at 350 degrees and the second at 10, the difference of -340 normalises
    // to 20 anticlockwise; clockwise gives 340.
    const long long turn = static_cast<long long>(PointAngle(m_b2, m_b1).Value()) - PointAngle(m_a2, m_a1).Value();
    const int anticlockwise = CAngle::Normalized(turn);
    return CAngle(m_antiClockwise ? anticlockwise : CAngle::Normalized(-static_cast<long long>(anticlockwise)));
}

// The slot of the host's lock values; -1 until the host allocates one.
int CDesignItem::m_LockWorkspace = -1;
