/*
 * Exercises how the board reports item changes to its connection router, how it records changed
 * areas and push failures, and how its geometric queries answer on small layouts made with
 * BoardBuilder. A fake router writes the calls it receives to a log, and an empty route-data type
 * shows when cached data on an item is dropped. The later tests place a few items at round
 * coordinates and ask what blocks, dangles, is picked or can be joined there. Each test builds its
 * own boards, so none depends on another having run.
 */
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using geometry::IntegerPoint;
using geometry::OctagonBox;
using testing::BoardBuilder;
using testing::TestBoard;

// What the board tells a kept connection router.
class FakeRouter final : public ConnectionRouterHandle {
public:
    FakeRouter(bool rooms, std::vector<std::string>* log) : rooms_(rooms), log_(log) {}
    int clearanceClass() const override { return 1; }
    // With false the board neither calls forgetRoomsAt nor drops an item's route data on removal,
    // as the second half of the first test checks.
    bool holdsRooms() const override { return rooms_; }
    // Notes whether the item is on the board at the moment of the call, so the log shows which
    // side of an insertion or removal the call came from.
    void forgetRoomsAt(const BoardItem& item) override {
        log_->push_back("forget " + std::to_string(item.getId()) + (item.isOnBoard() ? " on" : " off"));
    }
    void release() override { log_->push_back("release"); }
    // Logged apart from release() so that a test can tell a router that was asked to release from
    // one that was merely destroyed.
    ~FakeRouter() override { log_->push_back("gone"); }

private:
    bool rooms_;
    // Borrowed from the test and written to even by the destructor, so the tests declare the log
    // before the board that holds the router.
    std::vector<std::string>* log_;
};

// Carries nothing; the tests only look at whether an item has one. getConnectionInfo makes it for
// an item, hence the constructor taking one.
struct RouteData final : ItemRouteData {
    explicit RouteData(BoardItem&) {}
};

TEST(RouterBoard, RouterForgetsRoomsAroundEveryChange) {
    std::vector<std::string> log;
    TestBoard b = BoardBuilder().build();
    b->setRouter(std::make_unique<FakeRouter>(true, &log));
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    const std::string id = std::to_string(trace->getId());
    // Without data to lose, the null check after the removal would pass even if the board dropped
    // nothing.
    trace->getConnectionInfo<RouteData>();
    b->removeItem(trace);
    // After the insertion, before the removal: both see the item in the trees.
    EXPECT_EQ(log, (std::vector<std::string>{"forget " + id + " on", "forget " + id + " on"}));
    EXPECT_EQ(trace->peekConnectionInfo(), nullptr);

    log.clear();
    // Replacing a router destroys the old one without calling release(), so "gone" is the only
    // entry.
    b->setRouter(std::make_unique<FakeRouter>(false, &log));
    EXPECT_EQ(log, std::vector<std::string>{"gone"});
    log.clear();
    auto other = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    other->getConnectionInfo<RouteData>();
    b->removeItem(other);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(other->peekConnectionInfo(), nullptr);
}

TEST(RouterBoard, ClearingRoutingDataReachesEveryItemOnTheBoardOnly) {
    TestBoard b = BoardBuilder().build();
    auto first = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto second = b.trace({{0, 500}, {1000, 500}}, 0, 10, {2});
    auto removed = b.trace({{0, 900}, {1000, 900}}, 0, 10, {3});
    // The second trace gets no data at first, so the clear also has to cope with an item that has
    // none.
    first->getConnectionInfo<RouteData>();
    removed->getConnectionInfo<RouteData>();
    // No router is set, so the trace takes its data along when it leaves the board and can show
    // whether the clear reaches it there.
    b->removeItem(removed);
    b->clearConnectionCaches();
    EXPECT_EQ(first->peekConnectionInfo(), nullptr);
    EXPECT_EQ(second->peekConnectionInfo(), nullptr);
    // Off the board, as a walk over the board's items would leave it.
    EXPECT_NE(removed->peekConnectionInfo(), nullptr);

    // Data made again after a clear, or dropped by the item in between, is
    // still reached; so is data an item brings back onto the board.
    first->getConnectionInfo<RouteData>();
    second->getConnectionInfo<RouteData>();
    second->clearConnectionCache();
    second->getConnectionInfo<RouteData>();
    // The trace returns with the data it kept while off the board, not with newly made data.
    b->insertItem(removed);
    b->clearConnectionCaches();
    for (const auto& item : {first, second, removed}) EXPECT_EQ(item->peekConnectionInfo(), nullptr) << item->getId();
}

TEST(RouterBoard, ReleaseTellsTheRouterKeepFalseDoesNot) {
    std::vector<std::string> log;
    TestBoard b = BoardBuilder().build();
    EXPECT_FALSE(b->hasRouter());
    b->setRouter(std::make_unique<FakeRouter>(true, &log));
    b->keepRouter(true);
    EXPECT_TRUE(b->hasRouter());
    EXPECT_TRUE(log.empty());
    // release() runs while the router still exists and destruction follows; keepRouter(false)
    // further down goes straight to destruction.
    b->releaseRouter();
    EXPECT_EQ(log, (std::vector<std::string>{"release", "gone"}));
    EXPECT_FALSE(b->hasRouter());
    log.clear();
    b->setRouter(std::make_unique<FakeRouter>(true, &log));
    b->keepRouter(false);
    EXPECT_EQ(log, std::vector<std::string>{"gone"});
    EXPECT_FALSE(b->hasRouter());
}

TEST(RouterBoard, ChangedAreaRecordsOnlyWhileOpen) {
    TestBoard b = BoardBuilder().layers(3).box(AxisBox(0, 0, 1000, 500)).build();
    // No area is open yet, so this mark is lost. The empty octagon of layer 0 checked further down
    // shows that it was not saved for later.
    b->markChanged(0, {10.0, 10.0});
    EXPECT_EQ(b->changedArea(), nullptr);
    b->openChangedArea();
    ASSERT_NE(b->changedArea(), nullptr);
    DirtyRegion* region = b->changedArea();
    // Opening an area that is already open must keep the same region; a new one would drop the
    // marks collected so far and leave the pointer above dangling.
    b->openChangedArea();
    EXPECT_EQ(b->changedArea(), region);
    b->markChanged(1, {10.0, 20.0});
    // One point gives equal low and high bounds in all four directions: x = 10, y = 20, x - y =
    // -10 and x + y = 30.
    EXPECT_EQ(region->octagonOf(1), OctagonBox(10, 20, 10, 20, -10, -10, 30, 30));
    EXPECT_EQ(region->octagonOf(0), OctagonBox::EMPTY);
    b->markWholeBoardChanged();
    for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(region->octagonOf(layer).toAxisBox(), AxisBox(0, 0, 1000, 500));
    EXPECT_EQ(region->boundingBox(), AxisBox(0, 0, 1000, 500));
}

TEST(RouterBoard, PushRecordResets) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({0, 0}, 100, {1});
    b->setLastObstacle(via);
    b->setLastFailedLayer(1);
    RouterBoard::resetPushRecord(b.board());
    EXPECT_EQ(b->getLastObstacle(), nullptr);
    // Layer 0 is a valid index, so -1 stands for no failed layer.
    EXPECT_EQ(b->getLastFailedLayer(), -1);
}

TEST(RouterBoard, CopperAreasBecomeObstaclesOnSignalLayersOnly) {
    TestBoard b = BoardBuilder().layers({"top", "-gnd", "bottom"}).build();
    auto signal = b.copperArea(AxisBox(0, 0, 1000, 1000), 0, {1}, false);
    // Lies on "-gnd", which does not count as a signal layer, so switching the rule on must leave
    // it alone.
    auto plane = b.copperArea(AxisBox(0, 0, 1000, 1000), 1, {1}, false);
    ASSERT_FALSE(b->rules().copperAreasAreObstacles());
    b->setCopperAreasObstacle(true);
    EXPECT_TRUE(signal->isObstacle());
    EXPECT_FALSE(plane->isObstacle());
    EXPECT_TRUE(b->rules().copperAreasAreObstacles());
    // Already so: nothing changes, not even an area changed behind its back.
    signal->setIsObstacle(false);
    b->setCopperAreasObstacle(true);
    EXPECT_FALSE(signal->isObstacle());
    b->setCopperAreasObstacle(false);
    EXPECT_FALSE(signal->isObstacle());
    EXPECT_FALSE(b->rules().copperAreasAreObstacles());
    // Switching the obstacle state must leave every item's entries in the search trees consistent.
    for (const BoardItemPtr& item : b->allItems()) EXPECT_TRUE(b->searchTrees().validate(*item));
}

TEST(RouterBoard, ClearOfOtherNets) {
    TestBoard b = BoardBuilder().build();
    auto via = b.via({0, 0}, 200, {1});
    // Overlaps the via but is given no net, so it does not count as an item of another net.
    b.keepout(AxisBox(-50, -50, 50, 50), 0);
    EXPECT_TRUE(b->isClearOfOtherNets(*via, 1));
    // The trace's lower edge is at y = 100 - 50 = 50, inside the via's radius of 200. It runs on
    // layer 1, so the query has to look at every layer the via spans.
    b.trace({{-1000, 100}, {1000, 100}}, 1, 50, {2});
    EXPECT_FALSE(b->isClearOfOtherNets(*via, 1));
    // For net 2 the trace is no longer foreign, and the via does not count against itself although
    // it carries net 1.
    EXPECT_TRUE(b->isClearOfOtherNets(*via, 2));
}

TEST(RouterBoard, CanMoveItem) {
    TestBoard b = BoardBuilder().box(AxisBox(-10000, -10000, 10000, 10000)).clearance(100).build();
    auto via = b.via({0, 0}, 200, {1});
    auto twoNets = b.via({5000, 5000}, 200, {1, 2});
    b.trace({{-5000, 1000}, {5000, 1000}}, 0, 50, {2});
    // An item on two nets is refused even for a shift of one unit with nothing near it.
    EXPECT_FALSE(b->canMoveItem(*twoNets, {1, 0}, nullptr));
    EXPECT_TRUE(b->canMoveItem(*via, {0, -500}, nullptr));
    // The via's top would reach 700 + 200 = 900 and the trace starts at 1000 - 50 = 950, so the
    // gap of 50 is below the clearance of 100.
    EXPECT_FALSE(b->canMoveItem(*via, {0, 700}, nullptr));
    // The via's edge would lie at 9900 + 200 = 10100, beyond the board's edge at 10000.
    EXPECT_FALSE(b->canMoveItem(*via, {9900, 0}, nullptr));
    ItemSet ignored;
    EXPECT_TRUE(b->canMoveItem(*via, {0, -500}, &ignored));
    // The set is written to as well: the call adds the moved item itself.
    EXPECT_EQ(ignored.count(via), 1u);
}

TEST(RouterBoard, ShoveTraceLineStopsBeforeFixedItems) {
    struct Case {
        std::string name;
        int clearance;
        // Lets the line run on past items that can be pushed. The via then sets no limit, while
        // the pin stops the line either way.
        bool shoveAllowed;
        bool pin;
        // Length the line can run from its start. The near edge of the item is at 5000 - 200 =
        // 4800; the trace's half width of 100, the clearance and one more unit come off, so
        // clearance 100 leaves 4599.
        double expected;
    };
    const std::vector<Case> cases{
        {"pin, no clearance", 0, false, true, 4800.0 - 100.0 - 1.0},
        {"pin, clearance 100", 100, false, true, 4800.0 - 200.0 - 1.0},
        {"pin, shove allowed", 0, true, true, 4800.0 - 100.0 - 1.0},
        {"via, shove allowed", 0, true, false, RouterBoard::NO_LIMIT},
        {"via, no shove", 0, false, false, 4800.0 - 100.0 - 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(c.clearance).build();
        if (c.pin)
            b.pin({5000, 0}, 200, {2});
        else
            b.via({5000, 0}, 200, {2});
        const std::vector<int> nets{1};
        EXPECT_DOUBLE_EQ(b->shoveTraceLineTo({0, 0}, {10000, 0}, 0, nets, 100, 1, c.shoveAllowed), c.expected);
    }
    TestBoard empty = BoardBuilder().build();
    const std::vector<int> nets{1};
    // A line without length gives 0 even on an empty board, where a real line gives NO_LIMIT.
    EXPECT_EQ(empty->shoveTraceLineTo({0, 0}, {0, 0}, 0, nets, 100, 1, false), 0.0);
    EXPECT_EQ(empty->shoveTraceLineTo({0, 0}, {10000, 0}, 0, nets, 100, 1, false), RouterBoard::NO_LIMIT);
}

TEST(RouterBoard, DanglingItems) {
    TestBoard b = BoardBuilder().build();
    b.pin({0, 0}, 100, {1});
    auto stub = b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto via = b.via({1000, 0}, 100, {1});
    auto lone = b.trace({{0, 5000}, {1000, 5000}}, 0, 10, {2});
    // Foreign means on none of the given nets. The lone trace has both ends free and is on net 2,
    // so it counts for net 1 but not for net 2.
    EXPECT_TRUE(RouterBoard::hasDanglingForeignTrace(ItemSet{lone, stub}, std::vector<int>{1}));
    EXPECT_FALSE(RouterBoard::hasDanglingForeignTrace(ItemSet{lone}, std::vector<int>{2}));
    // Net 3 has no items, so nothing is removed and the call reports false.
    EXPECT_FALSE(b->removeDanglingItems(3, ConnectionScope::THROUGH_VIAS));

    // The stub ends on the pin and the via; only the via dangles.
    EXPECT_FALSE(b->removeDanglingItems(1, ConnectionScope::STOP_AT_VIAS));
    EXPECT_TRUE(via->isOnBoard());
    // The via goes with the chain behind it, up to the pin.
    EXPECT_TRUE(b->removeDanglingItems(-1, ConnectionScope::THROUGH_VIAS));
    EXPECT_FALSE(via->isOnBoard());
    EXPECT_FALSE(lone->isOnBoard());
    EXPECT_FALSE(stub->isOnBoard());
}

TEST(RouterBoard, UnsupportedNetsAreDropped) {
    TestBoard b = BoardBuilder().build();
    // Only a trace of net 1 touches this via, so nothing supports its net 2.
    auto via = b.via({0, 0}, 100, {1, 2});
    b.trace({{0, 0}, {1000, 0}}, 0, 10, {1});
    auto pin = b.pin({5000, 0}, 100, {1, 2});
    auto onPin = b.trace({{5000, 0}, {6000, 0}}, 0, 10, {1, 2});
    // Touches nothing, yet keeps both nets.
    auto free = b.trace({{0, 9000}, {1000, 9000}}, 0, 10, {1, 2});
    b->removeUnsupportedNets();
    EXPECT_EQ(std::vector<int>(via->nets().begin(), via->nets().end()), std::vector<int>{1});
    EXPECT_EQ(onPin->netCount(), 2);
    EXPECT_EQ(free->netCount(), 2);
    EXPECT_EQ(pin->netCount(), 2);
    // The pin, the trace on it and the free trace. The via must have left the index of net 2
    // together with its own net list.
    EXPECT_EQ(b->itemsOfNet(2).size(), 3u);
    EXPECT_TRUE(b->indexesAgreeWithStore());
}

TEST(RouterBoard, PickItemAtPrefersDrilledItems) {
    TestBoard b = BoardBuilder().build();
    // Lies under every point tested except (9000, 9000), so it is the answer once no via or trace
    // qualifies.
    auto area = b.copperArea(AxisBox(-5000, -5000, 5000, 5000), 0, {3}, false);
    auto trace = b.trace({{-2000, 0}, {1000, 0}}, 0, 100, {1});
    auto via = b.via({1000, 0}, 300, {1});
    EXPECT_EQ(b->pickItemAt({1000, 50}, 0, nullptr), via);
    EXPECT_EQ(b->pickItemAt({-1000, 50}, 0, nullptr), trace);
    // 300 above the centre line is outside the trace's half width of 100, which leaves the area.
    EXPECT_EQ(b->pickItemAt({-1000, 300}, 0, nullptr), area);
    // Layer -1 searches without fixing a layer.
    EXPECT_EQ(b->pickItemAt({-1000, 50}, -1, nullptr), trace);
    EXPECT_EQ(b->pickItemAt({9000, 9000}, 0, nullptr), nullptr);
    // Items connected to the starting item are never taken.
    EXPECT_EQ(b->pickItemAt({1000, 50}, 0, trace.get()), area);
}

TEST(RouterBoard, RemoveTraceTailsConnectsAndTrims) {
    TestBoard b = BoardBuilder().build();
    b.pin({0, 0}, 100, {1});
    auto trace = b.trace({{0, 0}, {2000, 0}}, 0, 10, {1});
    // The point is already on the trace, so the call succeeds without having to join anything.
    EXPECT_TRUE(b->removeTraceTails({1000, 0}, *trace, 10, 1));
    EXPECT_TRUE(trace->isOnBoard());
    b->openChangedArea();
    // The point lies 500 above the trace. A stub down to (1000, 0) joins it, which leaves the
    // piece from there to x = 2000 loose.
    EXPECT_TRUE(b->removeTraceTails({1000, 500}, *trace, 10, 1));
    EXPECT_FALSE(b->changedArea()->octagonOf(0).isEmpty());
    // The stub, and the piece from the pin to it; the dangling rest is gone.
    EXPECT_EQ(b->allTraces().size(), 2u);
    EXPECT_TRUE(b->pickItems({1500, 0}, 0, nullptr).empty());
    EXPECT_FALSE(b->pickItems({1000, 300}, 0, nullptr).empty());
    EXPECT_FALSE(b->pickItems({500, 0}, 0, nullptr).empty());
}

// A path end with no foot on the trace (beyond its end, outside a bend)
// joins by a stub to the nearest corner; a point too far or boxed in by a
// foreign trace stays apart.
TEST(RouterBoard, RemoveTraceTailsJoinsAtACornerWhereNoFootFits) {
    const struct {
        const char* name;
        // Distance to the nearest corner decides: (2200, 2300) is about 361 from (2000, 2000) and
        // joins, (2600, 2600) is about 849 away and does not.
        IntegerPoint point;
        bool foreign;
        bool joined;
        IntegerPoint corner; // where the stub meets the trace
    } cases[] = {
        {"past the last corner", {2200, 2300}, false, true, {2000, 2000}},
        {"outside the bend", {2200, -200}, false, true, {2000, 0}},
        {"too far", {2600, 2600}, false, false, {}},
        {"a foreign trace in the way", {2200, 2300}, true, false, {}},
    };
    // The stub would start at the corner (2000, 2000). To (2000, 2300) it is vertical and to
    // (2300, 2300) an exact diagonal, but to (2200, 2300) it runs 200 across and 300 up, which
    // neither rule permits.
    const struct {
        AngleRule rule;
        IntegerPoint point;
        bool joined;
    } ruled[] = {
        {AngleRule::ORTHOGONAL_90, {2000, 2300}, true},
        {AngleRule::ORTHOGONAL_90, {2200, 2300}, false},
        {AngleRule::DIAGONAL_45, {2300, 2300}, true},
        {AngleRule::DIAGONAL_45, {2200, 2300}, false},
    };
    // Under the 90 and 45 degree rules a stub that breaks the rule is none.
    for (const auto& c : ruled) {
        SCOPED_TRACE(std::string(name(c.rule)) + " " + std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        TestBoard b = BoardBuilder().angleRule(c.rule).clearance(50).nets(2).build();
        auto trace = b.trace({{0, 0}, {2000, 0}, {2000, 2000}}, 0, 100, {1});
        EXPECT_EQ(b->removeTraceTails(c.point, *trace, 100, 1), c.joined);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).clearance(50).nets(2).build();
        b.pin({0, 0}, 100, {1});
        auto trace = b.trace({{0, 0}, {2000, 0}, {2000, 2000}}, 0, 100, {1});
        // Starts at (2100, 2150), the very middle of the stub from (2000, 2000) to (2200, 2300).
        if (c.foreign) b.trace({{2100, 2150}, {2100, 3000}}, 0, 20, {2});
        const std::size_t before = b->allTraces().size();
        EXPECT_EQ(b->removeTraceTails(c.point, *trace, 100, 1), c.joined);
        if (!c.joined) {
            // A refused join must not leave a stub behind.
            EXPECT_EQ(b->allTraces().size(), before);
            continue;
        }
        // The point is a trace end now, joined with the pin through the corner.
        EXPECT_TRUE(b->traceEndingAt(geometry::Point(c.point), 0, std::vector<int>{1}));
        EXPECT_EQ(b->connectedGroupsOfNet(1).size(), 1u);
        EXPECT_FALSE(b->pickItems(c.corner, 0, nullptr).empty());
    }
}

} // namespace
} // namespace marrowick::board
