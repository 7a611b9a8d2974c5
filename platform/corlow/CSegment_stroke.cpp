// The outline of a stroke along one segment.

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CSegment.h"

#include <cmath>

namespace {

CPoint Round(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

} // namespace

CBoundaryShape CSegment::MakeShape(int width) const {
    CBoundaryShape outline;
    if (width <= 0) return outline;
    const int radius = width / 2 > 0 ? width / 2 : 1;
    if (m_start == m_end) {
        static_cast<CShape&>(outline) = CShape::Circle(m_start, radius);
        outline.SetClosed(true);
        return outline;
    }
    if (m_sweep == 0) {
        const double dx = m_end.x - m_start.x, dy = m_end.y - m_start.y;
        const double length = std::hypot(dx, dy);
        // The left-hand normal of the direction of travel.
        const double nx = -dy / length * radius, ny = dx / length * radius;
        outline.Start(Round(m_start.x - nx, m_start.y - ny));
        outline.LineTo(Round(m_end.x - nx, m_end.y - ny));
        outline.ArcTo(Round(m_end.x + nx, m_end.y + ny), CAngle::kHalfTurn);
        outline.LineTo(Round(m_start.x + nx, m_start.y + ny));
        outline.ArcTo(Round(m_start.x - nx, m_start.y - ny), CAngle::kHalfTurn);
        outline.Close();
        return outline;
    }
    // An arc: walked anticlockwise about its centre (a clockwise arc from
    // its end), the outer edge first.
    const bool forward = m_sweep > 0;
    const CPoint& from = forward ? m_start : m_end;
    const CPoint& to = forward ? m_end : m_start;
    const int sweep = forward ? m_sweep : -m_sweep;
    const double cx = m_centre.x, cy = m_centre.y;
    const double r = Radius();
    const auto along = [&](const CPoint& p, double distance) {
        const double ux = (p.x - cx) / r, uy = (p.y - cy) / r;
        return Round(cx + ux * distance, cy + uy * distance);
    };
    outline.Start(along(from, r + radius));
    outline.ArcTo(along(to, r + radius), sweep);
    if (r - radius >= 1) {
        outline.ArcTo(along(to, r - radius), CAngle::kHalfTurn);
        outline.ArcTo(along(from, r - radius), -sweep);
        outline.ArcTo(along(from, r + radius), CAngle::kHalfTurn);
    } else {
        // The pen is wider than the arc is round: the inner edge shrinks to
        // the centre (a sector).
        outline.LineTo(Round(cx, cy));
    }
    outline.Close();
    return outline;
}
