/*
 * Holds the finder's answer for each trace, mayCloseLoop, against the trace's own walk,
 * closesLoop, on small two-net boards. The rule under test is one-sided: a trace that is ruled out
 * must close no loop, while a kept one may still close none. The named cases also pin the exact
 * answers, which checkedCandidates collects in id order; the random boards check the rule alone.
 * In both tests the contact switch is set before any item is added, and the finder is constructed
 * after the last one.
 */
#include "router/board/LoopTraceFinder.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"

#include "router/board/PathTrace.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using testing::BoardBuilder;
using testing::TestBoard;

// In id order: the order the case built them in.
std::vector<std::shared_ptr<Trace>> tracesOf(const TestBoard& b) {
    // Expected answers are matched by position, so the list must not depend on the order in which
    // the board hands out its traces.
    std::vector<std::shared_ptr<Trace>> traces = b->allTraces();
    std::sort(traces.begin(), traces.end(), [](const auto& x, const auto& y) { return x->getId() < y->getId(); });
    return traces;
}

// Every trace the finder rules out really closes no loop; the ones it keeps
// are listed so that a case can say which they are.
std::vector<bool> checkedCandidates(const TestBoard& b, int net) {
    const LoopTraceFinder finder(b.board(), net);
    std::vector<bool> result;
    for (const auto& trace : tracesOf(b)) {
        const bool candidate = finder.mayCloseLoop(*trace);
        // A kept trace is recorded without a check, as it need not close a loop: where a square is
        // split between two nets and the finder looks at net 1, the three net 2 sides are kept
        // although they form an open chain.
        if (!candidate) { EXPECT_FALSE(trace->closesLoop()) << "trace " << trace->getId(); }
        result.push_back(candidate);
    }
    return result;
}

// Cases fill the fields by position. The two with defaults come last, so a case can leave them
// out, but one that sets contactSwitch has to spell out net as well.
struct LoopCase {
    std::string name;
    // Builds the board; the finder looks at net 1.
    std::function<void(TestBoard&)> build;
    // Per trace in id order: whether it can close a loop (a trace outside
    // the finder's net is not known to it, so it is kept).
    std::vector<bool> candidates;
    int net = 1;
    // The nets' class keeps copper areas out of the loop walk.
    bool contactSwitch = false;
};

// Both nets get the same value, so it makes no difference whether they share one class or have one
// each.
void setContactSwitch(TestBoard& b, bool on) {
    for (const int net : {1, 2}) b->rules().netTable().getNet(net)->getNetClass()->setContactSwitch(on);
}

TEST(LoopTraceFinder, NamedCases) {
    const std::vector<LoopCase> cases = {
        {"a chain closes nothing",
         [](TestBoard& b) {
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
             b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {1});
         },
         {false, false, false}},
        {"a square: every side closes it",
         [](TestBoard& b) {
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
             b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {1});
             // This side returns to the start at (0, 0). Whichever side is taken away, the other
             // three still join its two ends, so all four are candidates.
             b.trace({{0, 1000}, {0, 0}}, 0, 10, {1});
         },
         {true, true, true, true}},
        {"a square with a tail: the tail closes nothing",
         [](TestBoard& b) {
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
             b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {1});
             b.trace({{0, 1000}, {0, 0}}, 0, 10, {1});
             b.trace({{0, 0}, {-1000, 0}}, 0, 10, {1});
         },
         {true, true, true, true, false}},
        {"two traces between the same two vias",
         [](TestBoard& b) {
             b.via({0, 0}, 100, {1});
             b.via({2000, 0}, 100, {1});
             b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
             b.trace({{0, 0}, {1000, 1000}, {2000, 0}}, 1, 10, {1});
         },
         {true, true}},
        {"a loop through a via on the other layer",
         [](TestBoard& b) {
             b.via({0, 0}, 100, {1});
             b.via({2000, 0}, 100, {1});
             b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
             b.trace({{0, 0}, {0, 2000}}, 1, 10, {1});
             b.trace({{0, 2000}, {2000, 2000}}, 1, 10, {1});
             b.trace({{2000, 2000}, {2000, 0}}, 1, 10, {1});
         },
         {true, true, true, true}},
        {"the loop of another net does not count",
         [](TestBoard& b) {
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {2});
             b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {2});
             b.trace({{0, 1000}, {0, 0}}, 0, 10, {2});
         },
         {false, true, true, true}},
        {"seen from the other net",
         [](TestBoard& b) {
             // The same board as in the case before with the roles swapped: now the three net 2
             // sides are judged and found to be an open chain, while the net 1 side is kept as
             // unknown.
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {2});
             b.trace({{1000, 1000}, {0, 1000}}, 0, 10, {2});
             b.trace({{0, 1000}, {0, 0}}, 0, 10, {2});
         },
         {true, false, false, false},
         2},
        {"a plane under both ends of a trace",
         [](TestBoard& b) {
             // The area spans x from -500 to 3000 and y from -500 to 500. It holds both ends of
             // the first trace, which makes that trace a candidate by itself, but only one end of
             // the second, whose other end is at y 2000.
             b.copperArea(geometry::AxisBox(-500, -500, 3000, 500), 0, {1});
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{2000, 0}, {2000, 2000}}, 0, 10, {1});
         },
         {true, false}},
        {"a loop through a plane",
         [](TestBoard& b) {
             b.copperArea(geometry::AxisBox(-500, -500, 3000, 500), 0, {1});
             b.trace({{0, 0}, {0, 2000}}, 0, 10, {1});
             b.trace({{0, 2000}, {2000, 2000}}, 0, 10, {1});
             // The chain leaves the area at (0, 0) and comes back to it at (2000, 0), so the
             // copper takes the place of the fourth side.
             b.trace({{2000, 2000}, {2000, 0}}, 0, 10, {1});
         },
         {true, true, true}},
        {"under the contact switch a plane under both ends still counts",
         [](TestBoard& b) {
             b.copperArea(geometry::AxisBox(-500, -500, 3000, 500), 0, {1});
             b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
             b.trace({{2000, 0}, {2000, 2000}}, 0, 10, {1});
         },
         {true, false},
         1,
         true},
        {"under the contact switch a loop through a plane does not count",
         [](TestBoard& b) {
             b.copperArea(geometry::AxisBox(-500, -500, 3000, 500), 0, {1});
             b.trace({{0, 0}, {0, 2000}}, 0, 10, {1});
             b.trace({{0, 2000}, {2000, 2000}}, 0, 10, {1});
             // The traces are those of the case without the switch. The area no longer links (0,
             // 0) with (2000, 0), so what is left is an open chain.
             b.trace({{2000, 2000}, {2000, 0}}, 0, 10, {1});
         },
         {false, false, false},
         1,
         true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().nets(2).build();
        setContactSwitch(b, c.contactSwitch);
        c.build(b);
        EXPECT_EQ(checkedCandidates(b, c.net), c.candidates);
    }
}

// Random nets of traces between grid points on two layers, vias at some
// points and planes over some rows, with and without the contact switch:
// every trace the finder rules out closes
// no loop, and every trace that closes a loop is kept.
TEST(LoopTraceFinder, RandomBoardsAgreeWithTheTraceWalk) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::printf("loop trace finder seed %llu\n", static_cast<unsigned long long>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::Random random(seed);
        TestBoard b = BoardBuilder().nets(2).build();
        setContactSwitch(b, random.below(2) == 0);
        constexpr int GRID = 5;
        constexpr int STEP = 1000;
        const auto point = [&] {
            return geometry::IntegerPoint(static_cast<int>(random.below(GRID)) * STEP,
                                          static_cast<int>(random.below(GRID)) * STEP);
        };
        if (random.below(3) == 0) {
            const int row = static_cast<int>(random.below(GRID)) * STEP;
            // The strip reaches 200 to either side of its row. With rows 1000 apart it covers
            // every grid point of that row and none of another.
            b.copperArea(geometry::AxisBox(-200, row - 200, GRID * STEP, row + 200),
                         static_cast<int>(random.below(2)), {1});
        }
        const int vias = static_cast<int>(random.below(4));
        for (int i = 0; i < vias; ++i) b.via(point(), 100, {1});
        const int traces = 3 + static_cast<int>(random.below(10));
        for (int i = 0; i < traces; ++i) {
            const geometry::IntegerPoint from = point();
            geometry::IntegerPoint to = point();
            // A trace needs two distinct ends. Equal draws are moved apart by half a step: (2000,
            // 1000) is paired with (2500, 1000), which is no grid point.
            if (to == from) to = geometry::IntegerPoint(from.x + STEP / 2, from.y);
            b.trace({from, to}, static_cast<int>(random.below(2)), 10, {static_cast<int>(1 + random.below(2))});
        }
        for (const int net : {1, 2}) {
            const LoopTraceFinder finder(b.board(), net);
            for (const auto& trace : tracesOf(b)) {
                // A finder knows only its own net. The traces skipped here are judged in the pass
                // for the other net.
                if (!trace->containsNet(net)) continue;
                if (trace->closesLoop()) {
                    EXPECT_TRUE(finder.mayCloseLoop(*trace)) << "trace " << trace->getId() << " net " << net;
                }
            }
        }
    }
}

} // namespace
} // namespace marrowick::board
