/*
 * Checks when a time budget counts as used up and how scaling rounds and clamps its limit. A
 * FakeClock is set first, the budget takes its start time from it on construction, and the clock
 * is then moved by hand, so the results do not depend on real time. Only the last test reads the
 * real monotonic clock.
 */
#include "router/geometry/TimeBudget.h"

#include "router/geometry/FakeClock.h"

#include <gtest/gtest.h>

#include <limits>

using marrowick::geometry::Clock;
using marrowick::geometry::FakeClock;
using marrowick::geometry::TimeBudget;

TEST(TimeBudget, ExceededOnlyOnceStrictlyMoreThanTheLimitHasPassed) {
    struct Case {
        int limit;
        std::int64_t elapsed;
        bool exceeded;
    };
    // Reaching the limit is still within it, so 100 of 100 passes and 101 does not. A negative
    // limit is exceeded at once. The last case needs 64-bit elapsed time, as 2147483648 does not
    // fit an int.
    const Case cases[] = {
        {0, 0, false}, {0, 1, true}, {100, 99, false}, {100, 100, false}, {100, 101, true},
        {-5, 0, true},  {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), false},
        {std::numeric_limits<int>::max(), std::int64_t{std::numeric_limits<int>::max()} + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + " elapsed " + std::to_string(c.elapsed));
        FakeClock clock(1'000'000);
        TimeBudget budget(c.limit, clock);
        EXPECT_EQ(budget.startTime(), 1'000'000);
        clock.advance(c.elapsed);
        EXPECT_EQ(budget.isExceeded(), c.exceeded);
    }
}

TEST(TimeBudget, ScaleChangesTheLimitButNotTheStart) {
    struct Case {
        int limit;
        double factor;
        int expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut, so 500.5 gives 500, and products outside int are clamped to its ends.
    // Factors of zero or less leave the limit alone. NaN gives 0, and so does 0 times infinity,
    // which is NaN.
    const Case cases[] = {
        {1001, 0.5, 500},     {1000, 3.0e6, 2147483647}, {1000, -1.0, 1000}, {1000, 0.0, 1000},
        {1000, 2.5, 2500},    {1000, infinity, 2147483647}, {0, infinity, 0},   {1000, nan, 0},
        {-1000, 3.0e6, std::numeric_limits<int>::min()},    {-1000, 0.5, -500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + " factor " + std::to_string(c.factor));
        FakeClock clock(42);
        TimeBudget budget(c.limit, clock);
        clock.advance(7);
        budget.scale(c.factor);
        EXPECT_EQ(budget.limit(), c.expected);
        EXPECT_EQ(budget.startTime(), 42);
    }
}

TEST(TimeBudget, ClockSetBackDoesNotExceed) {
    FakeClock clock(5000);
    TimeBudget budget(10, clock);
    // The elapsed time is now -5000, which is below the limit of 10.
    clock.set(0);
    EXPECT_FALSE(budget.isExceeded());
}

TEST(TimeBudget, MonotonicClockNeverGoesBack) {
    const Clock& clock = Clock::monotonic();
    std::int64_t previous = clock.nowMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = clock.nowMilliseconds();
        // Equal readings are allowed, since many calls fall within one millisecond.
        ASSERT_GE(now, previous);
        previous = now;
    }
    TimeBudget budget(1'000'000);
    EXPECT_FALSE(budget.isExceeded());
}
