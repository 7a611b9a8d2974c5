#include "router/routing/RouteOptimizerJob.h"

#include "router/routing/OptimizeSweepCursor.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/Component.h"
#include "router/board/LockLevel.h"
#include "router/board/Trace.h"
#include "router/board/output/BoardStatusBar.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using board::LockLevel;
using geometry::IntegerPoint;
using testing::JobBoard;

RouteOptimizerJob::IncompleteCount counter() {
    return [](board::RouterBoard& board) { return JobBoard::openConnections(board); };
}

struct AcceptCase {
    std::string name;
    int openBefore, openAfter, viasBefore, viasAfter;
    double metric, currentMetric;
    bool accepted;
};

class OptimizerAcceptance : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(OptimizerAcceptance, OpenConnectionsThenViasThenMetric) {
    const AcceptCase& c = GetParam();
    EXPECT_EQ(RouteOptimizerJob::accepts(c.openBefore, c.openAfter, c.viasBefore, c.viasAfter, c.metric,
                                         c.currentMetric),
              c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptimizerAcceptance,
    ::testing::Values(AcceptCase{"FewerOpenDespiteMoreViasAndLength", 2, 1, 3, 5, 900.0, 100.0, true},
                      AcceptCase{"MoreOpenDespiteFewerVias", 1, 2, 5, 3, 10.0, 100.0, false},
                      AcceptCase{"FewerViasDespiteLength", 1, 1, 5, 4, 900.0, 100.0, true},
                      AcceptCase{"MoreViasDespiteShorter", 1, 1, 4, 5, 10.0, 100.0, false},
                      AcceptCase{"LowerMetric", 0, 0, 2, 2, 99.5, 100.0, true},
                      AcceptCase{"EqualMetricIsUndone", 0, 0, 2, 2, 100.0, 100.0, false},
                      AcceptCase{"HigherMetric", 0, 0, 2, 2, 100.5, 100.0, false}),
    [](const auto& info) { return info.param.name; });

struct RipupCase {
    std::string name;
    bool highCost, trace;
    int expected;
};

class OptimizerRipupCost : public ::testing::TestWithParam<RipupCase> {};

TEST_P(OptimizerRipupCost, FromTheStartCostOf100) {
    EXPECT_EQ(RouteOptimizerJob::ripupCostFor(100, GetParam().highCost, GetParam().trace), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, OptimizerRipupCost,
                         ::testing::Values(RipupCase{"ViaHighCost", true, false, 1000},
                                           RipupCase{"Via", false, false, 100},
                                           RipupCase{"TraceHighCost", true, true, 600},
                                           RipupCase{"Trace", false, true, 60}),
                         [](const auto& info) { return info.param.name; });

TEST(OptimizerMetric, WeightedLengthPushLockedHalfUserLockedNone) {
    JobBoard jb; // clearance 200 between class 1 and itself
    jb.b.trace({{0, 0}, {1000, 0}}, 0, 100, {1});
    jb.b.trace({{0, 5000}, {0, 7000}}, 1, 50, {2}, LockLevel::PUSH_LOCKED);
    jb.b.trace({{0, 9000}, {9000, 9000}}, 0, 50, {3}, LockLevel::USER_LOCKED);
    EXPECT_DOUBLE_EQ(RouteOptimizerJob::routeCostMetric(jb.b.board()), 1000.0 * 300 + 2000.0 * 250 / 2.0);
}

TEST(OptimizerGroup, OnlyUnlockedTraces) {
    JobBoard jb;
    auto trace = jb.b.trace({{0, 0}, {1000, 0}}, 0, 100, {1});
    auto locked = jb.b.trace({{0, 500}, {1000, 500}}, 0, 100, {1}, LockLevel::USER_LOCKED);
    auto pin = jb.pin({0, 20000}, {1});
    EXPECT_TRUE(RouteOptimizerJob::isOptimizableGroup({}));
    EXPECT_TRUE(RouteOptimizerJob::isOptimizableGroup({trace}));
    EXPECT_FALSE(RouteOptimizerJob::isOptimizableGroup({trace, locked}));
    EXPECT_FALSE(RouteOptimizerJob::isOptimizableGroup({trace, pin}));
}

TEST(OptimizeSweepCursorOrder, ViasAndTracesInOneOrder) {
    JobBoard jb;
    auto v1 = jb.b.via({1000, -3000}, 300, {1});
    auto t2 = jb.b.trace({{2000, 0}, {500, 0}}, 1, 100, {2}); // key: the first corner
    auto v2 = jb.b.via({3000, 5000}, 300, {3});
    auto t1 = jb.b.trace({{0, 5000}, {3000, 5000}}, 0, 100, {4}); // same key as v2: passed over
    auto v3 = jb.b.via({5000, 0}, 300, {1});
    auto t3 = jb.b.trace({{5000, 0}, {6000, 1000}}, 0, 100, {1}); // goes with v3
    jb.b.via({4000, 0}, 300, {2}, 0, -1, LockLevel::USER_LOCKED);
    jb.b.trace({{7000, 0}, {8000, 0}}, 0, 100, {2}, LockLevel::PUSH_LOCKED);
    EXPECT_EQ(OptimizeSweepCursor::keyOf(*t1), OptimizeSweepCursor::keyOf(*v2));
    OptimizeSweepCursor cursor(jb.b.board());
    std::vector<board::BoardItemPtr> order;
    while (board::BoardItemPtr item = cursor.next()) order.push_back(item);
    EXPECT_EQ(order, (std::vector<board::BoardItemPtr>{v1, t2, v2, v3}));
    EXPECT_EQ(cursor.currentPosition(), geometry::RealPoint(2147483647.0, 2147483647.0));
}

struct PassCountCase {
    std::string name;
    int maxPasses;
    int passes;
};

class OptimizerPassCount : public ::testing::TestWithParam<PassCountCase> {};

// Nothing to optimise: the first pass ends the high-cost phase and counts
// as improved; two unimproved passes in a row end the run.
TEST_P(OptimizerPassCount, OnABoardWithNothingToOptimise) {
    JobBoard jb;
    jb.settings.optimizerPasses = GetParam().maxPasses;
    RouteOptimizerJob job(*jb.host, jb.settings);
    job.run();
    EXPECT_EQ(job.passesRun(), GetParam().passes);
    EXPECT_EQ(static_cast<int>(jb.host->progress().size()), GetParam().passes + 1);
    EXPECT_FALSE(job.currentPosition().has_value());
}

INSTANTIATE_TEST_SUITE_P(Table, OptimizerPassCount,
                         ::testing::Values(PassCountCase{"NoLimit", 0, 3}, PassCountCase{"Five", 5, 3},
                                           PassCountCase{"One", 1, 1}, PassCountCase{"None", -1, 0}),
                         [](const auto& info) { return info.param.name; });

// A straight trace between the pins cannot be bettered: the rerouting is
// undone and the board is as it was, ids included.
TEST(OptimizerItem, RejectedRerouteLeavesTheBoardIdentical) {
    JobBoard jb;
    jb.pinPair(1, 0);
    auto trace = jb.b.trace({{-20000, 0}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    const std::vector<std::string> before = JobBoard::dump(jb.b.board());
    std::vector<int> idsBefore;
    jb.b->forEachItem([&](const board::BoardItemPtr& item) { idsBefore.push_back(item->getId()); });

    RouteOptimizerJob job(*jb.host, jb.settings, counter());
    EXPECT_FALSE(job.runOptimizePass(1, true, 1)); // the pass visits the trace
    EXPECT_EQ(JobBoard::dump(jb.b.board()), before);
    EXPECT_EQ(RouteOptimizerJob::freshIncompleteCount(jb.b.board()), 0);
    std::vector<int> idsAfter;
    jb.b->forEachItem([&](const board::BoardItemPtr& item) { idsAfter.push_back(item->getId()); });
    EXPECT_EQ(idsAfter, idsBefore);
    EXPECT_TRUE(jb.b->indexesAgreeWithStore());
    EXPECT_FALSE(jb.b->undo(nullptr)); // no level left behind
}

// A detour is ripped up and rerouted shorter; the result is kept, and one
// undo takes back the whole step.
TEST(OptimizerItem, ShorterRerouteIsKept) {
    JobBoard jb;
    jb.pinPair(1, 0);
    auto detour = jb.b.trace({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    const std::vector<std::string> before = JobBoard::dump(jb.b.board());
    jb.b->newSnapshot();
    RouteOptimizerJob job(*jb.host, jb.settings, counter());
    const double metricBefore = RouteOptimizerJob::routeCostMetric(jb.b.board());
    EXPECT_TRUE(job.runOptimizePass(1, true, 1)); // the pass visits the detour
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_LT(job.currentMetric(), metricBefore);
    EXPECT_DOUBLE_EQ(job.currentMetric(), RouteOptimizerJob::routeCostMetric(jb.b.board()));
    ASSERT_TRUE(jb.b->undo(nullptr));
    EXPECT_EQ(JobBoard::dump(jb.b.board()), before);
}

// The quiet passes after a rip-up reroute what the rip-up opened; a
// connection the routing passes left open elsewhere is not retried at every
// item (that cost minutes per board).
TEST(OptimizerItem, ReroutesOnlyWhatTheRipupOpened) {
    JobBoard jb;
    jb.pinPair(1, 0);
    jb.pinPair(2, 30000);
    auto detour = jb.b.trace({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    RouteOptimizerJob job(*jb.host, jb.settings, counter());
    const double metricBefore = RouteOptimizerJob::routeCostMetric(jb.b.board());
    EXPECT_TRUE(job.runOptimizePass(1, true, 1)); // the pass visits the detour
    EXPECT_LT(job.currentMetric(), metricBefore);
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    for (const auto& trace : jb.b->allTraces()) EXPECT_TRUE(trace->containsNet(1));
}

// The optimiser merges every accepted step into the level before it: one
// undo then takes back the user's change and every step, in the item store
// and in the component table alike.
TEST(OptimizerSnapshots, AcceptedStepsJoinTheUserUndoLevel) {
    JobBoard jb;
    auto pin = jb.pin({0, 0}, {1});
    const int component = pin->getComponentNo();
    auto kept = jb.b.trace({{0, 0}, {5000, 0}}, 0, 100, {1});
    jb.b->newSnapshot();
    jb.b->components().moveBy(component, {100, 0});
    for (int step = 0; step < 3; ++step) {
        jb.b->newSnapshot();
        jb.b.trace({{0, 1000 * (step + 1)}, {5000, 1000 * (step + 1)}}, 0, 100, {2});
        ASSERT_TRUE(jb.b->popSnapshot());
    }
    EXPECT_EQ(jb.b->allTraces().size(), 4u);
    ASSERT_TRUE(jb.b->undo(nullptr));
    EXPECT_EQ(jb.b->allTraces().size(), 1u);
    EXPECT_EQ(*jb.b->components().get(component)->getLocation(), IntegerPoint(0, 0));
    EXPECT_FALSE(jb.b->undo(nullptr));
    ASSERT_TRUE(jb.b->redo(nullptr));
    EXPECT_EQ(jb.b->allTraces().size(), 4u);
    EXPECT_EQ(*jb.b->components().get(component)->getLocation(), IntegerPoint(100, 0));
}

// Four detours, some in the same batch of trials: the optimised board, its
// item ids and the passes run are the same for any number of threads.
TEST(OptimizerThreads, SameBoardForAnyNumberOfThreads) {
    struct Result {
        std::vector<std::string> dump;
        std::vector<int> ids;
        int passes;
        double metric;
    };
    std::vector<Result> results;
    double metricBefore = 0.0;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        JobBoard jb;
        for (int net = 1; net <= 4; ++net) {
            const int y = 40000 * (net - 3);
            jb.libraryPinPair(net, y);
            jb.b.trace({{-20000, y}, {-20000, y + 15000}, {20000, y + 15000}, {20000, y}}, 0,
                       JobBoard::HALF_WIDTH, {net});
        }
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        metricBefore = RouteOptimizerJob::routeCostMetric(jb.b.board());
        jb.settings.threads = threads;
        RouteOptimizerJob job(*jb.host, jb.settings, counter());
        job.run();
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
        Result result{JobBoard::dump(jb.b.board()), {}, job.passesRun(), job.currentMetric()};
        jb.b->forEachItem([&](const board::BoardItemPtr& item) { result.ids.push_back(item->getId()); });
        results.push_back(std::move(result));
    }
    EXPECT_LT(results.front().metric, metricBefore);
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].dump, results.front().dump);
        EXPECT_EQ(results[i].ids, results.front().ids);
        EXPECT_EQ(results[i].passes, results.front().passes);
        EXPECT_EQ(results[i].metric, results.front().metric);
    }
}

// ---- time budget

// A clock that the test moves, and a status bar that moves it when the
// optimiser shows a message (it does so before each rip-up) or its counts
// (at the start of a pass and after each accepted rerouting).
class BudgetProbe final : public board::BoardStatusBar {
public:
    // Trial threads read it while the optimiser's thread moves it.
    class ManualClock final : public geometry::Clock {
    public:
        std::int64_t nowMilliseconds() const override { return now.load(); }
        std::atomic<std::int64_t> now{0};
    };

    ManualClock clock;
    bool jumpOnMessage = false;
    // Jumps at this showing of the counts (0: never).
    int jumpAtCounts = 0;
    int countsShown = 0;
    std::int64_t jump = 0;

    void setMessage(std::string_view text) override {
        if (jumpOnMessage && text.starts_with("Optimizing")) clock.now += jump;
    }
    void showRoutingProgress(int, int, int, int) override {}
    void showFanoutProgress(int, int) override {}
    void showOptimizerProgress(int, double) override {
        if (++countsShown == jumpAtCounts) clock.now += jump;
    }
};

// Two detours that the optimiser can shorten. The budget ends once the
// first is rerouted: the second stays as it was, and the run says so. When
// the budget ends during the first rerouting, that rerouting is undone.
TEST(OptimizerBudget, StopsAtTheBudgetKeepingTheBestBoard) {
    for (const bool duringRerouting : {false, true}) {
        SCOPED_TRACE(duringRerouting ? "ends during the first rerouting" : "ends after the first rerouting");
        JobBoard jb;
        jb.pinPair(1, 0);
        jb.pinPair(2, 60000);
        jb.b.trace({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
        jb.b.trace({{-20000, 60000}, {-20000, 80000}, {20000, 80000}, {20000, 60000}}, 0, JobBoard::HALF_WIDTH,
                   {2});
        const std::vector<std::string> before = JobBoard::dump(jb.b.board());
        BudgetProbe probe;
        probe.jumpOnMessage = duringRerouting;
        probe.jumpAtCounts = duringRerouting ? 0 : 2; // after the first accepted rerouting
        probe.jump = 61000;
        jb.b->setClock(probe.clock);
        HeadlessRoutingHost host(jb.b.board(), &probe);
        jb.settings.optimizerTimeLimitSeconds = 60;
        RouteOptimizerJob job(host, jb.settings, counter());
        geometry::DiagnosticsCapture lines;
        job.run();
        EXPECT_TRUE(job.budgetUsedUp());
        EXPECT_EQ(job.passesRun(), 1);
        const std::vector<std::string> printed = lines.lines();
        EXPECT_EQ(std::count_if(printed.begin(), printed.end(),
                                [](const std::string& line) {
                                    return line.starts_with("optimizer stopped: its time budget of 60 s is used up");
                                }),
                  1);
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        const std::vector<std::string> after = JobBoard::dump(jb.b.board());
        if (duringRerouting) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_NE(after, before);
            double secondDetourLength = 0.0;
            for (const auto& trace : jb.b->allTraces())
                if (trace->containsNet(2)) secondDetourLength += trace->length();
            EXPECT_DOUBLE_EQ(secondDetourLength, 80000.0);
        }
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
        jb.b->setClock(geometry::Clock::monotonic());
    }
}

// No budget: the same board is optimised to the end.
TEST(OptimizerBudget, ZeroMeansNoBudget) {
    JobBoard jb;
    jb.pinPair(1, 0);
    jb.b.trace({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
    BudgetProbe probe;
    probe.jumpAtCounts = 2;
    probe.jump = 1000000;
    jb.b->setClock(probe.clock);
    HeadlessRoutingHost host(jb.b.board(), &probe);
    jb.settings.optimizerTimeLimitSeconds = 0;
    RouteOptimizerJob job(host, jb.settings, counter());
    job.run();
    EXPECT_FALSE(job.budgetUsedUp());
    EXPECT_GE(job.passesRun(), 2);
    jb.b->setClock(geometry::Clock::monotonic());
}

} // namespace
} // namespace marrowick::routing
