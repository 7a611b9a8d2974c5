// Random edit sequences (insert, remove, change, net change, snapshots, undo
// and redo) checked after every step against queries answered by brute force
// from the item store alone.
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Circle.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::IntegerPoint;
using testing::BoardBuilder;
using testing::TestBoard;

// Random corners stay within AREA of the origin, while the test's board box reaches twice as far.
// That leaves room for what sticks out: an area drawn at 19999 can end at 19999 + 100 + 2999 =
// 23098.
constexpr int AREA = 20000;
constexpr int NETS = 4;

// Makes one random edit per step() and then compares the board's answers with plain loops in
// check(). Both draw from the same generator, so adding or removing a single draw in either one
// changes all later edits and queries of a seed.
class Oracle {
public:
    Oracle(TestBoard& board, std::uint64_t seed) : b_(board), random_(seed) {}

    void step() {
        // Ten equally likely draws, three of which add a trace, so a board tends to gain items
        // faster than removals take them away. Undo and redo are also drawn when there may be
        // nothing to take back or repeat.
        switch (random_.below(10)) {
        case 0:
        case 1:
        case 2:
            addTrace();
            break;
        case 3:
            addVia();
            break;
        case 4:
            addArea();
            break;
        case 5:
            removeSome();
            break;
        case 6:
            changeSome();
            break;
        case 7:
            b_->newSnapshot();
            break;
        case 8:
            b_->undo(nullptr);
            break;
        default:
            b_->redo(nullptr);
            break;
        }
    }

    // Compares the board's queries with brute force; a message on mismatch.
    std::string check() {
        // What the item store yields now is the truth for the rest of the check; the net index and
        // the search tree are measured against this list.
        std::vector<BoardItemPtr> visible;
        auto cursor = b_->itemStore().startRead();
        while (BoardItemPtr item = b_->itemStore().readNext(cursor)) visible.push_back(item);
        if (!b_->indexesAgreeWithStore()) return "indexes differ from the item store";
        for (const BoardItemPtr& item : visible)
            if (!item->isOnBoard() || !b_->searchTrees().validate(*item))
                return "item " + std::to_string(item->getId()) + " has invalid tree entries";
        for (int net = 1; net <= NETS; ++net) {
            // Compared as a vector, so itemsOfNet() must give the same ids in the store's reading
            // order and without repeats, not just the same set.
            std::vector<int> expected;
            for (const BoardItemPtr& item : visible)
                if (item->containsNet(net)) expected.push_back(item->getId());
            std::vector<int> found;
            for (const BoardItemPtr& item : b_->itemsOfNet(net)) found.push_back(item->getId());
            if (found != expected) return "items of net " + std::to_string(net) + " differ";
        }
        ItemSearchTree& tree = b_->searchTrees().defaultTree();
        for (int q = 0; q < 6; ++q) {
            const std::unique_ptr<geometry::Shape> query = randomQuery();
            // Gives -1, 0 or 1; with -1 the layer filter below is skipped and shapes of all layers
            // count.
            const int layer = static_cast<int>(random_.below(3)) - 1;
            // Sets, because an item can meet the query with several of its shapes and the order of
            // the tree's answer is left open.
            std::set<int> expected;
            for (const BoardItemPtr& item : visible) {
                const TreeShapes shapes = item->computeTreeShapes(tree);
                // The index runs over null shapes too, since shapeLayer() is asked with the same
                // index.
                for (std::size_t i = 0; i < shapes.size(); ++i) {
                    if (!shapes[i]) continue;
                    if (layer >= 0 && item->shapeLayer(static_cast<int>(i)) != layer) continue;
                    if (shapes[i]->overlaps(*query)) expected.insert(item->getId());
                }
            }
            std::set<int> found;
            for (const BoardItemPtr& item : b_->overlappingItems(*query, layer)) found.insert(item->getId());
            if (found != expected)
                return "query on layer " + std::to_string(layer) + " found " + std::to_string(found.size()) +
                       " items, brute force " + std::to_string(expected.size());
        }
        return {};
    }

private:
    int coordinate() { return static_cast<int>(random_.below(2 * AREA)) - AREA; }
    // The braces fix the order of the two draws, x before y; as plain function arguments their
    // order would be up to the compiler.
    IntegerPoint point() { return {coordinate(), coordinate()}; }
    int layer() { return static_cast<int>(random_.below(2)); }
    std::vector<int> nets() { return {1 + static_cast<int>(random_.below(NETS))}; }

    // An octilinear corner list: steps along one of the eight directions.
    std::vector<IntegerPoint> corners() {
        std::vector<IntegerPoint> result{point()};
        const int count = 1 + static_cast<int>(random_.below(4));
        for (int i = 0; i < count; ++i) {
            // The length counts per axis, so a diagonal step of 200 moves both x and y by 200.
            const int length = 200 + static_cast<int>(random_.below(3000));
            const int direction = static_cast<int>(random_.below(8));
            static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
            static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
            const IntegerPoint last = result.back();
            // Each coordinate is clamped on its own, so at the edge a step can be shortened, bent
            // or left without length: from (19000, 0) a diagonal step of 3000 ends at (20000,
            // 3000).
            result.emplace_back(std::clamp(last.x + dx[direction] * length, -AREA, AREA),
                                std::clamp(last.y + dy[direction] * length, -AREA, AREA));
        }
        return result;
    }

    void addTrace() {
        // A named vector, because the span passed on only refers to the corners and doesn't own
        // them.
        const std::vector<IntegerPoint> c = corners();
        b_->createPathTrace(geometry::LineChain::create(std::span<const IntegerPoint>(c)), layer(),
                            20 + static_cast<int>(random_.below(200)), nets(), 1, LockLevel::NOT_LOCKED);
    }

    void addVia() { b_.via(point(), 50 + static_cast<int>(random_.below(300)), nets()); }

    void addArea() {
        const IntegerPoint p = point();
        const AxisBox box(p.x, p.y, p.x + 100 + static_cast<int>(random_.below(3000)),
                          p.y + 100 + static_cast<int>(random_.below(3000)));
        if (random_.below(2) == 0)
            b_.copperArea(box, layer(), nets(), random_.below(2) == 0);
        else
            b_.keepout(box, layer());
    }

    // Returns null for a system-locked item, and the step then edits nothing. The board must hold
    // at least one item, as the index is drawn below the item count.
    BoardItemPtr someItem() {
        const ItemList items = b_->allItems();
        const BoardItemPtr item = items[random_.below(items.size())];
        return item->getLockLevel() == LockLevel::SYSTEM_LOCKED ? nullptr : item;
    }

    void removeSome() {
        if (BoardItemPtr item = someItem()) b_->removeItem(item);
    }

    void changeSome() {
        BoardItemPtr item = someItem();
        if (!item) return;
        // The second draw happens only for traces. A trace that loses it goes on to the next
        // branch and may get another net instead of new corners.
        if (item->isTrace() && random_.below(2) == 0) {
            static_cast<PathTrace&>(*item).changePolyline(
                geometry::LineChain::create(std::span<const IntegerPoint>(corners())));
        } else if (item->isNetMember()) {
            // The net may be the one the item already has, so assigning an unchanged net is
            // covered as well.
            item->assignNet(1 + static_cast<int>(random_.below(NETS)));
        } else {
            // Only items that are neither rerouted nor net members get here; the move is 0 to 499
            // up and to the right.
            item->translateBy({static_cast<int>(random_.below(500)), static_cast<int>(random_.below(500))});
        }
    }

    std::unique_ptr<geometry::Shape> randomQuery() {
        const IntegerPoint p = point();
        // Size 0 is possible and makes the box a single point, while the circle's radius stays at
        // least 1.
        const int size = static_cast<int>(random_.below(4000));
        switch (random_.below(3)) {
        case 0:
            return std::make_unique<AxisBox>(p.x, p.y, p.x + size, p.y + size / 2);
        case 1:
            return std::make_unique<geometry::OctagonBox>(
                geometry::AxisBox(p.x, p.y, p.x + size, p.y + size).toOctagon().enlarged(-size / 4.0));
        default:
            return std::make_unique<geometry::Circle>(p, size / 2 + 1);
        }
    }

    // Held by reference, so the board must outlive the oracle. The dot reaches the fixture's
    // helpers, the arrow the board itself.
    TestBoard& b_;
    geometry::Random random_;
};

TEST(BoardOracle, RandomEditsAgreeWithBruteForce) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::printf("board oracle seed %llu\n", static_cast<unsigned long long>(seed));
        TestBoard b = BoardBuilder().box(AxisBox(-2 * AREA, -2 * AREA, 2 * AREA, 2 * AREA)).clearance(100).build();
        // The result is dropped: the call is made for its effect on the tree set, before the first
        // edit.
        b->searchTrees().treeFor(1);
        Oracle oracle(b, seed);
        for (int i = 0; i < 300; ++i) {
            oracle.step();
            const std::string problem = oracle.check();
            // Ends the whole test at the first mismatch, so later steps and seeds don't run; the
            // seed and step in the message are enough to repeat it.
            ASSERT_TRUE(problem.empty()) << "step " << i << ": " << problem;
        }
    }
}

} // namespace
} // namespace marrowick::board
