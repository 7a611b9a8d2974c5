#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FakeClock.h"
#include "router/geometry/LineChain.h"

#include <gtest/gtest.h>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::Point;
using testing::BoardBuilder;
using testing::TestBoard;

using testing::net1;
constexpr PushLimits limits{20, 5, 5};
const TidyOptions noTidy = TidyOptions::none();

std::optional<Point> insert(TestBoard& b, std::vector<IntegerPoint> corners, const TidyOptions& tidy = noTidy,
                            const geometry::TimeBudget* budget = nullptr) {
    return b->insertTraceWithPush(geometry::LineChain::create(std::span<const IntegerPoint>(corners)), 100, 0, net1,
                                  1, limits, tidy, budget);
}

TEST(RouterBoardPush, InsertFromToEqualPointsChangesNothing) {
    TestBoard b = BoardBuilder().build();
    const auto before = testing::canonicalDump(b.board());
    EXPECT_EQ(b->insertTraceFromTo({5, 5}, {5, 5}, 100, 0, net1, 1, limits, noTidy, nullptr),
              std::optional<Point>(Point(IntegerPoint(5, 5))));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

TEST(RouterBoardPush, InsertPushesAndReturnsTheEnd) {
    TestBoard b = BoardBuilder().clearance(100).build();
    b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2});
    b.via({8000, 0}, 200, {3});
    const auto reached =
        b->insertTraceFromTo({0, 0}, {10000, 0}, 100, 0, net1, 1, limits, noTidy, nullptr);
    EXPECT_EQ(reached, std::optional<Point>(Point(IntegerPoint(10000, 0))));
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    EXPECT_EQ(testing::groupCounts(b.board(), 3), (std::vector<int>{1, 1, 1}));
    // The changed area stays open for the caller's tidying.
    EXPECT_NE(b->changedArea(), nullptr);
}

TEST(RouterBoardPush, InsertContinuesTheTraceAtItsStart) {
    TestBoard b = BoardBuilder().build();
    b->createPathTrace(geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(5000, 0)), 0, 100, net1, 1,
                       LockLevel::NOT_LOCKED);
    EXPECT_TRUE(insert(b, {{5000, 0}, {5000, 5000}}));
    const auto traces = testing::tracesOfNet(b.board(), 1);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces.front()->cornerCount(), 3);
}

// With a tidy width the new trace is tightened around its end: the right
// angle where it continues the old trace is cut, the end stays, and the
// changed area is closed.
TEST(RouterBoardPush, InsertWithTidyWidthTightensAroundTheEnd) {
    TestBoard b = BoardBuilder().clearance(100).build();
    b->createPathTrace(geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(5000, 0)), 0, 100, net1, 1,
                       LockLevel::NOT_LOCKED);
    const double before = b->totalTraceLength() + 5000.0;
    EXPECT_EQ(insert(b, {{5000, 0}, {5000, 5000}}, TidyOptions::within(20000, 500)), std::optional<Point>(Point(IntegerPoint(5000, 5000))));
    EXPECT_EQ(b->changedArea(), nullptr);
    EXPECT_LT(b->totalTraceLength(), before);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    bool endKept = false;
    for (const PathTracePtr& trace : testing::tracesOfNet(b.board(), 1))
        endKept = endKept || trace->lastCorner() == Point(IntegerPoint(5000, 5000)) ||
                  trace->firstCorner() == Point(IntegerPoint(5000, 5000));
    EXPECT_TRUE(endKept);
}

TEST(RouterBoardPush, InsertRefusals) {
    TestBoard b = BoardBuilder().box(geometry::AxisBox(-20000, -20000, 20000, 20000)).build();
    const auto before = testing::canonicalDump(b.board());
    // Beyond the board: nothing to bend round the outline, the start comes back.
    EXPECT_EQ(insert(b, {{0, 0}, {30000, 0}}), std::optional<Point>(Point(IntegerPoint(0, 0))));
    EXPECT_EQ(b->getLastObstacle(), b->getBoundary());
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
    // Ends off the grid: a warning and no result.
    geometry::DiagnosticsCapture capture;
    const geometry::LineChainPtr skew = geometry::LineChain::create(std::vector<geometry::Line>{
        geometry::Line(0, 0, 0, 1), geometry::Line(0, 0, 3, 1), geometry::Line(1, 0, 2, 1)});
    EXPECT_FALSE(b->insertTraceWithPush(skew, 100, 0, net1, 1, limits, noTidy, nullptr));
    EXPECT_EQ(capture.count(), 1u);
    // An exceeded time budget: no segment passes its check.
    geometry::FakeClock clock;
    geometry::TimeBudget budget(5, clock);
    clock.advance(6);
    EXPECT_EQ(insert(b, {{0, 0}, {1000, 0}}, noTidy, &budget), std::optional<Point>(Point(IntegerPoint(0, 0))));
}

TEST(RouterBoardPush, InsertStopsBeforeASegmentThatCannotBePushed) {
    // Two traces nested in the second segment's way (the outer cannot go
    // round the inner one's detour): the trace ends at the corner before.
    TestBoard b = BoardBuilder().clearance(100).build();
    b.trace({{-5000, 6000}, {15000, 6000}}, 0, 100, {2});
    b.trace({{-5000, 8000}, {15000, 8000}}, 0, 100, {3});
    const auto reached = insert(b, {{0, 0}, {10000, 0}, {10000, 10000}});
    EXPECT_EQ(reached, std::optional<Point>(Point(IntegerPoint(10000, 0))));
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    // A long segment is cut back before what stops it.
    TestBoard c = BoardBuilder().clearance(100).build();
    c.trace({{40000, -5000}, {40000, 5000}}, 0, 100, {2});
    c.trace({{41000, -5000}, {41000, 5000}}, 0, 100, {3});
    const auto shortened = insert(c, {{0, 0}, {50000, 0}});
    ASSERT_TRUE(shortened);
    ASSERT_TRUE(shortened->isInteger());
    EXPECT_GT(shortened->asInteger()->x, 20000);
    EXPECT_LT(shortened->asInteger()->x, 40000);
    EXPECT_EQ(testing::breachCount(c.board()), 0);
}

// Two connections end on one pin carrying both nets: the new trace may meet
// the other net's trace inside the pin's pad, nowhere else.
TEST(RouterBoardPush, ForeignTraceOnASharedPinMeetsTheNewOneOnlyInsideThePad) {
    const struct {
        const char* name;
        std::vector<int> pinNets;
        std::vector<IntegerPoint> foreign; // of net 2, ending at the pin centre
        bool reachesCentre;
    } cases[] = {
        {"foreign trace leaving the other way", {1, 2}, {{0, 0}, {10000, 0}}, true},
        {"foreign trace along the new one", {1, 2}, {{0, 0}, {0, -10000}}, false},
        {"pin without the new trace's net", {2, 3}, {{0, 0}, {10000, 0}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::DiagnosticsCapture quiet;
        TestBoard b = BoardBuilder().clearance(100).nets(3).build();
        b.pin({0, 0}, 1000, c.pinNets);
        b.trace(c.foreign, 0, 100, {2});
        const auto reached =
            b->insertTraceFromTo({0, -10000}, {0, 0}, 100, 0, net1, 1, limits, noTidy, nullptr);
        EXPECT_EQ(reached == std::optional<Point>(Point(IntegerPoint(0, 0))), c.reachesCentre);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

// Two pads of different nets drawn touching (a solder jumper's): a trace of
// one pad's net reaches into its pad as near to the other as the pad itself
// lies, but no nearer outside it, and no nearer than its end in the pad: a
// path laid leg by leg from the pad's centre must not come nearer the other
// pad on its way out.
TEST(RouterBoardPush, PadsTouchingInTheInputStillTakeATrace) {
    const struct {
        const char* name;
        int otherPadX; // the other pad's centre, both pads 1000 wide
        IntegerPoint from;
        IntegerPoint end;
        bool reachesEnd;
    } cases[] = {
        {"end inside the own pad beside the touching one", 1000, {-5000, 0}, {400, 0}, true},
        {"end beyond the own pad", 1300, {-5000, 0}, {750, 0}, false},
        {"touching pads, end on the other pad", 1000, {-5000, 0}, {900, 0}, false},
        {"pads apart by more than the clearance, end at the own pad's edge", 1150, {-5000, 0}, {480, 0}, false},
        {"from the own pad's centre away from the touching one", 1000, {0, 0}, {0, 5000}, true},
        {"from the own pad's centre towards the touching one", 1000, {0, 0}, {400, 0}, false},
        {"from the own pad's centre slanting past the touching one", 1000, {0, 0}, {400, 600}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        geometry::DiagnosticsCapture quiet;
        TestBoard b = BoardBuilder().clearance(100).nets(3).build();
        b.pin({0, 0}, 500, {1});
        b.pin({c.otherPadX, 0}, 500, {2});
        const auto polyline = geometry::LineChain::create(c.from, c.end);
        EXPECT_EQ(b->canInsertTrace(polyline, 100, 0, net1, 1, limits, nullptr), c.reachesEnd);
        const auto reached = b->insertTraceFromTo(c.from, c.end, 100, 0, net1, 1, limits, noTidy, nullptr);
        EXPECT_EQ(reached == std::optional<Point>(Point(c.end)), c.reachesEnd);
    }
}

TEST(RouterBoardPush, CanInsertTraceChangesNothing) {
    TestBoard b = BoardBuilder().clearance(100).build();
    b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2});
    const auto before = testing::canonicalDump(b.board());
    const auto polyline = geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0));
    EXPECT_TRUE(b->canInsertTrace(polyline, 100, 0, net1, 1, limits, nullptr));
    EXPECT_FALSE(b->canInsertTrace(polyline, 100, 0, net1, 1, PushLimits{0, 5, 5}, nullptr));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

TEST(RouterBoardPush, InsertViaWithPush) {
    TestBoard b = BoardBuilder().layers(2).clearance(100).build();
    b.trace({{-5000, 0}, {5000, 0}}, 0, 100, {2});
    const ViaType type("v", b.padstack(300), 1, false, b->rules().sharedClearanceTable());
    const std::vector<int> halfWidths{100, 100};
    ASSERT_TRUE(b->insertViaWithPush(type, {0, 0}, net1, 1, halfWidths, limits, TidyOptions::wholeArea(500, 1000)));
    EXPECT_EQ(b->allVias().size(), 1u);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    EXPECT_EQ(b->changedArea(), nullptr);
    EXPECT_EQ(b->getLastFailedLayer(), -1);
    // A pin of another net on the second layer stops the next via there.
    b.pin({20000, 0}, 300, {2}, 1, 1);
    EXPECT_FALSE(b->insertViaWithPush(type, {20000, 0}, net1, 1, halfWidths, limits, TidyOptions::wholeArea(500, 1000)));
    EXPECT_EQ(b->getLastFailedLayer(), 1);
    EXPECT_TRUE(b->getLastObstacle() && b->getLastObstacle()->isPin());
}

TEST(RouterBoardPush, MoveDrilledItemWithPush) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto via = b.via({0, 0}, 200, {2});
    auto attached = b.trace({{-5000, 0}, {0, 0}}, 0, 100, {2}, LockLevel::PUSH_LOCKED);
    b.trace({{3000, -5000}, {3000, 5000}}, 0, 100, {3});
    const auto before = testing::canonicalDump(b.board());
    b->newSnapshot();
    ASSERT_TRUE(b->moveDrilledItemWithPush(*via, {3000, 0}, limits, TidyOptions::wholeArea(500, 1000)));
    EXPECT_EQ(via->getCentre(), IntegerPoint(3000, 0));
    EXPECT_EQ(testing::breachCount(b.board()), 0);
    EXPECT_EQ(testing::groupCounts(b.board(), 3), (std::vector<int>{0, 1, 1}));
    // The traces at the via were freed to follow it; undo takes all back.
    ASSERT_TRUE(b->undo(nullptr));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

} // namespace
} // namespace marrowick::board
