/*
 * Checks the geometry of Line and RealLine against hand-worked values and, for intersections,
 * against a slow reference computed in big integers. The reference returns a homogeneous point (x,
 * y, z) meaning (x/z, y/z), with z = 0 for parallel lines; the randomized test feeds the same two
 * lines to it and to Line::intersection and compares the results. The fixed cases pin down sign
 * conventions, rounding, and what comes back when there is no answer. Where a call is expected to
 * report a problem, a DiagnosticsCapture is created before it.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"
#include "router/geometry/RealLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace marrowick::geometry;

namespace {

// The meeting point by Cramer's rule in big integers, without fast paths.
ExactPoint exactIntersection(const Line& l1, const Line& l2) {
    // With directions u and w and the cross products d1 and d2 of the end points, the common
    // denominator is z = wx * uy - wy * ux. For (0, 0)-(2, 1) and (0, 1)-(1, 0), d1 = 0 and d2 =
    // -1 give x = 2, y = 1, z = 3, so the crossing is (2/3, 1/3).
    const BigInteger ux(l1.dx()), uy(l1.dy()), wx(l2.dx()), wy(l2.dy());
    const BigInteger d1 = BigInteger(l1.a().x) * l1.b().y - BigInteger(l1.a().y) * l1.b().x;
    const BigInteger d2 = BigInteger(l2.a().x) * l2.b().y - BigInteger(l2.a().y) * l2.b().x;
    BigInteger z = wx * uy - wy * ux, x = d1 * wx - d2 * ux, y = d1 * wy - d2 * uy;
    // Negating all three keeps the point and makes z non-negative. Nothing is divided out, so a
    // grid crossing may return with z above 1, and callers must test divisibility by z instead of
    // z == 1.
    if (z.signum() < 0) {
        z = -z;
        x = -x;
        y = -y;
    }
    return {x, y, z};
}

// Draws from -range to range, both included: range 1000 gives a remainder of 0 to 2000, less 1000.
// The sum is widened so that it cannot overflow, but the remainder still has to fit 32 bits, so
// range must not be negative or exceed 1073741823.
std::int32_t coordinate(std::mt19937_64& rng, std::int32_t range) {
    return static_cast<std::int32_t>(rng() % (2 * static_cast<std::uint64_t>(range) + 1)) - range;
}

// Axis-parallel and diagonal steps of differing length and sense, so random pairs also come out
// parallel, as with (1, 0) and (-3, 0). The draws below use rng() % 8, which has to follow the
// number of entries.
const IntegerVector kOctilinear[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-3, 0}, {0, -2}, {-2, -2}, {5, -5}};

} // namespace

TEST(Line, SideOfRealPointWithTolerance) {
    const Line l(0, 0, 10, 0);
    EXPECT_EQ(l.sideOf(RealPoint(5, 1)), LineSide::RIGHT) << "the point lies left of the line";
    EXPECT_EQ(l.sideOf(RealPoint(5, -1)), LineSide::LEFT);
    EXPECT_EQ(l.sideOf(RealPoint(5, 0)), LineSide::ON_LINE);
    // The point is 1 away from the line and its cross product with the line's direction (10, 0) is
    // 10; both are within the tolerance of 15.
    EXPECT_EQ(l.sideOf(RealPoint(5, 1), 15), LineSide::ON_LINE);
    EXPECT_EQ(l.sideOf(IntegerPoint(5, 1)), LineSide::RIGHT);
    // The homogeneous point (1, -1, 3) is (1/3, -1/3), just below the line.
    EXPECT_EQ(l.sideOf(Point(ExactPoint(BigInteger(1), BigInteger(-1), BigInteger(3)))), LineSide::LEFT);
    EXPECT_EQ(Point(IntegerPoint(5, 1)).sideOf(l), LineSide::LEFT) << "the point's own view is the negation";
    // Positive distances belong to the side reported as LEFT, here the points below an eastward
    // line.
    EXPECT_GT(l.signedDistance(RealPoint(5, -2)), 0);
    EXPECT_EQ(l.signedDistance(RealPoint(5, -2)), 2.0);
}

TEST(Line, IntersectionEdgeCases) {
    const Point fast = Line(3, 0, 3, 1).intersection(Line(0, 1, 1, 2));
    EXPECT_EQ(fast, Point(IntegerPoint(3, 4)));
    const Point third = Line(0, 0, 2, 1).intersection(Line(0, 1, 1, 0));
    ASSERT_TRUE(third.isExact());
    EXPECT_EQ(third, Point(ExactPoint(BigInteger(2), BigInteger(1), BigInteger(3))));
    const Point parallel = Line(0, 0, 1, 1).intersection(Line(0, 1, 1, 2));
    EXPECT_TRUE(parallel.isInfinite());
    // The approximate variant has no infinite result: parallel lines yield this finite marker in
    // both coordinates, which a caller has to tell apart from a real crossing.
    EXPECT_EQ(Line(0, 0, 1, 1).intersectionApprox(Line(0, 1, 1, 2)), RealPoint(2147483647.0, 2147483647.0));
    EXPECT_EQ(Line(0, 0, 2, 1).intersectionApprox(Line(0, 1, 1, 0)).x, 2.0 / 3.0);
    // A grid point beyond the limit stays exact.
    DiagnosticsCapture capture;
    const Point far = Line(0, 0, 4, 1).intersection(Line(40000000, 0, 40000000, 7));
    ASSERT_TRUE(far.isExact()) << far.toString();
    // The direction products leave a denominator of 28 here, so z = 1 holds only if the result has
    // been reduced.
    EXPECT_EQ(far.asExact()->z(), BigInteger(1));
    EXPECT_EQ(far.asExact()->x(), BigInteger(40000000));
}

TEST(Line, IntersectionFastPathsEqualTheGeneralPath) {
    const std::uint64_t seed = 41;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    // Half the limit leaves room for c + w, whose two parts may each reach range. Crossings can
    // still lie beyond the limit: x = range meets the diagonal through (-range, range) at y = 3 *
    // range.
    const std::int32_t range = CoordinateLimits::LIMIT / 2;
    DiagnosticsCapture capture; // grid crossings beyond the limit are reported
    for (int i = 0; i < 20000; ++i) {
        const bool octilinear = i % 2 == 0;
        const IntegerPoint a(coordinate(rng, range), coordinate(rng, range));
        const IntegerPoint c(coordinate(rng, range), coordinate(rng, range));
        IntegerVector u, w;
        if (octilinear) {
            u = kOctilinear[rng() % 8];
            w = kOctilinear[rng() % 8];
        } else {
            // A short u against a long w gives slopes that seldom cross on the grid, which
            // exercises the fractional results.
            u = {coordinate(rng, 1000), coordinate(rng, 1000)};
            w = {coordinate(rng, range), coordinate(rng, range)};
        }
        // A zero step would make both end points equal, which defines no line. Only the random
        // branch can draw one, as the table has no zero entry.
        if (u.isZero() || w.isZero()) continue;
        const Line l1(a, a.translateBy(u)), l2(c, c.translateBy(w));
        const ExactPoint expected = exactIntersection(l1, l2);
        const Point p = l1.intersection(l2);
        SCOPED_TRACE(l1.toString() + " with " + l2.toString());
        // Has to come before the remainders below, which would divide by z = 0.
        if (expected.isInfinite()) {
            ASSERT_TRUE(p.isInfinite());
            ASSERT_TRUE(l1.isParallel(l2));
            continue;
        }
        ASSERT_EQ(p.toExact(), expected);
        ASSERT_EQ(l1.sideOf(p), LineSide::ON_LINE);
        ASSERT_EQ(l2.sideOf(p), LineSide::ON_LINE);
        const bool onGrid = (expected.x() % expected.z()).isZero() && (expected.y() % expected.z()).isZero();
        ASSERT_EQ(p.isInteger(), onGrid);
        // Two diagonals are left out because they may meet between grid points: x + y = 1 and x =
        // y cross at (1/2, 1/2).
        if (octilinear && (u.isOrthogonal() || w.isOrthogonal())) {
            ASSERT_TRUE(p.isInteger()) << "an axis-parallel line meets an octilinear one on the grid";
        }
        // The side of the crossing seen from a third line, fast and exact.
        const IntegerPoint e(coordinate(rng, range), coordinate(rng, range));
        // Every third round aims the line at the rounded crossing, so that results on or very near
        // the line occur; a purely random line would hardly ever produce them.
        const Line third = i % 3 == 0 ? Line(p.toFloat().round(), e) : Line(e, e.translateBy(kOctilinear[rng() % 8]));
        ASSERT_EQ(third.sideOfIntersection(l1, l2), third.sideOf(p));
    }
}

// Three lines through one point: a floating filter with tolerance 1 places
// the crossing of the nearly parallel pair far enough off to call it LEFT.
TEST(Line, SideOfIntersectionOfNearlyParallelLinesIsExact) {
    const Line l1(-10976149, 8288420, -10382651, 9557068);
    const Line l2(-10382652, 9557070, -10085904, 10191396);
    const Line third(-4853877, 9309915, 971646, 9697086);
    // Guards the example itself: if the approximation landed within the tolerance, the exact
    // checks below would no longer show a difference. The two direction products are about 3.76e11
    // yet differ by only 2752392, and so small a denominator magnifies rounding errors in the
    // numerators.
    ASSERT_NE(third.sideOf(l1.intersectionApprox(l2), 1.0), LineSide::ON_LINE) << "the floating stand-in is off";
    EXPECT_EQ(third.sideOf(l1.intersection(l2)), LineSide::ON_LINE);
    EXPECT_EQ(third.sideOfIntersection(l1, l2), LineSide::ON_LINE);
}

TEST(Line, TranslateAndParallels) {
    const Line moved = Line(0, 0, 1, 0).translate(10);
    EXPECT_EQ(moved.a(), IntegerPoint(0, 10));
    EXPECT_EQ(moved.b(), IntegerPoint(1, 10));
    const Line diagonal = Line(0, 0, 1, 1).translate(1);
    EXPECT_EQ(diagonal.a(), IntegerPoint(-1, 0));
    EXPECT_EQ(diagonal.b(), IntegerPoint(0, 1));
    const Line west = Line(0, 0, -5, 0).translate(3);
    EXPECT_EQ(west.a(), IntegerPoint(0, -3)) << "left of a westward line is south";
    const Line outward = Line(0, 0, 0, 4).translate(-2.4);
    EXPECT_EQ(outward.a(), IntegerPoint(2, 0));
    EXPECT_TRUE(Line::sameLine(Line(0, 0, 3, 7).translate(0), Line(0, 0, 3, 7)));
}

TEST(Line, EqualityCollinearityAndAngles) {
    EXPECT_TRUE(Line(0, 0, 1, 0).isCollinear(Line(5, 0, 4, 0)));
    EXPECT_FALSE(Line(0, 0, 1, 0) == Line(5, 0, 4, 0)) << "opposite directions";
    EXPECT_TRUE(Line(0, 0, 1, 0) == Line(5, 0, 7, 0));
    EXPECT_FALSE(Line(0, 0, 1, 0) == Line(5, 1, 7, 1));
    EXPECT_TRUE(Line(0, 0, 1, 2).isParallel(Line(5, 5, 3, 1)));
    EXPECT_TRUE(Line(0, 0, 1, 2).isPerpendicular(Line(5, 5, 7, 4)));
    // Lines are ordered by the angle of their direction, counterclockwise from east: 0 degrees
    // comes before 315, and 180 after 90.
    EXPECT_EQ(Line(0, 0, 1, 0).compareTo(Line(0, 0, 1, -1)), -1);
    EXPECT_EQ(Line(0, 0, -1, 0).compareTo(Line(0, 0, 0, 1)), 1);
    EXPECT_EQ(Line(0, 0, 4, 6).direction(), IntegerDirection(2, 3));
    EXPECT_EQ(Line(IntegerPoint(1, 1), Direction(IntegerDirection(2, 2))).b(), IntegerPoint(3, 3));
    EXPECT_EQ(Line(IntegerPoint(1, 1), Direction(IntegerDirection(2, 2))).direction(), IntegerDirection(2, 2))
        << "the given direction becomes the cached one";
    EXPECT_TRUE(Line(0, 0, 1, 1).isDiagonal());
    EXPECT_FALSE(Line(0, 0, 1, 2).isOctilinear());
    EXPECT_DOUBLE_EQ(Line(0, 0, 1, 0).cosAngle(Line(0, 0, 1, 1)), std::sqrt(0.5));
}

TEST(Line, MirrorTurnTranslateAndWarnings) {
    const Line l(0, 0, 2, 1);
    // Mirroring also swaps the ends, since a reflection alone would exchange left and right. The
    // point (0, 1) lies left of l, and its image (0, -1) lies left of the mirrored line.
    const Line mirrored = l.mirrorAtXAxis(IntegerPoint(0, 0));
    EXPECT_EQ(mirrored.a(), IntegerPoint(2, -1));
    EXPECT_EQ(mirrored.b(), IntegerPoint(0, 0));
    EXPECT_EQ(l.mirrorAtYAxis(IntegerPoint(1, 0)).a(), IntegerPoint(0, 1));
    EXPECT_EQ(l.turn90Degree(1, IntegerPoint(0, 0)).b(), IntegerPoint(-1, 2));
    EXPECT_EQ(l.translateBy(Vector(IntegerVector(1, 1))).a(), IntegerPoint(1, 1));
    EXPECT_EQ(l.opposite().a(), IntegerPoint(2, 1));
    DiagnosticsCapture capture;
    const Line rounded = Line::fromPoints(ExactPoint(BigInteger(1), BigInteger(1), BigInteger(2)), IntegerPoint(4, 4));
    EXPECT_EQ(capture.count(), 1u) << "an end that is not an integer point is reported";
    EXPECT_EQ(rounded.a(), IntegerPoint(1, 1));
    // Drops the report from the rounding, so the count of 2 below covers just the horizontal xAt
    // and the vertical yAt, which have no unique answer and return 0.
    capture.clear();
    EXPECT_EQ(Line(0, 0, 5, 0).xAt(3), 0.0);
    EXPECT_EQ(Line(0, 0, 0, 5).yAt(3), 0.0);
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_EQ(Line(0, 0, 2, 4).xAt(2), 1.0);
    EXPECT_EQ(Line(0, 0, 2, 4).yAt(3), 6.0);
}

TEST(Line, ShapeOnOneSide) {
    const AxisBox box(0, 0, 10, 10);
    EXPECT_TRUE(Line(0, 0, 0, 10).hasShapeOnRight(box)) << "corners on the line are allowed";
    EXPECT_FALSE(Line(0, 0, 0, 10).hasShapeOnLeft(box));
    EXPECT_TRUE(Line(0, 10, 0, 0).hasShapeOnLeft(box));
    // A line through the interior fails both tests, so a false answer for one side does not imply
    // the other side.
    EXPECT_FALSE(Line(5, 0, 5, 10).hasShapeOnRight(box));
    EXPECT_FALSE(Line(5, 0, 5, 10).hasShapeOnLeft(box));
}

TEST(Line, PerpendicularDirectionFromAPoint) {
    const Line l(0, 0, 10, 0);
    EXPECT_EQ(l.perpendicularDirectionFrom(IntegerPoint(5, 3))->compareTo(Direction::DIRECTION_SOUTH), 0);
    EXPECT_EQ(l.perpendicularDirectionFrom(IntegerPoint(5, 1))->compareTo(Direction::DIRECTION_SOUTH), 0);
    EXPECT_EQ(l.perpendicularDirectionFrom(IntegerPoint(5, -3))->compareTo(Direction::DIRECTION_NORTH), 0);
    // A point on the line has no direction towards it: Line returns an empty optional, while the
    // point's own method returns a null direction.
    EXPECT_FALSE(l.perpendicularDirectionFrom(IntegerPoint(5, 0)));
    EXPECT_EQ(IntegerPoint(5, 3).perpendicularDirectionTo(l).compareTo(Direction::DIRECTION_SOUTH), 0);
    EXPECT_TRUE(IntegerPoint(5, 0).perpendicularDirectionTo(l).isNull());
    EXPECT_EQ(l.projectionOf(IntegerPoint(5, 3)), Point(IntegerPoint(5, 0)));
}

TEST(RealLine, Operations) {
    const RealLine l(RealPoint(0, 0), RealPoint(3, 0));
    const auto pieces = l.split(3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], RealLine(RealPoint(0, 0), RealPoint(1, 0)));
    EXPECT_EQ(pieces[1], RealLine(RealPoint(1, 0), RealPoint(2, 0)));
    EXPECT_EQ(pieces[2], RealLine(RealPoint(2, 0), RealPoint(3, 0)));
    EXPECT_TRUE(l.split(0).empty());
    EXPECT_EQ(l.split(1).front(), l);
    EXPECT_EQ(*l.intersection(RealLine(RealPoint(1, -1), RealPoint(1, 1))), RealPoint(1, 0));
    EXPECT_FALSE(l.intersection(RealLine(RealPoint(0, 1), RealPoint(1, 1))));
    EXPECT_EQ(l.nearestPoint(RealPoint(2, 5)), RealPoint(2, 0));
    // The foot of the perpendicular, (5, 0), is past the end, so the nearer end is returned.
    // Likewise segmentDistance from (-3, 4) measures to (0, 0) and gives 5, not the 4 to the
    // infinite line.
    EXPECT_EQ(l.nearestPoint(RealPoint(5, 5)), RealPoint(3, 0));
    EXPECT_EQ(l.segmentDistance(RealPoint(-3, 4)), 5.0);
    EXPECT_EQ(l.lineDistance(RealPoint(1, -2)), 2.0);
    EXPECT_EQ(l.shorten(1), RealLine(RealPoint(1, 0), RealPoint(2, 0)));
    // Shortening takes the amount off both ends; when that exceeds the length of 3, the segment
    // collapses to its midpoint and does not turn around.
    EXPECT_EQ(l.shorten(5), RealLine(RealPoint(1.5, 0), RealPoint(1.5, 0)));
    EXPECT_EQ(l.translate(2), RealLine(RealPoint(0, 2), RealPoint(3, 2)));
    // The result is the argument, with its ends swapped if it runs against l.
    EXPECT_EQ(l.alignedLike(RealLine(RealPoint(3, 1), RealPoint(0, 1))), RealLine(RealPoint(0, 1), RealPoint(3, 1)));
    // The argument projects onto x from 1 to 7, and the part beyond l's end at 3 is cut off. With
    // no overlap, as for 4 to 7 below, the result is empty.
    EXPECT_EQ(*l.projectedPart(RealLine(RealPoint(1, 5), RealPoint(7, 9))), RealLine(RealPoint(1, 0), RealPoint(3, 0)));
    EXPECT_EQ(*l.clippedPart(RealLine(RealPoint(-1, 5), RealPoint(2, 5))), RealLine(RealPoint(0, 0), RealPoint(2, 0)));
    EXPECT_FALSE(l.projectedPart(RealLine(RealPoint(4, 5), RealPoint(7, 9))));
    EXPECT_FALSE(RealLine(RealPoint(0, 0), RealPoint(4e7, 0)).clippedPart(RealLine(RealPoint(0, 5), RealPoint(5e7, 5))))
        << "an end beyond the coordinate limit";
}
