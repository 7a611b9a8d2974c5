#include "router/routing/RoutingPassBatch.h"

#include "router/routing/RoutingPassJob.h"
#include "router/routing/tests/JobTestBoards.h"

#include <gtest/gtest.h>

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

// The passes route their batches on as many threads as they are given: the
// board, its item ids, the passes run and the progress records are the same
// for any number.
TEST(RoutingPassBatchThreads, SameBoardForAnyNumberOfThreads) {
    struct Result {
        std::vector<std::string> dump;
        std::vector<int> ids;
        int passes = 0;
        std::vector<HeadlessRoutingHost::ProgressRecord> progress;
    };
    std::vector<Result> results;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        JobBoard jb(board::AngleRule::DIAGONAL_45, 16);
        crossingNets(jb);
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 16);
        jb.settings.threads = threads;
        jb.settings.passBatches = true;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        EXPECT_TRUE(job.run());
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0) << ::testing::PrintToString(JobBoard::dump(jb.b.board()));
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
        // Most connections went in from their copies; none had to be
        // routed on the board itself.
        EXPECT_GT(job.batchCounters().applied, 8);
        EXPECT_EQ(job.batchCounters().routedInPlace, 0);
        Result result{JobBoard::dump(jb.b.board()), {}, job.passesRun(), jb.host->progress()};
        jb.b->forEachItem([&](const board::BoardItemPtr& item) { result.ids.push_back(item->getId()); });
        results.push_back(std::move(result));
    }
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].dump, results.front().dump);
        EXPECT_EQ(results[i].ids, results.front().ids);
        EXPECT_EQ(results[i].passes, results.front().passes);
        EXPECT_EQ(results[i].progress, results.front().progress);
    }
}

// Off (the default): the passes route one connection at a time on the
// board itself and still connect everything.
TEST(RoutingPassBatchThreads, OffRoutesInPlace) {
    JobBoard jb(board::AngleRule::DIAGONAL_45, 16);
    crossingNets(jb);
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_EQ(job.batchCounters().applied, 0);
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

} // namespace
} // namespace marrowick::routing
