// The manual route states and the interactive route they lay.
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/interaction/FollowRouteState.h"
#include "router/interaction/ManualRouteState.h"
#include "router/interaction/PointRouteState.h"
#include "router/interaction/tests/EditingFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::EditBoardParts;
using testing::EditFixture;
using testing::N1_1;
using testing::R1_1;
using testing::R2_1;
using testing::R3_1;

// A route started in route mode at the point.
ManualRouteState* startRouteAt(EditFixture& f, const geometry::RealPoint& p) {
    // The click starts a route only in route mode. If nothing can be routed at the point, the
    // controller keeps its mode state and the result is null, so callers assert on it before use.
    // A follow route and a point route both match the type asked for here.
    f.controller.enterRouteMode();
    f.click(p);
    return f.stateAs<ManualRouteState>();
}

// The items of a net include more than traces, such as its pins, so the kind has to be tested. A
// trace that was split counts once for each piece.
int tracesOfNet(const EditFixture& f, int net) {
    int count = 0;
    for (const board::BoardItemPtr& item : f.board().itemsOfNet(net)) count += item->isTrace() ? 1 : 0;
    return count;
}

// Takes the first item found at the point and its first net. The point must lie on an item that
// has a net: the begin of an empty set is dereferenced otherwise.
int netOf(const EditFixture& f, const geometry::RealPoint& pinPoint) {
    return (*f.controller.pickItems(pinPoint).begin())->getNet(0);
}

// Covers three starts: on a free spot, which leaves the mode state and the log untouched, on a pin
// with the default options, and on the same pin with point routing on.
TEST(ManualRouteStateTest, StartsOnlyOnSomethingToRoute) {
    EditFixture f;
    EXPECT_EQ(startRouteAt(f, testing::FREE_SPOT), nullptr);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.newLog(), "");
    ManualRouteState* route = startRouteAt(f, R1_1);
    ASSERT_NE(route, nullptr);
    EXPECT_NE(f.stateAs<FollowRouteState>(), nullptr);
    // The new route has no length yet: its end is the pin centre, rounded to whole units.
    EXPECT_EQ(route->route()->getEnd(), R1_1.round());
    EXPECT_EQ(f.newLog(), "route_start\n1.0e+05,1.0e+05\n");
    // The option decides which state a start creates. It is set while the follow route is still
    // open, so that route is cancelled with Escape (27) first and the next click gives a point
    // route.
    f.settings().setPointRouting(true);
    f.key(27);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_NE(startRouteAt(f, R1_1), nullptr);
    EXPECT_NE(f.stateAs<PointRouteState>(), nullptr);
}

// A mouse event on the current end would add a piece without length. The design text has to stay
// equal, and the state must be the same object and not a new route.
TEST(ManualRouteStateTest, MouseAtTheEndChangesNothing) {
    EditFixture f;
    ManualRouteState* route = startRouteAt(f, R1_1);
    ASSERT_NE(route, nullptr);
    const std::string before = f.designText();
    f.move(R1_1);
    EXPECT_EQ(f.designText(), before);
    EXPECT_EQ(route->route()->getEnd(), R1_1.round());
    EXPECT_EQ(f.controller.getState().get(), route);
}

// The route starts at (100000, 100000). A mouse at (130000, 110000) is 30000 away in x and 10000
// in y, so the end follows x only and becomes (130000, 100000). At (110000, 160000) the y distance
// of 60000 wins and x stays at 100000.
TEST(ManualRouteStateTest, NinetyDegreeRuleExtendsAlongTheNearerAxis) {
    const struct {
        const char* name;
        geometry::RealPoint mouse;
        geometry::IntegerPoint end;
    } cases[] = {
        {"mostly right", {130000.0, 110000.0}, {130000, 100000}},
        {"mostly down", {110000.0, 160000.0}, {100000, 160000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f;
        f.controller.setSnapAngle(board::AngleRule::ORTHOGONAL_90);
        ManualRouteState* route = startRouteAt(f, R1_1);
        ASSERT_NE(route, nullptr);
        f.move(c.mouse);
        EXPECT_EQ(route->route()->getEnd(), c.end);
        f.expectClean();
    }
}

// Reaching the centre of the other pin finishes the route on the mouse move itself, with no click.
TEST(ManualRouteStateTest, RouteEndingOnTheTargetCentreCompletes) {
    EditFixture f;
    ASSERT_NE(startRouteAt(f, R1_1), nullptr);
    // Drops the route_start record, so that the comparison below sees only what the move writes.
    f.newLog();
    f.move(R2_1);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    // The completion through the route writes no COMPLETE.
    EXPECT_EQ(f.newLog(), "1.0e+05,3.0e+05\n");
    const int netA = netOf(f, R1_1);
    EXPECT_GE(tracesOfNet(f, netA), 1);
    const board::BoardItemPtr r11 = *f.controller.pickItems(R1_1).begin();
    const board::BoardItemPtr r21 = *f.controller.pickItems(R2_1).begin();
    // Having a trace on the net does not prove that it reaches the second pin, so the connection
    // between the items at both ends is checked as well.
    EXPECT_TRUE(r11->connectedItems(netA).count(r21) > 0);
    f.expectClean();
}

// In a follow route the mouse moves lay the trace, and a click only ends it. The move goes to y
// 150000 and the click lies at 200000, yet the log gains nothing but the complete record.
TEST(ManualRouteStateTest, FollowRouteClickEndsWithoutAPoint) {
    EditFixture f;
    ASSERT_NE(startRouteAt(f, R1_1), nullptr);
    f.move({100000.0, 150000.0});
    f.newLog();
    f.click({100000.0, 200000.0});
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.newLog(), "complete\n");
    // The trace ends where the mouse was, not at the click.
    const auto trace = f.board().traceEndingAt(geometry::Point(geometry::IntegerPoint(100000, 150000)), 0,
                                               std::vector<int>{netOf(f, R1_1)});
    EXPECT_NE(trace, nullptr);
    f.expectClean();
}

// The move really lays a trace, as the count of 1 shows, so the 0 after Escape means that it was
// removed and not that it was never there.
TEST(ManualRouteStateTest, CancelTakesTheRouteAway) {
    EditFixture f;
    ASSERT_NE(startRouteAt(f, R1_1), nullptr);
    f.move({100000.0, 150000.0});
    EXPECT_EQ(tracesOfNet(f, netOf(f, R1_1)), 1);
    f.key(27);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(tracesOfNet(f, netOf(f, R1_1)), 0);
}

// The wire is 250 wide in the design text, where one unit is ten on the board, so its half width
// is 1250 and five of them are 6250. The first click lies about 2062 from the free end and starts
// there, leaving one trace. The second lies 50000 away, so the trace is cut at (100000, 150000)
// and the net has two.
TEST(ManualRouteStateTest, StartOnATraceAtItsEndOrSplitIt) {
    const char* wire = "(wire (path Top 250 10000 10000 10000 20000) (net A))";
    const struct {
        const char* name;
        geometry::RealPoint click;
        geometry::IntegerPoint start;
        int traces;
    } cases[] = {
        {"within five half widths of the free end", {100500.0, 198000.0}, {100000, 200000}, 1},
        {"farther along the trace splits it", {100000.0, 150000.0}, {100000, 150000}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f({.wires = wire});
        ManualRouteState* route = startRouteAt(f, c.click);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->route()->getEnd(), c.start);
        EXPECT_EQ(tracesOfNet(f, netOf(f, R1_1)), c.traces);
    }
}

TEST(ManualRouteStateTest, NeckDownNearANarrowPad) {
    // Corner by corner down to 5000 units above N1-1, whose neighbour of net
    // B is too close for the full width: the last step needs the narrower
    // trace of the pin.
    for (const bool neckDown : {true, false}) {
        SCOPED_TRACE(neckDown ? "neck-down on" : "neck-down off");
        EditFixture f;
        // Makes each click set a corner, so the path is fixed and the approach to the pad is the
        // same in both runs.
        f.settings().setPointRouting(true);
        f.settings().setNeckDown(neckDown);
        ManualRouteState* route = startRouteAt(f, R1_1);
        ASSERT_NE(route, nullptr);
        for (const geometry::RealPoint& corner :
             {geometry::RealPoint(100000.0, 250000.0), geometry::RealPoint(300000.0, 250000.0),
              geometry::RealPoint(300000.0, 205000.0)})
            f.click(corner);
        // Both runs must have arrived at the last corner with the route still open. Only then does
        // the click on N1-1 alone show the effect of the option.
        ASSERT_EQ(f.controller.getState().get(), route);
        ASSERT_EQ(route->route()->getEnd(), geometry::IntegerPoint(300000, 205000));
        f.click(N1_1);
        // With the narrower trace the last 5000 units fit and the route completes. Without it the
        // click is refused: the route stays open and its end does not move.
        if (neckDown) {
            EXPECT_TRUE(f.controller.getState()->isModeState());
        } else {
            EXPECT_EQ(f.controller.getState().get(), route);
            EXPECT_EQ(route->route()->getEnd(), geometry::IntegerPoint(300000, 205000));
        }
        f.expectClean();
    }
}

// A layer change needs a via that spans the old and the new layer. In the second case the via has
// shapes on Top and Inner only, so layer 2 is out of reach, and the route, the current layer, the
// via count and the log must all stay as they were.
TEST(ManualRouteStateTest, LayerChanges) {
    const struct {
        const char* name;
        std::string_view viaShapes;
        bool changed;
    } cases[] = {
        {"a via through all layers", "(shape (rect signal -300 -300 300 300))", true},
        {"no via type spans both layers",
         "(shape (rect Top -300 -300 300 300)) (shape (rect Inner -300 -300 300 300))",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditFixture f({.viaShapes = c.viaShapes});
        ManualRouteState* route = startRouteAt(f, R1_1);
        ASSERT_NE(route, nullptr);
        f.move({100000.0, 150000.0});
        f.newLog();
        f.key(U'3'); // the second signal layer: Bottom
        EXPECT_EQ(route->route()->getLayer(), c.changed ? 2 : 0);
        // The settings follow the route, so the layer shown to the user and the layer being routed
        // cannot drift apart.
        EXPECT_EQ(f.settings().getCurrentLayer(), c.changed ? 2 : 0);
        EXPECT_EQ(f.countOfKind(&board::BoardItem::isVia), c.changed ? 1 : 0);
        EXPECT_EQ(f.newLog(), c.changed ? "change_layer\n2\n" : "");
        EXPECT_EQ(f.controller.getState().get(), route);
        f.expectClean();
    }
}

// Stepping stops at both ends of the layer stack. Minus on layer 0 and plus on layer 2 do nothing
// and, above all, insert no via.
TEST(ManualRouteStateTest, PlusAndMinusStepThroughTheSignalLayers) {
    EditFixture f;
    ManualRouteState* route = startRouteAt(f, R1_1);
    ASSERT_NE(route, nullptr);
    f.move({100000.0, 150000.0});
    f.key(U'-');
    EXPECT_EQ(route->route()->getLayer(), 0);
    EXPECT_EQ(f.countOfKind(&board::BoardItem::isVia), 0);
    f.key(U'+');
    EXPECT_EQ(route->route()->getLayer(), 1);
    // Leads the route 50000 units on, so that the second via gets a place of its own, away from
    // the first.
    f.move({100000.0, 200000.0});
    // A digit beyond the last layer is brought down to it: 9 lands on layer 2. The via count of 2
    // is made up of the one from plus and this one.
    f.key(U'9');
    EXPECT_EQ(route->route()->getLayer(), 2);
    EXPECT_EQ(f.countOfKind(&board::BoardItem::isVia), 2);
    f.key(U'+');
    EXPECT_EQ(route->route()->getLayer(), 2);
    EXPECT_EQ(f.countOfKind(&board::BoardItem::isVia), 2);
    EXPECT_EQ(f.controller.getState().get(), route);
}

// The plane covers x 500000 to 990000 and y 10000 to 490000 in board units, so the via at (600000,
// 200000) falls inside it. R3-1 belongs to the same net C. Once the via touches the plane the net
// is joined, and the route ends without reaching another pin.
TEST(ManualRouteStateTest, AViaOntoAPlaneOfTheNetEndsTheRoute) {
    EditFixture f({.structure = " (plane C (rect Inner 50000 1000 99000 49000))\n"});
    ManualRouteState* route = startRouteAt(f, R3_1);
    ASSERT_NE(route, nullptr);
    f.move({600000.0, 200000.0});
    f.key(U'+');
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.countOfKind(&board::BoardItem::isVia), 1);
}

// As clicked, the path measures about 70711 + 100000 + 70711 = 241421 units. The bounds of 100000
// and 150000 lie well below that, so they ask for a real route and not for one particular shape
// after tightening.
TEST(ManualRouteStateTest, TightenRadiusZeroAndMaximum) {
    // A bent route: with radius 0 its corner stays as laid, with the
    // maximum the whole changed area is tightened.
    for (const int radius : {0, 2147483647}) {
        SCOPED_TRACE(radius);
        EditFixture f;
        f.settings().setPointRouting(true);
        // Set before the route starts. The maximum is also the default of the setting, so that run
        // covers the usual behaviour.
        f.settings().setTightenRadius(radius);
        ASSERT_NE(startRouteAt(f, R1_1), nullptr);
        f.click({150000.0, 150000.0});
        f.click({150000.0, 250000.0});
        f.click({100000.0, 300000.0});
        EXPECT_TRUE(f.controller.getState()->isModeState());
        f.expectClean();
        EXPECT_GE(f.board().totalTraceLength(), 100000.0);
        if (radius == 0) {
            EXPECT_GT(f.board().totalTraceLength(), 150000.0);
        }
    }
}

} // namespace
} // namespace marrowick::interaction
