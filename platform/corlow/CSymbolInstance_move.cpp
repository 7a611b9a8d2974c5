#include "platform/corlow/CSymbolInstance.h"

namespace {

// Mirrors the outline in x about the vertical line x = 0.
void MirrorInX(CShape& shape) {
    for (POSITION p = shape.FirstPosn(); p; p = shape.NextPosn(p, false)) {
        CSegment& s = shape.GetSegment(p);
        const CPoint start(-s.Start().x, s.Start().y);
        const CPoint end(-s.End().x, s.End().y);
        if (s.IsArc() && s.Start() == s.End())
            s = CSegment::Circle(CLargePoint(-s.Centre().x, s.Centre().y), start, !s.IsAntiClockwise());
        else
            s = CSegment(start, end, -s.Sweep());
    }
}

// Applies f to the outline and to each of its cut-outs.
template <typename F>
void EachOutline(CBoundaryShape& boundary, F f) {
    f(static_cast<CShape&>(boundary));
    for (POSITION p = boundary.FirstCutoutPosn(); p;) {
        CShape* cutout = boundary.GetCutout(p);
        boundary.NextCutout(p);
        f(*cutout);
    }
}

} // namespace

void CSymbolInstance::MoveTo(const CPoint& position, int rotation, bool mirrored) {
    const CPoint oldPosition = m_position;
    const int oldRotation = m_rotation;
    const bool oldMirrored = m_mirrored;
    for (auto& area : m_areas)
        EachOutline(area->Shape(), [&](CShape& shape) {
            // Back into the symbol's own coordinates, then onto the board
            // as the instance will stand.
            shape.ShiftBy(CPoint(-oldPosition.x, -oldPosition.y));
            shape.RotateBy(CAngle(CAngle::Normalized(-static_cast<long long>(oldRotation))));
            if (oldMirrored) MirrorInX(shape);
            if (mirrored) MirrorInX(shape);
            shape.RotateBy(CAngle(CAngle::Normalized(rotation)));
            shape.ShiftBy(position);
        });
    m_position = position;
    m_rotation = static_cast<int>(CAngle::Normalized(rotation));
    m_mirrored = mirrored;
}
