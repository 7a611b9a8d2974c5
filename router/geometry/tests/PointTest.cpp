/*
 * Checks integer, exact and floating points against hand-computed results and against each other.
 * An exact point is a triple (x, y, z) that stands for (x / z, y / z), so many expectations write
 * one point in several scales and demand the same answer. Random tests use fixed seeds and put the
 * seed into the failure trace. Several tests also count warnings, to pin down which operations
 * check the coordinate limit or report input without a direction.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

using namespace marrowick::geometry;

namespace {
// Returns a value from the whole 32-bit range, or else one from -LIMIT to LIMIT with both ends
// included.
std::int32_t randomCoordinate(std::mt19937_64& rng, bool full) {
    if (full) return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
    return static_cast<std::int32_t>(rng() % (2 * CoordinateLimits::LIMIT + 1)) - CoordinateLimits::LIMIT;
}
} // namespace

TEST(IntegerPoint, ExactProjectionOnLine) {
    const Line diagonal(0, 0, 2, 2);
    const Point half = IntegerPoint(1, 0).projectionOnLine(diagonal);
    ASSERT_TRUE(half.isExact());
    // The foot is the scalar product 2 times the direction (2, 2), over the squared length 8,
    // which gives (4/8, 4/8).
    EXPECT_EQ(half.asExact()->x(), BigInteger(4)) << "not reduced";
    EXPECT_EQ(half.asExact()->y(), BigInteger(4));
    EXPECT_EQ(half.asExact()->z(), BigInteger(8));
    // Here the scalar product is 4 and 4 * 2 / 8 = 1 divides evenly, so the result is an integer
    // point.
    EXPECT_EQ(IntegerPoint(2, 0).projectionOnLine(diagonal), Point(IntegerPoint(1, 1)));
    EXPECT_TRUE(IntegerPoint(2, 0).projectionOnLine(Line(3, 3, 3, 3)).isInfinite()) << "a degenerate line";
    // The exact form projects to the same point, and onto the line.
    const Point fromExact = ExactPoint(BigInteger(3), BigInteger(0), BigInteger(3)).projectionOnLine(diagonal);
    EXPECT_EQ(fromExact, half);
    EXPECT_EQ(Point(ExactPoint(BigInteger(4), BigInteger(0), BigInteger(2))).projectionOnLine(diagonal),
              Point(IntegerPoint(1, 1)));
}

TEST(IntegerPoint, OctilinearCorner) {
    struct Case {
        IntegerPoint to;
        bool right;
        std::optional<IntegerPoint> corner;
    };
    // The way consists of an axis-parallel and a 45-degree part. To (10, 4) the right-hand corner
    // goes 6 straight and then 4 diagonally, the left-hand one 4 diagonally and then 6 straight.
    // Targets already reached by one such segment have no corner.
    const Case cases[] = {
        {{10, 4}, true, IntegerPoint(6, 0)},    {{10, 4}, false, IntegerPoint(4, 4)},
        {{10, 10}, true, std::nullopt},         {{0, 5}, true, std::nullopt},
        {{-2, 5}, true, IntegerPoint(0, 3)},    {{-2, 5}, false, IntegerPoint(-2, 2)},
        {{-10, -4}, true, IntegerPoint(-6, 0)}, {{-10, -4}, false, IntegerPoint(-4, -4)},
        {{4, -10}, true, IntegerPoint(0, -6)},  {{4, -10}, false, IntegerPoint(4, -4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntegerPoint(0, 0).octilinearCorner(c.to, c.right), c.corner) << c.to.toString() << c.right;

    // Every corner joins one 45-degree and one axis-parallel segment and lies
    // on the requested side of the straight line.
    const std::uint64_t seed = 11;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        // A quarter of the limit bounds each coordinate, so the differences taken below stay
        // within half the limit.
        const IntegerPoint from(randomCoordinate(rng, false) / 4, randomCoordinate(rng, false) / 4);
        const IntegerPoint to(randomCoordinate(rng, false) / 4, randomCoordinate(rng, false) / 4);
        for (bool right : {true, false}) {
            auto corner = from.octilinearCorner(to, right);
            if (!corner) continue;
            const IntegerVector first = corner->differenceBy(from), second = to.differenceBy(*corner);
            EXPECT_TRUE(first.isOctilinear() && second.isOctilinear());
            // Both parts are octilinear, so unequal flags mean that one is diagonal and the other
            // axis-parallel.
            EXPECT_NE(first.isDiagonal(), second.isDiagonal());
            EXPECT_EQ(corner->sideOf(from, to), right ? LineSide::RIGHT : LineSide::LEFT);
        }
    }
}

TEST(IntegerPoint, OrthogonalCornerAndProjections) {
    EXPECT_EQ(IntegerPoint(0, 0).orthogonalCorner({5, 3}, true), IntegerPoint(5, 0));
    EXPECT_EQ(IntegerPoint(0, 0).orthogonalCorner({5, 3}, false), IntegerPoint(0, 3));
    // Seen along the direction (5, -3), the right-hand side is below, so the corner is (0, -3) and
    // not (5, 0).
    EXPECT_EQ(IntegerPoint(0, 0).orthogonalCorner({5, -3}, true), IntegerPoint(0, -3));
    EXPECT_EQ(IntegerPoint(0, 0).orthogonalCorner({5, 0}, true), std::nullopt);
    // The projection drops the smaller offset: (7, 2) is nearer to the horizontal line than to the
    // vertical one.
    EXPECT_EQ(IntegerPoint(7, 2).orthogonalProjection({0, 0}), IntegerPoint(7, 0));
    EXPECT_EQ(IntegerPoint(2, 7).orthogonalProjection({0, 0}), IntegerPoint(0, 7));

    struct Case {
        IntegerPoint p, projection;
    };
    // The nearest of the horizontal, vertical and diagonal lines wins. The point (10, 9) belongs
    // to the diagonal, where the true foot (9.5, 9.5) is no integer point and (9, 9) is expected.
    const Case cases[] = {{{10, 1}, {10, 0}}, {{1, 10}, {0, 10}}, {{10, 9}, {9, 9}}, {{-10, 9}, {-9, 9}},
                          {{5, 5}, {5, 5}}};
    for (const Case& c : cases) EXPECT_EQ(c.p.octilinearProjection({0, 0}), c.projection) << c.p.toString();
}

TEST(Point, OrderEqualityAndKinds) {
    // The order goes by x first, so (0, 5) comes before (1, -9), and by y only where x is equal.
    EXPECT_LT(Point(IntegerPoint(0, 5)).compareTo(IntegerPoint(1, -9)), 0);
    EXPECT_LT(Point(IntegerPoint(1, -9)).compareTo(IntegerPoint(1, 0)), 0);
    const Point third = ExactPoint(BigInteger(1), BigInteger(2), BigInteger(3));
    EXPECT_EQ(third, Point(ExactPoint(BigInteger(2), BigInteger(4), BigInteger(6))));
    // Equal points must have equal hashes, so the hash cannot depend on the scale of the triple.
    EXPECT_EQ(third.hash(), Point(ExactPoint(BigInteger(2), BigInteger(4), BigInteger(6))).hash());
    EXPECT_NE(Point(IntegerPoint(1, 1)), Point(ExactPoint(BigInteger(1), BigInteger(1), BigInteger(1))))
        << "points of different kinds are never equal";
    // Ordering works across kinds by value, here 1 against 1/3, although equality does not.
    EXPECT_GT(Point(IntegerPoint(1, 0)).compareTo(third), 0);
    EXPECT_LT(third.compareTo(IntegerPoint(1, 0)), 0);
    EXPECT_EQ(third.compareX(ExactPoint(BigInteger(2), BigInteger(0), BigInteger(6))), 0);
    // A negative denominator is rejected. Zero is accepted and stands for a point at infinity,
    // which becomes the largest finite float in both coordinates.
    EXPECT_THROW(ExactPoint(BigInteger(1), BigInteger(1), BigInteger(-1)), std::invalid_argument);
    const RealPoint infinite = ExactPoint(BigInteger(1), BigInteger(1), BigInteger(0)).toFloat();
    EXPECT_EQ(infinite, RealPoint(3.4028234663852886e38, 3.4028234663852886e38));
}

TEST(Point, MirrorTurnAndTranslate) {
    const IntegerPoint p(3, 4);
    // The mirror axis passes through the given point: y = 4 at the height 1 becomes 2 * 1 - 4 =
    // -2.
    EXPECT_EQ(p.mirrorAtXAxis(IntegerPoint(0, 1)), IntegerPoint(3, -2));
    EXPECT_EQ(p.mirrorAtYAxis(IntegerPoint(1, 0)), IntegerPoint(-1, 4));
    // The offset (2, 3) from the centre turns counterclockwise into (-3, 2), which gives (-2, 3).
    // Three turns the other way end at the same place.
    EXPECT_EQ(p.turn90Degree(1, IntegerPoint(1, 1)), IntegerPoint(-2, 3));
    EXPECT_EQ(p.turn90Degree(-3, IntegerPoint(1, 1)), IntegerPoint(-2, 3));
    // The exact forms agree with the integer ones.
    const Point exact = ExactPoint(BigInteger(6), BigInteger(8), BigInteger(2));
    EXPECT_EQ(exact.turn90Degree(1, IntegerPoint(1, 1)).toFloat(), RealPoint(-2, 3));
    EXPECT_EQ(exact.mirrorAtXAxis(IntegerPoint(0, 1)).toFloat(), RealPoint(3, -2));
    EXPECT_EQ(exact.translateBy(Vector(IntegerVector(1, 1))).toFloat(), RealPoint(4, 5));
    EXPECT_EQ(Point(p).translateBy(ExactVector(BigInteger(1), BigInteger(1), BigInteger(2))).toFloat(),
              RealPoint(3.5, 4.5));
}

TEST(Point, SideTestsAgreeBetweenIntegerAndExactForms) {
    const std::uint64_t seed = 12;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        const bool full = i % 2 == 1; // coordinates beyond the limit too
        // Built with unchecked because the full-range rounds go beyond the coordinate limit.
        const IntegerPoint a = IntegerPoint::unchecked(randomCoordinate(rng, full), randomCoordinate(rng, full));
        const IntegerPoint b = IntegerPoint::unchecked(randomCoordinate(rng, full), randomCoordinate(rng, full));
        IntegerPoint p = IntegerPoint::unchecked(randomCoordinate(rng, full), randomCoordinate(rng, full));
        if (i % 4 == 0) p = IntegerPoint::unchecked(a.x, b.y); // often collinear for axis-parallel lines
        // A positive scale from 1 to 1000 writes p as an unreduced triple. It must not change the
        // side.
        const BigInteger scale(1 + static_cast<std::int64_t>(rng() % 1000));
        const ExactPoint exact(BigInteger(p.x) * scale, BigInteger(p.y) * scale, scale);
        const LineSide fast = p.sideOf(a, b);
        ASSERT_EQ(exact.sideOf(a, b), fast);
        ASSERT_EQ(Point(exact).sideOf(Point(ExactPoint(a)), Point(b)), fast);
        // The orientation from big products.
        const BigInteger cross = (BigInteger(b.x) - a.x) * (BigInteger(p.y) - a.y) -
                                 (BigInteger(b.y) - a.y) * (BigInteger(p.x) - a.x);
        // Full-range differences need 33 bits and their products can exceed a signed 64-bit
        // integer, so the reference value is computed with BigInteger.
        ASSERT_EQ(fast, lineSideOfSign(cross.signum()));
    }
}

TEST(Point, BoundsOfExactPointsContainThePoint) {
    const Point p = ExactPoint(BigInteger(-7), BigInteger(5), BigInteger(2)); // (-3.5, 2.5)
    const AxisBox box = p.boundingBox();
    // The lower corner is rounded down and the upper one up, so (-3.5, 2.5) lies in the box from
    // (-4, 2) to (-3, 3).
    EXPECT_EQ(box.lowerLeft(), IntegerPoint(-4, 2));
    EXPECT_EQ(box.upperRight(), IntegerPoint(-3, 3));
    EXPECT_TRUE(p.isInside(box));
    EXPECT_FALSE(p.isInside(AxisBox(-3, 2, 0, 3)));
    const OctagonBox octagon = p.boundingOctagon();
    // The diagonals come from the exact values, not from the rounded box: x - y = -12 / 2 = -6 and
    // x + y = -2 / 2 = -1 are whole, so each range is a single value.
    EXPECT_EQ(octagon, OctagonBox(-4, 2, -3, 3, -6, -6, -1, -1));
    EXPECT_EQ(IntegerPoint(2, 3).boundingOctagon(), OctagonBox(2, 3, 2, 3, -1, -1, 5, 5));
    EXPECT_TRUE(IntegerPoint(2, 3).isInside(AxisBox(2, 3, 2, 3)));
}

TEST(RealPoint, Rounding) {
    // Halves round upward, so -2.5 becomes -2, while truncation goes towards zero on both sides.
    EXPECT_EQ(RealPoint(2.5, -2.5).round(), IntegerPoint(3, -2));
    EXPECT_EQ(RealPoint(2.7, -2.7).truncate(), IntegerPoint(2, -2));
    // NaN becomes 0 and a value that is too large saturates at the 32-bit maximum.
    EXPECT_EQ(RealPoint(std::nan(""), 1e20).truncate(), IntegerPoint::unchecked(0, 2147483647));
    // Rounds towards the left side of the line's direction. Along the x axis that moves y up, and
    // x, which has no side to go to, goes to the nearest integer. To the right y moves down.
    EXPECT_EQ(RealPoint(2.3, 2.3).roundToLeft(Line(0, 0, 1, 0)), IntegerPoint(2, 3));
    EXPECT_EQ(RealPoint(2.3, 2.3).roundToRight(Line(0, 0, 1, 0)), IntegerPoint(2, 2));
    // Left of (1, 1) means x down and y up. Right of the opposite direction is the same side, so
    // the next line expects the same point.
    EXPECT_EQ(RealPoint(2.3, 2.7).roundToLeft(Line(0, 0, 1, 1)), IntegerPoint(2, 3));
    EXPECT_EQ(RealPoint(2.3, 2.7).roundToRight(Line(0, 0, -1, -1)), IntegerPoint(2, 3));
    EXPECT_EQ(RealPoint(-1.5, 1.5).boundingBox().lowerLeft(), IntegerPoint(-2, 1));
    DiagnosticsCapture capture;
    EXPECT_EQ(RealPoint(4e7, 0).round(), IntegerPoint::unchecked(40000000, 0));
    EXPECT_EQ(capture.count(), 1u) << "rounding checks the coordinate limit";
}

TEST(RealPoint, Measures) {
    const RealPoint p(3, 4);
    EXPECT_EQ(p.length(), 5.0);
    EXPECT_EQ(p.turn90Degree(-1), p.turn90Degree(3));
    EXPECT_EQ(p.turn90Degree(1), RealPoint(-4, 3));
    EXPECT_EQ(p.turn90DegreeAround(2, RealPoint(1, 1)), RealPoint(-1, -2));
    EXPECT_EQ(p.changeLength(10), RealPoint(6, 8));
    // A zero vector has no direction to stretch and comes back unchanged.
    EXPECT_EQ(RealPoint::ZERO.changeLength(10), RealPoint::ZERO);
    // The weights scale the offsets before the length is taken: 3 * 2 = 6 and 4 * 1 = 4.
    EXPECT_EQ(p.weightedDistance(RealPoint(0, 0), 2, 1), std::sqrt(36.0 + 16.0));
    // The product is taken of the vectors from p to the two arguments, here (1, 0) and (0, 1).
    EXPECT_EQ(p.scalarProduct(RealPoint(4, 4), RealPoint(3, 5)), 0.0);
    EXPECT_EQ(p.sideOf(RealPoint(0, 0), RealPoint(1, 0)), LineSide::LEFT);
    const RealPoint rotated = RealPoint(1, 0).rotate(std::numbers::pi / 2, RealPoint(0, 0));
    // Pi has no exact double, so the rotated coordinates need a tolerance. The turn by 0.0 below
    // must be exact.
    EXPECT_NEAR(rotated.x, 0.0, 1e-15);
    EXPECT_NEAR(rotated.y, 1.0, 1e-15);
    EXPECT_EQ(p.rotate(0.0, RealPoint(9, 9)), p);
    const RealPoint towards = RealPoint(0, 0).pointTowards(RealPoint(0, 10), 4);
    EXPECT_EQ(towards, RealPoint(0, 4));
    DiagnosticsCapture capture;
    // Without a direction the point itself is returned, with one warning.
    EXPECT_EQ(p.pointTowards(p, 1.0), p);
    EXPECT_EQ(capture.count(), 1u);
    // The tolerance widens the box on each side and includes its edge: 4 + 1 = 5 is inside and 5.5
    // is not.
    EXPECT_TRUE(RealPoint(5, 5).isInsideBox(RealPoint(0, 0), RealPoint(4, 4), 1.0));
    EXPECT_FALSE(RealPoint(5.5, 5).isInsideBox(RealPoint(0, 0), RealPoint(4, 4), 1.0));
}

TEST(RealPoint, CircumcircleAndTangents) {
    // The centre is (2, 1) with the radius sqrt(5), so (2, 1.5) below is well inside the circle.
    const RealPoint c = RealPoint(0, 0).circumcentre(RealPoint(1, 3), RealPoint(4, 2));
    EXPECT_NEAR(c.distance(RealPoint(0, 0)), c.distance(RealPoint(1, 3)), 1e-12);
    EXPECT_NEAR(c.distance(RealPoint(0, 0)), c.distance(RealPoint(4, 2)), 1e-12);
    EXPECT_TRUE(RealPoint(2, 1.5).isInsideCircumcircle(RealPoint(0, 0), RealPoint(1, 3), RealPoint(4, 2)));
    EXPECT_FALSE(RealPoint(10, 10).isInsideCircumcircle(RealPoint(0, 0), RealPoint(1, 3), RealPoint(4, 2)));

    const RealPoint outside(10, 0), centre(0, 0);
    auto points = outside.tangentPoints(centre, 5);
    ASSERT_TRUE(points);
    for (const RealPoint& t : *points) {
        EXPECT_NEAR(t.distance(centre), 5.0, 1e-12);
        // The centre is the origin, so t is also the radius vector, and it must be perpendicular
        // to the tangent.
        EXPECT_NEAR(t.difference(outside).x * t.x + t.difference(outside).y * t.y, 0.0, 1e-9) << "a right angle";
    }
    const RealPoint left = *outside.leftTangentPoint(centre, 5);
    const RealPoint right = *outside.rightTangentPoint(centre, 5);
    // Left and right name the side on which the centre lies, looking from the point to the tangent
    // point. The left one is therefore (2.5, 4.33), above the x axis.
    EXPECT_EQ(centre.sideOf(outside, left), LineSide::LEFT);
    EXPECT_EQ(centre.sideOf(outside, right), LineSide::RIGHT);
    // Tangent points exist only for a point strictly outside the circle, so on or inside it the
    // optional is empty.
    EXPECT_FALSE(RealPoint(5, 0).tangentPoints(centre, 5)) << "a point on the circle";
    EXPECT_FALSE(RealPoint(1, 1).leftTangentPoint(centre, 5));
}

TEST(RealPoint, BoundingOctagonOfPoints) {
    const RealPoint points[] = {{0.5, 0.5}, {2.5, -1.5}};
    // Both points have the sum 1, so that range is a single value. The differences are 0 and 4,
    // while x from 0.5 to 2.5 widens to 0..3 and y from -1.5 to 0.5 to -2..1.
    EXPECT_EQ(RealPoint::boundingOctagonOf(points), OctagonBox(0, -2, 3, 1, 0, 4, 1, 1));
    // Without points each minimum stays at the largest integer and each maximum at the smallest,
    // so the bounds are crossed.
    const OctagonBox none = RealPoint::boundingOctagonOf({});
    EXPECT_EQ(none, OctagonBox(2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647,
                               -2147483647 - 1, 2147483647, -2147483647 - 1));
}

TEST(Point, BoundsOfRandomExactPointsAreTight) {
    const std::uint64_t seed = 13;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 5000; ++i) {
        const std::int64_t z = 1 + static_cast<std::int64_t>(rng() % 1000);
        const std::int64_t x = static_cast<std::int64_t>(rng() % 200001) - 100000;
        const std::int64_t y = static_cast<std::int64_t>(rng() % 200001) - 100000;
        const ExactPoint p{BigInteger(x), BigInteger(y), BigInteger(z)};
        const AxisBox box = p.boundingBox();
        const OctagonBox octagon = p.boundingOctagon();
        // Integer division truncates towards zero, so floor corrects negative values with a
        // remainder and ceil positive ones: -7 / 2 gives -3 and then -4, 7 / 2 gives 3 and then 4.
        // Both need b > 0, which z fulfils.
        auto floorDiv = [](std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); };
        auto ceilDiv = [](std::int64_t a, std::int64_t b) { return a / b + (a % b != 0 && a > 0 ? 1 : 0); };
        ASSERT_EQ(box.lowerLeft(), IntegerPoint(floorDiv(x, z), floorDiv(y, z)));
        ASSERT_EQ(box.upperRight(), IntegerPoint(ceilDiv(x, z), ceilDiv(y, z)));
        ASSERT_TRUE(Point(p).isInside(box));
        // Tight diagonals round (x - y) / z and (x + y) / z once. Taking them from the rounded box
        // corners could make them too wide.
        ASSERT_EQ(octagon, OctagonBox(floorDiv(x, z), floorDiv(y, z), ceilDiv(x, z), ceilDiv(y, z), floorDiv(x - y, z),
                                      ceilDiv(x - y, z), floorDiv(x + y, z), ceilDiv(x + y, z)));
    }
}
