/*
 * Answers geometric questions about a convex octagon by adding and comparing its eight integer
 * bounds on x, y, x - y and x + y. Intersecting and enlarging end in normalize(), which tightens
 * the bounds against each other; corners, area, dimension and the orthogonal test read the bounds
 * as stored and so rely on tight ones. Border lines are numbered 0 to 7 counter-clockwise from the
 * bottom, and the switches share that numbering. A question about another shape of unknown type is
 * passed to that shape with this octagon as argument, so the second call knows both types; boxes
 * are first turned into octagons. Fractional shifts and line-bounded shapes leave the eight-bound
 * form.
 */
#include "router/geometry/OctagonBox.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/BoundingScheme.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace marrowick::geometry {

namespace {

using M = IntegerMath;
using I64 = std::int64_t;

// Corners, border lines and border comparisons throw on a bad index, while the two side tests
// report it and answer ON_LINE.
void checkBorderIndex(int i) {
    if (i < 0 || i > 7) throw std::invalid_argument("octagon border index outside 0..7");
}

// Halves rounded down and up, in integers: a shift floors negative values
// too. Normalising octagons is a hot path of the cell growers; a detour
// through doubles costs a library call per half.
constexpr I64 floorHalf(I64 v) { return v >> 1; }
constexpr I64 ceilHalf(I64 v) { return -((-v) >> 1); }
// The negative cases pin the rounding direction: plain division would truncate -3 / 2 to -1, which
// is wrong for the floor.
static_assert(floorHalf(-3) == -2 && floorHalf(3) == 1 && ceilHalf(-3) == -1 && ceilHalf(3) == 2);

} // namespace

OctagonBox OctagonBox::normalize() const {
    const Bounds b = normalizedBounds(bounds());
    return OctagonBox(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

// Works in 64 bits so that sums and differences of bounds cannot overflow. Example: x and y in
// 0..10, diff in -10..10 and sum in 0..5 is a triangle; maxSum pulls maxX and then maxY down to 5,
// and these in turn narrow diff to -5..5.
OctagonBox::Bounds OctagonBox::normalizedBounds(const Bounds& b) {
    I64 minX = b[0], minY = b[1], maxX = b[2], maxY = b[3];
    I64 minDiff = b[4], maxDiff = b[5], minSum = b[6], maxSum = b[7];
    if (maxX < minX || maxY < minY || maxSum < minSum || minDiff > maxDiff) return emptyBounds();

    // Each bound tightened by the others, using the values already tightened.
    minX = std::max({minX, minSum - maxY, minY + minDiff});
    maxX = std::min({maxX, maxSum - minY, maxY + maxDiff});
    minY = std::max({minY, minX - maxDiff, minSum - maxX});
    maxY = std::min({maxY, maxSum - minX, maxX - minDiff});
    minSum = std::max(minSum, minX + minY);
    maxDiff = std::min(maxDiff, maxX - minY);
    maxSum = std::min(maxSum, maxX + maxY);
    minDiff = std::max(minDiff, minX - maxY);

    // The orthogonal bounds by the corners of the diagonal ones, halves
    // rounded outward.
    maxY = std::min(maxY, ceilHalf(maxSum - minDiff));
    // Where x + y = s meets x - y = d, y is (s - d) / 2, which may be a half. Rounding outward
    // keeps such a corner inside the bounds: minSum 0 and maxDiff 5 meet at y = -2.5, so minY may
    // rise to -3 at most.
    minY = std::max(minY, floorHalf(minSum - maxDiff));
    maxX = std::min(maxX, ceilHalf(maxSum + maxDiff));
    minX = std::max(minX, floorHalf(minSum + minDiff));

    // Ranges that were each in order can still exclude one another, which shows after tightening:
    // x and y in 0..10 with sum in 30..40 raises minX to 20, beyond maxX 10.
    if (maxX < minX || maxY < minY || maxSum < minSum || minDiff > maxDiff) return emptyBounds();
    return {M::wrap(minX), M::wrap(minY), M::wrap(maxX), M::wrap(maxY), M::wrap(minDiff), M::wrap(maxDiff),
            M::wrap(minSum), M::wrap(maxSum)};
}

OctagonBox OctagonBox::enlarged(double distance) const {
    std::int32_t r = M::roundSaturating(distance);
    // A distance that rounds to zero returns the octagon as stored, without normalising it. A
    // negative one shrinks it, and normalize() gives EMPTY once bounds cross.
    if (r == 0) return *this;
    // Moving a diagonal line outward by r changes x - y or x + y by r times sqrt 2, so a distance
    // of 10 moves the diagonal bounds by 14.
    std::int32_t rd = M::roundSaturating(distance * CoordinateLimits::SQRT2);
    return OctagonBox(M::wrapSub(minX_, r), M::wrapSub(minY_, r), M::wrapAdd(maxX_, r), M::wrapAdd(maxY_, r),
                      M::wrapSub(minDiff_, rd), M::wrapAdd(maxDiff_, rd), M::wrapSub(minSum_, rd),
                      M::wrapAdd(maxSum_, rd))
        .normalize();
}

// A shift by (3, 1) moves the x bounds by 3, the y bounds by 1, the diff bounds by 2 and the sum
// bounds by 4. The relations between bounds are unchanged, so a tight octagon needs no new
// normalising.
OctagonBox OctagonBox::translateBy(IntegerVector v) const {
    std::int32_t diff = M::wrapSub(v.x, v.y), sum = M::wrapAdd(v.x, v.y);
    return OctagonBox(M::wrapAdd(minX_, v.x), M::wrapAdd(minY_, v.y), M::wrapAdd(maxX_, v.x), M::wrapAdd(maxY_, v.y),
                      M::wrapAdd(minDiff_, diff), M::wrapAdd(maxDiff_, diff), M::wrapAdd(minSum_, sum),
                      M::wrapAdd(maxSum_, sum));
}

// The strictest of the three lower limits on x at height y. With minX 0, minDiff -5 and minSum 3,
// y = 1 gives max(0, -4, 2) = 2. The height is not checked: outside the octagon the left value may
// exceed the right one.
std::int32_t OctagonBox::leftXAt(std::int32_t y) const {
    return M::wrap(std::max({I64{minX_}, I64{minDiff_} + y, I64{minSum_} - y}));
}

std::int32_t OctagonBox::rightXAt(std::int32_t y) const {
    return M::wrap(std::min({I64{maxX_}, I64{maxSum_} - y, I64{y} + maxDiff_}));
}

std::int32_t OctagonBox::bottomYAt(std::int32_t x) const {
    return M::wrap(std::max({I64{minY_}, I64{minSum_} - x, I64{x} - maxDiff_}));
}

std::int32_t OctagonBox::topYAt(std::int32_t x) const {
    return M::wrap(std::min({I64{maxY_}, I64{x} - minDiff_, I64{maxSum_} - x}));
}

LineSide OctagonBox::sideOfBorderLine(std::int32_t x, std::int32_t y, int i) const {
    I64 excess;
    switch (i) {
    case 0: excess = I64{minY_} - y; break;
    case 1: excess = I64{x} - y - maxDiff_; break;
    case 2: excess = I64{x} - maxX_; break;
    case 3: excess = I64{x} + y - maxSum_; break;
    case 4: excess = I64{y} - maxY_; break;
    case 5: excess = I64{minDiff_} - x + y; break;
    case 6: excess = I64{minX_} - x; break;
    case 7: excess = I64{minSum_} - x - y; break;
    default:
        Diagnostics::line("geometry: octagon border line index outside 0..7");
        return LineSide::ON_LINE;
    }
    // Positive excess is outside and gives RIGHT, the reverse of borderLineSideApprox(), where
    // outside is LEFT. Callers must not mix the two results.
    return excess < 0 ? LineSide::LEFT : excess > 0 ? LineSide::RIGHT : LineSide::ON_LINE;
}

LineSide OctagonBox::borderLineSideApprox(int i, const RealPoint& q, double tolerance) const {
    double value, bound;
    bool upper; // the outer side lies above the bound
    switch (i) {
    case 0: value = q.y, bound = minY_, upper = false; break;
    case 1: value = q.x - q.y, bound = maxDiff_, upper = true; break;
    case 2: value = q.x, bound = maxX_, upper = true; break;
    case 3: value = q.x + q.y, bound = maxSum_, upper = true; break;
    case 4: value = q.y, bound = maxY_, upper = true; break;
    case 5: value = q.x - q.y, bound = minDiff_, upper = false; break;
    case 6: value = q.x, bound = minX_, upper = false; break;
    case 7: value = q.x + q.y, bound = minSum_, upper = false; break;
    default:
        Diagnostics::line("geometry: octagon border line index outside 0..7");
        return LineSide::ON_LINE;
    }
    // With maxX 10 and tolerance 0.5, x = 10.3 counts as on the line and 10.6 as LEFT. For
    // diagonal lines the tolerance applies to x - y or x + y, so measured across the line it is
    // smaller by the factor sqrt 2.
    double outward = upper ? value - bound : bound - value;
    if (outward > tolerance) return LineSide::LEFT;
    if (outward < -tolerance) return LineSide::RIGHT;
    return LineSide::ON_LINE;
}

std::int32_t OctagonBox::cornerX(int i) const {
    checkBorderIndex(i);
    switch (i) {
    case 0: return M::wrapSub(minSum_, minY_);
    case 1: return M::wrapAdd(minY_, maxDiff_);
    case 2:
    case 3: return maxX_;
    case 4: return M::wrapSub(maxSum_, maxY_);
    case 5: return M::wrapAdd(maxY_, minDiff_);
    default: return minX_;
    }
}

// Must keep the numbering of cornerX(), since integerCorner() pairs the two results. The values
// are border points of the octagon if its bounds are tight.
std::int32_t OctagonBox::cornerY(int i) const {
    checkBorderIndex(i);
    switch (i) {
    case 0:
    case 1: return minY_;
    case 2: return M::wrapSub(maxX_, maxDiff_);
    case 3: return M::wrapSub(maxSum_, maxX_);
    case 4:
    case 5: return maxY_;
    case 6: return M::wrapSub(minX_, minDiff_);
    default: return M::wrapSub(minSum_, minX_);
    }
}

IntegerPoint OctagonBox::integerCorner(int i) const { return IntegerPoint(cornerX(i), cornerY(i)); }

std::vector<IntegerPoint> OctagonBox::compassBorderPoints(const IntegerPoint& p, int count) const {
    // A diagonal step changes x + y or x - y by 2, so the room to a diagonal border is halved,
    // rounding down to stay inside. From (2, 4) with maxSum 11 the room is 5, giving t = 2 and the
    // point (4, 6), one short of the bound.
    I64 x = p.x, y = p.y;
    // Steps t along the eight compass directions, counter-clockwise from east.
    const I64 steps[8] = {
        I64{maxX_} - x,
        std::min({I64{maxX_} - x, I64{maxY_} - y, floorHalf(I64{maxSum_} - x - y)}),
        I64{maxY_} - y,
        std::min({x - minX_, I64{maxY_} - y, floorHalf(x - y - minDiff_)}),
        x - minX_,
        std::min({x - minX_, y - minY_, floorHalf(x + y - minSum_)}),
        y - minY_,
        std::min({I64{maxX_} - x, y - minY_, floorHalf(I64{maxDiff_} - x + y)}),
    };
    static constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    struct Candidate {
        double distance;
        IntegerPoint point;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(8);
    for (int k = 0; k < 8; ++k) {
        // No room, or negative room, in a direction yields p itself.
        I64 t = std::max<I64>(steps[k], 0);
        IntegerPoint q(M::wrap(x + dx[k] * t), M::wrap(y + dy[k] * t));
        candidates.push_back({p.distance(q), q});
    }
    // The stable sort keeps equally distant points in compass order from east, so the choice is
    // repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<IntegerPoint> result;
    // At most eight points come back, none for a count of zero or less; points that coincide are
    // not merged.
    int n = std::clamp(count, 0, 8);
    for (int k = 0; k < n; ++k) result.push_back(candidates[static_cast<std::size_t>(k)].point);
    return result;
}

AxisBox OctagonBox::toAxisBox() const { return AxisBox(minX_, minY_, maxX_, maxY_); }

namespace {

// A diagonal border line x - y = d (difference) or x + y = d (sum) through
// a point near the middle of the line's stretch between the axes, so that
// neither defining point leaves the coordinate range: an octagon open to
// one side has a diagonal bound at the limit itself, and a point one step
// beyond it would lie past the limit.
Line diagonalLine(std::int32_t d, bool difference, std::int32_t stepX, std::int32_t stepY) {
    // For d = 7 the halves are 4 and 3, giving (4, -3) for a difference and (4, 3) for a sum.
    // Taking the rest as d - half keeps odd and negative values exactly on the line.
    const std::int32_t half = d / 2;
    const IntegerPoint a = difference ? IntegerPoint(d - half, -half) : IntegerPoint(d - half, half);
    return Line(a, IntegerPoint(a.x + stepX, a.y + stepY));
}

} // namespace

// Directions follow the border counter-clockwise: east along the bottom, up the right side, west
// along the top, down the left. Sides are judged by direction, so reversing a line swaps inside
// and outside. Built from bounds instead of corners, a line exists even where its edge has shrunk
// to a point.
Line OctagonBox::borderLine(int i) const {
    checkBorderIndex(i);
    switch (i) {
    case 0: return Line(IntegerPoint(0, minY_), IntegerPoint(1, minY_));
    case 1: return diagonalLine(maxDiff_, true, 1, 1);
    case 2: return Line(IntegerPoint(maxX_, 0), IntegerPoint(maxX_, 1));
    case 3: return diagonalLine(maxSum_, false, -1, 1);
    case 4: return Line(IntegerPoint(0, maxY_), IntegerPoint(-1, maxY_));
    case 5: return diagonalLine(minDiff_, true, -1, -1);
    case 6: return Line(IntegerPoint(minX_, 0), IntegerPoint(minX_, -1));
    default: return diagonalLine(minSum_, false, 1, -1);
    }
}

Point OctagonBox::corner(int i) const { return integerCorner(i); }

AxisBox OctagonBox::boundingBox() const { return toAxisBox(); }

int OctagonBox::dimension() const { return dimensionOf(bounds()); }

// Expects tight bounds. An area needs width in all four directions; a diagonal segment, for
// instance, has equal diff or equal sum bounds although x and y both vary, and counts as 1.
int OctagonBox::dimensionOf(const Bounds& b) {
    if (isEmptyBounds(b)) return -1;
    if (b[0] < b[2] && b[1] < b[3] && b[4] < b[5] && b[6] < b[7]) return 2;
    if (b[0] == b[2] && b[1] == b[3]) return 0;
    return 1;
}

// The integer bounds cannot hold a fractional shift, so such a vector goes through the
// line-bounded form. A zero vector returns the shape unmoved.
AreaPtr OctagonBox::translateBy(const Vector& v) const {
    if (v.isZero()) return sharedConvex();
    if (const IntegerVector* iv = v.asInteger()) return std::make_shared<const OctagonBox>(translateBy(*iv));
    return toLineBoundedShape()->translateBy(v);
}

double OctagonBox::area() const { return areaOf(bounds()); }

double OctagonBox::areaOf(const Bounds& bounds) {
    // Shoelace formula over the eight corners of a normalised octagon.
    double c = bounds[0], b = bounds[1], f = bounds[2], h = bounds[3], l = bounds[4], e = bounds[5], a = bounds[6],
           g = bounds[7];
    // Each product is a corner's x times the difference of its neighbours' y. Corners 2 and 3
    // share maxX and corners 6 and 7 share minX, so each pair is merged into one term. The
    // triangle with x, y and sum in 0..5 and diff in -5..5 sums to 25, an area of 12.5.
    double sum = (a - b) * (b + c - a) + (b + e) * (f - e - b) + f * (g + h + e - b - 2 * f) +
                 (g - h) * (h + f - g) + (h + l) * (c - l - h) + c * (a + b + l - h - 2 * c);
    return 0.5 * std::abs(sum);
}

FixedSlopeShapePtr OctagonBox::boundingShape(const BoundingScheme& scheme) const {
    return scheme.boundsOfOctagon(*this);
}

ShapePtr OctagonBox::enlargeOctilinear(double distance) const {
    return std::make_shared<const OctagonBox>(enlarged(distance));
}

bool OctagonBox::overlapsBox(const AxisBox& box) const { return overlaps(box.toOctagon()); }

bool OctagonBox::overlaps(const Shape& other) const { return other.overlapsOctagon(*this); }

bool OctagonBox::overlapsCircle(const Circle& circle) const { return circle.overlapsOctagon(*this); }

// Widths in x - y and x + y are sqrt 2 times the real distance, so they are scaled down before
// being compared: a diff range of 14 is about 9.9 wide.
double OctagonBox::maxExtent() const {
    double diagonal = std::max(static_cast<double>(maxDiff_) - minDiff_, static_cast<double>(maxSum_) - minSum_);
    double orthogonal = std::max(static_cast<double>(maxX_) - minX_, static_cast<double>(maxY_) - minY_);
    return std::max(orthogonal, diagonal / CoordinateLimits::SQRT2);
}

// The narrowest of the four widths; in a thin diagonal strip that is a diagonal one, though x and
// y both reach far.
double OctagonBox::minExtent() const {
    double diagonal = std::min(static_cast<double>(maxDiff_) - minDiff_, static_cast<double>(maxSum_) - minSum_);
    double orthogonal = std::min(static_cast<double>(maxX_) - minX_, static_cast<double>(maxY_) - minY_);
    return std::min(orthogonal, diagonal / CoordinateLimits::SQRT2);
}

ConvexOutlinePtr OctagonBox::enlarge(double distance) const {
    return std::make_shared<const OctagonBox>(enlarged(distance));
}

int OctagonBox::borderLineIndex(const Line&) const {
    Diagnostics::line("geometry: border line index is not supported for octagons");
    return -1;
}

ConvexPolygonShapePtr OctagonBox::intersection(const ConvexPolygonShape& other) const {
    return other.intersectionWithOctagon(*this);
}

ConvexPolygonShapePtr OctagonBox::intersectionWithBox(const AxisBox& box) const {
    return std::make_shared<const OctagonBox>(box.toOctagon().intersection(*this));
}

ConvexPolygonShapePtr OctagonBox::intersectionWithOctagon(const OctagonBox& octagon) const {
    return std::make_shared<const OctagonBox>(octagon.intersection(*this));
}

// A line-bounded shape may have borders of other slopes, which eight bounds cannot express.
ConvexPolygonShapePtr OctagonBox::intersectionWithLineBounded(const LineBoundedShape& shape) const {
    return LineBoundedShape::intersectionOf(shape, *this);
}

// Holds if each diagonal bound passes exactly through a corner of the box: x in 0..10 and y in
// 0..20 needs sum 0..30 and diff -20..10. Looser diagonal bounds fail as well, though they cut
// nothing off, so normalise first.
bool OctagonBox::isOrthogonal() const {
    using I = I64;
    return I{minSum_} == I{minX_} + minY_ && I{maxDiff_} == I{maxX_} - minY_ && I{maxSum_} == I{maxX_} + maxY_ &&
           I{minDiff_} == I{minX_} - maxY_;
}

// A box in disguise becomes an AxisBox; EMPTY and octagons with a cut corner are returned as they
// are.
ConvexPolygonShapePtr OctagonBox::simplify() const {
    if (!isEmpty() && isOrthogonal()) return std::make_shared<const AxisBox>(toAxisBox());
    return sharedConvex();
}

LineBoundedShapePtr OctagonBox::toLineBoundedShape() const {
    // EMPTY's bounds are crossed, so its border lines would enclose no region and are not built.
    if (isEmpty()) return LineBoundedShape::EMPTY;
    std::vector<Line> lines;
    lines.reserve(8);
    for (int i = 0; i < 8; ++i) lines.push_back(borderLine(i));
    return LineBoundedShape::normalized(std::move(lines));
}

ConvexPolygonShapePtr OctagonBox::sharedConvex() const { return sharedSelf(*this); }

LineSide OctagonBox::compareBorderLine(const FixedSlopeShape& other, int i) const {
    // The other shape compares from its own side, so the answer is turned round. With maxX 10 here
    // and 12 there, its outward is -2, RIGHT, which becomes LEFT: the other line lies farther out.
    return negate(other.compareBorderLineWithOctagon(*this, i));
}

LineSide OctagonBox::compareBorderLineWithBox(const AxisBox& box, int i) const {
    return compareBorderLineWithOctagon(box.toOctagon(), i);
}

// Line i is parallel in both octagons, so comparing one bound decides. LEFT means o's line is
// farther out, RIGHT farther in.
LineSide OctagonBox::compareBorderLineWithOctagon(const OctagonBox& o, int i) const {
    checkBorderIndex(i);
    // Positive when the argument's line lies farther out.
    I64 outward;
    switch (i) {
    case 0: outward = I64{minY_} - o.minY_; break;
    case 1: outward = I64{o.maxDiff_} - maxDiff_; break;
    case 2: outward = I64{o.maxX_} - maxX_; break;
    case 3: outward = I64{o.maxSum_} - maxSum_; break;
    case 4: outward = I64{o.maxY_} - maxY_; break;
    case 5: outward = I64{minDiff_} - o.minDiff_; break;
    case 6: outward = I64{minX_} - o.minX_; break;
    default: outward = I64{minSum_} - o.minSum_; break;
    }
    return lineSideOfSign(outward);
}

bool OctagonBox::containsShape(const FixedSlopeShape& other) const { return other.isContainedInOctagon(*this); }

bool OctagonBox::isContainedInBox(const AxisBox& box) const { return isContainedInOctagon(box.toOctagon()); }

FixedSlopeShapePtr OctagonBox::unionWith(const FixedSlopeShape& other) const { return other.unionWithOctagon(*this); }

FixedSlopeShapePtr OctagonBox::unionWithBox(const AxisBox& box) const {
    return std::make_shared<const OctagonBox>(box.toOctagon().unionWith(*this));
}

// Gives the smallest octagon around both, including any gap between them. EMPTY is neutral here:
// its minima are at LIMIT and its maxima at -LIMIT, so the other octagon's bounds win as long as
// they stay within that range.
FixedSlopeShapePtr OctagonBox::unionWithOctagon(const OctagonBox& octagon) const {
    return std::make_shared<const OctagonBox>(octagon.unionWith(*this));
}

} // namespace marrowick::geometry
