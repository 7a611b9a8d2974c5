/*
 * Answers geometric queries about a circle held as an integer centre and an integer radius. Point
 * tests go through one squared floating distance to the centre and compare it with the squared
 * radius, which avoids a root. Overlap tests against straight-edged shapes ask the other shape for
 * its nearest point to the centre. Where straight borders are needed, the bounding octagon stands
 * in, and its bounds are rounded outward. Transformations build new circles: the typed forms
 * compute the value, and the interface forms wrap it in a shared pointer.
 */
#include "router/geometry/Circle.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <cmath>
#include <sstream>

namespace marrowick::geometry {

namespace {

using M = IntegerMath;

constexpr double kPi = 3.141592653589793;

// Keeps the radius non-negative, because the predicates compare squares and would treat -5 like 5,
// while the extents and bounding bounds would come out reversed.
std::int32_t checkedRadius(std::int32_t radius) {
    if (radius >= 0) return radius;
    Diagnostics::line("geometry: negative circle radius made positive");
    return M::wrapNeg(radius);
}

} // namespace

Circle::Circle(IntegerPoint centre, std::int32_t radius) : centre_(centre), radius_(checkedRadius(radius)) {}

double Circle::distanceSquareTo(const RealPoint& p) const { return RealPoint(centre_).distanceSquare(p); }

// The point is converted to floating coordinates first, so the Point predicates below compare
// doubles rather than exact values.
double Circle::distanceSquareTo(const Point& p) const { return distanceSquareTo(p.toFloat()); }

// Computes n tangents and obtains the other 3n by quarter turns about the centre, so the polygon
// has the circle's fourfold symmetry. With radius 1000 and granularity 300, n is 4 and 16 lines
// result. The granularity must not be zero, as it divides the radius.
ConvexPolygonShapePtr Circle::tangentPolygon(int granularity) const {
    int n = radius_ / granularity + 1;
    if (n <= 2) return std::make_shared<const OctagonBox>(boundingOctagon());
    std::vector<Line> lines(static_cast<std::size_t>(4 * n));
    Point pivot(centre_);
    for (int i = 0; i < n; ++i) {
        IntegerVector v;
        if (i == 0) {
            v = IntegerVector(radius_, 0);
        } else {
            // Rounded away from the centre: every line lies on or outside the circle.
            double a = (i * kPi) / (2.0 * n);
            // For radius 1000, n = 4 and i = 1 the angle is 22.5 degrees and v is (383, 924),
            // whose squared length 1000465 is just above 1000000. Rounding to nearest could pull a
            // line inside the circle.
            v = IntegerVector(M::saturatingInt(std::ceil(radius_ * std::sin(a))),
                              M::saturatingInt(std::ceil(radius_ * std::cos(a))));
        }
        IntegerPoint p = v.isZero() ? centre_ : v.addTo(centre_);
        Direction d(v.turn90Degree(1).toDirection());
        Line tangent(p, d);
        // A tangent's direction is a quarter turn ahead of its radius vector, so the computed
        // lines fill the second block of n and the three-quarter turn fills the first.
        lines[static_cast<std::size_t>(n + i)] = tangent;
        lines[static_cast<std::size_t>(2 * n + i)] = tangent.turn90Degree(1, pivot);
        lines[static_cast<std::size_t>(3 * n + i)] = tangent.turn90Degree(2, pivot);
        lines[static_cast<std::size_t>(i)] = tangent.turn90Degree(3, pivot);
    }
    return LineBoundedShape::fromBorderLines(std::move(lines))->simplify();
}

Circle Circle::mirroredAtXAxis(const IntegerPoint& pole) const { return Circle(centre_.mirrorAtXAxis(pole), radius_); }

Circle Circle::mirroredAtYAxis(const IntegerPoint& pole) const { return Circle(centre_.mirrorAtYAxis(pole), radius_); }

// The rotated centre is rounded to integer coordinates, so repeated rotations can accumulate
// error; the radius is unaffected.
Circle Circle::rotatedApprox(double angle, const RealPoint& pole) const {
    return Circle(RealPoint(centre_).rotate(angle, pole).round(), radius_);
}

Circle Circle::turned90Degree(int n, const IntegerPoint& pole) const {
    return Circle(centre_.turn90Degree(n, pole), radius_);
}

Circle Circle::enlarged(double distance) const {
    return Circle(centre_, M::roundSaturating(radius_ + distance));
}

// The radius never drops below 1: shrinking radius 5 by 8 gives -3, which becomes 1. The clamp
// also keeps a negative value from reaching the constructor, which would flip its sign.
Circle Circle::shrunkKeepingCentre(double distance) const {
    std::int32_t r = M::roundSaturating(radius_ - distance);
    return Circle(centre_, r <= 0 ? 1 : r);
}

std::string Circle::toString(const std::locale& locale) const {
    std::ostringstream out;
    out.imbue(locale);
    out << "circle";
    // A centre at the origin is left out, giving for example "circle, radius 5".
    if (!(centre_ == IntegerPoint::ZERO)) out << ", centre " << centre_.toString();
    out << ", radius " << radius_;
    return out.str();
}

std::string Circle::toString() const { return toString(std::locale()); }

AxisBox Circle::boundingBox() const {
    return AxisBox(M::wrapSub(centre_.x, radius_), M::wrapSub(centre_.y, radius_), M::wrapAdd(centre_.x, radius_),
                   M::wrapAdd(centre_.y, radius_));
}

OctagonBox Circle::boundingOctagon() const {
    // The diagonal extent r * sqrt 2 exceeds r by r * (sqrt 2 - 1); every
    // diagonal bound takes that excess rounded up (checked exactly), so that
    // the octagon contains the circle.
    std::int64_t r = radius_;
    // The floating estimate is only a starting point; the two loops below move it to the smallest
    // sufficient integer. For r = 10 it is 5, since 15 * 15 = 225 reaches 200 but 14 * 14 = 196
    // does not.
    std::int64_t excess = static_cast<std::int64_t>(std::ceil(static_cast<double>(r) * 0.41421356237309515));
    // Tests r + e >= r * sqrt 2 in squared integer form. The products come close to 2^63 for the
    // largest radii, hence the 128-bit type.
    auto reaches = [r](std::int64_t e) {
        return static_cast<__int128>(r + e) * (r + e) >= static_cast<__int128>(2) * r * r;
    };
    while (!reaches(excess)) ++excess;
    while (excess > 0 && reaches(excess - 1)) --excess;
    std::int64_t cx = centre_.x, cy = centre_.y;
    std::int64_t lowX = cx - r, highX = cx + r;
    // The last four bounds limit x - y and then x + y. A circle of radius 10 at the origin gets
    // -15 to 15 for both.
    return OctagonBox(M::wrap(lowX), M::wrap(cy - r), M::wrap(highX), M::wrap(cy + r), M::wrap(lowX - excess - cy),
                      M::wrap(highX + excess - cy), M::wrap(lowX - excess + cy), M::wrap(highX + excess + cy));
}

// Includes the border, unlike the Point overload, which is strict. For radius 5 at the origin, (3,
// 4) is inside here but not there.
bool Circle::containsInside(const RealPoint& q) const {
    double r = radius_;
    return distanceSquareTo(q) <= r * r;
}

bool Circle::contains(const Point& p) const { return !isOutside(p); }

std::vector<RealPoint> Circle::floatCorners() const { return {}; }

ShapePtr Circle::border() const { return sharedCircle(); }

std::vector<ShapePtr> Circle::holes() const { return {}; }

// For an axis box, comparing bounding boxes decides containment exactly. For other regions the
// octagon must fit, so a circle that fits only without the octagon's corners is reported as not
// contained.
bool Circle::isContainedIn(const FixedSlopeShape& region) const {
    if (const auto* box = dynamic_cast<const AxisBox*>(&region)) {
        AxisBox b = boundingBox();
        return box->lowerLeft().x <= b.lowerLeft().x && box->lowerLeft().y <= b.lowerLeft().y &&
               box->upperRight().x >= b.upperRight().x && box->upperRight().y >= b.upperRight().y;
    }
    return region.containsShape(boundingOctagon());
}

AreaPtr Circle::mirrorAtXAxis(const IntegerPoint& pole) const {
    return std::make_shared<const Circle>(mirroredAtXAxis(pole));
}

AreaPtr Circle::mirrorAtYAxis(const IntegerPoint& pole) const {
    return std::make_shared<const Circle>(mirroredAtYAxis(pole));
}

// Always empty, so callers must handle a missing result; overlapsConvex asks the polygon instead.
std::optional<RealPoint> Circle::nearestPoint(const RealPoint&) const {
    Diagnostics::line("geometry: nearest point is not supported for circles");
    return std::nullopt;
}

AreaPtr Circle::rotateApprox(double angle, const RealPoint& pole) const {
    return std::make_shared<const Circle>(rotatedApprox(angle, pole));
}

// The single piece is the octagon hull, so it covers slightly more than the circle.
std::vector<ConvexPolygonShapePtr> Circle::convexPieces() const { return {convexHull()}; }

AreaPtr Circle::translateBy(const Vector& v) const {
    if (v.isZero()) return sharedCircle();
    const IntegerVector* iv = v.asInteger();
    // A non-integer vector cannot keep the centre on integer coordinates; the move is reported and
    // the circle stays where it is.
    if (iv == nullptr) {
        Diagnostics::line("geometry: circle translated by a vector that is not an integer vector");
        return sharedCircle();
    }
    return std::make_shared<const Circle>(iv->addTo(centre_), radius_);
}

AreaPtr Circle::turn90Degree(int n, const IntegerPoint& pole) const {
    return std::make_shared<const Circle>(turned90Degree(n, pole));
}

double Circle::area() const {
    double r = radius_;
    return r * (r * kPi);
}

// Positive on both sides of the border, whereas distance is 0 inside. For radius 10 and a point 4
// from the centre, this gives 6 and distance gives 0.
double Circle::borderDistance(const RealPoint& q) const { return std::abs(std::sqrt(distanceSquareTo(q)) - radius_); }

FixedSlopeShapePtr Circle::boundingShape(const BoundingScheme& scheme) const { return scheme.boundsOfCircle(*this); }

ConvexPolygonShapePtr Circle::convexHull() const { return std::make_shared<const OctagonBox>(boundingOctagon()); }

RealPoint Circle::centreOfGravity() const { return RealPoint(centre_); }

double Circle::circumference() const { return radius_ * 6.283185307179586; }

bool Circle::containsInside(const Point& p) const {
    double r = radius_;
    return distanceSquareTo(p) < r * r;
}

bool Circle::isOnBorder(const Point& p) const {
    double r = radius_;
    return distanceSquareTo(p) == r * r;
}

double Circle::distance(const RealPoint& q) const { return std::max(std::sqrt(distanceSquareTo(q)) - radius_, 0.0); }

ShapePtr Circle::enlargeOctilinear(double distance) const {
    if (distance == 0.0) return sharedCircle();
    return std::make_shared<const Circle>(centre_, M::wrapAdd(radius_, M::roundSaturating(distance)));
}

// Touching circles overlap: radii 3 and 2 with centres 5 apart compare 25 <= 25.
bool Circle::overlapsCircle(const Circle& other) const {
    double reach = M::wrapAdd(radius_, other.radius_);
    return centre_.distanceSquare(other.centre_) <= reach * reach;
}

bool Circle::overlapsBox(const AxisBox& box) const {
    if (box.isEmpty()) return false;
    RealPoint c(centre_);
    return c.distance(box.nearestPointTo(c)) <= radius_;
}

bool Circle::overlapsConvex(const ConvexPolygonShape& shape) const {
    if (shape.isEmpty()) return false;
    RealPoint c(centre_);
    std::optional<RealPoint> nearest = shape.nearestPoint(c);
    // A shape that yields no nearest point counts as not overlapping.
    return nearest && c.distance(*nearest) <= radius_;
}

bool Circle::overlapsOctagon(const OctagonBox& octagon) const { return overlapsConvex(octagon); }

bool Circle::overlapsLineBounded(const LineBoundedShape& shape) const { return overlapsConvex(shape); }

// Double dispatch: the other shape's class picks the test, and this circle arrives there with its
// concrete type.
bool Circle::overlaps(const Shape& other) const { return other.overlapsCircle(*this); }

bool Circle::isOutside(const Point& p) const {
    double r = radius_;
    return distanceSquareTo(p) > r * r;
}

ConvexOutlinePtr Circle::enlarge(double distance) const { return std::make_shared<const Circle>(enlarged(distance)); }

ConvexOutlinePtr Circle::shrinkKeepingCentre(double distance) const {
    return std::make_shared<const Circle>(shrunkKeepingCentre(distance));
}

} // namespace marrowick::geometry
