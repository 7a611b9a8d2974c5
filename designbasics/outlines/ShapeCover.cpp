#include "designbasics/outlines/ShapeCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The winding of a closed outline round p (p not on it), the sum of what
// each segment adds, as CShape reckons it: the chord polygon's winding by
// the half-open rule (p moved up by an infinitesimal e and right by e * e,
// so a point on a chord's line falls on one side of it), plus one turn for
// each arc whose region between chord and arc holds p. Only a segment whose
// box meets the ray from p to the right adds anything.
class WindingSum {
public:
    explicit WindingSum(const CLargePoint& p) : m_p(p) {}

    void Add(const CSegment& s) {
        const CLargePoint a(s.Start()), b(s.End());
        Chord(a, b);
        if (!s.IsArc()) return;
        const CLargePoint c = s.Centre();
        if (std::hypot(m_p.x - c.x, m_p.y - c.y) >= s.Radius()) return;
        if (a == b) {
            m_winding += s.IsAntiClockwise() ? 1 : -1; // a full circle
            return;
        }
        const double side = IsLeft(a, b, m_p), arcSide = IsLeft(a, b, s.MidPoint());
        if ((side > 0 && arcSide > 0) || (side < 0 && arcSide < 0)) m_winding += s.IsAntiClockwise() ? 1 : -1;
    }
    // The closing chord from the last end back to the first start.
    void Close(const CShape& shape) {
        if (shape.IsEmpty()) return;
        Chord(CLargePoint(shape.GetSegment(shape.LastPosn()).End()), CLargePoint(shape.GetSegment(shape.FirstPosn()).Start()));
    }
    int Value() const { return m_winding; }

private:
    static double IsLeft(const CLargePoint& a, const CLargePoint& b, const CLargePoint& q) {
        const double v = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (v != 0) return v;
        if (b.x != a.x) return b.x - a.x;
        return a.y - b.y;
    }
    void Chord(const CLargePoint& a, const CLargePoint& b) {
        if (a.y <= m_p.y) {
            if (b.y > m_p.y && IsLeft(a, b, m_p) > 0) ++m_winding;
        } else if (b.y <= m_p.y && IsLeft(a, b, m_p) < 0) {
            --m_winding;
        }
    }

    CLargePoint m_p;
    int m_winding = 0;
};

} // namespace

bool ShapeCover::StrictlyInside(const CShape& shape, const CLargePoint& p) {
    if (shape.IsEmpty()) return false;
    WindingSum sum(p);
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) sum.Add(*s);
    sum.Close(shape);
    if (sum.Value() == 0) return false;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        if (s->Distance(p) <= 1e-9) return false;
    return true;
}

int ShapeCover::Winding(const CLargePoint& p) const {
    const CBox ray(static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                   std::max(m_segments.whole.right, static_cast<int>(std::ceil(p.x))) + 1,
                   static_cast<int>(std::ceil(p.y)) + 1);
    std::vector<std::size_t> crossing;
    m_segments.index->Meeting(ray, 0, crossing);
    WindingSum sum(p);
    for (const std::size_t k : crossing) sum.Add(m_shape.GetSegment(m_segments.positions[k]));
    sum.Close(m_shape);
    return sum.Value();
}

ShapeCover::ShapeCover(const CShape& shape) : m_shape(shape), m_segments(shape) {
    if (!m_segments.index) m_segments.index.emplace(m_segments.boxes);
}

bool ShapeCover::HoldsOffOutline(const CLargePoint& p) const {
    // On the outline (within the near-point test's 1e-9) only where a
    // segment's box, widened to whole units, holds the point.
    const CBox around(static_cast<int>(std::floor(p.x)) - 1, static_cast<int>(std::floor(p.y)) - 1,
                      static_cast<int>(std::ceil(p.x)) + 1, static_cast<int>(std::ceil(p.y)) + 1);
    std::vector<std::size_t> near;
    m_segments.index->Meeting(around, 0, near);
    for (const std::size_t k : near)
        if (m_shape.GetSegment(m_segments.positions[k]).Distance(p) <= 1e-9) return false;
    // Off the outline: the containment test's answer is its winding alone.
    return Winding(p) != 0;
}

int ShapeCover::Covers(const CShape& other) const {
    if (m_shape.IsEmpty() || other.IsEmpty() || m_segments.whole.Covers(other.Box()) == 0) return 0;
    std::vector<std::size_t> meeting;
    std::vector<CLargePoint> found;
    for (POSITION b = other.FirstPosn(); b; b = other.NextPosn(b, false)) {
        const CSegment& t = other.GetSegment(b);
        m_segments.index->Meeting(t.Box(), 0, meeting);
        for (const std::size_t k : meeting) {
            found.clear();
            m_shape.GetSegment(m_segments.positions[k]).Crossings(t, found);
            if (!found.empty()) return 1;
        }
    }
    if (HoldsOffOutline(other.GetSegment(other.FirstPosn()).MidPoint())) return 2;
    if (other.Contains(m_shape.GetSegment(m_shape.FirstPosn()).MidPoint(), false)) return 3;
    return 0;
}

bool ShapeCover::ClearOf(const CShape& other, double clearance) const {
    const int reach = static_cast<int>(std::ceil(clearance)) + 1;
    std::vector<std::size_t> near;
    POSITION pos = nullptr;
    for (const CSegment* s = other.FirstSegment(pos); s; s = other.NextSegment(pos))
        for (const CLargePoint& p : {CLargePoint(s->Start()), s->MidPoint()}) {
            const CBox around(static_cast<int>(std::floor(p.x)) - reach, static_cast<int>(std::floor(p.y)) - reach,
                              static_cast<int>(std::ceil(p.x)) + reach, static_cast<int>(std::ceil(p.y)) + reach);
            m_segments.index->Meeting(around, 0, near);
            for (const std::size_t k : near)
                if (m_shape.GetSegment(m_segments.positions[k]).Distance(p) <= clearance) return false;
        }
    return true;
}

const ShapeCover* ShapeCovers::Of(const CShape& shape) {
    if (shape.CountSegments() < ShapeCover::kWorthFrom) return nullptr;
    std::unique_ptr<ShapeCover>& cover = m_covers[&shape];
    if (!cover) cover = std::make_unique<ShapeCover>(shape);
    return cover.get();
}

int ShapeCovers::Covers(const CShape& shape, const CShape& other) {
    const ShapeCover* cover = Of(shape);
    return cover ? cover->Covers(other) : shape.Covers(other);
}
