/*
 * Rewrites an outline in place, segment by segment, through a point map the caller supplies; a
 * shift is the same walk with an offset map and no mirroring.
 */
#include "platform/corlow/ShapeTransform.h"

#include <cmath>

void TransformShape(CShape& shape, const std::function<CPoint(const CPoint&)>& map, bool mirrored) {
    for (POSITION pos = shape.FirstPosn(); pos; pos = shape.NextPosn(pos, false)) {
        CSegment& s = shape.GetSegment(pos);
        const int sweep = mirrored ? -s.Sweep() : s.Sweep();
        if (s.IsArc() && s.Start() == s.End()) {
            // A whole circle keeps its centre, which the ends do not give.
            const CLargePoint c = s.Centre();
            // The map takes integer points, so the centre is rounded first: 10.5 becomes 11.
            const CPoint mc = map(CPoint(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))));
            // The sweep's sign already includes any mirroring.
            s = CSegment::Circle(CLargePoint(mc), map(s.Start()), sweep > 0);
        } else {
            s = CSegment(map(s.Start()), map(s.End()), sweep);
        }
    }
}

void ShiftShape(CShape& shape, const CPoint& offset) {
    TransformShape(shape, [&](const CPoint& p) { return CPoint(p.x + offset.x, p.y + offset.y); }, false);
}
