/*
 * Keeps an outline as a list of segments, with a pen that marks where the next one starts. Start,
 * LineTo, ArcTo and AddSegment build it up, and Close joins the last end to the first start. Area
 * and the full winding treat an open outline as if a straight line closed it. Grow moves the
 * segments sideways and can leave loops where corners close up; RemoveSelfIntersections drops
 * loops by their direction, and Tidy merges or drops leftover segments. Methods that rebuild the
 * list make POSITIONs taken earlier useless.
 */
#include "platform/corlow/CShape.h"

#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    // Without this test, assigning a shape to itself would empty the list before copying it.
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

// Two half turns rather than one full circle, so each arc has distinct ends from which its centre
// follows. The outline runs anticlockwise for a positive radius.
CShape CShape::Circle(const CPoint& centre, int radius) {
    CShape s;
    s.Start(CPoint(centre.x + radius, centre.y));
    s.ArcTo(CPoint(centre.x - radius, centre.y), CAngle::kHalfTurn);
    s.ArcTo(CPoint(centre.x + radius, centre.y), CAngle::kHalfTurn);
    s.SetClosed(true);
    return s;
}

// Only moves the pen: no segment is added and existing ones stay, so a call in mid-outline can
// leave a gap before the next segment.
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

// The segment is taken with its own start, which is not compared with the pen; keeping the chain
// joined is up to the caller.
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

// The pen and the width keep their values; the closed flag does not, so callers that want an empty
// closed shape set it again.
void CShape::DeleteAll() {
    m_segments.RemoveAll();
    m_closed = false;
    m_started = false;
}

// GetNext moves pos on and leaves it null after the last segment. With wrap, a lone segment is its
// own neighbour.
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

// Shortens the segment at pos to end at p and inserts the remainder after it, returning the
// remainder's position. p is expected on the segment and, for an arc, away from both ends, since
// ArcAbout can make a full circle of equal ends.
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

// The end of the segment before moves along, so the chain stays joined. In an open outline the
// first segment has none before it and moves alone.
void CShape::SetSegmentStart(POSITION pos, const CPoint& p) {
    m_segments.GetAt(pos).SetStart(p);
    const POSITION prev = PrevPosn(pos, m_closed);
    if (prev && prev != pos) m_segments.GetAt(prev).SetEnd(p);
    else if (prev == pos) m_segments.GetAt(pos).SetEnd(p);
}

void CShape::SetSegmentEnd(POSITION pos, const CPoint& p) {
    m_segments.GetAt(pos).SetEnd(p);
    const POSITION next = NextPosn(pos, m_closed);
    if (next && next != pos) m_segments.GetAt(next).SetStart(p);
    else if (next == pos) m_segments.GetAt(pos).SetStart(p);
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
        // The sum is positive for an anticlockwise outline: a square of side 10 walked that way
        // gives 200, so an area of 100.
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

namespace {

// What one piece of a closed outline adds to the winding round p: its chord
// by the half-open rule, plus one turn when it is an arc whose region
// between chord and arc holds p (its sign the arc's direction). Sides are
// taken for p moved up by an infinitesimal e and right by e * e, the same
// move the half-open rule of the crossings makes: a point on a chord's line
// then falls on one side of it.
double IsLeft(const CLargePoint& a, const CLargePoint& b, const CLargePoint& q) {
    // Positive when q lies left of the line from a to b. On the line itself the upward move
    // decides, or for a vertical line the rightward one; only the sign of the result has a meaning
    // then.
    const double v = (b.x - a.x) * (q.y - a.y) - (q.x - a.x) * (b.y - a.y);
    if (v != 0) return v;
    if (b.x != a.x) return b.x - a.x;
    return a.y - b.y;
}

int ChordWinding(const CLargePoint& a, const CLargePoint& b, const CLargePoint& p) {
    // A chord counts from its lower end up to but not including its upper one, so a corner passed
    // on the way up or down is not counted twice, and level chords add nothing. In an
    // anticlockwise square from (0, 0) to (10, 10), the point (5, 0) gets 1 from the right side,
    // while (5, 10) gets 0.
    if (a.y <= p.y) return b.y > p.y && IsLeft(a, b, p) > 0 ? 1 : 0;
    return b.y <= p.y && IsLeft(a, b, p) < 0 ? -1 : 0;
}

int SegmentWinding(const CSegment& s, const CLargePoint& p) {
    const CLargePoint a(s.Start()), b(s.End());
    int winding = ChordWinding(a, b, p);
    if (!s.IsArc()) return winding;
    const CLargePoint c = s.Centre();
    if (std::hypot(p.x - c.x, p.y - c.y) >= s.Radius()) return winding;
    const int turn = s.IsAntiClockwise() ? 1 : -1;
    if (a == b) return winding + turn; // a full circle
    // The bulge is the part of the disc on the arc's side of the chord, and the arc's midpoint
    // shows which side that is. For a half turn from (10, 0) over (0, 10) to (-10, 0), the point
    // (0, 5) lies on that side and gets one turn.
    const double side = IsLeft(a, b, p), arcSide = IsLeft(a, b, s.MidPoint());
    if ((side > 0 && arcSide > 0) || (side < 0 && arcSide < 0)) winding += turn;
    return winding;
}

} // namespace

int CShape::Winding(const CLargePoint& p) const {
    int winding = 0;
    for (POSITION pos = FirstPosn(); pos;) winding += SegmentWinding(m_segments.GetNext(pos), p);
    // In an outline that already returns to its start, this chord has no length and adds 0.
    if (!m_segments.IsEmpty())
        winding += ChordWinding(CLargePoint(m_segments.GetTail().End()), CLargePoint(m_segments.GetHead().Start()), p);
    return winding;
}

// Gives the full winding only when the segments left out add up to 0 for p; the closing chord is
// counted here in any case.
int CShape::Winding(const CLargePoint& p, std::span<const POSITION> segments) const {
    if (m_segments.IsEmpty()) return 0;
    int winding = 0;
    for (const POSITION pos : segments) winding += SegmentWinding(m_segments.GetAt(pos), p);
    return winding +
           ChordWinding(CLargePoint(m_segments.GetTail().End()), CLargePoint(m_segments.GetHead().Start()), p);
}

bool CShape::Contains(const CLargePoint& p, bool edgeIncluded, double tol) const {
    if (m_segments.IsEmpty()) return false;
    // The winding first: where it already gives the answer (outside when
    // the edge does not count, inside when it does), the segments are not
    // walked again for their distance.
    const bool wound = Winding(p) != 0;
    if (wound == edgeIncluded) return wound;
    // Reached only when the edge could change the answer: within eps of a segment p is on the
    // edge, and edgeIncluded says what that means.
    const double eps = std::max(tol, 1e-9);
    for (POSITION pos = FirstPosn(); pos;)
        if (m_segments.GetNext(pos).Distance(p) <= eps) return edgeIncluded;
    return wound;
}

// Returns -1 for an empty outline and leaves nearest and segment untouched. Of equally near
// segments the first one wins.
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
            // A meeting point at a joint turns up for each segment there. Only points from before
            // this pair need comparing, since CSegment::Crossings has already merged those of one
            // pair.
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

// Gives 0 when the outlines are apart or one is empty, 1 when they meet, touching included, 2 when
// this one holds the other and 3 when the other holds this one.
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

namespace {

CPoint Rounded(double x, double y) {
    return CPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// The unit direction in which the segment runs at its start (atEnd false)
// or at its end.
void Tangent(const CSegment& s, bool atEnd, double& tx, double& ty) {
    if (!s.IsArc()) {
        tx = static_cast<double>(s.End().x) - s.Start().x;
        ty = static_cast<double>(s.End().y) - s.Start().y;
    } else {
        const CPoint& p = atEnd ? s.End() : s.Start();
        const double rx = p.x - s.Centre().x, ry = p.y - s.Centre().y;
        // At right angles to the radius: at (10, 0) on an anticlockwise arc about the origin the
        // direction is (0, 1).
        tx = s.IsAntiClockwise() ? -ry : ry;
        ty = s.IsAntiClockwise() ? rx : -rx;
    }
    const double len = std::hypot(tx, ty);
    if (len > 0) {
        tx /= len;
        ty /= len;
    }
}

} // namespace

// Compares points by their projection on the direction. Ends are not enough for an arc, whose
// furthest point can lie between them, so the points one radius from the centre either way are
// tried too and kept if NearPoint finds them on the arc. An empty outline leaves both results
// unchanged.
void CShape::Extremes(CAngle direction, CLargePoint& lowest, CLargePoint& highest) const {
    const double a = direction.Radians();
    const double ux = std::cos(a), uy = std::sin(a);
    bool first = true;
    double low = 0, high = 0;
    auto consider = [&](const CLargePoint& p) {
        const double v = p.x * ux + p.y * uy;
        if (first || v < low) {
            low = v;
            lowest = p;
        }
        if (first || v > high) {
            high = v;
            highest = p;
        }
        first = false;
    };
    for (POSITION pos = FirstPosn(); pos;) {
        const CSegment& s = m_segments.GetNext(pos);
        consider(CLargePoint(s.Start()));
        consider(CLargePoint(s.End()));
        if (!s.IsArc()) continue;
        // The arc's own extremes along the direction, where it has them.
        const double r = s.Radius();
        for (const double sign : {1.0, -1.0}) {
            const CLargePoint p(s.Centre().x + sign * r * ux, s.Centre().y + sign * r * uy);
            CLargePoint nearest;
            if (s.NearPoint(p, nearest) < 1e-6 * std::max(1.0, r)) consider(p);
        }
    }
}

// A positive width moves each segment outwards by that distance, a negative one inwards; open
// outlines are left alone. The vectors moved and original keep the same indices, which the corner
// step relies on.
void CShape::Grow(int width, UINT) {
    if (width == 0 || m_segments.IsEmpty() || !m_closed) return;
    const double orientation = IsAntiClockwise() ? 1.0 : -1.0;
    const double d = width;
    // Each segment moved outwards: to the right of the travel for an
    // anticlockwise outline.
    std::vector<CSegment> original;
    for (POSITION pos = FirstPosn(); pos;) original.push_back(m_segments.GetNext(pos));
    std::vector<CSegment> moved;
    for (const CSegment& s : original) {
        if (!s.IsArc()) {
            double tx, ty;
            Tangent(s, false, tx, ty);
            // The bottom side of an anticlockwise outline runs along (1, 0), giving (0, -d), which
            // is downwards and out.
            const double nx = ty * orientation * d, ny = -tx * orientation * d;
            moved.emplace_back(Rounded(s.Start().x + nx, s.Start().y + ny), Rounded(s.End().x + nx, s.End().y + ny), 0);
            continue;
        }
        // Concentric: larger when the arc bends the outline's way.
        const double r = s.Radius();
        const double grown = r + ((s.IsAntiClockwise() ? 1.0 : -1.0) == orientation ? d : -d);
        const CLargePoint& c = s.Centre();
        if (grown <= 0.5) {
            // The arc shrinks to its centre.
            const CPoint centre = Rounded(c.x, c.y);
            // A line without length keeps the index in step with original; the last loop drops it.
            moved.emplace_back(centre, centre, 0);
            continue;
        }
        const double k = grown / r;
        const CPoint a = Rounded(c.x + (s.Start().x - c.x) * k, c.y + (s.Start().y - c.y) * k);
        const CPoint b = Rounded(c.x + (s.End().x - c.x) * k, c.y + (s.End().y - c.y) * k);
        if (s.Start() == s.End()) moved.push_back(CSegment::Circle(c, a, s.IsAntiClockwise()));
        else moved.push_back(CSegment::ArcAbout(a, b, c, s.IsAntiClockwise()));
    }
    const std::size_t n = moved.size();
    CList<CSegment> grown;
    for (std::size_t i = 0; i < n; ++i) {
        const CSegment& here = moved[i];
        grown.AddTail(here);
        const CSegment& next = moved[(i + 1) % n];
        if (here.End() == next.Start()) continue;
        const CPoint corner = original[(i + 1) % n].Start();
        double ax, ay, bx, by;
        Tangent(original[i], true, ax, ay);
        Tangent(original[(i + 1) % n], false, bx, by);
        // The signed angle from one old direction to the next, positive for a left turn. With
        // orientation and d in the product below, protruding corners are opened by growing and
        // hollow ones by shrinking.
        const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        if (turn * orientation * d > 0) {
            // An opening corner: round about the old corner.
            grown.AddTail(CSegment::ArcAbout(here.End(), next.Start(), CLargePoint(corner), turn > 0));
        } else {
            // A closing corner goes by way of the old corner and leaves a small loop. Shrinking
            // the anticlockwise square (0, 0) to (100, 100) by 10 gives the loop (90, 10), (100,
            // 10), (100, 0), (90, 0), which runs clockwise, so RemoveSelfIntersections called for
            // anticlockwise drops it.
            grown.AddTail(CSegment(here.End(), corner, 0));
            grown.AddTail(CSegment(corner, next.Start(), 0));
        }
    }
    m_segments.RemoveAll();
    for (POSITION p = grown.GetHeadPosition(); p;) {
        const CSegment& s = grown.GetNext(p);
        if (s.Start() == s.End() && !s.IsArc()) continue; // nothing left of it
        m_segments.AddTail(s);
    }
    m_pen = m_segments.IsEmpty() ? m_pen : m_segments.GetTail().End();
}

// Cuts the segments where they cross, splits the walk into loops and keeps those that run the
// wanted way. The largest stays in this shape, and the rest are appended to others if given.
// Returns the number kept; an open outline or a single segment is left as it is, whatever its
// direction, and counts as 1.
int CShape::RemoveSelfIntersections(bool anticlockwise, std::vector<CShape>* others) {
    if (!m_closed || m_segments.GetCount() < 2) return m_segments.IsEmpty() ? 0 : 1;
    std::vector<CSegment> segments;
    for (POSITION p = FirstPosn(); p;) segments.push_back(m_segments.GetNext(p));
    const std::size_t n = segments.size();

    // The crossing points on each segment, away from its ends.
    std::vector<std::vector<CPoint>> cuts(n);
    std::vector<CLargePoint> found;
    // Boxes once, and the segments by their left sides, so that each pair
    // whose boxes meet is found without trying all pairs.
    std::vector<CBox> boxes(n);
    for (std::size_t i = 0; i < n; ++i) boxes[i] = segments[i].Box();
    std::vector<std::size_t> byLeft(n);
    for (std::size_t i = 0; i < n; ++i) byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t a, std::size_t b) {
        return boxes[a].left != boxes[b].left ? boxes[a].left < boxes[b].left : a < b;
    });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t r = 0; r < n; ++r) {
        const std::size_t a = byLeft[r];
        // With the boxes sorted by left side, the first one starting right of this box ends the
        // search.
        for (std::size_t q = r + 1; q < n && boxes[byLeft[q]].left <= boxes[a].right; ++q) {
            const std::size_t b = byLeft[q];
            if (boxes[a].Covers(boxes[b]) != 0) pairs.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    for (std::size_t pi = 0; pi < pairs.size();) {
        const std::size_t i = pairs[pi].first;
        for (; pi < pairs.size() && pairs[pi].first == i; ++pi) {
            const std::size_t j = pairs[pi].second;
            found.clear();
            segments[i].Crossings(segments[j], found);
            for (const CLargePoint& c : found) {
                // Both segments are cut at the same rounded point, so the pieces share exact
                // integer ends; the loop search compares ends for equality and depends on this.
                const CPoint q = Rounded(c.x, c.y);
                // Joints of neighbours are no crossings.
                const bool joint = (q == segments[i].Start() || q == segments[i].End()) &&
                                   (q == segments[j].Start() || q == segments[j].End());
                if (joint) continue;
                // A segment that merely has its end on the other one is not cut there; the other
                // is.
                for (std::size_t k : {i, j})
                    if (q != segments[k].Start() && q != segments[k].End()) cuts[k].push_back(q);
            }
        }
    }
    // Every segment cut at its crossings, in order along it.
    std::vector<CSegment> pieces;
    for (std::size_t i = 0; i < n; ++i) {
        CSegment rest = segments[i];
        std::vector<CPoint>& c = cuts[i];
        const CLargePoint start(rest.Start());
        std::sort(c.begin(), c.end(), [&](const CPoint& a, const CPoint& b) {
            return PointLargeDistance(CLargePoint(a), start) < PointLargeDistance(CLargePoint(b), start);
        });
        c.erase(std::unique(c.begin(), c.end()), c.end());
        for (const CPoint& q : c) {
            CShape piece;
            // A one-segment shape lends its InsertSegmentBeforeEnd, which keeps an arc's centre;
            // the remainder is cut again at the next point.
            piece.AddSegment(rest);
            const POSITION tail = piece.InsertSegmentBeforeEnd(piece.FirstPosn(), q);
            pieces.push_back(piece.GetSegment(piece.FirstPosn()));
            rest = piece.GetSegment(tail);
        }
        pieces.push_back(rest);
    }
    // Loops: walking the pieces, a return to a point already passed closes
    // the loop since then.
    std::vector<std::vector<CSegment>> loops;
    std::vector<CSegment> path;
    std::vector<CPoint> starts;
    for (const CSegment& piece : pieces) {
        path.push_back(piece);
        starts.push_back(piece.Start());
        // For the bow-tie (0, 0), (10, 10), (10, 0), (0, 10), cut at (5, 5), the piece coming back
        // to (5, 5) closes a clockwise triangle. That is taken out, the walk goes on from (5, 5),
        // and the return to (0, 0) closes an anticlockwise one of area 25.
        const auto back = std::find(starts.begin(), starts.end(), piece.End());
        if (back == starts.end()) continue;
        const auto from = back - starts.begin();
        loops.emplace_back(path.begin() + from, path.end());
        path.resize(static_cast<std::size_t>(from));
        starts.resize(static_cast<std::size_t>(from));
    }
    if (!path.empty()) loops.push_back(path);

    std::vector<CShape> kept;
    for (const auto& loop : loops) {
        CShape shape;
        for (const CSegment& s : loop) shape.AddSegment(s);
        shape.SetClosed(true);
        shape.SetWidth(m_width);
        const double area = shape.Area();
        // Loops without area, such as a line walked there and back, are dropped for either
        // direction.
        if (area != 0 && (area > 0) == anticlockwise) kept.push_back(std::move(shape));
    }
    if (kept.empty()) {
        DeleteAll();
        m_closed = true;
        return 0;
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CShape& a, const CShape& b) { return std::fabs(a.Area()) > std::fabs(b.Area()); });
    m_segments.RemoveAll();
    for (POSITION p = kept.front().FirstPosn(); p;) m_segments.AddTail(kept.front().m_segments.GetNext(p));
    m_pen = m_segments.GetTail().End();
    if (others)
        for (std::size_t i = 1; i < kept.size(); ++i) others->push_back(kept[i]);
    return static_cast<int>(kept.size());
}

// Returns how many segments went. The last and the first segment are not joined with each other,
// even in a closed outline.
int CShape::Tidy(bool joinLines, bool joinArcs, bool dropEmpty) {
    std::vector<CSegment> kept;
    for (POSITION p = FirstPosn(); p;) {
        const CSegment& s = m_segments.GetNext(p);
        if (dropEmpty && s.Start() == s.End() && !s.IsArc()) continue;
        if (!kept.empty()) {
            CSegment& last = kept.back();
            if (joinLines && !last.IsArc() && !s.IsArc() && last.End() == s.Start()) {
                // Same way: the cross product of the two runs is 0 and they
                // do not turn back.
                const long long ax = static_cast<long long>(last.End().x) - last.Start().x;
                const long long ay = static_cast<long long>(last.End().y) - last.Start().y;
                const long long bx = static_cast<long long>(s.End().x) - s.Start().x;
                const long long by = static_cast<long long>(s.End().y) - s.Start().y;
                // The run (0, 0) to (10, 0) to (30, 0) becomes one line, but a turn back to (5, 0)
                // gives a negative dot product and stays. A line without length gives 0 and is
                // merged as well.
                if (ax * by == ay * bx && ax * bx + ay * by >= 0) {
                    last.SetEnd(s.End());
                    continue;
                }
            }
            // The sum must stay under a full turn, so the two halves of a circle are not merged
            // into an arc with equal ends.
            if (joinArcs && last.IsArc() && s.IsArc() && last.End() == s.Start() &&
                last.IsAntiClockwise() == s.IsAntiClockwise() &&
                std::abs(static_cast<long long>(last.Sweep()) + s.Sweep()) < CAngle::kFullTurn &&
                PointLargeDistance(last.Centre(), s.Centre()) <= 1.0) {
                last = CSegment::ArcAbout(last.Start(), s.End(), last.Centre(), last.IsAntiClockwise());
                continue;
            }
        }
        kept.push_back(s);
    }
    const int removed = m_segments.GetCount() - static_cast<int>(kept.size());
    // Each merge or drop shortens the list by one, so 0 means nothing changed, and POSITIONs stay
    // valid.
    if (removed == 0) return 0;
    m_segments.RemoveAll();
    for (const CSegment& s : kept) m_segments.AddTail(s);
    if (!kept.empty()) m_pen = kept.back().End();
    return removed;
}
