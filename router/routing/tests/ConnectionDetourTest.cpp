/*
 * Checks how a connection is followed from one of its items through the contacts on both sides,
 * which items belong to it, where it ends, and how its length compares with the straight distance
 * between the ends. The ratio needs both ends, so closed and dangling chains have none. The later
 * tests cover the obstacle cells an item keeps for the search: they last as long as the arena's
 * generation, and are linked only where the connection itself continues.
 */
#include "router/routing/ConnectionDetour.h"

#include "router/routing/ItemRouteData.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/CellBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marrowick::routing {
namespace {

using board::LockLevel;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::IntegerPoint;
using geometry::Point;

TEST(ConnectionDetour, ChainBetweenTwoPinsEndsAtThePins) {
    TestBoard b = BoardBuilder().layers(2).nets(2).build();
    b.pin({0, 0}, 100, {1}, 0, 0);
    b.pin({3000, 4000}, 100, {1}, 1, 1);
    auto t1 = b.trace({{0, 0}, {3000, 0}}, 0, 50, {1});
    auto via = b.via({3000, 0}, 150, {1});
    auto t2 = b.trace({{3000, 0}, {3000, 4000}}, 1, 50, {1});
    auto detour = ConnectionDetour::of(*t1);
    ASSERT_TRUE(detour);
    EXPECT_EQ(detour->items(), (board::ItemSet{t1, via, t2}));
    // The walks follow the contacts highest id first: through the via first.
    ASSERT_TRUE(detour->endA() && detour->endB());
    EXPECT_EQ(*detour->endA(), Point(IntegerPoint(3000, 4000)));
    EXPECT_EQ(detour->endALayer(), 1);
    EXPECT_EQ(*detour->endB(), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(detour->endBLayer(), 0);
    EXPECT_DOUBLE_EQ(detour->routeLength(), 7000.0);
    // The route is 3000 + 4000 = 7000 long and the straight distance is 5000, the long side of a
    // 3-4-5 triangle. Both get 100 added before the division, and 0.2 comes on top, which a route
    // of one item does not get.
    EXPECT_DOUBLE_EQ(detour->detourRatio(), 7100.0 / 5100.0 + 0.2);
    // Every member keeps the same detour.
    EXPECT_EQ(ConnectionDetour::of(*t2), detour);
    EXPECT_EQ(ItemRouteData::of(*via).detour(), detour);
}

TEST(ConnectionDetour, StraightRouteOfOneItemHasRatioOne) {
    TestBoard b = BoardBuilder().nets(2).build();
    b.pin({0, 0}, 100, {1});
    b.pin({1000, 0}, 100, {1});
    auto t = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    EXPECT_DOUBLE_EQ(ConnectionDetour::of(*t)->detourRatio(), 1.0);
}

// The four traces form a square, so the walk comes back to its start instead of reaching a pin.
// All four are collected, but there is no end to measure from.
TEST(ConnectionDetour, ClosedChainEndsWithoutEnds) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto t1 = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto t2 = b.trace({{1000, 0}, {1000, 1000}}, 0, 50, {1});
    auto t3 = b.trace({{1000, 1000}, {0, 1000}}, 0, 50, {1});
    auto t4 = b.trace({{0, 1000}, {0, 0}}, 0, 50, {1});
    auto detour = ConnectionDetour::of(*t1);
    ASSERT_TRUE(detour);
    EXPECT_EQ(detour->items(), (board::ItemSet{t1, t2, t3, t4}));
    EXPECT_FALSE(detour->endA());
    EXPECT_FALSE(detour->endB());
    EXPECT_EQ(detour->detourRatio(), ConnectionDetour::NO_RATIO);
}

TEST(ConnectionDetour, DanglingChainHasNoRatio) {
    TestBoard b = BoardBuilder().nets(2).build();
    b.pin({0, 0}, 100, {1});
    auto t1 = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto t2 = b.trace({{1000, 0}, {1000, 1000}}, 0, 50, {1});
    // The walk starts at the trace with the free end. The pin found on the far side becomes end A,
    // and end B stays empty, so no ratio can be formed.
    auto detour = ConnectionDetour::of(*t2);
    EXPECT_EQ(detour->items(), (board::ItemSet{t1, t2}));
    ASSERT_TRUE(detour->endA());
    EXPECT_FALSE(detour->endB());
    EXPECT_EQ(detour->detourRatio(), ConnectionDetour::NO_RATIO);
}

TEST(ConnectionDetour, WalkStopsAtABranch) {
    TestBoard b = BoardBuilder().nets(2).build();
    b.pin({0, 0}, 100, {1});
    auto t1 = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto t2 = b.trace({{1000, 0}, {2000, 0}}, 0, 50, {1});
    auto t3 = b.trace({{1000, 0}, {1000, 1000}}, 0, 50, {1});
    // Three traces meet at (1000, 0), so the walk from t1 finds two ways on and takes neither. The
    // branch point itself becomes an end, just as a pin does.
    auto detour = ConnectionDetour::of(*t1);
    EXPECT_EQ(detour->items(), (board::ItemSet{t1}));
    ASSERT_TRUE(detour->endA() && detour->endB());
    EXPECT_EQ(*detour->endA(), Point(IntegerPoint(1000, 0)));
    EXPECT_EQ(*detour->endB(), Point(IntegerPoint(0, 0)));
}

TEST(ConnectionDetour, OnlyItemsThatMayBeRippedUpHaveOne) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto locked = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1}, LockLevel::USER_LOCKED);
    auto netless = b.trace({{0, 500}, {1000, 500}}, 0, 50, {});
    auto pin = b.pin({5000, 0}, 100, {1});
    EXPECT_FALSE(ConnectionDetour::of(*locked));
    EXPECT_FALSE(ConnectionDetour::of(*netless));
    EXPECT_FALSE(ConnectionDetour::of(*pin));
}

TEST(ItemRouteData, ObstacleCellsAreMadeOncePerArenaGeneration) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto t = b.trace({{0, 0}, {1000, 0}, {1000, 1000}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    // The trace is on net 2, so for a search on net 1 it is an obstacle.
    host.setNet(1);
    ItemRouteData& data = ItemRouteData::of(*t);
    ObstacleCell* cell = data.obstacleCell(host, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->shapeIndex(), 1);
    EXPECT_EQ(&cell->item(), t.get());
    EXPECT_EQ(data.obstacleCell(host, 1), cell);
    // The flag tells the old cell from the new one after the reset. Comparing addresses would not
    // do, since the arena may use the same memory again, and the old pointer must not be followed
    // by then.
    cell->setPortalsComplete();
    host.arena().reset();
    ObstacleCell* fresh = data.obstacleCell(host, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->portalsComplete());
}

TEST(ItemRouteData, ShapeIndexBeyondTheItemsShapesGivesNothing) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto t = b.trace({{0, 0}, {1000, 0}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    geometry::DiagnosticsCapture capture;
    // A trace of one segment has only shape 0. Index 1 and index -1 are both turned down with
    // null, and each gives its own diagnostic.
    EXPECT_EQ(ItemRouteData::of(*t).obstacleCell(host, 1), nullptr);
    EXPECT_EQ(ItemRouteData::of(*t).obstacleCell(host, -1), nullptr);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(ObstacleCell, CellsOfOneTraceAreLinkedOnlyAsNeighbours) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto t = b.trace({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, 0, 50, {2});
    auto other = b.trace({{2000, 1000}, {3000, 1000}}, 0, 50, {2});
    auto foreign = b.trace({{0, 500}, {1000, 500}}, 0, 50, {3});
    CellBook host(b.board(), 1);
    host.setNet(1);
    // Looks the cell up by item and shape index each time. Within one arena generation this gives
    // the same cell, so links made earlier are still there.
    auto cell = [&](const board::BoardItemPtr& item, int i) { return ItemRouteData::of(*item).obstacleCell(host, i); };
    EXPECT_FALSE(cell(t, 0)->linkTo(*cell(t, 2), host.arena()));
    EXPECT_FALSE(cell(t, 1)->linkTo(*cell(t, 1), host.arena()));
    EXPECT_TRUE(cell(t, 0)->linkTo(*cell(t, 1), host.arena()));
    EXPECT_TRUE(cell(t, 2)->linkTo(*cell(other, 0), host.arena()));
    // The foreign trace crosses segment 1 at (1000, 500), so the shapes do overlap. It is on net 3
    // and the other on net 2, and that alone prevents the link.
    EXPECT_FALSE(cell(t, 1)->linkTo(*cell(foreign, 0), host.arena()));
    // The link was made from segment 0 but shows up here as well, so linkTo() enters the portal in
    // both cells. The refused attempts left nothing behind. The dimension is 2 because the two
    // wide segments overlap in an area at their corner.
    ASSERT_EQ(cell(t, 1)->portals().size(), 1u);
    EXPECT_EQ(cell(t, 1)->portals().front()->dimension(), 2);
    cell(t, 1)->setPortalsComplete();
    // Segments 1 and 2 are neighbours and would be linked otherwise, but a cell whose portals are
    // marked complete takes no further ones.
    EXPECT_FALSE(cell(t, 1)->linkTo(*cell(t, 2), host.arena()));
}

} // namespace
} // namespace marrowick::routing
