#include "router/routing/CellBook.h"

#include "router/routing/CellGrower.h"
#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;

// Every neighbour of the cell is completed: no growing neighbour is left
// and every obstacle neighbour has its portals.
void expectNeighboursComplete(const RouteCell& cell) {
    for (const CellPortal* portal : cell.portals()) {
        const RouteCell* other = portal->otherCell(cell);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->isGrowing());
        if (other->isObstacle()) { EXPECT_TRUE(static_cast<const ObstacleCell*>(other)->portalsComplete()); }
    }
}

// A trace of the other net crossed by a row of traces of its own net: the
// search stands in the long trace's obstacle cell (a rip-up) and completes
// its neighbours. Completing a crossing trace's cell links it to its own
// neighbours, which adds portals to the long trace's list while the walk
// is on it, and past the list's inline room the list moves. The walk must
// visit the new portals and never read the old list.
TEST(CellBookNeighbours, PortalsAddedDuringTheWalkAreVisited) {
    for (AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(static_cast<int>(rule));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = BoardBuilder().angleRule(rule).layers(1).nets(2).build();
        const board::PathTracePtr row = b.trace({{0, 0}, {24000, 0}}, 0, 100, {2});
        for (int i = 0; i < 12; ++i) {
            const int x = 1000 + 2000 * i;
            b.trace({{x, -1500}, {x, 1500}}, 0, 100, {2});
            // A short stub on each crossing trace: a neighbour of the
            // crossing trace's cell that the long trace does not touch.
            b.trace({{x, 1500}, {x + 800, 1500}}, 0, 100, {2});
        }
        CellBook book(b.board(), 1);
        book.setNet(1);
        ObstacleCell* cell = ItemRouteData::of(*row).obstacleCell(book, 0);
        ASSERT_NE(cell, nullptr);
        CellGrower::complete(*cell, book);
        cell->setPortalsComplete();
        const std::size_t before = cell->portals().size();
        book.completeNeighbours(*cell);
        expectNeighboursComplete(*cell);
        EXPECT_GT(cell->portals().size(), before);
    }
}

// Tree hits sort on order keys alone when every object has one: a cell's
// key must order it among cells and board items as compareTo does.
TEST(CellOrderKeys, SortLikeCompareTo) {
    TestBoard b = BoardBuilder().build();
    std::vector<const board::SearchTreeObject*> objects;
    std::vector<std::unique_ptr<MaximalCell>> cells;
    for (const int id : {7, 0, 3, 1000000, 42}) {
        cells.push_back(std::make_unique<MaximalCell>(nullptr, 0, id));
        objects.push_back(cells.back().get());
    }
    const auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    const auto via = b.via({2000, 0}, 100, {1});
    objects.push_back(trace.get());
    objects.push_back(via.get());
    for (const board::SearchTreeObject* a : objects) {
        for (const board::SearchTreeObject* c : objects) {
            std::int64_t keyA = 0;
            std::int64_t keyC = 0;
            ASSERT_TRUE(a->treeOrderKey(keyA));
            ASSERT_TRUE(c->treeOrderKey(keyC));
            const int order = a->compareTo(*c);
            EXPECT_EQ(keyA < keyC, order < 0);
            EXPECT_EQ(keyA == keyC, order == 0);
        }
    }
}

} // namespace
} // namespace marrowick::routing
