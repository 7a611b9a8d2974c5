#include "router/routing/RoutingPassJob.h"

#include "router/routing/BoardRouting.h"
#include "router/routing/ConnectionOutcome.h"
#include "router/routing/RatsNest.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/tests/AngleCases.h"
#include "router/routing/tests/JobTestBoards.h"
#include "router/board/CopperArea.h"
#include "router/geometry/AxisBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using testing::JobBoard;

using testing::AngleCase;

// JobBoard's plane with two pins, poured apart.
struct PlaneFixture {
    JobBoard jb;
    std::shared_ptr<board::CopperArea> plane;

    PlaneFixture(AngleRule rule, bool cut) : jb(rule), plane(jb.planeWithTwoPins(true, cut)) {}

    void run() {
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        job.run();
    }
};

class PlaneRouting : public ::testing::TestWithParam<AngleCase> {};

TEST_P(PlaneRouting, PinCutOffByAForeignTraceIsRouted) {
    PlaneFixture f(GetParam().rule, true);
    ASSERT_EQ(f.plane->pieceCount(), 2);
    ASSERT_EQ(JobBoard::openConnections(f.jb.b.board()), 1);
    f.run();
    EXPECT_EQ(JobBoard::openConnections(f.jb.b.board()), 0);
    EXPECT_EQ(JobBoard::breaches(f.jb.b.board()), 0);
}

TEST_P(PlaneRouting, WholePlaneNeedsNoTrace) {
    PlaneFixture f(GetParam().rule, false);
    f.run();
    EXPECT_EQ(JobBoard::openConnections(f.jb.b.board()), 0);
    EXPECT_TRUE(f.jb.b->allTraces().empty());
    EXPECT_TRUE(f.jb.b->allVias().empty());
}

// A small plane of net 1 wholly under a pin of net 2 pours to nothing: it
// is no member the passes join (the host fills nothing there either), while
// net 1's two pins still are.
TEST_P(PlaneRouting, PlanePouredToNothingIsNoMemberToJoin) {
    JobBoard jb(GetParam().rule);
    const auto plane = jb.b.copperArea(geometry::AxisBox(-300, -300, 300, 300), 1, {1}, false);
    plane->setPouredApart(true);
    jb.b.pin({0, 0}, 1000, {2}, 0, 1);
    jb.b.pin({-20000, 0}, 500, {1}, 0, 1);
    jb.b.pin({20000, 0}, 500, {1}, 0, 1);
    ASSERT_EQ(plane->pieceCount(), 0);
    EXPECT_EQ(RoutingPassJob::openConnections(jb.b.board()).size(), 1u);
    EXPECT_EQ(RatsNest(jb.b.board()).incompleteCount(), 1);
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    job.run();
    EXPECT_TRUE(RoutingPassJob::openConnections(jb.b.board()).empty());
    EXPECT_EQ(RatsNest(jb.b.board()).incompleteCount(), 0);
    // With the plane joined as a whole outline it is a member again.
    plane->setPouredApart(false);
    EXPECT_EQ(RatsNest(jb.b.board()).incompleteCount(), 1);
}

// The plane net's pins are pads on the plane's layer only: the connection
// round the cut runs on that layer or through vias to the other one.
TEST_P(PlaneRouting, PadsOnThePlaneLayerOnlyAreJoinedRoundTheCut) {
    JobBoard jb(GetParam().rule);
    const auto plane = jb.b.copperArea(geometry::AxisBox(-30000, -10000, 30000, 10000), 1, {1}, false);
    plane->setPouredApart(true);
    jb.b.pin({-20000, 0}, 500, {1}, 1, 1);
    jb.b.pin({20000, 0}, 500, {1}, 1, 1);
    jb.b.pin({0, -15000}, 500, {2}, 1, 1);
    jb.b.pin({0, 15000}, 500, {2}, 1, 1);
    jb.b.trace({{0, -15000}, {0, 15000}}, 1, JobBoard::HALF_WIDTH, {2});
    ASSERT_EQ(plane->pieceCount(), 2);
    ASSERT_EQ(JobBoard::openConnections(jb.b.board()), 1);
    RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
    job.run();
    EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0) << ::testing::PrintToString(JobBoard::dump(jb.b.board()));
    EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0);
}

// A fence of pins without net round the right pin leaves necks of the pour
// between them narrower than the host's minimum copper width: the passes
// count the pin apart as the host pours the plane and route it, so nothing
// is left for the closing plane passes.
TEST_P(PlaneRouting, PinBehindNarrowNecksIsRoutedByThePasses) {
    PlaneFixture f(GetParam().rule, false);
    const int pitch = 1900;
    for (int k = -2; k <= 2; ++k) {
        f.jb.b.pin({20000 - 2 * pitch, k * pitch}, 500, {}, 0, 1);
        f.jb.b.pin({20000 + 2 * pitch, k * pitch}, 500, {}, 0, 1);
    }
    for (const int k : {-1, 0, 1}) {
        f.jb.b.pin({20000 + k * pitch, -2 * pitch}, 500, {}, 0, 1);
        f.jb.b.pin({20000 + k * pitch, 2 * pitch}, 500, {}, 0, 1);
    }
    ASSERT_EQ(f.plane->pieceCount(), 1);
    f.run();
    const auto dump = ::testing::PrintToString(JobBoard::dump(f.jb.b.board()));
    EXPECT_TRUE(f.plane->dropsNarrowNecks());
    EXPECT_EQ(f.plane->pieceCount(), 2) << dump;
    EXPECT_FALSE(f.jb.b->allTraces().empty()) << dump;
    EXPECT_EQ(JobBoard::openConnections(f.jb.b.board()), 0) << dump;
    EXPECT_EQ(RoutingPassJob::closePlanes(*f.jb.host, f.jb.settings), 0);
    EXPECT_EQ(JobBoard::openConnections(f.jb.b.board()), 0) << dump;
    EXPECT_EQ(JobBoard::breaches(f.jb.b.board()), 0) << dump;
}

// Net 2's shortest way crosses net 1's plane on the bottom layer from edge
// to edge and parts it. With a keepout band on the top layer that ends short
// of the board's edges the other way runs round the band, and the plane
// stays whole; with a band across the whole board every way runs on the
// plane's layer, and the parting route is kept (the plane's pins are joined
// round it).
TEST_P(PlaneRouting, RouteThatWouldPartAPlaneTakesAnotherWayWhereOneExists) {
    struct Case {
        const char* name;
        int bandHalfWidth;
        int pieces;
    };
    for (const Case& c : {Case{"way round the band", 80000, 1}, Case{"band across the board", 100000, 2}}) {
        SCOPED_TRACE(c.name);
        JobBoard jb(GetParam().rule);
        const auto plane = jb.b.copperArea(geometry::AxisBox(-30000, -10000, 30000, 10000), 1, {1}, false);
        plane->setPouredApart(true);
        jb.b.pin({-25000, 0}, 500, {1}, 1, 1);
        jb.b.pin({25000, 0}, 500, {1}, 1, 1);
        jb.b.pin({0, -15000}, 500, {2}, 0, 1);
        jb.b.pin({0, 15000}, 500, {2}, 0, 1);
        jb.b.keepout(geometry::AxisBox(-c.bandHalfWidth, -12000, c.bandHalfWidth, 12000), 0);
        ASSERT_EQ(plane->pieceCount(), 1);
        RoutingPassJob job(*jb.host, jb.settings, true, true, 100);
        job.run();
        const auto dump = ::testing::PrintToString(JobBoard::dump(jb.b.board()));
        EXPECT_EQ(JobBoard::openConnections(jb.b.board()), 0) << dump;
        EXPECT_EQ(plane->pieceCount(), c.pieces) << dump;
        EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0) << dump;
    }
}

// A path to a plane ends on copper of the piece that joins the destination:
// net 2's trace cuts the plane in two, and the piece beside the lone pin
// holds nothing of the destination. A path that ended there (on the
// plane's outline, nearest) would go in and join nothing.
TEST_P(PlaneRouting, PathToAPlaneEndsOnThePieceTheDestinationHolds) {
    JobBoard jb(GetParam().rule);
    const auto plane = jb.b.copperArea(geometry::AxisBox(-30000, -10000, 30000, 10000), 1, {1}, false);
    plane->setPouredApart(true);
    const board::BoardItemPtr held = jb.b.pin({20000, 0}, 500, {1}, 0, 1);
    const board::BoardItemPtr lone = jb.b.pin({-35000, 0}, 500, {1}, 1, 1);
    jb.b.pin({0, -15000}, 500, {2}, 0, 1);
    jb.b.pin({0, 15000}, 500, {2}, 0, 1);
    jb.b.trace({{0, -15000}, {0, 15000}}, 1, JobBoard::HALF_WIDTH, {2});
    ASSERT_EQ(plane->pieceCount(), 2);
    ASSERT_TRUE(held->connectedItems(1).contains(plane));
    const RouteSettings settings = RouteSettings::forBoard(jb.b.board());
    ASSERT_EQ(BoardRouting::routeItemConnection(jb.b.board(), *held, settings, nullptr, std::nullopt, 500),
              ConnectionOutcome::PATH_INSERTED);
    const auto dump = ::testing::PrintToString(JobBoard::dump(jb.b.board()));
    EXPECT_TRUE(held->connectedItems(1).contains(lone)) << dump;
    EXPECT_EQ(JobBoard::breaches(jb.b.board()), 0) << dump;
}

INSTANTIATE_TEST_SUITE_P(Angles, PlaneRouting, testing::angleCases(), testing::angleCaseName);

} // namespace
} // namespace marrowick::routing
