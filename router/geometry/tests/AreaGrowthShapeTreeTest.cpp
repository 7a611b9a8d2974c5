/*
 * Exercises a shape tree that places each new shape where it enlarges the bounds least, comparing
 * its structure and query answers with expected values or with a brute force scan. Small objects
 * defined here supply shapes, an order and a group, and keep the leaves the tree hands back,
 * because removal takes leaves rather than objects. Lists of leaves are turned into pairs of id
 * and shape index, and a consistency walk verifies links, heights and bounds between changes.
 * Later tests cover regrouping, order keys, balance on sorted input, heap use during queries and
 * the area formula for octagon bounds.
 */
#include "AllocationCounter.h"
#include "PolygonFixtures.h"

#include "router/geometry/AreaGrowthShapeTree.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/OctilinearBoundingScheme.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/Random.h"
#include "router/geometry/TreeStorable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace marrowick::geometry;
using namespace marrowick::geometry::fixtures;

namespace {

// A stored object with a fixed list of shapes, ordered by its id.
class Item final : public TreeStorable {
public:
    Item(int id, std::vector<ShapePtr> shapes) : id(id), shapes(std::move(shapes)) {}

    // The cast is unchecked, so a tree that holds an Item may hold no other kind of object.
    // Comparing instead of subtracting the ids avoids overflow.
    int compareTo(const TreeStorable& other) const override {
        int o = static_cast<const Item&>(other).id;
        return id < o ? -1 : id > o ? 1 : 0;
    }
    // A null pointer in the list is a legal answer: it stands for a shape without bounds and leads
    // to a null entry in leaves.
    ShapePtr treeShape(const ShapeLookupTree&, int index) override {
        return shapes[static_cast<std::size_t>(index)];
    }
    // Replaces the previous list instead of adding to it, so after a second insertion leaves
    // belongs to that insertion alone. Entry i is the leaf of shape i.
    void storeTreeEntries(const ShapeLookupTree&, std::vector<ShapeTreeLeaf*> entries) override {
        leaves = std::move(entries);
        ++stores;
    }
    int treeShapeCount(const ShapeLookupTree&) override { return static_cast<int>(shapes.size()); }
    // Spread over the groups by id and shape index (one group by default).
    int treeGroup(int index) const override { return (id * 7 + index) % groups; }

    int id;
    std::vector<ShapePtr> shapes;
    std::vector<ShapeTreeLeaf*> leaves;
    // Counts calls of storeTreeEntries, which shows whether the tree reported back at all: for an
    // object without shapes it must stay 0.
    int stores = 0;
    // Set this before the insertion. expectConsistent compares a leaf's group with what
    // treeGroup() returns at that moment, so a later change would make a stored leaf look
    // misplaced. With the default 1 the remainder is 0 for any id.
    int groups = 1;
};

// Keeps the order of the leaves, so comparing the result with a list checks the sorting as well as
// the contents. The cast needs leaves whose objects are Items.
std::vector<std::pair<int, int>> hitsOf(const std::vector<ShapeTreeLeaf*>& leaves) {
    std::vector<std::pair<int, int>> result;
    for (const ShapeTreeLeaf* leaf : leaves)
        result.emplace_back(static_cast<const Item*>(leaf->object())->id, leaf->shapeIndex());
    return result;
}

// Parents, heights, groups, leaf count and bounds (the union of the
// children's) hold everywhere.
void expectConsistent(const AreaGrowthShapeTree& tree) {
    int leaves = 0;
    // An explicit stack seeded with the roots of all groups, so that the leaves counted on the way
    // add up to the leaf count of the whole tree.
    std::vector<const ShapeTreeNode*> stack;
    for (int group = 0; group < tree.groupCount(); ++group) {
        // A group that has no leaves at the moment has a null root.
        if (!tree.rootOf(group)) continue;
        EXPECT_EQ(tree.rootOf(group)->parent(), nullptr);
        stack.push_back(tree.rootOf(group));
    }
    while (!stack.empty()) {
        const ShapeTreeNode* node = stack.back();
        stack.pop_back();
        // Comparing each node with its parent is enough to show that a whole group's tree carries
        // one group number, since the equality passes down from the root.
        if (node->parent()) EXPECT_EQ(node->group(), node->parent()->group());
        if (node->isLeaf()) {
            const ShapeTreeLeaf* leaf = static_cast<const ShapeTreeLeaf*>(node);
            EXPECT_EQ(leaf->group(), leaf->object()->treeGroup(leaf->shapeIndex()));
            ++leaves;
            EXPECT_EQ(node->height(), 0);
            continue;
        }
        const auto* fork = static_cast<const ShapeTreeFork*>(node);
        // ASSERT leaves this function at once, which keeps the loop below from following a null
        // child. It does not end the calling test.
        ASSERT_NE(fork->firstChild(), nullptr);
        ASSERT_NE(fork->secondChild(), nullptr);
        for (const ShapeTreeNode* child : {fork->firstChild(), fork->secondChild()}) {
            EXPECT_EQ(child->parent(), fork);
            EXPECT_TRUE(fork->bounds().contains(child->bounds()));
            stack.push_back(child);
        }
        EXPECT_EQ(fork->height(), 1 + std::max(fork->firstChild()->height(), fork->secondChild()->height()));
        // Containment alone would accept bounds that are too large, for example those left over
        // from a removed leaf. Equality with the union of the children demands that forks shrink
        // again.
        EXPECT_EQ(fork->bounds(),
                  TreeBounds::unite(fork->firstChild()->bounds(), fork->secondChild()->bounds(), tree.usesOctagons()));
    }
    EXPECT_EQ(leaves, tree.leafCount());
    EXPECT_EQ(static_cast<int>(tree.allLeaves().size()), tree.leafCount());
}

} // namespace

TEST(AreaGrowthShapeTree, FirstInsertionsBuildRootAndFork) {
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    EXPECT_TRUE(tree.overlappingLeaves(AxisBox(-100, -100, 100, 100)).empty());
    // An empty tree has height -1, which leaves 0 for a tree of one leaf, the height
    // expectConsistent demands of leaves.
    EXPECT_EQ(tree.height(), -1);
    Item a(1, {box(0, 0, 10, 10)}), b(2, {box(20, 0, 30, 10)});
    tree.insertObject(a);
    ASSERT_EQ(a.leaves.size(), 1u);
    EXPECT_EQ(tree.root(), a.leaves[0]);
    EXPECT_EQ(a.leaves[0]->parent(), nullptr);
    tree.insertObject(b);
    const ShapeTreeFork* fork = a.leaves[0]->parent();
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(tree.root(), fork);
    // The order of the children matters beyond this test: equal growth is settled in favour of the
    // first child.
    EXPECT_EQ(fork->firstChild(), a.leaves[0]) << "the old root comes first";
    EXPECT_EQ(fork->secondChild(), b.leaves[0]);
    EXPECT_EQ(fork->boundingBox(), AxisBox(0, 0, 30, 10));
    EXPECT_EQ(a.leaves[0]->depth(), 1);
    EXPECT_EQ(tree.leafCount(), 2);
}

TEST(AreaGrowthShapeTree, EqualGrowthDescendsIntoTheFirstChild) {
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    // Joined with a, the new box gives 20 x 10 = 200, a growth of 100 over a's own 100. Joined
    // with b it spans x from 10 to 30, again 200 and a growth of 100. Both extents grow by 10, so
    // only the order of the children decides.
    Item a(1, {box(0, 0, 10, 10)}), b(2, {box(20, 0, 30, 10)}), c(3, {box(10, 0, 20, 10)});
    tree.insertObject(a);
    tree.insertObject(b);
    // The new box sits between both: each child grows by the same area and
    // the same extent.
    EXPECT_EQ(tree.findLeafToSplit(const_cast<ShapeTreeNode*>(tree.root()), TreeBounds::of(AxisBox(10, 0, 20, 10))),
              a.leaves[0]);
    tree.insertObject(c);
    EXPECT_EQ(c.leaves[0]->parent(), a.leaves[0]->parent());
}

TEST(AreaGrowthShapeTree, FarShapeSwappedUpOutOfANearPair) {
    // By least growth the far box pairs with b (its growth beside the pair
    // of a and x is larger): that fork would span the whole row and every
    // query near a, b or x would walk it. The swap on the way up pairs b
    // with a and x instead and leaves the far box beside them.
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    // Once x has joined a, their box is 30 x 10. Adding the far box there grows the area from 300
    // to 20100, by 19800. Beside b it grows from 100 to 19100, by 19000, so the descent picks b
    // although the far box is near to neither.
    Item a(1, {box(0, 0, 10, 10)}), b(2, {box(100, 0, 110, 10)}), x(3, {box(20, 0, 30, 10)}),
        far(4, {box(2000, 0, 2010, 10)});
    for (Item* item : {&a, &b, &x, &far}) tree.insertObject(*item);
    expectConsistent(tree);
    // The far box sits directly under the root, so a query near the other three can drop it after
    // one comparison of bounds.
    EXPECT_EQ(far.leaves[0]->parent(), tree.root());
    const ShapeTreeFork* near = b.leaves[0]->parent();
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->boundingBox(), AxisBox(0, 0, 110, 10));
    // The query touches b exactly at x = 100 and cuts into x, which ends at 30, while a ends at 10
    // and is missed. The hits come sorted by id, not by place in the tree.
    EXPECT_EQ(hitsOf(tree.overlappingLeaves(AxisBox(25, 0, 100, 10))), (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}}));
}

TEST(AreaGrowthShapeTree, ShapesWithoutAreaStayWithTheirNeighbours) {
    // Every point grows a point's box by no area: the extent decides.
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    Item a(1, {box(0, 0, 0, 0)}), b(2, {box(100, 0, 100, 0)});
    tree.insertObject(a);
    tree.insertObject(b);
    // Both unions are flat with area 0. The extent grows by 90 beside a, from 0 to 90, but by 10
    // beside b, from 90 to 100, so b wins.
    EXPECT_EQ(tree.findLeafToSplit(const_cast<ShapeTreeNode*>(tree.root()), TreeBounds::of(AxisBox(90, 0, 90, 0))),
              b.leaves[0]);
    // At x = 50 the extent grows by 50 on either side, a full tie, which again goes to the first
    // child.
    EXPECT_EQ(tree.findLeafToSplit(const_cast<ShapeTreeNode*>(tree.root()), TreeBounds::of(AxisBox(50, 0, 50, 0))),
              a.leaves[0]);
}

TEST(AreaGrowthShapeTree, RemovingLeaves) {
    AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
    Item a(1, {box(0, 0, 10, 10)}), b(2, {box(20, 0, 30, 10)});
    tree.insertObject(a);
    tree.remove(a.leaves[0]);
    EXPECT_EQ(tree.root(), nullptr);
    EXPECT_EQ(tree.leafCount(), 0);

    // Gives a a fresh leaf: storeTreeEntries overwrites the pointer to the leaf removed above, so
    // a.leaves[0] is valid for the next removal.
    tree.insertObject(a);
    tree.insertObject(b);
    tree.remove(a.leaves[0]);
    // With a gone the fork has one child left, so it disappears and b's leaf becomes the root
    // without a parent.
    EXPECT_EQ(tree.root(), b.leaves[0]);
    EXPECT_EQ(b.leaves[0]->parent(), nullptr);
    EXPECT_EQ(tree.leafCount(), 1);
    tree.remove(nullptr);
    // Null entries are skipped because an object with a shape without bounds hands over a list
    // that contains them.
    tree.removeLeaves(std::vector<ShapeTreeLeaf*>{nullptr});
    EXPECT_EQ(tree.leafCount(), 1);

    // A leaf removed twice is reported, not unlinked again.
    DiagnosticsCapture capture;
    // The item is not told about removals, so a.leaves[0] still points to the leaf taken out
    // earlier. The call must leave one message and must not lower the leaf count a second time.
    tree.remove(a.leaves[0]);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(tree.leafCount(), 1);
}

TEST(AreaGrowthShapeTree, QueriesAreClosedAndSorted) {
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    // The ids run against the order of insertion, 5 before 2, so a result in insertion order would
    // fail the comparisons below.
    Item a(5, {box(0, 0, 10, 10), box(40, 40, 50, 50), box(5, 5, 8, 8)});
    Item b(2, {box(10, 10, 20, 20)});
    Item c(9, {box(100, 100, 110, 110)});
    for (Item* item : {&a, &b, &c}) tree.insertObject(*item);
    // Touching the corner of b's box and overlapping a's shapes 0 and 2.
    EXPECT_EQ(hitsOf(tree.overlappingLeaves(AxisBox(-5, -5, 10, 10))),
              (std::vector<std::pair<int, int>>{{2, 0}, {5, 0}, {5, 2}}));
    EXPECT_EQ(hitsOf(tree.overlappingLeaves(AxisBox(200, 200, 300, 300))), (std::vector<std::pair<int, int>>{}));
    // An octagon query against box bounds: the corner of b's box lies
    // outside the diamond.
    OctagonBox diamond(-30, -30, 19, 19, -30, 30, -30, 19);
    // The last four numbers of the octagon limit x - y and x + y. The lower left corner of b's box
    // has x + y = 20, above the limit of 19, whereas a's shape 2 starts at 5 + 5 = 10 and is hit.
    EXPECT_EQ(hitsOf(tree.overlappingLeaves(diamond)), (std::vector<std::pair<int, int>>{{5, 0}, {5, 2}}));
}

TEST(AreaGrowthShapeTree, ObjectsWithoutShapesOrBounds) {
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    Item none(1, {});
    tree.insertObject(none);
    // Without shapes there is nothing to hand back, so the object is not called at all.
    EXPECT_EQ(none.stores, 0);
    EXPECT_EQ(tree.leafCount(), 0);
    Item partial(2, {box(0, 0, 1, 1), nullptr, std::make_shared<const Circle>(IntegerPoint(5, 5), 2)});
    tree.insertObject(partial);
    // The list has one entry for each shape, null ones included, so that an entry's position
    // remains the shape index.
    ASSERT_EQ(partial.leaves.size(), 3u);
    EXPECT_NE(partial.leaves[0], nullptr);
    EXPECT_EQ(partial.leaves[1], nullptr);
    ASSERT_NE(partial.leaves[2], nullptr);
    EXPECT_EQ(partial.leaves[2]->boundingBox(), AxisBox(3, 3, 7, 7));
    // The list goes back as it was received, with the null entry in the middle, and the tree must
    // still end up empty.
    tree.removeLeaves(partial.leaves);
    EXPECT_EQ(tree.leafCount(), 0);
}

TEST(AreaGrowthShapeTree, BoundsFollowTheScheme) {
    AreaGrowthShapeTree boxes(OrthogonalBoundingScheme::instance());
    AreaGrowthShapeTree octagons(OctilinearBoundingScheme::instance());
    Item circle(1, {std::make_shared<const Circle>(IntegerPoint(0, 0), 10)});
    boxes.insertObject(circle);
    EXPECT_EQ(circle.leaves[0]->boundingBox(), AxisBox(-10, -10, 10, 10));
    EXPECT_NE(std::dynamic_pointer_cast<const AxisBox>(circle.leaves[0]->boundingShape()), nullptr);
    // The same item now sits in two trees, but its leaves list refers to the second one. The box
    // leaf had to be checked before this insertion.
    octagons.insertObject(circle);
    EXPECT_EQ(circle.leaves[0]->boundingOctagon(), Circle(IntegerPoint(0, 0), 10).boundingOctagon().normalize());
    EXPECT_NE(std::dynamic_pointer_cast<const OctagonBox>(circle.leaves[0]->boundingShape()), nullptr);
    // A query box at the cut corner misses the octagon but not the box.
    EXPECT_EQ(boxes.overlappingLeaves(AxisBox(8, 8, 12, 12)).size(), 1u);
    // The nearest corner of the query, (8, 8), has x + y = 16, while a circle of radius 10 reaches
    // about 14.1 in that direction. The box bounds reach (10, 10), where x + y = 20, and so
    // overlap the query.
    EXPECT_EQ(octagons.overlappingLeaves(AxisBox(8, 8, 12, 12)).size(), 0u);
}

// The random tests' schemes: even ones bound by boxes, odd ones by octagons.
const BoundingScheme& boundingOfScheme(int scheme) {
    // The cast gives both branches a common type. The two schemes are different classes, and the
    // conditional operator would not find their base class by itself.
    return scheme % 2 == 0 ? static_cast<const BoundingScheme&>(OrthogonalBoundingScheme::instance())
                           : OctilinearBoundingScheme::instance();
}

// The tree's query equals brute force after random inserts and removes.
TEST(AreaGrowthShapeTree, QueryEqualsBruteForceAfterRandomChanges) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        // Schemes 2 and 3 as 0 and 1 with the shapes in three groups.
        const int groups = scheme < 2 ? 1 : 3;
        // Fixed seeds make a failure repeatable, and the trace below names the scheme and seed to
        // run again.
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("scheme " + std::to_string(scheme) + " seed " + std::to_string(seed));
            const BoundingScheme& bounding = boundingOfScheme(scheme);
            AreaGrowthShapeTree tree(bounding);
            Random random(seed);
            // Each item is allocated on its own because the leaves point to it: the vector may
            // move its elements when it grows, but the items keep their addresses.
            std::vector<std::unique_ptr<Item>> items;
            for (int id = 0; id < 300; ++id) {
                std::vector<ShapePtr> shapes;
                int count = draw(random, 1, 3);
                for (int s = 0; s < count; ++s) {
                    int x = draw(random, -1000, 1000), y = draw(random, -1000, 1000);
                    if (random.below(4) == 0)
                        shapes.push_back(std::make_shared<const Circle>(IntegerPoint(x, y), draw(random, 0, 40)));
                    else
                        shapes.push_back(box(x, y, x + draw(random, 0, 80), y + draw(random, 0, 80)));
                }
                items.push_back(std::make_unique<Item>(id, std::move(shapes)));
                items.back()->groups = groups;
            }
            std::vector<bool> stored(items.size(), false);
            // Each step toggles one random item, stored or not. With 1500 steps for 300 items an
            // item changes about five times on average, so many are inserted again after a
            // removal.
            for (int step = 0; step < 1500; ++step) {
                std::size_t k = random.below(items.size());
                if (stored[k]) {
                    tree.removeLeaves(items[k]->leaves);
                    // The pointers are of no use after the removal. The next insertion fills the
                    // list anew.
                    items[k]->leaves.clear();
                } else {
                    tree.insertObject(*items[k]);
                }
                stored[k] = !stored[k];
                // The costly checks run at steps 99, 199 and so on. Of these, steps 499, 999 and
                // 1499 also regroup first, so the new forks are checked before further changes
                // build on them.
                if (step % 100 != 99) continue;
                // Regrouped now and then: later changes work on the new forks.
                if (step % 500 == 499) tree.regroup();
                expectConsistent(tree);
                for (int q = 0; q < 20; ++q) {
                    int x = draw(random, -1100, 1100), y = draw(random, -1100, 1100);
                    AxisBox query(x, y, x + draw(random, 0, 300), y + draw(random, 0, 300));
                    // Every group at once (-1), then each group alone.
                    for (int group = -1; group < groups; ++group) {
                        // Items are visited by ascending id and shapes by ascending index, which
                        // is the order of a sorted query, so the lists can be compared without
                        // sorting either.
                        std::vector<std::pair<int, int>> expected;
                        for (std::size_t i = 0; i < items.size(); ++i) {
                            if (!stored[i]) continue;
                            for (std::size_t s = 0; s < items[i]->shapes.size(); ++s) {
                                if (group >= 0 && items[i]->treeGroup(static_cast<int>(s)) != group) continue;
                                // The tree answers by bounds, not by exact shapes, so the brute
                                // force has to apply the same scheme. Testing the circle itself
                                // would miss hits that its box or octagon gives.
                                FixedSlopeShapePtr b = bounding.boundsOf(*items[i]->shapes[s]);
                                bool hit = scheme % 2 == 0 ? b->boundingBox().overlaps(query)
                                                           : b->boundingOctagon().overlaps(query.toOctagon());
                                if (hit) expected.emplace_back(items[i]->id, static_cast<int>(s));
                            }
                        }
                        std::vector<ShapeTreeLeaf*> found;
                        if (group < 0)
                            found = tree.overlappingLeaves(query);
                        else
                            tree.overlappingLeavesInGroup(TreeBounds::of(query.boundingOctagon()), group, found);
                        ASSERT_EQ(hitsOf(found), expected) << "group " << group << " query " << query.toString();
                    }
                }
            }
        }
    }
}

// Queries inside the bounds of the one before are answered from the leaves
// that query found: the same leaves in the same order as a walk, across
// changes of the tree between them and across groups.
TEST(AreaGrowthShapeTree, QueriesInsideTheLastOneAnswerAsAWalk) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        const int groups = scheme < 2 ? 1 : 3;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE("scheme " + std::to_string(scheme) + " seed " + std::to_string(seed));
            const BoundingScheme& bounding = boundingOfScheme(scheme);
            AreaGrowthShapeTree tree(bounding);
            Random random(seed);
            std::vector<std::unique_ptr<Item>> items;
            std::vector<bool> stored;
            for (int id = 0; id < 400; ++id) {
                int x = draw(random, -1000, 1000), y = draw(random, -1000, 1000);
                ShapePtr shape = random.below(4) == 0
                                     ? std::static_pointer_cast<const Shape>(
                                           std::make_shared<const Circle>(IntegerPoint(x, y), draw(random, 0, 40)))
                                     : box(x, y, x + draw(random, 0, 80), y + draw(random, 0, 80));
                items.push_back(std::make_unique<Item>(id, std::vector<ShapePtr>{shape}));
                items.back()->groups = groups;
                // About half the items start out stored, so the later toggles find both insertions
                // and removals to do.
                stored.push_back(random.below(2) == 0);
                if (stored.back()) tree.insertObject(*items.back());
            }
            // Brute force in leaf order.
            const auto expected = [&](const TreeBounds& query, int group) {
                std::vector<std::pair<int, int>> hits;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    // A group of -1 stands for all groups. The items here have a single shape, so
                    // index 0 settles the group.
                    if (!stored[i] || (group >= 0 && items[i]->treeGroup(0) != group)) continue;
                    if (TreeBounds::of(bounding.boundsOf(*items[i]->shapes[0])->boundingOctagon()).overlaps(query))
                        hits.emplace_back(items[i]->id, 0);
                }
                return hits;
            };
            const auto query = [&](const TreeBounds& bounds, int group, LeafOrder order) {
                std::vector<ShapeTreeLeaf*> found;
                if (group < 0)
                    tree.overlappingLeaves(bounds, found, order);
                else
                    tree.overlappingLeavesInGroup(bounds, group, found, order);
                return hitsOf(found);
            };
            // The shapes reach 1080 at most, so a query here finds nothing. It also lies outside
            // the windows, so afterwards it is the last query and the next one cannot be answered
            // from a window's leaves.
            const TreeBounds far = TreeBounds::of(AxisBox(5000, 5000, 5001, 5001));
            for (int round = 0; round < 60; ++round) {
                const int x = draw(random, -1100, 1000), y = draw(random, -1100, 1000);
                const AxisBox window(x, y, x + draw(random, 0, 400), y + draw(random, 0, 400));
                // Gives -1 or 0 for one group and -1 to 2 for three, with -1 asking for all groups
                // at once.
                const int group = static_cast<int>(random.below(static_cast<std::uint64_t>(groups) + 1)) - 1;
                // Besides being checked itself, this query makes the window the last one asked,
                // which the queries inside it depend on.
                ASSERT_EQ(query(TreeBounds::of(window.toOctagon()), group, LeafOrder::SORTED),
                          expected(TreeBounds::of(window.toOctagon()), group));
                // Now and then a change before the queries inside.
                const int change = static_cast<int>(random.below(4));
                // Values 0 and 3 leave the tree alone, so in about half the rounds the leaves
                // found for the window may still be used, and in the others they may be out of
                // date.
                if (change == 1) {
                    const std::size_t k = random.below(items.size());
                    if (stored[k]) {
                        tree.removeLeaves(items[k]->leaves);
                        items[k]->leaves.clear();
                    } else {
                        tree.insertObject(*items[k]);
                    }
                    stored[k] = !stored[k];
                } else if (change == 2) {
                    tree.regroup();
                }
                for (int inner = 0; inner < 4; ++inner) {
                    // An octagon inside the window; first the window itself,
                    // last its upper right corner.
                    const int w = window.width(), h = window.height();
                    // For the last inner query both coordinates start at the window's upper limit,
                    // so x1 and y1 can take no other value and the octagon is a single point. It
                    // lies on the window's border, where closed bounds must still count as inside.
                    const int x0 = inner == 3 ? x + w : x + draw(random, 0, w);
                    const int y0 = inner == 3 ? y + h : y + draw(random, 0, h);
                    const int x1 = draw(random, x0, x + w), y1 = draw(random, y0, y + h);
                    // The point at the corner has no room for a cut: its limits for x - y are
                    // equal, and any positive cut would push the lower one past the upper one.
                    const auto cut = [&random, inner] { return inner == 3 ? 0 : draw(random, 0, 20); };
                    // Each cut moves one diagonal limit inwards. For a square from (0, 0) to (10,
                    // 10) the lower limit of x - y is -10, and a cut of 5 raises it to -5, which
                    // takes off the upper left corner. Normalising then tightens the limits to
                    // each other.
                    const OctagonBox inside = inner == 0 ? window.toOctagon()
                                                         : OctagonBox(x0, y0, x1, y1, x0 - y1 + cut(), x1 - y0 - cut(),
                                                                      x0 + y0 + cut(), x1 + y1 - cut())
                                                               .normalize();
                    // Cuts of up to 20 can use up a small rectangle. At 5 x 5 with full cuts, x -
                    // y would have to be at least 15 and at most -15. Nothing has been asked yet,
                    // so the window is still the last query.
                    if (inside.isEmpty()) continue;
                    const TreeBounds bounds = TreeBounds::of(inside);
                    SCOPED_TRACE("round " + std::to_string(round) + " inner " + std::to_string(inner));
                    EXPECT_EQ(query(bounds, group, LeafOrder::SORTED), expected(bounds, group));
                    // In walk order: as a walk after a query elsewhere.
                    const std::vector<std::pair<int, int>> fromLast = query(bounds, group, LeafOrder::ANY);
                    // The leaves in walk order were taken before this call. Repeating the query
                    // after it forces a walk, whose order must be the same.
                    query(far, group, LeafOrder::ANY);
                    EXPECT_EQ(fromLast, query(bounds, group, LeafOrder::ANY));
                    // Asks for the window again because the far query took its place. Without this
                    // the next inner query would have nothing to reuse.
                    ASSERT_EQ(query(TreeBounds::of(window.toOctagon()), group, LeafOrder::SORTED),
                              expected(TreeBounds::of(window.toOctagon()), group));
                }
            }
        }
    }
}

// The leaves of the last query are not reused after a change, nor for other
// groups.
TEST(AreaGrowthShapeTree, QueryInsideTheLastOneSeesChangesAndGroups) {
    AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
    Item a(1, {box(0, 0, 10, 10)});
    Item b(2, {box(20, 0, 30, 10)});
    b.groups = 2; // group (2 * 7 + 0) % 2 = 0
    Item c(3, {box(40, 0, 50, 10)});
    c.groups = 2; // group (3 * 7) % 2 = 1
    for (Item* item : {&a, &b, &c}) tree.insertObject(*item);
    const TreeBounds window = TreeBounds::of(AxisBox(-100, -100, 100, 100));
    // Wide enough to overlap a, b and c, so each result below is decided by group or by the
    // changes, not by position.
    const TreeBounds inside = TreeBounds::of(AxisBox(5, 5, 45, 8));
    std::vector<ShapeTreeLeaf*> found;
    tree.overlappingLeavesInGroup(window, 0, found);
    EXPECT_EQ(hitsOf(found), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    // The vector still holds the two hits of group 0 and is passed without being cleared. The
    // expected single hit shows that a query replaces its contents. Reusing the leaves of group 0
    // would give a and b here instead of c.
    tree.overlappingLeavesInGroup(inside, 1, found);
    EXPECT_EQ(hitsOf(found), (std::vector<std::pair<int, int>>{{3, 0}}));

    tree.overlappingLeavesInGroup(window, 0, found);
    Item d(4, {box(6, 6, 7, 7)});
    d.groups = 2; // group (4 * 7) % 2 = 0
    // The new item lies within the window that was just asked, so a list remembered from before
    // the insertion would lack it.
    tree.insertObject(d);
    tree.overlappingLeavesInGroup(inside, 0, found);
    EXPECT_EQ(hitsOf(found), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {4, 0}}));

    tree.overlappingLeaves(window, found);
    // Now the opposite case: a remembered list would still contain the removed leaf of a.
    tree.removeLeaves(a.leaves);
    tree.overlappingLeaves(inside, found);
    EXPECT_EQ(hitsOf(found), (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {4, 0}}));
}

TEST(AreaGrowthShapeTree, RegroupKeepsLeavesAndAnswers) {
    const std::uint64_t seed = 77;
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The small sizes cover a null root, a single leaf as root, one fork, and the smallest uneven
    // split.
    for (int n : {0, 1, 2, 3, 1000}) {
        SCOPED_TRACE("leaves " + std::to_string(n));
        AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
        Random random(seed);
        std::vector<std::unique_ptr<Item>> items;
        for (int id = 0; id < n; ++id) {
            // Many equal centres: the split must still be a strict order.
            int x = draw(random, 0, 20) * 50, y = draw(random, 0, 20) * 50;
            items.push_back(std::make_unique<Item>(id, std::vector<ShapePtr>{box(x, y, x + draw(random, 0, 60), y + 10)}));
            tree.insertObject(*items.back());
        }
        // In turn these cover everything, since no box reaches beyond 1060, then a part, then a
        // vertical line without width, and last a place with no boxes.
        const std::vector<AxisBox> queries = {AxisBox(-10, -10, 2000, 2000), AxisBox(100, 100, 300, 260),
                                              AxisBox(500, 0, 500, 1000), AxisBox(3000, 3000, 3100, 3100)};
        std::vector<std::vector<std::pair<int, int>>> before;
        for (const AxisBox& q : queries) before.push_back(hitsOf(tree.overlappingLeaves(q)));
        std::vector<ShapeTreeLeaf*> leavesBefore = tree.allLeaves();
        // Regrouping may change the order in which leaves are listed, so both lists are sorted by
        // address. std::less orders unrelated pointers reliably, which the plain operator does not
        // promise.
        std::sort(leavesBefore.begin(), leavesBefore.end(), std::less<>());

        tree.regroup();
        expectConsistent(tree);
        std::vector<ShapeTreeLeaf*> leavesAfter = tree.allLeaves();
        std::sort(leavesAfter.begin(), leavesAfter.end(), std::less<>());
        EXPECT_EQ(leavesAfter, leavesBefore);
        // Leaves out the small sizes, above all 0, whose logarithm is not finite and could not be
        // converted to an int.
        if (n > 3) {
            // For 1000 leaves the limit is 10, as 2^10 = 1024. No binary tree of 1000 leaves can
            // be lower, so the regrouped tree must have the least possible height.
            EXPECT_LE(tree.height(), static_cast<int>(std::ceil(std::log2(n))));
        }
        for (std::size_t i = 0; i < queries.size(); ++i)
            EXPECT_EQ(hitsOf(tree.overlappingLeaves(queries[i])), before[i]) << queries[i].toString();

        // The objects' leaves are still theirs and can be removed.
        for (std::size_t i = 0; i < items.size(); i += 2) {
            // The leaf pointers the items received on insertion must outlive regrouping: forks may
            // be replaced, leaves may not.
            ASSERT_EQ(items[i]->leaves.at(0)->object(), items[i].get());
            tree.removeLeaves(items[i]->leaves);
        }
        tree.insertObject(*items.emplace_back(std::make_unique<Item>(n, std::vector<ShapePtr>{box(0, 0, 5, 5)})));
        expectConsistent(tree);
        // The loop removes the even positions. Of 3 items, 0 and 2 go and one stays, and the new
        // one makes 2 = 3 / 2 + 1. For n = 0 the new item is alone.
        EXPECT_EQ(tree.leafCount(), n / 2 + 1);
    }
}

namespace {

// Objects of two kinds in one tree, as the board's items and the router's
// rooms: every unranked object comes first, by id; ranked ones follow with
// the highest id first and may carry an order key.
class RankedItem final : public TreeStorable {
public:
    RankedItem(int id, bool ranked, bool keyed, ShapePtr shape)
        : id(id), ranked(ranked), keyed(keyed), shape(std::move(shape)) {}

    int compareTo(const TreeStorable& other) const override {
        const auto& o = static_cast<const RankedItem&>(other);
        // Decided before the ids, so an unranked object precedes a ranked one whatever their ids
        // are.
        if (ranked != o.ranked) return ranked ? 1 : -1;
        if (ranked) return o.id > id ? 1 : o.id < id ? -1 : 0;
        return id < o.id ? -1 : id > o.id ? 1 : 0;
    }
    // The key falls as the id rises, which matches the reversed order of ranked objects: id 6
    // gives 8589934586 and comes before id 5 with 8589934587. Such values do not fit into 32 bits,
    // so shortening a key would show up. The key is written in either case, and the return value
    // tells whether it counts.
    bool treeOrderKey(std::int64_t& key) const override {
        key = (std::int64_t{1} << 33) - id;
        return keyed;
    }
    ShapePtr treeShape(const ShapeLookupTree&, int) override { return shape; }
    // Nothing is kept because the test never removes these objects.
    void storeTreeEntries(const ShapeLookupTree&, std::vector<ShapeTreeLeaf*>) override {}
    // Two entries with the same shape give two leaves of one object, so a tie between objects has
    // to be settled by the shape index.
    int treeShapeCount(const ShapeLookupTree&) override { return 2; }

    int id;
    bool ranked;
    bool keyed;
    ShapePtr shape;
};

} // namespace

TEST(AreaGrowthShapeTree, OrderKeysSortLikeCompareTo) {
    struct Case {
        const char* name;
        std::function<bool(int)> ranked;
        std::function<bool(int)> keyed;
    };
    // The last case mixes three kinds: of i = 0, 1, 2 the first is unranked, the second ranked
    // with a key, the third ranked without one. Comparisons by key and by compareTo then meet in
    // one sort and must not contradict each other.
    const Case cases[] = {
        {"all keyed", [](int) { return true; }, [](int) { return true; }},
        {"none keyed", [](int) { return true; }, [](int) { return false; }},
        {"keyed and unranked mixed", [](int i) { return i % 3 != 0; }, [](int i) { return i % 3 != 0; }},
        {"some ranked ones without key", [](int i) { return i % 3 != 0; }, [](int i) { return i % 3 == 1; }},
    };
    const std::uint64_t seed = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
        AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
        Random random(seed);
        std::vector<std::unique_ptr<RankedItem>> items;
        // 211 is prime and i stays below it, so i * 73 % 211 never repeats. The ids lie between
        // -100 and 110.
        for (int i = 0; i < 200; ++i) {
            // Distinct ids out of order, negative ones too.
            const int id = (i * 73) % 211 - 100;
            const bool ranked = c.ranked(i);
            // An unranked object gets no key, since the key expresses the falling order of ranked
            // ones and says nothing about unranked ones coming first.
            items.push_back(std::make_unique<RankedItem>(id, ranked, ranked && c.keyed(i),
                                                         box(draw(random, 0, 40), 0, 100, 10)));
            tree.insertObject(*items.back());
        }
        const std::vector<ShapeTreeLeaf*> hits = tree.overlappingLeaves(AxisBox(50, 5, 60, 5));
        // The boxes start at x = 40 or less and end at 100, so the query from 50 to 60 hits all
        // 200, each with two leaves.
        ASSERT_EQ(hits.size(), 2 * items.size());
        // A strict order between neighbours shows that the whole list is sorted and that no leaf
        // appears twice.
        for (std::size_t i = 1; i < hits.size(); ++i)
            ASSERT_LT(hits[i - 1]->compareTo(*hits[i]), 0) << "at " << i;
    }
}

TEST(AreaGrowthShapeTree, SortedAndZeroAreaInputStaysShallow) {
    struct Case {
        const char* name;
        std::function<ShapePtr(int)> shape;
    };
    // Sorted input keeps extending one side, and points or equal boxes give no area growth to
    // choose by. Without balancing, such input could turn the tree into a long chain.
    const Case cases[] = {
        {"boxes in a row, sorted", [](int i) { return box(10 * i, 0, 10 * i + 8, 8); }},
        {"points on a line", [](int i) { return box(i, 0, i, 0); }},
        {"one point over and over", [](int) { return box(7, 7, 7, 7); }},
        {"segments on a diagonal", [](int i) { return box(i, i, i + 1, i + 1); }},
    };
    const int n = 20000;
    for (const Case& c : cases) {
        for (const BoundingScheme* scheme : {static_cast<const BoundingScheme*>(&OrthogonalBoundingScheme::instance()),
                                             static_cast<const BoundingScheme*>(&OctilinearBoundingScheme::instance())}) {
            AreaGrowthShapeTree tree(*scheme);
            std::vector<std::unique_ptr<Item>> items;
            for (int i = 0; i < n; ++i) {
                items.push_back(std::make_unique<Item>(i, std::vector<ShapePtr>{c.shape(i)}));
                tree.insertObject(*items.back());
            }
            // log2(20000) is about 14.3 and is cut to 14, so the limit is 56. A chain of this many
            // leaves would be 19999 high.
            EXPECT_LE(tree.height(), 4 * static_cast<int>(std::log2(n))) << c.name;
            // Remove every other one: still balanced.
            for (int i = 0; i < n; i += 2) tree.removeLeaves(items[static_cast<std::size_t>(i)]->leaves);
            // The limit is still that of the full tree, although half the leaves are gone.
            EXPECT_LE(tree.height(), 4 * static_cast<int>(std::log2(n))) << c.name;
            expectConsistent(tree);
            // The rotations keep every answer.
            const AxisBox query(500, -5, 900, 5);
            // Counts the odd items, as the even ones were removed. In the row of boxes, 51 to 89
            // overlap the query, which makes 20. On the line of points 501 to 899 do, which makes
            // 200. The other two cases give 0.
            std::size_t expected = 0;
            for (int i = 1; i < n; i += 2)
                if (items[static_cast<std::size_t>(i)]->shapes[0]->boundingBox().overlaps(query)) ++expected;
            EXPECT_EQ(tree.overlappingLeaves(query).size(), expected) << c.name;
        }
    }
}

TEST(AreaGrowthShapeTree, AllLeavesAndStatistics) {
    AreaGrowthShapeTree tree(OrthogonalBoundingScheme::instance());
    {
        // The inner scope ends this capture before the one for the filled tree starts. An empty
        // tree must also report exactly one line.
        DiagnosticsCapture capture;
        tree.printStatistics("empty");
        ASSERT_EQ(capture.count(), 1u);
    }
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::make_unique<Item>(i, std::vector<ShapePtr>{box(i * 3, i % 7, i * 3 + 2, i % 7 + 2)}));
        tree.insertObject(*items.back());
    }
    std::vector<ShapeTreeLeaf*> all = tree.allLeaves();
    ASSERT_EQ(all.size(), 100u);
    // allLeaves() is not relied on for any order, so the leaves are sorted before the ids are
    // compared with their positions.
    std::sort(all.begin(), all.end(), ShapeTreeLeaf::less);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(static_cast<const Item*>(all[static_cast<std::size_t>(i)]->object())->id, i);
    DiagnosticsCapture capture;
    tree.printStatistics("board");
    ASSERT_EQ(capture.count(), 1u);
    const std::string line = capture.lines()[0];
    // Looks for the number of leaves and the given title alone, which leaves the wording of the
    // line free.
    EXPECT_NE(line.find("100"), std::string::npos);
    EXPECT_NE(line.find("board"), std::string::npos);
}

TEST(AreaGrowthShapeTree, QueryAllocatesOnlyTheResult) {
    AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
    std::vector<std::unique_ptr<Item>> items;
    // Lays the boxes out as 100 columns and 50 rows, 10 apart and 5 wide.
    for (int i = 0; i < 5000; ++i) {
        items.push_back(std::make_unique<Item>(i, std::vector<ShapePtr>{box(i % 100 * 10, i / 100 * 10,
                                                                            i % 100 * 10 + 5, i / 100 * 10 + 5)}));
        tree.insertObject(*items.back());
    }
    std::vector<ShapeTreeLeaf*> result;
    // The query finds 441 leaves, so with this capacity the result vector never grows and any
    // allocation counted comes from the query.
    result.reserve(1000);
    const TreeBounds query = TreeBounds::of(AxisBox(100, 100, 300, 300));
    tree.overlappingLeaves(query, result); // warm up
    marrowick::geometry::heap::AllocationScope scope;
    tree.overlappingLeaves(query, result);
    EXPECT_EQ(scope.allocations(), 0u);
    // The columns from 100 to 300 in steps of 10 are 21, as are the rows. The last column is
    // touched only at its left edge, x = 300, which counts because bounds are closed.
    EXPECT_EQ(result.size(), 21u * 21u);
}

namespace {

// A random octagon with tight bounds: a box cut at its corners, normalised.
OctagonBox randomOctagon(Random& random) {
    const int x = draw(random, -5000, 5000), y = draw(random, -5000, 5000);
    const int w = draw(random, 0, 3000), h = draw(random, 0, 3000);
    const AxisBox::Bounds box{x, y, x + w, y + h};
    // About a third of the corners stay uncut, so plain boxes and shapes with some square corners
    // occur too.
    const auto cut = [&random] { return random.below(3) == 0 ? 0 : draw(random, 0, 2000); };
    // The cuts may exceed the box: with w = h = 0 any positive cut leaves nothing. The result can
    // therefore be empty, and callers have to test for that.
    return OctagonBox(box[0], box[1], box[2], box[3], box[0] - box[3] + cut(), box[2] - box[1] - cut(),
                      box[0] + box[1] + cut(), box[2] + box[3] - cut())
        .normalize();
}

} // namespace

// Insertions compare the areas of node bounds: the bounds of octagons and of
// their unions have the octagons' own areas (points, segments and boxes too).
TEST(AreaGrowthShapeTree, WalkBeyondTheQueueReservationFindsEveryLeaf) {
    // More forks overlap the query than the walk queue holds at first: it
    // grows during the walk, and keeps its size for the next one.
    AreaGrowthShapeTree tree(OctilinearBoundingScheme::instance());
    // Tied to the capacity so that the walk still outgrows its queue if that constant changes.
    const int count = 2 * AreaGrowthShapeTree::QUEUE_CAPACITY;
    std::vector<std::unique_ptr<Item>> items;
    // Rows of 200 boxes, 10 apart. The query below ends at y = 2000, so a count above 40200 would
    // put rows beyond it and needs a larger query.
    for (int i = 0; i < count; ++i) {
        const int x = i % 200 * 10, y = i / 200 * 10;
        items.push_back(std::make_unique<Item>(i, std::vector<ShapePtr>{box(x, y, x + 5, y + 5)}));
        tree.insertObject(*items.back());
    }
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "regrouped" : "as inserted");
        // The second pass works on the same tree, so the leaves found are the same while the forks
        // above them differ.
        if (grouped) tree.regroup();
        std::vector<ShapeTreeLeaf*> result;
        tree.overlappingLeaves(TreeBounds::of(AxisBox(-1, -1, 2000, 2000)), result);
        ASSERT_EQ(result.size(), static_cast<std::size_t>(count));
        std::vector<const TreeStorable*> objects;
        for (const ShapeTreeLeaf* leaf : result) objects.push_back(leaf->object());
        std::sort(objects.begin(), objects.end());
        // Each item has a single leaf, so no repeated object together with the right number of
        // hits means that each item was found exactly once.
        EXPECT_EQ(std::adjacent_find(objects.begin(), objects.end()), objects.end());

        // The first query has already given the result vector and the walk queue their full size.
        // A repeat must manage without the heap.
        marrowick::geometry::heap::AllocationScope scope;
        tree.overlappingLeaves(TreeBounds::of(AxisBox(-1, -1, 2000, 2000)), result);
        EXPECT_EQ(scope.allocations(), 0u);
        EXPECT_EQ(result.size(), static_cast<std::size_t>(count));
    }
}

TEST(TreeBoundsArea, EqualsTheOctagonsAreaForShapesAndUnions) {
    constexpr std::uint64_t seed = 60;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    for (int i = 0; i < 40; ++i) {
        const OctagonBox a = randomOctagon(random), b = randomOctagon(random);
        if (a.isEmpty() || b.isEmpty()) continue;
        const TreeBounds ta = TreeBounds::of(a), tb = TreeBounds::of(b);
        // Exact comparison of the doubles is possible: the coordinates are whole numbers between
        // -5000 and 8000, and a cut corner takes off half a square, so the areas are represented
        // without rounding.
        EXPECT_EQ(ta.area(true), a.area());
        const TreeBounds both = TreeBounds::unite(ta, tb, true);
        EXPECT_EQ(both.area(true), both.toOctagon().area());
        // Builds the union a second way, through the octagon classes, so that an error in
        // TreeBounds::unite() cannot hide behind its own result.
        EXPECT_EQ(both.area(true), OctagonBox::areaOf(a.unionWith(b).boundingOctagon().normalize().bounds()));
    }
    // The areas can be checked by hand. The diamond is a 20 x 20 square less four corners of 10 *
    // 10 / 2 = 50, which leaves 200. The octagon is 4 x 4 = 16 less four corners of 0.5, which
    // leaves 14. The diagonal segment has x - y fixed at 0 and so no area.
    const struct {
        const char* name;
        OctagonBox octagon;
        double area;
    } cases[] = {
        {"point", AxisBox(5, 5, 5, 5).toOctagon(), 0.0},
        {"diagonal segment", OctagonBox(0, 0, 10, 10, 0, 0, 0, 20), 0.0},
        {"box", AxisBox(-10, -20, 30, 20).toOctagon(), 1600.0},
        {"diamond", OctagonBox(-10, -10, 10, 10, -10, 10, -10, 10), 200.0},
        {"octagon", OctagonBox(0, 0, 4, 4, -3, 3, 1, 7), 14.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TreeBounds::of(c.octagon).area(true), c.area);
    }
}
