/*
 * Checks the board container end to end: insertion, lookup, connectivity, placement checks,
 * snapshots with undo and redo, drawing and shared reading. Each test builds its own board through
 * the builder, changes it through the builder's helpers or the container's methods, and then
 * compares what the item store, the net lookups, the search trees, the observer and the captured
 * diagnostics report. Many tests end by asking the board whether its indexes still agree with its
 * store, since one change has to reach all of them. Where a diagnostic is expected, the capture
 * object is created before the call that prints it.
 */
#include "router/board/BoardBoundary.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/CopperArea.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::IntegerPoint;
using testing::BoardBuilder;
using testing::TestBoard;

// Counts what the board tells its observer.
class CountingObserver final : public BoardObserver {
public:
    // The switch only records its state. The three notify methods below count whether or not the
    // flag is set, so the totals show exactly what the board sent.
    void activate() override { active = true; }
    void deactivate() override { active = false; }
    bool isActive() const override { return active; }
    void notifyChanged(const BoardItem&) override { ++changed; }
    void notifyDeleted(const BoardItem&) override { ++deleted; }
    void notifyNew(const BoardItem&) override { ++created; }

    // The fields are public so that a test can read a total at any moment and compare it with a
    // later one.
    bool active = false;
    int changed = 0;
    int deleted = 0;
    int created = 0;
};

// Keeps the order of the list, so that comparing the result with a vector checks the order of a
// query as well as its content.
std::vector<int> ids(const ItemList& items) {
    std::vector<int> result;
    for (const BoardItemPtr& item : items) result.push_back(item->getId());
    return result;
}

// Copies the set into a list in the set's own order and reuses the overload above. Tests rely on
// that order: a group holding an older and a newer trace comes out with the newer, higher id
// first.
std::vector<int> ids(const ItemSet& items) { return ids(ItemList(items.begin(), items.end())); }

// Taking a vector lets callers write corners as a brace list, and gives the span something to view
// for the length of the call.
geometry::LineChainPtr chain(std::vector<IntegerPoint> points) {
    return geometry::LineChain::create(std::span<const IntegerPoint>(points));
}

TEST(BoardContainer, FreshBoardHoldsOnlyItsOutline) {
    TestBoard b = BoardBuilder().build();
    // The assertion is fatal because the next line takes the front of the item list, which has to
    // exist.
    ASSERT_EQ(b->itemCount(), 1);
    const BoardItemPtr only = b->allItems().front();
    EXPECT_EQ(only, b->getBoundary());
    EXPECT_EQ(only->getLockLevel(), LockLevel::SYSTEM_LOCKED);
    EXPECT_EQ(b->getBoundingBox(), AxisBox::EMPTY);
    EXPECT_EQ(b->getValue1000(), 1000);
    EXPECT_EQ(b->getValue10000(), 10000);
    // The net table must point back at this very board object, so addresses are compared and not
    // contents.
    EXPECT_EQ(b->rules().netTable().board(), &b.board());
    EXPECT_TRUE(b->indexesAgreeWithStore());
}

// The consistency check sees search trees that stray from the item store:
// a leaf of an item the store does not hold, an item missing from the
// trees, a leaf that keeps an earlier shape of its item (in the default and
// in a compensated tree).
TEST(BoardContainer, IndexCheckSeesTreesThatStrayFromTheStore) {
    // Each case damages the board in one way. The lambdas capture nothing, which is what lets them
    // convert to the plain function pointer stored here.
    struct Case {
        const char* name;
        // Returns an item that only the trees hold.
        BoardItemPtr (*stray)(TestBoard& b, const PathTracePtr& trace);
    };
    const Case cases[] = {
        {"leaf of an item outside the store",
         [](TestBoard& b, const PathTracePtr&) -> BoardItemPtr {
             const std::vector<int> nets{2};
             auto loose = std::make_shared<PathTrace>(chain({{0, 900}, {1000, 900}}), 0, 10, nets, 0, 0, 0,
                                                      LockLevel::NOT_LOCKED, &b.board());
             // Goes straight to the trees and skips the board's own insertItem, so the store never
             // learns of the trace.
             b->searchTrees().insertItem(*loose);
             return loose;
         }},
        {"item out of the trees",
         [](TestBoard& b, const PathTracePtr& trace) -> BoardItemPtr {
             // The reverse situation: the store still lists the trace, but no tree holds a leaf
             // for it.
             b->searchTrees().removeItem(*trace);
             return nullptr;
         }},
        {"leaf of an earlier shape",
         [](TestBoard&, const PathTracePtr& trace) -> BoardItemPtr {
             // moveBy changes the centre line alone and leaves the trees with leaves at y = 0
             // while the trace lies at y = 300. translateBy, in contrast, keeps the trees in step.
             trace->moveBy({0, 300});
             return nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardItemPtr held; // outlives the board, whose trees point to it
        TestBoard b = BoardBuilder().clearance(50).extraClasses(1).build();
        const PathTracePtr trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
        // Asking for class 1 creates a second, compensated tree before the damage is done, so the
        // check has more than the default tree to compare.
        b->searchTrees().treeFor(1);
        // The board must be consistent up to here. Otherwise the expected failure below could come
        // from the setup and would prove nothing about the case.
        ASSERT_TRUE(b->indexesAgreeWithStore());
        held = c.stray(b, trace);
        EXPECT_FALSE(b->indexesAgreeWithStore());
    }
}

TEST(BoardContainer, ClassOutsideTheTableBecomesClassZero) {
    geometry::DiagnosticsCapture capture;
    TestBoard b = BoardBuilder().build();
    const std::vector<int> nets{1};
    // The trace is built by hand so that it can carry clearance class -1, the argument right after
    // the nets.
    auto trace = std::make_shared<PathTrace>(chain({{0, 0}, {100, 0}}), 0, 10, nets, -1, 0, 0, LockLevel::NOT_LOCKED,
                                             &b.board());
    b->insertItem(trace);
    // Insertion does not refuse the trace: it sets the class to 0, puts the item on the board and
    // prints one diagnostic.
    EXPECT_EQ(trace->getClearanceClass(), 0);
    EXPECT_TRUE(trace->isOnBoard());
    EXPECT_EQ(capture.count(), 1u);
}

TEST(BoardContainer, UndoAtLevelZeroChangesNothing) {
    auto observer = std::make_shared<CountingObserver>();
    TestBoard b = BoardBuilder().observer(observer).build();
    b.trace({{0, 0}, {100, 0}}, 0, 10, {1});
    // Building the board and adding the trace already notify the observer, so the total is noted
    // here and only a later change would count against undo or redo.
    const int created = observer->created;
    std::set<int> nets;
    // No snapshot was taken, so there is no level to go back to. Both calls return false and leave
    // the net set, the observer totals and the two items (outline and trace) as they were.
    EXPECT_FALSE(b->undo(&nets));
    EXPECT_FALSE(b->redo(&nets));
    EXPECT_TRUE(nets.empty());
    EXPECT_EQ(observer->created, created);
    EXPECT_EQ(observer->deleted, 0);
    EXPECT_EQ(b->itemCount(), 2);
}

TEST(BoardContainer, UndoAndRedoKeepTreesIndexesAndObserverInStep) {
    auto observer = std::make_shared<CountingObserver>();
    TestBoard b = BoardBuilder().observer(observer).build();
    auto kept = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    // The snapshot lies between the two traces: undo has to bring back the first, removed after
    // it, and take away the second, added after it.
    b->newSnapshot();
    auto added = b.trace({{0, 500}, {1000, 500}}, 0, 10, {2});
    b->removeItem(kept);
    // The test lets go of its own handle and from here on finds the trace through the net lookup,
    // as any other user of the board would.
    kept = nullptr;

    std::set<int> nets;
    ASSERT_TRUE(b->undo(&nets));
    // Both nets are reported because both changed: net 1 regained its trace and net 2 lost one.
    EXPECT_EQ(nets, (std::set<int>{1, 2}));
    EXPECT_FALSE(added->isOnBoard());
    EXPECT_EQ(b->itemsOfNet(2).size(), 0u);
    ASSERT_EQ(b->itemsOfNet(1).size(), 1u);
    EXPECT_TRUE(b->itemsOfNet(1).front()->isOnBoard());
    // The box has equal corners and therefore asks the tree for a single point, (500, 0), on the
    // centre line of the restored trace.
    EXPECT_EQ(b->overlappingItems(AxisBox(500, 0, 500, 0), 0).size(), 1u);
    EXPECT_TRUE(b->indexesAgreeWithStore());

    // Emptied so that the next comparison sees only the nets that redo reports.
    nets.clear();
    ASSERT_TRUE(b->redo(&nets));
    EXPECT_EQ(nets, (std::set<int>{1, 2}));
    EXPECT_TRUE(added->isOnBoard());
    EXPECT_EQ(b->itemsOfNet(1).size(), 0u);
    EXPECT_EQ(b->overlappingItems(AxisBox(500, 0, 500, 0), 0).size(), 0u);
    EXPECT_EQ(b->overlappingItems(AxisBox(500, 500, 500, 500), 0).size(), 1u);
    EXPECT_TRUE(b->indexesAgreeWithStore());
    // Three deletions: the explicit removal, the second trace on undo and the first trace on redo.
    EXPECT_EQ(observer->deleted, 3);
    // Five creations: the outline during the build, the two traces, the first trace again on undo
    // and the second again on redo.
    EXPECT_EQ(observer->created, 5);
}

TEST(BoardContainer, UndoRestoresChangedNets) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b->newSnapshot();
    // Changing the net after the snapshot must save the old state first, or undo would have
    // nothing to restore. The net lookup has to follow at once, which the next two lines check.
    trace->assignNet(3);
    EXPECT_EQ(ids(b->itemsOfNet(3)), std::vector<int>{trace->getId()});
    EXPECT_TRUE(b->itemsOfNet(1).empty());
    std::set<int> nets;
    ASSERT_TRUE(b->undo(&nets));
    // Undo reports the net the trace leaves (3) and the one it returns to (1), so a caller can
    // refresh both.
    EXPECT_TRUE(nets.contains(3));
    EXPECT_TRUE(nets.contains(1));
    EXPECT_TRUE(b->itemsOfNet(3).empty());
    ASSERT_EQ(b->itemsOfNet(1).size(), 1u);
    // Compared by id and not by pointer, so the test holds even if undo puts another object with
    // the same id in place.
    EXPECT_EQ(b->itemsOfNet(1).front()->getId(), trace->getId());
    EXPECT_TRUE(b->indexesAgreeWithStore());
}

TEST(BoardContainer, MergedSnapshotsUndoComponentsTogether) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({0, 0}, 100, {1});
    const int component = pin->getComponentNo();
    b->newSnapshot();
    b->components().moveBy(component, {100, 0});
    b->newSnapshot();
    b->components().moveBy(component, {100, 0});
    // Dropping the newer snapshot merges the two steps, so both moves now belong to the first one.
    ASSERT_TRUE(b->popSnapshot());
    // A single undo takes the component from x = 200 back to 0, and the second undo finds no level
    // left. Passing null is allowed when the caller does not need the changed nets.
    ASSERT_TRUE(b->undo(nullptr));
    EXPECT_EQ(*b->components().get(component)->getLocation(), IntegerPoint(0, 0));
    EXPECT_FALSE(b->undo(nullptr));
    ASSERT_TRUE(b->redo(nullptr));
    // Redo replays the merged step as a whole: 100 + 100 = 200, with no stop at 100.
    EXPECT_EQ(*b->components().get(component)->getLocation(), IntegerPoint(200, 0));
}

TEST(BoardContainer, LookupsByIdComponentAndPin) {
    TestBoard b = BoardBuilder().build();
    // The two pins differ in their layers: the first lies on layer 0 alone, the second spans 0 to
    // 1. That difference decides the surface pin check further down.
    auto pins = b.component({0, 0}, {{{0, 0}, 100, 0, 0, {1}}, {{1000, 0}, 100, 0, 1, {2}}});
    auto via = b.via({5000, 0}, 100, {1});
    EXPECT_EQ(b->getItemById(via->getId()), via);
    EXPECT_EQ(b->getItemById(99999), nullptr);
    const int component = pins[0]->getComponentNo();
    EXPECT_EQ(b->itemsOfComponent(component).size(), 2u);
    EXPECT_EQ(b->pinsOfComponent(component).size(), 2u);
    // Pin numbers within a component start at 0, so 1 finds the second pin and 2, one past the
    // last, finds nothing.
    EXPECT_EQ(b->findPin(component, 1), pins[1]);
    EXPECT_EQ(b->findPin(component, 2), nullptr);
    EXPECT_EQ(b->allPins().size(), 2u);
    const std::vector<ComponentPinPtr> surface = b->surfacePins();
    ASSERT_EQ(surface.size(), 1u);
    EXPECT_EQ(surface.front(), pins[0]);
    EXPECT_EQ(b->allVias().size(), 1u);
}

TEST(BoardContainer, NetQueriesUseTheIndex) {
    TestBoard b = BoardBuilder().build();
    auto first = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto via = b.via({1000, 0}, 100, {1});
    auto second = b.trace({{1000, 0}, {1000, 3000}}, 1, 10, {1});
    // The only locked item of net 1, and so the only one expected among the net's fixed members.
    auto locked = b.via({-1000, 0}, 100, {1}, 0, -1, LockLevel::USER_LOCKED);
    b.trace({{0, 100}, {1000, 100}}, 0, 10, {2});
    // Highest id first.
    EXPECT_EQ(ids(b->itemsOfNet(1)),
              (std::vector<int>{locked->getId(), second->getId(), via->getId(), first->getId()}));
    EXPECT_EQ(b->countItemsOfNet(1), 4);
    EXPECT_EQ(b->viaCountOfNet(1), 2);
    // The two traces of net 1 measure 1000 and 3000. The vias add no length, and the trace of net
    // 2 counts only in the board total of 5000.
    EXPECT_DOUBLE_EQ(b->traceLengthOfNet(1), 4000.0);
    EXPECT_DOUBLE_EQ(b->totalTraceLength(), 5000.0);
    EXPECT_EQ(ids(b->fixedMembersOfNet(1)), std::vector<int>{locked->getId()});
    EXPECT_EQ(b->rules().netTable().getNet(1)->items().size(), 4u);
    EXPECT_TRUE(b->itemsOfNet(0).empty());
}

TEST(BoardContainer, ConnectedGroupsOfANet) {
    TestBoard b = BoardBuilder().build();
    auto a1 = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto a2 = b.trace({{1000, 0}, {2000, 0}, {2000, 1000}}, 0, 10, {1});
    auto lone = b.trace({{0, 5000}, {1000, 5000}}, 0, 10, {1});
    const std::vector<ItemSet> groups = b->connectedGroupsOfNet(1);
    ASSERT_EQ(groups.size(), 2u);
    // The lone trace was made last and has the highest id, so its group comes first although it
    // holds a single item.
    EXPECT_EQ(ids(groups[0]), std::vector<int>{lone->getId()});
    EXPECT_EQ(ids(groups[1]), (std::vector<int>{a2->getId(), a1->getId()}));
    // Net numbers that belong to no net give an empty result, not a group of items without nets.
    EXPECT_TRUE(b->connectedGroupsOfNet(0).empty());
    EXPECT_TRUE(b->connectedGroupsOfNet(-1).empty());
}

// The pins in a plane of their net form one group with it, whether the
// plane was made before or after them (groups start at the highest id).
TEST(BoardContainer, ConnectedGroupsOfANetWithAPlane) {
    for (const bool planeFirst : {true, false}) {
        SCOPED_TRACE(planeFirst ? "plane made first" : "plane made last");
        TestBoard b = BoardBuilder().layers(2).nets(1).build();
        const AxisBox planeBox(0, 0, 20000, 20000);
        std::shared_ptr<CopperArea> plane;
        if (planeFirst) plane = b.copperArea(planeBox, 1, {1}, false);
        // These pins span layers 0 and 1 and lie inside the plane's box, so each meets the plane
        // on layer 1 although no trace joins them.
        const std::vector<BoardItemPtr> inPlane = {b.pin({2000, 2000}, 500, {1}, 0, 1),
                                                   b.pin({10000, 10000}, 500, {1}, 0, 1),
                                                   b.pin({18000, 2000}, 500, {1}, 0, 1)};
        // On the right layers, but x = 30000 lies beyond the plane's edge at 20000.
        auto outside = b.pin({30000, 2000}, 500, {1}, 0, 1);
        // Inside the plane's box when seen from above, but on layer 0 only, while the plane is on
        // layer 1. Position alone must not count as a connection.
        auto surface = b.pin({10000, 2000}, 500, {1}, 0, 0);
        if (!planeFirst) plane = b.copperArea(planeBox, 1, {1}, false);
        const std::vector<ItemSet> groups = b->connectedGroupsOfNet(1);
        ASSERT_EQ(groups.size(), 3u);
        const ItemSet joined{plane, inPlane[0], inPlane[1], inPlane[2]};
        // Groups are looked up by content because their order follows the ids, and those change
        // with the moment at which the plane is made.
        EXPECT_EQ(std::count(groups.begin(), groups.end(), joined), 1);
        EXPECT_EQ(std::count(groups.begin(), groups.end(), ItemSet{outside}), 1);
        EXPECT_EQ(std::count(groups.begin(), groups.end(), ItemSet{surface}), 1);
        for (const BoardItemPtr& pin : inPlane) {
            EXPECT_EQ(pin->connectedItems(1), joined);
            // Connected and unconnected items together cover the net: each pin in the plane sees
            // the other two pins and the plane as joined, and these two as still open.
            EXPECT_EQ(pin->unconnectedNetItems(1), (ItemSet{outside, surface}));
        }
    }
}

TEST(BoardContainer, RemoveItemsKeepsLockedAndFixedItems) {
    TestBoard b = BoardBuilder().build();
    auto free = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto locked = b.trace({{0, 100}, {1000, 100}}, 0, 10, {1}, LockLevel::USER_LOCKED);
    auto pin = b.pin({5000, 0}, 100, {1});
    // A second board whose middle layer is a plane layer, used further down to show that copper
    // there resists removal.
    auto plane = BoardBuilder().layers({"top", "-gnd", "bottom"}).build();
    const ItemList items{free, locked, pin};
    // The result is false as soon as something in the list has to stay. The rest is still removed:
    // the free trace goes while the locked trace and the component's pin remain.
    EXPECT_FALSE(b->removeItems(std::span<const BoardItemPtr>(items), false));
    EXPECT_FALSE(free->isOnBoard());
    EXPECT_TRUE(locked->isOnBoard());
    EXPECT_TRUE(pin->isOnBoard());
    // The flag lifts the protection of component items, so the pin goes now. A user lock holds in
    // either mode, and the result is still false.
    EXPECT_FALSE(b->removeItems(std::span<const BoardItemPtr>(items), true));
    EXPECT_TRUE(locked->isOnBoard());
    EXPECT_FALSE(pin->isOnBoard());

    // The two areas have the same box and net and differ only in their layer, so the layer alone
    // decides which of them is kept.
    auto planeArea = plane.copperArea(AxisBox(0, 0, 100, 100), 1, {1});
    auto signalArea = plane.copperArea(AxisBox(0, 0, 100, 100), 0, {1});
    const ItemList areas{planeArea, signalArea};
    EXPECT_FALSE(plane->removeItems(std::span<const BoardItemPtr>(areas), false));
    EXPECT_TRUE(planeArea->isOnBoard());
    EXPECT_FALSE(signalArea->isOnBoard());
}

TEST(BoardContainer, FactoriesRefuseMissingAndUnboundedAreas) {
    geometry::DiagnosticsCapture capture;
    TestBoard b = BoardBuilder().build();
    EXPECT_EQ(b->createKeepout(nullptr, 0, 1, LockLevel::NOT_LOCKED), nullptr);
    EXPECT_EQ(b->createViaKeepout(nullptr, 0, 1, LockLevel::NOT_LOCKED), nullptr);
    EXPECT_EQ(b->createPlacementKeepout(nullptr, 0, 1, LockLevel::NOT_LOCKED), nullptr);
    EXPECT_EQ(b->createCopperArea(nullptr, 0, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED, true), nullptr);
    EXPECT_EQ(b->createComponentOutline(nullptr, false, {}, 0.0, 0, LockLevel::NOT_LOCKED), nullptr);
    // One diagnostic for each of the five refused calls.
    EXPECT_EQ(capture.count(), 5u);
    // Only the outline is there: a refused call must not leave a half-made item behind.
    EXPECT_EQ(b->itemCount(), 1);
    auto keepout = b.keepout(AxisBox(0, 0, 100, 100), 1);
    ASSERT_NE(keepout, nullptr);
    EXPECT_TRUE(keepout->isOnBoard());
    auto outline = b->createComponentOutline(std::make_shared<const AxisBox>(0, 0, 10, 10), false, {}, 0.0, 0,
                                             LockLevel::NOT_LOCKED);
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->isOnBoard());
}

TEST(BoardContainer, TraceFromCornersOutsideTheBoardIsKeptWithAWarning) {
    geometry::DiagnosticsCapture capture;
    TestBoard b = BoardBuilder().box(AxisBox(0, 0, 1000, 1000)).build();
    // The first corner lies inside the 1000 by 1000 box and the other two outside. That gives two
    // diagnostics, one for each outside corner, while the trace is inserted all the same.
    const std::vector<IntegerPoint> corners{{500, 500}, {1500, 500}, {1500, 1500}};
    auto trace = b->insertTraceFromCorners(corners, 0, 10, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED);
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->isOnBoard());
    EXPECT_EQ(capture.count(), 2u);
}

TEST(BoardContainer, PathTraceFactoryRefusesDegenerateCentreLines) {
    TestBoard b = BoardBuilder().build();
    EXPECT_EQ(b->createPathTrace(nullptr, 0, 10, std::vector<int>{1}, 1, LockLevel::NOT_LOCKED), nullptr);
    const std::vector<IntegerPoint> single{{0, 0}};
    EXPECT_EQ(b->createPathTrace(geometry::LineChain::create(std::span<const IntegerPoint>(single)), 0, 10,
                                 std::vector<int>{1}, 1, LockLevel::NOT_LOCKED),
              nullptr);
    // Out and back over the same line returns to its start and is refused, so the builder passes
    // on null. The next line also ends where it began but runs round a triangle, and is accepted:
    // closing alone is no reason to refuse.
    EXPECT_EQ(b.trace({{0, 0}, {1000, 0}, {0, 0}}, 0, 10, {1}), nullptr);
    EXPECT_NE(b.trace({{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}}, 0, 10, {1}), nullptr);
}

TEST(BoardContainer, PlacementChecks) {
    TestBoard b = BoardBuilder().clearance(100).build();
    // The trace has half width 100 and covers y from -100 to 100. Each candidate below changes its
    // distance, net, layer or extent.
    b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
    const std::vector<int> net2{2};
    const std::vector<int> net1{1};
    // 150 from centre line to centre line: less than 100 + 100 + 100.
    EXPECT_FALSE(b->canPlaceTrace(chain({{0, 250}, {10000, 250}}), 0, 100, net2, 1));
    // At y = 400 the gap between the two edges is 400 - 100 - 100 = 200, more than the clearance
    // of 100. At y = 250 it is only 50.
    EXPECT_TRUE(b->canPlaceTrace(chain({{0, 400}, {10000, 400}}), 0, 100, net2, 1));
    // The same place that is refused to net 2 is free for net 1, as items that share a net need no
    // clearance to each other. The next line gets the same answer by moving to the other layer.
    EXPECT_TRUE(b->canPlaceTrace(chain({{0, 250}, {10000, 250}}), 0, 100, net1, 1));
    EXPECT_TRUE(b->canPlaceTrace(chain({{0, 250}, {10000, 250}}), 1, 100, net2, 1));
    // Layer 1 carries no trace, so the refusal comes from the length: the end at x = 200000
    // reaches too far, while the same layer accepts x = 10000.
    EXPECT_FALSE(b->canPlaceTrace(chain({{0, 0}, {200000, 0}}), 1, 100, net2, 1));

    const AxisBox square(4000, -50, 4100, 50);
    // An area without nets shares none with the trace, so it is blocked just like one of net 2.
    // Only an area of net 1 may lie on the trace.
    EXPECT_FALSE(b->canPlaceArea(square, 0, {}, 1));
    EXPECT_FALSE(b->canPlaceArea(square, 0, net2, 1));
    EXPECT_TRUE(b->canPlaceArea(square, 0, net1, 1));
    EXPECT_TRUE(b->canPlaceArea(AxisBox(4000, 5000, 4100, 5100), 0, {}, 1));
}

TEST(BoardContainer, TraceOfAnotherNetInsideAMultiNetPinDoesNotBlock) {
    const std::vector<int> net1{1};
    TestBoard inside = BoardBuilder().clearance(50).build();
    inside.pin({0, 0}, 1000, {1, 2});
    // With half width 50 this trace ends at about x = 550, inside the pin that reaches to 1000.
    // The pin carries both nets, so a trace of net 1 may start there even though it touches
    // foreign copper.
    inside.trace({{0, 0}, {500, 0}}, 0, 50, {2});
    EXPECT_TRUE(inside->canPlaceTrace(chain({{0, 0}, {0, 5000}}), 0, 50, net1, 1));
    // A foreign trace reaching out of the pin blocks.
    TestBoard reaching = BoardBuilder().clearance(50).build();
    reaching.pin({0, 0}, 1000, {1, 2});
    reaching.trace({{0, 0}, {2000, 0}}, 0, 50, {2});
    EXPECT_FALSE(reaching->canPlaceTrace(chain({{0, 0}, {0, 5000}}), 0, 50, net1, 1));
    // Another pin crossed on the way blocks.
    EXPECT_FALSE(inside->canPlaceTrace(chain({{0, 5000}, {0, -5000}}), 0, 50, net1, 1));
}

TEST(BoardContainer, TraceEndingAtAFreeEnd) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    // The via occupies the end at the origin, which leaves (1000, 0) as the only free end.
    b.via({0, 0}, 100, {1});
    const std::vector<int> net1{1};
    const std::vector<int> net2{2};
    EXPECT_EQ(b->traceEndingAt(IntegerPoint(1000, 0), 0, net1), trace);
    EXPECT_EQ(b->traceEndingAt(IntegerPoint(0, 0), 0, net1), nullptr);
    EXPECT_EQ(b->traceEndingAt(IntegerPoint(1000, 0), 0, net2), nullptr);
    EXPECT_EQ(b->traceEndingAt(IntegerPoint(1000, 0), 1, net1), nullptr);
    // The middle of the trace is on its copper but is no end, so it does not match. The two lines
    // above fail in the same way on the net and on the layer.
    EXPECT_EQ(b->traceEndingAt(IntegerPoint(500, 0), 0, net1), nullptr);
}

TEST(BoardContainer, CombineTracesOfEveryNet) {
    TestBoard b = BoardBuilder().build();
    b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.trace({{1000, 0}, {2000, 0}}, 0, 10, {1});
    b.trace({{0, 500}, {1000, 500}}, 0, 10, {2});
    b.trace({{1000, 500}, {2000, 500}}, 0, 10, {2});
    // The argument -1 stands for every net. The two collinear pairs, one for each net, become two
    // traces.
    EXPECT_TRUE(b->combineTraces(-1));
    EXPECT_EQ(b->allTraces().size(), 2u);
    // A second run has nothing left to join and returns false, so the result tells a caller
    // whether anything changed.
    EXPECT_FALSE(b->combineTraces(-1));
    EXPECT_TRUE(b->indexesAgreeWithStore());
}

TEST(BoardContainer, NormalizeAndRedundantTracesWithoutWork) {
    TestBoard b = BoardBuilder().build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    // Net 2 has no traces, so there is nothing to normalize.
    EXPECT_FALSE(b->normalizeTraces(2));
    // The trace closes no loop. Removing it would cut a connection, so the call returns false and
    // leaves it in place.
    EXPECT_FALSE(b->removeRedundantTrace(*trace));
    EXPECT_TRUE(trace->isOnBoard());
}

TEST(BoardContainer, RedundantTraceOfALoopIsRemoved) {
    TestBoard b = BoardBuilder().build();
    b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.trace({{1000, 0}, {1000, 1000}}, 0, 10, {1});
    auto closing = b.trace({{1000, 1000}, {0, 1000}, {0, 0}}, 0, 10, {1});
    // The vias sit on the two ends of the closing trace. Without it they stay joined through the
    // other two traces, which is why it may go.
    b.via({0, 0}, 100, {1});
    b.via({1000, 1000}, 100, {1});
    EXPECT_TRUE(closing->closesLoop());
    EXPECT_TRUE(b->removeRedundantTrace(*closing));
    EXPECT_FALSE(closing->isOnBoard());
}

TEST(BoardContainer, SplitTracesAtAVia) {
    TestBoard b = BoardBuilder().build();
    b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
    b.via({1000, 0}, 100, {1});
    // Inserting the via left the trace whole. Only this call cuts it at x = 1000 into two pieces,
    // and it acts on the given net alone, so net 2 gives false.
    EXPECT_TRUE(b->splitTracesAt(IntegerPoint(1000, 0), 0, 1));
    EXPECT_EQ(b->allTraces().size(), 2u);
    EXPECT_FALSE(b->splitTracesAt(IntegerPoint(1000, 0), 0, 2));
}

TEST(BoardContainer, ReplaceAreaNetKeepsTheRest) {
    TestBoard b = BoardBuilder().build();
    auto area = b.copperArea(AxisBox(0, 0, 1000, 1000), 1, {1}, false);
    // The area is not changed in place: the old item leaves the board and a new one with the new
    // net is returned, so callers must go on with the returned pointer.
    auto replaced = b->replaceAreaNet(*area, 2);
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(area->isOnBoard());
    EXPECT_TRUE(replaced->isOnBoard());
    EXPECT_TRUE(replaced->containsNet(2));
    EXPECT_EQ(replaced->getLayer(), 1);
    // The cast is unchecked and relies on a copper area being replaced by another copper area. The
    // flag was given as false at creation and must survive, like the layer.
    EXPECT_FALSE(static_cast<const CopperArea&>(*replaced).isObstacle());
    EXPECT_EQ(b->itemsOfNet(2).size(), 1u);
    EXPECT_TRUE(b->itemsOfNet(1).empty());
}

TEST(BoardContainer, RestoreAfterLoadRebuildsTreesAndIndexes) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    b.via({1000, 0}, 100, {1});
    // Adds a second tree, so the count of one after the restore shows that compensated trees are
    // dropped and only the default one is rebuilt.
    b->searchTrees().treeFor(1);
    b->restoreAfterLoad();
    EXPECT_EQ(b->searchTrees().trees().size(), 1u);
    EXPECT_EQ(b->overlappingItems(AxisBox(500, 0, 500, 0), 0).count(trace), 1u);
    EXPECT_EQ(b->itemsOfNet(1).size(), 2u);
    // The restore has to find the outline again too, not only the conductors.
    EXPECT_NE(b->getBoundary(), nullptr);
    for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(b->searchTrees().validate(*item));
}

TEST(BoardContainer, ObserverSwitch) {
    TestBoard b = BoardBuilder().build();
    EXPECT_FALSE(b->observerActive());
    b->activateObserver();
    EXPECT_TRUE(b->observerActive());
    b->deactivateObserver();
    EXPECT_FALSE(b->observerActive());
}

TEST(BoardContainer, DrawsAreasBeforeConductors) {
    // Built without an outline so that exactly two items, the keepout and the trace, can produce
    // drawing calls.
    TestBoard b = BoardBuilder().box(AxisBox(0, 0, 1000, 1000)).withoutOutline().build();
    b.keepout(AxisBox(100, 100, 200, 200), 0);
    b.trace({{0, 500}, {1000, 500}}, 0, 10, {1});
    DrawingContext context(AxisBox(0, 0, 1000, 1000), PanelSize{1000, 1000}, b->layers(), Locale());
    RecordingGraphics graphics(ScreenRectangle{0, 0, 1000, 1000});
    // Drawing without a target is allowed and does nothing. The count of two below belongs to the
    // second call alone.
    b->drawItems(nullptr, context);
    b->drawItems(&graphics, context);
    ASSERT_EQ(graphics.calls().size(), 2u);
    EXPECT_EQ(graphics.calls().front().kind, RecordingGraphics::Kind::FILL_POLYGONS);
    EXPECT_NE(graphics.calls().back().kind, RecordingGraphics::Kind::FILL_POLYGONS);
}

// Readers holding the board's shared lock query the trees at the same time.
TEST(BoardContainer, ConcurrentReadersAgree) {
    TestBoard b = BoardBuilder().build();
    // Spreads 200 parallel traces over two layers and four nets. For i = 5 this gives x = 500,
    // layer 1 and net 2.
    for (int i = 0; i < 200; ++i) b.trace({{i * 100, 0}, {i * 100, 5000}}, i % 2, 20, {1 + i % 4});
    // The reference answers are computed on this one thread before any reader starts.
    std::vector<std::size_t> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(b->overlappingItems(AxisBox(i * 100, 0, i * 100 + 150, 100), -1).size());
    // Each thread counts in its own element, so the counters need no lock. They are compared only
    // after all threads have been joined.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            // Held for all 50 rounds, so the four readers can be inside the trees together instead
            // of taking turns.
            auto lock = b->readLock();
            for (int round = 0; round < 50; ++round)
                for (int i = 0; i < 200; ++i)
                    if (b->overlappingItems(AxisBox(i * 100, 0, i * 100 + 150, 100), -1).size() !=
                        expected[static_cast<std::size_t>(i)])
                        ++mismatches[static_cast<std::size_t>(t)];
        });
    }
    // Joining comes before the comparison and before the locals that the threads use by reference
    // go out of scope.
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(BoardContainer, PathTraceSurveyCountsOffGridTraces) {
    geometry::DiagnosticsCapture capture;
    TestBoard b = BoardBuilder().build();
    b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    // A rise of 300 over a run of 1000 is neither axis-parallel nor at 45 degrees, so this is the
    // first stray trace. One alone prints nothing.
    b.trace({{0, 100}, {1000, 400}}, 0, 10, {1});
    BoardDiagnostics::checkTraces("check", b.board());
    EXPECT_EQ(capture.count(), 0u);
    b.trace({{0, 1000}, {1000, 1300}}, 0, 10, {1});
    BoardDiagnostics::checkTraces("check", b.board());
    // The second stray trace reaches the threshold. Both are reported in a single diagnostic, not
    // in one each.
    EXPECT_EQ(capture.count(), 1u);
}

} // namespace
} // namespace marrowick::board
