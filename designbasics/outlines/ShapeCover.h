#pragma once

#include "designbasics/outlines/OutlineTrace.h"

// CShape::Covers of one long outline against others, answered through an
// index of its segments instead of a walk over all of them per question:
// the same answers (0 apart, 1 crossing, 2 holding the other, 3 held by
// it). The outline must not change while the test lives. Internal to the
// library.
class ShapeCover {
public:
    // Outlines shorter than this are asked directly.
    static constexpr int kWorthFrom = 64;

    explicit ShapeCover(const CShape& shape);
    int Covers(const CShape& other) const;
    // Whether every end and middle of the other's segments lies farther
    // than clearance from the outline.
    bool ClearOf(const CShape& other, double clearance) const;

private:
    // Whether p lies strictly inside (off the outline, winding nonzero).
    bool HoldsOffOutline(const CLargePoint& p) const;

    const CShape& m_shape;
    OutlineTrace::ShapeSegments m_segments;
};
