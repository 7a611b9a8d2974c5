#include "router/board/BoardTraceTightener.h"

#include "router/board/DiagonalTightener.h"
#include "router/board/FreeAngleTightener.h"
#include "router/board/OrthogonalTightener.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/StopHandle.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"
#include "router/board/tests/TighteningBoards.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FakeClock.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::LineChain;
using testing::BoardBuilder;
using testing::TestBoard;

struct FixedStop final : StopHandle {
    bool stop = true;
    bool isStopRequested() const override { return stop; }
};

std::unique_ptr<BoardTraceTightener> tightenerOf(RouterBoard& board, int accuracy = 500, int timeLimitMs = -1,
                                                 const StopHandle* stop = nullptr) {
    return BoardTraceTightener::create(board, {.accuracy = accuracy, .stopHandle = stop, .timeLimitMs = timeLimitMs});
}

using testing::chain;

TEST(TraceTightening, CreatePicksTheKindOfTheAngleRule) {
    struct Case {
        AngleRule rule;
        bool orthogonal, diagonal, free;
    };
    const Case cases[] = {{AngleRule::ORTHOGONAL_90, true, false, false},
                          {AngleRule::DIAGONAL_45, false, true, false},
                          {AngleRule::ANY_ANGLE, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.rule));
        TestBoard b = BoardBuilder().angleRule(c.rule).build();
        const auto tightener = tightenerOf(b.board());
        EXPECT_EQ(dynamic_cast<OrthogonalTightener*>(tightener.get()) != nullptr, c.orthogonal);
        EXPECT_EQ(dynamic_cast<DiagonalTightener*>(tightener.get()) != nullptr, c.diagonal);
        EXPECT_EQ(dynamic_cast<FreeAngleTightener*>(tightener.get()) != nullptr, c.free);
    }
}

TEST(TraceTightening, CreateRaisesAccuracyAndBudgetsOnlyPositiveLimits) {
    TestBoard b = BoardBuilder().build();
    EXPECT_EQ(tightenerOf(b.board(), 20)->accuracy(), 100);
    EXPECT_EQ(tightenerOf(b.board(), 700)->accuracy(), 700);
    EXPECT_FALSE(tightenerOf(b.board(), 500, 0)->hasTimeBudget());
    EXPECT_FALSE(tightenerOf(b.board(), 500, -1)->hasTimeBudget());
    EXPECT_TRUE(tightenerOf(b.board(), 500, 10)->hasTimeBudget());
}

// The time budget runs on the board's clock; a used-up budget stops the run
// with one warning at the WARNINGS level.
TEST(TraceTightening, UsedUpBudgetRequestsAStop) {
    TestBoard b = BoardBuilder().level(DiagnosticsLevel::WARNINGS).build();
    geometry::FakeClock clock;
    b->setClock(clock);
    const auto tightener = tightenerOf(b.board(), 500, 1000);
    EXPECT_FALSE(tightener->isStopRequested());
    clock.advance(1001);
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(tightener->isStopRequested());
    EXPECT_TRUE(tightener->isStopRequested());
    EXPECT_EQ(capture.lines().size(), 1u);
}

// A zigzag of the rule's directions between two fixed ends.
struct LooseTrace {
    AngleRule rule;
    std::vector<IntegerPoint> corners;
};

const std::vector<LooseTrace> LOOSE_TRACES{
    {AngleRule::ORTHOGONAL_90, {{0, 0}, {0, 3000}, {2000, 3000}, {2000, 1000}, {4000, 1000}, {4000, 4000}}},
    {AngleRule::DIAGONAL_45, {{0, 0}, {0, 3000}, {2000, 3000}, {2000, 1000}, {4000, 1000}, {4000, 4000}}},
    {AngleRule::ANY_ANGLE, {{0, 0}, {300, 2900}, {2000, 3100}, {2100, 900}, {4000, 1200}, {4100, 4000}}},
};

// A loose trace on an empty board gets shorter, keeps its ends and stays
// clear; the second run finds nothing more to do.
TEST(TraceTightening, LooseTraceGetsShorterAndKeepsItsEnds) {
    for (const LooseTrace& c : LOOSE_TRACES) {
        SCOPED_TRACE(name(c.rule));
        TestBoard b = BoardBuilder().angleRule(c.rule).clearance(50).build();
        b.trace(c.corners, 0, 50, {1});
        const double before = b->totalTraceLength();
        b->markWholeBoardChanged();
        b->tightenChangedArea({.accuracy = 100});
        EXPECT_LT(b->totalTraceLength(), before);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
        ASSERT_EQ(b->allTraces().size(), 1u);
        const auto& trace = static_cast<const PathTrace&>(*b->allTraces().front());
        EXPECT_EQ(trace.firstCorner(), geometry::Point(c.corners.front()));
        EXPECT_EQ(trace.lastCorner(), geometry::Point(c.corners.back()));

        const auto dump = testing::canonicalDump(b.board());
        b->markWholeBoardChanged();
        b->tightenChangedArea({.accuracy = 100});
        EXPECT_EQ(testing::canonicalDump(b.board()), dump);
    }
}

// A via of another net inside the detour: the tightened trace keeps its
// clearance from it.
TEST(TraceTightening, ObstacleHoldsTheTraceBack) {
    for (const LooseTrace& c : LOOSE_TRACES) {
        SCOPED_TRACE(name(c.rule));
        TestBoard b = BoardBuilder().angleRule(c.rule).clearance(50).build();
        b.trace(c.corners, 0, 50, {1});
        b.via({1000, 1500}, 300, {2});
        ASSERT_EQ(testing::breachCount(b.board()), 0);
        b->markWholeBoardChanged();
        b->tightenChangedArea({.accuracy = 100});
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

TEST(TraceTightening, PushLockedTraceIsLeftAlone) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).clearance(50).build();
    const PathTracePtr trace = b.trace(LOOSE_TRACES[0].corners, 0, 50, {1}, LockLevel::PUSH_LOCKED);
    const auto dump = testing::canonicalDump(b.board());
    EXPECT_FALSE(BoardTraceTightener::tightenAndReplace(*tightenerOf(b.board()), *trace));
    EXPECT_EQ(testing::canonicalDump(b.board()), dump);
}

// With the stop flag already set the area run changes at most one item.
TEST(TraceTightening, StopFlagSetChangesAtMostOneItem) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::DIAGONAL_45).clearance(50).build();
    const auto& corners = LOOSE_TRACES[1].corners;
    for (int k = 0; k < 3; ++k) {
        std::vector<IntegerPoint> shifted;
        for (const IntegerPoint& p : corners) shifted.emplace_back(p.x + 10000 * k, p.y);
        b.trace(shifted, 0, 50, {k + 1});
    }
    const auto before = testing::traceLengthsByNet(b.board());
    FixedStop stop;
    b->markWholeBoardChanged();
    b->tightenChangedArea({.accuracy = 100, .stopHandle = &stop});
    auto changedNets = [&] {
        int count = 0;
        for (const auto& [net, length] : testing::traceLengthsByNet(b.board())) count += length != before.at(net);
        return count;
    };
    EXPECT_LE(changedNets(), 1);
    // Without the stop every net's trace gets tightened.
    stop.stop = false;
    b->markWholeBoardChanged();
    b->tightenChangedArea({.accuracy = 100, .stopHandle = &stop});
    EXPECT_EQ(changedNets(), 3);
}

// A step limit ends the area run after the same work on every machine: the
// same limit leaves the same board, a smaller one leaves the traces at least
// as long, and a used-up limit is told once at the WARNINGS level.
TEST(TraceTightening, StepLimitEndsTheRunAfterTheSameWork) {
    struct Run {
        std::vector<std::string> dump;
        double length = 0.0;
        std::int64_t steps = 0;
        std::size_t warnings = 0;
    };
    const auto run = [](std::int64_t stepLimit) {
        TestBoard b = BoardBuilder().angleRule(AngleRule::DIAGONAL_45).clearance(50).level(DiagnosticsLevel::WARNINGS)
                          .build();
        for (int k = 0; k < 3; ++k) {
            std::vector<IntegerPoint> shifted;
            for (const IntegerPoint& p : LOOSE_TRACES[1].corners) shifted.emplace_back(p.x + 10000 * k, p.y);
            b.trace(shifted, 0, 50, {k + 1});
        }
        b->markWholeBoardChanged();
        geometry::DiagnosticsCapture capture;
        const auto tightener = BoardTraceTightener::create(b.board(), {.accuracy = 100, .stepLimit = stepLimit});
        tightener->tightenRegion({});
        return Run{testing::canonicalDump(b.board()), b->totalTraceLength(), tightener->steps(),
                   capture.lines().size()};
    };
    const Run whole = run(0);
    ASSERT_GT(whole.steps, 4);
    EXPECT_EQ(whole.warnings, 0u);
    EXPECT_EQ(run(whole.steps + 1).dump, whole.dump);
    double previous = std::numeric_limits<double>::max();
    for (const std::int64_t limit : {std::int64_t{1}, whole.steps / 4, whole.steps / 2}) {
        SCOPED_TRACE(limit);
        const Run cut = run(limit);
        EXPECT_EQ(run(limit).dump, cut.dump);
        EXPECT_GE(cut.steps, limit);
        EXPECT_LT(cut.steps, whole.steps);
        EXPECT_EQ(cut.warnings, 1u);
        EXPECT_GE(cut.length, whole.length);
        EXPECT_LE(cut.length, previous);
        previous = cut.length;
    }
    EXPECT_GT(previous, whole.length);
}

TEST(TraceTightening, ChangedAreaRunAndClose) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).clearance(50).build();
    b.trace(LOOSE_TRACES[0].corners, 0, 50, {1});
    const auto dump = testing::canonicalDump(b.board());
    // No open area: nothing, even with a clip.
    b->tightenChangedArea({.clip = geometry::AxisBox(-9000, -9000, 9000, 9000).toOctagon(), .accuracy = 100});
    EXPECT_EQ(testing::canonicalDump(b.board()), dump);
    // The empty octagon: no tightening, but the area closes.
    b->markWholeBoardChanged();
    b->tightenChangedArea({.clip = geometry::OctagonBox::EMPTY, .accuracy = 100});
    EXPECT_EQ(b->changedArea(), nullptr);
    EXPECT_EQ(testing::canonicalDump(b.board()), dump);
}

// Two traces of a net leave a via in opposite directions on one line; a
// third trace joined to one of them is tightened. The board's splitting
// after the change used to take the two collinear traces for overlapping
// and split them back and forth for ever.
TEST(TraceTightening, CollinearTracesThroughAViaDoNotHang) {
    TestBoard b = BoardBuilder().clearance(50).nets(6).build();
    b.trace({{-10190, -2250}, {-11318, -2250}, {-14306, -5238}}, 0, 50, {2});
    const PathTracePtr loose = b.trace({{-10190, -2250}, {-10190, 502}, {-12235, -1543}, {-14619, -1543}}, 0, 50, {2});
    b.trace({{-14306, -5238}, {-16631, -7563}, {-19367, -7563}}, 0, 50, {2});
    b.via({-14306, -5238}, 150, {2});
    const double before = b->totalTraceLength();
    EXPECT_TRUE(BoardTraceTightener::tightenPathTraceForNets(b.board(), *loose, 500, nullptr, -1, false));
    EXPECT_LT(b->totalTraceLength(), before);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
}

// Orthogonal steps leave short polylines alone.
TEST(TraceTightening, OrthogonalStepsNeedFiveLines) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).clearance(50).build();
    auto tightener = tightenerOf(b.board());
    auto& orthogonal = dynamic_cast<OrthogonalTightener&>(*tightener);
    orthogonal.setTraceData(0, 50, std::vector<int>{1}, 1);
    const auto shortChain = chain({{0, 0}, {0, 3000}, {2000, 3000}}); // 4 lines
    EXPECT_EQ(orthogonal.cutStartCorner(shortChain), shortChain);
    EXPECT_EQ(orthogonal.removeLinePairs(shortChain), shortChain);
    EXPECT_EQ(orthogonal.moveFirstMovableLine(shortChain), shortChain);
    EXPECT_EQ(orthogonal.improveStart(*b.trace({{0, 0}, {0, 3000}, {2000, 3000}}, 0, 50, {1})), nullptr);
}

// The diagonal tightener cuts a right-angle corner and leaves a 45-degree
// turn alone.
TEST(TraceTightening, DiagonalChamfersRightAnglesOnly) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::DIAGONAL_45).clearance(50).build();
    auto tightener = tightenerOf(b.board());
    auto& diagonal = dynamic_cast<DiagonalTightener&>(*tightener);
    diagonal.setTraceData(0, 50, std::vector<int>{1}, 1);
    diagonal.setIgnoreItems(ItemSet{});
    const auto gentle = chain({{0, 0}, {3000, 0}, {6000, 3000}});
    EXPECT_EQ(diagonal.chamferCorners(gentle), gentle);
    const auto square = chain({{0, 0}, {3000, 0}, {3000, 3000}});
    const auto cut = diagonal.chamferCorners(square);
    ASSERT_NE(cut, square);
    EXPECT_EQ(cut->cornerCount(), 4);
    EXPECT_LT(cut->lengthApprox(), square->lengthApprox());
}

// At any angle a trace may meet the trace that continues it at nearly a
// right angle. The cut across that end then runs almost along the trace's
// last line and swings it sideways: taken on free ground, left out beside a
// via that the trace passes at just its clearance.
TEST(TraceTightening, FreeAngleEndCutKeepsClearOfAViaBeside) {
    for (const bool via : {false, true}) {
        SCOPED_TRACE(via ? "via beside" : "free ground");
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).clearance(200).build();
        const PathTracePtr trace = b.trace({{2000, -20000}, {0, 0}, {-800, 16000}}, 0, 500, {1});
        b.trace({{-800, 16000}, {30000, 16000}, {30000, 30000}}, 0, 500, {1});
        if (via) b.via({360, 13500}, 300, {2});
        ASSERT_EQ(testing::breachCount(b.board()), 0);
        EXPECT_EQ(BoardTraceTightener::tightenPathTrace(b.board(), *trace, 100, nullptr, -1, false), !via);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

// At any angle the junction step moves a trace's end along the line of the
// trace that continues it. Where that line is slanted the cut end falls off
// the grid, where the board cannot join it: the step is then refused, and
// the net must stay in one piece either way.
TEST(TraceTightening, FreeAngleJunctionKeepsTheTraceJoined) {
    struct Case {
        const char* name;
        IntegerPoint beyond;
        bool changes;
    };
    const Case cases[] = {
        {"level", {30000, 16000}, true},
        {"slanted", {30000, 15000}, false},
        {"steep", {9000, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).clearance(200).build();
        const PathTracePtr trace = b.trace({{2000, -20000}, {0, 0}, {-800, 16000}}, 0, 500, {1});
        b.trace({{-800, 16000}, c.beyond, {30000, 30000}}, 0, 500, {1});
        // The third piece makes the junction a T.
        b.trace({{-800, 16000}, {-20000, 17000}}, 0, 500, {1});
        ASSERT_EQ(testing::groupCounts(b.board(), 1), std::vector<int>{1});
        EXPECT_EQ(BoardTraceTightener::tightenPathTrace(b.board(), *trace, 100, nullptr, -1, false), c.changes);
        EXPECT_EQ(testing::groupCounts(b.board(), 1), std::vector<int>{1});
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

} // namespace
} // namespace marrowick::board
