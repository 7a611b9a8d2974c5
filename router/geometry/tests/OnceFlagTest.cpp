/*
 * Checks that OnceFlag runs one callable among racing threads and stays open after a callable
 * throws.
 */
#include "router/geometry/OnceFlag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace marrowick::geometry {
namespace {

TEST(OnceFlagTest, RunsOnceAcrossThreadsAndAgainAfterAThrow) {
    OnceFlag flag;
    EXPECT_THROW(flag.call([] { throw std::runtime_error("first try fails"); }), std::runtime_error);

    std::atomic<int> runs{0};
    std::atomic<int> seen{0};
    // Deliberately not atomic: the flag itself must make callers wait for the run and see its
    // write.
    int value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            flag.call([&] {
                ++runs;
                value = 42;
            });
            // Every caller sees the finished computation.
            if (value == 42) ++seen;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(seen.load(), 8);
    // Once a run has succeeded, a different callable is skipped as well.
    flag.call([&] { ++runs; });
    EXPECT_EQ(runs.load(), 1);
}

} // namespace
} // namespace marrowick::geometry
