#include "router/routing/BoardCopy.h"

#include "router/routing/OptimizeTrials.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/AxisBox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using testing::JobBoard;

std::vector<int> itemIdsOf(const board::RouterBoard& board) {
    std::vector<int> ids;
    board.forEachItem([&](const board::BoardItemPtr& item) { ids.push_back(item->getId()); });
    return ids;
}

// A board of pins, traces, a via and a plane cut in two by a foreign trace.
struct CopyBoard {
    JobBoard jb;
    std::shared_ptr<board::CopperArea> plane;

    CopyBoard() {
        jb.libraryPinPair(1, 0);
        jb.b.trace({{-20000, 0}, {-20000, 20000}, {20000, 20000}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
        jb.b.via({5000, -5000}, 400, {2});
        plane = jb.b.copperArea(geometry::AxisBox(-50000, 40000, 50000, 80000), 1, {3}, false);
        jb.b.trace({{0, 30000}, {0, 90000}}, 1, JobBoard::HALF_WIDTH, {2});
    }
};

// A copy holds the same items under the same ids, hands out the ids the
// original would, and takes over the plane's pour; what changes on the copy
// leaves the original alone.
TEST(BoardCopy, BuildsAnEqualBoardThatGoesItsOwnWay) {
    CopyBoard cb;
    board::RouterBoard& original = cb.jb.b.board();
    ASSERT_EQ(cb.plane->pieceCount(), 2);
    const std::optional<BoardCopy> copy = BoardCopy::take(original);
    ASSERT_TRUE(copy.has_value());
    const std::vector<std::string> dumpBefore = JobBoard::dump(original);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("copy " + std::to_string(round));
        const std::shared_ptr<board::RouterBoard> board = copy->build(original.getTestLevel());
        EXPECT_EQ(JobBoard::dump(*board), dumpBefore);
        EXPECT_EQ(itemIdsOf(*board), itemIdsOf(original));
        EXPECT_EQ(board->designContext().idSource().lastId(), original.designContext().idSource().lastId());
        EXPECT_EQ(&board->clock(), &original.clock());
        const auto area = std::dynamic_pointer_cast<board::CopperArea>(board->getItemById(cb.plane->getId()));
        ASSERT_TRUE(area);
        EXPECT_EQ(area->pieceCount(), 2);
        // The cut goes away on the copy only: its pour is made again.
        for (const auto& trace : board->allTraces())
            if (trace->getLayer() == 1) board->removeItem(*trace);
        EXPECT_EQ(area->pieceCount(), 1);
        EXPECT_TRUE(board->indexesAgreeWithStore());
    }
    EXPECT_EQ(cb.plane->pieceCount(), 2);
    EXPECT_EQ(JobBoard::dump(original), dumpBefore);
}

// A plane that drops narrow necks and counts trace ends on its pour only
// (in the closing plane passes) stays so on a copy, which then tests items
// against the pour and looks for loops as the original does.
TEST(BoardCopy, PlaneDroppingNarrowNecksStaysSo) {
    CopyBoard cb;
    board::RouterBoard& original = cb.jb.b.board();
    cb.plane->setDropsNarrowNecks(true);
    cb.plane->setEndsOnPourOnly(true);
    const int pieces = cb.plane->pieceCount();
    const std::optional<BoardCopy> copy = BoardCopy::take(original);
    ASSERT_TRUE(copy.has_value());
    const std::shared_ptr<board::RouterBoard> board = copy->build(original.getTestLevel());
    const auto area = std::dynamic_pointer_cast<board::CopperArea>(board->getItemById(cb.plane->getId()));
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->dropsNarrowNecks());
    EXPECT_TRUE(area->endsOnPourOnly());
    EXPECT_EQ(area->pieceCount(), pieces);
    const geometry::Point inside(geometry::IntegerPoint(-30000, 60000));
    EXPECT_EQ(area->piecesAtTraceEnd(inside, JobBoard::HALF_WIDTH),
              cb.plane->piecesAtTraceEnd(inside, JobBoard::HALF_WIDTH));
}

// The trials come back in the order they went in, whatever the number of
// threads; a trial's failure reaches the caller; a stop of the caller's
// host reaches the trials.
TEST(OptimizeTrials, OutcomesInSubmissionOrder) {
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        CopyBoard cb;
        auto copy = std::make_shared<const BoardCopy>(*BoardCopy::take(cb.jb.b.board()));
        const int planeId = cb.plane->getId();
        OptimizeTrials trials(*cb.jb.host, threads);
        EXPECT_EQ(trials.threads(), threads);
        trials.setState(copy, [planeId](RoutingHost& host, int itemId) {
            if (itemId < 0) throw std::runtime_error("no such item");
            OptimizeTrials::Outcome outcome;
            outcome.accepted = host.board().getItemById(planeId) != nullptr;
            outcome.openAfter = itemId;
            outcome.viasAfter = host.isStopRequested() ? 1 : 0;
            return outcome;
        });
        for (int id = 0; id < 10; ++id) trials.submit(id);
        trials.submit(-1);
        EXPECT_EQ(trials.pending(), 11);
        for (int id = 0; id < 10; ++id) {
            const OptimizeTrials::Outcome outcome = trials.takeNext();
            EXPECT_TRUE(outcome.accepted);
            EXPECT_EQ(outcome.openAfter, id);
            EXPECT_EQ(outcome.viasAfter, 0);
        }
        EXPECT_THROW(trials.takeNext(), std::runtime_error);
        for (int id = 0; id < 5; ++id) trials.submit(id);
        trials.cancelAll();
        EXPECT_EQ(trials.pending(), 0);
        cb.jb.host->stopFlag().request();
        trials.submit(7);
        EXPECT_EQ(trials.takeNext().viasAfter, 1);
    }
}

} // namespace
} // namespace marrowick::routing
