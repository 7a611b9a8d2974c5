/*
 * Builds polyline chains from lines, points or two end points, and answers measuring queries on
 * them. Points and polygons first become carrier lines with an extra line at both ends, then pass
 * through the normalising constructor, which leaves either no lines or at least three.
 * Construction fills the floating corners before the box, because the box is read from them.
 * Length, boxes and nearest point use the floating corners, while isPoint and perpendicularFrom
 * use the exact corners, worked out on first demand.
 */
#include "router/geometry/LineChain.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace marrowick::geometry {

namespace {

void warn(const std::string& text) { Diagnostics::line("geometry: line chain " + text); }

// The line through p with the direction of v turned by a quarter turn.
Line perpendicularThrough(IntegerPoint p, IntegerVector v) {
    return Line::fromPointAndDirection(p, Direction(v.toDirection().turn45Degree(2)));
}

// Lines with zero-length segments removed in one pass from the start (only
// where the lines on both sides of a segment are the same line).
std::vector<Line> withoutEmptySegments(std::vector<Line> v) {
    // Three lines carry a single segment, so dropping one would leave too few for a chain.
    if (v.size() < 4) return v;
    std::vector<Line> out;
    out.reserve(v.size());
    std::size_t i = v[0].isCollinear(v[2]) ? 1 : 0;
    out.push_back(v[i++]);
    while (i < v.size()) {
        // If the last line kept and v[i + 1] are the same line, v[i] starts and ends in one
        // corner. For lines E, A, X, A, F the loop keeps E and A, skips X and the second A, and
        // goes on with F, giving E, A, F.
        if (i + 1 < v.size() && out.back().isCollinear(v[i + 1])) {
            // At the end the carrier becomes the end line; inside, the line
            // before carries on.
            if (i + 1 == v.size() - 1) out.push_back(v[i]);
            i += 2;
        } else {
            out.push_back(v[i++]);
        }
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

LineChain::LineChain(std::vector<Line> input) {
    std::vector<Line> kept;
    kept.reserve(input.size());
    for (Line& l : input) {
        // The comparison is with the last line kept, so a run of parallel lines shrinks to its
        // first one. Parallel neighbours have no single crossing and could give no corner.
        if (!kept.empty() && l.isParallel(kept.back())) continue;
        kept.push_back(std::move(l));
    }
    kept = withoutEmptySegments(std::move(kept));
    if (kept.size() >= 3) lines_ = std::move(kept);
    // The turning below needs the corners. Turning a line does not move it, so they stay valid for
    // the box.
    computeFloatCorners();
    // Inner lines run from corner i - 1 towards corner i.
    for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
        const Line& before = lines_[i - 1];
        // Corner i - 1 lies on the line before, so the side on which corner i lies tells where
        // line i has to head. Both sides are measured against the same line, so its own direction
        // does not matter. A corner on that line gives no side, and line i then keeps its
        // direction.
        LineSide cornerSide = floatCorners_[i].sideOf(RealPoint(before.a()), RealPoint(before.b()));
        if (cornerSide == LineSide::ON_LINE) continue;
        LineSide heading = lines_[i].direction().sideOf(before.direction());
        if (heading != cornerSide) lines_[i] = lines_[i].opposite();
    }
    computeBox();
}

// Skips the normalising, so the caller supplies lines whose neighbours cross and whose inner lines
// already point along the chain. Clearing fewer than three keeps the rule that lines_ is empty or
// holds at least three.
LineChain::LineChain(Stored, std::vector<Line> lines) : lines_(std::move(lines)) {
    if (lines_.size() < 3) lines_.clear();
    computeFloatCorners();
    computeBox();
}

LineChain::LineChain(std::span<const IntegerPoint> points) : LineChain(Polygon(points)) {}

namespace {

// Gives m + 1 lines for m corners. Points (0,0), (10,0), (10,5) give x = 0, y = 0, x = 10 and y =
// 5, whose neighbouring crossings are the three points again.
std::vector<Line> polylineLines(const Polygon& polygon) {
    const std::vector<Point>& corners = polygon.corners();
    std::vector<Line> lines;
    if (corners.size() < 2) {
        warn("from fewer than two corners is empty");
        return lines;
    }
    std::vector<IntegerPoint> p;
    p.reserve(corners.size());
    for (const Point& c : corners) p.push_back(c.isInteger() ? *c.asInteger() : c.toFloat().round());
    const std::size_t m = p.size();
    lines.reserve(m + 1);
    lines.push_back(perpendicularThrough(p[0], p[1].differenceBy(p[0])));
    for (std::size_t i = 1; i < m; ++i) lines.emplace_back(p[i - 1], p[i]);
    lines.push_back(perpendicularThrough(p[m - 1], p[m - 1].differenceBy(p[m - 2])));
    return lines;
}

std::vector<Line> segmentLines(IntegerPoint a, IntegerPoint b) {
    // Equal points give no direction for the perpendiculars; the empty list becomes an empty
    // chain.
    if (a == b) return {};
    IntegerVector v = b.differenceBy(a);
    return {perpendicularThrough(a, v), Line(a, b), perpendicularThrough(b, v)};
}

} // namespace

LineChain::LineChain(const Polygon& polygon) : LineChain(polylineLines(polygon)) {}

LineChain::LineChain(IntegerPoint a, IntegerPoint b) : LineChain(Stored{}, segmentLines(a, b)) {}

// The once flag and the exact corners are left out, so the copy works out its own on first use.
// The sharing base starts fresh, since the owner of other does not own the copy.
LineChain::LineChain(const LineChain& other)
    : std::enable_shared_from_this<LineChain>(), lines_(other.lines_), floatCorners_(other.floatCorners_),
      boundingBox_(other.boundingBox_) {}

void LineChain::computeFloatCorners() {
    floatCorners_.clear();
    if (lines_.size() < 3) return;
    floatCorners_.reserve(lines_.size() - 1);
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i)
        floatCorners_.push_back(lines_[i].intersectionApprox(lines_[i + 1]));
}

void LineChain::computeBox() { boundingBox_ = boundingBox(0, cornerCount() - 1); }

// Returns the owning pointer, which is what lets callers detect an unchanged chain by identity. A
// chain outside shared ownership, for example on the stack, hands out a copy instead.
LineChainPtr LineChain::self() const {
    if (auto owner = weak_from_this().lock()) return owner;
    return std::make_shared<const LineChain>(*this);
}

// ---------------------------------------------------------------------------
// Corners and measures

int LineChain::clampCorner(int i, const char* operation) const {
    // The chain must not be empty: last would be -1 and the result no valid index. The callers
    // test isEmpty first.
    int last = cornerCount() - 1;
    if (i < 0) {
        warn(std::string(operation) + ": index " + std::to_string(i) + " below 0");
        return 0;
    }
    if (i > last) {
        warn(std::string(operation) + ": index " + std::to_string(i) + " beyond " + std::to_string(last));
        return last;
    }
    return i;
}

const std::vector<Point>& LineChain::corners() const {
    cornersOnce_.call([this] {
        corners_.reserve(floatCorners_.size());
        for (std::size_t i = 0; i + 1 < lines_.size(); ++i) corners_.push_back(lines_[i].intersection(lines_[i + 1]));
    });
    return corners_;
}

Point LineChain::corner(int i) const {
    if (isEmpty()) {
        warn("corner of an empty chain");
        return Point();
    }
    return corners()[static_cast<std::size_t>(clampCorner(i, "corner"))];
}

RealPoint LineChain::floatCorner(int i) const {
    if (isEmpty()) {
        warn("floating corner of an empty chain");
        return RealPoint();
    }
    return floatCorners_[static_cast<std::size_t>(clampCorner(i, "floating corner"))];
}

AxisBox LineChain::boundingBox(int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, cornerCount() - 1);
    if (from > to) return AxisBox::EMPTY;
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (int i = from; i <= to; ++i) {
        const RealPoint& c = floatCorners_[static_cast<std::size_t>(i)];
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    using M = IntegerMath;
    // Lower bounds round down and upper bounds up, so that the integer box encloses the corners: x
    // from 1.2 to 3.7 becomes 1 to 4.
    return AxisBox(M::floorSaturating(minX), M::floorSaturating(minY), M::ceilSaturating(maxX), M::ceilSaturating(maxY));
}

OctagonBox LineChain::boundingOctagon(int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, cornerCount() - 1);
    if (from > to) return OctagonBox::EMPTY;
    return RealPoint::boundingOctagonOf(
        std::span<const RealPoint>(floatCorners_).subspan(static_cast<std::size_t>(from),
                                                          static_cast<std::size_t>(to - from + 1)));
}

bool LineChain::contains(const Point& p) const {
    // The first and last lines carry no segment, so the loop leaves them out.
    for (int i = 1; i + 1 < lineCount(); ++i)
        if (auto piece = LinePiece::fromPolyline(lines_, i); piece && piece->contains(p)) return true;
    return false;
}

bool LineChain::isOctilinear() const {
    return std::all_of(lines_.begin(), lines_.end(), [](const Line& l) { return l.isOctilinear(); });
}

bool LineChain::isOrthogonal() const {
    return std::all_of(lines_.begin(), lines_.end(), [](const Line& l) { return l.isOrthogonal(); });
}

bool LineChain::isPoint() const {
    if (isEmpty()) return true;
    const std::vector<Point>& c = corners();
    for (std::size_t i = 1; i < c.size(); ++i)
        if (!(c[i] == c[0])) return false;
    return true;
}

double LineChain::lengthApprox(int from, int to) const {
    from = std::max(from, 0);
    to = std::min(to, cornerCount() - 1);
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += floatCorners_[static_cast<std::size_t>(i)].distance(floatCorners_[static_cast<std::size_t>(i + 1)]);
    return sum;
}

std::optional<RealPoint> LineChain::nearestPoint(const RealPoint& p) const {
    std::optional<RealPoint> best;
    double min = std::numeric_limits<double>::max();
    // Corners come first, so a chain that is not empty has a candidate even when no foot falls on
    // a segment.
    for (const RealPoint& c : floatCorners_) {
        double d = p.distance(c);
        if (d < min) {
            best = c;
            min = d;
        }
    }
    for (std::size_t i = 1; i + 1 < lines_.size(); ++i) {
        RealPoint q = p.projectionOnLine(lines_[i]);
        double d = q.distance(p);
        if (d >= min) continue;
        const RealPoint& a = floatCorners_[i - 1];
        const RealPoint& b = floatCorners_[i];
        // The foot counts as on the segment when its distances to both ends add up to less than
        // the length plus 1. With length 10, a foot 0.4 beyond an end gives 10.4 + 0.4 = 10.8 and
        // passes; one 0.5 beyond gives 11 and fails.
        if (q.distance(a) + q.distance(b) < a.distance(b) + 1.0) {
            best = q;
            min = d;
        }
    }
    return best;
}

double LineChain::distance(const RealPoint& p) const {
    std::optional<RealPoint> q = nearestPoint(p);
    return q ? p.distance(*q) : std::numeric_limits<double>::max();
}

AxisBox LineChain::segmentBox(int w, int i) const {
    std::optional<LinePiece> piece = LinePiece::fromPolyline(lines_, i + 1);
    if (!piece) return AxisBox::EMPTY;
    return piece->boundingBox().enlarged(w);
}

std::optional<LinePiece> LineChain::perpendicularFrom(const IntegerPoint& p) const {
    RealPoint fp(p);
    double best = std::numeric_limits<double>::max();
    int chosen = -1;
    std::optional<Line> chosenPerpendicular;
    for (int i = 1; i + 1 < lineCount(); ++i) {
        const Line& l = lines_[static_cast<std::size_t>(i)];
        RealPoint q = fp.projectionOnLine(l);
        double d = q.distance(fp);
        // The approximate distance rules out farther segments before the side tests, which need
        // the exact corners.
        if (d >= best) continue;
        std::optional<Direction> dir = l.perpendicularDirectionFrom(Point(p));
        if (!dir) continue;
        Line perpendicular(p, *dir);
        LineSide s1 = perpendicular.sideOf(corner(i - 1));
        LineSide s2 = perpendicular.sideOf(corner(i));
        // The foot lies on the segment when its ends are on different sides of the perpendicular
        // or one is on it. Unlike nearestPoint, this has no tolerance.
        if (s1 == LineSide::ON_LINE || s2 == LineSide::ON_LINE || s1 != s2) {
            best = d;
            chosen = i;
            chosenPerpendicular = perpendicular;
        }
    }
    if (chosen < 0) return std::nullopt;
    const Line& l = lines_[static_cast<std::size_t>(chosen)];
    // The start line runs through p parallel to the segment, so the piece begins at p and ends at
    // the foot on l.
    return LinePiece(Line(p, Direction(l.direction())), *chosenPerpendicular, l);
}

bool LineChain::sameLines(const LineChain& other) const {
    if (lines_.size() != other.lines_.size()) return false;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!Line::sameLine(lines_[i], other.lines_[i])) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Offset shapes

ConvexPolygonShapePtr LineChain::offsetShape(int w, int i) const {
    if (i < 0 || i > lineCount() - 3) {
        warn("offset shape: segment " + std::to_string(i) + " outside 0.." + std::to_string(lineCount() - 3));
        return nullptr;
    }
    return segmentOffsetShape(w, i + 1);
}

std::vector<ConvexPolygonShapePtr> LineChain::offsetShapes(int w, int fromLine, int toLine) const {
    int f = std::max(0, fromLine);
    int t = std::min(lineCount() - 1, toLine);
    int count = std::max(0, t - f - 1);
    std::vector<ConvexPolygonShapePtr> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) result.push_back(segmentOffsetShape(w, f + 1 + k));
    return result;
}

} // namespace marrowick::geometry
