/*
 * Pins down how directions are built, ordered, turned and compared, for both the integer and the
 * rational kind. compareTo orders by the angle counter-clockwise from east, and a table fixes its
 * sign for rays of different length, mixed kinds and the null direction. A randomised test then
 * checks the ordering laws on the same method before handing it to std::sort. The compass values
 * are tied to the turns: value k must equal east turned by k steps of 45 degrees.
 */
#include "router/geometry/CompassDirection.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>
#include <vector>

using namespace marrowick::geometry;

TEST(Direction, FromAngle) {
    EXPECT_EQ(Direction::fromAngle(std::numbers::pi), IntegerDirection(-1, 0));
    EXPECT_EQ(Direction::fromAngle(std::numbers::pi / 2), IntegerDirection(0, 1));
    // cos 0.1 and sin 0.1 are about 0.99500 and 0.09983; times 5000 and rounded they give 4975 and
    // 499. Angles along the axes and diagonals must come back in lowest terms, although sin(pi) in
    // doubles is not exactly 0.
    EXPECT_EQ(Direction::fromAngle(0.1), IntegerDirection(4975, 499));
    EXPECT_EQ(Direction::fromAngle(0.0), IntegerDirection(1, 0));
    EXPECT_EQ(Direction::fromAngle(std::numbers::pi / 4), IntegerDirection(1, 1));
}

TEST(Direction, CompareTable) {
    struct Case {
        Direction a, b;
        // Expected sign of a.compareTo(b): east is at 0 degrees and southeast at 315, so that pair
        // gives -1.
        int result;
    };
    // 2^40 does not fit in 32 bits, so these two set the rational kind against the integer
    // constants; their size must not affect the order.
    const RationalDirection bigEast(BigInteger(std::int64_t{1} << 40), BigInteger(0));
    const RationalDirection bigSouth(BigInteger(0), BigInteger(-(std::int64_t{1} << 40)));
    const Case cases[] = {
        {Direction::DIRECTION_EAST, Direction::DIRECTION_SOUTHEAST, -1},
        {Direction::DIRECTION_WEST, Direction::DIRECTION_NORTH, 1},
        {IntegerDirection(2, 0), IntegerDirection(1, 0), 0},
        {IntegerDirection(-2, 0), IntegerDirection(-1, 0), 0},
        {Direction::DIRECTION_WEST, Direction::DIRECTION_SOUTH, -1},
        {Direction::DIRECTION_SOUTHEAST, Direction::DIRECTION_SOUTH, 1},
        // The null direction sits with east, as receiver and as argument.
        {Direction::DIRECTION_NULL, Direction::DIRECTION_EAST, 0},
        {Direction::DIRECTION_EAST, Direction::DIRECTION_NULL, 0},
        {Direction::DIRECTION_NULL, Direction::DIRECTION_WEST, -1},
        {Direction::DIRECTION_WEST, Direction::DIRECTION_NULL, 1},
        {Direction::DIRECTION_NULL, Direction::DIRECTION_NULL, 0},
        {bigEast, Direction::DIRECTION_EAST, 0},
        {bigSouth, Direction::DIRECTION_SOUTHEAST, -1},
        {Direction::DIRECTION_NORTH, bigSouth, -1},
        {RationalDirection(BigInteger(0), BigInteger(0)), Direction::DIRECTION_NORTH, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.compareTo(c.b), c.result) << c.a.toString() << " vs " << c.b.toString();
}

// Sorting relies on a strict weak order: irreflexive, antisymmetric and with
// transitive equivalence, including the null direction and mixed kinds.
TEST(Direction, CompareIsAStrictWeakOrder) {
    const std::uint64_t seed = 31;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::vector<Direction> directions;
    for (int i = 0; i < 300; ++i) {
        // Values from -3 to 3 make parallel, opposite and null directions frequent, which the
        // equivalence checks need.
        std::int32_t x = static_cast<std::int32_t>(rng() % 7) - 3, y = static_cast<std::int32_t>(rng() % 7) - 3;
        // Every third entry takes x from the full 32-bit range and shifts y right by 0 to 31 bits,
        // so angles very close to the x axis occur too.
        if (i % 3 == 0) {
            x = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
            y = static_cast<std::int32_t>(static_cast<std::uint32_t>(rng())) >> (rng() % 32);
        }
        // Scaling both components by 2^40 keeps the direction but gives the rational kind, so
        // mixed pairs are compared.
        if (i % 7 == 0)
            directions.emplace_back(RationalDirection(BigInteger(x) * BigInteger(std::int64_t{1} << 40),
                                                      BigInteger(y) * BigInteger(std::int64_t{1} << 40)));
        else
            directions.emplace_back(IntegerDirection(x, y));
    }
    const std::size_t n = directions.size();
    std::vector<std::vector<int>> r(n, std::vector<int>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) r[i][j] = directions[i].compareTo(directions[j]);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(r[i][i], 0);
        for (std::size_t j = 0; j < n; ++j) {
            ASSERT_EQ(r[i][j], -r[j][i]) << directions[i].toString() << " " << directions[j].toString();
            // Steps of 3 keep the cubic loop at 300 * 300 * 100 = 9 million triples.
            for (std::size_t k = 0; k < n; k += 3) {
                if (r[i][j] <= 0 && r[j][k] <= 0) {
                    ASSERT_LE(r[i][k], 0);
                }
                if (r[i][j] == 0 && r[j][k] == 0) {
                    ASSERT_EQ(r[i][k], 0);
                }
            }
        }
    }
    // Sorted, the angles never decrease.
    std::sort(directions.begin(), directions.end(),
              [](const Direction& a, const Direction& b) { return a.compareTo(b) < 0; });
    // Starts below every angle, as these run from 0 to 2 pi after the shift. The null direction
    // has atan2(0, 0) = 0 and so falls in with east.
    double previous = -1;
    for (const Direction& d : directions) {
        const RealPoint v = d.getVector().toFloat();
        double angle = std::atan2(v.y, v.x);
        if (angle < 0) angle += 2 * std::numbers::pi;
        EXPECT_GE(angle, previous - 1e-9);
        previous = angle;
    }
}

// Both arguments are measured counter-clockwise from the receiver: seen from north, west is at 90,
// south at 180 and east at 270 degrees, so east comes after west.
TEST(Direction, CompareAround) {
    const Direction north = Direction::DIRECTION_NORTH;
    EXPECT_EQ(north.compareAround(Direction::DIRECTION_EAST, Direction::DIRECTION_WEST), 1);
    EXPECT_EQ(north.compareAround(Direction::DIRECTION_WEST, Direction::DIRECTION_EAST), -1);
    EXPECT_EQ(north.compareAround(Direction::DIRECTION_NORTH, Direction::DIRECTION_EAST), -1);
    EXPECT_EQ(north.compareAround(Direction::DIRECTION_SOUTH, Direction::DIRECTION_WEST), 1);
}

TEST(Direction, EqualsTurnsAndBisector) {
    EXPECT_TRUE(Direction::equals(IntegerDirection(1, 1), IntegerDirection(2, 2)));
    EXPECT_FALSE(Direction::equals(IntegerDirection(1, 1), IntegerDirection(-1, -1)));
    EXPECT_TRUE(Direction::equals(RationalDirection(BigInteger(3), BigInteger(3)), IntegerDirection(1, 1)));
    EXPECT_TRUE(Direction::equals(Direction::DIRECTION_NULL, IntegerDirection(0, 0)));
    EXPECT_FALSE(Direction::equals(Direction::DIRECTION_NULL, Direction::DIRECTION_EAST));
    // Steps wrap modulo 8, so 9 acts as 1, whereas the negative count here yields the null
    // direction.
    EXPECT_EQ(IntegerDirection(1, 0).turn45Degree(9), IntegerDirection(1, 1));
    EXPECT_EQ(IntegerDirection(1, 0).turn45Degree(-1), IntegerDirection(0, 0));
    EXPECT_EQ(IntegerDirection(1, 1).turn45Degree(1), IntegerDirection(0, 2)) << "odd steps are not reduced";
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(Direction::equals(IntegerDirection(1, 0).turn45Degree(k), direction(compassDirectionValues()[k])));
    EXPECT_EQ(Direction::DIRECTION_EAST.bisector(Direction::DIRECTION_NORTH), IntegerDirection(1, 1));
    EXPECT_EQ(Direction::DIRECTION_EAST.bisector(Direction::DIRECTION_WEST), IntegerDirection(0, 0));
    DiagnosticsCapture capture;
    const RationalDirection r(BigInteger(5), BigInteger(1));
    EXPECT_EQ(r.turn45Degree(2), r);
    EXPECT_EQ(capture.count(), 1u) << "rational directions do not turn";
    EXPECT_EQ(Direction::fromPoints(IntegerPoint(1, 1), IntegerPoint(1, 1)), std::nullopt);
    // The difference (4, 8) is divided by its greatest common divisor 4.
    EXPECT_EQ(*Direction::fromPoints(IntegerPoint(1, 1), IntegerPoint(5, 9))->asInteger(), IntegerDirection(1, 2));
    EXPECT_EQ(IntegerDirection::determinant({1, 0}, {0, 1}), 1.0);
}

TEST(CompassDirection, Values) {
    const auto values = compassDirectionValues();
    const char* names[] = {"EAST", "NORTHEAST", "NORTH", "NORTHWEST", "WEST", "SOUTHWEST", "SOUTH", "SOUTHEAST"};
    for (int i = 0; i < 8; ++i) {
        // The ordinals run counter-clockwise from east; the loop over turn45Degree above depends
        // on that order.
        EXPECT_EQ(ordinal(values[i]), i);
        EXPECT_EQ(name(values[i]), names[i]);
        EXPECT_EQ(compassDirectionFromName(names[i]), values[i]);
    }
    EXPECT_EQ(direction(CompassDirection::NORTHWEST), IntegerDirection(-1, 1));
    EXPECT_THROW(compassDirectionFromName("UP"), std::invalid_argument);
}
