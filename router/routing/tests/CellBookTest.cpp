#include "router/routing/CellBook.h"

#include "router/routing/CellGrower.h"
#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <gmock/gmock.h>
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

// Cells leave the pending list from anywhere (completed, or dropped with a
// neighbour); the rest stay oldest first, also across the list's clean-ups
// and for cells added after them, and a cell that left leaves only once.
TEST(CellBookPending, CellsLeaveFromAnywhereAndTheRestKeepTheirOrder) {
    TestBoard b = BoardBuilder().layers(1).nets(1).build();
    CellBook book(b.board(), 1);
    book.setNet(1);
    const auto box = [](int i) { return std::make_shared<const geometry::AxisBox>(i, 0, i + 1, 1); };
    std::vector<GrowingCell*> made;
    for (int i = 0; i < 300; ++i) made.push_back(&book.createGrowingCell(box(i), 0, box(i)));
    // The front first (as completeAll takes them), then a scattered set,
    // enough to close the holes more than once.
    std::vector<std::size_t> leaving = {0, 1, 2, 5};
    for (std::size_t i = 299; i > 5; i -= 3) leaving.push_back(i);
    for (std::size_t i = 10; i < 200; i += 7) leaving.push_back(i);
    std::vector<bool> gone(made.size(), false);
    for (const std::size_t i : leaving) {
        if (gone[i]) continue;
        book.removeGrowingCell(*made[i]);
        book.removeGrowingCell(*made[i]);
        gone[i] = true;
    }
    for (int i = 300; i < 310; ++i) {
        made.push_back(&book.createGrowingCell(box(i), 0, box(i)));
        gone.push_back(false);
    }
    book.removeGrowingCell(*made[303]);
    gone[303] = true;
    std::vector<GrowingCell*> expected;
    for (std::size_t i = 0; i < made.size(); ++i)
        if (!gone[i]) expected.push_back(made[i]);
    EXPECT_EQ(book.pending(), expected);
    // Read twice (the read closes holes): the same list.
    EXPECT_EQ(book.pending(), expected);
}

// The router's rooms share the item tree with the board's items: queries on
// a layer find both, in leaf order; item queries leave the rooms out, room
// queries the items.
TEST(RoomsInTheItemTree, FoundWithTheItemsOfTheirLayer) {
    for (AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(static_cast<int>(rule));
        TestBoard b = BoardBuilder().angleRule(rule).layers(2).nets(2).build();
        const board::PathTracePtr trace = b.trace({{0, 0}, {4000, 0}}, 0, 100, {2});
        const board::PathTracePtr other = b.trace({{0, 0}, {4000, 0}}, 1, 100, {2});
        board::ItemSearchTree& tree = b.board().searchTrees().treeFor(1);
        MaximalCell room(std::make_shared<const geometry::AxisBox>(-1000, -1000, 5000, 1000), 0, 7);
        MaximalCell otherRoom(std::make_shared<const geometry::AxisBox>(-1000, -1000, 5000, 1000), 1, 8);
        room.insertIntoTree(tree);
        otherRoom.insertIntoTree(tree);
        const geometry::AxisBox query(1000, -200, 2000, 200);
        const auto objectsOf = [](const std::vector<geometry::TreeSearchHit>& hits) {
            std::vector<const geometry::TreeStorable*> objects;
            for (const geometry::TreeSearchHit& hit : hits) objects.push_back(hit.object);
            return objects;
        };
        using Objects = std::vector<const geometry::TreeStorable*>;
        std::vector<geometry::TreeSearchHit> hits;
        tree.hitsAt(query, 0, hits);
        EXPECT_EQ(objectsOf(hits), (Objects{&room, trace.get()}));
        hits.clear();
        tree.collectHits(query, -1, {}, hits);
        EXPECT_THAT(objectsOf(hits), ::testing::UnorderedElementsAre(&room, &otherRoom, trace.get(), other.get()));
        hits.clear();
        tree.collectHits(query, -1, {}, hits, geometry::LeafOrder::SORTED, board::ItemSearchTree::StoredObjects::ITEMS);
        EXPECT_THAT(objectsOf(hits), ::testing::UnorderedElementsAre(trace.get(), other.get()));
        hits.clear();
        tree.itemHitsAt(query, 0, hits);
        EXPECT_EQ(objectsOf(hits), (Objects{trace.get()}));
        hits.clear();
        tree.collectHits(query, 0, {}, hits, geometry::LeafOrder::SORTED, board::ItemSearchTree::StoredObjects::ROOMS);
        EXPECT_EQ(objectsOf(hits), (Objects{&room}));
        hits.clear();
        tree.collectHits(query, -1, {}, hits, geometry::LeafOrder::SORTED, board::ItemSearchTree::StoredObjects::ROOMS);
        EXPECT_THAT(objectsOf(hits), ::testing::UnorderedElementsAre(&room, &otherRoom));
        const board::ItemSet items = tree.overlappingItems(query, 0, {}, 1);
        EXPECT_EQ(items.size(), 1u);
        EXPECT_TRUE(items.contains(trace));
        room.removeFromTree();
        hits.clear();
        tree.hitsAt(query, 0, hits);
        EXPECT_EQ(objectsOf(hits), (Objects{trace.get()}));
    }
}

} // namespace
} // namespace marrowick::routing
