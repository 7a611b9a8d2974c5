/*
 * Implements the queries and rebuilding operations that convex polygon shapes share, working from
 * the border lines and corners that the concrete classes supply. Point tests run over the border
 * lines: RIGHT of each one is inside, LEFT of a single one is outside. Distances from a point to
 * the shape rest on nearestBorderPoints, and the extents on twoExtremeDistances. Corner, mirror
 * and turn construction gathers new border lines and ends in simplify, which picks a box, an
 * octagon or the general form. The receiver is not modified; an operation hands back a new shape
 * or the shared receiver.
 */
#include "router/geometry/ConvexPolygonShape.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Polygon.h"
#include "router/geometry/RealLine.h"

#include <algorithm>
#include <cmath>

namespace marrowick::geometry {

namespace {

// Returned in place of a size or distance where none exists: for unbounded shapes, and by
// distanceOutsideLine for a shape without corners.
constexpr double kNoLimit = 2147483647.0;

// The sum of the two largest (or the two smallest) absolute signed distances
// of a point from the border lines.
double twoExtremeDistances(const ConvexPolygonShape& shape, const RealPoint& p, bool largest) {
    int n = shape.borderLineCount();
    // The seeds lose to the first distance met. For the distances 3, 5, 4 and largest, first and
    // second go from 3 and -1 to 5 and 3, then to 5 and 4, and the sum is 9.
    double first = largest ? -1.0 : kNoLimit * kNoLimit;
    double second = first;
    for (int i = 0; i < n; ++i) {
        double d = std::abs(shape.borderLine(i).signedDistance(p));
        bool better = largest ? d > first : d < first;
        if (better) {
            second = first;
            first = d;
        } else if (largest ? d > second : d < second) {
            second = d;
        }
    }
    if (n == 0) return 0.0;
    if (n == 1) return first;
    return first + second;
}

} // namespace

ConvexPolygonShapePtr ConvexPolygonShape::enlargeConvex(double distance) const {
    return asConvexPolygon(enlarge(distance));
}

ConvexPolygonShapePtr asConvexPolygon(const ConvexOutlinePtr& outline) {
    return std::dynamic_pointer_cast<const ConvexPolygonShape>(outline);
}

ConvexPolygonShapePtr ConvexPolygonShape::fromBorderLines(std::vector<Line> lines) {
    return LineBoundedShape::fromBorderLines(std::move(lines));
}

ConvexPolygonShapePtr ConvexPolygonShape::fromBorderLinesSimplified(std::vector<Line> lines) {
    return LineBoundedShape::fromBorderLines(std::move(lines))->simplify();
}

ConvexPolygonShapePtr ConvexPolygonShape::fromCorners(const std::vector<Point>& corners) {
    std::vector<Line> lines;
    std::size_t n = corners.size();
    lines.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = corners[i];
        // The last corner joins back to the first, so n corners give at most n lines and a single
        // corner, joined to itself, gives none.
        const Point& b = corners[i + 1 == n ? 0 : i + 1];
        if (!a.isInteger() || !b.isInteger())
            Diagnostics::line("geometry: convex shape from corners that are not integer points");
        Line line = Line::fromPoints(a, b);
        // Equal neighbours give no line: a point bounds nothing.
        if (line.a() == line.b()) continue;
        lines.push_back(line);
    }
    return fromBorderLinesSimplified(std::move(lines));
}

ConvexPolygonShapePtr ConvexPolygonShape::fromPoint(const IntegerPoint& p) {
    return std::make_shared<const AxisBox>(p, p);
}

ConvexPolygonShapePtr ConvexPolygonShape::octagonOfBox(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                       std::int32_t y2) {
    return std::make_shared<const OctagonBox>(AxisBox(x1, y1, x2, y2).toOctagon());
}

ConvexPolygonShapePtr ConvexPolygonShape::fromOctagonBounds(std::int32_t minX, std::int32_t minY, std::int32_t maxX,
                                                            std::int32_t maxY, std::int32_t minDiff,
                                                            std::int32_t maxDiff, std::int32_t minSum,
                                                            std::int32_t maxSum) {
    return std::make_shared<const OctagonBox>(
        OctagonBox(minX, minY, maxX, maxY, minDiff, maxDiff, minSum, maxSum).normalize());
}

bool ConvexPolygonShape::containsInside(const RealPoint& q, double tolerance) const {
    int n = borderLineCount();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i)
        if (borderLine(i).sideOf(q, tolerance) != LineSide::RIGHT) return false;
    return true;
}

// The corners suffice because this shape is convex: a segment between two points that are not
// outside stays within it. A shape without corners counts as contained.
bool ConvexPolygonShape::contains(const ConvexPolygonShape& other) const {
    for (const Point& c : other.corners())
        if (isOutside(c)) return false;
    return true;
}

bool ConvexPolygonShape::containsInterior(const ConvexPolygonShape& other) const {
    int n = other.borderLineCount();
    for (int i = 0; i < n; ++i)
        if (!containsInside(other.floatCorner(i), 0.0)) return false;
    return true;
}

int ConvexPolygonShape::borderLineIndexOf(const Point& p) const {
    int n = borderLineCount();
    int found = -1;
    for (int i = 0; i < n; ++i) {
        LineSide s = borderLine(i).sideOf(p);
        if (s == LineSide::LEFT) return -1;
        // The scan goes on after a hit, since p may lie on the extension of this line and still be
        // LEFT of a later one. At a corner, where two lines pass through p, the lower index wins.
        if (s == LineSide::ON_LINE && found < 0) found = i;
    }
    return found;
}

int ConvexPolygonShape::borderLineIndex(const Line& line) const {
    int n = borderLineCount();
    for (int i = 0; i < n; ++i)
        if (Line::sameLine(borderLine(i), line)) return i;
    return -1;
}

std::optional<RealLine> ConvexPolygonShape::halfwayDiagonal() const {
    int n = borderLineCount();
    if (isEmpty() || n == 0) return std::nullopt;
    return RealLine(floatCorner(0), floatCorner(n / 2));
}

double ConvexPolygonShape::distanceOutsideLine(const Line& line) const {
    std::vector<Point> cs = corners();
    if (cs.empty()) return kNoLimit;
    double result = kNoLimit;
    for (const Point& c : cs) {
        RealPoint f = c.toFloat();
        LineSide s = line.sideOf(f, 1.0);
        // A corner within the tolerance of 1.0 is decided again from the point itself without
        // tolerance, so that rounding in the float form does not settle the side.
        if (s == LineSide::ON_LINE) s = line.sideOf(c);
        if (s == LineSide::RIGHT) return -1.0;
        result = std::min(result, line.signedDistance(f));
    }
    return result;
}

std::vector<ConvexPolygonShapePtr> ConvexPolygonShape::divideIntoSections(double maxSize) const {
    std::vector<ConvexPolygonShapePtr> result;
    for (const AxisBox& section : boundingBox().sectionBoxes(maxSize)) {
        ConvexPolygonShapePtr piece = section.intersection(*this);
        // A section that only touches the shape yields an empty, point or segment piece, which is
        // dropped here.
        if (piece->dimension() >= 2) result.push_back(std::move(piece));
    }
    return result;
}

// Squared distances order the corners as true distances do. The first corner wins a tie, and
// without border lines the result is 0, which is then no valid corner index.
int ConvexPolygonShape::nearestCornerIndex(const RealPoint& p) const {
    int n = borderLineCount();
    int best = 0;
    double bestDistance = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = p.distanceSquare(floatCorner(i));
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int ConvexPolygonShape::borderLineInDirection(const IntegerPoint& p, const Direction& d) const {
    RealPoint dir = d.getVector().toFloat();
    RealPoint from = p.toFloat();
    int n = borderLineCount();
    int best = -1;
    double bestT = 0.0;
    for (int i = 0; i < n; ++i) {
        Line line = borderLine(i);
        double ux = static_cast<double>(line.dx()), uy = static_cast<double>(line.dy());
        // The ray leaves through lines it crosses from their inner (left) side.
        double denominator = dir.x * uy - dir.y * ux;
        if (!(denominator > 0.0)) continue;
        RealPoint a = line.a().toFloat();
        // t solves from + t * dir on the line through a, in units of dir. For the box (0,0) to
        // (10,10), from (4,5) and dir (1,0), the right border with a = (10,0) and (ux,uy) = (0,1)
        // has denominator 1 and t = 6; the left border, running down, has a negative denominator
        // and is skipped above.
        double t = ((a.x - from.x) * uy - (a.y - from.y) * ux) / denominator;
        if (t < 0.0) continue;
        if (best < 0 || t < bestT) {
            best = i;
            bestT = t;
        }
    }
    return best;
}

ConvexPolygonShapePtr ConvexPolygonShape::intersectionSimplified(const ConvexPolygonShape& other) const {
    return intersection(other)->simplify();
}

// True for a shape without border lines as well, so simplify settles empty and unbounded shapes
// before it relies on this or on isOctilinear.
bool ConvexPolygonShape::isOrthogonal() const {
    int n = borderLineCount();
    for (int i = 0; i < n; ++i)
        if (!borderLine(i).isOrthogonal()) return false;
    return true;
}

bool ConvexPolygonShape::isOctilinear() const {
    int n = borderLineCount();
    for (int i = 0; i < n; ++i)
        if (!borderLine(i).isOctilinear()) return false;
    return true;
}

double ConvexPolygonShape::lengthApprox() const {
    if (!isBounded()) return kNoLimit;
    int dim = dimension();
    if (dim <= 0) return 0.0;
    // The border of a segment runs there and back, so its circumference is twice the length.
    if (dim == 1) return circumference() / 2.0;
    return twoExtremeDistances(*this, centreOfGravity(), true);
}

IntegerPoint ConvexPolygonShape::nearestIntegerBorderPoint(const IntegerPoint& p) const {
    std::optional<RealPoint> q = nearestBorderPoint(p.toFloat());
    return q ? q->round() : p;
}

IntegerPoint ConvexPolygonShape::nearestIntegerPoint(const IntegerPoint& p) const {
    return isOutside(Point(p)) ? nearestIntegerBorderPoint(p) : p;
}

std::optional<RealPoint> ConvexPolygonShape::nearestBorderPoint(const RealPoint& q) const {
    std::vector<RealPoint> points = nearestBorderPoints(1, q);
    if (points.empty()) return std::nullopt;
    return points.front();
}

std::vector<RealPoint> ConvexPolygonShape::nearestBorderPoints(int count, const RealPoint& q) const {
    int n = borderLineCount();
    // Clamping keeps the final loop within candidates, which has one entry for each border line; a
    // count of zero or less yields an empty result.
    count = std::min(count, n);
    if (count <= 0) return {};
    std::vector<std::pair<double, RealPoint>> candidates;
    candidates.reserve(static_cast<std::size_t>(n));
    std::vector<RealPoint> cs = floatCorners();
    for (int i = 0; i < n; ++i) {
        // Segment i runs from corner i to the next one, so floatCorners must give as many corners
        // as there are border lines. Near a corner two neighbouring segments can both offer that
        // corner, and the result then holds the point twice.
        RealPoint p = RealLine(cs[i], cs[(i + 1) % n]).nearestPoint(q);
        candidates.emplace_back(p.distanceSquare(q), p);
    }
    // Stable sorting keeps border order among equal distances: for the centre of a square all
    // segments tie and the first stays in front.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RealPoint> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) result.push_back(candidates[i].second);
    return result;
}

LineSide ConvexPolygonShape::sideOfLine(const Line& line) const {
    bool left = false, right = false;
    for (const Point& c : corners()) {
        LineSide s = c.sideOf(line);
        if (s == LineSide::LEFT) left = true;
        else if (s == LineSide::RIGHT) right = true;
    }
    if (left && right) return LineSide::ON_LINE;
    return left ? LineSide::LEFT : LineSide::RIGHT;
}

LineSide ConvexPolygonShape::sideOfPoint(const RealPoint& q, double tolerance) const {
    int n = borderLineCount();
    bool on = false;
    for (int i = 0; i < n; ++i) {
        LineSide s = borderLine(i).sideOf(q, tolerance);
        if (s == LineSide::LEFT) return LineSide::LEFT;
        // ON_LINE is only noted, because a point on the extension of one border line may still be
        // LEFT of another and so outside.
        if (s == LineSide::ON_LINE) on = true;
    }
    return on ? LineSide::ON_LINE : LineSide::RIGHT;
}

ConvexPolygonShapePtr ConvexPolygonShape::simplify() const {
    if (isEmpty()) return LineBoundedShape::EMPTY;
    // An unbounded region has no box or octagon of the same region.
    if (!isBounded()) return sharedConvex();
    // The box is tried first because an orthogonal shape is also octilinear and would otherwise
    // become an octagon.
    if (isOrthogonal()) return std::make_shared<const AxisBox>(boundingBox());
    if (isOctilinear()) return std::make_shared<const OctagonBox>(toLineBoundedShape()->toOctagon());
    return sharedConvex();
}

bool ConvexPolygonShape::contains(const Point& p) const { return !isOutside(p); }

bool ConvexPolygonShape::containsInside(const RealPoint& q) const { return containsInside(q, 0.0); }

std::optional<RealPoint> ConvexPolygonShape::nearestPoint(const RealPoint& q) const {
    if (containsInside(q)) return q;
    return nearestBorderPoint(q);
}

std::vector<ConvexPolygonShapePtr> ConvexPolygonShape::convexPieces() const { return {sharedConvex()}; }

ConvexPolygonShapePtr ConvexPolygonShape::rebuild(std::vector<Line> lines) {
    return fromBorderLinesSimplified(std::move(lines));
}

// The template is defined in this source file, so implicit instantiation is possible only here, as
// the mirror and turn methods do. transform must return lines for which an inner point is still
// RIGHT in the view of sideOf, since rebuild takes them as border lines.
template <typename Transform>
ConvexPolygonShapePtr ConvexPolygonShape::rebuildTransformed(Transform transform) const {
    std::vector<Line> lines;
    int n = borderLineCount();
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) lines.push_back(transform(borderLine(i)));
    return rebuild(std::move(lines));
}

AreaPtr ConvexPolygonShape::mirrorAtXAxis(const IntegerPoint& pole) const {
    return rebuildTransformed([&](const Line& l) { return l.mirrorAtXAxis(Point(pole)); });
}

AreaPtr ConvexPolygonShape::mirrorAtYAxis(const IntegerPoint& pole) const {
    return rebuildTransformed([&](const Line& l) { return l.mirrorAtYAxis(Point(pole)); });
}

AreaPtr ConvexPolygonShape::turn90Degree(int n, const IntegerPoint& pole) const {
    return rebuildTransformed([&](const Line& l) { return l.turn90Degree(n, Point(pole)); });
}

// Rotates the corners instead of the lines and rounds them to integers, which makes the result
// approximate; close corners may fall together and leave fewer than three.
AreaPtr ConvexPolygonShape::rotateApprox(double angle, const RealPoint& pole) const {
    if (angle == 0.0) return sharedConvex();
    std::vector<IntegerPoint> rounded;
    for (const RealPoint& c : floatCorners()) rounded.push_back(c.rotate(angle, pole).round());
    Polygon polygon{std::span<const IntegerPoint>(rounded)};
    const std::vector<Point>& points = polygon.corners();
    if (points.size() >= 3) return fromCorners(points);
    if (rounded.empty()) return LineBoundedShape::EMPTY;
    // The corners of a segment run there and back, which the polygon folds
    // to a single point: keep the two corners farthest apart.
    IntegerPoint a = rounded[0], b = rounded[0];
    double farthest = -1.0;
    for (std::size_t i = 0; i < rounded.size(); ++i)
        for (std::size_t j = i + 1; j < rounded.size(); ++j)
            if (double d = rounded[i].distanceSquare(rounded[j]); d > farthest) {
                farthest = d;
                a = rounded[i];
                b = rounded[j];
            }
    if (a == b) return std::make_shared<const AxisBox>(a, a);
    // Two turns of 45 degrees make the right angle. The lines through a and b in this direction
    // cut the line a-b off at its ends: for a = (0,0) and b = (5,0) they are the verticals x = 0
    // and x = 5.
    Direction perpendicular(b.differenceBy(a).toDirection().turn45Degree(2));
    LinePiece piece(Line(a, perpendicular), Line(a, b), Line(b, perpendicular));
    return piece.toConvexShape();
}

double ConvexPolygonShape::area() const {
    if (!isBounded()) return kNoLimit;
    if (dimension() < 2) return 0.0;
    std::vector<RealPoint> cs = floatCorners();
    std::size_t n = cs.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const RealPoint& a = cs[i];
        const RealPoint& b = cs[(i + 1) % n];
        // Cross products of neighbouring corners add up to twice the signed area. For corners
        // (0,0), (4,0), (4,3), (0,3) the terms are 0, 12, 12 and 0, the sum is 24 and the area 12;
        // the absolute value makes the direction of travel irrelevant.
        sum += a.x * b.y - b.x * a.y;
    }
    return std::abs(sum) * 0.5;
}

double ConvexPolygonShape::borderDistance(const RealPoint& q) const {
    std::optional<RealPoint> p = nearestBorderPoint(q);
    return p ? p->distance(q) : 0.0;
}

ConvexPolygonShapePtr ConvexPolygonShape::convexHull() const { return sharedConvex(); }

bool ConvexPolygonShape::containsInside(const Point& p) const {
    int n = borderLineCount();
    if (n == 0) return false;
    for (int i = 0; i < n; ++i)
        if (borderLine(i).sideOf(p) != LineSide::RIGHT) return false;
    return true;
}

bool ConvexPolygonShape::isOnBorder(const Point& p) const { return borderLineIndexOf(p) != -1; }

double ConvexPolygonShape::distance(const RealPoint& q) const {
    std::optional<RealPoint> p = nearestPoint(q);
    return p ? p->distance(q) : 0.0;
}

bool ConvexPolygonShape::overlapsCircle(const Circle& circle) const {
    return circle.overlapsLineBounded(*toLineBoundedShape());
}

bool ConvexPolygonShape::overlapsLineBounded(const LineBoundedShape& shape) const {
    return !intersectionWithLineBounded(shape)->isEmpty();
}

bool ConvexPolygonShape::isOutside(const Point& p) const {
    // The empty shape has no border lines, yet every point lies outside it.
    if (isEmpty()) return true;
    int n = borderLineCount();
    for (int i = 0; i < n; ++i)
        if (borderLine(i).sideOf(p) == LineSide::LEFT) return true;
    return false;
}

double ConvexPolygonShape::maxExtent() const {
    if (!isBounded()) return kNoLimit;
    // For a box 10 wide and 4 high the centre is 5, 5, 2 and 2 away from the borders: the two
    // largest give 10 here, the two smallest give 4 in minExtent.
    return twoExtremeDistances(*this, centreOfGravity(), true);
}

double ConvexPolygonShape::minExtent() const {
    if (!isBounded()) return kNoLimit;
    return twoExtremeDistances(*this, centreOfGravity(), false);
}

ConvexOutlinePtr ConvexPolygonShape::shrinkKeepingCentre(double distance) const {
    ConvexOutlinePtr shrunk = enlarge(-distance);
    if (!shrunk->isEmpty()) return shrunk;
    // Shrinking has used up the shape, so the part of it around the centre of gravity is returned;
    // intersecting with the original keeps the result from reaching outside it.
    return intersection(centreOfGravity().boundingBox());
}

std::string ConvexPolygonShape::toString() const {
    std::string text = "shape";
    for (const Point& c : corners()) {
        text += ' ';
        text += c.toString();
    }
    return text;
}

PolygonalShapePtr ConvexPolygonShape::sharedPolygonal() const { return sharedConvex(); }

} // namespace marrowick::geometry
