#include "router/board/ClearanceTable.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/SearchTreeObject.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/Via.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Random.h"
#include "router/geometry/Point.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/ShapeTreeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::IntegerPoint;
using testing::BoardBuilder;
using testing::TestBoard;

// What a tree holds, independent of leaf addresses: object id, shape index
// and bounds of every leaf.
using LeafKey = std::tuple<int, int, std::array<std::int32_t, 8>>;

std::vector<LeafKey> leafKeys(const ItemSearchTree& tree) {
    std::vector<LeafKey> keys;
    for (const geometry::ShapeTreeLeaf* leaf : tree.allLeaves()) {
        const auto* item = dynamic_cast<const BoardItem*>(leaf->object());
        keys.emplace_back(item ? item->getId() : -1, leaf->shapeIndex(), leaf->bounds().b);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class Shape>
bool allStoredAre(const ItemSearchTree& tree) {
    for (const geometry::ShapeTreeLeaf* leaf : tree.allLeaves()) {
        auto* object = leaf->object();
        const geometry::ShapePtr shape = object->treeShape(tree, leaf->shapeIndex());
        if (!dynamic_cast<const Shape*>(shape.get())) return false;
    }
    return true;
}

void placeSomeItems(TestBoard& b) {
    b.trace({{0, 0}, {5000, 0}, {8000, 3000}}, 0, 100, {1});
    b.via({8000, 3000}, 300, {1});
    b.pin({-5000, 0}, 400, {2}, 0, 1);
    b.copperArea(AxisBox(10000, 10000, 20000, 20000), 1, {3});
}

TEST(SearchTreeSet, DefaultTreeServesClassZeroWithoutBuilding) {
    TestBoard b = BoardBuilder().build();
    SearchTreeSet& trees = b->searchTrees();
    EXPECT_EQ(&trees.treeFor(0), &trees.defaultTree());
    EXPECT_EQ(trees.trees().size(), 1u);
    EXPECT_FALSE(trees.hasCompensatedTree());
}

struct TreeKindCase {
    std::string name;
    AngleRule rule;
    bool uncompensated;
    bool diagonal;
    bool orthogonal;
};

TEST(SearchTreeSet, CompensatedTreeKindFollowsTheAngleRule) {
    const std::vector<TreeKindCase> cases{
        {"diagonal", AngleRule::DIAGONAL_45, false, true, false},
        {"orthogonal", AngleRule::ORTHOGONAL_90, false, false, true},
        {"any angle", AngleRule::ANY_ANGLE, false, false, false},
        {"uncompensated flag", AngleRule::DIAGONAL_45, true, false, false},
    };
    for (const TreeKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).clearance(200).build();
        b->rules().setUncompensatedTrees(c.uncompensated);
        placeSomeItems(b);
        ItemSearchTree& tree = b->searchTrees().treeFor(1);
        EXPECT_EQ(tree.compensatedClass(), 1);
        EXPECT_EQ(dynamic_cast<DiagonalItemTree*>(&tree) != nullptr, c.diagonal);
        EXPECT_EQ(dynamic_cast<OrthogonalItemTree*>(&tree) != nullptr, c.orthogonal);
        EXPECT_EQ(&b->searchTrees().treeFor(1), &tree);
        EXPECT_TRUE(b->searchTrees().hasCompensatedTree());
        if (c.diagonal) {
            EXPECT_TRUE(allStoredAre<geometry::OctagonBox>(tree));
        }
        if (c.orthogonal) {
            EXPECT_TRUE(allStoredAre<AxisBox>(tree));
        }
        for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(b->searchTrees().validate(*item));
    }
}

TEST(ItemSearchTree, RightAngleRuleKeepsTurnedPadsByTheirCopper) {
    // Two square pads of half size 100 at (0, 0) and (300, 0), each on a
    // part placed at the angle; clearance 50, a trace of net 3 and half
    // width 10 runs up at x = 150 from y0. Turned by 45 degrees the pads
    // are diamonds reaching 141 along the axes: their boxes come within 9
    // of the trace, their copper 77 from y0 = 100 (legal), 6 from y0 = 0.
    // Along the axes the box is the copper: 50 from the trace beside the
    // pads, 70 above them.
    struct Case {
        std::string name;
        double rotation;
        int traceX;
        int y0;
        bool hit;
    };
    const std::vector<Case> cases{
        {"turned, clear of the copper", 45.0, 150, 100, false},
        {"turned, between the corners", 45.0, 150, 0, true},
        {"along the axes, within the clearance", 0.0, 150, 100, true},
        {"along the axes, above the pads", 0.0, 150, 170, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).clearance(50).build();
        using Placement = TestBoard::PinPlacement;
        b.component({0, 0}, {Placement{{0, 0}, 100, 0, 0, {1}}}, true, c.rotation);
        b.component({300, 0}, {Placement{{0, 0}, 100, 0, 0, {2}}}, true, c.rotation);
        const geometry::LineChain line(IntegerPoint(c.traceX, c.y0), IntegerPoint(c.traceX, 2000));
        const geometry::ConvexPolygonShapePtr trace = line.offsetShape(10, 0);
        ASSERT_TRUE(trace);
        const ItemSet hits = b->searchTrees().defaultTree().overlappingItems(*trace, 0, {}, 1);
        EXPECT_EQ(!hits.empty(), c.hit);
    }
}

TEST(ItemSearchTree, RightAngleTreeKeepsATurnedSurfacePadAsBoxesAlongIt) {
    // A square pad of half size 100 at the origin, clearance 200: the tree
    // of class 1 grows it by 100. Turned by 45 degrees the copper reaches
    // 141 along the axes, grown 241; its one box would reach a probe at
    // (280, 280), 296 from the copper, which the boxes along it leave
    // free. A pad along the axes stays one box (reaching 200); a pad on
    // two layers one shape per layer.
    struct Case {
        std::string name;
        double rotation;
        int lastLayer;
        bool severalBoxes;
        bool cornerHit;
    };
    const std::vector<Case> cases{
        {"turned surface pad", 45.0, 0, true, false},
        {"surface pad along the axes", 0.0, 0, false, false},
        {"turned pad on two layers", 45.0, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(2).clearance(200).build();
        using Placement = TestBoard::PinPlacement;
        const ComponentPinPtr pin = b.component({0, 0}, {Placement{{0, 0}, 100, 0, c.lastLayer, {1}}}, true,
                                                c.rotation)
                                        .front();
        ItemSearchTree& tree = b->searchTrees().treeFor(1);
        const int count = pin->treeShapeCountIn(tree);
        if (c.severalBoxes) {
            EXPECT_GT(count, 1);
            EXPECT_LE(count, OrthogonalItemTree::MAX_TURNED_PAD_BOXES);
        } else {
            EXPECT_EQ(count, c.lastLayer + 1);
        }
        const AxisBox bounds = pin->boundingBox().enlarged(100);
        for (int i = 0; i < count; ++i) {
            const geometry::ConvexPolygonShapePtr shape = pin->treeShapeIn(tree, i);
            ASSERT_TRUE(shape);
            EXPECT_NE(shape->asAxisBox(), nullptr);
            EXPECT_TRUE(shape->boundingBox().isContainedIn(bounds));
        }
        EXPECT_TRUE(b->searchTrees().validate(*pin));
        const auto hits = [&](IntegerPoint p) {
            return !tree.overlappingItems(AxisBox(p.x - 1, p.y - 1, p.x + 1, p.y + 1), 0, {}, 1).empty();
        };
        EXPECT_EQ(hits({280, 280}), c.cornerHit);
        // The grown copper: tips and the middle of a side.
        for (const IntegerPoint p : {IntegerPoint(235, 0), IntegerPoint(0, -235), IntegerPoint(-235, 0),
                                     IntegerPoint(0, 235), IntegerPoint(120, 120)})
            EXPECT_TRUE(hits(p)) << p.x << " " << p.y;
    }
}

TEST(OrthogonalItemTree, TurnedPadBoxesCoverTheGrownCopper) {
    // An oblong pad 1000 long and 200 wide turned by 45 degrees, and a
    // square turned by 30: every point within 50 of the copper lies in a
    // box, no box leaves the pad's box grown so.
    const std::vector<std::vector<geometry::Point>> pads{
        {IntegerPoint(-424, -283), IntegerPoint(-283, -424), IntegerPoint(424, 283), IntegerPoint(283, 424)},
        {IntegerPoint(0, -200), IntegerPoint(173, 100), IntegerPoint(-100, 173), IntegerPoint(-173, -100)},
    };
    for (const auto& corners : pads) {
        const geometry::ConvexPolygonShapePtr pad = geometry::ConvexPolygonShape::fromCorners(corners);
        ASSERT_TRUE(pad);
        const TreeShapes boxes = OrthogonalItemTree::padBoxes(*pad, 50);
        ASSERT_GT(boxes.size(), 1u);
        const AxisBox bounds = pad->boundingBox().enlarged(50);
        for (const geometry::ConvexPolygonShapePtr& box : boxes) {
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->boundingBox().isContainedIn(bounds));
        }
        // Points a unit less than the growth from the copper's corners.
        for (const geometry::RealPoint& corner : pad->floatCorners()) {
            for (const auto& [dx, dy] : std::vector<std::pair<double, double>>{
                     {49, 0}, {-49, 0}, {0, 49}, {0, -49}, {34, 34}, {34, -34}, {-34, 34}, {-34, -34}}) {
                const IntegerPoint q = geometry::RealPoint(corner.x + dx, corner.y + dy).round();
                EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(),
                                        [&](const geometry::ConvexPolygonShapePtr& box) {
                                            return AxisBox(q, q).isContainedIn(box->boundingBox());
                                        }))
                    << q.x << " " << q.y;
            }
        }
    }
}

TEST(ItemSearchTree, ClearanceCompensation) {
    TestBoard b = BoardBuilder().clearance(200).extraClasses(1).build();
    ClearanceTable& table = b->rules().clearanceTable();
    table.setAllLayers(2, 1, 40);
    table.setAllLayers(1, 2, 40);
    table.setAllLayers(2, 2, 500);
    SearchTreeSet& trees = b->searchTrees();
    ItemSearchTree& tree1 = trees.treeFor(1);
    // 200 against class 1, minus half of class 1's own 200.
    EXPECT_EQ(tree1.clearanceCompensation(1, 0), 100);
    EXPECT_EQ(tree1.clearanceCompensation(0, 0), 0);
    // 40 - 100 is clamped.
    EXPECT_EQ(tree1.clearanceCompensation(2, 1), 0);
    ItemSearchTree& tree2 = trees.treeFor(2);
    EXPECT_EQ(tree2.clearanceCompensation(1, 0), 0);
    EXPECT_EQ(tree2.clearanceCompensation(2, 0), 250);
    EXPECT_EQ(trees.defaultTree().clearanceCompensation(2, 0), 0);
}

TEST(ItemSearchTree, CompensatedShapesGrowByTheCompensation) {
    TestBoard b = BoardBuilder().clearance(200).build();
    auto via = b.via({0, 0}, 300, {1});
    ItemSearchTree& tree = b->searchTrees().treeFor(1);
    EXPECT_EQ(via->treeShapeIn(b->searchTrees().defaultTree(), 0)->boundingBox(), AxisBox(-300, -300, 300, 300));
    EXPECT_EQ(via->treeShapeIn(tree, 0)->boundingBox(), AxisBox(-400, -400, 400, 400));
}

TEST(ItemSearchTree, LayerMinusOneFindsEveryLayer) {
    TestBoard b = BoardBuilder().layers(3).build();
    auto top = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto bottom = b.trace({{0, 0}, {1000, 0}}, 2, 50, {2});
    const AxisBox probe(400, -10, 600, 10);
    EXPECT_EQ(b->overlappingItems(probe, -1).size(), 2u);
    EXPECT_EQ(b->overlappingItems(probe, 0).size(), 1u);
    EXPECT_EQ(b->overlappingItems(probe, 1).size(), 0u);
    EXPECT_EQ(b->overlappingItems(probe, 2).count(bottom), 1u);
}

TEST(ItemSearchTree, IgnoredNetsLeaveTheirItemsOut) {
    TestBoard b = BoardBuilder().build();
    b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto other = b.trace({{0, 20}, {1000, 20}}, 0, 50, {2});
    const AxisBox probe(400, -10, 600, 30);
    const int ignored[] = {1};
    const ItemSet found = b->overlappingItems(probe, 0, ignored, 0);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(found.count(other), 1u);
}

// An unordered query finds the same hits as a sorted one; put in the leaf
// order they are the sorted hits.
TEST(ItemSearchTree, UnorderedQueryFindsTheSortedHits) {
    TestBoard b = BoardBuilder().layers(2).build();
    placeSomeItems(b);
    for (int i = 0; i < 6; ++i) b.trace({{-6000, 400 * i}, {12000, 400 * i}}, i % 2, 60, {4 + i});
    ItemSearchTree& tree = b->searchTrees().treeFor(0);
    const auto leavesOf = [](const std::vector<geometry::TreeSearchHit>& hits) {
        std::vector<const geometry::ShapeTreeLeaf*> leaves;
        for (const geometry::TreeSearchHit& hit : hits) leaves.push_back(hit.leaf);
        return leaves;
    };
    for (const int layer : {0, 1, -1}) {
        const AxisBox probe(-6000, -500, 15000, 15000);
        std::vector<geometry::TreeSearchHit> sorted;
        std::vector<geometry::TreeSearchHit> unordered;
        tree.collectHits(probe, layer, {}, sorted);
        tree.collectHits(probe, layer, {}, unordered, geometry::LeafOrder::ANY);
        std::vector<const geometry::ShapeTreeLeaf*> expected = leavesOf(sorted);
        std::vector<const geometry::ShapeTreeLeaf*> found = leavesOf(unordered);
        EXPECT_GT(expected.size(), 3u) << "layer " << layer;
        EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(), geometry::ShapeTreeLeaf::less)) << "layer " << layer;
        std::sort(found.begin(), found.end(), geometry::ShapeTreeLeaf::less);
        EXPECT_EQ(found, expected) << "layer " << layer;
    }
}

// A query on one layer finds exactly the stored shapes on that layer that
// meet the probe, as a scan of every leaf does: drilled items spanning some
// of the layers, traces, areas and a keepout on a four-layer board, under
// each angle rule.
TEST(ItemSearchTree, LayerQueryFindsWhatAScanOfEveryLeafFinds) {
    for (const AngleRule rule : {AngleRule::DIAGONAL_45, AngleRule::ORTHOGONAL_90, AngleRule::ANY_ANGLE}) {
        TestBoard b = BoardBuilder().layers(4).angleRule(rule).clearance(50).build();
        b.via({0, 0}, 300, {1});
        b.via({2000, 500}, 250, {2}, 1, 2);
        b.pin({-3000, 0}, 400, {3}, 0, 3);
        b.pin({-3000, 2000}, 400, {3}, 2, 3);
        b.trace({{-4000, -500}, {0, -500}, {3000, 2500}}, 0, 80, {1});
        b.trace({{-4000, 300}, {4000, 300}}, 1, 60, {2});
        b.trace({{-2000, -3000}, {2000, 3000}}, 3, 100, {4});
        b.copperArea(AxisBox(1000, -2000, 5000, 1000), 2, {3});
        b.keepout(AxisBox(-1500, 1000, 500, 2500), 1);
        const std::vector<std::shared_ptr<const geometry::Shape>> probes = {
            std::make_shared<const AxisBox>(-200, -200, 200, 200),
            std::make_shared<const AxisBox>(-5000, -3500, 6000, 3500),
            std::make_shared<const geometry::OctagonBox>(1500, 0, 2600, 900, 800, 2400, 1700, 3300),
            std::make_shared<const geometry::Circle>(IntegerPoint(-3000, 1000), 1100),
        };
        for (const int compensatedClass : {0, 1}) {
            ItemSearchTree& tree = b->searchTrees().treeFor(compensatedClass);
            for (std::size_t p = 0; p < probes.size(); ++p) {
                for (const int layer : {-1, 0, 1, 2, 3}) {
                    std::vector<geometry::TreeSearchHit> hits;
                    tree.collectHits(*probes[p], layer, {}, hits);
                    std::vector<const geometry::ShapeTreeLeaf*> found;
                    for (const geometry::TreeSearchHit& hit : hits) found.push_back(hit.leaf);
                    std::vector<const geometry::ShapeTreeLeaf*> expected;
                    for (const geometry::ShapeTreeLeaf* leaf : tree.allLeaves()) {
                        const auto& object = static_cast<const SearchTreeObject&>(*leaf->object());
                        if (layer >= 0 && object.shapeLayer(leaf->shapeIndex()) != layer) continue;
                        if (leaf->shape()->overlaps(*probes[p])) expected.push_back(leaf);
                    }
                    std::sort(expected.begin(), expected.end(), geometry::ShapeTreeLeaf::less);
                    EXPECT_EQ(found, expected) << "rule " << static_cast<int>(rule) << ", class " << compensatedClass
                                               << ", probe " << p << ", layer " << layer;
                    if (p == 1) {
                        EXPECT_FALSE(found.empty()) << "layer " << layer;
                    }
                }
            }
        }
    }
}

// General convex queries against stored boxes and octagons, and boxes and
// octagons against stored general shapes (the tree of any angle), find
// what the exact test of every leaf finds: shapes that cross, contain, lie
// inside, lie beside, or touch at a corner or along a side (where the exact
// test of some pairs finds no overlap).
TEST(ItemSearchTree, ConvexQueriesFindWhatTheExactTestFinds) {
    constexpr std::uint64_t seed = 3801;
    SCOPED_TRACE("seed " + std::to_string(seed));
    geometry::Random random(seed);
    const auto coordinate = [&random](int extent) {
        return static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(2 * extent))) - extent;
    };
    const auto point = [&](int extent) { return IntegerPoint(coordinate(extent), coordinate(extent)); };
    // The convex polygon of the corners, taken counter-clockwise.
    const auto polygon = [](std::vector<IntegerPoint> corners) {
        std::int64_t twiceArea = 0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const IntegerPoint& p = corners[i];
            const IntegerPoint& q = corners[(i + 1) % corners.size()];
            twiceArea += static_cast<std::int64_t>(p.x) * q.y - static_cast<std::int64_t>(q.x) * p.y;
        }
        if (twiceArea < 0) std::reverse(corners.begin(), corners.end());
        std::vector<geometry::Point> points(corners.begin(), corners.end());
        return geometry::ConvexPolygonShape::fromCorners(points);
    };
    // A rectangle along a to b, of the half width, at any angle.
    const auto band = [&polygon](IntegerPoint a, IntegerPoint b, int halfWidth) -> geometry::ConvexPolygonShapePtr {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length < 1.0) return nullptr;
        const auto nx = static_cast<std::int32_t>(std::lround(-dy / length * halfWidth));
        const auto ny = static_cast<std::int32_t>(std::lround(dx / length * halfWidth));
        return polygon({IntegerPoint(a.x - nx, a.y - ny), IntegerPoint(b.x - nx, b.y - ny),
                        IntegerPoint(b.x + nx, b.y + ny), IntegerPoint(a.x + nx, a.y + ny)});
    };
    const auto triangle = [&polygon](IntegerPoint a, IntegerPoint b, IntegerPoint c) { return polygon({a, b, c}); };
    const auto octagon = std::make_shared<const geometry::OctagonBox>(-100, -100, 100, 100, -141, 141, -141, 141);
    for (const AngleRule rule : {AngleRule::DIAGONAL_45, AngleRule::ORTHOGONAL_90, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE("rule " + std::to_string(static_cast<int>(rule)));
        TestBoard b = BoardBuilder().angleRule(rule).build();
        designfile::Padstacks& padstacks = *b->library().padstacks();
        const auto octagonal =
            padstacks.add("oct", std::vector<geometry::ConvexOutlinePtr>{octagon, octagon}, false, false);
        // An octagonal pad at the origin and a square one beside it, for
        // the queries that touch them exactly.
        b->createVia(octagonal, {0, 0}, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
        b.via({1000, 0}, 150, {1});
        for (int i = 0; i < 12; ++i) {
            const IntegerPoint at = point(4000);
            if (i % 2 == 0) {
                b->createVia(octagonal, at, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
            } else {
                b.via(at, 50 + static_cast<int>(random.below(200)), {1});
            }
            b.trace({at, IntegerPoint(at.x + coordinate(2000), at.y + coordinate(2000))}, 0,
                    20 + static_cast<int>(random.below(100)), {2});
        }
        std::vector<std::shared_ptr<const geometry::Shape>> probes = {
            // A corner on the octagon's corner (-41, -100), and a side through it.
            triangle({-41, -100}, {-300, -400}, {200, -400}),
            triangle({-241, -100}, {159, -100}, {-41, -400}),
            // Along the octagon's lower right side, from outside.
            triangle({41, -100}, {100, -41}, {300, -300}),
            // Around the octagon, and inside it.
            band({-300, 0}, {300, 0}, 300),
            band({-30, -20}, {40, 25}, 10),
            // A corner on the square pad's corner (850, 150), and one just off it.
            triangle({850, 150}, {700, 400}, {600, 300}),
            triangle({849, 151}, {700, 400}, {600, 300}),
        };
        for (int i = 0; i < 40; ++i) {
            const IntegerPoint a = point(5000);
            probes.push_back(band(a, IntegerPoint(a.x + coordinate(3000), a.y + coordinate(3000)),
                                  1 + static_cast<int>(random.below(400))));
            const IntegerPoint c = point(5000);
            const std::int32_t w = 1 + static_cast<std::int32_t>(random.below(1500));
            const std::int32_t h = 1 + static_cast<std::int32_t>(random.below(1500));
            probes.push_back(std::make_shared<const AxisBox>(c.x, c.y, c.x + w, c.y + h));
            probes.push_back(std::make_shared<const geometry::OctagonBox>(
                geometry::OctagonBox(c.x, c.y, c.x + w, c.y + h, c.x - c.y - h + w / 3, c.x - c.y + w - h / 4,
                                     c.x + c.y + w / 5, c.x + c.y + w + h - h / 3)
                    .normalize()));
        }
        for (const int compensatedClass : {0, 1}) {
            ItemSearchTree& tree = b->searchTrees().treeFor(compensatedClass);
            for (std::size_t p = 0; p < probes.size(); ++p) {
                if (!probes[p]) continue;
                std::vector<geometry::TreeSearchHit> hits;
                tree.collectHits(*probes[p], 0, {}, hits);
                std::vector<const geometry::ShapeTreeLeaf*> found;
                for (const geometry::TreeSearchHit& hit : hits) found.push_back(hit.leaf);
                std::vector<const geometry::ShapeTreeLeaf*> expected;
                for (const geometry::ShapeTreeLeaf* leaf : tree.allLeaves()) {
                    const auto& object = static_cast<const SearchTreeObject&>(*leaf->object());
                    if (object.shapeLayer(leaf->shapeIndex()) == 0 && leaf->shape()->overlaps(*probes[p]))
                        expected.push_back(leaf);
                }
                std::sort(expected.begin(), expected.end(), geometry::ShapeTreeLeaf::less);
                EXPECT_EQ(found, expected) << "class " << compensatedClass << ", probe " << p;
                if (p < 6) {
                    EXPECT_FALSE(found.empty()) << "probe " << p;
                }
            }
        }
    }
}

// A circle beside the corner of an octagonal pad: their octagon bounds meet,
// the shapes do not. The exact test may only be skipped for two octagons.
TEST(ItemSearchTree, CircleBesideAnOctagonIsNoHit) {
    TestBoard b = BoardBuilder().build();
    auto octagon = std::make_shared<const geometry::OctagonBox>(-100, -100, 100, 100, -141, 141, -141, 141);
    designfile::Padstacks& padstacks = *b->library().padstacks();
    const auto padstack = padstacks.add("oct", std::vector<geometry::ConvexOutlinePtr>{octagon, octagon}, false, false);
    auto via = b->createVia(padstack, {0, 0}, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, false);
    ASSERT_TRUE(dynamic_cast<const geometry::OctagonBox*>(via->treeShape(0).get()));

    const geometry::Circle beside(IntegerPoint(197, 81), 100);
    ASSERT_TRUE(beside.boundingOctagon().overlaps(*octagon));
    EXPECT_TRUE(b->overlappingItems(beside, 0).empty());

    const geometry::Circle touching(IntegerPoint(190, 41), 100);
    EXPECT_EQ(b->overlappingItems(touching, 0).count(via), 1u);
    const geometry::OctagonBox near(95, 0, 300, 300, -300, 300, 95, 600);
    EXPECT_EQ(b->overlappingItems(near, 0).count(via), 1u);
}

TEST(SearchTreeSet, RemovingAnItemNotOnTheBoardDoesNothing) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    b->removeItem(trace);
    const std::vector<LeafKey> before = leafKeys(b->searchTrees().defaultTree());
    b->searchTrees().removeItem(*trace);
    EXPECT_FALSE(trace->isOnBoard());
    EXPECT_EQ(leafKeys(b->searchTrees().defaultTree()), before);
}

TEST(SearchTreeSet, DefaultTreeCannotBeRemoved) {
    geometry::DiagnosticsCapture capture;
    TestBoard b = BoardBuilder().build();
    b->searchTrees().removeTree(0);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(b->searchTrees().trees().size(), 1u);
}

TEST(SearchTreeSet, DroppedTreesLeaveNoEntriesBehind) {
    TestBoard b = BoardBuilder().clearance(200).extraClasses(1).build();
    placeSomeItems(b);
    SearchTreeSet& trees = b->searchTrees();
    trees.treeFor(1);
    trees.treeFor(2);
    trees.removeTree(1);
    ASSERT_EQ(trees.trees().size(), 2u);
    trees.removeCompensatedTreesOnly();
    ASSERT_EQ(trees.trees().size(), 1u);
    // A tree built again (perhaps at the same address) is filled afresh.
    ItemSearchTree& again = trees.treeFor(1);
    for (const BoardItemPtr& item : b->allItems()) {
        EXPECT_TRUE(trees.validate(*item));
        EXPECT_EQ(item->treeShapeCountIn(again), item->treeShapeCount());
    }
}

TEST(SearchTreeSet, CompensatedDefaultTreeGrowsForClassOne) {
    TestBoard b = BoardBuilder().clearance(200).build();
    auto via = b.via({0, 0}, 300, {1});
    SearchTreeSet& trees = b->searchTrees();
    trees.treeFor(1);
    trees.setDefaultTreeCompensated(true);
    EXPECT_TRUE(trees.isDefaultTreeCompensated());
    EXPECT_EQ(trees.trees().size(), 1u);
    EXPECT_EQ(trees.defaultTree().compensatedClass(), 1);
    EXPECT_EQ(via->treeShape(0)->boundingBox(), AxisBox(-400, -400, 400, 400));
    trees.setDefaultTreeCompensated(false);
    EXPECT_EQ(via->treeShape(0)->boundingBox(), AxisBox(-300, -300, 300, 300));
    for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(trees.validate(*item));
}

TEST(SearchTreeSet, ClassChangeRefreshesCompensatedTrees) {
    TestBoard b = BoardBuilder().clearance(200).extraClasses(1).build();
    b->rules().clearanceTable().setAllLayers(2, 1, 600);
    b->rules().clearanceTable().setAllLayers(1, 2, 600);
    auto via = b.via({0, 0}, 300, {1});
    ItemSearchTree& tree = b->searchTrees().treeFor(1);
    EXPECT_EQ(via->treeShapeIn(tree, 0)->boundingBox(), AxisBox(-400, -400, 400, 400));
    via->setClearanceClass(2);
    // 600 against class 1, minus class 1's own half of 200.
    EXPECT_EQ(via->treeShapeIn(tree, 0)->boundingBox(), AxisBox(-800, -800, 800, 800));
    EXPECT_TRUE(b->searchTrees().validate(*via));
    EXPECT_EQ(b->overlappingItems(AxisBox(700, 0, 700, 0), -1).size(), 0u);
    std::vector<geometry::TreeSearchHit> hits;
    tree.hitsAt(AxisBox(700, 0, 700, 0), 0, hits);
    EXPECT_EQ(hits.size(), 1u);
}

// The changed middle of a trace is stored anew; the result equals storing
// the whole trace again, in the plain and in a compensated tree.
TEST(SearchTreeSet, PartialTraceUpdateEqualsFullReinsert) {
    struct Change {
        std::string name;
        std::vector<IntegerPoint> after;
        bool headKept = true; // the first segments stay
    };
    const std::vector<IntegerPoint> before{{0, 0}, {2000, 0}, {4000, 2000}, {6000, 2000}, {8000, 0}, {10000, 0}};
    const std::vector<Change> changes{
        {"middle corner moved", {{0, 0}, {2000, 0}, {4000, 2000}, {6000, 3000}, {8000, 0}, {10000, 0}}},
        {"corner added", {{0, 0}, {2000, 0}, {4000, 2000}, {5000, 2500}, {6000, 2000}, {8000, 0}, {10000, 0}}},
        {"corner dropped", {{0, 0}, {2000, 0}, {4000, 2000}, {8000, 0}, {10000, 0}}},
        {"end moved", {{0, 0}, {2000, 0}, {4000, 2000}, {6000, 2000}, {8000, 0}, {11000, 0}}},
        // The shape indices of the unchanged end shift.
        {"corners added before the start",
         {{-3000, 1000}, {-1000, 0}, {0, 0}, {2000, 0}, {4000, 2000}, {6000, 2000}, {8000, 0}, {10000, 0}},
         false},
        {"first corner dropped", {{0, 0}, {4000, 2000}, {6000, 2000}, {8000, 0}, {10000, 0}}, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TestBoard b = BoardBuilder().clearance(100).build();
        b.via({-5000, 0}, 200, {2});
        auto trace = b.trace(before, 0, 50, {1});
        SearchTreeSet& trees = b->searchTrees();
        ItemSearchTree& compensated = trees.treeFor(1);
        const auto firstLeaf = trace->treeEntries(trees.defaultTree())->front();

        trace->changePolyline(geometry::LineChain::create(std::span<const IntegerPoint>(change.after)));
        EXPECT_TRUE(trees.validate(*trace));
        const std::vector<LeafKey> updatedPlain = leafKeys(trees.defaultTree());
        const std::vector<LeafKey> updatedCompensated = leafKeys(compensated);
        if (change.headKept) EXPECT_EQ(trace->treeEntries(trees.defaultTree())->front(), firstLeaf);

        trees.removeItem(*trace);
        trees.insertItem(*trace);
        EXPECT_EQ(updatedPlain, leafKeys(trees.defaultTree()));
        EXPECT_EQ(updatedCompensated, leafKeys(compensated));
    }
}

TEST(SearchTreeSet, RebuildKeepsEveryItemValid) {
    TestBoard b = BoardBuilder().clearance(100).build();
    placeSomeItems(b);
    SearchTreeSet& trees = b->searchTrees();
    trees.treeFor(1);
    const std::vector<LeafKey> plain = leafKeys(trees.defaultTree());
    trees.rebuildAll();
    EXPECT_EQ(leafKeys(trees.defaultTree()), plain);
    trees.clearCompensatedTrees();
    EXPECT_EQ(trees.trees().size(), 1u);
    for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(trees.validate(*item));
}

// Clearance classes changed on a board with compensated trees: a real via
// whose class is replaced by one of a larger clearance is found at the new
// distance, and after a class below it was removed the tree kept for a
// class number grows its shapes for the class that now has that number.
TEST(SearchTreeSet, ClearanceClassChangesReachTheCompensatedTrees) {
    // 2000 units between the via's pad and the probe: beyond the clearance
    // of 100 to classes 1 and 2 (and beyond what a stale tree would reach
    // with the new class's own compensation), within the 3000 to class 3.
    const AxisBox probe(2200, -10, 2220, 10);
    const auto build = [] {
        TestBoard b = BoardBuilder().clearance(100).extraClasses(2).build();
        ClearanceTable& table = b->rules().clearanceTable();
        for (int other = 1; other < table.classCount(); ++other)
            for (int layer = 0; layer < b->layerCount(); ++layer) {
                table.setValue(3, other, layer, 3000);
                table.setValue(other, 3, layer, 3000);
            }
        return b;
    };
    const auto finds = [&](TestBoard& b, int treeClass, int probeClass, const BoardItemPtr& item) {
        ItemSearchTree& tree = b->searchTrees().treeFor(treeClass);
        return tree.overlappingItems(probe, 0, {}, probeClass).contains(item);
    };

    {
        SCOPED_TRACE("replaced by a larger class");
        TestBoard b = build();
        const ViaPtr via = b.via({0, 0}, 200, {1}, 0, -1, LockLevel::NOT_LOCKED, 2);
        ASSERT_FALSE(finds(b, 1, 1, via));
        b->replaceClearanceClass(2, 3);
        EXPECT_EQ(via->getClearanceClass(), 3);
        EXPECT_TRUE(finds(b, 1, 1, via));
        for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(b->searchTrees().validate(*item));
    }
    {
        SCOPED_TRACE("a lower class removed");
        TestBoard b = build();
        const ViaPtr via = b.via({0, 0}, 200, {1});
        // Class 2 asks for 100 against the via: the tree kept for class 2
        // does not reach the probe.
        ASSERT_FALSE(finds(b, 2, 2, via));
        ASSERT_TRUE(b->removeClearanceClass(2));
        // The former class 3 is class 2 now, with its clearance of 3000.
        EXPECT_EQ(b->rules().clearanceTable().getValue(2, 1, 0), 3000);
        EXPECT_TRUE(finds(b, 2, 2, via));
        for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(b->searchTrees().validate(*item));
    }
}

} // namespace
} // namespace marrowick::board
