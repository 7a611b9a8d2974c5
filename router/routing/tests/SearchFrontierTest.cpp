/*
 * Checks that the frontier hands out entries by smallest sortValue, with ties in insertion order.
 * The tests use section as an identity tag and compare the popped sections, so a swap among equal
 * values shows up. Random input is checked against a plain sorted list, and moves and clear() for
 * what they keep or reset.
 */
#include "router/routing/SearchFrontier.h"

#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace marrowick::routing {
namespace {

FrontierEntry entry(double sortValue, int section) {
    FrontierEntry e;
    e.sortValue = sortValue;
    e.section = section;
    return e;
}

TEST(SearchFrontierTest, CompareToNeverAnswersEqual) {
    const double nan = std::nan("");
    struct Case {
        double a, b;
        int expected;
    };
    // Equal values answer 1, so the entry that asks ranks behind the other, which keeps ties in
    // insertion order. Not a number answers -1 from either side, so there the result depends on
    // who asks.
    const Case cases[] = {{1.0, 2.0, -1}, {2.0, 1.0, 1}, {1.0, 1.0, 1}, {nan, 1.0, -1}, {1.0, nan, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(entry(c.a, 0).compareTo(entry(c.b, 0)), c.expected);
    }
}

TEST(SearchFrontierTest, SmallestFirstAndEqualValuesInInsertionOrder) {
    SearchFrontier frontier;
    const double values[] = {5.0, 3.0, 5.0, 1.0, 3.0, 5.0, std::nan("")};
    for (int i = 0; i < 7; ++i) frontier.push(entry(values[i], i));
    std::vector<int> sections;
    while (!frontier.empty()) sections.push_back(frontier.pop().section);
    // Not a number first, then 1, the two 3s and the three 5s in the order
    // they came.
    EXPECT_EQ(sections, (std::vector<int>{6, 3, 1, 4, 0, 2, 5}));
}

// A frontier moved away (a router handing its buffers on) keeps its entries,
// their order and its room; one moved onto a used frontier replaces it.
TEST(SearchFrontierTest, MovedFrontierKeepsEntriesOrderAndRoom) {
    SearchFrontier grown;
    for (int i = 0; i < 100; ++i) grown.push(entry(static_cast<double>(i % 7), i));
    const std::size_t room = grown.capacity();
    SearchFrontier moved(std::move(grown));
    EXPECT_EQ(moved.size(), 100u);
    EXPECT_EQ(moved.capacity(), room);
    SearchFrontier reference;
    for (int i = 0; i < 100; ++i) reference.push(entry(static_cast<double>(i % 7), i));
    while (!reference.empty()) ASSERT_EQ(moved.pop().section, reference.pop().section);

    SearchFrontier used;
    // The value 1.0 is below the 2.0 of the entries moved in later, so section 1000 would pop
    // first if the assignment merged instead of replacing.
    used.push(entry(1.0, 1000));
    // Clearing must not give up the room, since used.capacity() is still expected to equal it
    // after the assignment.
    moved.clear();
    moved.push(entry(2.0, 1));
    moved.push(entry(2.0, 2));
    used = std::move(moved);
    EXPECT_EQ(used.capacity(), room);
    EXPECT_EQ(used.pop().section, 1);
    EXPECT_EQ(used.pop().section, 2);
    EXPECT_TRUE(used.empty());
}

TEST(SearchFrontierTest, MatchesASortedListOnRandomInput) {
    const std::uint64_t seed = 20240917;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    geometry::Random random(seed);
    SearchFrontier frontier;
    // Reference: a list kept in the frontier's documented order,
    // each new entry placed after all entries that are not greater.
    std::vector<FrontierEntry> reference;
    int next = 0;
    for (int round = 0; round < 2000; ++round) {
        if (random.below(3) != 0 || reference.empty()) {
            // Few distinct values make ties frequent, while next++ keeps sections unique, so
            // comparing sections identifies the exact entry.
            const FrontierEntry e = entry(static_cast<double>(random.below(20)), next++);
            frontier.push(e);
            // A tie compares as 1, so the scan passes it: into 3, 5, 5 a new 5 goes to the end and
            // a new 3 before the first 5.
            auto at = std::find_if(reference.begin(), reference.end(),
                                   [&e](const FrontierEntry& other) { return e.compareTo(other) < 0; });
            reference.insert(at, e);
        } else {
            ASSERT_EQ(frontier.pop().section, reference.front().section);
            reference.erase(reference.begin());
        }
        ASSERT_EQ(frontier.size(), reference.size());
    }
}

TEST(SearchFrontierTest, ClearStartsTheNumberingAgain) {
    SearchFrontier frontier;
    frontier.push(entry(1.0, 0));
    frontier.push(entry(1.0, 1));
    frontier.clear();
    EXPECT_TRUE(frontier.empty());
    frontier.push(entry(2.0, 2));
    frontier.push(entry(2.0, 3));
    // The first push after clear() gets number 0 again, although two entries were numbered before.
    EXPECT_EQ(frontier.top().order, 0u);
    EXPECT_EQ(frontier.pop().section, 2);
    EXPECT_EQ(frontier.pop().section, 3);
}

} // namespace
} // namespace marrowick::routing
