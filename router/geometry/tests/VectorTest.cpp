/*
 * Tests the vector types in two forms, 32-bit integer components and exact big-integer components
 * over a shared z. Fixed tables pin down the sign conventions, and a seeded random run then
 * compares the integer answers with those of the same vector in exact form. The remaining tests
 * cover directions, quarter turns, angles, sums and length changes. Where a call is expected to
 * print a message, a DiagnosticsCapture counts the lines.
 */
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/Vector.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

using namespace marrowick::geometry;

namespace {
// Stands for the vector (x/z, y/z), so (1, 2, 3) and (2, 4, 6) are the same value.
ExactVector exact(std::int64_t x, std::int64_t y, std::int64_t z) { return {BigInteger(x), BigInteger(y), BigInteger(z)}; }
} // namespace

TEST(Vector, SideAndProjectionTable) {
    struct Case {
        IntegerVector v, w;
        LineSide side;
        SignValue projection;
    };
    // The first extreme case has the cross product 2147483646 * 2147483646 - 2147483645 *
    // 2147483647 = 1. Each product is near 2^62, where a double cannot tell neighbouring integers
    // apart, so a rounded answer could come out as ON_LINE. The smallest 32-bit value is spelled
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {{3, 0}, {1, 0}, LineSide::ON_LINE, SignValue::POSITIVE},
        {{0, 1}, {1, 0}, LineSide::LEFT, SignValue::ZERO},
        {{0, -1}, {1, 0}, LineSide::RIGHT, SignValue::ZERO},
        {{-1, 0}, {1, 0}, LineSide::ON_LINE, SignValue::NEGATIVE},
        {{1, 1}, {1, -1}, LineSide::LEFT, SignValue::ZERO},
        {{1, 0}, {-1, 1}, LineSide::RIGHT, SignValue::NEGATIVE},
        // Extreme components, beyond what doubles decide exactly.
        {{2147483647, 2147483646}, {2147483646, 2147483645}, LineSide::LEFT, SignValue::POSITIVE},
        {{-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647}, LineSide::ON_LINE, SignValue::NEGATIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.toString() + " against " + c.w.toString());
        EXPECT_EQ(c.v.sideOf(c.w), c.side);
        EXPECT_EQ(c.v.projectionSign(c.w), c.projection);
        // One operand is integer and the other exact, and the next check swaps the forms, so both
        // mixed pairings must agree with the table.
        EXPECT_EQ(Vector(c.v).sideOf(Vector(ExactVector(c.w))), c.side);
        EXPECT_EQ(Vector(ExactVector(c.v)).projectionSign(Vector(c.w)), c.projection);
    }
}

TEST(Vector, IntegerFastPathsEqualTheExactPath) {
    const std::uint64_t seed = 21;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    // Shifting the signed 32-bit value right keeps its sign and leaves the given number of bits: 2
    // bits give -2 to 1, 32 bits give the whole range.
    auto component = [&](int bits) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng())) >> (32 - bits); };
    for (int i = 0; i < 50000; ++i) {
        // Widths run from 2 to 32 bits, so small vectors with many zeros and ties turn up as well
        // as huge ones.
        const int bits = 2 + static_cast<int>(rng() % 31);
        const IntegerVector v{component(bits), component(bits)};
        IntegerVector w{component(bits), component(bits)};
        // Random pairs of wide vectors are seldom exactly parallel or perpendicular, so every
        // fifth round forces the cases where a sign is zero.
        if (i % 5 == 0) w = v.turn90Degree(static_cast<int>(rng() % 4)); // parallel or perpendicular
        const std::int64_t z = 1 + static_cast<std::int64_t>(rng() % 97);
        // Both components are multiplied by z, which leaves the value equal to v but gives the
        // exact path a denominator from 1 to 97. A z that leaked into a sign or a direction would
        // show here.
        const ExactVector ev = exact(std::int64_t{v.x} * z, std::int64_t{v.y} * z, z);
        const ExactVector ew(w);
        ASSERT_EQ(v.sideOf(w), ev.sideOf(ew));
        ASSERT_EQ(v.projectionSign(w), ev.projectionSign(ew));
        ASSERT_EQ(v.sideOf(w), lineSideOfSign(w.determinant(v)));
        // asInteger() is dereferenced, so the components stay within 2^25 in size; an exact
        // direction can turn rational beyond the limit.
        if (bits <= 26) {
            ASSERT_EQ(v.toDirection(), *ev.toDirection().asInteger());
        }
        // At most 30 bits means at most 2^29 in size for each component, so the integer sum stays
        // within 2^30 and cannot overflow.
        if (bits < 31) {
            ASSERT_EQ(*Vector(ev).add(Vector(ew)).asExact(), ExactVector(v.add(w)));
        }
    }
}

TEST(Vector, DirectionsAndTurns) {
    struct Case {
        IntegerVector v;
        IntegerDirection d;
    };
    // A direction is the vector divided by the greatest common divisor: (6, -4) / 2 = (3, -2). The
    // zero vector keeps a zero direction. The smallest 32-bit value is included because its
    // magnitude, 2147483648, has no 32-bit signed form.
    const Case cases[] = {{{6, -4}, {3, -2}}, {{0, 0}, {0, 0}}, {{0, -7}, {0, -1}},
                          {{-2147483647 - 1, 0}, {-1, 0}}, {{-2147483647 - 1, -2147483647 - 1}, {-1, -1}}};
    for (const Case& c : cases) EXPECT_EQ(c.v.toDirection(), c.d) << c.v.toString();
    // Turns are counter-clockwise and count modulo 4: 5 acts as 1, and -1 is one clockwise turn.
    EXPECT_EQ(IntegerVector(3, 4).turn90Degree(5), IntegerVector(-4, 3));
    EXPECT_EQ(IntegerVector(3, 4).turn90Degree(-1), IntegerVector(4, -3));
    EXPECT_TRUE(IntegerVector(0, 0).isOrthogonal());
    EXPECT_TRUE(IntegerVector(0, 0).isDiagonal());
    EXPECT_TRUE(IntegerVector(-3, 3).isDiagonal());
    EXPECT_FALSE(IntegerVector(1, 2).isOctilinear());
    // An exact vector reduces to a rational direction beyond the limit.
    const Direction big = exact(std::int64_t{1} << 40, 3, 5).toDirection();
    EXPECT_TRUE(big.isRational());
    EXPECT_TRUE(exact(-8, 4, 3).toDirection().isInteger());
    // The denominator does not matter to a direction: (-8/3, 4/3) points the same way as (-8, 4),
    // which divided by 4 is (-2, 1).
    EXPECT_EQ(*exact(-8, 4, 3).toDirection().asInteger(), IntegerDirection(-2, 1));
}

TEST(Vector, Angles) {
    // EXPECT_EQ compares doubles without tolerance, so axis angles must be the very doubles
    // expected here.
    EXPECT_EQ(IntegerVector(0, 1).angle(), std::numbers::pi / 2);
    EXPECT_EQ(IntegerVector(0, -1).angle(), -std::numbers::pi / 2);
    EXPECT_EQ(IntegerVector(1, 0).angleTo(Vector(IntegerVector(0, 1))), std::numbers::pi / 2);
    EXPECT_EQ(IntegerVector(0, 1).angleTo(Vector(IntegerVector(1, 0))), -std::numbers::pi / 2);
    EXPECT_EQ(exact(0, 5, 5).angle(), std::numbers::pi / 2);
    // The negative x axis gives +pi, not -pi.
    EXPECT_EQ(IntegerVector(-1, 0).angle(), std::numbers::pi);
}

TEST(Vector, ExactValuesAndChangeLength) {
    EXPECT_EQ(exact(1, 2, 3), exact(2, 4, 6));
    EXPECT_EQ(exact(1, 2, -3), exact(-1, -2, 3)) << "a negative z negates all three";
    EXPECT_EQ(exact(1, 2, -3).z(), BigInteger(3));
    // Sums go over a common denominator: 1/2 + 1/3 = 5/6.
    EXPECT_EQ(exact(1, 1, 2).add(exact(1, 1, 3)), exact(5, 5, 6));
    EXPECT_EQ(exact(1, 1, 2).add(IntegerVector(1, 0)), exact(3, 1, 2));
    EXPECT_EQ(IntegerVector(3, 4).changeLength(10), IntegerVector(6, 8));
    // The exact components would be 10 / sqrt(2), about 7.07; the result stays integer, so its
    // length is only near 10.
    EXPECT_EQ(IntegerVector(1, 1).changeLength(10), IntegerVector(7, 7));
    DiagnosticsCapture capture;
    EXPECT_EQ(exact(3, 4, 1).changeLength(10), exact(3, 4, 1));
    EXPECT_EQ(capture.count(), 1u) << "exact vectors cannot change length";
    EXPECT_EQ(IntegerVector(3, 4).scalarProduct(Vector(exact(2, 2, 2))), 7.0);
    EXPECT_EQ(IntegerVector(1, 1).addTo(IntegerPoint(2, 3)), IntegerPoint(3, 4));
    EXPECT_EQ(Point(exact(1, 1, 2).addTo(IntegerPoint(2, 3))).toFloat(), RealPoint(2.5, 3.5));
    capture.clear();
    // The point past the limit is still returned unclamped; the check shows only as a message.
    EXPECT_EQ(IntegerVector(1, 0).addTo(IntegerPoint(CoordinateLimits::LIMIT, 0)).x, CoordinateLimits::LIMIT + 1);
    EXPECT_EQ(capture.count(), 1u) << "adding to a point checks the limit";
}
