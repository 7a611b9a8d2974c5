/*
 * Pins down what a search charges for passing an item that it would have to rip up, with expected
 * values worked out by hand. Each test lays pins, traces and vias on a fresh two-layer board, puts
 * a CostProbe over it and asks ripupCost for one item at a time. In the results checked here -1
 * means the item must not be ripped up and 1 is the lowest price. The last test calls the static
 * traceEndPenalty directly, the factor that the first table meets only when noFanout is false.
 */
#include "router/routing/CellPathSearch.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/tests/SearchTestHost.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::LockLevel;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::IntegerPoint;
using testing::SearchTestHost;

TestBoard twoLayerBoard() { return BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(2).nets(3).build(); }

// A search on net 3 (which owns nothing below) with the given rip-up
// settings; the items it costs belong to nets 1 and 2.
struct CostProbe {
    SearchTestHost host;
    RouteParameters parameters;
    std::unique_ptr<CellPathSearch> search;

    CostProbe(TestBoard& b, int ripupCost, int ripupPass, bool noFanout)
        : host(b.board(), 1, 3), parameters(b.board(), 3, RouteSettings::forBoard(b.board())) {
        parameters.setRipupAllowed(true);
        parameters.setRipupCost(ripupCost);
        parameters.setRipupPass(ripupPass);
        parameters.setNoFanout(noFanout);
        search = std::make_unique<CellPathSearch>(host, parameters);
    }
    // The cost of passing the item from nowhere in particular.
    int cost(board::BoardItem& item, bool portalTooNarrow = false) {
        return search->ripupCost(FrontierEntry{}, item, portalTooNarrow);
    }
};

TEST(RipupCostTest, TracesAndViasOfExistingConnections) {
    struct Case {
        const char* name;
        // Builds the board; returns the item to cost.
        std::function<board::BoardItemPtr(TestBoard&)> build;
        int ripupCost;
        bool noFanout;
        int expected;
    };
    // The inner lambda copies halfWidth and lock because it is stored in the table and runs after
    // this outer call has returned; captured by reference, both would dangle.
    const auto straight = [](int halfWidth, LockLevel lock) {
        return [halfWidth, lock](TestBoard& b) -> board::BoardItemPtr {
            b.pin({0, 0}, 300, {1});
            b.pin({10000, 0}, 300, {1});
            return b.trace({{0, 0}, {10000, 0}}, 0, halfWidth, {1}, lock);
        };
    };
    // Pin, trace, via, trace, pin in a straight line on layer 0.
    const auto viaBetween = [](TestBoard& b) -> board::BoardItemPtr {
        b.pin({0, 0}, 300, {1});
        b.pin({10000, 0}, 300, {1});
        b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
        b.trace({{5000, 0}, {10000, 0}}, 0, 100, {1});
        return b.via({5000, 0}, 300, {1});
    };
    // Rows with noFanout true leave the trace end penalty out, so the base price can be checked
    // alone; the same straight trace with false costs 60000 instead of 30000. The capped row would
    // come to 100 * 1000000 without its limit, and the row with rip-up cost 0 shows that an item
    // is not free but still costs 1.
    const Case cases[] = {
        // Ratio 1: the route is as long as the distance of its ends.
        {"straight trace", straight(100, LockLevel::NOT_LOCKED), 300, true, 100 * 300},
        {"rip-up cost 0", straight(100, LockLevel::NOT_LOCKED), 0, true, 1},
        {"push-locked trace", straight(100, LockLevel::PUSH_LOCKED), 300, true, 100 * 300},
        {"user-locked trace", straight(100, LockLevel::USER_LOCKED), 300, true, -1},
        // Trace ends alone on surface pins: penalty 20000 (100 / 10000)^2 = 2.
        {"trace end penalty", straight(100, LockLevel::NOT_LOCKED), 300, false, 2 * 100 * 300},
        // 20000 (50 / 10000)^2 = 0.5 is no penalty.
        {"thin trace, no penalty", straight(50, LockLevel::NOT_LOCKED), 300, false, 50 * 300},
        {"capped", straight(100, LockLevel::NOT_LOCKED), 1000000, true, CellPathSearch::MAX_RIPUP_COST},
        {"detour", [](TestBoard& b) -> board::BoardItemPtr {
             b.pin({0, 0}, 300, {1});
             b.pin({10000, 0}, 300, {1});
             // Length 5000 + 10000 + 5000 = 20000 against 10000 between the ends; 100 is added to
             // both, so the ratio is about 1.99 and the cost 15074 after truncation. A roundabout
             // route is thus cheaper to rip up than a straight one.
             return b.trace({{0, 0}, {0, 5000}, {10000, 5000}, {10000, 0}}, 0, 100, {1});
         },
         300, true, static_cast<int>(100 * 300 / (20100.0 / 10100.0))},
        {"trace without net", [](TestBoard& b) -> board::BoardItemPtr {
             return b.trace({{0, 0}, {10000, 0}}, 0, 100, {});
         },
         300, true, -1},
        // Two contacts of half width 100: base 100 * 0.5; three items in the
        // chain: ratio 1 + 0.2.
        {"via between traces", viaBetween, 300, true, static_cast<int>(50 * 300 / 1.2)},
        // Its traces end on surface pins: penalty 20000 (100 / 5000)^2 = 8 on
        // the full half width.
        {"via with penalty", viaBetween, 300, false, 8 * 100 * 300},
        {"via with one trace", [](TestBoard& b) -> board::BoardItemPtr {
             b.pin({0, 0}, 300, {1});
             b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
             return b.via({5000, 0}, 300, {1});
         },
         300, true, 1},
        {"via on a pin", [](TestBoard& b) -> board::BoardItemPtr {
             b.pin({0, 0}, 300, {1}, 0, 1);
             b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
             // The pin reaches through layers 0 and 1 and the via sits on its centre; contact with
             // the pin rules the via out, though a trace ends there too.
             return b.via({0, 0}, 300, {1});
         },
         300, true, -1},
        {"via with a user-locked trace", [](TestBoard& b) -> board::BoardItemPtr {
             // One locked contact is enough: the via itself and the right-hand trace are unlocked,
             // yet the result is -1.
             b.trace({{-5000, 0}, {0, 0}}, 0, 100, {1}, LockLevel::USER_LOCKED);
             b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
             return b.via({0, 0}, 300, {1});
         },
         300, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own board, or items left by earlier rows would become extra contacts
        // at the same points and change the ratios and penalties.
        TestBoard b = twoLayerBoard();
        const board::BoardItemPtr item = c.build(b);
        CostProbe probe(b, c.ripupCost, 1, c.noFanout);
        EXPECT_EQ(probe.cost(*item), c.expected);
    }
}

TEST(RipupCostTest, RandomFactorOnlyInQualifyingPasses) {
    for (int pass = 1; pass <= 10; ++pass) {
        SCOPED_TRACE(::testing::Message() << "pass " << pass);
        TestBoard b = twoLayerBoard();
        b.pin({0, 0}, 300, {1});
        b.pin({10000, 0}, 300, {1});
        const board::BoardItemPtr trace = b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
        const int ripupCost = 100 * pass;
        CostProbe probe(b, ripupCost, pass, true);
        // The search's generator is seeded with the rip-up cost.
        geometry::Random expected(static_cast<std::uint64_t>(ripupCost));
        // Passes 4, 5, 7, 8 and 10 draw; 1, 2, 3, 6 and 9 keep factor 1. In pass 4 the rip-up cost
        // is 400, so a draw of r = 0.5 would give factor 0.75 and a cost of 40000 / 0.75,
        // truncated to 53333.
        const bool draws = pass >= 4 && pass % 3 != 0;
        // Three calls in a row show that each one takes exactly one number from the generator in a
        // drawing pass. An extra draw, or a reseed per call, would put the two sequences out of
        // step.
        for (int call = 0; call < 3; ++call) {
            double factor = 1.0;
            if (draws) {
                const double r = expected.nextDouble();
                factor = r * r + 0.5;
            }
            EXPECT_EQ(probe.cost(*trace), static_cast<int>(100.0 * ripupCost / factor));
        }
    }
}

TEST(RipupCostTest, SparedNetsAreNotRippedUp) {
    TestBoard b = twoLayerBoard();
    b.pin({0, 0}, 300, {1});
    b.pin({10000, 0}, 300, {1});
    const board::BoardItemPtr spared = b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    b.pin({0, 5000}, 300, {2});
    b.pin({10000, 5000}, 300, {2});
    const board::BoardItemPtr other = b.trace({{0, 5000}, {10000, 5000}}, 0, 100, {2});
    CostProbe probe(b, 300, 1, true);
    // The set is changed after the search was built and again between calls, so the search has to
    // consult the probe's own parameters each time, not a copy or a remembered cost.
    probe.parameters.setSparedNets({1});
    EXPECT_EQ(probe.cost(*spared), -1);
    EXPECT_EQ(probe.cost(*other), 100 * 300);
    probe.parameters.setSparedNets({});
    EXPECT_EQ(probe.cost(*spared), 100 * 300);
}

TEST(RipupCostTest, TheObstacleJustLeftCostsTheMinimum) {
    TestBoard b = twoLayerBoard();
    b.pin({0, 0}, 300, {1});
    b.pin({10000, 0}, 300, {1});
    const board::BoardItemPtr first = b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
    const board::BoardItemPtr second = b.trace({{5000, 0}, {10000, 0}}, 0, 100, {1});
    const board::BoardItemPtr foreign = b.trace({{5000, -5000}, {5000, 0}}, 1, 100, {2});
    CostProbe probe(b, 300, 1, true);
    ObstacleCell* firstCell = ItemRouteData::of(*first).obstacleCell(probe.host, 0);
    ObstacleCell* secondCell = ItemRouteData::of(*second).obstacleCell(probe.host, 0);
    ObstacleCell* foreignCell = ItemRouteData::of(*foreign).obstacleCell(probe.host, 0);
    ASSERT_TRUE(firstCell && secondCell && foreignCell);
    CellArena& arena = probe.host.arena();

    // Along one trace from its own cell: the minimum.
    FrontierEntry along;
    along.portal = &arena.newCellPortal(*firstCell, *firstCell, 2);
    along.nextCell = firstCell;
    EXPECT_EQ(probe.search->ripupCost(along, *first, false), 1);

    // From the first trace into the second of the same connection: free
    // without a shove side, forbidden once traces were shoved to a side.
    FrontierEntry across;
    across.portal = &arena.newCellPortal(*firstCell, *secondCell, 2);
    across.nextCell = secondCell;
    // Kept as the yardstick for the last check. The exact figure is left open; the only demand is
    // that it exceeds the minimum charged along a single trace.
    const int plain = probe.search->ripupCost(across, *second, false);
    EXPECT_GT(plain, 1);
    across.shoveSide = ShoveSide::FIRST_SIDE;
    EXPECT_EQ(probe.search->ripupCost(across, *second, false), -1);

    // From an item of another net the side does not matter.
    FrontierEntry fromForeign;
    fromForeign.portal = &arena.newCellPortal(*foreignCell, *secondCell, 2);
    fromForeign.nextCell = secondCell;
    fromForeign.shoveSide = ShoveSide::SECOND_SIDE;
    EXPECT_EQ(probe.search->ripupCost(fromForeign, *second, false), plain);
}

// The values follow max(1, 20000 (half width / length)^2) where a trace end qualifies, and are 1
// otherwise, which leaves a cost unchanged when multiplied in.
TEST(RipupCostTest, TraceEndPenalty) {
    struct Case {
        const char* name;
        std::function<board::PathTracePtr(TestBoard&)> build;
        double expected;
    };
    const Case cases[] = {
        {"surface pin at the start", [](TestBoard& b) {
             b.pin({0, 0}, 300, {1});
             return b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
         },
         2.0},
        {"surface pin at the end", [](TestBoard& b) {
             b.pin({10000, 0}, 300, {1});
             return b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
         },
         2.0},
        {"thin trace", [](TestBoard& b) {
             b.pin({0, 0}, 300, {1});
             return b.trace({{0, 0}, {10000, 0}}, 0, 50, {1});
         },
         1.0},
        {"through pin", [](TestBoard& b) {
             b.pin({0, 0}, 300, {1}, 0, 1);
             return b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
         },
         1.0},
        {"push-locked one-segment neighbour", [](TestBoard& b) {
             // The length that counts is the costed trace's own 1000, not the neighbour's 3000:
             // 20000 (100 / 1000)^2 = 200.
             b.trace({{-3000, 0}, {0, 0}}, 0, 100, {1}, LockLevel::PUSH_LOCKED);
             return b.trace({{0, 0}, {0, 1000}}, 0, 100, {1});
         },
         200.0},
        {"push-locked bent neighbour", [](TestBoard& b) {
             // Same lock and same contact point as in the row above, but with a corner in the
             // neighbour the end no longer qualifies.
             b.trace({{-3000, 3000}, {-3000, 0}, {0, 0}}, 0, 100, {1}, LockLevel::PUSH_LOCKED);
             return b.trace({{0, 0}, {0, 1000}}, 0, 100, {1});
         },
         1.0},
        {"unlocked neighbour", [](TestBoard& b) {
             b.trace({{-3000, 0}, {0, 0}}, 0, 100, {1});
             return b.trace({{0, 0}, {0, 1000}}, 0, 100, {1});
         },
         1.0},
        {"pin and a trace at one end", [](TestBoard& b) {
             // The same pin gives 2 in the first row; with a second trace on it, this trace no
             // longer ends there alone and the penalty goes away.
             b.pin({0, 0}, 300, {1});
             b.trace({{0, 0}, {0, -3000}}, 0, 100, {1});
             return b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
         },
         1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = twoLayerBoard();
        const board::PathTracePtr trace = c.build(b);
        EXPECT_DOUBLE_EQ(CellPathSearch::traceEndPenalty(*trace), c.expected);
    }
}

} // namespace
} // namespace marrowick::routing
