/*
 * Tests single board items: their ids, nets, clearance class, movement, cached tree shapes and the
 * walks over their contacts. The items come from boards made by the builder, apart from a few
 * built directly to give them a fixed id or no board. A setter on an item has to carry its change
 * on to the board's net lookup, search trees and undo state, so the tests change an item and then
 * ask the board. The later tests share a fixture with a chain of pins, traces and a via, and vary
 * where a walk along it may stop.
 */
#include "router/board/BoardContainer.h"
#include "router/board/ClearanceTable.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <set>

using namespace marrowick::board;
using marrowick::board::testing::BoardBuilder;
using marrowick::board::testing::TestBoard;
using marrowick::geometry::AxisBox;
using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::IntegerPoint;
using marrowick::geometry::IntegerVector;
using marrowick::geometry::TreeSearchHit;

namespace {

// Keeps the item's own order of nets, which matters where replacing one net of several is checked.
std::vector<int> netsOf(const BoardItem& item) { return {item.nets().begin(), item.nets().end()}; }

// The board items that the default tree finds at the point on the layer.
ItemSet itemsAt(const TestBoard& b, IntegerPoint point, int layer) {
    // A box with both corners at the point turns the area query into a point query.
    return b->overlappingItems(AxisBox(point, point), layer);
}

bool contains(const ItemSet& set, const BoardItemPtr& item) { return set.contains(item); }

TEST(BoardItemTest, IdsComeFromTheBoardUnlessGiven) {
    TestBoard b = BoardBuilder().build();
    // Read after the build, since the outline and other setup may already have used ids. The
    // expectations below count on from here.
    const int last = b->designContext().idSource().lastId();
    auto fresh = b->createKeepout(std::make_shared<const AxisBox>(0, 0, 10, 10), 0, 1, LockLevel::NOT_LOCKED);
    EXPECT_EQ(fresh->getId(), last + 1);
    // An explicit id is taken as it is and uses up none of the board's numbers: the next fresh id
    // is last + 2 and not last + 3.
    KeepoutArea given(nullptr, 0, {}, 0, false, 1, 17, 0, "", LockLevel::NOT_LOCKED, &b.board());
    EXPECT_EQ(given.getId(), 17);
    // A copy with id 0 takes a fresh id; a clone keeps it.
    EXPECT_EQ(fresh->copy(0)->getId(), last + 2);
    EXPECT_EQ(fresh->clone()->getId(), fresh->getId());
    EXPECT_TRUE(fresh->isOnBoard());
    // A clone shares the id of its original but not its place on the board.
    EXPECT_FALSE(fresh->clone()->isOnBoard());
}

TEST(BoardItemTest, AssignNetCases) {
    TestBoard b = BoardBuilder().nets(3).build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    DiagnosticsCapture capture;
    // Net 0 and the number just above the maximum mark the two ends of the valid range. Both calls
    // leave the trace on net 1.
    trace->assignNet(0);
    trace->assignNet(BoardItem::MAX_NET + 1);
    EXPECT_EQ(capture.count(), 0u) << "numbers outside the net range are ignored silently";
    // A valid number in itself, but the table holds only 3 nets. This call prints a diagnostic
    // and, like the two before it, changes nothing.
    trace->assignNet(4);
    EXPECT_EQ(capture.count(), 1u) << "a net beyond the net table warns";
    EXPECT_EQ(netsOf(*trace), std::vector<int>{1});

    // Taken before the change, so that the assignment has an undo level to save the old net into.
    b->newSnapshot();
    trace->assignNet(2);
    EXPECT_EQ(netsOf(*trace), std::vector<int>{2});
    // The net index follows the change.
    EXPECT_TRUE(std::ranges::count(b->itemsOfNet(2), trace));
    EXPECT_FALSE(std::ranges::count(b->itemsOfNet(1), trace));
    // It was saved for undo first.
    ASSERT_TRUE(b->undo(nullptr));
    // Fetched again by id, as undo may have put another object in place of the one the test holds.
    auto restored = b->getItemById(trace->getId());
    ASSERT_TRUE(restored);
    EXPECT_EQ(netsOf(*restored), std::vector<int>{1});

    auto pin = b.pin({5000, 5000}, 100, {1, 2});
    capture.clear();
    pin->assignNet(3);
    EXPECT_EQ(capture.count(), 1u) << "an item with several nets warns";
    // Despite the diagnostic the change is made: the first net is replaced and the second stays,
    // so {1, 2} becomes {3, 2}.
    EXPECT_EQ(netsOf(*pin), (std::vector<int>{3, 2}));
}

TEST(BoardItemTest, ClearanceClassChangeReachesCompensatedTrees) {
    TestBoard b = BoardBuilder().clearance(100).extraClasses(1).build();
    ClearanceTable& table = b->rules().clearanceTable();
    // Sets the clearance between classes 1 and 2 in both directions, as each order of the pair has
    // its own entry, and then that of class 2 to itself.
    table.setAllLayers(1, 2, 400);
    table.setAllLayers(2, 1, 400);
    table.setAllLayers(2, 2, 400);
    auto via = b.via({0, 0}, 100, {1});
    // A compensated tree for class 1 next to the plain default tree.
    ItemSearchTree& tree = b->searchTrees().treeFor(1);
    auto hitAt = [&](IntegerPoint p) {
        std::vector<TreeSearchHit> hits;
        tree.collectHits(AxisBox(p, p), 0, {}, hits);
        return !hits.empty();
    };
    // Grown by 100 - 50 = 50 for class 1.
    EXPECT_TRUE(hitAt({140, 0}));
    // The via's radius of 100 plus 50 reaches x = 150, so 140 is a hit and 300 is not. With class
    // 2 the reach becomes 100 + 350 = 450, and 300 is covered.
    EXPECT_FALSE(hitAt({300, 0}));
    via->setClearanceClass(2);
    EXPECT_EQ(via->getClearanceClass(), 2);
    // Grown by 400 - 50 = 350 for class 2: the tree must have new leaves.
    EXPECT_TRUE(hitAt({300, 0}));
    EXPECT_TRUE(b->searchTrees().validate(*via));

    DiagnosticsCapture capture;
    // The table holds classes 0 to 2, so 3 and -1 lie just outside it at either end. Each prints a
    // diagnostic and the via keeps class 2.
    via->setClearanceClass(3);
    via->setClearanceClass(-1);
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_EQ(via->getClearanceClass(), 2);
    // The raw setter applies the same range check, so it is no way round it.
    via->setClearanceClassRaw(5);
    EXPECT_EQ(capture.count(), 3u);
    EXPECT_EQ(via->getClearanceClass(), 2);
}

TEST(BoardItemTest, TranslateByKeepsTreesStoreAndUndoInStep) {
    TestBoard b = BoardBuilder().build();
    auto keepout = b.keepout(AxisBox(0, 0, 100, 100), 0);
    b->newSnapshot();
    // The trees must lose the leaf at the old place and gain one at the new. The two point queries
    // below check both halves, and the ones after undo check them the other way round.
    keepout->translateBy(IntegerVector(1000, 0));
    EXPECT_EQ(keepout->boundingBox(), AxisBox(1000, 0, 1100, 100));
    EXPECT_TRUE(contains(itemsAt(b, {1050, 50}, 0), keepout));
    EXPECT_FALSE(contains(itemsAt(b, {50, 50}, 0), keepout));
    ASSERT_TRUE(b->undo(nullptr));
    auto restored = b->getItemById(keepout->getId());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->boundingBox(), AxisBox(0, 0, 100, 100));
    EXPECT_TRUE(contains(itemsAt(b, {50, 50}, 0), restored));
    EXPECT_TRUE(itemsAt(b, {1050, 50}, 0).empty());
}

TEST(BoardItemTest, UndeletableItems) {
    TestBoard b = BoardBuilder().layers({"top", "-gnd", "bottom"}).build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
    auto pin = b.pin({5000, 0}, 100, {1});
    // Same box and net as the next area, but on the plane layer. The layer alone makes this one
    // undeletable.
    auto plane = b.copperArea(AxisBox(-1000, -1000, 1000, 1000), 1, {1});
    auto fill = b.copperArea(AxisBox(-1000, -1000, 1000, 1000), 2, {1});
    EXPECT_FALSE(trace->isUndeletable());
    EXPECT_TRUE(pin->isUndeletable()) << "a component's item";
    EXPECT_TRUE(plane->isUndeletable()) << "copper on a plane layer";
    EXPECT_FALSE(fill->isUndeletable());
    // Locking changes the answer for the same trace, so the result follows the current state and
    // is not fixed at creation.
    trace->setLockLevel(LockLevel::USER_LOCKED);
    EXPECT_TRUE(trace->isUndeletable());
    ASSERT_TRUE(pin->getComponent());
    EXPECT_EQ(pin->getComponent()->no(), pin->getComponentNo());
    EXPECT_FALSE(trace->getComponent());
    EXPECT_EQ(b->getBoundary()->getLockLevel(), LockLevel::SYSTEM_LOCKED);
    // Releasing lifts no system lock: the outline stays locked.
    b->getBoundary()->releaseLock();
    EXPECT_EQ(b->getBoundary()->getLockLevel(), LockLevel::SYSTEM_LOCKED);
}

TEST(BoardItemTest, TreeShapesNeedABoard) {
    KeepoutArea loose(std::make_shared<const AxisBox>(0, 0, 10, 10), 0, {}, 0, false, 1, 5, 0, "",
                      LockLevel::NOT_LOCKED, nullptr);
    DiagnosticsCapture capture;
    // Without a board there is no tree to shape the item for. The call returns null with one
    // diagnostic.
    EXPECT_EQ(loose.treeShape(0), nullptr);
    EXPECT_EQ(capture.count(), 1u);
    // Violation queries on an item without a board return an empty result and print nothing, which
    // is why the count is still 1 before the next step.
    EXPECT_EQ(loose.clearanceViolations().size(), 0u);
    EXPECT_EQ(loose.violationCount(), 0);
    TestBoard b = BoardBuilder().build();
    loose.putTreeShapes(b->searchTrees().defaultTree(), {});
    EXPECT_EQ(capture.count(), 2u) << "no cache to put shapes into";
    EXPECT_FALSE(loose.treeEntries(b->searchTrees().defaultTree()));
}

TEST(BoardItemTest, CachedShapesAndValidation) {
    TestBoard b = BoardBuilder().build();
    auto keepout = b.keepout(AxisBox(0, 0, 100, 100), 0);
    ItemSearchTree& tree = b->searchTrees().defaultTree();
    ASSERT_EQ(keepout->treeShapeCountIn(tree), 1);
    const auto first = keepout->treeShapeIn(tree, 0);
    // The same pointer comes back, so the second call reads the cache and does not compute an
    // equal shape again.
    EXPECT_EQ(keepout->treeShapeIn(tree, 0), first) << "computed once";
    {
        DiagnosticsCapture capture;
        // The item has one shape in this tree, so index 1 is the first one out of range: null and
        // one diagnostic.
        EXPECT_EQ(keepout->treeShapeIn(tree, 1), nullptr);
        EXPECT_EQ(capture.count(), 1u);
    }
    ASSERT_TRUE(keepout->treeEntries(tree));
    EXPECT_EQ(keepout->treeEntries(tree)->size(), 1u);
    // Drops the computed shapes but not the record of the item's leaves in the tree. Losing that
    // record would leave no way to find the leaves for removal.
    keepout->clearCaches();
    EXPECT_EQ(keepout->treeEntries(tree)->size(), 1u) << "the leaves stay";
    ASSERT_TRUE(keepout->treeShapeIn(tree, 0)) << "the shapes are computed again";
    EXPECT_EQ(keepout->treeShapeIn(tree, 0)->boundingBox(), first->boundingBox());
    EXPECT_TRUE(keepout->validate());
    // Drops the record for this one tree, after which the item has no entries there.
    keepout->forgetTree(tree);
    EXPECT_FALSE(keepout->treeEntries(tree));
}

// A chain pin - trace - trace - via - trace - pin on two layers. The traces
// are too long for fanout stubs (400 half widths).
struct ChainBoard : ::testing::Test {
    // Declared first because members are initialized in order and all the others are created on
    // this board. Each test gets a fresh chain.
    TestBoard b = BoardBuilder().layers(2).nets(3).build();
    ComponentPinPtr start = b.pin({0, 0}, 100, {1});
    // With half width 2 the limit for a stub is 400 * 2 = 800, and each trace is 1000 long.
    PathTracePtr t1 = b.trace({{0, 0}, {1000, 0}}, 0, 2, {1});
    PathTracePtr t2 = b.trace({{1000, 0}, {2000, 0}}, 0, 2, {1});
    ViaPtr via = b.via({2000, 0}, 100, {1});
    PathTracePtr t3 = b.trace({{2000, 0}, {3000, 0}}, 1, 2, {1});
    ComponentPinPtr end = b.pin({3000, 0}, 100, {1}, 1, 1);
};

TEST_F(ChainBoard, ConnectedItemsAndReaches) {
    const ItemSet all{start, t1, t2, via, t3, end};
    // Any member may be the starting point: the walk covers both directions, crosses the via to
    // layer 1 and includes the pins at the ends.
    EXPECT_EQ(t2->connectedItems(1), all);
    EXPECT_EQ(t2->connectedItemsOfNet(-1), all);
    EXPECT_TRUE(t2->connectedItems(2).empty()) << "the trace does not carry net 2";
    EXPECT_EQ(t1->normalContacts(), (ItemSet{start, t2}));
    EXPECT_TRUE(t1->hasContacts());
    EXPECT_EQ(via->contacts(1, false), (ItemSet{t2, t3}));
    ItemSet visited;
    EXPECT_TRUE(t1->reaches(visited, *end, nullptr, false));
    // The walk records what it has seen in this set and skips it later, so a new search needs an
    // empty one.
    visited.clear();
    EXPECT_FALSE(t1->reaches(visited, *t1, t1.get(), false)) << "a chain closes no loop";
    auto loose = b.pin({9000, 0}, 100, {1});
    // The new pin has the same net but touches nothing, so it alone is missing from the connected
    // group.
    EXPECT_EQ(t2->unconnectedNetItems(1), (ItemSet{loose}));
    EXPECT_EQ(t2->unconnectedItemsOfNet(-1), (ItemSet{loose}));
}

TEST_F(ChainBoard, ConnectedSetFollowsTheScope) {
    // Pins are not pushable: the walk stops at them.
    EXPECT_EQ(t1->connectedSet(), (ItemSet{t1, t2, via, t3}));
    // The via itself is left out as well: the walk ends before it and not on it.
    EXPECT_EQ(t1->connectedSet(ConnectionScope::STOP_AT_VIAS), (ItemSet{t1, t2}));
    EXPECT_EQ(t3->connectedSet(ConnectionScope::STOP_AT_VIAS), (ItemSet{t3}));
    // The via is no fanout via: no single-layer pin on it, no stub to one.
    EXPECT_FALSE(via->isFanoutVia(nullptr));
    EXPECT_EQ(t1->connectedSet(ConnectionScope::STOP_AT_FANOUT_VIAS), (ItemSet{t1, t2, via, t3}));
}

TEST_F(ChainBoard, ConnectedSetStopsAtABranch) {
    // Three traces now meet at (1000, 0), so the way on from there is no longer unique.
    auto branch = b.trace({{1000, 0}, {1000, 1000}}, 0, 2, {1});
    EXPECT_EQ(t1->connectedSet(), (ItemSet{t1})) << "the end at the branch is not followed";
    // Coming from the other side, the walk takes in t2 but stops at its far end, where the branch
    // is.
    EXPECT_EQ(t3->connectedSet(ConnectionScope::THROUGH_VIAS), (ItemSet{t3, via, t2}));
    EXPECT_EQ(branch->connectedSet(), (ItemSet{branch}));
}

TEST(BoardItemTest, ConnectedSetEndsOnARing) {
    TestBoard b = BoardBuilder().nets(1).build();
    auto a = b.trace({{0, 0}, {1000, 0}}, 0, 20, {1});
    auto c = b.trace({{1000, 0}, {1000, 1000}}, 0, 20, {1});
    auto d = b.trace({{1000, 1000}, {0, 1000}}, 0, 20, {1});
    auto e = b.trace({{0, 1000}, {0, 0}}, 0, 20, {1});
    // Each corner joins exactly two traces, so no branch stops the walk. It ends once it meets
    // traces it has already collected.
    EXPECT_EQ(a->connectedSet(), (ItemSet{a, c, d, e}));
    ItemSet visited;
    EXPECT_TRUE(a->reaches(visited, *a, a.get(), false)) << "a ring reaches itself";
}

TEST(BoardItemTest, FanoutVias) {
    TestBoard b = BoardBuilder().nets(2).build();
    // A via directly on a single-layer pin without other contacts.
    auto pin = b.pin({0, 0}, 100, {1});
    auto onPin = b.via({0, 0}, 100, {1});
    EXPECT_TRUE(onPin->isFanoutVia(nullptr));
    // The start itself is a pin, which this walk does not accept, so the result is empty and does
    // not even contain the pin.
    EXPECT_EQ(pin->connectedSet(ConnectionScope::STOP_AT_FANOUT_VIAS), ItemSet{});

    // A via reached from a pin by a stub: shorter than 400 half widths is a
    // fanout, exactly 400 half widths is not.
    const struct {
        int length;
        bool fanout;
    } cases[] = {{399, true}, {400, false}};
    // Starts well away from the first via, and the step of 5000 at the end of the loop keeps the
    // two cases from touching each other.
    int x = 100000 / 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        auto far = b.pin({x, 0}, 50, {2});
        // Half width 1 makes the limit exactly 400 units, so the lengths 399 and 400 test both
        // sides of a strict comparison.
        auto stub = b.trace({{x, 0}, {x + c.length, 0}}, 0, 1, {2});
        auto via = b.via({x + c.length, 0}, 50, {2});
        EXPECT_EQ(via->isFanoutVia(nullptr), c.fanout);
        // Excluded stubs do not count.
        const ItemSet excluded{stub};
        // With its stub excluded, even the via of the 399 case has no pin left to count as its
        // source.
        EXPECT_FALSE(via->isFanoutVia(&excluded));
        x += 5000;
    }
}

TEST(BoardItemTest, OverlappingNetItems) {
    TestBoard b = BoardBuilder().nets(2).build();
    auto via = b.via({0, 0}, 100, {1});
    // Centres 150 apart with radii of 100 each overlap by 50, without either centre lying on the
    // other via.
    auto sameNet = b.via({150, 0}, 100, {1});
    auto otherNet = b.via({-150, 0}, 100, {2});
    auto trace = b.trace({{0, 0}, {0, 1000}}, 1, 20, {1});
    EXPECT_EQ(via->overlappingNetItems(), (ItemSet{sameNet, trace}));
    // The trace lies on layer 1 only, so on layer 0 just the other via is left.
    EXPECT_EQ(via->overlappingNetItemsOnLayer(0), (ItemSet{sameNet}));
    EXPECT_TRUE(via->hasOverlappingNetItemsOnLayer(1));
    // It overlaps the first via as well, but the nets differ, and only items that share a net
    // count here.
    EXPECT_FALSE(otherNet->hasOverlappingNetItems());
    auto keepout = b.keepout(AxisBox(-500, -500, 500, 500), 0);
    EXPECT_FALSE(keepout->hasOverlappingNetItems()) << "a keepout is no net member";
}

} // namespace
