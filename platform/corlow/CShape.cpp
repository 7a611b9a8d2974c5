#include "platform/corlow/CShape.h"

#include <algorithm>
#include <cmath>

CShape::CShape(const CBox& box) {
    Start(box.BottomLeft());
    LineTo(CPoint(box.right, box.bottom));
    LineTo(box.TopRight());
    LineTo(CPoint(box.left, box.top));
    Close();
}

CShape::CShape(const CShape& other)
    : CDesignItem(other), m_closed(other.m_closed), m_width(other.m_width), m_pen(other.m_pen),
      m_started(other.m_started) {
    for (POSITION p = other.FirstPosn(); p;) m_segments.AddTail(other.m_segments.GetNext(p));
}

CShape& CShape::operator=(const CShape& other) {
    if (this == &other) return *this;
    CDesignItem::operator=(other);
    m_segments.RemoveAll();
    for (POSITION p = other.FirstPosn(); p;) m_segments.AddTail(other.m_segments.GetNext(p));
    m_closed = other.m_closed;
    m_width = other.m_width;
    m_pen = other.m_pen;
    m_started = other.m_started;
    return *this;
}

CShape CShape::Circle(const CPoint& centre, int radius) {
    CShape s;
    s.Start(CPoint(centre.x + radius, centre.y));
    s.ArcTo(CPoint(centre.x - radius, centre.y), CAngle::kHalfTurn);
    s.ArcTo(CPoint(centre.x + radius, centre.y), CAngle::kHalfTurn);
    s.SetClosed(true);
    return s;
}

void CShape::Start(const CPoint& p) {
    m_pen = p;
    m_started = true;
}

POSITION CShape::LineTo(const CPoint& p) {
    return AddSegment(CSegment(m_pen, p, 0));
}

POSITION CShape::ArcTo(const CPoint& p, int sweep) {
    return AddSegment(CSegment(m_pen, p, sweep));
}

POSITION CShape::AddSegment(const CSegment& segment) {
    m_pen = segment.End();
    m_started = true;
    return m_segments.AddTail(segment);
}

void CShape::Close() {
    if (!m_segments.IsEmpty()) {
        const CPoint start = m_segments.GetHead().Start();
        if (m_segments.GetTail().End() != start) LineTo(start);
    }
    m_closed = true;
}

void CShape::DeleteAll() {
    m_segments.RemoveAll();
    m_closed = false;
    m_started = false;
}

POSITION CShape::NextPosn(POSITION pos, bool wrap) const {
    m_segments.GetNext(pos);
    return pos || !wrap ? pos : m_segments.GetHeadPosition();
}

POSITION CShape::PrevPosn(POSITION pos, bool wrap) const {
    m_segments.GetPrev(pos);
    return pos || !wrap ? pos : m_segments.GetTailPosition();
}

const CSegment* CShape::FirstSegment(POSITION& pos) const {
    pos = m_segments.GetHeadPosition();
    return NextSegment(pos);
}

const CSegment* CShape::NextSegment(POSITION& pos) const {
    if (!pos) return nullptr;
    return &m_segments.GetNext(pos);
}

CPoint CShape::StartPoint() const {
    return m_segments.IsEmpty() ? m_pen : m_segments.GetHead().Start();
}

POSITION CShape::InsertSegmentBeforeEnd(POSITION pos, const CPoint& p) {
    CSegment& s = m_segments.GetAt(pos);
    CSegment tail = s;
    if (s.IsArc()) {
        const CLargePoint centre = s.Centre();
        const bool ccw = s.IsAntiClockwise();
        tail = CSegment::ArcAbout(p, s.End(), centre, ccw);
        s = CSegment::ArcAbout(s.Start(), p, centre, ccw);
    } else {
        tail = CSegment(p, s.End(), 0);
        s.SetEnd(p);
    }
    return m_segments.InsertAfter(pos, tail);
}

CBox CShape::Box() const {
    CBox box;
    for (POSITION p = FirstPosn(); p;) box.Include(m_segments.GetNext(p).Box());
    return box;
}

double CShape::Area() const {
    // Shoelace over the chords (in 64 bits, exact) plus each arc's bulge.
    long long twice = 0;
    double bulge = 0.0;
    for (POSITION p = FirstPosn(); p;) {
        const CSegment& s = m_segments.GetNext(p);
        twice += static_cast<long long>(s.Start().x) * s.End().y - static_cast<long long>(s.End().x) * s.Start().y;
        bulge += s.BulgeArea();
    }
    if (!m_segments.IsEmpty()) {
        // An open outline is measured as if closed by a straight line.
        const CPoint a = m_segments.GetTail().End(), b = m_segments.GetHead().Start();
        twice += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
    }
    return static_cast<double>(twice) / 2 + bulge;
}

void CShape::Reverse() {
    CList<CSegment> reversed;
    for (POSITION p = FirstPosn(); p;) {
        CSegment s = m_segments.GetNext(p);
        s.Reverse();
        reversed.AddHead(s);
    }
    m_segments.RemoveAll();
    for (POSITION p = reversed.GetHeadPosition(); p;) m_segments.AddTail(reversed.GetNext(p));
    m_pen = m_segments.IsEmpty() ? m_pen : m_segments.GetTail().End();
}

int CShape::Winding(const CLargePoint& p) const {
    // The winding of the chord polygon, plus one turn for each arc whose
    // region between chord and arc holds p (its sign the arc's direction).
    // Sides are taken for p moved up by an infinitesimal e and right by
    // e * e, the same move the half-open rule of the crossings makes: a
    // point on a chord's line then falls on one side of it.
    int winding = 0;
    auto isLeft = [](const CLargePoint& a, const CLargePoint& b, const CLargePoint& q) {
        const double v = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
        if (v != 0) return v;
        if (b.x != a.x) return b.x - a.x;
        return a.y - b.y;
    };
    auto chord = [&](const CLargePoint& a, const CLargePoint& b) {
        if (a.y <= p.y) {
            if (b.y > p.y && isLeft(a, b, p) > 0) ++winding;
        } else if (b.y <= p.y && isLeft(a, b, p) < 0) {
            --winding;
        }
    };
    for (POSITION pos = FirstPosn(); pos;) {
        const CSegment& s = m_segments.GetNext(pos);
        const CLargePoint a(s.Start()), b(s.End());
        chord(a, b);
        if (!s.IsArc()) continue;
        const CLargePoint c = s.Centre();
        const double r = s.Radius();
        if (std::hypot(p.x - c.x, p.y - c.y) >= r) continue;
        if (a == b) {
            winding += s.IsAntiClockwise() ? 1 : -1; // a full circle
            continue;
        }
        const CLargePoint m = s.MidPoint();
        const double side = isLeft(a, b, p), arcSide = isLeft(a, b, m);
        if ((side > 0 && arcSide > 0) || (side < 0 && arcSide < 0)) winding += s.IsAntiClockwise() ? 1 : -1;
    }
    if (!m_segments.IsEmpty()) chord(CLargePoint(m_segments.GetTail().End()), CLargePoint(m_segments.GetHead().Start()));
    return winding;
}

bool CShape::Contains(const CLargePoint& p, bool edgeIncluded, double tol) const {
    if (m_segments.IsEmpty()) return false;
    CLargePoint nearest;
    POSITION segment = nullptr;
    const double eps = std::max(tol, 1e-9);
    if (NearPoint(p, nearest, segment) <= eps) return edgeIncluded;
    return Winding(p) != 0;
}

double CShape::NearPoint(const CLargePoint& p, CLargePoint& nearest, POSITION& segment) const {
    double best = -1;
    for (POSITION pos = FirstPosn(); pos;) {
        const POSITION here = pos;
        CLargePoint q;
        const double d = m_segments.GetNext(pos).NearPoint(p, q);
        if (best < 0 || d < best) {
            best = d;
            nearest = q;
            segment = here;
        }
    }
    return best;
}

void CShape::Crossings(const CShape& other, std::vector<CLargePoint>& points) const {
    if (Box().Covers(other.Box()) == 0) return;
    for (POSITION a = FirstPosn(); a;) {
        const CSegment& s = m_segments.GetNext(a);
        const CBox sb = s.Box();
        for (POSITION b = other.FirstPosn(); b;) {
            const CSegment& t = other.m_segments.GetNext(b);
            if (sb.Covers(t.Box()) == 0) continue;
            const std::size_t before = points.size();
            std::vector<CLargePoint> found;
            s.Crossings(t, found);
            for (const CLargePoint& q : found) {
                bool seen = false;
                for (std::size_t i = 0; i < before && !seen; ++i)
                    seen = std::fabs(points[i].x - q.x) < 1e-6 && std::fabs(points[i].y - q.y) < 1e-6;
                if (!seen) points.push_back(q);
            }
        }
    }
}

int CShape::Covers(const CShape& other) const {
    if (IsEmpty() || other.IsEmpty() || Box().Covers(other.Box()) == 0) return 0;
    std::vector<CLargePoint> crossings;
    Crossings(other, crossings);
    if (!crossings.empty()) return 1;
    // Apart outlines: one holds the other when a point of it lies inside.
    if (Contains(other.m_segments.GetHead().MidPoint(), false)) return 2;
    if (other.Contains(m_segments.GetHead().MidPoint(), false)) return 3;
    return 0;
}

std::vector<CLargePoint> CShape::Flatten(double maxError) const {
    std::vector<CLargePoint> points;
    if (m_segments.IsEmpty()) return points;
    points.emplace_back(m_segments.GetHead().Start());
    for (POSITION p = FirstPosn(); p;) m_segments.GetNext(p).Flatten(maxError, points);
    if (m_closed && points.size() > 1 && points.back() == points.front()) points.pop_back();
    return points;
}
