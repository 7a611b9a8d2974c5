/*
 * Answers covering, containment and clearance questions about one outline by first gathering the
 * segments whose boxes meet a query box, then doing the exact geometry on those alone. Meeting
 * does the gathering and returns ordinals, which index both m_segments.boxes and
 * m_segments.positions. The point questions share the scratch vectors m_hits and m_found, so one
 * must finish before the next starts; Covers and ClearOf keep lists of their own for their
 * searches. ShapeCovers holds such objects by shape address and sends short shapes straight to
 * CShape.
 */
#include "designbasics/outlines/ShapeCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// CBox::Covers (a, b) != 0 for a box b known not to be empty, inline:
// asked of every segment box a point question meets.
bool MeetsNonEmpty(const CBox& a, const CBox& b) {
    return !a.IsEmpty() && b.left <= a.right && a.left <= b.right && b.bottom <= a.top && a.bottom <= b.top;
}

} // namespace

int ShapeCover::Winding(const CLargePoint& p) const {
    // The box runs from just left of p to just past the outline's right edge. For p (2.5, 7) and a
    // right edge of 10 it spans 1 to 11 across and 6 to 8 up. The max keeps it from turning inside
    // out when p lies right of the whole outline.
    const CBox ray(static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                   std::max(m_segments.whole.right, static_cast<int>(std::ceil(p.x))) + 1,
                   static_cast<int>(std::ceil(p.y)) + 1);
    Meeting(ray, m_hits);
    m_found.clear();
    for (const std::size_t k : m_hits) m_found.push_back(m_segments.positions[k]);
    return m_shape.Winding(p, m_found);
}

// m_shape is a reference, so the shape must outlive this object.
ShapeCover::ShapeCover(const CShape& shape) : m_shape(shape), m_segments(shape) {}

void ShapeCover::Meeting(const CBox& box, std::vector<std::size_t>& out) const {
    if (m_segments.index) {
        m_segments.index->Meeting(box, 0, out);
        return;
    }
    out.clear();
    // MeetsNonEmpty leaves its second box unchecked, so an empty query has to stop here.
    if (box.IsEmpty()) return;
    for (std::size_t k = 0; k < m_segments.boxes.size(); ++k)
        if (MeetsNonEmpty(m_segments.boxes[k], box)) out.push_back(k);
}

bool ShapeCover::OnOutline(const CLargePoint& p) const {
    // On the outline (within the near-point test's 1e-9) only where a
    // segment's box, widened to whole units, holds the point.
    const CBox around(static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                      static_cast<int>(std::ceil(p.x)) + 1, static_cast<int>(std::ceil(p.y)) + 1);
    Meeting(around, m_hits);
    for (const std::size_t k : m_hits)
        if (m_shape.GetSegment(m_segments.positions[k]).Distance(p) <= 1e-9) return true;
    return false;
}

bool ShapeCover::HoldsOffOutline(const CLargePoint& p) const {
    // Off the outline: the containment test's answer is its winding alone.
    // The ray's box holds the box round p that OnOutline asks about, so one
    // search serves both: the segments meeting that box are among its hits.
    const CBox around(static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                      static_cast<int>(std::ceil(p.x)) + 1, static_cast<int>(std::ceil(p.y)) + 1);
    const CBox ray(around.left, around.bottom, std::max(m_segments.whole.right, static_cast<int>(std::ceil(p.x))) + 1,
                   around.top);
    Meeting(ray, m_hits);
    m_found.clear();
    for (const std::size_t k : m_hits) {
        const POSITION pos = m_segments.positions[k];
        // The box test spares the distance measurement for segments further along the ray. One
        // within 1e-9 settles the answer before any winding is taken.
        if (MeetsNonEmpty(m_segments.boxes[k], around) && m_shape.GetSegment(pos).Distance(p) <= 1e-9) return false;
        m_found.push_back(pos);
    }
    return m_shape.Winding(p, m_found) != 0;
}

bool ShapeCover::HoldsOrTouches(const CLargePoint& p) const {
    return OnOutline(p) || Winding(p) != 0;
}

int ShapeCover::Covers(const CShape& other) const {
    if (m_shape.IsEmpty() || other.IsEmpty() || m_segments.whole.Covers(other.Box()) == 0) return 0;
    std::vector<std::size_t> meeting;
    std::vector<CLargePoint> found;
    for (POSITION b = other.FirstPosn(); b; b = other.NextPosn(b, false)) {
        const CSegment& t = other.GetSegment(b);
        Meeting(t.Box(), meeting);
        for (const std::size_t k : meeting) {
            found.clear();
            m_shape.GetSegment(m_segments.positions[k]).Crossings(t, found);
            if (!found.empty()) return 1;
        }
    }
    // With no crossing found, a single point of each outline is enough to tell which one, if
    // either, holds the other.
    if (HoldsOffOutline(other.GetSegment(other.FirstPosn()).MidPoint())) return 2;
    if (other.Contains(m_shape.GetSegment(m_shape.FirstPosn()).MidPoint(), false)) return 3;
    return 0;
}

bool ShapeCover::ClearOf(const CShape& other, double clearance) const {
    // For a clearance of 2.5 the reach is 4, so a point at x 10.2 searches from 6 to 15: rounding
    // outward loses no segment within the clearance.
    const int reach = static_cast<int>(std::ceil(clearance)) + 1;
    std::vector<std::size_t> near;
    POSITION pos = nullptr;
    for (const CSegment* s = other.FirstSegment(pos); s; s = other.NextSegment(pos))
        for (const CLargePoint& p : {CLargePoint(s->Start()), s->MidPoint()}) {
            const CBox around(static_cast<int>(std::floor(p.x)) - reach, static_cast<int>(std::floor(p.y)) - reach,
                              static_cast<int>(std::ceil(p.x)) + reach, static_cast<int>(std::ceil(p.y)) + reach);
            Meeting(around, near);
            for (const std::size_t k : near)
                if (m_shape.GetSegment(m_segments.positions[k]).Distance(p) <= clearance) return false;
        }
    return true;
}

const ShapeCover* ShapeCovers::Of(const CShape& shape, int minSegments) {
    if (shape.CountSegments() < minSegments) return nullptr;
    // operator[] leaves a null entry for a shape not seen before, which the next line fills; later
    // calls for that address get the same object.
    std::unique_ptr<ShapeCover>& cover = m_covers[&shape];
    if (!cover) cover = std::make_unique<ShapeCover>(shape);
    return cover.get();
}

int ShapeCovers::Covers(const CShape& shape, const CShape& other) {
    const ShapeCover* cover = Of(shape);
    return cover ? cover->Covers(other) : shape.Covers(other);
}
