/*
 * Tests how a via finds its way out of a pad and how room is made for it on the board.
 * exitPosition and exitTowards choose the pad side through which a path leaves, and checkVia
 * answers for a radius and a search room. canPlaceVia and placeVia work with a whole via type: the
 * first only answers, the second pushes foreign items aside and inserts the via. The placement
 * tests keep one order: build the board, ask canPlaceVia, open the changed area, call placeVia
 * with matching arguments, then count breaches and groups.
 */
#include "router/board/InsertCheckResult.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/board/ViaInsertHelper.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::RealPoint;
using testing::BoardBuilder;
using testing::TestBoard;

using testing::net1;

// Builds a via type of clearance class 1 on a padstack of this board. It shares the board's own
// clearance table, so the class is looked up in the same rules the board uses.
ViaType viaType(TestBoard& b, int halfSize, int firstLayer = 0, int lastLayer = -1, bool attach = false) {
    return ViaType("v", b.padstack(halfSize, firstLayer, lastLayer), 1, attach, b->rules().sharedClearanceTable());
}

// The highest corner of the net's traces: which way round a via they were pushed.
int highestCornerOfNet(TestBoard& b, int net) {
    // Lies below every corner these tests can produce, and comes back unchanged if the net has no
    // trace.
    int highest = -1000000;
    for (const auto& trace : b->allTraces()) {
        if (!trace->containsNet(net)) continue;
        // The cast is unchecked and holds only while the traces on these boards are PathTrace
        // objects. Corners may fall between grid points, so y is rounded up: -449.5 counts as
        // -449.
        for (const geometry::Point& corner : static_cast<const PathTrace&>(*trace).getPolyline()->corners())
            highest = std::max(highest, static_cast<int>(std::ceil(corner.toFloat().y)));
    }
    return highest;
}

TEST(InsertCheckResult, NamesAndOrder) {
    EXPECT_EQ(ordinal(InsertCheckResult::FREE), 0);
    EXPECT_EQ(ordinal(InsertCheckResult::ON_OWN_PIN), 1);
    EXPECT_EQ(ordinal(InsertCheckResult::BLOCKED), 2);
    for (InsertCheckResult r : insertCheckResultValues()) EXPECT_EQ(insertCheckResultFromName(name(r)), r);
    // Names compare exactly, so the lower-case form is not found.
    EXPECT_FALSE(insertCheckResultFromName("free"));
}

TEST(ViaInsert, ExitPositionTakesTheFirstProbeInTheRoom) {
    const geometry::AxisBox padBox(-100, -100, 100, 100);
    const geometry::OctagonBox padOctagon = padBox.toOctagon();
    struct Case {
        std::string name;
        geometry::AxisBox room;
        bool isBox;
        int expected; // -1: none
    };
    // The expected number is the index of a border line of the pad, counted from the bottom side.
    // A box has four sides and an octagon eight, so the same room on the right gives 1 for the box
    // and 2 for the octagon.
    const std::vector<Case> cases{
        {"below, box", {-50, -2000, 50, -900}, true, 0},
        {"right, box", {900, -50, 2000, 50}, true, 1},
        {"left, box", {-2000, -50, -900, 50}, true, 3},
        {"right, octagon", {900, -50, 2000, 50}, false, 2},
        {"upper left, octagon", {-1000, 500, -500, 1000}, false, 5},
        {"upper left, box: diagonals are not tried", {-1000, 500, -500, 1000}, true, -1},
        {"nowhere", {5000, 5000, 6000, 6000}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two pads have different types, so both branches are cast to the common base to let
        // the conditional yield one reference.
        const geometry::FixedSlopeShape& pad = c.isBox ? static_cast<const geometry::FixedSlopeShape&>(padBox)
                                                       : static_cast<const geometry::FixedSlopeShape&>(padOctagon);
        const auto position = ViaInsertHelper::exitPosition(RealPoint(0, 0), pad, c.room, 1000.0, c.isBox);
        if (c.expected < 0) {
            EXPECT_FALSE(position);
        } else {
            ASSERT_TRUE(position);
            EXPECT_EQ(position->borderIndex(), c.expected);
        }
    }
    const auto below = ViaInsertHelper::exitPosition(RealPoint(0, 0), padBox, geometry::AxisBox(-50, -2000, 50, -900),
                                                     1000.0, true);
    // The returned point lies on the pad's own border at y = -100, not out in the room, which
    // begins at y = -900.
    EXPECT_EQ(below->point(), std::optional<RealPoint>(RealPoint(0, -100)));
}

TEST(ViaInsert, CheckVia) {
    // The board is carried from step to step. The centre (0, 0) is free until the foreign via is
    // added at (100, 0), and blocked after that, while (5000, 0) is far enough away to stay free.
    TestBoard b = BoardBuilder().clearance(50).build();
    const geometry::AxisBox everywhere(-50000, -50000, 50000, 50000);
    // Radius 0: free without a look at the board, even off the grid.
    EXPECT_EQ(ViaInsertHelper::checkVia(0.0, 1, false, everywhere, std::nullopt, 0, net1, 20, 0, b.board()),
              InsertCheckResult::FREE);
    // The same call with a real radius needs a centre on the grid, and nullopt stands for having
    // none.
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, everywhere, std::nullopt, 0, net1, 20, 0, b.board()),
              InsertCheckResult::BLOCKED);
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, everywhere, geometry::Point(IntegerPoint(0, 0)), 0, net1, 20,
                                        0, b.board()),
              InsertCheckResult::FREE);
    // A room that holds no probe point.
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, geometry::AxisBox(-10, -10, 10, 10),
                                        geometry::Point(IntegerPoint(0, 0)), 0, net1, 20, 0, b.board()),
              InsertCheckResult::BLOCKED);
    // A via of another net inside, with the search's via push depth 0.
    b.via({100, 0}, 100, {2});
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, everywhere, geometry::Point(IntegerPoint(0, 0)), 0, net1, 20,
                                        0, b.board()),
              InsertCheckResult::BLOCKED);
    // A trace of another net can be pushed.
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, everywhere, geometry::Point(IntegerPoint(5000, 0)), 0, net1,
                                        20, 0, b.board()),
              InsertCheckResult::FREE);
}

TEST(ViaInsert, PlaceViaMakesRoomOnEveryLayer) {
    TestBoard b = BoardBuilder().layers(3).clearance(50).build();
    // Each foreign item is in the way of a pad reaching 200 from the origin: the traces run
    // through the centre on layers 0 and 2, and the via at (200, 200) begins at 100.
    b.trace({{-5000, 0}, {5000, 0}}, 0, 50, {2});
    b.trace({{0, -5000}, {0, 5000}}, 2, 50, {3});
    b.via({200, 200}, 100, {4});
    const ViaType type = viaType(b, 200);
    const auto before = testing::canonicalDump(b.board());
    ASSERT_TRUE(ViaInsertHelper::canPlaceVia(type, {0, 0}, net1, 20, 5, b.board()));
    // canPlaceVia may try out pushes but must leave no trace of them, so the whole board is
    // compared with the dump taken before.
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
    const std::vector<int> halfWidths{80, 80, 80};
    b->openChangedArea();
    ASSERT_TRUE(ViaInsertHelper::placeVia(type, {0, 0}, net1, 1, halfWidths, 20, 5, b.board()));
    EXPECT_EQ(b->allVias().size(), 2u);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    // Nets 1 to 4 each still form a single group, so pushing has not torn a trace apart.
    EXPECT_EQ(testing::groupCounts(b.board(), 4), (std::vector<int>{1, 1, 1, 1}));
}

TEST(ViaInsert, LayerWithoutPadIsSkipped) {
    TestBoard b = BoardBuilder().layers(3).build();
    // A pin of another net on the middle layer, where the via has no pad.
    b.pin({0, 0}, 300, {2}, 1, 1);
    // The vector starts with three null pointers and only entries 0 and 2 are set, so the padstack
    // has no shape on layer 1, where the pin stands.
    const ViaType skipping("v", [&] {
        std::vector<geometry::ConvexOutlinePtr> shapes(3);
        auto pad = std::make_shared<const geometry::AxisBox>(-200, -200, 200, 200);
        shapes[0] = pad;
        shapes[2] = pad;
        return b->library().padstacks()->add("skip", std::move(shapes), false, false);
    }(), 1, false, b->rules().sharedClearanceTable());
    EXPECT_TRUE(ViaInsertHelper::canPlaceVia(skipping, {0, 0}, net1, 20, 5, b.board()));
    // Reset first, so that the 1 read below can only come from the refusal that follows. That via
    // type has a pad on the middle layer and meets the pin there.
    b->setLastFailedLayer(-1);
    EXPECT_FALSE(ViaInsertHelper::canPlaceVia(viaType(b, 200), {0, 0}, net1, 20, 5, b.board()));
    EXPECT_EQ(b->getLastFailedLayer(), 1);
}

TEST(ViaInsert, OrthogonalRuleUsesBoxes) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).build();
    // Only the four axis probes exist: a room at the upper right is no way out.
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, geometry::AxisBox(5000, 5000, 6000, 6000),
                                        geometry::Point(IntegerPoint(0, 0)), 0, net1, 20, 0, b.board()),
              InsertCheckResult::BLOCKED);
    // This room lies straight above the centre, with x from -100 to 100, so the upward probe
    // reaches it.
    EXPECT_EQ(ViaInsertHelper::checkVia(300.0, 1, false, geometry::AxisBox(-100, 5000, 100, 20000),
                                        geometry::Point(IntegerPoint(0, 0)), 0, net1, 20, 0, b.board()),
              InsertCheckResult::FREE);
}

TEST(ViaInsert, ExitTowardsAPointLeavesThroughTheSideItFaces) {
    const geometry::AxisBox box(-100, -100, 100, 100);
    const geometry::OctagonBox octagon = box.toOctagon().enlarged(0);
    struct Case {
        const char* name;
        const geometry::ConvexPolygonShape* pad;
        IntegerPoint towards;
        // A value of -2 demands an exit but leaves its index open, as in the corner direction,
        // where two sides meet and either will do. The point and its side are still checked.
        int side; // -1: none
        RealPoint point;
    };
    // The exit is where the ray from the centre crosses the border. Towards (-100, -5000) it meets
    // y = -100 after 100/5000 of the way, so x = -100 * 0.02 = -2.
    const Case cases[] = {
        {"box, up", &box, {0, 5000}, 2, {0, 100}},
        {"box, down and a little left", &box, {-100, -5000}, 0, {-2, -100}},
        {"box, right", &box, {3000, 0}, 1, {100, 0}},
        {"box, the corner direction: one of its two sides", &box, {500, 500}, -2, {100, 100}},
        {"octagon, left", &octagon, {-4000, 0}, -2, {-100, 0}},
        {"the centre itself", &box, {0, 0}, -1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BorderPosition exit = ViaInsertHelper::exitTowards(*c.pad, {0, 0}, c.towards);
        if (c.side == -1) {
            // A target equal to the centre gives no direction, so there is no side to leave
            // through.
            EXPECT_TRUE(exit.isNone());
            continue;
        }
        ASSERT_FALSE(exit.isNone());
        if (c.side >= 0) EXPECT_EQ(exit.borderIndex(), c.side);
        ASSERT_TRUE(exit.point());
        EXPECT_NEAR(exit.point()->x, c.point.x, 1e-9);
        EXPECT_NEAR(exit.point()->y, c.point.y, 1e-9);
        // The point lies on the side's line.
        EXPECT_EQ(c.pad->borderLine(exit.borderIndex()).sideOf(*exit.point(), 1e-6), geometry::LineSide::ON_LINE);
    }
}

// A foreign trace passing just below the via's centre: the via pushes it
// round the side away from where the via's own trace leaves, so that the
// path's next piece finds it out of its way.
TEST(ViaInsert, PushedTraceGoesRoundTheSideAwayFromTheExit) {
    struct Case {
        const char* name;
        AngleRule rule;
        IntegerPoint towards;
        bool pushedBelow;
    };
    // The trace at y = -450 with half width 100 reaches up to -350 and so overlaps the pad, which
    // reaches down to -400. It has to move in every case, and only the direction of the exit
    // decides which way round.
    const Case cases[] = {
        {"90 degrees, leaving upwards", AngleRule::ORTHOGONAL_90, {0, 20000}, true},
        {"90 degrees, leaving downwards", AngleRule::ORTHOGONAL_90, {0, -20000}, false},
        {"45 degrees, leaving upwards", AngleRule::DIAGONAL_45, {0, 20000}, true},
        {"45 degrees, leaving downwards", AngleRule::DIAGONAL_45, {0, -20000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).layers(2).clearance(100).build();
        b.trace({{-8000, -450}, {8000, -450}}, 0, 100, {2});
        const ViaType type = viaType(b, 400);
        const std::vector<int> halfWidths{100, 100};
        // Each exit pairs a layer with the point its trace heads for. The foreign trace is on
        // layer 0, so the first entry is the one that varies.
        const ViaExit exits[] = {{0, c.towards}, {1, {20000, 0}}};
        // Check and placement get the same exits, since these influence the way round that is
        // tried.
        ASSERT_TRUE(ViaInsertHelper::canPlaceVia(type, {0, 0}, net1, 20, 5, b.board(), exits));
        b->openChangedArea();
        ASSERT_TRUE(ViaInsertHelper::placeVia(type, {0, 0}, net1, 1, halfWidths, 20, 5, b.board(), exits));
        EXPECT_EQ(testing::breachCount(b.board()), 0);
        // Pushed below, the trace keeps all its corners under the centre. Pushed over the top, it
        // has to pass above the pad's upper edge at 400.
        const int highest = highestCornerOfNet(b, 2);
        if (c.pushedBelow) EXPECT_LT(highest, 0);
        else EXPECT_GT(highest, 400);
        EXPECT_EQ(testing::groupCounts(b.board(), 2), (std::vector<int>{1, 1}));
    }
}

// The side away from the exit is taken only where the pushed trace fits
// there: a pin below it sends it round the other side, and a via the search
// offered is not refused for the way round it would have liked.
TEST(ViaInsert, PushedTraceGoesRoundTheExitSideWhereTheOtherIsBlocked) {
    struct Case {
        const char* name;
        AngleRule rule;
        std::vector<IntegerPoint> pins;
        bool fits;
    };
    // A pin at y = -1000 reaches up to -700, leaving 300 units below the pad's edge at -400. The
    // trace needs 400 there: its width of 200 and a clearance of 100 on both sides. A second pin
    // at y = 1000 closes the upper way just the same.
    const Case cases[] = {
        {"90 degrees, pin below", AngleRule::ORTHOGONAL_90, {{0, -1000}}, true},
        {"45 degrees, pin below", AngleRule::DIAGONAL_45, {{0, -1000}}, true},
        {"45 degrees, pins below and above", AngleRule::DIAGONAL_45, {{0, -1000}, {0, 1000}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).layers(2).clearance(100).build();
        b.trace({{-8000, -450}, {8000, -450}}, 0, 100, {2});
        for (const IntegerPoint& centre : c.pins) b.pin(centre, 300, {3});
        // The start must be free of breaches, or the count after placement would say nothing about
        // the push.
        ASSERT_EQ(testing::breachCount(b.board()), 0);
        const ViaType type = viaType(b, 400);
        const std::vector<int> halfWidths{100, 100};
        // The upward exit on layer 0 would send the trace below the via, as in the test before,
        // but here the pin takes that room.
        const ViaExit exits[] = {{0, {0, 20000}}, {1, {20000, 0}}};
        const bool checked = ViaInsertHelper::canPlaceVia(type, {0, 0}, net1, 20, 5, b.board(), exits);
        EXPECT_EQ(checked, c.fits);
        // With both ways closed nothing is placed, so the case ends with the refusal.
        if (!checked) continue;
        b->openChangedArea();
        ASSERT_TRUE(ViaInsertHelper::placeVia(type, {0, 0}, net1, 1, halfWidths, 20, 5, b.board(), exits));
        EXPECT_EQ(testing::breachCount(b.board()), 0);
        EXPECT_GT(highestCornerOfNet(b, 2), 400);
        EXPECT_EQ(testing::groupCounts(b.board(), 2), (std::vector<int>{1, 1}));
    }
}

} // namespace
} // namespace marrowick::board
