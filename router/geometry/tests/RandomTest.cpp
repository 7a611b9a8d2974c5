/*
 * Pins the output of the seeded generator and checks what is drawn from it: bounded integers,
 * doubles and shuffles. Seeds are fixed, so even the statistical limits are tested on a repeatable
 * sequence and cannot fail by chance from run to run.
 */
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

using marrowick::geometry::Random;

TEST(Random, SameSeedGivesTheSameSequenceOnEveryPlatform) {
    // Fixed values: a change here changes every seeded result of the router.
    Random random(99);
    const std::uint64_t first[] = {random.next(), random.next(), random.next()};
    Random again(99);
    for (auto value : first) EXPECT_EQ(again.next(), value);
    // Reseeding has to discard the state left by the three draws above.
    random.reseed(99);
    EXPECT_EQ(random.next(), first[0]);

    Random known(0);
    EXPECT_EQ(known.next(), 0x99EC5F36CB75F2B4ull);
    EXPECT_EQ(known.next(), 0xBF6E1F784956452Aull);
}

TEST(Random, BelowStaysInRangeAndIsUniform) {
    Random random(1234);
    EXPECT_EQ(random.below(0), 0u);
    EXPECT_EQ(random.below(1), 0u);
    // With the bound 2^63 + 1 almost half of all raw 64-bit values are too large, which a sloppy
    // reduction would reveal.
    for (std::uint64_t bound : {2ull, 3ull, 7ull, 1000ull, (1ull << 63) + 1, ~0ull})
        for (int i = 0; i < 1000; ++i) ASSERT_LT(random.below(bound), bound);

    // Chi-square over 10 buckets, 100000 draws: 9 degrees of freedom, the
    // 0.999 quantile is 27.9.
    std::vector<int> counts(10);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[random.below(10)];
    double chi2 = 0;
    // Each bucket expects 10000; one holding 10100 adds 100 * 100 / 10000 = 1.
    for (int count : counts) chi2 += (count - draws / 10.0) * (count - draws / 10.0) / (draws / 10.0);
    EXPECT_LT(chi2, 27.9);
}

TEST(Random, NextDoubleIsInTheHalfOpenUnitInterval) {
    Random random(5);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const double value = random.nextDouble();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        sum += value;
    }
    // The mean of 100000 uniform draws has a standard deviation near 0.0009, so 0.01 is generous.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Random, ShuffleIsAPermutationAndRepeatable) {
    std::vector<int> values(50);
    std::iota(values.begin(), values.end(), 0);
    auto first = values;
    // A fresh generator for each shuffle restarts the sequence, so both must give the same order.
    Random(99).shuffle(first.begin(), first.end());
    auto second = values;
    Random(99).shuffle(second.begin(), second.end());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, values);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, values);

    std::vector<int> empty, single{1};
    Random random(1);
    random.shuffle(empty.begin(), empty.end());
    random.shuffle(single.begin(), single.end());
    EXPECT_EQ(single, std::vector<int>{1});
}

TEST(Random, ShuffleReachesEveryOrderOfThreeEvenly) {
    std::map<std::vector<int>, int> seen;
    Random random(77);
    for (int i = 0; i < 60000; ++i) {
        std::vector<int> values{0, 1, 2};
        random.shuffle(values.begin(), values.end());
        ++seen[values];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Chance alone spreads each count by about 91. A shuffle swapping every position with any of
    // the three would give about 8889 or 11111 and fail.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 10000, 500);
}
