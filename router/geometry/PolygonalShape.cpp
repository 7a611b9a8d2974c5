/*
 * Builds the general polygon queries from a few virtual primitives: the border line count, the
 * corner at an index and whether that corner is proper. The scans walk the indices from 0 to
 * borderLineCount() - 1, using exact Point tests for tangent corners and line crossings, and
 * doubles for lengths, averages and the tangent segment. Nothing is cached here, so each query
 * asks the concrete shape again. Two fallbacks for Shape sit alongside.
 */
#include "router/geometry/PolygonalShape.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FixedSlopeShape.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealLine.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::geometry {

bool Shape::containsInside(const IntegerPoint& p) const { return containsInside(Point(p)); }

// Callers must tell nullopt, which means unsupported, from an empty list of pieces.
std::optional<std::vector<std::shared_ptr<const LineChain>>> Shape::piecesOutside(const LineChain&) const {
    Diagnostics::line("geometry: pieces outside are not supported for this shape");
    return std::nullopt;
}

RealPoint PolygonalShape::floatCorner(int i) const { return corner(i).toFloat(); }

// Improper corners are skipped, so a position in this list need not equal the border line index;
// floatCorners() keeps the two aligned.
std::vector<Point> PolygonalShape::corners() const {
    std::vector<Point> result;
    int n = borderLineCount();
    result.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (isProperCorner(i)) result.push_back(corner(i));
    return result;
}

std::vector<RealPoint> PolygonalShape::floatCorners() const {
    int n = borderLineCount();
    std::vector<RealPoint> result;
    result.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) result.push_back(floatCorner(i));
    return result;
}

int PolygonalShape::cornerIndex(const Point& p) const {
    int n = borderLineCount();
    for (int i = 0; i < n; ++i)
        if (corner(i) == p) return i;
    return -1;
}

int PolygonalShape::nextIndex(int i) const { return i + 1 >= borderLineCount() ? 0 : i + 1; }

int PolygonalShape::previousIndex(int i) const { return i <= 0 ? borderLineCount() - 1 : i - 1; }

namespace {

// Keeps the best corner so far and replaces it only when the next one lies strictly on the wanted
// side of the ray from p through it, so ties keep the earlier index. From (0, 0) with LEFT, the
// corners (4, 0), (6, 2), (4, 4) move best from 0 to 1 to 2. The comparison is a consistent order
// only while the corners span less than half a turn around p, as they do for p outside a bounded
// convex shape.
int tangentCornerIndex(const PolygonalShape& shape, const Point& p, LineSide wanted) {
    int n = shape.borderLineCount();
    // Index 0 also comes back when there are no border lines, so the callers that read the corner
    // test for emptiness first.
    if (n <= 1) return 0;
    int best = 0;
    Point bestCorner = shape.corner(0);
    for (int i = 1; i < n; ++i) {
        Point c = shape.corner(i);
        if (c.sideOf(p, bestCorner) == wanted) {
            best = i;
            bestCorner = std::move(c);
        }
    }
    return best;
}

} // namespace

int PolygonalShape::ccwTangentCornerIndex(const Point& p) const { return tangentCornerIndex(*this, p, LineSide::LEFT); }

int PolygonalShape::cwTangentCornerIndex(const Point& p) const { return tangentCornerIndex(*this, p, LineSide::RIGHT); }

Point PolygonalShape::ccwTangentCorner(const Point& p) const {
    if (isEmpty() || borderLineCount() == 0) return p;
    return corner(ccwTangentCornerIndex(p));
}

Point PolygonalShape::cwTangentCorner(const Point& p) const {
    if (isEmpty() || borderLineCount() == 0) return p;
    return corner(cwTangentCornerIndex(p));
}

std::optional<RealLine> PolygonalShape::tangentSegment(const RealPoint& q) const {
    int n = borderLineCount();
    if (isEmpty() || n == 0) {
        Diagnostics::line("geometry: tangent segment of an empty shape");
        return std::nullopt;
    }
    // Both extremes start at corner 0 and are tracked in one pass; the segment runs from the
    // counter-clockwise corner to the clockwise one.
    RealPoint ccw = floatCorner(0);
    RealPoint cw = ccw;
    for (int i = 1; i < n; ++i) {
        RealPoint c = floatCorner(i);
        if (c.sideOf(q, ccw) == LineSide::LEFT) ccw = c;
        if (c.sideOf(q, cw) == LineSide::RIGHT) cw = c;
    }
    return RealLine(ccw, cw);
}

bool PolygonalShape::intersectsLine(const Line& line) const {
    int n = borderLineCount();
    bool left = false, right = false;
    for (int i = 0; i < n; ++i) {
        LineSide s = line.sideOf(corner(i));
        // Touching at a single corner already counts as intersecting.
        if (s == LineSide::ON_LINE) return true;
        (s == LineSide::LEFT ? left : right) = true;
        if (left && right) return true;
    }
    return false;
}

// The plain mean of the corners, not the area centroid: (0, 0), (8, 0), (2, 4), (0, 4) give (2.5,
// 2), while the area centroid has y = 1.6.
RealPoint PolygonalShape::centreOfGravity() const {
    int n = borderLineCount();
    if (n == 0) return RealPoint::ZERO;
    double x = 0.0, y = 0.0;
    for (int i = 0; i < n; ++i) {
        RealPoint c = floatCorner(i);
        x += c.x;
        y += c.y;
    }
    return {x / n, y / n};
}

double PolygonalShape::circumference() const {
    // An unbounded shape reports this large finite length, so the corner sum below covers bounded
    // shapes only.
    if (!isBounded()) return 2147483647.0;
    int n = borderLineCount();
    if (n == 0) return 0.0;
    double sum = 0.0;
    RealPoint first = floatCorner(0);
    RealPoint previous = first;
    for (int i = 1; i < n; ++i) {
        RealPoint c = floatCorner(i);
        sum += previous.distance(c);
        previous = c;
    }
    // Adds the closing edge from the last corner back to the first; with one corner it is zero.
    return sum + previous.distance(first);
}

ShapePtr PolygonalShape::border() const { return sharedPolygonal(); }

std::vector<ShapePtr> PolygonalShape::holes() const { return {}; }

// The box covers the whole shape, so a region that contains the box contains the shape too.
bool PolygonalShape::isContainedIn(const FixedSlopeShape& region) const {
    return region.containsShape(boundingBox());
}

double PolygonalShape::centreToBorderDistance() const { return borderDistance(centreOfGravity()); }

} // namespace marrowick::geometry
