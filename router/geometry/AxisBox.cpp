/*
 * Does arithmetic on boxes with integer corners and builds the shape interface on top of it.
 * Methods that return a box by value do the work, and most of those that return shared pointers
 * wrap such a value. Operations on two shapes dispatch twice: the box hands itself to the other
 * shape, whose method for a box argument then knows both types. Against an octagon the box is
 * usually turned into an octagon first, and what needs arbitrary lines goes through the
 * line-bounded form.
 */
#include "router/geometry/AxisBox.h"

#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"

#include <cmath>
#include <stdexcept>

namespace marrowick::geometry {

namespace {

using M = IntegerMath;

// The switches on the index use default for 3, so without this check an index such as 7 or -1
// would silently mean the left border.
void checkBorderIndex(int i) {
    if (i < 0 || i > 3) throw std::invalid_argument("axis box border index outside 0..3");
}

double clampToRange(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

std::int32_t clampToRange(std::int32_t v, std::int32_t low, std::int32_t high) {
    return v < low ? low : (v > high ? high : v);
}

// The box of the minima and maxima of two corners.
AxisBox boxOfCorners(IntegerPoint a, IntegerPoint b) {
    // Turning or mirroring changes which corner holds the minima. A counterclockwise quarter turn
    // about the origin takes (1, 2) and (4, 6) to (-2, 1) and (-6, 4), which makes the box (-6, 1)
    // to (-2, 4).
    return AxisBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

AxisBox AxisBox::enlarged(double distance) const {
    // An empty box must stay empty: a large enough distance would otherwise push its crossed
    // bounds past each other into a real box.
    if (distance == 0.0 || isEmpty()) return *this;
    // A distance of 0.4 rounds to 0 and moves nothing. A negative one moves the sides inward and
    // may cross them, which leaves an empty box.
    std::int32_t r = M::roundSaturating(distance);
    return AxisBox(M::wrapSub(ll_.x, r), M::wrapSub(ll_.y, r), M::wrapAdd(ur_.x, r), M::wrapAdd(ur_.y, r));
}

AxisBox AxisBox::enlargeHorizontally(double distance) const {
    if (distance == 0.0 || isEmpty()) return *this;
    std::int32_t r = M::roundSaturating(distance);
    return AxisBox(M::wrapSub(ll_.x, r), ll_.y, M::wrapAdd(ur_.x, r), ur_.y);
}

AxisBox AxisBox::enlargeVertically(double distance) const {
    if (distance == 0.0 || isEmpty()) return *this;
    std::int32_t r = M::roundSaturating(distance);
    return AxisBox(ll_.x, M::wrapSub(ll_.y, r), ur_.x, M::wrapAdd(ur_.y, r));
}

AxisBox AxisBox::shrinkBy(std::int32_t d) const {
    auto shrink = [d](std::int32_t low, std::int32_t high) {
        std::int64_t lo = low, hi = high;
        // Each axis is treated on its own. With d = 3 the range 0..10 becomes 3..7, while 0..5 is
        // shorter than 6 and collapses to 2..2, as the halving drops the fraction.
        if (hi - lo < 2 * static_cast<std::int64_t>(d)) {
            std::int64_t middle = (lo + hi) / 2;
            return std::pair{M::wrap(middle), M::wrap(middle)};
        }
        return std::pair{M::wrap(lo + d), M::wrap(hi - d)};
    };
    auto [x1, x2] = shrink(ll_.x, ur_.x);
    auto [y1, y2] = shrink(ll_.y, ur_.y);
    return AxisBox(x1, y1, x2, y2);
}

// Unlike an intersection, a box outside the argument does not become EMPTY but collapses onto the
// nearest border: the range 0..3 clamped into 5..9 gives 5..5.
AxisBox AxisBox::clampedInto(const AxisBox& o) const {
    return AxisBox(clampToRange(ll_.x, o.ll_.x, o.ur_.x), clampToRange(ll_.y, o.ll_.y, o.ur_.y),
                   clampToRange(ur_.x, o.ll_.x, o.ur_.x), clampToRange(ur_.y, o.ll_.y, o.ur_.y));
}

AxisBox AxisBox::translateBy(IntegerVector v) const { return AxisBox(ll_.translateBy(v), ur_.translateBy(v)); }

double AxisBox::weightedDistance(const AxisBox& o, double xFactor, double yFactor) const {
    return weightedDistanceOf({ll_.x, ll_.y, ur_.x, ur_.y}, {o.ll_.x, o.ll_.y, o.ur_.x, o.ur_.y}, xFactor, yFactor);
}

double AxisBox::weightedDistanceOf(const Bounds& a, const Bounds& b, double xFactor, double yFactor) {
    // A gap is negative where the ranges overlap. Ranges 0..2 and 5..6 in x, 0..2 and 6..8 in y,
    // give gaps 3 and 4; with factors 1 and 2 the distance is sqrt(9 + 64), about 8.54.
    double gx = static_cast<double>(std::max(a[0], b[0])) - std::min(a[2], b[2]);
    double gy = static_cast<double>(std::max(a[1], b[1])) - std::min(a[3], b[3]);
    // With overlap on one axis the nearest points face each other along the other axis, so only
    // that gap counts; max gives 0 when both overlap.
    if (gx <= 0.0) return std::max(0.0, gy * yFactor);
    if (gy <= 0.0) return std::max(0.0, gx * xFactor);
    return std::sqrt(gx * xFactor * gx * xFactor + gy * yFactor * gy * yFactor);
}

RealPoint AxisBox::nearestPointTo(const RealPoint& q) const {
    return {clampToRange(q.x, static_cast<double>(ll_.x), static_cast<double>(ur_.x)),
            clampToRange(q.y, static_cast<double>(ll_.y), static_cast<double>(ur_.y))};
}

RealPoint AxisBox::centre() const {
    return {(static_cast<double>(ll_.x) + ur_.x) / 2.0, (static_cast<double>(ll_.y) + ur_.y) / 2.0};
}

std::vector<AxisBox> AxisBox::sectionBoxes(double maxSize) const {
    std::int32_t w = width(), h = height();
    if (!(maxSize > 0.0) || w <= 0 || h <= 0 || isEmpty()) return {};
    std::int32_t nx = M::ceilSaturating(w / maxSize), ny = M::ceilSaturating(h / maxSize);
    std::int32_t stepX = M::ceilSaturating(static_cast<double>(w) / nx);
    std::int32_t stepY = M::ceilSaturating(static_cast<double>(h) / ny);
    std::vector<AxisBox> result;
    result.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    for (std::int32_t j = 0; j < ny; ++j) {
        std::int64_t y1 = ll_.y + static_cast<std::int64_t>(j) * stepY;
        // The last row takes the remainder: height 10 with maxSize 4 gives ny = 3 and stepY = 4,
        // hence rows 0..4, 4..8 and 8..10 above the lower bound. The columns work the same way.
        std::int64_t y2 = j + 1 == ny ? ur_.y : y1 + stepY;
        for (std::int32_t i = 0; i < nx; ++i) {
            std::int64_t x1 = ll_.x + static_cast<std::int64_t>(i) * stepX;
            std::int64_t x2 = i + 1 == nx ? ur_.x : x1 + stepX;
            result.emplace_back(M::wrap(x1), M::wrap(y1), M::wrap(x2), M::wrap(y2));
        }
    }
    return result;
}

Line AxisBox::borderLine(int i) const {
    checkBorderIndex(i);
    // The lines run counterclockwise with the box on their left, line i from corner(i) towards the
    // next corner. The 0 and 1 or -1 only set the direction.
    switch (i) {
    case 0: return Line(IntegerPoint(0, ll_.y), IntegerPoint(1, ll_.y));
    case 1: return Line(IntegerPoint(ur_.x, 0), IntegerPoint(ur_.x, 1));
    case 2: return Line(IntegerPoint(0, ur_.y), IntegerPoint(-1, ur_.y));
    default: return Line(IntegerPoint(ll_.x, 0), IntegerPoint(ll_.x, -1));
    }
}

Point AxisBox::corner(int i) const {
    checkBorderIndex(i);
    switch (i) {
    case 0: return ll_;
    case 1: return IntegerPoint(ur_.x, ll_.y);
    case 2: return ur_;
    default: return IntegerPoint(ll_.x, ur_.y);
    }
}

int AxisBox::dimension() const {
    if (isEmpty()) return -1;
    if (ll_ == ur_) return 0;
    if (ll_.x == ur_.x || ll_.y == ur_.y) return 1;
    return 2;
}

std::optional<RealPoint> AxisBox::nearestPoint(const RealPoint& q) const { return nearestPointTo(q); }

AreaPtr AxisBox::translateBy(const Vector& v) const {
    if (v.isZero()) return sharedConvex();
    // An integer vector keeps the corners on the grid, so the result remains a box; any other goes
    // through the line-bounded form.
    if (const IntegerVector* iv = v.asInteger()) return std::make_shared<const AxisBox>(translateBy(*iv));
    return toLineBoundedShape()->translateBy(v);
}

AreaPtr AxisBox::turn90Degree(int n, const IntegerPoint& pole) const {
    return std::make_shared<const AxisBox>(boxOfCorners(ll_.turn90Degree(n, pole), ur_.turn90Degree(n, pole)));
}

AreaPtr AxisBox::mirrorAtXAxis(const IntegerPoint& pole) const {
    return std::make_shared<const AxisBox>(boxOfCorners(ll_.mirrorAtXAxis(pole), ur_.mirrorAtXAxis(pole)));
}

AreaPtr AxisBox::mirrorAtYAxis(const IntegerPoint& pole) const {
    return std::make_shared<const AxisBox>(boxOfCorners(ll_.mirrorAtYAxis(pole), ur_.mirrorAtYAxis(pole)));
}

double AxisBox::area() const { return static_cast<double>(width()) * static_cast<double>(height()); }

double AxisBox::circumference() const {
    return static_cast<double>(2 * (static_cast<std::int64_t>(width()) + height()));
}

FixedSlopeShapePtr AxisBox::boundingShape(const BoundingScheme& scheme) const { return scheme.boundsOfBox(*this); }

ShapePtr AxisBox::enlargeOctilinear(double distance) const {
    if (distance == 0.0) return sharedConvex();
    return std::make_shared<const OctagonBox>(enlargeAsOctagon(distance));
}

bool AxisBox::overlapsOctagon(const OctagonBox& octagon) const { return toOctagon().overlaps(octagon); }

bool AxisBox::overlaps(const Shape& other) const { return other.overlapsBox(*this); }

bool AxisBox::overlapsCircle(const Circle& circle) const { return circle.overlapsBox(*this); }

// 0 for a point inside or on the border. For the box (0, 0) to (4, 4) and the point (7, 8) the
// nearest point is (4, 4), at distance 5.
double AxisBox::distance(const RealPoint& q) const { return nearestPointTo(q).distance(q); }

double AxisBox::maxExtent() const { return std::max(static_cast<double>(width()), static_cast<double>(height())); }

double AxisBox::minExtent() const { return std::min(static_cast<double>(width()), static_cast<double>(height())); }

ConvexOutlinePtr AxisBox::enlarge(double distance) const { return std::make_shared<const AxisBox>(enlarged(distance)); }

int AxisBox::borderLineIndex(const Line&) const {
    Diagnostics::line("geometry: border line index is not supported for axis boxes");
    return -1;
}

std::vector<ConvexPolygonShapePtr> AxisBox::divideIntoSections(double maxSize) const {
    std::vector<ConvexPolygonShapePtr> result;
    for (const AxisBox& section : sectionBoxes(maxSize)) result.push_back(std::make_shared<const AxisBox>(section));
    return result;
}

ConvexPolygonShapePtr AxisBox::intersection(const ConvexPolygonShape& other) const {
    return other.intersectionWithBox(*this);
}

ConvexPolygonShapePtr AxisBox::intersectionWithBox(const AxisBox& box) const {
    return std::make_shared<const AxisBox>(box.intersection(*this));
}

ConvexPolygonShapePtr AxisBox::intersectionWithOctagon(const OctagonBox& octagon) const {
    return std::make_shared<const OctagonBox>(octagon.intersection(toOctagon()));
}

ConvexPolygonShapePtr AxisBox::intersectionWithLineBounded(const LineBoundedShape& shape) const {
    return LineBoundedShape::intersectionOf(shape, *this);
}

ConvexPolygonShapePtr AxisBox::simplify() const { return sharedConvex(); }

LineBoundedShapePtr AxisBox::toLineBoundedShape() const {
    // The crossed bounds of an empty box would give four lines that enclose nothing.
    if (isEmpty()) return LineBoundedShape::EMPTY;
    return std::make_shared<const LineBoundedShape>(
        std::vector<Line>{borderLine(0), borderLine(1), borderLine(2), borderLine(3)});
}

ConvexPolygonShapePtr AxisBox::sharedConvex() const { return sharedSelf(*this); }

LineSide AxisBox::compareBorderLine(const FixedSlopeShape& other, int i) const {
    // The sign describes the argument's line. Swapping the roles makes it describe this box's line
    // instead, so it is negated back.
    return negate(other.compareBorderLineWithBox(*this, i));
}

LineSide AxisBox::compareBorderLineWithBox(const AxisBox& box, int i) const {
    checkBorderIndex(i);
    // Positive when the argument's line lies farther out.
    std::int64_t outward;
    // Outward means smaller coordinates at the bottom and left, so there the operands swap. A
    // right side at 10 against the argument's at 12 gives 2, farther out.
    switch (i) {
    case 0: outward = static_cast<std::int64_t>(ll_.y) - box.ll_.y; break;
    case 1: outward = static_cast<std::int64_t>(box.ur_.x) - ur_.x; break;
    case 2: outward = static_cast<std::int64_t>(box.ur_.y) - ur_.y; break;
    default: outward = static_cast<std::int64_t>(ll_.x) - box.ll_.x; break;
    }
    return lineSideOfSign(outward);
}

// Here i is passed on as an index into the octagon's border lines, without the 0..3 check.
LineSide AxisBox::compareBorderLineWithOctagon(const OctagonBox& octagon, int i) const {
    return toOctagon().compareBorderLineWithOctagon(octagon, i);
}

bool AxisBox::containsShape(const FixedSlopeShape& other) const { return other.isContainedInBox(*this); }

bool AxisBox::isContainedInOctagon(const OctagonBox& octagon) const {
    // An empty box lies in every octagon; answering here avoids building an octagon from crossed
    // bounds.
    return isEmpty() || toOctagon().isContainedInOctagon(octagon);
}

FixedSlopeShapePtr AxisBox::unionWith(const FixedSlopeShape& other) const { return other.unionWithBox(*this); }

// The union is the smallest box around both, so it also covers the gap between separate boxes:
// 0..1 and 5..6 make 0..6.
FixedSlopeShapePtr AxisBox::unionWithBox(const AxisBox& box) const {
    return std::make_shared<const AxisBox>(box.unionWith(*this));
}

FixedSlopeShapePtr AxisBox::unionWithOctagon(const OctagonBox& octagon) const {
    return std::make_shared<const OctagonBox>(octagon.unionWith(toOctagon()));
}

} // namespace marrowick::geometry
