/*
 * Routes single connections on small test boards and compares outcome, cells and board contents
 * before and after. Control runs from a fixture or board builder through prepare(), which sets the
 * net, stop handle and time budget, to routeConnection(), which returns a ConnectionOutcome and
 * collects ripped items. A router comes either from its constructor or from
 * BoardRouting::getRouter(), which ties it to the board, so board changes and later connections
 * can meet the cells it kept. Further tests make the stop handle or the board observer throw,
 * paint from a second thread while routing runs, and check the headless host's records.
 */
#include "router/routing/ConnectionRouter.h"

#include "router/routing/BoardRouting.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RoutingHost.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/routing/tests/RouteChecker.h"
#include "router/routing/tests/RoutingFixtures.h"
#include "router/board/BoardObserver.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/BoardStatusBar.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::FixtureKind;
using testing::RouteChecker;
using testing::RoutingFixture;
using testing::SteppingClock;

TEST(ConnectionRouterTileSize, FiveLargestViasAtLeastTenThousand) {
    // The size is five times the extent, held between 10000 and the largest int. 3000 gives 15000,
    // while 2000 gives exactly the floor. 1e12 would give 5e12, which no int holds, so it ends at
    // 2147483647. NaN falls back to the floor instead of reaching an undefined conversion to int.
    const struct {
        double extent;
        int size;
    } cases[] = {
        {0.0, 10000},
        {1000.0, 10000},
        {2000.0, 10000},
        {3000.0, 15000},
        {std::numeric_limits<double>::quiet_NaN(), 10000},
        {1e12, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(ConnectionRouter::tileSizeFor(c.extent), c.size) << c.extent;
}

TEST(ConnectionOutcomeTest, OrderAndSuccess) {
    // The numeric values are pinned as well as the names, so reordering the enumerators breaks
    // this test. Finding nothing to do counts as a success, just like an inserted path.
    EXPECT_EQ(static_cast<int>(ConnectionOutcome::NOTHING_TO_DO), 0);
    EXPECT_EQ(static_cast<int>(ConnectionOutcome::PATH_INSERTED), 1);
    EXPECT_EQ(static_cast<int>(ConnectionOutcome::NO_PATH_FOUND), 2);
    EXPECT_EQ(static_cast<int>(ConnectionOutcome::INSERT_FAILED), 3);
    EXPECT_TRUE(isSuccess(ConnectionOutcome::NOTHING_TO_DO));
    EXPECT_TRUE(isSuccess(ConnectionOutcome::PATH_INSERTED));
    EXPECT_FALSE(isSuccess(ConnectionOutcome::NO_PATH_FOUND));
    EXPECT_FALSE(isSuccess(ConnectionOutcome::INSERT_FAILED));
    EXPECT_EQ(outcomeName(ConnectionOutcome::INSERT_FAILED), "INSERT_FAILED");
}

TEST(ConnectionRouterStop, TimeLimitBeforeStopHandle) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    ConnectionRouter router(f.b.board(), 1, false);
    EXPECT_FALSE(router.isStopped());
    // Until prepare() has run there is no net, and -1 stands for that.
    EXPECT_EQ(router.currentNet(), -1);

    StopFlag stop;
    router.prepare(1, &stop, std::nullopt);
    EXPECT_EQ(router.currentNet(), 1);
    EXPECT_FALSE(router.isStopped());
    // The router asks the handle anew at each query, so a request made after prepare() still takes
    // effect.
    stop.request();
    EXPECT_TRUE(router.isStopped());

    const SteppingClock clock;
    // The flag from above is still requested, so the first false here also shows that prepare()
    // with a null handle drops the old one. The budget of 2 on the stepping clock lasts for two
    // queries and the third reports the stop. An extra isStopped() call in between would shift
    // that result.
    router.prepare(1, nullptr, geometry::TimeBudget(2, clock));
    EXPECT_FALSE(router.isStopped());
    EXPECT_FALSE(router.isStopped());
    EXPECT_TRUE(router.isStopped());
}

TEST(BoardRoutingRouter, ReusedOnlyWhenCellsAreKeptInTheSameTree) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    board::RouterBoard& board = f.b.board();
    EXPECT_EQ(BoardRouting::currentRouter(board), nullptr);
    ConnectionRouter& a = BoardRouting::getRouter(board, 1, 1, nullptr, std::nullopt, true);
    // The net differs from the first call, yet the same router comes back: a change of net alone
    // does not cost the kept cells their router. It is switched to net 2 on the way.
    ConnectionRouter& b = BoardRouting::getRouter(board, 2, 1, nullptr, std::nullopt, true);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.currentNet(), 2);
    EXPECT_EQ(BoardRouting::currentRouter(board), &b);
    ConnectionRouter& c = BoardRouting::getRouter(board, 2, 1, nullptr, std::nullopt, false);
    // The arguments equal those of the call before, but without kept cells there is nothing to
    // reuse, so a second router is made.
    ConnectionRouter& d = BoardRouting::getRouter(board, 2, 1, nullptr, std::nullopt, false);
    EXPECT_NE(&c, &d);
    EXPECT_FALSE(d.keepsCells());
    board.releaseRouter();
    EXPECT_FALSE(board.hasRouter());
}

// Builds the route parameters and runs the router on the fixture's pins.
ConnectionOutcome routePins(RoutingFixture& f, ConnectionRouter& router, board::ItemSet& ripped) {
    const RouteParameters parameters(f.b.board(), RoutingFixture::NET, f.settings);
    // No stop handle and no time budget, so neither can cut the search short and the outcome rests
    // on the board and the settings.
    router.prepare(RoutingFixture::NET, nullptr, std::nullopt);
    return router.routeConnection({f.left}, {f.right}, parameters, ripped);
}

TEST(ConnectionRouterCells, ResetAfterEveryConnectionUnlessKept) {
    geometry::DiagnosticsCapture quiet;
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::DETOUR);
        ConnectionRouter router(f.b.board(), 1, keep);
        board::ItemSet ripped;
        ASSERT_EQ(routePins(f, router, ripped), ConnectionOutcome::PATH_INSERTED);
        EXPECT_TRUE(ripped.empty());
        // The counter outlives the reset of the cells. It proves that the search grew some, so the
        // empty lists checked below for keep == false come from cleaning up and not from a search
        // that did nothing.
        EXPECT_GT(router.counters().cellsGrown, 0);
        if (keep) {
            EXPECT_FALSE(router.completedCells().empty());
            EXPECT_TRUE(router.holdsRooms());
            // A lower bound and not an equality: the published shapes may outnumber the completed
            // cells, but no completed cell may lack one.
            EXPECT_GE(router.publishedShapeCount(), router.completedCells().size());
            EXPECT_TRUE(router.validateCells());
        } else {
            EXPECT_TRUE(router.completedCells().empty());
            EXPECT_EQ(router.firstPendingCell(), nullptr);
            EXPECT_EQ(router.arena().liveCells(), 0u);
            EXPECT_EQ(router.publishedShapeCount(), 0u);
            EXPECT_FALSE(router.holdsRooms());
        }
    }
}

// A routing pass makes a router per connection. A router that goes hands
// its search frontier and buffers on to the next one, which starts with the
// room the searches grew to; the buffers it brings change no result.
TEST(ConnectionRouterMemory, GoingRouterHandsItsSearchBuffersOn) {
    geometry::DiagnosticsCapture quiet;
    std::vector<std::string> routed[2];
    // Carries the frontier capacity of round 0 over to round 1, where the next router must start
    // with at least that much.
    std::size_t grownTo = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::VIA_NEEDED);
        auto router = std::make_unique<ConnectionRouter>(f.b.board(), 1, false);
        if (round == 1) {
            // Checked before anything is routed, so the capacity cannot come from this router's
            // own search. Round 0 is left out because no earlier router of this test has handed
            // anything on.
            EXPECT_GE(router->searchScratch().frontier.capacity(), grownTo);
        }
        board::ItemSet ripped;
        ASSERT_EQ(routePins(f, *router, ripped), ConnectionOutcome::PATH_INSERTED);
        // Read while the router still exists; after the reset below its scratch buffers can no
        // longer be asked.
        grownTo = router->searchScratch().frontier.capacity();
        EXPECT_GT(grownTo, 0u);
        routed[round] = testing::JobBoard::dump(f.b.board());
        // Destroying the router is what hands the buffers on, so it must happen before the next
        // round builds its own. The board it refers to is still alive here.
        router.reset();
    }
    // Both rounds start from a freshly built fixture, so any difference between the dumps would
    // come from the buffers taken over.
    EXPECT_EQ(routed[1], routed[0]);
}

TEST(ConnectionRouterCells, KeptCellsOverlappingAChangedItemAreDropped) {
    geometry::DiagnosticsCapture quiet;
    RoutingFixture f(AngleRule::ORTHOGONAL_90, FixtureKind::DETOUR);
    board::RouterBoard& board = f.b.board();
    // The router is fetched through the board and not built on the stack, so that it is the
    // board's current router when the keepout goes in below.
    ConnectionRouter& router = BoardRouting::getRouter(board, RoutingFixture::NET, 1, nullptr, std::nullopt, true);
    board::ItemSet ripped;
    ASSERT_EQ(routePins(f, router, ripped), ConnectionOutcome::PATH_INSERTED);
    // The new traces took the rooms they run through with them.
    EXPECT_TRUE(router.validateCells());
    // Fatal on purpose: front() on an empty list would be undefined.
    ASSERT_FALSE(router.completedCells().empty());
    // A keepout in the middle of a kept room invalidates it.
    const MaximalCell* victim = router.completedCells().front();
    // Layer and centre are copied out before the keepout goes in, because the cell may be gone
    // afterwards. From then on the victim pointer is compared but not followed.
    const int layer = victim->layer();
    const geometry::RealPoint centre = victim->shape()->centreOfGravity();
    // The cast cuts off the fraction, which moves the centre by less than one unit. A centre of
    // (1500.7, -20.3) becomes (1500, -20), and the keepout covers 1400 .. 1600 by -120 .. 80,
    // still around the middle of the room.
    const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
    f.b.keepout(geometry::AxisBox(x - 100, y - 100, x + 100, y + 100), layer);
    for (const MaximalCell* cell : router.completedCells()) EXPECT_NE(cell, victim);
    EXPECT_TRUE(router.validateCells());
    EXPECT_GE(router.publishedShapeCount(), router.completedCells().size());

    // Another net: the cells that depended on net 1 go.
    router.prepare(2, nullptr, std::nullopt);
    EXPECT_EQ(router.currentNet(), 2);
    // Cells that do not depend on a net may stay across the change. The loop therefore asks about
    // the survivors and does not demand an empty list.
    for (const MaximalCell* cell : router.completedCells()) EXPECT_FALSE(cell->dependsOnNet()) << cell->id();
    EXPECT_TRUE(router.validateCells());
}

// Cells kept from one connection serve the next one of another net, under
// every angle rule.
TEST(ConnectionRouterCells, KeptCellsServeTheNextConnection) {
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(static_cast<int>(rule));
        geometry::DiagnosticsCapture quiet;
        RoutingFixture f(rule, FixtureKind::DETOUR);
        board::RouterBoard& board = f.b.board();
        // The pins of net 2 are placed before net 1 is routed, so the cells kept from the first
        // connection already take them into account and adding them later cannot invalidate any.
        const board::ComponentPinPtr a = f.b.pin({-20000, 40000}, 500, {2});
        const board::ComponentPinPtr b = f.b.pin({20000, 40000}, 500, {2});
        ConnectionRouter& first = BoardRouting::getRouter(board, 1, 1, nullptr, std::nullopt, true);
        board::ItemSet ripped;
        // No prepare() call is needed here, since getRouter() has already set the net.
        ASSERT_EQ(first.routeConnection({f.left}, {f.right}, RouteParameters(board, 1, f.settings), ripped),
                  ConnectionOutcome::PATH_INSERTED);
        ConnectionRouter& second = BoardRouting::getRouter(board, 2, 1, nullptr, std::nullopt, true);
        EXPECT_EQ(&first, &second);
        EXPECT_EQ(second.routeConnection({a}, {b}, RouteParameters(board, 2, f.settings), ripped),
                  ConnectionOutcome::PATH_INSERTED);
        EXPECT_TRUE(second.validateCells());
        const RouteChecker checker(board);
        // Comparing with an empty list, instead of asking for empty(), makes a failure print the
        // breaches themselves.
        EXPECT_EQ(checker.clearanceBreaches(RoutingFixture::CLEARANCE), std::vector<std::string>{})
            << RouteChecker::canonicalDump(board);
        EXPECT_TRUE(checker.connected(2, {a, b})) << RouteChecker::canonicalDump(board);
    }
}

// A stop handle that throws where the search asks it.
class ThrowingStop final : public board::StopHandle {
public:
    bool isStopRequested() const override { throw std::runtime_error("stop handle broke"); }
};

TEST(ConnectionRouterFailures, ThrowInTheSearchIsNoPathAndChangesNothing) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    ConnectionRouter router(f.b.board(), 1, false);
    const ThrowingStop stop;
    const RouteParameters parameters(f.b.board(), RoutingFixture::NET, f.settings);
    // prepare() must not ask the handle itself: a throw here would leave the test before the
    // search starts.
    router.prepare(RoutingFixture::NET, &stop, std::nullopt);
    const std::string before = RouteChecker::canonicalDump(f.b.board());
    geometry::DiagnosticsCapture capture;
    board::ItemSet ripped;
    // The exception must not leave routeConnection(); it comes out as the outcome of a search
    // without result.
    EXPECT_EQ(router.routeConnection({f.left}, {f.right}, parameters, ripped), ConnectionOutcome::NO_PATH_FOUND);
    EXPECT_EQ(RouteChecker::canonicalDump(f.b.board()), before);
    // The cells are released on the way out through the exception too, not just after a normal
    // end.
    EXPECT_EQ(router.arena().liveCells(), 0u);
    bool printed = false;
    // The exception's text has to turn up in some captured line, as the outcome alone does not
    // tell a broken handle from a blocked route.
    for (const std::string& line : capture.lines()) printed = printed || line.find("stop handle broke") != std::string::npos;
    EXPECT_TRUE(printed);
}

TEST(ConnectionRouterFailures, ThrowInTheInsertionRestoresTheBoard) {
    // Shared with the board, so the test can arm and disarm it after the board has been built.
    auto observer = std::make_shared<testing::ThrowingObserver>();
    board::testing::TestBoard b =
        board::testing::BoardBuilder().angleRule(AngleRule::DIAGONAL_45).layers(2).clearance(200).nets(2)
            .observer(observer).build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
    const board::ComponentPinPtr left = b.pin({-20000, 0}, 500, {1});
    const board::ComponentPinPtr right = b.pin({20000, 0}, 500, {1});
    // A trace of net 2 across the board that the route must rip up; it
    // comes back when the connection fails, so nothing counts as ripped.
    const board::PathTracePtr wall = b.trace({{0, -99600}, {0, 99600}}, 0, 200, {2});
    const std::string before = RouteChecker::canonicalDump(b.board());
    const int levelBefore = b->itemStore().level();

    // Armed only now, so that placing the pins and the wall above is not disturbed and the dump
    // and store level describe an intact board.
    observer->armed = true;
    ConnectionRouter router(b.board(), 1, false);
    RouteParameters parameters(b.board(), 1, RouteSettings::forBoard(b.board()));
    parameters.setRipupAllowed(true);
    router.prepare(1, nullptr, std::nullopt);
    geometry::DiagnosticsCapture capture;
    board::ItemSet ripped;
    // A throw during the insertion is reported as NO_PATH_FOUND and not as INSERT_FAILED. The path
    // itself exists, as the second attempt below shows.
    EXPECT_EQ(router.routeConnection({left}, {right}, parameters, ripped), ConnectionOutcome::NO_PATH_FOUND);
    EXPECT_TRUE(ripped.empty());
    // The same object must be back on the board, not merely an equal trace: pointers held by
    // callers stay valid as board items across the rollback.
    EXPECT_TRUE(wall->isOnBoard());
    EXPECT_EQ(RouteChecker::canonicalDump(b.board()), before);
    EXPECT_FALSE(observer->isActive());
    EXPECT_TRUE(b->indexesAgreeWithStore());
    // The store level must return to where it was. A level left open by the failed attempt would
    // shift what later undo and redo steps cover.
    EXPECT_EQ(b->itemStore().level(), levelBefore);
    // The failed connection cannot come back by a redo.
    EXPECT_FALSE(b->redo(nullptr));
    EXPECT_EQ(RouteChecker::canonicalDump(b.board()), before);

    // The board works on: the next connection goes in.
    observer->armed = false;
    board::ItemSet rippedAgain;
    // The same router and parameters are used again without another prepare(), so the failure must
    // leave no state behind that blocks a later connection.
    EXPECT_EQ(router.routeConnection({left}, {right}, parameters, rippedAgain), ConnectionOutcome::PATH_INSERTED);
    EXPECT_TRUE(rippedAgain.contains(wall));
    EXPECT_FALSE(wall->isOnBoard());
    EXPECT_EQ(b->itemStore().level(), levelBefore);
}

TEST(ConnectionRouterDrawing, PaintingWhileRoutingReadsOnlyWhatWasPublished) {
    geometry::DiagnosticsCapture quiet;
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::DETOUR);
    board::RouterBoard& board = f.b.board();
    const board::DrawingContext context(board.getBoardBox(), board::PanelSize{800, 800}, board.layers(),
                                        board::Locale());
    ConnectionRouter& router = BoardRouting::getRouter(board, RoutingFixture::NET, 1, nullptr, std::nullopt, true);
    // Shared between the threads, hence atomic: the painter reads done and counts paints while
    // this thread does the opposite.
    std::atomic<bool> done{false};
    std::atomic<long> paints{0};
    std::thread painter([&] {
        // The body runs before done is tested, so at least one paint takes place however fast the
        // routing is. Each paint has its own graphics, leaving the router and the context as what
        // the threads share.
        do {
            board::RecordingGraphics graphics(board::ScreenRectangle{0, 0, 800, 800});
            router.draw(&graphics, context, 1.0);
            ++paints;
        } while (!done.load());
    });
    while (paints.load() == 0) std::this_thread::yield();
    board::ItemSet ripped;
    const RouteParameters parameters(board, RoutingFixture::NET, f.settings);
    // The outcome is stored and checked after the join. A fatal assertion returning from here
    // would destroy a thread that is still joinable, which ends the program.
    const ConnectionOutcome outcome = router.routeConnection({f.left}, {f.right}, parameters, ripped);
    // Must come before the join, or the painter would loop forever and the join never return.
    done = true;
    painter.join();
    EXPECT_EQ(outcome, ConnectionOutcome::PATH_INSERTED);
    EXPECT_GT(paints.load(), 0);
    // The kept cells are drawn.
    board::RecordingGraphics graphics(board::ScreenRectangle{0, 0, 800, 800});
    router.draw(&graphics, context, 1.0);
    EXPECT_FALSE(graphics.calls().empty());
    // Nothing without graphics.
    router.draw(nullptr, context, 1.0);
}

TEST(HeadlessRoutingHostTest, RecordsAndStops) {
    RoutingFixture f(AngleRule::DIAGONAL_45, FixtureKind::STRAIGHT);
    HeadlessRoutingHost host(f.b.board());
    EXPECT_FALSE(host.isStopRequested());
    host.reportRoutingProgress(0, 1, 10, 2, 5, 1, 0);
    host.exportPassResult();
    host.repaint();
    host.statusBar().setMessage("pass 1");
    // Fatal, because the next check reads the first record.
    ASSERT_EQ(host.progress().size(), 1u);
    EXPECT_EQ(host.progress()[0], (HeadlessRoutingHost::ProgressRecord{0, 1, 10, 2, 5, 1, 0}));
    EXPECT_EQ(host.exports(), 1);
    EXPECT_EQ(host.repaints(), 1);
    EXPECT_EQ(host.tighteningParameter(), 500);
    EXPECT_EQ(host.routeSettings().layerActive.size(), 2u);
    // The host has two separate stop signals. This one shows in the host's own isStopRequested()
    // and leaves the stop handle untouched; the handle follows the stop flag requested below.
    host.requestHostStop();
    EXPECT_TRUE(host.isStopRequested());
    EXPECT_FALSE(host.stopHandle()->isStopRequested());
    host.stopFlag().request();
    EXPECT_TRUE(host.stopHandle()->isStopRequested());
}

} // namespace
} // namespace marrowick::routing
