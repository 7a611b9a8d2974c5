#pragma once

#include "designbasics/outlines/OutlineTrace.h"

#include <memory>
#include <unordered_map>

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
    // Outlines asked about many points each (every vertex or hole near
    // them) are worth an index from this many segments.
    static constexpr int kAskedOftenFrom = 16;

    // Whether p lies strictly inside (off the outline, winding nonzero):
    // CShape::Contains (p, false).
    bool HoldsOffOutline(const CLargePoint& p) const;
    // Whether p lies inside or on the outline: CShape::Contains (p, true).
    bool HoldsOrTouches(const CLargePoint& p) const;

private:
    // The ordinals, ascending, of the segments whose boxes meet the box
    // (touching counts; an empty box meets nothing): through the index of a
    // long outline, by a scan of the boxes of a short one (an index cost
    // more to build and to ask than the scan).
    void Meeting(const CBox& box, std::vector<std::size_t>& out) const;
    bool OnOutline(const CLargePoint& p) const;
    // The winding of the outline round p, from the segments whose boxes
    // meet the ray from p to the right: the others add nothing.
    int Winding(const CLargePoint& p) const;

    const CShape& m_shape;
    OutlineTrace::ShapeSegments m_segments;
    // Scratch of the point questions, asked by the thousand per merge: one
    // caller at a time (a cover lives for one call on its caller's thread).
    mutable std::vector<std::size_t> m_hits;
    mutable std::vector<POSITION> m_found;
};

// The segment indexes of long outlines, each built when first asked, for the
// steps that ask one outline about many others. The outlines must not
// change while it lives. Looked up by address only, never walked.
class ShapeCovers {
public:
    // Null for a short outline: it is asked directly. A step that asks each
    // outline many questions indexes shorter ones too (from minSegments).
    const ShapeCover* Of(const CShape& shape, int minSegments = ShapeCover::kWorthFrom);
    // CShape::Covers (shape covers other), through the index of a long shape.
    int Covers(const CShape& shape, const CShape& other);

private:
    std::unordered_map<const CShape*, std::unique_ptr<ShapeCover>> m_covers;
};
