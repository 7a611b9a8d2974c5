/*
 * Checks the numeric base of the geometry code with tables of edge values: sign and side of
 * doubles, gcd, sums of homogeneous triples, conversions from double to int and the coordinate
 * limit. The gcd is also compared with the standard library on random input from a fixed seed, so
 * a failure repeats. The tests share no data, and warnings are counted by a capture that lives for
 * one case.
 */
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineSide.h"
#include "router/geometry/SignValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using namespace marrowick::geometry;

TEST(LineSide, OfValue) {
    struct Case {
        double value;
        LineSide side;
    };
    // No tolerance applies: the smallest denormal is already LEFT, while both zeros and NaN count
    // as ON_LINE.
    const Case cases[] = {{0.0, LineSide::ON_LINE},
                          {-0.0, LineSide::ON_LINE},
                          {std::numeric_limits<double>::denorm_min(), LineSide::LEFT},
                          {-1e300, LineSide::RIGHT},
                          {std::nan(""), LineSide::ON_LINE}};
    for (const Case& c : cases) EXPECT_EQ(lineSideOf(c.value), c.side) << c.value;
    for (LineSide s : lineSideValues()) EXPECT_EQ(negate(negate(s)), s);
    EXPECT_EQ(negate(LineSide::LEFT), LineSide::RIGHT);
    EXPECT_EQ(negate(LineSide::ON_LINE), LineSide::ON_LINE);
}

TEST(SignValue, OfValue) {
    EXPECT_EQ(signOf(std::nan("")), 0);
    EXPECT_EQ(signValueOf(std::nan("")), SignValue::ZERO);
    EXPECT_EQ(signOf(-2.0), -1);
    EXPECT_EQ(signValueOf(3.0), SignValue::POSITIVE);
    for (SignValue s : signValueValues()) EXPECT_EQ(negate(negate(s)), s);
    EXPECT_EQ(negate(SignValue::POSITIVE), SignValue::NEGATIVE);
}

TEST(IntegerMath, Gcd) {
    struct Case {
        std::uint32_t a, b, gcd;
    };
    // A zero operand yields the other one, and 0 with 0 yields 0. Values from 2^31 up would turn
    // negative in signed arithmetic.
    const Case cases[] = {{0, 0, 0}, {0, 7, 7}, {7, 0, 7}, {12, 18, 6}, {1u << 31, 0, 1u << 31},
                          {1u << 31, 1u << 30, 1u << 30}, {4294967295u, 3, 3}, {256, 768, 256}};
    for (const Case& c : cases) EXPECT_EQ(IntegerMath::gcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;

    const std::uint64_t seed = 7;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 100000; ++i) {
        // The shift by 0 to 31 bits spreads the magnitudes, so that small operands turn up as well
        // as full 32-bit ones.
        std::uint32_t a = static_cast<std::uint32_t>(rng()) >> (rng() % 32);
        std::uint32_t b = static_cast<std::uint32_t>(rng()) >> (rng() % 32);
        ASSERT_EQ(IntegerMath::gcd(a, b), std::gcd(a, b)) << a << ", " << b;
    }
}

TEST(IntegerMath, AddHomogeneous) {
    auto triple = [](int x, int y, int z) { return ExactTriple{x, y, z}; };
    EXPECT_EQ(IntegerMath::addHomogeneous(triple(1, 2, 3), triple(4, 5, 3)), triple(5, 7, 3));
    // Unequal denominators are cross-multiplied: 1 * 6 + 4 * 3 = 18, 2 * 6 + 5 * 3 = 27 and 3 * 6
    // = 18.
    EXPECT_EQ(IntegerMath::addHomogeneous(triple(1, 2, 3), triple(4, 5, 6)), triple(18, 27, 18)) << "not reduced";
    EXPECT_EQ(IntegerMath::addHomogeneous(triple(1, 2, 3), triple(2, 4, 6)), triple(12, 24, 18))
        << "proportional denominators take the general form";
}

TEST(IntegerMath, Conversions) {
    struct Case {
        double value;
        std::int32_t saturating, roundViaLong;
    };
    // The first result truncates and clamps to 32 bits. The second rounds halves upward, so -2.5
    // gives -2, and goes through 64 bits before it is cut to 32.
    const Case cases[] = {
        {2.5, 2, 3},
        {-2.5, -2, -2},
        {std::nan(""), 0, 0},
        {1e10, 2147483647, static_cast<std::int32_t>(1410065408)}, // 10^10 keeps its low 32 bits
        {-1e10, -2147483647 - 1, static_cast<std::int32_t>(-1410065408)},
        {1e300, 2147483647, -1}, // the long saturates at 2^63 - 1, whose low bits are all ones
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerMath::saturatingInt(c.value), c.saturating) << c.value;
        EXPECT_EQ(IntegerMath::roundViaLong(c.value), c.roundViaLong) << c.value;
    }
    EXPECT_EQ(IntegerMath::wrapAdd(2147483647, 1), -2147483647 - 1);
    EXPECT_EQ(IntegerMath::wrapNeg(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(IntegerMath::crossDifference(1, 3, 2, 6), BigInteger(0));
}

TEST(CoordinateLimits, IntegerPointWarnsBeyondTheLimitAndKeepsTheValue) {
    struct Case {
        std::int32_t x, y;
        std::size_t warnings;
    };
    const std::int32_t limit = CoordinateLimits::LIMIT;
    // Warnings count per point, not per coordinate: (limit + 1, limit + 1) gives one.
    const Case cases[] = {{limit, -limit, 0}, {limit + 1, 0, 1}, {0, -limit - 1, 1},
                          {limit + 1, limit + 1, 1}, {std::numeric_limits<std::int32_t>::min(), 0, 0}};
    for (const Case& c : cases) {
        // The capture must exist before the point, because the constructor does the warning.
        DiagnosticsCapture capture;
        IntegerPoint p(c.x, c.y);
        EXPECT_EQ(capture.count(), c.warnings) << c.x << ", " << c.y;
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
    EXPECT_EQ(CoordinateLimits::LIMIT_BIG, BigInteger(33554432));
    EXPECT_EQ(CoordinateLimits::SQRT2, std::sqrt(2.0));
}
