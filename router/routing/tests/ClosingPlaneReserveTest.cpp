#include "router/routing/ClosingPlaneReserve.h"

#include "router/routing/DeadlineRoutingHost.h"
#include "router/routing/RoutingPassJob.h"
#include "router/routing/tests/JobTestBoards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using testing::JobBoard;

// JobBoard's plane with two pins, net 3's pin pair open beside it.
struct ReserveBoard {
    JobBoard jb;

    ReserveBoard(bool pouredApart, bool cut) {
        jb.planeWithTwoPins(pouredApart, cut);
        jb.pinPair(3, 40000);
    }
};

// A clock that stands where the test sets it.
class SetClock final : public geometry::Clock {
public:
    std::int64_t nowMilliseconds() const override { return now; }
    std::int64_t now = 0;
};

// A tenth of the time left at the start is kept while a plane net's
// connection is open, and only then: other nets' open connections, planes
// joining everything inside them, or no limit keep nothing.
TEST(ClosingPlaneReserve, KeptWhileAPlaneConnectionIsOpen) {
    const struct {
        const char* name;
        std::optional<std::int64_t> deadline;
        bool pouredApart;
        bool cut;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"plane cut", 12000, true, true, 11000},
        {"plane whole", 12000, true, false, 12000},
        {"plane joining everything", 12000, false, true, 12000},
        {"no limit", std::nullopt, true, true, std::nullopt},
        {"limit already passed", 1000, true, true, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReserveBoard f(c.pouredApart, c.cut);
        SetClock clock;
        clock.now = 2000;
        ClosingPlaneReserve reserve(f.jb.b.board(), clock, c.deadline);
        EXPECT_EQ(reserve.deadlineBeforeClosing(), c.expected);
        // Judged again at a boundary alike; between connections only when
        // handed out and the clock is in the share.
        reserve.boardSettled(f.jb.b.board(), true);
        EXPECT_EQ(reserve.deadlineBeforeClosing(), c.expected);
    }
}

// Handed out at a boundary with the plane whole, the share is taken back
// between two connections once the clock is in it and the plane is cut.
TEST(ClosingPlaneReserve, TakenBackInThePassThatCutsThePlaneLate) {
    ReserveBoard f(true, false);
    board::RouterBoard& board = f.jb.b.board();
    SetClock clock;
    ClosingPlaneReserve reserve(board, clock, 10000);
    ASSERT_EQ(reserve.deadlineBeforeClosing(), 10000);
    f.jb.b.pin({0, -15000}, 500, {2}, 0, 1);
    f.jb.b.pin({0, 15000}, 500, {2}, 0, 1);
    f.jb.b.trace({{0, -15000}, {0, 15000}}, 1, JobBoard::HALF_WIDTH, {2});
    clock.now = 8999;
    reserve.boardSettled(board, false);
    EXPECT_EQ(reserve.deadlineBeforeClosing(), 10000);
    clock.now = 9000;
    reserve.boardSettled(board, false);
    EXPECT_EQ(reserve.deadlineBeforeClosing(), 9000);
}

// run() tells its settled board before each pass and after the last: the
// passes see the share kept while the plane is cut and handed back once
// their route joined its pins.
TEST(ClosingPlaneReserve, HandedBackOnceThePassesJoinThePlane) {
    ReserveBoard f(true, true);
    board::RouterBoard& board = f.jb.b.board();
    SetClock clock;
    ClosingPlaneReserve reserve(board, clock, 100000);
    DeadlineRoutingHost host(*f.jb.host, clock, reserve.deadlineBeforeClosing());
    RoutingPassJob job(host, f.jb.settings, true, true, 100);
    std::vector<std::optional<std::int64_t>> atBoundaries;
    job.observeSettledBoard([&](bool passBoundary) {
        reserve.boardSettled(board, passBoundary);
        if (passBoundary) atBoundaries.push_back(reserve.deadlineBeforeClosing());
        host.moveDeadline(reserve.deadlineBeforeClosing());
    });
    EXPECT_TRUE(job.run());
    ASSERT_EQ(JobBoard::openConnections(board), 0);
    ASSERT_GE(atBoundaries.size(), 2U);
    EXPECT_EQ(atBoundaries.front(), 90000);
    EXPECT_EQ(atBoundaries.back(), 100000);
    EXPECT_EQ(static_cast<int>(atBoundaries.size()), job.passesRun() + 1);
}

// A moved deadline counts from the next check on; a stop already seen
// stays whichever way it moves.
TEST(DeadlineRoutingHostMove, CountsUntilAStopIsSeen) {
    JobBoard jb;
    testing::TickingClock clock(0);
    DeadlineRoutingHost host(*jb.host, clock, 0);
    host.moveDeadline(10);
    EXPECT_FALSE(host.deadlinePassed());
    host.moveDeadline(std::nullopt);
    EXPECT_FALSE(host.stopHandle()->isStopRequested());
    host.moveDeadline(0);
    EXPECT_TRUE(host.stopHandle()->isStopRequested());
    host.moveDeadline(std::nullopt);
    EXPECT_TRUE(host.deadlinePassed());
    EXPECT_TRUE(host.isStopRequested());
}

} // namespace
} // namespace marrowick::routing
