/*
 * Implements a polygon without holes, convex or not, whose data is settled at construction.
 * canonicalCorners brings the corners into a fixed orientation and start, then computeDerived
 * fills the rounded corners, floating corners and bounds that the other methods read. Overlap and
 * containment questions mostly try the bounds first and then ask the convex pieces one by one
 * until one decides. Transformations map the corners and build a new polygon, and some return the
 * same polygon when nothing would move.
 */
#include "router/geometry/SimplePolygonShape.h"

#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPieces.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/Line.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/Polygon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace marrowick::geometry {

namespace {

void warnIndex(const char* operation, int i, int count) {
    Diagnostics::line(std::string("geometry: simple polygon ") + operation + ": index " + std::to_string(i) +
                      " outside 0.." + std::to_string(count - 1));
}

bool onLine(const Point& p, const Point& a, const Point& b) { return p.sideOf(a, b) == LineSide::ON_LINE; }

// Monotone-chain hull of the points, counter-clockwise, without collinear
// points; exact side tests.
std::vector<Point> convexHullOf(std::vector<Point> points) {
    // Sorting gives the chains their sweep order and puts equal points side by side, which
    // std::unique needs to find them.
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.compareTo(b) < 0; });
    points.erase(std::unique(points.begin(), points.end(), [](const Point& a, const Point& b) {
                     return a.compareTo(b) == 0;
                 }),
                 points.end());
    // Fewer than three distinct points are their own hull.
    if (points.size() < 3) return points;
    std::vector<Point> hull;
    hull.reserve(points.size() * 2);
    auto build = [&](auto first, auto last) {
        // Marks where this chain starts, so that the second chain cannot pop points of the first.
        std::size_t base = hull.size();
        for (auto it = first; it != last; ++it) {
            // A point stays only while the outline turns left at it, so straight corners go as
            // well: (2,0) is dropped when (4,0) follows (0,0), (2,0). Points that all lie on one
            // line leave just their two ends.
            while (hull.size() >= base + 2 && it->sideOf(hull[hull.size() - 2], hull.back()) != LineSide::LEFT)
                hull.pop_back();
            hull.push_back(*it);
        }
        hull.pop_back(); // the end point starts the other chain
    };
    build(points.begin(), points.end());
    build(points.rbegin(), points.rend());
    return hull;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

namespace {

// The sign of the outline's area: exact for integer corners. For a simple
// polygon it is the sign of the winding number, without the rounding of
// summed angles that misjudges thin outlines.
int orientationSign(const std::vector<Point>& corners) {
    // Twice the signed area, in 128 bits so that the products of coordinates do not overflow. The
    // corners (0,0), (4,0), (4,3) add 0, 12 and 0, so the sign is 1: counter-clockwise.
    __int128 exact = 0;
    double approx = 0.0;
    bool allInteger = true;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = corners[i];
        const Point& b = corners[i + 1 == n ? 0 : i + 1];
        if (a.isInteger() && b.isInteger()) {
            const IntegerPoint &p = *a.asInteger(), &q = *b.asInteger();
            exact += static_cast<__int128>(p.x) * q.y - static_cast<__int128>(p.y) * q.x;
        } else {
            // The exact sum now lacks an edge, so the floating sum, which runs over every edge,
            // decides instead.
            allInteger = false;
        }
        const RealPoint p = a.toFloat(), q = b.toFloat();
        approx += p.x * q.y - p.y * q.x;
    }
    if (allInteger) return exact > 0 ? 1 : exact < 0 ? -1 : 0;
    return approx > 0 ? 1 : approx < 0 ? -1 : 0;
}

} // namespace

std::vector<Point> SimplePolygonShape::canonicalCorners(const Polygon& polygon) {
    // A negative sign means clockwise corners, which are reversed: isReflexCorner relies on the
    // counter-clockwise order. A zero area keeps the order given.
    std::vector<Point> corners =
        orientationSign(polygon.corners()) < 0 ? polygon.reversed().corners() : polygon.corners();
    // Cleans the seam between the last and the first corner. The repeated closing corner goes
    // first, because the line tests that follow need distinct neighbours. In (2,0), (4,0), (4,4),
    // (0,4), (0,0) the first corner lies on the line from (0,0) to (4,0) and is erased.
    if (corners.size() >= 2 && corners.back() == corners.front()) corners.pop_back();
    if (corners.size() >= 3 && onLine(corners.back(), corners[corners.size() - 2], corners.front()))
        corners.pop_back();
    if (corners.size() >= 3 && onLine(corners.front(), corners.back(), corners[1])) corners.erase(corners.begin());

    // Start at the lowest, then leftmost corner; the earliest on a tie.
    std::size_t first = 0;
    RealPoint best;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        RealPoint p = corners[i].toFloat();
        if (i == 0 || p.y < best.y || (p.y == best.y && p.x < best.x)) {
            first = i;
            best = p;
        }
    }
    // Rotating keeps the cyclic order, so the same ring given from another start yields the same
    // list: (4,4), (0,4), (0,0), (4,0) becomes (0,0), (4,0), (4,4), (0,4).
    std::rotate(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(first), corners.end());
    return corners;
}

SimplePolygonShape::SimplePolygonShape(const Polygon& polygon) : corners_(canonicalCorners(polygon)) {
    computeDerived();
}

// Skips canonicalCorners, so the caller must pass corners that are already counter-clockwise,
// clean at the seam and begin at the lowest, then leftmost one.
SimplePolygonShape::SimplePolygonShape(Canonical, std::vector<Point> corners) : corners_(std::move(corners)) {
    computeDerived();
}

SimplePolygonShapePtr SimplePolygonShape::self() const {
    // The new pointer shares the existing owner's count and points at this object, so nothing is
    // copied.
    if (auto owner = weak_from_this().lock()) return SimplePolygonShapePtr(owner, this);
    // Not held by a shared pointer (a polygon on the stack): an equal copy.
    return SimplePolygonShapePtr(new SimplePolygonShape(Canonical{}, corners_));
}

SimplePolygonShapePtr SimplePolygonShape::create(const Polygon& polygon) {
    return std::make_shared<const SimplePolygonShape>(polygon);
}

SimplePolygonShapePtr SimplePolygonShape::fromPolygon(std::span<const IntegerPoint> points) {
    return create(Polygon(points));
}

SimplePolygonShapePtr SimplePolygonShape::fromPolygon(std::span<const Point> points) { return create(Polygon(points)); }

// Each constructor calls this once, after corners_ is set. The three corner lists keep the same
// length and order, so one index serves them all.
void SimplePolygonShape::computeDerived() {
    gridCorners_.reserve(corners_.size());
    floatCorners_.reserve(corners_.size());
    for (const Point& c : corners_) {
        RealPoint f = c.toFloat();
        floatCorners_.push_back(f);
        const IntegerPoint* p = c.asInteger();
        // An integer corner is taken over exactly; any other is rounded, so gridCorners_ is
        // approximate there.
        gridCorners_.push_back(p ? *p : f.round());
    }
    // Without corners there is no first element for the minimum and maximum to start from.
    if (corners_.empty()) {
        boundingBox_ = AxisBox::EMPTY;
        boundingOctagon_ = OctagonBox::EMPTY;
        return;
    }
    double minX = floatCorners_[0].x, maxX = minX, minY = floatCorners_[0].y, maxY = minY;
    for (const RealPoint& f : floatCorners_) {
        minX = std::min(minX, f.x);
        maxX = std::max(maxX, f.x);
        minY = std::min(minY, f.y);
        maxY = std::max(maxY, f.y);
    }
    using M = IntegerMath;
    // The lower sides round down and the upper sides up, so that the box encloses fractional
    // corners and may be used to reject early. An x range of 1.6 to 3.4 becomes 1 to 4; rounding
    // to the nearest would give 2 to 3 and cut the polygon.
    boundingBox_ = AxisBox(M::floorSaturating(minX), M::floorSaturating(minY), M::ceilSaturating(maxX),
                           M::ceilSaturating(maxY));
    boundingOctagon_ = RealPoint::boundingOctagonOf(floatCorners_);
}

// ---------------------------------------------------------------------------
// Corners and border

int SimplePolygonShape::clampIndex(int i, const char* operation) const {
    // A bad index gives a warning and the nearest valid one: with 4 corners, 7 becomes 3 and -2
    // becomes 0. The result is -1 only for a polygon without corners, and callers then return a
    // default value.
    int n = cornerCount();
    if (n == 0 || i < 0 || i >= n) warnIndex(operation, i, n);
    return n == 0 ? -1 : std::clamp(i, 0, n - 1);
}

Line SimplePolygonShape::borderLine(int i) const {
    i = clampIndex(i, "border line");
    if (i < 0) return Line();
    const Point& a = corners_[static_cast<std::size_t>(i)];
    // Edge i runs from corner i to the next one, and the last edge closes the outline: with 4
    // corners, edge 3 goes from corner 3 to corner 0.
    const Point& b = corners_[static_cast<std::size_t>(i + 1 == cornerCount() ? 0 : i + 1)];
    if (a.isInteger() && b.isInteger()) return Line(*a.asInteger(), *b.asInteger());
    Diagnostics::line("geometry: border line of a simple polygon through a corner that is not an integer point");
    return Line::fromPoints(a, b);
}

Point SimplePolygonShape::corner(int i) const {
    i = clampIndex(i, "corner");
    return i < 0 ? Point() : corners_[static_cast<std::size_t>(i)];
}

RealPoint SimplePolygonShape::floatCorner(int i) const {
    i = clampIndex(i, "floating corner");
    return i < 0 ? RealPoint() : floatCorners_[static_cast<std::size_t>(i)];
}

int SimplePolygonShape::dimension() const {
    // Goes by the number of corners alone; three or more count as an area even if they lie on one
    // line.
    switch (cornerCount()) {
    case 0: return -1;
    case 1: return 0;
    case 2: return 1;
    default: return 2;
    }
}

bool SimplePolygonShape::isReflexCorner(int i) const {
    int n = cornerCount();
    // An index out of range is simply no reflex corner; unlike the corner getters, this gives no
    // warning.
    if (n < 3 || i < 0 || i >= n) return false;
    // Adding n first keeps the remainder from being negative: with n = 5, the index -1 becomes 4.
    auto at = [&](int k) -> std::size_t { return static_cast<std::size_t>((k + n) % n); };
    const Point& prev = corners_[at(i - 1)];
    const Point& cur = corners_[at(i)];
    const Point& next = corners_[at(i + 1)];
    if (prev.isInteger() && cur.isInteger() && next.isInteger())
        return next.asInteger()->sideOf(*prev.asInteger(), *cur.asInteger()) == LineSide::RIGHT;
    // Counter-clockwise outlines turn left at a convex corner, so a right turn marks a notch. In
    // (0,0), (4,0), (4,4), (2,1), (0,4) the corner (2,1) is reflex. A straight corner is not.
    return next.sideOf(prev, cur) == LineSide::RIGHT;
}

bool SimplePolygonShape::isConvex() const {
    int n = cornerCount();
    if (n <= 2) return true;
    for (int i = 0; i < n; ++i)
        if (isReflexCorner(i)) return false;
    auto edge = [&](int from, int to) {
        return gridCorners_[static_cast<std::size_t>(to)].differenceBy(gridCorners_[static_cast<std::size_t>(from)]);
    };
    IntegerVector closing = edge(n - 1, 0);
    IntegerDirection closingDirection = closing.toDirection();
    double d0 = IntegerDirection::determinant(closingDirection, edge(0, 1).toDirection());
    if (d0 > 0) return true;
    for (int k = 2; k < n; ++k)
        if (IntegerDirection::determinant(closingDirection, edge(k - 1, k).toDirection()) > 0) return false;
    return true;
}

std::optional<ConvexPolygonShapePtr> SimplePolygonShape::convexForm() const {
    // The order matters for cost: a polygon with a notch is turned away before its pieces are
    // asked for. Any number of pieces other than one also gives no convex form.
    if (!isConvex() || pieces().size() != 1) return std::nullopt;
    return pieces().front();
}

SimplePolygonShapePtr SimplePolygonShape::hullPolygon() const {
    if (cornerCount() <= 2) return self();
    std::vector<Point> hull = convexHullOf(corners_);
    // The hull drops notches, repeated and straight corners, so an equal count means that nothing
    // was dropped and the polygon is its own hull.
    if (hull.size() == corners_.size()) return self();
    return fromPolygon(std::span<const Point>(hull));
}

ConvexPolygonShapePtr SimplePolygonShape::convexHull() const {
    SimplePolygonShapePtr hull = hullPolygon();
    std::vector<Line> lines;
    int n = hull->cornerCount();
    lines.reserve(static_cast<std::size_t>(n));
    // The lines follow the hull's corner order, each directed from one corner to the next.
    for (int i = 0; i < n; ++i) lines.push_back(hull->borderLine(i));
    return ConvexPolygonShape::fromBorderLinesSimplified(std::move(lines));
}

SimplePolygonShapePtr SimplePolygonShape::enlarge(double distance) const {
    // Any other distance gives null after a warning, so callers must test the result.
    if (distance == 0.0) return self();
    Diagnostics::line("geometry: a simple polygon cannot be enlarged");
    return nullptr;
}

// ---------------------------------------------------------------------------
// Measures

__int128 SimplePolygonShape::doubleArea() const {
    // Signed, over the rounded corners, and left doubled so that it stays an integer: (0,0),
    // (3,0), (0,1) gives 3 for an area of 1.5.
    __int128 sum = 0;
    std::size_t n = gridCorners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const IntegerPoint& a = gridCorners_[i];
        const IntegerPoint& b = gridCorners_[i + 1 == n ? 0 : i + 1];
        sum += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(a.y) * b.x;
    }
    return sum;
}

double SimplePolygonShape::area() const {
    if (dimension() < 2) return 0.0;
    std::size_t n = floatCorners_.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const RealPoint& prev = floatCorners_[i == 0 ? n - 1 : i - 1];
        const RealPoint& next = floatCorners_[i + 1 == n ? 0 : i + 1];
        // The area formula grouped by corner, from the floating corners. For the square (0,0),
        // (2,0), (2,2), (0,2) the terms are 0, 4, 4 and 0, and half of 8 is 4.
        sum += floatCorners_[i].x * (next.y - prev.y);
    }
    return 0.5 * std::abs(sum);
}

double SimplePolygonShape::borderDistance(const RealPoint&) const {
    Diagnostics::line("geometry: border distance of a simple polygon is not supported");
    return 0.0;
}

double SimplePolygonShape::distance(const RealPoint&) const {
    Diagnostics::line("geometry: distance to a simple polygon is not supported");
    return 0.0;
}

FixedSlopeShapePtr SimplePolygonShape::boundingShape(const BoundingScheme& scheme) const {
    return scheme.boundsOfSimplePolygon(*this);
}

// ---------------------------------------------------------------------------
// Piecewise answers

bool SimplePolygonShape::isOutside(const Point& p) const {
    // The box encloses the whole polygon, so a point beyond it needs no look at the pieces. Within
    // the box, the point is outside only when it is outside every piece.
    if (!p.isInside(boundingBox_)) return true;
    for (const ConvexPolygonShapePtr& piece : pieces())
        if (!piece->isOutside(p)) return false;
    return true;
}

bool SimplePolygonShape::containsInside(const RealPoint& q) const {
    if (q.x < boundingBox_.lowerLeft().x || q.x > boundingBox_.upperRight().x || q.y < boundingBox_.lowerLeft().y ||
        q.y > boundingBox_.upperRight().y)
        return false;
    const auto& all = pieces();
    bool onPieceBorder = false;
    for (const ConvexPolygonShapePtr& piece : all) {
        LineSide side = piece->sideOfPoint(q, 0.0);
        // RIGHT is the inner side of a piece here, so one such answer settles it. ON_LINE leaves
        // the question open, since another piece may still hold the point inside.
        if (side == LineSide::RIGHT) return true;
        if (side == LineSide::ON_LINE) onPieceBorder = true;
    }
    if (!onPieceBorder) return false;
    // On the border of a piece: inside unless on the polygon's own border
    // (a cut between two pieces is interior).
    std::size_t n = floatCorners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const RealPoint& a = floatCorners_[i];
        const RealPoint& b = floatCorners_[i + 1 == n ? 0 : i + 1];
        // Both tests are needed. Take the L shape (0,0), (4,0), (4,2), (2,2), (2,4), (0,4) cut
        // along x = 2: the point (2,1) is on the line of the edge from (2,2) to (2,4) but outside
        // that edge's box, so it counts as interior.
        if (q.sideOf(a, b) == LineSide::ON_LINE && q.isInsideBox(a, b, 0.0)) return false;
    }
    return true;
}

std::optional<RealPoint> SimplePolygonShape::nearestPoint(const RealPoint& q) const {
    return convexpieces::nearestPoint(pieces(), q);
}

bool SimplePolygonShape::overlapsCircle(const Circle& circle) const {
    if (!boundingBox_.overlaps(circle.boundingBox())) return false;
    for (const ConvexPolygonShapePtr& piece : pieces())
        if (piece->overlapsCircle(circle)) return true;
    return false;
}

bool SimplePolygonShape::overlapsBox(const AxisBox& box) const {
    if (!boundingBox_.overlaps(box)) return false;
    for (const ConvexPolygonShapePtr& piece : pieces())
        if (piece->overlapsBox(box)) return true;
    return false;
}

bool SimplePolygonShape::overlapsOctagon(const OctagonBox& octagon) const {
    // Compares octagons rather than boxes, which rejects more: an octagon also cuts off the empty
    // corners of the box.
    if (!boundingOctagon_.overlaps(octagon)) return false;
    for (const ConvexPolygonShapePtr& piece : pieces())
        if (piece->overlapsOctagon(octagon)) return true;
    return false;
}

bool SimplePolygonShape::overlapsLineBounded(const LineBoundedShape& shape) const {
    // An unbounded shape has no box that could rule it out, so isBounded is asked before its
    // bounding box, and such a shape goes straight to the pieces.
    if (shape.isBounded() && !boundingBox_.overlaps(shape.boundingBox())) return false;
    for (const ConvexPolygonShapePtr& piece : pieces())
        if (piece->overlapsLineBounded(shape)) return true;
    return false;
}

bool SimplePolygonShape::overlaps(const Shape& other) const {
    // Two simple polygons must be settled here: handing the question to the other one would lead
    // back to this method with the roles swapped, without end.
    if (const auto* polygon = dynamic_cast<const SimplePolygonShape*>(&other)) {
        if (!boundingBox_.overlaps(polygon->boundingBox_)) return false;
        for (const ConvexPolygonShapePtr& mine : pieces())
            for (const ConvexPolygonShapePtr& theirs : polygon->pieces())
                if (mine->overlaps(*theirs)) return true;
        return false;
    }
    // Overlap is symmetric, so swapping the operands keeps the answer, and the other shape's class
    // chooses the operation.
    return other.overlaps(*this);
}

// ---------------------------------------------------------------------------
// Transformations

template <class F>
std::vector<Point> SimplePolygonShape::mappedCorners(F&& f) const {
    std::vector<Point> moved;
    moved.reserve(corners_.size());
    for (const Point& c : corners_) moved.push_back(f(c));
    return moved;
}

SimplePolygonShapePtr SimplePolygonShape::mirroredAtXAxis(const IntegerPoint& pole) const {
    std::vector<Point> moved = mappedCorners([&](const Point& c) { return c.mirrorAtXAxis(Point(pole)); });
    // Mirroring turns the corners clockwise, so they go through the full construction, which
    // restores the orientation and the start corner.
    return fromPolygon(std::span<const Point>(moved));
}

SimplePolygonShapePtr SimplePolygonShape::mirroredAtYAxis(const IntegerPoint& pole) const {
    std::vector<Point> moved = mappedCorners([&](const Point& c) { return c.mirrorAtYAxis(Point(pole)); });
    return fromPolygon(std::span<const Point>(moved));
}

SimplePolygonShapePtr SimplePolygonShape::rotatedApprox(double angle, const RealPoint& pole) const {
    // Returns before any rounding, so an angle of 0 keeps even corners that are not integer points
    // exactly.
    if (angle == 0.0) return self();
    std::vector<IntegerPoint> moved;
    moved.reserve(corners_.size());
    // The turned corners are rounded to integer points, so the result is approximate and turning
    // back need not restore the polygon.
    for (const RealPoint& c : floatCorners_) moved.push_back(c.rotate(angle, pole).round());
    return fromPolygon(std::span<const IntegerPoint>(moved));
}

SimplePolygonShapePtr SimplePolygonShape::translatedBy(const Vector& v) const {
    if (v.isZero()) return self();
    std::vector<Point> moved = mappedCorners([&](const Point& c) { return c.translateBy(v); });
    if (v.isInteger()) {
        // An integer shift keeps orientation and corner order.
        return SimplePolygonShapePtr(new SimplePolygonShape(Canonical{}, std::move(moved)));
    }
    return fromPolygon(std::span<const Point>(moved));
}

SimplePolygonShapePtr SimplePolygonShape::turned90Degree(int n, const IntegerPoint& pole) const {
    std::vector<Point> moved = mappedCorners([&](const Point& c) { return c.turn90Degree(n, Point(pole)); });
    // A turn keeps the orientation but can change which corner is lowest, so the start is chosen
    // anew. A quarter turn counter-clockwise about (0,0) takes (0,0), (4,0), (0,3) to (0,0),
    // (0,4), (-3,0), and the new list starts at (-3,0).
    return fromPolygon(std::span<const Point>(moved));
}

} // namespace marrowick::geometry
