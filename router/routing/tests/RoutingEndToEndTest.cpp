#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/tests/RouteChecker.h"
#include "router/routing/tests/RoutingFixtures.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/NetClass.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <cmath>
#include <utility>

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

// The least value over t in [0, 1] of a distance that is convex along a
// segment, by a ternary search.
template <typename DistanceAt> double leastAlongSegment(const DistanceAt& at) {
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (at(m1) <= at(m2)) hi = m2;
        else lo = m1;
    }
    return std::min({at(0.0), at(1.0), at(0.5 * (lo + hi))});
}

// A component of a package of the given pins, on the front at the origin.
std::shared_ptr<board::Component> placeAtOrigin(board::testing::TestBoard& b, const std::string& package,
                                                const std::string& reference,
                                                std::vector<designfile::PackagePin> pins, double rotation) {
    const auto placed = std::make_shared<const designfile::Package>(
        package, 1, std::move(pins), std::nullopt, std::vector<designfile::PackageOutline>{},
        std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{}, true,
        b->library().padstacks());
    return b->components().add(reference, geometry::IntegerPoint(0, 0), rotation, true, placed, placed, false);
}

// The distance from the segment a-b to the pad of half sizes halfLength x
// halfWidth centred at (0, offset) of a component at the origin turned 45
// degrees counter-clockwise.
double distanceToTurnedPad(const geometry::RealPoint& a, const geometry::RealPoint& b, int offset, int halfLength,
                           int halfWidth) {
    // Into the package's frame: turned back by 45 degrees.
    const double c = std::sqrt(0.5);
    const auto local = [c, offset](const geometry::RealPoint& p) {
        return std::pair<double, double>(c * (p.x + p.y), c * (p.y - p.x) - offset);
    };
    const auto [ax, ay] = local(a);
    const auto [bx, by] = local(b);
    const auto boxDistance = [&](double x, double y) {
        const double dx = std::max(std::fabs(x) - halfLength, 0.0);
        const double dy = std::max(std::fabs(y) - halfWidth, 0.0);
        return std::hypot(dx, dy);
    };
    return leastAlongSegment([&](double t) { return boxDistance(ax + t * (bx - ax), ay + t * (by - ay)); });
}

// A row of three long pads turned 45 degrees, as on a chip placed at 45
// degrees: the pads stand closer than a trace can pass between them, so the
// middle pad (net 1) is left only past its outer end, and its centre lies
// beyond any stub that the 90-degree rule allows inside the pad. The path
// must end where it meets the pad instead of running over the pads beside
// it to the centre (there nothing went in, in every pass).
TEST(RoutingEndToEndPads, LongPadsTurnedOffTheRuleConnectAtTheirOuterEnds) {
    constexpr int PITCH = 3000;
    constexpr int HALF_LENGTH = 4000;
    constexpr int HALF_WIDTH = 1200; // leaves 600 between pads: a trace needs 800
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(ruleName(rule));
        geometry::DiagnosticsCapture quiet;
        board::testing::TestBoard b =
            board::testing::BoardBuilder().angleRule(rule).layers(1).clearance(200).nets(2).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        designfile::PartLibrary& library = b->library();
        std::vector<geometry::ConvexOutlinePtr> shapes{
            std::make_shared<const geometry::AxisBox>(-HALF_LENGTH, -HALF_WIDTH, HALF_LENGTH, HALF_WIDTH)};
        const designfile::PadstackPtr longPad = library.padstacks()->add("long", std::move(shapes), false, false);
        std::vector<designfile::PackagePin> pins;
        for (const int i : {0, 1, 2})
            pins.emplace_back("p" + std::to_string(i + 1), longPad->number(),
                              geometry::IntegerVector(0, (i - 1) * PITCH), 0.0);
        const auto row = placeAtOrigin(b, "row", "U1", std::move(pins), 45.0);
        const int one = 1, two = 2;
        b->createPin(row->no(), 0, {&two, 1}, 1, board::LockLevel::NOT_LOCKED);
        const board::ComponentPinPtr middle = b->createPin(row->no(), 1, {&one, 1}, 1, board::LockLevel::NOT_LOCKED);
        b->createPin(row->no(), 2, {&two, 1}, 1, board::LockLevel::NOT_LOCKED);
        const board::ComponentPinPtr far = b.pin({20000, 14000}, 500, {1});

        const RouteSettings settings = RouteSettings::forBoard(b.board());
        ASSERT_EQ(BoardRouting::routeItemConnection(b.board(), *middle, settings, nullptr, std::nullopt, 500),
                  ConnectionOutcome::PATH_INSERTED);
        const std::string after = RouteChecker::canonicalDump(b.board());
        EXPECT_TRUE(middle->unconnectedNetItems(1).empty()) << after;
        // The pads beside keep their clearance (plain arithmetic in the
        // pads' own frame: a checker of boxes cannot follow turned pads).
        const double needed = 200.0 + 200.0;
        for (const auto& trace : b->allTraces()) {
            const std::vector<geometry::RealPoint> corners =
                static_cast<const board::PathTrace&>(*trace).getPolyline()->floatCorners();
            for (std::size_t i = 0; i + 1 < corners.size(); ++i)
                for (const int side : {-1, 1})
                    EXPECT_GE(distanceToTurnedPad(corners[i], corners[i + 1], side * PITCH, HALF_LENGTH, HALF_WIDTH),
                              needed - 1.0)
                        << "leg " << i << ", pad beside at " << side << '\n'
                        << after;
        }
        if (rule != AngleRule::ANY_ANGLE) {
            EXPECT_EQ(RouteChecker(b.board()).angleBreaches(rule), std::vector<std::string>{}) << after;
        }
    }
}

// The distance from the segment a-b to the pointed pad of the jumper below:
// the convex pentagon with its point at (2750, 0).
double distanceToPointedPad(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    const std::array<std::pair<double, double>, 5> pad{
        {{2750, 0}, {-2250, 7500}, {-12250, 7500}, {-12250, -7500}, {-2250, -7500}}};
    const auto pointDistance = [&](double x, double y) {
        bool inside = true;
        double least = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const auto [x1, y1] = pad[i];
            const auto [x2, y2] = pad[(i + 1) % pad.size()];
            const double dx = x2 - x1, dy = y2 - y1;
            // Counter-clockwise corners: a point on the right of an edge is outside.
            if (dx * (y - y1) - dy * (x - x1) < 0.0) inside = false;
            const double t = std::clamp(((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            least = std::min(least, std::hypot(x - x1 - t * dx, y - y1 - t * dy));
        }
        return inside ? 0.0 : least;
    };
    return leastAlongSegment([&](double t) { return pointDistance(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)); });
}

// A solder jumper whose second pad lost the notch that takes the first
// pad's point in the export, so the design puts the two nearer than their
// clearance. The search leaves the second pad along the first's clearance
// border, nearer the first pad than the second pad's centre; the board's push
// excuses that copper as lying within the pads' own breach. Such a trace is
// a breach the host counts: it is not kept (the pads' own breach stays).
TEST(RoutingEndToEndPads, TraceIntoAPadTooNearAnotherIsNotKept) {
    using geometry::IntegerPoint;
    using geometry::Point;
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(ruleName(rule));
        geometry::DiagnosticsCapture quiet;
        board::testing::TestBoard b =
            board::testing::BoardBuilder().angleRule(rule).layers(1).clearance(2500).nets(2).build();
        b->rules().defaultNetClass()->setHalfWidthAllLayers(2500);
        designfile::PartLibrary& library = b->library();
        const designfile::PadstackPtr pointed = library.padstacks()->add(
            "pointed",
            {geometry::ConvexPolygonShape::fromCorners(
                {Point(IntegerPoint(10000, 0)), Point(IntegerPoint(5000, 7500)), Point(IntegerPoint(-5000, 7500)),
                 Point(IntegerPoint(-5000, -7500)), Point(IntegerPoint(5000, -7500))})},
            false, false);
        const designfile::PadstackPtr square =
            library.padstacks()->add("square", {std::make_shared<const geometry::AxisBox>(-6500, -7500, 5000, 7500)},
                                     false, false);
        std::vector<designfile::PackagePin> pins;
        pins.emplace_back("1", pointed->number(), geometry::IntegerVector(-7250, 0), 0.0);
        pins.emplace_back("2", square->number(), geometry::IntegerVector(7250, 0), 0.0);
        const auto jumper = placeAtOrigin(b, "jumper", "JP1", std::move(pins), 0.0);
        const int one = 1, two = 2;
        const board::ComponentPinPtr first = b->createPin(jumper->no(), 0, {&one, 1}, 1, board::LockLevel::NOT_LOCKED);
        const board::ComponentPinPtr second = b->createPin(jumper->no(), 1, {&two, 1}, 1, board::LockLevel::NOT_LOCKED);
        b.pin({-15300, -33540}, 5000, {2});
        const RouteSettings settings = RouteSettings::forBoard(b.board());
        const ConnectionOutcome outcome =
            BoardRouting::routeItemConnection(b.board(), *second, settings, nullptr, std::nullopt, 500);
        const std::string after = RouteChecker::canonicalDump(b.board());
        EXPECT_TRUE(outcome == ConnectionOutcome::PATH_INSERTED || outcome == ConnectionOutcome::INSERT_FAILED)
            << outcomeName(outcome);
        // Plain arithmetic as well: no leg nearer the pointed pad than the
        // square pad's centre (4500 from the point).
        for (const auto& trace : b->allTraces()) {
            EXPECT_EQ(trace->violationCount(), 0) << after;
            const std::vector<geometry::RealPoint> corners =
                static_cast<const board::PathTrace&>(*trace).getPolyline()->floatCorners();
            for (std::size_t i = 0; i + 1 < corners.size(); ++i)
                EXPECT_GE(distanceToPointedPad(corners[i], corners[i + 1]), 4500.0 - 1.0)
                    << "leg " << i << '\n'
                    << after;
        }
        EXPECT_EQ(first->violationCount(), 1) << after;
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
