/*
 * Answers queries about a convex region held as a cyclic list of directed lines, and derives new
 * regions from it. Corner i is where line i - 1 meets line i, so corner tests, boundedness and
 * dimension depend on the lines being in angular order. Corners, floating corners and bounds are
 * filled on demand behind separate once flags, the bounds from the floating corners. Intersections
 * and overlap tests merge two sorted line lists and pass them to normalized, which drops redundant
 * lines and detects emptiness.
 */
#include "router/geometry/LineBoundedShape.h"

#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <cmath>

namespace marrowick::geometry {

namespace {

// Merges two runs of lines sorted by the line order, the first run first on
// equal directions (a stable sort of their concatenation).
template <typename FirstAt, typename SecondAt>
std::vector<Line> mergeSorted(int n1, FirstAt first, int n2, SecondAt second) {
    std::vector<Line> result;
    result.reserve(static_cast<std::size_t>(n1 + n2));
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        Line a = first(i);
        Line b = second(j);
        // Only a strictly smaller second line goes ahead, so a tie takes the line of the first
        // run. When both are the same line, normalized keeps the earlier one, which is then the
        // first shape's.
        if (b.compareTo(a) < 0) {
            result.push_back(std::move(b));
            ++j;
        } else {
            result.push_back(std::move(a));
            ++i;
        }
    }
    for (; i < n1; ++i) result.push_back(first(i));
    for (; j < n2; ++j) result.push_back(second(j));
    return result;
}

} // namespace

LineBoundedShapePtr LineBoundedShape::intersectionOf(const ConvexPolygonShape& first, const ConvexPolygonShape& second) {
    // An empty shape has no lines, so merging it would leave just the other shape's lines and
    // return that shape instead of nothing.
    if (first.isEmpty() || second.isEmpty()) return EMPTY;
    // Both runs are already in line order, so a linear merge is enough to give normalized the
    // sorted input it expects.
    return normalized(mergeSorted(
        first.borderLineCount(), [&](int i) { return first.borderLine(i); }, second.borderLineCount(),
        [&](int i) { return second.borderLine(i); }));
}

LineBoundedShape::LineBoundedShape(std::vector<Line> lines) : lines_(std::move(lines)) {}

// Copies only lines_, which no method changes after construction, and so does not touch caches
// that may be filling in other.
LineBoundedShape::LineBoundedShape(const LineBoundedShape& other)
    : Shape(other), ConvexPolygonShape(other), lines_(other.lines_) {}

// Needs at least one line: with n = 0, index 0 would come back as -1, so callers test for an empty
// list first. With 4 lines, index 7 is reported and becomes 3.
int LineBoundedShape::clampIndex(int i) const {
    int n = borderLineCount();
    if (i < 0) {
        Diagnostics::line("geometry: border line index below 0");
        return 0;
    }
    if (i >= n) {
        Diagnostics::line("geometry: border line index beyond the last line");
        return n - 1;
    }
    return i;
}

Line LineBoundedShape::borderLine(int i) const {
    if (lines_.empty()) {
        Diagnostics::line("geometry: border line of a shape without lines");
        return Line();
    }
    return lines_[static_cast<std::size_t>(clampIndex(i))];
}

void LineBoundedShape::computeCorners() const {
    std::size_t n = lines_.size();
    corners_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) corners_.push_back(lines_[i == 0 ? n - 1 : i - 1].intersection(lines_[i]));
}

void LineBoundedShape::computeFloatCorners() const {
    std::size_t n = lines_.size();
    floatCorners_.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        floatCorners_.push_back(lines_[i == 0 ? n - 1 : i - 1].intersectionApprox(lines_[i]));
}

Point LineBoundedShape::corner(int i) const {
    if (lines_.empty()) {
        Diagnostics::line("geometry: corner of a shape without lines");
        return Point();
    }
    cornersOnce_.call([this] { computeCorners(); });
    return corners_[static_cast<std::size_t>(clampIndex(i))];
}

RealPoint LineBoundedShape::floatCorner(int i) const {
    if (lines_.empty()) {
        Diagnostics::line("geometry: corner of a shape without lines");
        return RealPoint();
    }
    floatCornersOnce_.call([this] { computeFloatCorners(); });
    return floatCorners_[static_cast<std::size_t>(clampIndex(i))];
}

bool LineBoundedShape::isProperCorner(int i) const {
    if (lines_.empty()) return false;
    i = clampIndex(i);
    std::size_t n = lines_.size();
    if (n == 1) return false;
    const Line& a = lines_[i == 0 ? n - 1 : static_cast<std::size_t>(i) - 1];
    const Line& b = lines_[static_cast<std::size_t>(i)];
    // Positive means a strict left turn from a to b; parallel lines give 0 and form no proper
    // corner. Differences of 32-bit coordinates reach almost 2^32, so their products can overflow
    // a signed 64-bit value.
    __int128 cross = static_cast<__int128>(a.dx()) * b.dy() - static_cast<__int128>(a.dy()) * b.dx();
    return cross > 0;
}

int LineBoundedShape::borderLineIndex(const Line& line) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (Line::sameLine(lines_[i], line)) return static_cast<int>(i);
    return -1;
}

bool LineBoundedShape::isBounded() const {
    if (lines_.empty()) return true;
    if (lines_.size() < 3) return false;
    // In angular order, a strict left turn at every corner closes the region. An open side shows
    // up as a turn of 180 degrees or more: in a half-strip the two parallel sides are neighbours
    // and their cross product is 0.
    for (int i = 0; i < borderLineCount(); ++i)
        if (!isProperCorner(i)) return false;
    return true;
}

int LineBoundedShape::dimension() const {
    std::size_t n = lines_.size();
    if (n == 0) return -1;
    // Reading the dimension from the line count relies on normalised lines; a list stored as given
    // may hold redundant lines that these cases do not expect.
    if (n == 1 || n > 4) return 2;
    if (n == 2) return lines_[0].isCollinear(lines_[1]) ? 1 : 2;
    if (n == 3) {
        if (lines_[0].isCollinear(lines_[1]) || lines_[1].isCollinear(lines_[2]) || lines_[2].isCollinear(lines_[0]))
            return 1;
        // Three lines that do not close a triangle bound an unbounded region
        // with area (a degenerate one would need two lines on one line).
        if (!isBounded()) return 2;
        LineSide s = lines_[0].sideOf(corner(2));
        if (s == LineSide::ON_LINE) return 0;
        if (s == LineSide::RIGHT) return 2;
        Diagnostics::line("geometry: three border lines without a common region");
        return -1;
    }
    // Opposite sides on one line squeeze the region to a segment; when both pairs coincide, only a
    // point is left.
    bool pair02 = lines_[0].isCollinear(lines_[2]);
    bool pair13 = lines_[1].isCollinear(lines_[3]);
    if (pair02 && pair13) return 0;
    if (pair02 || pair13) return 1;
    return 2;
}

void LineBoundedShape::computeBounds() const {
    if (lines_.empty()) {
        boundingBox_ = AxisBox::EMPTY;
        boundingOctagon_ = OctagonBox::EMPTY;
        return;
    }
    // The floating corners have their own flag, so filling them here does not re-enter
    // boundsOnce_, which is already running.
    floatCornersOnce_.call([this] { computeFloatCorners(); });
    boundingOctagon_ = RealPoint::boundingOctagonOf(floatCorners_);
    const OctagonBox& o = boundingOctagon_;
    boundingBox_ = AxisBox(o.minX(), o.minY(), o.maxX(), o.maxY());
}

AxisBox LineBoundedShape::boundingBox() const {
    boundsOnce_.call([this] { computeBounds(); });
    return boundingBox_;
}

OctagonBox LineBoundedShape::boundingOctagon() const {
    boundsOnce_.call([this] { computeBounds(); });
    return boundingOctagon_;
}

AreaPtr LineBoundedShape::translateBy(const Vector& v) const {
    if (v.isZero()) return sharedConvex();
    std::vector<Line> moved;
    moved.reserve(lines_.size());
    for (const Line& l : lines_) moved.push_back(l.translateBy(v));
    return std::make_shared<const LineBoundedShape>(std::move(moved));
}

FixedSlopeShapePtr LineBoundedShape::boundingShape(const BoundingScheme& scheme) const {
    return scheme.boundsOfLineBounded(*this);
}

ShapePtr LineBoundedShape::enlargeOctilinear(double distance) const {
    if (distance == 0.0) return sharedConvex();
    ConvexOutlinePtr grown = enlarge(distance);
    if (distance < 0.0 || !isBounded() || isEmpty()) return grown;
    // Corners cut at 45 degrees: no farther out than the grown octagon.
    OctagonBox octagon = boundingOctagon().enlarged(distance);
    // Moving two perpendicular sides out by 10 puts their corner about 14.1 from the old one, and
    // the octagon trims such tips. The cast relies on enlarge returning a LineBoundedShape.
    return intersectionOf(*std::dynamic_pointer_cast<const LineBoundedShape>(grown), octagon);
}

// Touching counts as overlap: a shared edge or point leaves a region without area, but its line
// list is not empty.
bool LineBoundedShape::overlapsBox(const AxisBox& box) const { return !intersectionOf(box, *this)->isEmpty(); }

bool LineBoundedShape::overlapsOctagon(const OctagonBox& octagon) const {
    return !intersectionOf(octagon, *this)->isEmpty();
}

// Double dispatch: other's type selects the matching overload, and intersection works the same
// way.
bool LineBoundedShape::overlaps(const Shape& other) const { return other.overlapsLineBounded(*this); }

bool LineBoundedShape::overlapsLineBounded(const LineBoundedShape& shape) const {
    return !intersectionOf(shape, *this)->isEmpty();
}

double LineBoundedShape::area() const { return ConvexPolygonShape::area(); }

double LineBoundedShape::maxExtent() const { return ConvexPolygonShape::maxExtent(); }

double LineBoundedShape::minExtent() const { return ConvexPolygonShape::minExtent(); }

ConvexOutlinePtr LineBoundedShape::enlarge(double distance) const {
    if (distance == 0.0) return sharedConvex();
    std::vector<Line> moved;
    moved.reserve(lines_.size());
    // The region lies left of each line and translate moves left for positive values, so growing
    // needs the opposite sign: enlarge(10) takes an upward line at x = 100 to about x = 110.
    for (const Line& l : lines_) moved.push_back(l.translate(-distance));
    // Shrinking can make lines redundant or the region empty.
    if (distance < 0.0) return normalized(std::move(moved));
    return std::make_shared<const LineBoundedShape>(std::move(moved));
}

LineBoundedShapePtr LineBoundedShape::intersectionWith(const LineBoundedShape& other) const {
    return intersectionOf(*this, other);
}

ConvexPolygonShapePtr LineBoundedShape::intersection(const ConvexPolygonShape& other) const {
    return other.intersectionWithLineBounded(*this);
}

ConvexPolygonShapePtr LineBoundedShape::intersectionWithBox(const AxisBox& box) const {
    return intersectionOf(box, *this);
}

ConvexPolygonShapePtr LineBoundedShape::intersectionWithOctagon(const OctagonBox& octagon) const {
    return intersectionOf(octagon, *this);
}

ConvexPolygonShapePtr LineBoundedShape::intersectionWithLineBounded(const LineBoundedShape& shape) const {
    return intersectionOf(shape, *this);
}

ConvexPolygonShapePtr LineBoundedShape::simplify() const { return ConvexPolygonShape::simplify(); }

LineBoundedShapePtr LineBoundedShape::toLineBoundedShape() const { return sharedSelf(*this); }

OctagonBox LineBoundedShape::toOctagon() const {
    if (lines_.empty()) return OctagonBox::EMPTY;
    // Bounds without a line stay far outside until normalisation derives them.
    constexpr std::int64_t far = 4LL * CoordinateLimits::LIMIT;
    std::int64_t minX = -far, minY = -far, maxX = far, maxY = far;
    // x - y and x + y can span twice the range of one coordinate, so the diagonal limits start
    // twice as far out.
    std::int64_t minDiff = -2 * far, maxDiff = 2 * far, minSum = -2 * far, maxSum = 2 * far;
    for (const Line& l : lines_) {
        std::int64_t dx = l.dx(), dy = l.dy();
        std::int64_t x = l.a().x, y = l.a().y;
        // The direction tells which limit a line sets, as the region is on its left: a rightward
        // line bounds y from below, an upward one x from above. The line (5,2) to (8,5) gives x -
        // y <= 3. Lines of other slopes match no branch and set no limit.
        if (dy == 0 && dx > 0) minY = std::max(minY, y);
        else if (dx == 0 && dy > 0) maxX = std::min(maxX, x);
        else if (dy == 0 && dx < 0) maxY = std::min(maxY, y);
        else if (dx == 0 && dy < 0) minX = std::max(minX, x);
        else if (dx == dy && dx > 0) maxDiff = std::min(maxDiff, x - y);
        else if (dx == -dy && dx < 0) maxSum = std::min(maxSum, x + y);
        else if (dx == dy && dx < 0) minDiff = std::max(minDiff, x - y);
        else if (dx == -dy && dx > 0) minSum = std::max(minSum, x + y);
    }
    using M = IntegerMath;
    return OctagonBox(M::wrap(minX), M::wrap(minY), M::wrap(maxX), M::wrap(maxY), M::wrap(minDiff), M::wrap(maxDiff),
                      M::wrap(minSum), M::wrap(maxSum))
        .normalize();
}

ConvexPolygonShapePtr LineBoundedShape::sharedConvex() const { return sharedSelf(*this); }

} // namespace marrowick::geometry
