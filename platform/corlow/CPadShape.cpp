/*
 * Builds pad outlines from their values and drill circles from a drill width. An outline is made
 * about the origin, then rotated, then shifted by its offset; a placed copy is only shifted
 * further, cut-outs included.
 */
#include "platform/corlow/CPadShape.h"

#include "platform/pellan/PointFunctions.h"

namespace {

// Turns the outline and its cut-outs about the origin, then moves them.
void MoveWithCutouts(CBoundaryShape& shape, CAngle angle, const CPoint& shift) {
    shape.RotateBy(angle);
    shape.ShiftBy(shift);
    for (POSITION c = shape.FirstCutoutPosn(); c;) {
        CShape* cutout = shape.GetCutout(c);
        shape.NextCutout(c);
        cutout->RotateBy(angle);
        cutout->ShiftBy(shift);
    }
}

} // namespace

void CPadShape::SetGeometry(const CPadShapeGeometry& geometry) {
    m_geometry = geometry;
    Build();
}

void CPadShape::SetOutline(const CShape& outline) {
    m_geometry.kind = kFreeOutline;
    m_free = outline;
    m_free.SetClosed(true);
    Build();
}

void CPadShape::Build() {
    Set(m_geometry.kind, m_geometry.first, m_geometry.second, m_geometry.corner, true);
    if (m_geometry.kind == kFreeOutline) {
        for (POSITION p = m_free.FirstPosn(); p; p = m_free.NextPosn(p, false)) AddSegment(m_free.GetSegment(p));
        SetClosed(true);
    }
    // The offset is given before rotation, so it turns with the outline: (100, 0) at 90 degrees
    // becomes a shift along y.
    const CPoint shift = PointRotate(m_geometry.offset, CPoint(), m_geometry.rotation);
    MoveWithCutouts(*this, m_geometry.rotation, shift);
}

CPadShape CPadShape::Placed(const CPoint& at) const {
    CPadShape placed(*this);
    // GetPadStyle is virtual: a style answers itself, which the copied m_style would not tell.
    placed.m_style = GetPadStyle();
    MoveWithCutouts(placed, CAngle(), at);
    return placed;
}

void CDrill::Set(const CPadShape* style, const CPoint& at) {
    DeleteAll();
    DeleteCutouts();
    SetClosed(true);
    const long width = style ? style->GetDrillWidth() : 0;
    if (width <= 0) return;
    // The radius is at least 1, as a width of 1 halves to 0.
    static_cast<CShape&>(*this) = CShape::Circle(at, static_cast<int>(width / 2 > 0 ? width / 2 : 1));
    SetClosed(true);
}
