/*
 * Runs BoardRouting on small boards and looks at both the outcome it returns and the board it
 * leaves behind. routeItemConnection joins an item's group to the rest of its net; fanoutPin takes
 * a surface pin out to a via. The tables of cases add one item to a fresh fixture, take a dump,
 * route, and compare the dumps, so NOTHING_TO_DO also has to mean an unchanged board. The tests
 * that do insert a path check the result with RouteChecker instead of comparing exact tracks.
 */
#include "router/routing/BoardRouting.h"

#include "router/routing/ConnectionRouter.h"
#include "router/routing/tests/RouteChecker.h"
#include "router/routing/tests/RoutingFixtures.h"
#include "router/board/ComponentPin.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::FixtureKind;
using testing::RouteChecker;
using testing::RoutingFixture;

// Items for which the board's routing has nothing to do; the board stays
// as it was.
TEST(BoardRoutingItem, NothingToDo) {
    // Each function adds its items to the fixture it is given and returns the item to route from,
    // so the cases do not see each other's boards.
    const struct {
        const char* name;
        std::function<board::BoardItemPtr(RoutingFixture&)> item;
    } cases[] = {
        {"keepout without net",
         [](RoutingFixture& f) { return f.b.keepout(geometry::AxisBox(50000, 50000, 51000, 51000), 0); }},
        {"pin alone on its net", [](RoutingFixture& f) { return f.b.pin({0, 50000}, 300, {2}); }},
        {"pins joined by a copper area",
         [](RoutingFixture& f) {
             // The area spans both pins of the fixture's net, so they already form one group
             // before routing starts.
             f.b.copperArea(geometry::AxisBox(-21000, -1000, 21000, 1000), 0, {RoutingFixture::NET});
             return f.right;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::DiagnosticsCapture quiet;
        RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
        const board::BoardItemPtr item = c.item(f);
        // Taken after the case has added its items, so the comparison below covers the routing
        // call alone.
        const std::string before = RouteChecker::canonicalDump(f.b.board());
        EXPECT_EQ(BoardRouting::routeItemConnection(f.b.board(), *item, f.settings, nullptr, std::nullopt, 500),
                  ConnectionOutcome::NOTHING_TO_DO);
        EXPECT_EQ(RouteChecker::canonicalDump(f.b.board()), before);
    }
}

// A copper area in the item's group is one more destination: the rest of
// the net still has to reach the group.
TEST(BoardRoutingItem, GroupWithACopperAreaIsRoutedTo) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    // The area lies over the right pin only. Routing starts at that pin, and the left one is still
    // apart from the group.
    f.b.copperArea(geometry::AxisBox(15000, -5000, 25000, 5000), 0, {RoutingFixture::NET});
    EXPECT_EQ(BoardRouting::routeItemConnection(f.b.board(), *f.right, f.settings, nullptr, std::nullopt, 500),
              ConnectionOutcome::PATH_INSERTED);
    // One group means that the pins and the area are all joined; the checker then confirms the
    // pins by its own test.
    EXPECT_EQ(f.b->connectedGroupsOfNet(RoutingFixture::NET).size(), 1u);
    EXPECT_TRUE(RouteChecker(f.b.board()).connected(RoutingFixture::NET, f.terminals()));
}

// The pin is alone on net 2, so its first net has nothing to route. Net 3 is not tried in its
// place: the call reports it through the diagnostics and returns.
TEST(BoardRoutingItem, SecondNetOfAnItemIsLeftWithAWarning) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    const board::ComponentPinPtr twoNets = f.b.pin({0, 50000}, 300, {2, 3});
    geometry::DiagnosticsCapture capture;
    EXPECT_EQ(BoardRouting::routeItemConnection(f.b.board(), *twoNets, f.settings, nullptr, std::nullopt, 500),
              ConnectionOutcome::NOTHING_TO_DO);
    EXPECT_GE(capture.count(), 1u);
}

// Pins that fanout leaves alone.
TEST(BoardRoutingFanout, NothingToDo) {
    // Where a case adds a second pin at (0, 40000), net 2 has a connection open, so the outcome
    // comes from the property the case is named for and not from a finished net.
    const struct {
        const char* name;
        std::function<board::ComponentPinPtr(RoutingFixture&)> pin;
    } cases[] = {
        {"pin on both layers", [](RoutingFixture& f) {
             f.b.pin({0, 40000}, 300, {2});
             return f.b.pin({0, 50000}, 300, {2}, 0, 1);
         }},
        {"pin with two nets", [](RoutingFixture& f) { return f.b.pin({0, 50000}, 300, {2, 3}); }},
        {"net not routable", [](RoutingFixture& f) {
             f.b->rules().netTable().getNet(2)->setRoutable(false);
             f.b.pin({0, 40000}, 300, {2});
             return f.b.pin({0, 50000}, 300, {2});
         }},
        {"nothing left to connect", [](RoutingFixture& f) { return f.b.pin({0, 50000}, 300, {2}); }},
        {"already on a via", [](RoutingFixture& f) {
             f.b.pin({0, 40000}, 300, {2});
             const board::ComponentPinPtr pin = f.b.pin({0, 50000}, 300, {2});
             // The via sits on the pin's own centre and shares its net, so the pin has its way to
             // the other layer although the net is still open.
             f.b.via({0, 50000}, 300, {2});
             return pin;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::DiagnosticsCapture quiet;
        RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::VIA_NEEDED);
        const board::ComponentPinPtr pin = c.pin(f);
        const std::string before = RouteChecker::canonicalDump(f.b.board());
        EXPECT_EQ(BoardRouting::fanoutPin(f.b.board(), *pin, f.settings, 100, nullptr, std::nullopt, 500),
                  ConnectionOutcome::NOTHING_TO_DO);
        EXPECT_EQ(RouteChecker::canonicalDump(f.b.board()), before);
    }
}

// A surface pin gets a via of its own near it.
TEST(BoardRoutingFanout, SurfacePinGoesOutToAVia) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45}) {
        SCOPED_TRACE(static_cast<int>(rule));
        geometry::DiagnosticsCapture quiet;
        RoutingFixture f(rule, FixtureKind::VIA_NEEDED);
        // With no via at the start, the single one counted after the call must come from the
        // fanout.
        ASSERT_TRUE(f.b->allVias().empty());
        const ConnectionOutcome outcome =
            BoardRouting::fanoutPin(f.b.board(), *f.left, f.settings, 100, nullptr, std::nullopt, 500);
        EXPECT_EQ(outcome, ConnectionOutcome::PATH_INSERTED);
        EXPECT_EQ(f.b->allVias().size(), 1u);
        const RouteChecker checker(f.b.board());
        // Comparing with an empty list, rather than testing for emptiness, prints the breaches
        // when the check fails.
        EXPECT_EQ(checker.clearanceBreaches(RoutingFixture::CLEARANCE), std::vector<std::string>{});
        EXPECT_EQ(checker.angleBreaches(rule), std::vector<std::string>{});
        // The count above is an EXPECT and lets the test run on, so front() needs this guard
        // against an empty list.
        if (!f.b->allVias().empty()) {
            // Only the left pin and its via have to be joined: fanout does not have to reach the
            // net's other pin.
            board::ItemSet pinAndVia{f.left, f.b->allVias().front()};
            EXPECT_TRUE(checker.connected(RoutingFixture::NET, pinAndVia)) << RouteChecker::canonicalDump(f.b.board());
        }
    }
}

} // namespace
} // namespace marrowick::routing
