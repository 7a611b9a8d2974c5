/*
 * Exercises the pushing aside of vias and other items when a drill pad needs their place, on small
 * boards built afresh for each case. The push calls mostly come as a pair, a check that answers
 * whether there is room and a perform that changes the board, and the tests feed both the same
 * arguments so that a yes from the check is held against what the perform leaves behind. Board
 * dumps, breach counts and net groups judge the result. The later tests take the geometric helpers
 * alone: which lines round a pad need checking, the piece of trace from a centre to a border, and
 * the side through which a trace can leave.
 */
#include "router/board/DrillItemPushHelper.h"
#include "router/board/PathTrace.h"
#include "router/board/ViaPushHelper.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::IntegerVector;
using geometry::RealPoint;
using testing::BoardBuilder;
using testing::TestBoard;

using testing::net1;

// Turns a square round the centre into an octagon shape, held by a shared pointer as the push
// calls expect it. The half side counts from the centre, so centre (0,0) with 300 spans -300 to
// 300 on both axes.
geometry::ConvexPolygonShapePtr octagonPad(IntegerPoint centre, int half) {
    return std::make_shared<const geometry::OctagonBox>(
        geometry::AxisBox(centre.x - half, centre.y - half, centre.x + half, centre.y + half).toOctagon());
}

// Asks for the same move of 1000 to the right in each case and expects a refusal. The pin of the
// second case has the via's own net 2, so the refusal comes from the pin under the via and not
// from a conflict of nets.
TEST(ViaPush, ViasThatCannotMove) {
    struct Case {
        std::string name;
        // Puts the items of the case on an empty board and hands back the via under test, so the
        // loop below needs no knowledge of the set-up.
        std::function<ViaPtr(TestBoard&)> place;
    };
    const std::vector<Case> cases{
        {"push-locked", [](TestBoard& b) { return b.via({0, 0}, 200, {2}, 0, -1, LockLevel::PUSH_LOCKED); }},
        {"on a pin",
         [](TestBoard& b) {
             b.pin({0, 0}, 100, {2});
             return b.via({0, 0}, 200, {2});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        const ViaPtr via = c.place(b);
        EXPECT_FALSE(ViaPushHelper::canMoveDrilledItem(*via, {1000, 0}, 20, 5, nullptr, b.board(), nullptr));
    }
}

// Moves a via of net 2 onto the centre line of a foreign trace, 2000 to the right. The via must
// arrive, its own trace must stay joined to it and the foreign trace must give way without being
// torn.
TEST(ViaPush, MovedViaTakesItsTracesAlong) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto via = b.via({0, 0}, 200, {2});
    b.trace({{-5000, 0}, {0, 0}}, 0, 100, {2});
    // A trace of another net where the via goes.
    b.trace({{2000, -5000}, {2000, 5000}}, 0, 100, {3});
    // The check fills this set with the items that would move; the via itself has to be among
    // them.
    ItemSet moved;
    ASSERT_TRUE(ViaPushHelper::canMoveDrilledItem(*via, {2000, 0}, 20, 5, &moved, b.board(), nullptr));
    EXPECT_TRUE(moved.contains(via));
    const auto before = testing::canonicalDump(b.board());
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
    b->openChangedArea();
    // Starts empty, so the target point can lie in it afterwards only if the move has added the
    // area it touched.
    geometry::OctagonBox changed = geometry::OctagonBox::EMPTY;
    ASSERT_TRUE(ViaPushHelper::moveDrilledItem(*via, {2000, 0}, 20, 5, &changed, b.board()));
    EXPECT_EQ(via->getCentre(), IntegerPoint(2000, 0));
    EXPECT_TRUE(changed.contains(geometry::Point(IntegerPoint(2000, 0))));
    // The trace of net 3 ran through x = 2000, exactly the via's new centre. Zero breaches
    // therefore also shows that this trace has moved away, with the clearance of 100 kept.
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    // Net 2 still one connection; net 3 went round the via.
    EXPECT_EQ(b->connectedGroupsOfNet(2).size(), 1u);
    EXPECT_EQ(b->connectedGroupsOfNet(3).size(), 1u);
}

// Compares how many places are offered for a via under a pushing shape. With one place asked for,
// the count is 1 under each angle rule; with several, it is 2 for 90 degrees and 4 for the two
// other cases.
TEST(ViaPush, CandidatePositionsPerAngleRule) {
    struct Case {
        std::string name;
        AngleRule rule;
        geometry::ConvexPolygonShapePtr pushing;
        bool several;
        std::size_t expected;
    };
    // A segment at an odd angle gives a pushing shape that is not octilinear.
    const auto skew = geometry::LineChain(IntegerPoint(-3000, -1000), IntegerPoint(3000, 1000)).offsetShape(100, 0);
    // The horizontal counterpart: a band of half width 100 round the x axis. The skew one above
    // climbs 2000 over 6000, a slope of 1/3, so its long sides are neither parallel to an axis nor
    // at 45 degrees.
    const auto straight = geometry::LineChain(IntegerPoint(-3000, 0), IntegerPoint(3000, 0)).offsetShape(100, 0);
    const std::vector<Case> cases{
        {"90 degrees, several", AngleRule::ORTHOGONAL_90, straight, true, 2},
        {"90 degrees, one", AngleRule::ORTHOGONAL_90, straight, false, 1},
        {"45 degrees, several", AngleRule::DIAGONAL_45, straight, true, 4},
        {"45 degrees, one", AngleRule::DIAGONAL_45, straight, false, 1},
        {"any angle, skew shape, several", AngleRule::ANY_ANGLE, skew, true, 4},
        {"any angle, skew shape, one", AngleRule::ANY_ANGLE, skew, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).build();
        // Placed off the centre line of the band on purpose. From y = 50 it is 50 to the upper
        // edge at 100 but 150 to the lower edge at -100, so the ways out differ in length and
        // their order can be tested.
        auto via = b.via({100, 50}, 200, {2});
        const auto positions = ViaPushHelper::candidatePositions(*c.pushing, 0, *via, 1, c.several, b.board());
        // An ASSERT and not an EXPECT: a wrong count ends the whole test here, before the
        // positions are looked at one by one.
        ASSERT_EQ(positions.size(), c.expected);
        // Each position takes the via's pad off the pushing shape; nearest first.
        double last = 0.0;
        for (const IntegerPoint& p : positions) {
            // The via stays where it is; a copy of its shape on layer 0 is shifted by the
            // difference between the candidate and the present centre, and that copy is tested
            // against the pushing shape.
            const auto moved = via->treeShapeOnBoardLayer(0)->translateBy(geometry::Vector(p.differenceBy(via->getCentre())));
            EXPECT_FALSE(c.pushing->overlaps(dynamic_cast<const geometry::Shape&>(*moved))) << p.toString();
            const double d = RealPoint(p).distance(RealPoint(via->getCentre()));
            // Equal distances are allowed, since two ways out may be equally long.
            EXPECT_GE(d, last);
            last = d;
        }
    }
}

// Runs a pad of half side 300 at the origin against one neighbour at a time. The check must give
// the expected result and leave the board as it was; where it did not answer BLOCKED, the perform
// has to succeed and a real via must then fit without a breach.
TEST(ViaPush, CheckDrillShapeResults) {
    struct Case {
        std::string name;
        std::function<void(TestBoard&)> place;
        bool attachAllowed;
        int viaPushDepth;
        InsertCheckResult expected;
    };
    // Neighbouring cases differ in one input, which shows what decides. The via of net 2 at
    // (100,0) is FREE with push depth 5 and BLOCKED with depth 0; the same via on net 1 is BLOCKED
    // even with depth 5. A pin of the pad's own net gives ON_OWN_PIN only when attaching is
    // allowed and the pin lies on a single layer.
    const std::vector<Case> cases{
        {"free", [](TestBoard&) {}, false, 5, InsertCheckResult::FREE},
        {"own single-layer pin, attach allowed", [](TestBoard& b) { b.pin({0, 0}, 100, {1}); }, true, 5,
         InsertCheckResult::ON_OWN_PIN},
        {"own pin, no attach", [](TestBoard& b) { b.pin({0, 0}, 100, {1}); }, false, 5, InsertCheckResult::BLOCKED},
        {"own pin through all layers, attach allowed", [](TestBoard& b) { b.pin({0, 0}, 100, {1}, 0, 1); }, true, 5,
         InsertCheckResult::BLOCKED},
        {"pin of another net", [](TestBoard& b) { b.pin({0, 0}, 100, {2}); }, true, 5, InsertCheckResult::BLOCKED},
        {"via of another net", [](TestBoard& b) { b.via({100, 0}, 150, {2}); }, false, 5, InsertCheckResult::FREE},
        {"via of another net, no via push depth", [](TestBoard& b) { b.via({100, 0}, 150, {2}); }, false, 0,
         InsertCheckResult::BLOCKED},
        {"via of its own net", [](TestBoard& b) { b.via({100, 0}, 150, {1}); }, false, 5,
         InsertCheckResult::BLOCKED},
        {"trace of another net", [](TestBoard& b) { b.trace({{-5000, 100}, {5000, 100}}, 0, 50, {2}); }, false, 5,
         InsertCheckResult::FREE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(50).build();
        c.place(b);
        // Taken before the check, so that the comparison after it shows the check has no effect on
        // the board.
        const auto before = testing::canonicalDump(b.board());
        DrillItemPushHelper helper(b.board());
        const auto pad = octagonPad({0, 0}, 300);
        // The middle of the pad's bottom side, 300 below the centre.
        const BorderPosition start = BorderPosition::atPoint(*pad, RealPoint(0, -300));
        EXPECT_EQ(helper.checkDrillShape(pad, start, 0, net1, 1, c.attachAllowed, nullptr, 20, c.viaPushDepth, false,
                                         nullptr),
                  c.expected);
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
        // After a refusal there is nothing to perform. ON_OWN_PIN goes on like FREE, because a via
        // may be set there too.
        if (c.expected == InsertCheckResult::BLOCKED) continue;
        // The check said yes: the perform makes room.
        b->newSnapshot();
        // The arguments are those of the check; with others, a failure here would say nothing
        // about the check's answer.
        ASSERT_TRUE(helper.moveDrillShape(pad, start, 0, net1, 1, c.attachAllowed, nullptr, 20, c.viaPushDepth));
        b->createVia(b.padstack(300), {0, 0}, net1, 1, LockLevel::NOT_LOCKED, c.attachAllowed);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

// Shows that a true result of pushViasOutOfShape does not mean that the shape is clear. With depth
// 0 it returns true and leaves the via at (100,0), and it is checkDrillShape that reports the pad
// as blocked; with depth 1 the same call moves the via.
TEST(ViaPush, NoViaPushDepthLeavesTheVia) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({100, 0}, 150, {2});
    const auto pad = octagonPad({0, 0}, 300);
    EXPECT_TRUE(ViaPushHelper::pushViasOutOfShape(pad, BorderPosition::NONE, 0, net1, 1, nullptr, 20, 0, false,
                                                  b.board()));
    EXPECT_EQ(via->getCentre(), IntegerPoint(100, 0));
    DrillItemPushHelper helper(b.board());
    EXPECT_EQ(helper.checkDrillShape(pad, BorderPosition::NONE, 0, net1, 1, false, nullptr, 20, 0, false, nullptr),
              InsertCheckResult::BLOCKED);
    // The refused check leaves the item in its way on the board as the last obstacle, where a
    // caller can pick it up.
    EXPECT_EQ(b->getLastObstacle(), via);
    // With depth the via moves off the pad.
    EXPECT_TRUE(ViaPushHelper::pushViasOutOfShape(pad, BorderPosition::NONE, 0, net1, 1, nullptr, 20, 1, false,
                                                  b.board()));
    EXPECT_NE(via->getCentre(), IntegerPoint(100, 0));
}

// Lines lie round a pad that a trace leaves through its bottom side. The side numbers run
// counterclockwise from 0 at the bottom: 2 is the right, 4 the top and 5 the upper left.
TEST(ViaPush, LineNeedsCheck) {
    // Pad octagon of the box (-100,-100)..(100,100); the trace leaves through
    // side 0 (the bottom); half width 10.
    const auto pad = octagonPad({0, 0}, 100);
    struct Case {
        std::string name;
        geometry::Line line;
        bool flag;
        bool expected;
    };
    // The two cases at x = 200 use the same line, and the flag alone turns the answer from false
    // to true. The upper left line has x - y = -300, while the pad's corner (-100,100) has -200,
    // so the line passes outside that corner.
    const std::vector<Case> cases{
        {"above the pad (side 4)", geometry::Line(-500, 200, 500, 200), true, true},
        {"right of the pad and beyond the upper right, flag", geometry::Line(200, -500, 200, 500), true, true},
        {"right of the pad, no flag", geometry::Line(200, -500, 200, 500), false, false},
        {"below the pad, on the leaving side", geometry::Line(-500, -200, 500, -200), true, false},
        {"upper left (side 5)", geometry::Line(-300, 0, 0, 300), false, true},
        {"right and lower right (sides 2 and 1), flag", geometry::Line(300, -500, 300, -400), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrillItemPushHelper::lineNeedsCheck(c.line, *pad, 0, 10, c.flag), c.expected);
    }
    // A skew pad is always checked; a bad side index warns and checks.
    const auto skew = geometry::LineChain(IntegerPoint(0, 0), IntegerPoint(300, 100)).offsetShape(50, 0);
    EXPECT_TRUE(DrillItemPushHelper::lineNeedsCheck(geometry::Line(0, 0, 1, 0), *skew, 0, 10, false));
    // Opened after the skew case, so the count below covers just the call with the bad index.
    geometry::DiagnosticsCapture capture;
    // An octagon has the sides 0 to 7, so 9 names none. The answer is then true, which costs a
    // needless check at worst, while false would skip one.
    EXPECT_TRUE(DrillItemPushHelper::lineNeedsCheck(geometry::Line(0, 0, 1, 0), *pad, 9, 10, false));
    EXPECT_EQ(capture.count(), 1u);
}

// The border is the horizontal line y = 1000, so the foot of the perpendicular from the origin is
// (0,1000). The piece reaches the half width of 10 past both ends and to both sides, which gives
// the box from (-10,-10) to (10,1010).
TEST(ViaPush, ExitSegmentRunsFromTheCentreToTheBorderLine) {
    const auto exit = DrillItemPushHelper::exitSegmentShape(geometry::Line(0, 1000, -1, 1000), {0, 0}, 10);
    ASSERT_TRUE(exit);
    const geometry::AxisBox bounds = exit->boundingBox();
    EXPECT_EQ(bounds.lowerLeft(), IntegerPoint(-10, -10));
    EXPECT_EQ(bounds.upperRight(), IntegerPoint(10, 1010));
}

TEST(ViaPush, ExitSegmentReachesBordersWhoseFootIsOffTheGrid) {
    // The foot of the perpendicular from the centre is a half-integer point on
    // a 45-degree side with an odd offset, and some rational point on a skew side.
    struct Case {
        std::string name;
        geometry::Line border;
        IntegerPoint centre;
    };
    // In the first case the foot is (500.5,500.5), in the second (500.5,-499.5). The direction
    // (-3,5) of the first skew side has the squared length 34, so its foot has coordinates in
    // 34ths, near (733.5,444.1).
    const std::vector<Case> cases{
        {"diagonal side, odd offset", geometry::Line(1001, 0, 0, 1001), {0, 0}},
        {"diagonal side, odd centre", geometry::Line(0, -1000, 1000, 0), {1, 0}},
        {"skew side", geometry::Line(1000, 0, 997, 5), {5, 7}},
        {"steep skew side", geometry::Line(-20, 1200, 31, 1207), {3, -2}},
    };
    const int halfWidth = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::DiagnosticsCapture capture;
        const auto exit = DrillItemPushHelper::exitSegmentShape(c.border, c.centre, halfWidth);
        ASSERT_TRUE(exit);
        // Rounding the foot to the grid is ordinary work here and must not leave a message.
        EXPECT_EQ(capture.count(), 0u);
        const RealPoint centre = c.centre.toFloat();
        const RealPoint foot = c.border.projectionOf(c.centre).toFloat();
        EXPECT_TRUE(exit->containsInside(centre));
        // The piece meets the border and stops about a trace width beyond it.
        EXPECT_LE(exit->distance(foot), 1.0);
        // None of the centres above lies on its border line, so the length is not zero and the
        // division below is sound.
        const double length = std::sqrt(foot.distanceSquare(centre));
        const RealPoint unit((foot.x - centre.x) / length, (foot.y - centre.y) / length);
        // The half width plus 3 units of play for rounding. Points 13 beyond the foot and 13
        // behind the centre must lie outside, so the piece overshoots at neither end.
        const double reach = halfWidth + 3.0;
        EXPECT_FALSE(exit->containsInside(RealPoint(foot.x + reach * unit.x, foot.y + reach * unit.y)));
        EXPECT_FALSE(exit->containsInside(RealPoint(centre.x - reach * unit.x, centre.y - reach * unit.y)));
    }
    // No piece leaves a centre on the border itself.
    EXPECT_FALSE(DrillItemPushHelper::exitSegmentShape(geometry::Line(0, 0, 10, 10), {5, 5}, halfWidth));
}

// The same pad is tried on a board with a keepout below y = -500 and on an empty one. With sides 0
// and 1 closed the answer is side 2, the right; without the keepout it is side 0.
TEST(ViaPush, FindExitPositionTakesTheFirstOpenSide) {
    TestBoard b = BoardBuilder().build();
    // A keepout closes the ways out through the bottom and the lower right.
    b.keepout(geometry::AxisBox(-20000, -20000, 20000, -500), 0);
    DrillItemPushHelper helper(b.board());
    const auto pad = octagonPad({0, 0}, 100);
    EXPECT_EQ(helper.findExitPosition(*pad, {0, 0}, 0, 10000, net1, 1).borderIndex(), 2);
    TestBoard open = BoardBuilder().build();
    EXPECT_EQ(DrillItemPushHelper(open.board()).findExitPosition(*pad, {0, 0}, 0, 10000, net1, 1).borderIndex(), 0);
    // The 45-degree sides of a round pad's octagon, grown, pass between grid
    // points for one parity of their offset; the exit through them is still
    // tried, without complaint.
    for (const int diagonal : {141, 142}) {
        // For a circle of radius 100 the 45-degree tangents lie at x + y = 141.42, so 141 and 142
        // are the two whole numbers next to it, one odd and one even.
        SCOPED_TRACE(diagonal);
        geometry::DiagnosticsCapture capture;
        const auto roundPad = std::make_shared<const geometry::OctagonBox>(-100, -100, 100, 100, -diagonal, diagonal,
                                                                           -diagonal, diagonal);
        EXPECT_EQ(helper.findExitPosition(*roundPad, {0, 0}, 0, 10000, net1, 1).borderIndex(), 2);
        EXPECT_EQ(capture.count(), 0u);
    }
}

} // namespace
} // namespace marrowick::board
