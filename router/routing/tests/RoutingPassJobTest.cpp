#include "router/routing/RoutingPassJob.h"

#include "router/routing/RouteParameters.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/BoardObserver.h"
#include "router/board/CopperArea.h"
#include "router/board/Net.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using geometry::IntegerPoint;
using testing::HookStatusBar;
using testing::JobBoard;
using testing::TickingClock;

// A decided connection as the tables below write it.
std::string decision(const RoutingPassJob::ConnectionFigures& f) {
    return std::to_string(f.pass) + ": net " + std::to_string(f.result.net) +
           (f.result.connected ? " routed" : " failed") + (f.result.ripped > 0 ? ", ripped" : "") +
           (f.result.takenBack ? ", taken back" : "");
}

struct IntCase {
    std::string name;
    int a, b;
    int expected;
};

class ConnectionTimeLimit : public ::testing::TestWithParam<IntCase> {};

TEST_P(ConnectionTimeLimit, DoublesPerPassUpToTheIntLimit) {
    EXPECT_EQ(RoutingPassJob::connectionTimeLimitMs(GetParam().a), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ConnectionTimeLimit,
                         ::testing::Values(IntCase{"Pass1", 1, 0, 100000}, IntCase{"Pass2", 2, 0, 200000},
                                           IntCase{"Pass15", 15, 0, 100000 * 16384},
                                           IntCase{"Pass16Capped", 16, 0, INT_MAX},
                                           IntCase{"Pass40Capped", 40, 0, INT_MAX}),
                         [](const auto& info) { return info.param.name; });

class RipupCostForPass : public ::testing::TestWithParam<IntCase> {};

TEST_P(RipupCostForPass, ProductSaturates) {
    EXPECT_EQ(RoutingPassJob::ripupCostForPass(GetParam().a, GetParam().b), GetParam().expected);
}

class PassRipupCost : public ::testing::TestWithParam<IntCase> {};

TEST_P(PassRipupCost, SquareOfThePassSaturates) {
    EXPECT_EQ(RoutingPassJob::passRipupCost(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PassRipupCost,
                         ::testing::Values(IntCase{"Pass1", 100, 1, 100}, IntCase{"Pass2", 100, 2, 400},
                                           IntCase{"Pass5", 100, 5, 2500}, IntCase{"StartZero", 0, 7, 0},
                                           IntCase{"WouldWrapNegative", 100, 5000, INT_MAX},
                                           IntCase{"NegativeSaturatesLow", -100, 5000, INT_MIN}),
                         [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Table, RipupCostForPass,
                         ::testing::Values(IntCase{"Pass1", 100, 1, 100}, IntCase{"Pass5", 100, 5, 500},
                                           IntCase{"WouldWrapNegative", 100, 30000000, INT_MAX},
                                           IntCase{"LargeStartCost", INT_MAX, 2, INT_MAX},
                                           IntCase{"NegativeSaturatesLow", -100, 30000000, INT_MIN}),
                         [](const auto& info) { return info.param.name; });

TEST(RoutingPassJobRun, CompleteBoardEndsAfterOnePass) {
    JobBoard jb;
    RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_EQ(job.passesRun(), 1);
    EXPECT_EQ(jb.settings.currentPass, 1);
    EXPECT_TRUE(jb.host->progress().empty());
    EXPECT_FALSE(job.currentAirLine().has_value());
}

TEST(RoutingPassJobRun, RoutesEveryNetAndCountsThePass) {
    JobBoard jb;
    jb.pinPair(1, 10000);
    jb.pinPair(2, -10000);
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 2);
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_EQ(job.passesRun(), 2); // the second finds nothing to do
    EXPECT_EQ(jb.settings.currentPass, 2);
    const auto& progress = jb.host->progress();
    ASSERT_FALSE(progress.empty());
    // One entry per open connection, not per unconnected pin.
    EXPECT_EQ(progress.front(), (HeadlessRoutingHost::ProgressRecord{0, 1, 10, 0, 2, 0, 0}));
    EXPECT_EQ(progress.back(), (HeadlessRoutingHost::ProgressRecord{0, 1, 10, 2, 2, 0, 0}));
    EXPECT_GE(jb.host->repaints(), 2);
}

// A connection that cannot be made: walls across the board on both layers.
void block(JobBoard& jb) {
    jb.pinPair(1, 0);
    jb.wall(0);
    jb.wall(1);
}

// Net 1's path would rip up net 2's trace, but never goes in: the trace
// stays, so the passes rip up nothing, stall and end with the last-chance
// pass; the rip history still has net 1 ripping net 2.
TEST(RoutingPassJobRun, RefusedPathsRipNothingUpAndThePassesStall) {
    auto observer = std::make_shared<testing::ThrowingObserver>();
    JobBoard jb(AngleRule::DIAGONAL_45, 4, observer);
    jb.crossingThroughTheOtherNet();
    observer->armed = true;
    jb.settings.maxPasses = 6;
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    geometry::DiagnosticsCapture quiet;
    EXPECT_TRUE(job.run());
    EXPECT_EQ(job.passesRun(), 2);
    EXPECT_TRUE(job.stopRule().lastChancePass());
    EXPECT_EQ(job.lastPassCounters().ripped, 0);
    EXPECT_EQ(job.lastPassCounters().failed, 1);
    EXPECT_EQ(job.ripHistory(1).rippedOthers, 2);
    EXPECT_EQ(job.ripHistory(2).rippedByOthers, 2);
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
}

TEST(RoutingPassJobRun, StalledPassThenLastChancePassEndsTheRun) {
    JobBoard jb;
    block(jb);
    jb.settings.maxPasses = 0;
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_EQ(job.passesRun(), 2);
    EXPECT_TRUE(job.stopRule().lastChancePass());
    EXPECT_EQ(jb.settings.currentPass, 2); // the last-chance pass ended the run
    EXPECT_EQ(job.lastPassCounters().failed, 1); // the net's one connection
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
}

// An inserted path counts as routed only when the board then joins the
// item to what it was apart from. A copper area with nothing but a trace
// ending on it: the area's own connection finds a path every pass (the
// trace already touches it), but whether the board sees the area joined
// decides; either way the run ends within the last-chance pass instead of
// routing the same connection until the pass limit.
TEST(RoutingPassJobRun, InsertedPathThatJoinsNothingIsNoSuccess) {
    JobBoard jb;
    const board::ComponentPinPtr pin = jb.pin({-20000, 0}, {1});
    jb.b.copperArea(geometry::AxisBox(15000, -5000, 25000, 5000), 0, {1}, false);
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_TRUE(pin->unconnectedNetItems(1).empty());
    EXPECT_LE(job.passesRun(), 3);
    EXPECT_EQ(job.lastPassCounters().routed, 0);
}

// A limit of n passes runs n passes, not n + 1.
TEST(RoutingPassJobRun, PassLimitCountsThePassAboutToRun) {
    JobBoard jb;
    block(jb);
    jb.settings.maxPasses = 1;
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    EXPECT_EQ(job.passesRun(), 1);
    EXPECT_EQ(jb.settings.currentPass, 2);

    JobBoard late;
    block(late);
    late.settings.maxPasses = 3;
    late.settings.currentPass = 4;
    RoutingPassJob none(*late.host, late.settings, true, true, 100);
    EXPECT_TRUE(none.run());
    EXPECT_EQ(none.passesRun(), 0);
}

TEST(RoutingPassJobRun, StopRequestedBetweenItemsKeepsWhatWentIn) {
    JobBoard jb;
    jb.pinPair(1, 10000);
    jb.pinPair(2, -10000);
    HookStatusBar bar;
    HeadlessRoutingHost host(jb.b.board(), &bar);
    bar.onRouting = [&](int, int routed, int, int) {
        if (routed >= 1) host.stopFlag().request();
    };
    RoutingPassJob job(host, jb.settings, true, true, 100);
    EXPECT_FALSE(job.run());
    EXPECT_TRUE(job.stopRequested());
    // The first entry (highest id: a pin of net 2) went in, net 1 was not
    // touched.
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    const std::vector<std::string> dump = JobBoard::dump(jb.b.board());
    ASSERT_FALSE(dump.empty());
    for (const std::string& line : dump) EXPECT_NE(line.find(" n2"), std::string::npos) << line;
    EXPECT_EQ(job.lastPassCounters().routed, 1);
    EXPECT_EQ(job.lastPassCounters().failed, 0);
    EXPECT_EQ(jb.settings.currentPass, 1); // a stopped pass is not completed
}

// Two walls across the board, at x = -9000 and x = 9000, each with one gap
// on layer 0 wide enough for a single trace (layer 1 closed). Net 1 passes
// the left gap, net 2 the right one; net 3 runs from the far left to the
// far right through both.
void twoGaps(JobBoard& jb) {
    for (const int x : {-9000, 9000}) {
        jb.b.keepout(geometry::AxisBox(x - 1000, -100000, x + 1000, -500), 0);
        jb.b.keepout(geometry::AxisBox(x - 1000, 500, x + 1000, 100000), 0);
        jb.b.keepout(geometry::AxisBox(x - 1000, -100000, x + 1000, 100000), 1);
    }
    jb.pin({-20000, 20000}, {1});
    jb.pin({0, 20000}, {1});
    jb.pin({0, -20000}, {2});
    jb.pin({20000, -20000}, {2});
}

// The two-gaps board with nets 1 and 2 routed through their gaps.
void twoGapsTaken(JobBoard& jb) {
    twoGaps(jb);
    RoutingPassJob first(*jb.host, jb.settings, true, true, 100);
    first.run();
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);
}

// A stop part-way through a pass: what the pass did stays when it left no
// more connections open than the pass found; a pass whose rip-ups left more
// open is taken back, and the board is the one the pass found. The stop
// comes after the pass's first connection, net 3's (its pins come last).
TEST(RoutingPassJobRun, StopPartWayKeepsTheBetterBoard) {
    struct Case {
        const char* name;
        bool gapsTaken; // nets 1 and 2 are routed before the pass
        int openBefore;
        int openAfter;
        bool takenBack;
    };
    for (const Case& c : {Case{"net 3 routed through free gaps", false, 4, 3, false},
                          Case{"net 3 ripped up both nets in the gaps", true, 2, 2, true}}) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        twoGaps(jb);
        if (c.gapsTaken) {
            RoutingPassJob first(*jb.host, jb.settings, true, true, 100);
            first.run();
            ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 0);
            jb.settings.currentPass = 1;
        }
        jb.pin({-20000, 60000}, {4});
        jb.pin({-14000, 60000}, {4});
        jb.pin({-20000, 0}, {3});
        jb.pin({20000, 0}, {3});
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), c.openBefore);
        const std::vector<std::string> before = JobBoard::dump(jb.b.board());
        HookStatusBar bar;
        HeadlessRoutingHost host(jb.b.board(), &bar);
        bar.onRouting = [&](int, int routed, int, int) {
            if (routed >= 1) host.stopFlag().request();
        };
        RoutingPassJob job(host, jb.settings, true, true, 100);
        EXPECT_FALSE(job.run());
        EXPECT_EQ(job.passesRun(), 1);
        EXPECT_EQ(job.lastPassCounters().routed, 1);
        EXPECT_EQ(job.lastPassCounters().ripped > 0, c.gapsTaken);
        EXPECT_EQ(job.passTakenBack(), c.takenBack);
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), c.openAfter);
        if (c.takenBack) EXPECT_EQ(JobBoard::dump(jb.b.board()), before);
    }
}

// Net 3 can be routed only by ripping up nets 1 and 2 in the gaps, which
// then have no way left: routing it leaves one more connection open. The
// last pass keeps such a rip-up only when what it ripped goes in again, and
// passes that left the board worse return to the best board a pass left
// (here the one before the passes). The same for the closing plane passes,
// with net 3 a plane on the bottom layer that the walls cut in three; under
// a deadline every closing pass keeps only rip-ups that pay, and two passes
// that join nothing end them.
TEST(RoutingPassJobRun, LatePassesNeverLeaveTheBoardWorse) {
    struct Case {
        const char* name;
        bool closing;
        int maxPasses;
        std::optional<int> returnedTo;
        bool deadline = false;
        int passesRun = 0;
        bool firstPassRips = false;
    };
    for (const Case& c : {Case{"the only pass is the last", false, 1, std::nullopt},
                          Case{"the first pass rips up, the last cannot mend it", false, 2, 0},
                          Case{"a pass between them", false, 3, 0},
                          Case{"the only closing pass", true, 1, std::nullopt, false, 1},
                          Case{"two closing passes", true, 2, std::nullopt, false, 2, true},
                          Case{"closing passes under a deadline", true, 3, std::nullopt, true, 2}}) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        twoGapsTaken(jb);
        if (HasFatalFailure()) return;
        if (c.closing) {
            jb.b.copperArea(geometry::AxisBox(-30000, -5000, 30000, 5000), 1, {3}, false)->setPouredApart(true);
            jb.b.pin({-20000, 0}, 500, {3}, 0, 1);
            jb.b.pin({20000, 0}, 500, {3}, 0, 1);
        } else {
            jb.pin({-20000, 0}, {3});
            jb.pin({20000, 0}, {3});
        }
        ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        const std::vector<std::string> before = JobBoard::dump(jb.b.board());
        jb.settings.currentPass = 1;
        jb.settings.maxPasses = c.maxPasses;
        jb.settings.hasDeadline = c.deadline;
        if (c.closing) {
            std::vector<RoutingPassJob::PassFigures> figures;
            EXPECT_EQ(RoutingPassJob::closePlanes(*jb.host, jb.settings, &figures), c.passesRun);
            ASSERT_EQ(static_cast<int>(figures.size()), c.passesRun);
            EXPECT_EQ(figures.front().counters.ripped > 0, c.firstPassRips);
        } else {
            RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
            EXPECT_TRUE(job.run());
            EXPECT_EQ(job.passesRun(), c.maxPasses);
            EXPECT_EQ(job.returnedToPass(), c.returnedTo);
        }
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        EXPECT_EQ(JobBoard::dump(jb.b.board()), before);
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
    }
}

// The same board: pass 1 rips nets 1 and 2 up for net 3 and leaves two
// open where the board before the passes had one. The rip-up trial (the
// last pass) starts from that best board, not from the worse one the pass
// before it left: it tries net 3 again and takes it back, where on the
// worse board it would try nets 1 and 2. A stop part-way through a later
// pass also leaves the best board.
TEST(RoutingPassJobRun, RipUpTrialStartsFromTheBestBoard) {
    struct Case {
        const char* name;
        int maxPasses;
        bool stopInPass2;
        std::vector<std::string> decided;
    };
    const std::vector<Case> cases = {
        {"two passes", 2, false, {"1: net 3 routed, ripped", "2: net 3 failed, taken back"}},
        {"three passes",
         3,
         false,
         {"1: net 3 routed, ripped", "2: net 2 routed, ripped", "2: net 1 failed", "3: net 3 failed, taken back"}},
        {"a stop in pass 2", 3, true, {"1: net 3 routed, ripped", "2: net 2 routed, ripped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        twoGapsTaken(jb);
        if (HasFatalFailure()) return;
        jb.pin({-20000, 0}, {3});
        jb.pin({20000, 0}, {3});
        const std::vector<std::string> before = JobBoard::dump(jb.b.board());
        jb.settings.currentPass = 1;
        jb.settings.maxPasses = c.maxPasses;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        std::vector<std::string> decided;
        job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
            decided.push_back(decision(f));
            if (c.stopInPass2 && f.pass == 2) jb.host->stopFlag().request();
        });
        EXPECT_EQ(job.run(), !c.stopInPass2);
        EXPECT_EQ(decided, c.decided);
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        EXPECT_EQ(JobBoard::dump(jb.b.board()), before);
        EXPECT_EQ(job.returnedToPass(), 0);
        EXPECT_TRUE(jb.b->indexesAgreeWithStore());
    }
}

// Net 1 can only cross net 2's trace on layer 0 (a wall on layer 1) and
// rips it up; net 2 has a way round on layer 1 beside the wall that rips
// nothing. Under the 90-degree rule and at any angle the pass that ripped
// net 2 up routes it again so, at its end, one connection at a time also
// where the passes route on copies; at 45 degrees the next pass does.
TEST(RoutingPassJobRun, PassRoutesWhatItsRipUpsOpenedWithoutRipUp) {
    struct Case {
        board::AngleRule angle;
        const char* net2;
        int passes;
    };
    const Case cases[] = {
        {board::AngleRule::ORTHOGONAL_90, "1: net 2 routed", 2},
        {board::AngleRule::ANY_ANGLE, "1: net 2 routed", 2},
        {board::AngleRule::DIAGONAL_45, "2: net 2 routed", 3},
    };
    for (const Case& c : cases) {
        for (const bool batches : {false, true}) {
            SCOPED_TRACE(std::string(board::toString(c.angle)) + (batches ? ", batches" : ", in place"));
            JobBoard jb(c.angle, 2);
            jb.crossingThroughTheOtherNet();
            ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
            jb.settings.threads = 2;
            jb.settings.passBatches = batches;
            jb.settings.maxPasses = 3;
            RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
            std::vector<std::string> decided;
            job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
                decided.push_back(std::to_string(f.pass) + ": net " + std::to_string(f.result.net) +
                                  (f.result.connected ? " routed" : " failed") +
                                  (f.result.ripped > 0 ? ", ripped" : ""));
            });
            EXPECT_TRUE(job.run());
            EXPECT_EQ(decided, (std::vector<std::string>{"1: net 1 routed, ripped", c.net2}));
            EXPECT_EQ(job.passesRun(), c.passes);
            EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        }
    }
}

// Net 1 (pins at (-20000, 0) and (20000, 0)) can only cross net 2's trace
// on layer 0 and rips it up; once net 1 is routed net 2 has no straight way
// across it (walls along y = 0 on both layers beside net 1's pins, across
// x = 0 on layer 1, net 2's pins at the board's edges). In the last pass,
// the rip-up trial, net 2 rips net 1 up in turn, and net 1 finds no way
// back without rip-up.
// - walled: layer 1's wall along y = 0 reaches the board's edge. With
//   rip-up net 1 would only take net 2's way again: all of it is taken
//   back, the figures say so, and net 2 stays open.
// - gap at the edge: the wall leaves a gap far out, a long way round for
//   net 2 that rips nothing up. With rip-up net 1 takes its straight way
//   back and net 2, ripped up in turn, the long way round: nothing open.
// - gap taken: net 3 holds the gap (on layer 1 along y = 0, through vias
//   from its pins above the wall), and net 2 ripped up by net 1 finds no
//   way back either: taken back. The same trial with net 1 left alone rips
//   net 3 out of the gap, which finds a way round: nothing open.
// The trial's figures name the parts that took time: in all, net 1 routed
// again finds no way and rips up once more; only a trial taken back tries
// net 2 again afterwards (net 1 spared, then without rip-up). With batches the whole trial runs on a
// replica and decides the same.
TEST(RoutingPassJobRun, RipUpTrialKeepsOnlyWhatLeavesFewerOpen) {
    struct Case {
        const char* name;
        int wallEnd;
        bool netInGap;
        std::vector<std::string> decided;
        int open;
    };
    const std::vector<Case> cases = {
        {"walled",
         100000,
         false,
         {"1: net 1 routed, ripped", "2: net 2 failed, taken back [own again no-way third leaving]"},
         1},
        {"gap at the edge",
         90000,
         false,
         {"1: net 1 routed, ripped", "2: net 2 routed, ripped [own again no-way third]"},
         0},
        {"gap taken",
         90600,
         true,
         {"1: net 1 routed, ripped", "2: net 2 routed, ripped [own again no-way third leaving]"},
         0},
    };
    for (const auto& [c, batches] : {std::pair{cases[0], false}, std::pair{cases[0], true},
                                      std::pair{cases[1], false}, std::pair{cases[1], true},
                                      std::pair{cases[2], false}, std::pair{cases[2], true}}) {
        SCOPED_TRACE(std::string(c.name) + (batches ? ", batches" : ""));
        JobBoard jb(board::AngleRule::DIAGONAL_45, 3);
        jb.crossing(1, 2, 0, 99000);
        jb.wallsBesidePinPair(0);
        jb.b.keepout(geometry::AxisBox(-2000, -100000, 2000, 100000), 1);
        jb.b.keepout(geometry::AxisBox(-100000, -1000, c.wallEnd, 1000), 1);
        if (c.netInGap) {
            jb.libraryPin({91300, 3000}, {3});
            jb.libraryPin({99300, 3000}, {3});
            jb.b.trace({{91300, 3000}, {91300, 1800}}, 0, JobBoard::HALF_WIDTH, {3});
            jb.b.trace({{99300, 3000}, {99300, 1800}}, 0, JobBoard::HALF_WIDTH, {3});
            jb.b.via({91300, 1800}, 400, {3}, 0, 1);
            jb.b.via({99300, 1800}, 400, {3}, 0, 1);
            jb.b.trace({{91300, 1800}, {91300, 0}, {99300, 0}, {99300, 1800}}, 1, JobBoard::HALF_WIDTH, {3});
        }
        jb.settings.maxPasses = 2;
        jb.settings.passBatches = batches;
        jb.settings.threads = 2;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        std::vector<std::string> decided;
        job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
            std::string parts;
            const auto& t = f.result.trial;
            for (const auto& [name, seconds] : {std::pair{"own", t.own}, std::pair{"again", t.again},
                                                std::pair{"no-way", t.againFailed}, std::pair{"third", t.third},
                                                std::pair{"leaving", t.leaving}})
                if (seconds > 0.0) parts += (parts.empty() ? " [" : " ") + std::string(name);
            decided.push_back(decision(f) + (parts.empty() ? "" : parts + "]"));
        });
        job.run();
        EXPECT_EQ(decided, c.decided);
        EXPECT_EQ(job.batchCounters().applied, batches ? 2 : 0);
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), c.open);
        EXPECT_EQ(jb.b.board().connectedGroupsOfNet(1).size(), 1u);
        EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
    }
}

// Net 2's pins at (0, +-30000) with its trace between them on layer 0, net
// 1's pins at (+-20000, 0); layer 1 walled along both axes, layer 0 along
// y = 0 beyond net 1's pins and along x = 0 beyond net 2's, but for a gap
// round y = 62000 just wide enough for the two legs of net 3's loop (from
// its pins at x = -10000 through the gap and back: no push clears it). Net
// 1 rips net 2 up in pass 1; in the trial net 2 rips net 1 up, which finds
// no way back without rip-up and with it takes net 2's way again, the
// shortest: lost. The same with net 2 spared rips net 3 out of the gap,
// which then goes straight between its pins: nothing open.
TEST(RoutingPassJobRun, RipUpTrialSparesItsOwnNetWhenTakingItBackLost) {
    for (const bool batches : {false, true}) {
        SCOPED_TRACE(batches ? "batches" : "in place");
        JobBoard jb(board::AngleRule::DIAGONAL_45, 4);
        jb.crossing(1, 2, 0, 30000);
        jb.libraryPin({-10000, 60000}, {3});
        jb.libraryPin({-10000, 64000}, {3});
        jb.b.trace({{-10000, 60000}, {-8300, 61700}, {4000, 61700}, {4000, 62300}, {-8300, 62300}, {-10000, 64000}}, 0,
                   JobBoard::HALF_WIDTH, {3});
        jb.wallsBesidePinPair(0);
        jb.b.keepout(geometry::AxisBox(-2000, -100000, 2000, -31000), 0);
        jb.b.keepout(geometry::AxisBox(-2000, 31000, 2000, 61300), 0);
        jb.b.keepout(geometry::AxisBox(-2000, 62700, 2000, 100000), 0);
        jb.b.keepout(geometry::AxisBox(-100000, -1000, 100000, 1000), 1);
        jb.wall(1);
        jb.settings.maxPasses = 2;
        jb.settings.passBatches = batches;
        jb.settings.threads = 2;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        std::vector<std::string> decided;
        job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
            decided.push_back(decision(f) + (f.result.trial.third > 0.0 ? " [third]" : ""));
        });
        job.run();
        EXPECT_EQ(decided, (std::vector<std::string>{"1: net 1 routed, ripped", "2: net 2 routed, ripped [third]"}));
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
        EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
    }
}

// The two boards above side by side, kept apart by a wall on both layers
// along y = 0 (each at half its height): the walled one (nets 1 and 2) and
// the one with a gap at the edge (nets 3 and 4). The trial pass closes net 4
// and leaves net 2 open: the board has fewer open, so the pass goes round
// again and ends there, as that round closed nothing. Net 2 is tried again
// only when its try came before net 4's trial changed the board (the
// walled half made last: its pins' ids are higher, its trial comes first);
// after it, the same board would only fail again: failed without a search.
// The rounds count as one pass of the limit.
TEST(RoutingPassJobRun, RipUpTrialGoesRoundAgainWhileARoundClosesSomething) {
    struct Case {
        const char* name;
        bool walledLast;
        bool batches;
        std::vector<std::string> decided;
    };
    const std::vector<Case> cases = {
        {"net 2 tried after net 4's trial",
         false,
         false,
         {"2: net 4 routed, ripped", "2: net 2 failed, taken back", "2: net 2 failed"}},
        // Both trials under way at once: net 2's replica lacked net 4's
        // change.
        {"net 2 tried beside net 4's trial",
         false,
         true,
         {"2: net 4 routed, ripped", "2: net 2 failed, taken back", "2: net 2 failed, taken back"}},
        {"net 2 tried before it",
         true,
         false,
         {"2: net 2 failed, taken back", "2: net 4 routed, ripped", "2: net 2 failed, taken back"}},
        {"net 2 tried before it",
         true,
         true,
         {"2: net 2 failed, taken back", "2: net 4 routed, ripped", "2: net 2 failed, taken back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.batches ? ", batches" : ""));
        JobBoard jb(board::AngleRule::DIAGONAL_45, 4);
        jb.b.keepout(geometry::AxisBox(-100000, -200, 100000, 200), 0);
        jb.b.keepout(geometry::AxisBox(-100000, -200, 100000, 200), 1);
        std::vector<std::tuple<int, int, int, int>> halves = {std::tuple{50000, 1, 2, 100000},
                                                              std::tuple{-50000, 3, 4, 90000}};
        if (c.walledLast) std::swap(halves[0], halves[1]);
        for (const auto& [y, ripper, ripped, wallEnd] : halves) {
            jb.crossing(ripper, ripped, y, 49000);
            jb.wallsBesidePinPair(y);
            jb.b.keepout(geometry::AxisBox(-2000, y - 50000, 2000, y + 50000), 1);
            jb.b.keepout(geometry::AxisBox(-100000, y - 1000, wallEnd, y + 1000), 1);
        }
        jb.settings.currentPass = 1;
        jb.settings.maxPasses = 2;
        jb.settings.passBatches = c.batches;
        jb.settings.threads = 2;
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        std::vector<std::string> decided;
        job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
            if (f.pass == 2) decided.push_back(decision(f));
        });
        job.run();
        EXPECT_EQ(decided, c.decided);
        EXPECT_EQ(jb.settings.currentPass, 3);
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
        EXPECT_EQ(jb.b.board().connectedGroupsOfNet(1).size(), 1u);
        EXPECT_EQ(jb.b.board().connectedGroupsOfNet(3).size(), 1u);
        EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
    }
}

// A corridor between walls on layer 1 (x = +-29000 to +-31000), layer 0
// closed inside it: net 2's pins at (0, +-15000) are joined only on layer 1
// across net 1's plane (the corridor's width between y = +-10000, net 1's
// through pins at (+-20000, 0)), which parts the plane, and across net 3's
// trace wall to wall at y = -12000, which it rips up. Net 3 then goes round
// below net 2's lower pin, and net 1's pins, now apart, join round the
// upper one: the trial of the last pass keeps all of it and nothing is open
// (taken back, net 2 stayed open, when the parted plane counted against
// it).
TEST(RoutingPassJobRun, RipUpTrialJoinsWhatItsRoutesPartedOfAPlane) {
    JobBoard jb(board::AngleRule::DIAGONAL_45, 3);
    jb.b.copperArea(geometry::AxisBox(-29000, -10000, 29000, 10000), 1, {1}, false)->setPouredApart(true);
    jb.b.pin({-20000, 0}, 500, {1}, 0, 1);
    jb.b.pin({20000, 0}, 500, {1}, 0, 1);
    jb.b.pin({0, -15000}, 500, {2}, 0, 1);
    jb.b.pin({0, 15000}, 500, {2}, 0, 1);
    jb.b.pin({-28000, -12000}, 500, {3}, 0, 1);
    jb.b.pin({28000, -12000}, 500, {3}, 0, 1);
    jb.b.trace({{-28000, -12000}, {28000, -12000}}, 1, JobBoard::HALF_WIDTH, {3});
    jb.b.keepout(geometry::AxisBox(-31000, -100000, -29000, 100000), 1);
    jb.b.keepout(geometry::AxisBox(29000, -100000, 31000, 100000), 1);
    jb.b.keepout(geometry::AxisBox(-29000, -100000, 29000, 100000), 0);
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    jb.settings.maxPasses = 1;
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    std::vector<std::string> decided;
    job.observeConnections([&](const RoutingPassJob::ConnectionFigures& f) {
        decided.push_back(decision(f));
    });
    job.run();
    EXPECT_EQ(decided, (std::vector<std::string>{"1: net 2 routed, ripped"}));
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
}

// A lost rip-up trial stops routing: whatever the nets still to route do,
// the other nets' open connections stay. Net 1 has three pins apart (two
// open connections), net 2 two (one), net 3 is joined; with the filter
// only net 1's pins count.
TEST(RoutingPassJobRun, TrialCannotEndBelowWhatTheOtherNetsLeaveOpen) {
    JobBoard jb;
    jb.pinPair(1, 0);
    jb.pin({0, 10000}, {1});
    jb.pinPair(2, 20000);
    jb.pinPair(3, 30000);
    jb.b.trace({{-20000, 30000}, {20000, 30000}}, 0, JobBoard::HALF_WIDTH, {3});
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 3);
    const RoutingPassJob::ConnectionFilter onlyNet1 = [](const board::BoardItem&, int net) { return net == 1; };
    struct Case {
        std::set<int> toRoute;
        int keepBelow;
        bool filtered;
        bool lost;
    };
    const Case cases[] = {
        {{}, 3, false, true},       // nothing left to route: 3 stay open
        {{}, 4, false, false},      // 3 open may still be under 4
        {{1}, 1, false, true},      // net 2's one stays
        {{1}, 2, false, false},     // net 1 may close both of its own
        {{2}, 2, false, true},      // net 1's two stay
        {{1, 2}, 1, false, false},  // both may end with none open
        {{3}, 3, false, true},      // a joined net closes nothing else
        {{1}, 1, true, false},      // net 2 is not counted
        {{2}, 2, true, true},       // net 1's two counted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.toRoute) + " below " + std::to_string(c.keepBelow) +
                     (c.filtered ? ", net 1 only" : ""));
        EXPECT_EQ(RoutingPassJob::cannotEndBelow(jb.b.board(), c.filtered ? onlyNet1 : nullptr, c.toRoute,
                                                 c.keepBelow),
                  c.lost);
    }
}

// Pins less one by net, routed or not; a net that is not routed and one
// without pins add nothing.
TEST(RoutingPassJobRun, BoardConnectionsCountEveryRoutableNet) {
    JobBoard jb;
    jb.pinPair(1, 10000);
    jb.b.trace({{-20000, 10000}, {20000, 10000}}, 0, JobBoard::HALF_WIDTH, {1});
    for (const int x : {-20000, 0, 20000}) jb.pin({x, -10000}, {2});
    jb.pinPair(3, 30000);
    jb.b->rules().netTable().getNet(3)->setRoutable(false);
    EXPECT_EQ(RoutingPassJob::boardConnections(jb.b.board()), 1 + 2);
}

TEST(RoutingPassJobRun, HostStopBeforeTheRunRoutesNothing) {
    JobBoard jb;
    jb.pinPair(1, 10000);
    jb.host->requestHostStop();
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_FALSE(job.run());
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 1);
}

// Every connection's time limit is read on the board's clock: one that moves
// 150 s per reading runs out in the first passes, never in pass 16.
TEST(RoutingPassJobRun, PerPassTimeLimitOnTheBoardClock) {
    TickingClock clock(150000);
    JobBoard early;
    early.pinPair(1, 0);
    early.b->setClock(clock);
    early.settings.maxPasses = 0;
    RoutingPassJob failing(*early.host, early.settings, true, true, 100);
    EXPECT_TRUE(failing.run());
    EXPECT_EQ(failing.passesRun(), 2);
    EXPECT_EQ(JobBoard::openConnections(early.b.board()), 1);

    JobBoard late;
    late.pinPair(1, 0);
    late.b->setClock(clock);
    late.settings.maxPasses = 0;
    late.settings.currentPass = 16;
    RoutingPassJob patient(*late.host, late.settings, true, true, 100);
    EXPECT_TRUE(patient.run());
    EXPECT_EQ(JobBoard::openConnections(late.b.board()), 0);
}

// A pin on two nets is one connection per net: the counters never go
// below zero and end with everything routed.
TEST(RoutingPassJobRun, EachOpenConnectionCountedOnce) {
    JobBoard jb;
    jb.pin({0, 0}, {1, 2});
    jb.pin({-20000, 10000}, {1});
    jb.pin({20000, -10000}, {2});
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    EXPECT_TRUE(job.run());
    const auto& progress = jb.host->progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().total, 2); // one per net
    for (const auto& record : progress) {
        EXPECT_GE(record.total - record.routed, 0);
        EXPECT_LE(record.routed, record.total);
    }
    const auto& lines = jb.statusBar.lines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.find('-'), std::string::npos) << line;
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0) << ::testing::PrintToString(JobBoard::dump(jb.b.board()));
}

TEST(RoutingPassJobRun, QuietPassesLeaveTheSettingsPassNumberAlone) {
    JobBoard jb;
    jb.pinPair(1, 10000);
    jb.pinPair(2, -10000);
    const int result = RoutingPassJob::runPasses(*jb.host, jb.settings, 6, 100, false);
    EXPECT_EQ(result, 2); // pass 1 routed, pass 2 had nothing to do
    EXPECT_EQ(jb.settings.currentPass, 1);
    EXPECT_TRUE(jb.host->progress().empty());
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    EXPECT_EQ(RoutingPassJob::runPasses(*jb.host, jb.settings, 0, 100, false), 1);
}

TEST(RoutingPassJobRun, SameRoutesOnEveryRun) {
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        JobBoard jb;
        jb.pinPair(1, 10000);
        jb.pinPair(2, -10000);
        jb.pin({0, 30000}, {3});
        jb.pin({0, -30000}, {3});
        RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
        EXPECT_TRUE(job.run());
        const std::vector<std::string> dump = JobBoard::dump(jb.b.board());
        EXPECT_FALSE(dump.empty());
        if (run == 0)
            first = dump;
        else
            EXPECT_EQ(dump, first);
    }
}

TEST(RoutingPassJobParameters, RipupCostByPassAndInTheLastChancePass) {
    JobBoard jb;
    block(jb);
    jb.b->rules().netTable().getNet(2)->setAlternateCosts(true);
    RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
    const RouteParameters normal = job.connectionParameters(1, 3);
    EXPECT_TRUE(normal.ripupAllowed());
    EXPECT_EQ(normal.ripupCost(), 300);
    EXPECT_EQ(normal.ripupPass(), 1);
    EXPECT_FALSE(normal.noFanout());
    // Alternate costs: the second via cost (5 against 50), scaled alike.
    EXPECT_DOUBLE_EQ(normal.viaCost(), 10.0 * job.connectionParameters(2, 3).viaCost());

    EXPECT_TRUE(job.runPass(1, 0, false)); // stalled: the next is the last chance
    ASSERT_TRUE(job.stopRule().lastChancePass());
    const RouteParameters lastChance = job.connectionParameters(1, 2);
    EXPECT_EQ(lastChance.ripupCost(), 0);
    EXPECT_EQ(lastChance.ripupPass(), 2);
}

// The run's deadline reaches the searches of late passes and of the
// last-chance pass as an effort bound; early passes are bounded alike with
// or without it.
TEST(RoutingPassJobParameters, SearchBoundInLatePassesOnlyUnderADeadline) {
    constexpr int late = RouteParameters::LAST_BOUNDED_PASS;
    for (const bool deadline : {false, true}) {
        SCOPED_TRACE(deadline ? "deadline" : "no deadline");
        JobBoard jb;
        block(jb);
        jb.settings.hasDeadline = deadline;
        RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
        EXPECT_EQ(job.connectionParameters(1, 2).searchStepLimit(), 2 * RouteParameters::FIRST_PASS_SEARCH_STEPS);
        const std::int64_t lateBound = RouteParameters::FIRST_PASS_SEARCH_STEPS << (late - 1);
        EXPECT_EQ(job.connectionParameters(1, late).searchStepLimit(), deadline ? lateBound : 0);
        EXPECT_TRUE(job.connectionParameters(1, late).latePass());

        EXPECT_TRUE(job.runPass(1, 0, false)); // stalled: the next is the last chance
        ASSERT_TRUE(job.stopRule().lastChancePass());
        const RouteParameters lastChance = job.connectionParameters(1, 2);
        EXPECT_TRUE(lastChance.latePass());
        EXPECT_EQ(lastChance.searchStepLimit(), deadline ? 2 * RouteParameters::FIRST_PASS_SEARCH_STEPS : 0);
    }
}

// Nets 1 and 2 rip each other up in turns; net 3 only rips, net 4 is only
// ripped. The pass's rip-up cost (300 in pass 3) doubles for nets 1 and 2
// once each has ripped and been ripped PING_PONG_RIPS times, and with every
// round after; a rip of the connection's own net counts for nothing.
TEST(RoutingPassJobParameters, RipupCostOfANetCaughtInARipUpCycle) {
    JobBoard jb;
    RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
    const auto decided = [&job](int net, std::set<int> rippedNets) {
        RoutingPassBatch::Result result;
        result.net = net;
        result.connected = true;
        result.ripped = static_cast<int>(rippedNets.size());
        result.rippedNets = std::move(rippedNets);
        job.noteRipUps(result);
    };
    const auto costs = [&job] {
        std::vector<int> c;
        for (int net = 1; net <= 4; ++net) c.push_back(job.connectionParameters(net, 3).ripupCost());
        return c;
    };
    const std::vector<int> plain{300, 300, 300, 300};
    EXPECT_EQ(costs(), plain);
    for (int round = 1; round <= RoutingPassJob::PING_PONG_RIPS; ++round) {
        EXPECT_EQ(costs(), plain) << "round " << round;
        decided(1, {2, 1});
        decided(2, {1});
        decided(3, {4});
        decided(3, {4, 3});
    }
    EXPECT_EQ(costs(), (std::vector<int>{600, 600, 300, 300}));
    EXPECT_EQ(job.ripHistory(1).rippedOthers, RoutingPassJob::PING_PONG_RIPS);
    EXPECT_EQ(job.ripHistory(1).rippedByOthers, RoutingPassJob::PING_PONG_RIPS);
    EXPECT_EQ(job.ripHistory(3).rippedByOthers, 0);
    decided(1, {2});
    EXPECT_EQ(costs(), (std::vector<int>{600, 600, 300, 300})); // net 1 not ripped again yet
    decided(2, {1});
    EXPECT_EQ(costs(), (std::vector<int>{1200, 1200, 300, 300}));
    // Long cycles saturate.
    for (int round = 0; round < 40; ++round) {
        decided(1, {2});
        decided(2, {1});
    }
    EXPECT_EQ(job.connectionParameters(1, 3).ripupCost(), INT_MAX);
}

// A path the board refused rips nothing up, but the nets it would have
// ripped count in the rip history as if it had: net 1's refused paths and
// net 2's real rip-ups of net 1 make a cycle all the same.
TEST(RoutingPassJobParameters, RefusedPathsCountInTheRipHistory) {
    JobBoard jb;
    RoutingPassJob job(*jb.host, jb.settings, false, true, 100);
    for (int round = 1; round <= RoutingPassJob::PING_PONG_RIPS; ++round) {
        RoutingPassBatch::Result refused;
        refused.net = 1;
        refused.refusedNets = {1, 2};
        job.noteRipUps(refused);
        RoutingPassBatch::Result ripping;
        ripping.net = 2;
        ripping.connected = true;
        ripping.ripped = 1;
        ripping.rippedNets = {1};
        job.noteRipUps(ripping);
    }
    EXPECT_EQ(job.ripHistory(1).rippedOthers, RoutingPassJob::PING_PONG_RIPS);
    EXPECT_EQ(job.ripHistory(2).rippedByOthers, RoutingPassJob::PING_PONG_RIPS);
    EXPECT_EQ(job.connectionParameters(1, 3).ripupCost(), 600);
    EXPECT_EQ(job.connectionParameters(2, 3).ripupCost(), 600);
}

TEST(RoutingPassJobAirLine, NearestPinPairOfTheTwoSides) {
    JobBoard jb;
    auto a = jb.pin({0, 0}, {1});
    auto far = jb.pin({3000, 0}, {1});
    auto near = jb.pin({1000, 0}, {1});
    auto trace = jb.b.trace({{0, 0}, {0, 500}}, 0, 100, {1});
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    job.findNearestTerminalPair({a, trace}, {far, near});
    ASSERT_TRUE(job.currentAirLine().has_value());
    EXPECT_EQ(job.currentAirLine()->a, geometry::RealPoint(0, 0));
    EXPECT_EQ(job.currentAirLine()->b, geometry::RealPoint(1000, 0));
    job.findNearestTerminalPair({trace}, {far, near});
    EXPECT_FALSE(job.currentAirLine().has_value());
}

// A group holding a copper area is no finished net: the rest of the net is
// routed to it, also for a net with alternate costs.
TEST(RoutingPassJobItem, GroupOnACopperAreaIsRoutedTo) {
    for (const bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternate costs" : "normal costs");
        JobBoard jb;
        auto a = jb.pin({-20000, 0}, {1});
        jb.pin({20000, 0}, {1});
        jb.b.copperArea(geometry::AxisBox(-25000, -5000, -15000, 5000), 0, {1});
        jb.b->rules().netTable().getNet(1)->setAlternateCosts(alternate);
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        board::ItemSet ripped;
        EXPECT_TRUE(job.routeItemNet(*a, 1, ripped, 1));
        EXPECT_FALSE(jb.b->allTraces().empty());
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0);
    }
}

// Net 1's pins a and b are joined by a trace, w is apart; net 2 has p and
// q. The queue holds both of net 1's group (a, b), w and p, as a pass's
// queue does once groups have joined. A failed join takes out only the
// connections of that very join: same net, same group, same items apart.
// - group of a: a and b go, p and w stay in order.
// - w: only w goes; a's group is another join.
// - grown since: a trace now joins w too; the join recorded before no
//   longer matches anything.
// - other net: net 2's join of p leaves net 1's connections alone.
// - rest grown: a loose trace of net 1 went in since; the join of a no
//   longer matches, unless any rest of the net will do; a's group grown
//   matches neither way.
TEST(RoutingPassJobQueue, FailedJoinTakesOutOnlyItsOwnConnections) {
    struct Case {
        const char* name;
        char failed;
        bool joinW;
        bool looseTrace;
        bool anyRest;
        std::string dropped;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"group of a", 'a', false, false, false, "ab", "pw"},
        {"w", 'w', false, false, false, "w", "apb"},
        {"grown since", 'a', true, false, false, "", "apbw"},
        {"other net", 'p', false, false, false, "p", "abw"},
        {"rest grown", 'a', false, true, false, "", "apbw"},
        {"rest grown, any rest", 'a', false, true, true, "ab", "pw"},
        {"grown since, any rest", 'a', true, false, true, "", "apbw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        const std::map<char, board::BoardItemPtr> items = {{'a', jb.pin({-20000, 0}, {1})},
                                                           {'b', jb.pin({-10000, 0}, {1})},
                                                           {'w', jb.pin({20000, 0}, {1})},
                                                           {'p', jb.pin({0, 20000}, {2})}};
        jb.pin({0, -20000}, {2});
        jb.b.trace({{-20000, 0}, {-10000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
        const auto netOf = [](char name) { return name == 'p' ? 2 : 1; };
        const std::set<RoutingPassJob::Join> failed = {
            RoutingPassJob::joinOf(*items.at(c.failed), netOf(c.failed))};
        if (c.joinW) jb.b.trace({{-10000, 0}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
        if (c.looseTrace) jb.b.trace({{-10000, 40000}, {10000, 40000}}, 1, JobBoard::HALF_WIDTH, {1});
        std::deque<RoutingPassJob::OpenConnection> queue;
        for (const char name : std::string("apbw")) queue.push_back({items.at(name), netOf(name)});
        const auto names = [&items](const auto& connections) {
            std::string out;
            for (const auto& open : connections)
                for (const auto& [name, item] : items)
                    if (item == open.item) out += name;
            return out;
        };
        const std::vector<RoutingPassJob::OpenConnection> dropped = RoutingPassJob::dropFailedJoins(queue, failed, c.anyRest);
        EXPECT_EQ(names(dropped), c.dropped);
        EXPECT_EQ(names(queue), c.kept);
    }
}

// The open groups are kept per net between calls: each change of a net's
// items since shows in the next call, in the board's item order (highest
// id first). A locked loose trace starts a group of its own.
TEST(RoutingPassJobQueue, KeptOpenGroupsFollowEveryChangeOfTheirNet) {
    struct Case {
        const char* name;
        std::function<void(JobBoard&, const std::map<char, board::BoardItemPtr>&)> change;
        std::string groups;
    };
    const std::vector<Case> cases = {
        {"nothing changed", [](JobBoard&, const auto&) {}, "q2p2b1a1"},
        {"a and b joined",
         [](JobBoard& jb, const auto&) { jb.b.trace({{-20000, 0}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1}); },
         "q2p2"},
        {"the join taken back",
         [](JobBoard& jb, const auto&) {
             jb.b->newSnapshot();
             jb.b.trace({{-20000, 0}, {20000, 0}}, 0, JobBoard::HALF_WIDTH, {1});
             ASSERT_TRUE(jb.b->undo(nullptr));
         },
         "q2p2b1a1"},
        {"the loose trace locked",
         [](JobBoard&, const auto& items) { items.at('t')->setLockLevel(board::LockLevel::USER_LOCKED); },
         "t2q2p2b1a1"},
        {"p given net 1", [](JobBoard&, const auto& items) { items.at('p')->assignNet(1); }, "q2p1b1a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobBoard jb;
        std::map<char, board::BoardItemPtr> items = {{'a', jb.pin({-20000, 0}, {1})},
                                                     {'b', jb.pin({20000, 0}, {1})},
                                                     {'p', jb.pin({0, 20000}, {2})},
                                                     {'q', jb.pin({0, -20000}, {2})}};
        items['t'] = jb.b.trace({{-10000, 40000}, {10000, 40000}}, 1, JobBoard::HALF_WIDTH, {2});
        const auto groups = [&] {
            std::string out;
            for (const RoutingPassJob::OpenConnection& open : RoutingPassJob::incompleteGroups(jb.b.board()))
                for (const auto& [name, item] : items)
                    if (item == open.item) out += name + std::to_string(open.net);
            return out;
        };
        ASSERT_EQ(groups(), "q2p2b1a1");
        c.change(jb, items);
        EXPECT_EQ(groups(), c.groups);
    }
}

TEST(RoutingPassJobSettings, LayerCostsFromTheSettingsOrTheFirstFactor) {
    JobBoard jb;
    jb.host->settings().layerTraceCosts = {board::LayerTraceCosts(1.0, 3.0), board::LayerTraceCosts(2.0, 1.0)};
    jb.settings.firstTraceCosts = {1.5};
    RoutingPassJob perDirection(*jb.host, jb.settings, true, true, 100);
    ASSERT_EQ(perDirection.layerTraceCosts().size(), 2u);
    EXPECT_EQ(perDirection.layerTraceCosts()[0].verticalCost, 3.0);
    RoutingPassJob uniform(*jb.host, jb.settings, true, false, 100);
    ASSERT_EQ(uniform.layerTraceCosts().size(), 2u);
    EXPECT_EQ(uniform.layerTraceCosts()[0].horizontalCost, 1.5);
    EXPECT_EQ(uniform.layerTraceCosts()[0].verticalCost, 1.5);
    EXPECT_EQ(uniform.layerTraceCosts()[1].horizontalCost, 1.0); // missing entry
}

} // namespace
} // namespace marrowick::routing
