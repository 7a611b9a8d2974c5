#pragma once

// Small shared pieces of the nearest-point queries (not exported).

#include "designbasics/outlines/OutlineHelpers.h"
#include "platform/corlow/CBoundaryShape.h"

namespace clearance_detail {

inline CPoint ToPoint(const CLargePoint& p) {
    return CPoint(static_cast<int>(Round(p.x)), static_cast<int>(Round(p.y)));
}

inline const CBoundaryShape* AsBoundary(const CShape* shape) {
    return dynamic_cast<const CBoundaryShape*>(shape);
}

// Whether a is a cut-out of b.
inline bool IsCutoutOf(const CShape* a, const CShape* b) {
    return a && b && a->GetCutoutOwner() == b;
}

// A plain shape (a cut-out) has no copper inside.
inline bool IsFilled(const CShape* shape) {
    const CBoundaryShape* boundary = AsBoundary(shape);
    return boundary && boundary->GetFilled();
}

inline bool HasCutouts(const CShape* shape) {
    const CBoundaryShape* boundary = AsBoundary(shape);
    return boundary && boundary->CountCutouts() > 0;
}

// The point tested for containment: the centre of a filled dot (a filled
// circle without width), else the start point.
inline CPoint RepresentativePoint(const CShape* shape, bool& dot) {
    dot = false;
    if (shape->IsEmpty()) return CPoint();
    if (IsFilled(shape) && shape->GetWidth() == 0 && shape->IsCircle()) {
        dot = true;
        return ToPoint(shape->GetSegment(shape->FirstPosn()).Centre());
    }
    return shape->StartPoint();
}

inline CPoint EndPoint(const CShape* shape) {
    return shape->IsEmpty() ? CPoint() : shape->GetSegment(shape->LastPosn()).End();
}

// The outer outline alone contains the point (edge included).
inline bool OuterContains(const CShape* shape, const CPoint& p) {
    return shape->CShape::Contains(CLargePoint(p), true);
}

} // namespace clearance_detail
