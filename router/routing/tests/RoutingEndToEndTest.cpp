#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/tests/RouteChecker.h"
#include "router/routing/tests/RoutingFixtures.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/NetClass.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::FixtureKind;
using testing::RouteChecker;
using testing::RoutingFixture;
using testing::SteppingClock;

std::string ruleName(AngleRule rule) {
    switch (rule) {
    case AngleRule::ANY_ANGLE: return "AnyAngle";
    case AngleRule::DIAGONAL_45: return "Diagonal45";
    case AngleRule::ORTHOGONAL_90: return "Orthogonal90";
    }
    return "?";
}

struct RouteRun {
    ConnectionOutcome outcome = ConnectionOutcome::NOTHING_TO_DO;
    ConnectionCounters counters;
    std::string before;
    std::string after;
};

// Routes the right pin's connection on the fixture, as the interactive
// route of one item does; the time-out fixture gets a limit that the first
// few stop tests exhaust.
RouteRun routeOnce(RoutingFixture& f, FixtureKind kind) {
    static const SteppingClock clock;
    RouteRun run;
    run.before = RouteChecker::canonicalDump(f.b.board());
    std::optional<geometry::TimeBudget> limit;
    if (kind == FixtureKind::TIME_OUT) limit.emplace(3, clock);
    run.outcome = BoardRouting::routeItemConnection(f.b.board(), *f.right, f.settings, nullptr, limit, 500);
    if (ConnectionRouter* router = BoardRouting::currentRouter(f.b.board())) run.counters = router->counters();
    run.after = RouteChecker::canonicalDump(f.b.board());
    return run;
}

std::string describe(const ConnectionCounters& c) {
    std::ostringstream out;
    out << "steps " << c.searchSteps << ", pushes " << c.frontierPushes << ", cells " << c.cellsGrown
        << ", tree queries " << c.treeQueries << ", shove checks " << c.shoveChecks;
    return out.str();
}

class RoutingEndToEnd : public ::testing::TestWithParam<std::tuple<AngleRule, FixtureKind>> {};

TEST_P(RoutingEndToEnd, RoutesAndChecksIndependently) {
    const auto [rule, kind] = GetParam();
    RoutingFixture f(rule, kind);
    geometry::DiagnosticsCapture quiet;
    const RouteRun run = routeOnce(f, kind);
    SCOPED_TRACE(describe(run.counters));

    const bool routable = kind == FixtureKind::STRAIGHT || kind == FixtureKind::DETOUR ||
                          kind == FixtureKind::VIA_NEEDED;
    const RouteChecker checker(f.b.board());
    if (routable) {
        ASSERT_EQ(run.outcome, ConnectionOutcome::PATH_INSERTED) << outcomeName(run.outcome);
        EXPECT_TRUE(checker.connected(RoutingFixture::NET, f.terminals())) << run.after;
        // The board's own contacts agree (they are exact: a trace must end on a pad's centre).
        EXPECT_TRUE(f.right->unconnectedNetItems(RoutingFixture::NET).empty()) << run.after;
        EXPECT_GT(run.counters.searchSteps, 0);
        EXPECT_GT(run.counters.frontierPushes, 0);
        EXPECT_GT(run.counters.cellsGrown, 0);
        EXPECT_GT(run.counters.treeQueries, 0);
    } else {
        EXPECT_EQ(run.outcome, ConnectionOutcome::NO_PATH_FOUND) << outcomeName(run.outcome);
        EXPECT_EQ(run.after, run.before);
    }
    EXPECT_EQ(checker.clearanceBreaches(RoutingFixture::CLEARANCE), std::vector<std::string>{}) << run.after;
    EXPECT_EQ(checker.angleBreaches(rule), std::vector<std::string>{}) << run.after;

    const int vias = static_cast<int>(f.b->allVias().size());
    if (kind == FixtureKind::VIA_NEEDED)
        EXPECT_GE(vias, 2) << run.after; // down to layer 1 and back up
    else
        EXPECT_EQ(vias, 0) << run.after;
    if (kind == FixtureKind::DETOUR) {
        for (const auto& trace : f.b->allTraces()) EXPECT_EQ(trace->getLayer(), 0);
    }
}

TEST_P(RoutingEndToEnd, SameRoutesOnEveryRun) {
    const auto [rule, kind] = GetParam();
    geometry::DiagnosticsCapture quiet;
    RoutingFixture first(rule, kind);
    RoutingFixture second(rule, kind);
    const RouteRun a = routeOnce(first, kind);
    const RouteRun b = routeOnce(second, kind);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.after, b.after);
    EXPECT_EQ(a.counters.searchSteps, b.counters.searchSteps);
    EXPECT_EQ(a.counters.cellsGrown, b.counters.cellsGrown);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RoutingEndToEnd,
    ::testing::Combine(::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45,
                                         AngleRule::ANY_ANGLE),
                       ::testing::Values(FixtureKind::STRAIGHT, FixtureKind::DETOUR, FixtureKind::VIA_NEEDED,
                                         FixtureKind::BLOCKED, FixtureKind::TIME_OUT)),
    [](const auto& info) {
        return ruleName(std::get<0>(info.param)) + std::string(testing::fixtureName(std::get<1>(info.param)));
    });

// Random keepouts around the two pins, on either layer: whatever the router
// does, the checks hold, and a second board routes the same.
TEST(RoutingEndToEndProperty, RandomKeepouts) {
    constexpr std::uint64_t SEEDS = 10;
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " rule " + ruleName(rule));
            geometry::DiagnosticsCapture quiet;
            std::string dumps[2];
            for (std::string& dump : dumps) {
                RoutingFixture f(rule, FixtureKind::STRAIGHT);
                f.addVia();
                geometry::Random random(seed);
                const auto coordinate = [&](int lo, int hi) {
                    return lo + static_cast<int>(random.below(static_cast<std::uint64_t>(hi - lo)));
                };
                for (int i = 0; i < 6; ++i) {
                    const int x = coordinate(-40000, 40000), y = coordinate(-40000, 40000);
                    const int w = coordinate(1000, 15000), h = coordinate(1000, 30000);
                    const int layer = static_cast<int>(random.below(2));
                    // Pins stay free, with room for a trace to leave them.
                    const bool nearPin = y - h < 3000 && y + h > -3000 &&
                                         ((x - w < -17000 && x + w > -23000) || (x - w < 23000 && x + w > 17000));
                    if (!nearPin) f.b.keepout(geometry::AxisBox(x - w, y - h, x + w, y + h), layer);
                }
                const RouteRun run = routeOnce(f, FixtureKind::STRAIGHT);
                const RouteChecker checker(f.b.board());
                EXPECT_EQ(checker.clearanceBreaches(RoutingFixture::CLEARANCE), std::vector<std::string>{})
                    << run.after;
                EXPECT_EQ(checker.angleBreaches(rule), std::vector<std::string>{}) << run.after;
                if (run.outcome == ConnectionOutcome::PATH_INSERTED) {
                    EXPECT_TRUE(checker.connected(RoutingFixture::NET, f.terminals())) << run.after;
                    EXPECT_TRUE(f.right->unconnectedNetItems(RoutingFixture::NET).empty()) << run.after;
                } else {
                    EXPECT_EQ(run.after, run.before) << outcomeName(run.outcome);
                }
                dump = std::string(outcomeName(run.outcome)) + '\n' + run.after;
            }
            EXPECT_EQ(dumps[0], dumps[1]);
        }
    }
}

// Large pads boxed in by keepouts but for a gap at one corner: the path
// meets each pad away from its centre. The connection must still close on
// the board (which joins traces to pins only at their centres) and keep
// its clearance.
TEST(RoutingEndToEndPads, DoorsOffThePadCentresStillConnect) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(ruleName(rule));
        geometry::DiagnosticsCapture quiet;
        board::testing::TestBoard b =
            board::testing::BoardBuilder().angleRule(rule).layers(1).clearance(200).nets(2).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        const board::ComponentPinPtr left = b.pin({-20000, 0}, 3000, {1});
        const board::ComponentPinPtr right = b.pin({20000, 0}, 3000, {1});
        for (const int x : {-20000, 20000}) {
            b.keepout(geometry::AxisBox(x - 6000, -6000, x + 6000, -4000), 0);
            b.keepout(geometry::AxisBox(x - 6000, -6000, x - 4000, 6000), 0);
            b.keepout(geometry::AxisBox(x + 4000, -6000, x + 6000, 6000), 0);
            b.keepout(geometry::AxisBox(x - 6000, 4000, x - 1500, 6000), 0);
            b.keepout(geometry::AxisBox(x - 500, 4000, x + 6000, 6000), 0);
        }
        const RouteSettings settings = RouteSettings::forBoard(b.board());
        ASSERT_EQ(BoardRouting::routeItemConnection(b.board(), *right, settings, nullptr, std::nullopt, 500),
                  ConnectionOutcome::PATH_INSERTED);
        const std::string after = RouteChecker::canonicalDump(b.board());
        EXPECT_TRUE(right->unconnectedNetItems(1).empty()) << after;
        const RouteChecker checker(b.board());
        EXPECT_TRUE(checker.connected(1, {left, right})) << after;
        EXPECT_EQ(checker.clearanceBreaches(200), std::vector<std::string>{}) << after;
        // (Free-angle tightening may leave corners off the integer grid.)
        if (rule != AngleRule::ANY_ANGLE) {
            EXPECT_EQ(checker.angleBreaches(rule), std::vector<std::string>{}) << after;
        }
    }
}

// A routed connection needs no second route; routing it again changes
// nothing.
TEST(RoutingEndToEndAgain, ConnectedItemHasNothingToDo) {
    geometry::DiagnosticsCapture quiet;
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    ASSERT_EQ(routeOnce(f, FixtureKind::STRAIGHT).outcome, ConnectionOutcome::PATH_INSERTED);
    const RouteRun again = routeOnce(f, FixtureKind::STRAIGHT);
    EXPECT_EQ(again.outcome, ConnectionOutcome::NOTHING_TO_DO);
    EXPECT_EQ(again.after, again.before);
}

// A stop requested before the connection ends the search at once.
TEST(RoutingEndToEndAgain, StopRequestGivesNoPath) {
    geometry::DiagnosticsCapture quiet;
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    StopFlag stop;
    stop.request();
    const std::string before = RouteChecker::canonicalDump(f.b.board());
    EXPECT_EQ(BoardRouting::routeItemConnection(f.b.board(), *f.right, f.settings, &stop, std::nullopt, 500),
              ConnectionOutcome::NO_PATH_FOUND);
    EXPECT_EQ(RouteChecker::canonicalDump(f.b.board()), before);
}

} // namespace
} // namespace marrowick::routing
