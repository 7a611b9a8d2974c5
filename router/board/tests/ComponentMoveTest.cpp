/*
 * Checks how a dragged item, or the whole component it belongs to, is shifted by a vector on a
 * small board. Constructing a ComponentMove settles whether the move is valid and sorts the steps;
 * canMove() then only tries the move and leaves the board as it was, while move() shifts the items
 * and the component's placement. A step's key is the dot product of the reference point minus the
 * item's centre with the move vector, and the smallest key goes first.
 */
#include "router/board/ComponentMove.h"

#include "router/board/ComponentPin.h"
#include "router/board/KeepoutArea.h"
#include "router/board/RouterBoard.h"
#include "router/board/TracePushHelper.h"
#include "router/board/Via.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::IntegerVector;
using testing::BoardBuilder;
using testing::TestBoard;

constexpr int TRACE_DEPTH = 99;
constexpr int VIA_DEPTH = 5;

// Drops the keys and keeps the order of the steps, so a test can compare the whole order with a
// list of item pointers.
std::vector<BoardItemPtr> stepItems(const ComponentMove& move) {
    std::vector<BoardItemPtr> result;
    for (const MoveStep& step : move.steps()) result.push_back(step.item);
    return result;
}

TEST(ComponentMove, StepCompareOrdersByKey) {
    const MoveStep small{nullptr, -1.5};
    const MoveStep large{nullptr, 2.0};
    EXPECT_EQ(small.compareTo(large), -1);
    EXPECT_EQ(large.compareTo(small), 1);
    EXPECT_EQ(large.compareTo(MoveStep{nullptr, 2.0}), 0);
}

// A via without a component is its own single step, and component() is null.
TEST(ComponentMove, LoneViaMovesAlone) {
    TestBoard b = BoardBuilder().clearance(50).build();
    const ViaPtr dragged = b.via({0, 0}, 200, {1});
    const ViaPtr other = b.via({3000, 0}, 200, {1});
    ComponentMove move(b.board(), *dragged, IntegerVector(10, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(move.isValid());
    EXPECT_EQ(move.component(), nullptr);
    EXPECT_EQ(stepItems(move), std::vector<BoardItemPtr>{dragged});
    ASSERT_TRUE(move.canMove());
    EXPECT_TRUE(move.move(TidyOptions::wholeArea(500)));
    EXPECT_EQ(dragged->getCentre(), IntegerPoint(10, 0));
    EXPECT_EQ(other->getCentre(), IntegerPoint(3000, 0));
}

// Moving right: the pins that lie furthest right go first; pins at the same
// key keep the order the board lists them in (newest first). The reference
// point is the mean of the pin centres, (250, 0).
TEST(ComponentMove, StepOrderFollowsTheVector) {
    TestBoard b = BoardBuilder().clearance(50).build();
    const auto pins = b.component({0, 0}, {{{-1000, 0}, 200, 0, 0, {1}},
                                           {{1000, 500}, 200, 0, 0, {2}},
                                           {{0, 0}, 200, 0, 0, {3}},
                                           {{1000, -500}, 200, 0, 0, {4}}});
    const ItemList listed = b->itemsOfComponent(pins[0]->getComponentNo());
    // The expected order of the two tied pins depends on this listing, so the test stops here if
    // the newest pin is not first.
    ASSERT_EQ(listed.front(), pins[3]);
    ComponentMove right(b.board(), *pins[2], IntegerVector(10, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(right.isValid());
    ASSERT_NE(right.component(), nullptr);
    EXPECT_EQ(stepItems(right), (std::vector<BoardItemPtr>{pins[3], pins[1], pins[2], pins[0]}));
    std::vector<double> keys;
    for (const MoveStep& step : right.steps()) keys.push_back(step.key);
    // Each key is (250 - x) * 10 for the vector (10, 0): x = 1000 gives -7500, x = 0 gives 2500
    // and x = -1000 gives 12500. The y offsets of 500 and -500 drop out, which makes the tie.
    EXPECT_EQ(keys, (std::vector<double>{-7500.0, -7500.0, 2500.0, 12500.0}));

    ComponentMove down(b.board(), *pins[0], IntegerVector(0, -10), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    // For (0, -10) the key becomes 10 * y, that is -5000, 0, 0 and 5000. The pins at y = 0 tie,
    // and the newer pins[2] comes before pins[0].
    EXPECT_EQ(stepItems(down), (std::vector<BoardItemPtr>{pins[3], pins[2], pins[0], pins[1]}));
}

// Refusals: both operations answer false and the board stays as it was.
TEST(ComponentMove, Refusals) {
    struct Case {
        std::string name;
        bool userLockedPin;
        bool ownsTrace;
    };
    const Case cases[] = {{"user-locked pin", true, false}, {"component owns a trace", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(50).build();
        const auto pins = b.component({0, 0}, {{{-1000, 0}, 200, 0, 0, {1}}, {{1000, 0}, 200, 0, 0, {2}}});
        // The locked pin is not the dragged one: a single locked pin refuses the move of the whole
        // component.
        if (c.userLockedPin) pins[1]->setLockLevel(LockLevel::USER_LOCKED);
        // The trace runs at y = 3000, far from the pins, so the refusal comes from its component
        // number and not from an obstacle.
        if (c.ownsTrace) b.trace({{-5000, 3000}, {5000, 3000}}, 0, 50, {1})->setComponentNo(pins[0]->getComponentNo());
        const auto before = testing::canonicalDump(b.board());
        const auto location = b->components().get(pins[0]->getComponentNo())->getLocation();
        ComponentMove move(b.board(), *pins[0], IntegerVector(10, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
        EXPECT_FALSE(move.isValid());
        EXPECT_FALSE(move.canMove());
        EXPECT_FALSE(move.move(TidyOptions::wholeArea(500)));
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
        EXPECT_EQ(b->components().get(pins[0]->getComponentNo())->getLocation(), location);
    }
}

// A step as long as the smallest pad is refused before any push is tried.
TEST(ComponentMove, StepAsLongAsAPadIsRefusedWithoutPushing) {
    TestBoard b = BoardBuilder().clearance(50).build();
    const auto pins = b.component({0, 0}, {{{-1000, 0}, 300, 0, 0, {1}}, {{1000, 0}, 100, 0, 0, {2}}});
    b.trace({{1300, -2000}, {1300, 2000}}, 0, 50, {3});
    // The counts are kept outside the move object, so they are cleared to leave only the checks
    // made by the move below.
    TracePushHelper::counts() = {};
    ComponentMove move(b.board(), *pins[0], IntegerVector(200, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(move.isValid());
    // The smaller pad reaches 100 to each side of its centre, 200 across, so a step of 200 is
    // refused. The move still counts as valid, because canMove() tests the length.
    EXPECT_FALSE(move.canMove());
    EXPECT_EQ(TracePushHelper::counts().checks, 0u);
    ComponentMove shorter(b.board(), *pins[0], IntegerVector(150, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    // 150 is below 200 and passes, although the pin's edge comes to 1000 + 100 + 150 = 1250, too
    // close to the trace at x = 1300: this time the trace has to give way.
    EXPECT_TRUE(shorter.canMove());
}

TEST(ComponentMove, MoveShiftsPinsKeepoutsAndPlacement) {
    TestBoard b = BoardBuilder().clearance(50).build();
    const auto pins = b.component({0, 0}, {{{-1000, 0}, 200, 0, 0, {1}}, {{1000, 0}, 200, 0, 0, {2}}});
    const int no = pins[0]->getComponentNo();
    const auto keepout = b.keepout(geometry::AxisBox(-300, -300, 300, 300), 1);
    keepout->setComponentNo(no);
    const auto checkBefore = testing::canonicalDump(b.board());
    ComponentMove move(b.board(), *pins[1], IntegerVector(0, 40), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(move.canMove());
    EXPECT_EQ(testing::canonicalDump(b.board()), checkBefore);
    ASSERT_TRUE(move.move(TidyOptions::wholeArea(500)));
    EXPECT_EQ(pins[0]->getCentre(), IntegerPoint(-1000, 40));
    EXPECT_EQ(pins[1]->getCentre(), IntegerPoint(1000, 40));
    // The keepout follows because it carries the component's number: y now runs from -300 + 40 =
    // -260 to 300 + 40 = 340.
    EXPECT_EQ(keepout->boundingBox(), geometry::AxisBox(-300, -260, 300, 340));
    EXPECT_EQ(b->components().get(no)->getLocation(), IntegerPoint(0, 40));
}

// A component of keepouts only: the reference point is the component's
// location (there are no drilled items to take the mean of).
TEST(ComponentMove, WithoutDrilledItemsTheLocationIsTheReference) {
    TestBoard b = BoardBuilder().clearance(50).build();
    b.component({5000, 0}, {});
    // There are no pins to ask for the number. Components are numbered from 1, so the count is the
    // number of the newest one.
    const int no = b->components().count();
    const auto left = b.keepout(geometry::AxisBox(-1100, -100, -900, 100), 0);
    const auto right = b.keepout(geometry::AxisBox(900, -100, 1100, 100), 0);
    left->setComponentNo(no);
    right->setComponentNo(no);
    ComponentMove move(b.board(), *left, IntegerVector(10, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(move.isValid());
    EXPECT_EQ(stepItems(move), (std::vector<BoardItemPtr>{right, left}));
    // The keepout centres are at x = 1000 and x = -1000, so the keys are 40000 and 60000 and the
    // right one goes first.
    EXPECT_DOUBLE_EQ(move.steps()[0].key, (5000.0 - 1000.0) * 10.0);
    EXPECT_DOUBLE_EQ(move.steps()[1].key, (5000.0 + 1000.0) * 10.0);
    ASSERT_TRUE(move.canMove());
    ASSERT_TRUE(move.move(TidyOptions::wholeArea(500)));
    EXPECT_EQ(right->boundingBox(), geometry::AxisBox(910, -100, 1110, 100));
    EXPECT_EQ(b->components().get(no)->getLocation(), IntegerPoint(5010, 0));
}

// A pin that cannot move (a keepout in the way cannot be pushed) fails the
// move: the placement goes back, the caller undoes the items.
TEST(ComponentMove, FailedMoveTakesThePlacementBack) {
    TestBoard b = BoardBuilder().clearance(50).build();
    const auto pins = b.component({0, 0}, {{{-1000, 0}, 200, 0, 0, {1}}, {{1000, 0}, 200, 0, 0, {2}}});
    b.keepout(geometry::AxisBox(1260, -500, 1600, 500), 0);
    const int no = pins[0]->getComponentNo();
    ComponentMove move(b.board(), *pins[0], IntegerVector(100, 0), PushLimits{TRACE_DEPTH, VIA_DEPTH});
    ASSERT_TRUE(move.isValid());
    // The right pin ends at 1000 + 200 = 1200 and needs a clearance of 50, which leaves 10 before
    // the keepout at 1260; a step of 100 would run into it.
    EXPECT_FALSE(move.canMove());
    b->newSnapshot();
    EXPECT_FALSE(move.move(TidyOptions::wholeArea(500)));
    EXPECT_EQ(b->components().get(no)->getLocation(), IntegerPoint(0, 0));
}

} // namespace
} // namespace marrowick::board
