#include "router/routing/RoutingPassBatch.h"

#include "router/routing/DeadlineRoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/geometry/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using geometry::IntegerPoint;
using testing::HookStatusBar;
using testing::JobBoard;

// Twelve nets across the board and four from top to bottom, crossing them
// all: more connections than a batch takes, some whose copies' changes meet.
// Library pins, so that the board can be copied.
void crossingNets(JobBoard& jb) {
    for (int net = 1; net <= 12; ++net) jb.libraryPinPair(net, 4000 * (net - 6));
    for (int net = 13; net <= 16; ++net) {
        const int x = -12000 + 8000 * (net - 13);
        jb.libraryPin({x, -34000}, {net});
        jb.libraryPin({x, 34000}, {net});
    }
}

// Thirty-six short nets on a grid: more than twice as many trials as
// replicas, so that every replica serves several trials in a pass, in turns.
void gridNets(JobBoard& jb) {
    for (int net = 1; net <= 36; ++net) {
        const int x = -70000 + 20000 * ((net - 1) % 8);
        const int y = -60000 + 20000 * ((net - 1) / 8);
        jb.libraryPin({x, y}, {net});
        jb.libraryPin({x + 9000, y + 6000}, {net});
    }
}

// The passes route their trials on as many threads as they are given: the
// board, its item ids, the passes run, the progress records and how the
// trials reached the board are the same for any number.
TEST(RoutingPassBatchThreads, SameBoardForAnyNumberOfThreads) {
    struct Result {
        std::vector<std::string> dump;
        std::vector<int> ids;
        int passes = 0;
        std::vector<HeadlessRoutingHost::ProgressRecord> progress;
        std::vector<int> decisions;
    };
    struct Board {
        const char* name;
        void (*build)(JobBoard&);
        int nets;
        std::vector<int> threads;
        // Batches because the board has the size for them, not by the switch.
        bool bySize = false;
        // One pass: the rip-up trial pass, whose trials rip up on their
        // replicas and keep or take back what they did there.
        bool ripupTrialPass = false;
    };
    for (const Board& boardCase :
         {Board{"crossing", crossingNets, 16, {1, 2, 8}}, Board{"grid", gridNets, 36, {1, 8}},
          Board{"crossing, batches by size", crossingNets, 16, {1, 2, 8}, true},
          Board{"crossing, rip-up trial pass", crossingNets, 16, {1, 2, 8}, false, true}}) {
        SCOPED_TRACE(boardCase.name);
        std::vector<Result> results;
        for (const int threads : boardCase.threads) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            JobBoard jb(board::AngleRule::DIAGONAL_45, boardCase.nets);
            boardCase.build(jb);
            ASSERT_EQ(JobBoard::openConnections(jb.b.board()), boardCase.nets);
            jb.settings.threads = threads;
            jb.settings.passBatches = !boardCase.bySize;
            if (boardCase.bySize) jb.settings.batchesFromConnections = boardCase.nets;
            if (boardCase.ripupTrialPass) jb.settings.maxPasses = 1;
            RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
            int rippedOrTakenBack = 0;
            job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
                rippedOrTakenBack += f.result.ripped > 0 || f.result.takenBack;
            });
            EXPECT_TRUE(job.run());
            if (boardCase.ripupTrialPass) {
                EXPECT_EQ(job.passesRun(), 1);
                EXPECT_GT(rippedOrTakenBack, 0);
            }
            EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0)
                << ::testing::PrintToString(JobBoard::dump(jb.b.board()));
            EXPECT_TRUE(jb.b->indexesAgreeWithStore());
            // Most connections went in from their copies; none had to be
            // routed on the board itself.
            const RoutingPassBatch::Counters& counters = job.batchCounters();
            EXPECT_GT(counters.applied, boardCase.nets / 2);
            EXPECT_EQ(counters.routedInPlace, 0);
            // The crossing nets' copies meet those of other nets decided
            // before them: their items were checked against the board, and
            // none that breached went in (below).
            if (boardCase.nets == 16) {
                EXPECT_GT(counters.checkedIn + counters.checkedBack, 0);
            }
            // The work of the deferred trials is part of the trials' own
            // and is counted whenever one was deferred, in the passes too.
            EXPECT_LE(counters.deferredCpuSeconds, counters.trialCpuSeconds);
            EXPECT_EQ(counters.deferredCpuSeconds > 0.0, counters.deferred > 0);
            double passDeferred = 0.0;
            for (const RoutingPassJob::PassFigures& pass : job.passFigures()) passDeferred += pass.deferredCpuSeconds;
            EXPECT_NEAR(passDeferred, counters.deferredCpuSeconds, 1e-9);
            // What went in from the copies breaches no clearance.
            EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
            Result result{JobBoard::dump(jb.b.board()), {}, job.passesRun(), jb.host->progress(),
                          {counters.trials, counters.applied, counters.deferred, counters.checkedIn,
                           counters.checkedBack}};
            jb.b->forEachItem([&](const board::BoardItemPtr& item) { result.ids.push_back(item->getId()); });
            results.push_back(std::move(result));
        }
        for (std::size_t i = 1; i < results.size(); ++i) {
            EXPECT_EQ(results[i].dump, results.front().dump);
            EXPECT_EQ(results[i].ids, results.front().ids);
            EXPECT_EQ(results[i].passes, results.front().passes);
            EXPECT_EQ(results[i].progress, results.front().progress);
            EXPECT_EQ(results[i].decisions, results.front().decisions);
        }
    }
}

// Net 1 must cross net 2's trace, which runs across nearly the whole board
// on the top layer (the bottom layer is walled): ripping it up is cheap, the
// way round its end long. After nets 1 and 2 have ripped each other up in
// forty rounds, net 1's rip-up cost is saturated and it goes round: also
// when its connection is routed on a copy of the board.
TEST(RoutingPassBatchThreads, TrialsKeepTheRipUpCostOfANetInACycle) {
    const struct {
        bool batches;
        bool cycle;
        bool ripsExpected;
    } cases[] = {
        {false, false, true},
        {true, false, true},
        {false, true, false},
        {true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.batches ? "batches" : "in place") + (c.cycle ? ", cycle" : ""));
        JobBoard jb(board::AngleRule::DIAGONAL_45, 2);
        jb.crossingThroughTheOtherNet();
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        jb.settings.threads = 2;
        jb.settings.passBatches = c.batches;
        jb.settings.maxPasses = 1;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        for (int round = 0; c.cycle && round < 40; ++round) {
            RoutingPassBatch::Result one;
            one.net = 1;
            one.rippedNets = {2};
            job.noteRipUps(one);
            RoutingPassBatch::Result two;
            two.net = 2;
            two.rippedNets = {1};
            job.noteRipUps(two);
        }
        std::vector<RoutingPassBatch::Result> decided;
        job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
            if (f.result.net == 1) decided.push_back(f.result);
        });
        job.run();
        ASSERT_FALSE(decided.empty());
        EXPECT_TRUE(decided.front().connected);
        EXPECT_EQ(decided.front().ripped > 0, c.ripsExpected);
    }
}

// Off (the default): a board below the size for batches routes one
// connection at a time on the board itself and still connects everything;
// from that size on (its open connections at the start) in batches, unless
// the size is 0.
TEST(RoutingPassBatchThreads, OffRoutesInPlace) {
    struct Case {
        int batchesFrom;
        bool inBatches;
    };
    for (const Case c : {Case{0, false}, Case{17, false}, Case{16, true}}) {
        SCOPED_TRACE(c.batchesFrom);
        JobBoard jb(board::AngleRule::DIAGONAL_45, 16);
        crossingNets(jb);
        ASSERT_FALSE(jb.settings.passBatches);
        jb.settings.batchesFromConnections = c.batchesFrom;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        EXPECT_TRUE(job.run());
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        EXPECT_EQ(job.batchCounters().trials > 0, c.inBatches);
    }
}

// A connection the pass job routes on the board itself, outside the trials
// (the settle round before the plane rounds), must reach the replicas too:
// here net 1's traces are taken off the board after every replica has
// served a trial. Routed on a replica that still held them, net 1 would
// find nothing to do there and stay open on the board.
TEST(RoutingPassBatchThreads, ReplicasFollowAChangeOutsideTheTrials) {
    JobBoard jb(board::AngleRule::DIAGONAL_45, 36);
    gridNets(jb);
    jb.settings.threads = 2;
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    RoutingPassBatch batch(job, *jb.host, 2);
    const auto routeAll = [&](std::deque<RoutingPassBatch::Connection> queue) {
        int connected = 0;
        while (!queue.empty() || !batch.idle())
            for (const RoutingPassBatch::Result& result : batch.route(queue, 1)) connected += result.connected;
        return connected;
    };
    const std::vector<RoutingPassBatch::Connection> open = RoutingPassJob::openConnections(jb.b.board());
    ASSERT_EQ(routeAll({open.begin(), open.end()}), 36);
    ASSERT_GT(batch.counters().trials, static_cast<int>(RoutingPassBatch::REPLICAS));
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);

    board::ItemList netOne;
    jb.b->forEachItem([&](const board::BoardItemPtr& item) {
        if ((item->isTrace() || item->isVia()) && item->containsNet(1)) netOne.push_back(item);
    });
    ASSERT_FALSE(netOne.empty());
    for (const board::BoardItemPtr& item : netOne) jb.b->removeItem(item);
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    batch.boardChangedOutside();

    const std::vector<RoutingPassBatch::Connection> again = RoutingPassJob::openConnections(jb.b.board());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(routeAll({again.begin(), again.end()}), 1);
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
    EXPECT_TRUE(jb.b->indexesAgreeWithStore());
}

// A stop after a batch: what went in stays, no further batch starts, the
// board is consistent and its open count honest.
TEST(RoutingPassBatchStop, StopAfterABatchKeepsWhatWentIn) {
    JobBoard jb(board::AngleRule::DIAGONAL_45, 16);
    crossingNets(jb);
    jb.settings.threads = 4;
    jb.settings.passBatches = true;
    HookStatusBar bar;
    HeadlessRoutingHost host(jb.b.board(), &bar);
    int routedSeen = 0;
    bar.onRouting = [&](int, int routed, int, int) {
        routedSeen = routed;
        if (routed >= 2) host.stopFlag().request();
    };
    RoutingPassJob job(host, jb.settings, true, true, 100);
    EXPECT_FALSE(job.run());
    EXPECT_TRUE(job.stopRequested());
    EXPECT_TRUE(jb.b->indexesAgreeWithStore());
    // The whole batch is counted before the stop is seen.
    EXPECT_GE(routedSeen, 2);
    EXPECT_LT(routedSeen, 16);
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 16 - job.lastPassCounters().routed);
    EXPECT_EQ(jb.settings.currentPass, 1);
}
// A clock that moves one millisecond at every reading, from any thread,
// and counts the readings at or after a deadline.
class SharedTickingClock final : public geometry::Clock {
public:
    std::int64_t nowMilliseconds() const override {
        const std::int64_t now = ++now_;
        if (deadline_ && now >= *deadline_) ++afterDeadline_;
        return now;
    }
    void setDeadline(std::int64_t deadline) { deadline_ = deadline; }
    std::int64_t readings() const { return now_.load(); }
    std::int64_t readingsAfterDeadline() const { return afterDeadline_.load(); }

private:
    mutable std::atomic<std::int64_t> now_{0};
    mutable std::atomic<std::int64_t> afterDeadline_{0};
    std::optional<std::int64_t> deadline_;
};

// The run's deadline reaches the trials under way on the worker threads:
// wherever it falls, the trials stop at their next look at the clock, no
// trial starts after it, and the board is consistent.
TEST(RoutingPassBatchStop, DeadlineEndsTheTrialsUnderWay) {
    const auto route = [](std::optional<std::int64_t> deadline, SharedTickingClock& clock) {
        JobBoard jb(board::AngleRule::DIAGONAL_45, 36);
        gridNets(jb);
        jb.b->setClock(clock);
        jb.settings.threads = 4;
        jb.settings.passBatches = true;
        if (deadline) clock.setDeadline(*deadline);
        DeadlineRoutingHost host(*jb.host, clock, deadline);
        RoutingPassJob job(host, jb.settings, true, true, 100);
        const bool finished = job.run();
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
        return finished;
    };
    SharedTickingClock whole;
    ASSERT_TRUE(route(std::nullopt, whole));
    for (const double fraction : {0.0, 0.05, 0.3, 0.5}) {
        const auto deadline = static_cast<std::int64_t>(fraction * static_cast<double>(whole.readings()));
        SCOPED_TRACE("deadline at reading " + std::to_string(deadline) + " of " + std::to_string(whole.readings()));
        SharedTickingClock clock;
        EXPECT_FALSE(route(deadline, clock));
        // A few looks at the clock by each trial under way between the
        // deadline and its stop; the rest of the run would look at it some
        // hundreds of times.
        EXPECT_LE(clock.readingsAfterDeadline(), 80);
    }
}

} // namespace
} // namespace marrowick::routing
