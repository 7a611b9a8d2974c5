#include "router/routing/TraceShoveCheck.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellPathSearch.h"
#include "router/routing/CellPortal.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PathTracer.h"
#include "router/routing/PushQueries.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/tests/RouteChecker.h"
#include "router/routing/tests/SearchTestHost.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/LineChain.h"
#include "router/board/PushLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;
using geometry::RealLine;
using geometry::RealPoint;
using testing::SearchTestHost;

// Push questions that grant a fixed room and record the sides asked.
class FixedRoom final : public PushQueries {
public:
    explicit FixedRoom(double room) : room_(room) {}
    std::vector<bool> sides;

    bool canInsertTrace(const std::shared_ptr<const geometry::LineChain>&, int, int, std::span<const int>, int, int,
                        int, int) override {
        return true;
    }
    board::InsertCheckResult checkVia(double, int, bool, const geometry::ConvexPolygonShape&, geometry::IntegerPoint, int,
                               std::span<const int>, int, int) override {
        return board::InsertCheckResult::FREE;
    }
    double pushCost(const geometry::LinePiece&, bool sideFlag, int, std::span<const int>, int, int, int, int,
                    const board::PushMemos&) override {
        sides.push_back(sideFlag);
        return room_;
    }

private:
    double room_;
};

std::shared_ptr<const AxisBox> box(int x1, int y1, int x2, int y2) { return std::make_shared<const AxisBox>(x1, y1, x2, y2); }

// A trace of net 2 along y = 0 from x 0 to 20000 (its cell the box -300 ..
// 20300 by -300 .. 300 under the 90-degree rule, clearance 200), a path of
// net 1 (half width 200, room 300) arriving from a cell below its left part,
// an exit cell below its right part and a cell above it.
struct ShoveScene {
    TestBoard b;
    board::PathTracePtr trace;
    std::unique_ptr<SearchTestHost> host;
    std::unique_ptr<RouteParameters> parameters;
    std::unique_ptr<CellPathSearch> search;
    ObstacleCell* obstacle = nullptr;
    CellPortal* fromBelow = nullptr;
    CellPortal* toBelowRight = nullptr;
    CellPortal* toAbove = nullptr;

    explicit ShoveScene(int traceHalfWidth = 200, bool exitBelow = true, int traceEnd = 20000)
        : b(BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).clearance(200).nets(2).build()) {
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        trace = b.trace({{0, 0}, {traceEnd, 0}}, 0, traceHalfWidth, {2});
        host = std::make_unique<SearchTestHost>(b.board(), 1, 1);
        parameters = std::make_unique<RouteParameters>(b.board(), 1, RouteSettings::forBoard(b.board()));
        search = std::make_unique<CellPathSearch>(*host, *parameters);
        obstacle = ItemRouteData::of(*trace).obstacleCell(*host, 0);
        // The cells touch the obstacle's cell, however wide the trace.
        const int edge = obstacle->shape()->boundingBox().upperRight().y;
        CellArena& arena = host->arena();
        MaximalCell& below = arena.newMaximalCell(box(0, -5000, 8000, -edge), 0, 1);
        MaximalCell& above = arena.newMaximalCell(box(0, edge, 20000, 5000), 0, 3);
        fromBelow = &link(below, *obstacle);
        if (exitBelow) toBelowRight = &link(*obstacle, arena.newMaximalCell(box(12000, -5000, 20000, -edge), 0, 2));
        toAbove = &link(*obstacle, above);
        fromBelow->sectionLines(300.0);
    }
    CellPortal& link(RouteCell& a, RouteCell& c) {
        CellPortal& portal = host->arena().newCellPortal(a, c);
        a.addPortal(portal);
        c.addPortal(portal);
        return portal;
    }
    // The entry from below through section s of the left portal.
    FrontierEntry entry(int section, ShoveSide side = ShoveSide::NONE) {
        const std::vector<RealLine> lines = fromBelow->sectionLines(300.0);
        FrontierEntry e;
        e.portal = fromBelow;
        e.section = section;
        e.nextCell = obstacle;
        e.entryLine = lines.at(static_cast<std::size_t>(section));
        e.shoveSide = side;
        return e;
    }
    std::size_t queued() const { return host->searchScratch().frontier.size(); }
    std::int64_t checks() const { return search->counters().shoveChecks; }
};

TEST(TraceShoveCheckTest, SceneGeometry) {
    ShoveScene s;
    ASSERT_TRUE(s.obstacle);
    EXPECT_EQ(s.obstacle->shape()->boundingBox(), AxisBox(-300, -300, 20300, 300));
    EXPECT_EQ(s.fromBelow->dimension(), 1);
    EXPECT_EQ(s.fromBelow->sectionCount(), 3);
}

TEST(TraceShoveCheckTest, OnlyEntriesAtAPortalEndStartAShove) {
    ShoveScene s;
    FixedRoom room(5000.0);
    s.host->usePushQueries(&room);
    EXPECT_TRUE(s.search->tryShove(s.entry(1), *s.obstacle));
    EXPECT_EQ(s.checks(), 0);
    EXPECT_EQ(s.queued(), 0u);
}

TEST(TraceShoveCheckTest, PassageBesideTheEntry) {
    ShoveScene s;
    FixedRoom room(5000.0);
    s.host->usePushQueries(&room);
    // At the right end of the left portal the first side (towards the far
    // end of the trace) gives a passage into the cell below on the right;
    // the other side wants the left end and defers.
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_EQ(s.checks(), 2);
    EXPECT_EQ(room.sides, std::vector<bool>{true});
    ASSERT_EQ(s.queued(), 1u);
    const FrontierEntry passage = s.host->searchScratch().frontier.top();
    EXPECT_EQ(passage.portal, s.toBelowRight);
    EXPECT_EQ(passage.section, 0);
    // Through an edge portal the side is not carried on.
    EXPECT_EQ(passage.shoveSide, ShoveSide::NONE);
    EXPECT_FALSE(passage.ripped);
}

TEST(TraceShoveCheckTest, PassagesNeedTheRoom) {
    ShoveScene s;
    // The passage lies 4300 along the trace and the new trace needs 300
    // more: 4000 is too little.
    FixedRoom room(4000.0);
    s.host->usePushQueries(&room);
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_EQ(s.queued(), 0u);
    // The board's own push room: the trace between two pins of its net has
    // room to move aside, and the passage is there.
    ShoveScene t;
    t.b.pin({0, 0}, 600, {2});
    t.b.pin({20000, 0}, 600, {2});
    EXPECT_TRUE(t.search->tryShove(t.entry(2), *t.obstacle));
    ASSERT_GE(t.queued(), 1u);
    EXPECT_EQ(t.host->searchScratch().frontier.top().portal, t.toBelowRight);
    // A keepout just above the trace leaves it no room on the board.
    ShoveScene u;
    u.b.pin({0, 0}, 600, {2});
    u.b.pin({20000, 0}, 600, {2});
    u.b.keepout(AxisBox(-1000, 500, 21000, 3000), 0);
    EXPECT_TRUE(u.search->tryShove(u.entry(2), *u.obstacle));
    EXPECT_EQ(u.queued(), 0u);
}

TEST(TraceShoveCheckTest, NoPushRoomAskedWithoutAPassage) {
    // Whatever the room, nothing could pass, and the board is not asked for
    // it: without the exit below no portal lies on the side the trace is
    // shoved from; with the exit's sections expanded already the search
    // would not take them.
    for (const bool exitExpanded : {false, true}) {
        SCOPED_TRACE(exitExpanded);
        ShoveScene s(200, exitExpanded);
        if (exitExpanded) {
            s.toBelowRight->sectionLines(300.0);
            ASSERT_GT(s.toBelowRight->sectionCount(), 0);
            for (int i = 0; i < s.toBelowRight->sectionCount(); ++i) s.toBelowRight->sectionState(i).occupied = true;
        }
        FixedRoom room(5000.0);
        s.host->usePushQueries(&room);
        EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
        EXPECT_EQ(s.checks(), 2);
        EXPECT_TRUE(room.sides.empty());
        EXPECT_EQ(s.queued(), 0u);
    }
}

TEST(TraceShoveCheckTest, PushRoomOfAPieceAskedOncePerSearch) {
    ShoveScene s;
    FixedRoom room(5000.0);
    s.host->usePushQueries(&room);
    // The same piece reached again in the search: the answer kept, the
    // passage found again.
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_EQ(room.sides, std::vector<bool>{true});
    EXPECT_EQ(s.queued(), 2u);
    // A new search (the board may have changed since) asks again.
    s.search = std::make_unique<CellPathSearch>(*s.host, *s.parameters);
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_EQ(room.sides, (std::vector<bool>{true, true}));
    EXPECT_EQ(s.queued(), 1u);
}

TEST(TraceShoveCheckTest, SideOfThePathChoosesTheChecks) {
    {
        ShoveScene s;
        FixedRoom room(5000.0);
        s.host->usePushQueries(&room);
        EXPECT_TRUE(s.search->tryShove(s.entry(2, ShoveSide::FIRST_SIDE), *s.obstacle));
        EXPECT_EQ(s.checks(), 1);
        EXPECT_EQ(s.queued(), 1u);
    }
    {
        ShoveScene s;
        FixedRoom room(5000.0);
        s.host->usePushQueries(&room);
        // Only the second side, which wants the other end: deferred.
        EXPECT_FALSE(s.search->tryShove(s.entry(2, ShoveSide::SECOND_SIDE), *s.obstacle));
        EXPECT_EQ(s.checks(), 1);
        EXPECT_TRUE(room.sides.empty());
        EXPECT_EQ(s.queued(), 0u);
    }
}

TEST(TraceShoveCheckTest, OtherTracesAreNeverShoved) {
    // Another half width than the new trace's.
    ShoveScene s(300);
    FixedRoom room(5000.0);
    s.host->usePushQueries(&room);
    EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
    EXPECT_EQ(s.checks(), 2);
    EXPECT_TRUE(room.sides.empty());
    EXPECT_EQ(s.queued(), 0u);
}

TEST(TraceShoveCheckTest, OverlapPortalCarriesTheSide) {
    ShoveScene s;
    FixedRoom room(2147483647.0);
    s.host->usePushQueries(&room);
    // A via of the trace's net at its right end, overlapping its cell, and a
    // free cell over its left end.
    const board::ViaPtr via = s.b.via({20000, 0}, 400, {2});
    ObstacleCell* viaCell = ItemRouteData::of(*via).obstacleCell(*s.host, 0);
    ASSERT_TRUE(viaCell);
    CellPortal& fromVia = s.link(*viaCell, *s.obstacle);
    MaximalCell& overLeftEnd = s.host->arena().newMaximalCell(box(-1000, -1000, 1000, 1000), 0, 4);
    CellPortal& toLeftEnd = s.link(*s.obstacle, overLeftEnd);
    ASSERT_EQ(fromVia.dimension(), 2);
    ASSERT_EQ(toLeftEnd.dimension(), 2);
    fromVia.sectionLines(300.0);

    FrontierEntry e;
    e.portal = &fromVia;
    e.section = 0;
    e.nextCell = s.obstacle;
    const RealPoint centre(20000, 0);
    e.entryLine = RealLine(centre, centre);
    EXPECT_TRUE(s.search->tryShove(e, *s.obstacle));
    // Both sides find the passage over the far end, each marked with its
    // side (the second side's check runs first); with unlimited room the
    // edge portals on each side give passages too, without a side.
    std::vector<ShoveSide> farEnd;
    std::vector<const Portal*> edges;
    SearchFrontier& frontier = s.host->searchScratch().frontier;
    std::vector<FrontierEntry> queued;
    while (!frontier.empty()) queued.push_back(frontier.pop());
    std::sort(queued.begin(), queued.end(),
              [](const FrontierEntry& a, const FrontierEntry& b) { return a.order < b.order; });
    for (const FrontierEntry& q : queued) {
        if (q.portal == &toLeftEnd) {
            farEnd.push_back(q.shoveSide);
        } else {
            EXPECT_EQ(q.shoveSide, ShoveSide::NONE);
            edges.push_back(q.portal);
        }
    }
    EXPECT_EQ(farEnd, (std::vector<ShoveSide>{ShoveSide::SECOND_SIDE, ShoveSide::FIRST_SIDE}));
    for (const Portal* portal : edges)
        EXPECT_TRUE(portal == s.fromBelow || portal == s.toBelowRight || portal == s.toAbove);
}

TEST(TraceShoveCheckTest, RoomDecidesThePassages) {
    // The scene of the overlap test, entered from the via at the right end:
    // the passage over the far end needs a room without limit; along the
    // trace, the passages reach as far as the room does.
    struct Case {
        double room;
        int overFarEnd;
        int alongTheTrace;
    };
    const Case cases[] = {{2147483647.0, 2, 13}, {30000.0, 0, 13}, {5000.0, 0, 4}, {100.0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        ShoveScene s;
        FixedRoom room(c.room);
        s.host->usePushQueries(&room);
        const board::ViaPtr via = s.b.via({20000, 0}, 400, {2});
        ObstacleCell* viaCell = ItemRouteData::of(*via).obstacleCell(*s.host, 0);
        ASSERT_TRUE(viaCell);
        CellPortal& fromVia = s.link(*viaCell, *s.obstacle);
        CellPortal& toLeftEnd = s.link(*s.obstacle, s.host->arena().newMaximalCell(box(-1000, -1000, 1000, 1000), 0, 4));
        fromVia.sectionLines(300.0);
        FrontierEntry e;
        e.portal = &fromVia;
        e.nextCell = s.obstacle;
        e.entryLine = RealLine(RealPoint(20000, 0), RealPoint(20000, 0));
        EXPECT_TRUE(s.search->tryShove(e, *s.obstacle));
        EXPECT_EQ(room.sides.size(), 2u);
        int overFarEnd = 0, along = 0;
        SearchFrontier& frontier = s.host->searchScratch().frontier;
        while (!frontier.empty()) ++(frontier.pop().portal == &toLeftEnd ? overFarEnd : along);
        EXPECT_EQ(overFarEnd, c.overFarEnd);
        EXPECT_EQ(along, c.alongTheTrace);
    }
}

TEST(TraceShoveCheckTest, DeferredRipupGoesBackWithItsCost) {
    ShoveScene s;
    // Pins at the trace's ends make it a connection worth 200 * 100.
    s.b.pin({0, 0}, 300, {2});
    s.b.pin({20000, 0}, 300, {2});
    s.parameters->setRipupAllowed(true);
    s.parameters->setRipupCost(100);
    FixedRoom room(5000.0);
    s.host->usePushQueries(&room);
    // The path has pushed to the second side before: the shove check here
    // wants the other end of the portal and defers the rip-up.
    FrontierEntry e = s.entry(2, ShoveSide::SECOND_SIDE);
    e.expansionValue = 1000.0;
    e.sortValue = 1500.0;
    SearchFrontier& frontier = s.host->searchScratch().frontier;
    frontier.push(e);
    EXPECT_TRUE(s.search->step());
    EXPECT_FALSE(s.fromBelow->sectionState(2).occupied);
    ASSERT_EQ(frontier.size(), 1u);
    const FrontierEntry deferred = frontier.top();
    EXPECT_EQ(deferred.portal, s.fromBelow);
    EXPECT_EQ(deferred.section, 2);
    EXPECT_DOUBLE_EQ(deferred.expansionValue, 1000.0 + 200 * 100);
    EXPECT_DOUBLE_EQ(deferred.sortValue, 1500.0 + 200 * 100);
    EXPECT_TRUE(deferred.ripped);
    EXPECT_TRUE(deferred.ripupAccepted);
    // Taken again, the obstacle is expanded without a second charge: the
    // cells beside and above it are queued, marked as ripping up.
    EXPECT_TRUE(s.search->step());
    EXPECT_TRUE(s.fromBelow->sectionState(2).occupied);
    ASSERT_FALSE(frontier.empty());
    while (!frontier.empty()) {
        const FrontierEntry next = frontier.pop();
        EXPECT_TRUE(next.portal == s.toBelowRight || next.portal == s.toAbove);
        EXPECT_TRUE(next.ripped);
        EXPECT_LT(next.expansionValue, 1000.0 + 200 * 100 + 30000.0);
    }
}

TEST(TraceShoveCheckTest, PassageOnlyWhereThePushedTraceFits) {
    // The trace between two pins of its net, shoved aside by a path that
    // comes from below, runs along it and leaves below on the right: the
    // trace goes round above. A pin of another net in the way of that
    // detour leaves no passage; where the search offers one, the board's own
    // check lets the path push its way through.
    struct Case {
        const char* name;
        std::optional<geometry::IntegerPoint> foreignPin;
        bool passage;
    };
    const Case cases[] = {
        {"nothing in the way", std::nullopt, true},
        {"pin where the detour goes", geometry::IntegerPoint{10000, 1000}, false},
        {"pin beyond the detour", geometry::IntegerPoint{10000, 3000}, true},
        {"pin below, between the path's legs", geometry::IntegerPoint{10000, -1400}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShoveScene s;
        s.b.pin({0, 0}, 600, {2});
        s.b.pin({20000, 0}, 600, {2});
        if (c.foreignPin) s.b.pin(*c.foreignPin, 300);
        EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
        bool passage = false;
        SearchFrontier& frontier = s.host->searchScratch().frontier;
        while (!frontier.empty()) passage = frontier.pop().portal == s.toBelowRight || passage;
        EXPECT_EQ(passage, c.passage);
        if (!passage) continue;
        const std::vector<geometry::IntegerPoint> corners{{7500, -3000}, {7500, 0}, {12500, 0}, {12500, -3000}};
        const int net = 1;
        EXPECT_TRUE(s.b->canInsertTrace(geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners)),
                                        200, 0, std::span<const int>(&net, 1), 1, board::PushLimits{20, 5, 5},
                                        nullptr));
    }
}

TEST(TraceShoveCheckTest, NoPassageNearAnEndTheBoardHolds) {
    // The scene's trace ends on the right beside the path's way out below,
    // or far from it. The board pushes no trace off a pin or a plane of its
    // net at its end, so the search must offer no passage there even with
    // the push room granted: the shove stops short of a held end. The board
    // takes the path past a free end and refuses it past one on the plane.
    struct Case {
        const char* name;
        int traceEnd;
        enum class Holder { NONE, PLANE, PIN } holder;
        bool passage;
        bool askBoard;
    };
    using H = Case::Holder;
    const Case cases[] = {
        {"free end near the way", 12600, H::NONE, true, true},
        {"end on a plane near the way", 12600, H::PLANE, false, true},
        {"end on a pin near the way", 12600, H::PIN, false, false},
        {"end on a plane far from the way", 15000, H::PLANE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShoveScene s(200, true, c.traceEnd);
        FixedRoom room(5000.0);
        s.host->usePushQueries(&room);
        s.b.pin({0, 0}, 600, {2});
        if (c.holder == H::PLANE)
            s.b.copperArea(AxisBox(c.traceEnd - 100, -2000, c.traceEnd + 5000, 2000), 0, {2}, false);
        if (c.holder == H::PIN) s.b.pin({c.traceEnd, 0}, 300, {2});
        EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
        bool passage = false;
        SearchFrontier& frontier = s.host->searchScratch().frontier;
        while (!frontier.empty()) passage = frontier.pop().portal == s.toBelowRight || passage;
        EXPECT_EQ(passage, c.passage);
        if (!c.askBoard) continue;
        const std::vector<geometry::IntegerPoint> corners{{7500, -3000}, {7500, 0}, {12200, 0}, {12200, -3000}};
        const int net = 1;
        const auto path = geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners));
        EXPECT_EQ(s.b->canInsertTrace(path, 200, 0, std::span<const int>(&net, 1), 1, board::PushLimits{20, 5, 5},
                                      nullptr),
                  c.passage);
    }
}

TEST(TraceShoveCheckTest, ClosedSegmentsAreNotShoved) {
    // The scene's passage beside the entry, with segments closed after a
    // refused path: only the obstacle's own segment stops the shove, which
    // then neither asks the board nor defers the rip-up.
    struct Case {
        const char* what;
        int idOffset;
        int segment;
        bool passage;
    };
    const Case cases[] = {
        {"the obstacle's segment", 0, 0, false},
        {"another segment of the trace", 0, 1, true},
        {"the segment of another trace", 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShoveScene s;
        FixedRoom room(5000.0);
        s.host->usePushQueries(&room);
        EXPECT_FALSE(room.closePathShoves());
        room.notePathShoves({{s.trace->getId() + c.idOffset, c.segment}});
        ASSERT_TRUE(room.closePathShoves());
        EXPECT_TRUE(s.search->tryShove(s.entry(2), *s.obstacle));
        EXPECT_EQ(s.queued(), c.passage ? 1u : 0u);
        EXPECT_EQ(s.checks(), c.passage ? 2 : 0);
        // Opened again for the next connection: the passage is back.
        room.reopenShoves();
        EXPECT_FALSE(room.closePathShoves());
        ShoveScene t;
        t.host->usePushQueries(&room);
        EXPECT_TRUE(t.search->tryShove(t.entry(2), *t.obstacle));
        EXPECT_EQ(t.queued(), 1u);
    }
}

// From interf_u routed at 90 degrees, pass 1 (net 14 there): a pin row, the
// trace of net 2 that the path lies along between two rows, and the trace
// of net 3 beside it that runs into pin 387 of the next row. The search
// plans to push the first trace by the piece it looks at; the traced path
// pushes it down into the second, which cannot leave its pin, and the board
// refuses the path. Pins are squares where the board has circles (half
// size 7000) and octagons (8000); one clearance class, 2540 where the board
// keeps 2542 (its circles have the 2 to spare).
struct PinRowScene {
    TestBoard b;
    board::ComponentPinPtr start;
    board::ItemSet destination;
    board::PathTracePtr pushed;

    PinRowScene()
        : b(BoardBuilder()
                .angleRule(AngleRule::ORTHOGONAL_90)
                .layers(1)
                .clearance(2540)
                .nets(20)
                .box(AxisBox(1200000, -1300000, 1800000, -400000))
                .build()) {
        b->rules().defaultNetClass()->setHalfWidthAllLayers(2000);
        struct Pin {
            int x, y, half, net;
        };
        const Pin pins[] = {
            // The row of circles at y -977900 and the rows above it.
            {1631950, -977900, 7000, 4}, {1606550, -977900, 7000, 5}, {1581150, -977900, 7000, 6},
            {1555750, -977900, 7000, 7}, {1530350, -977900, 7000, 8}, {1504950, -977900, 7000, 9},
            {1479550, -977900, 7000, 10}, {1454150, -977900, 7000, 11}, {1428750, -977900, 7000, 12},
            {1631950, -952500, 7000, 13}, {1606550, -952500, 7000, 3}, {1581150, -952500, 7000, 14},
            {1555750, -952500, 7000, 2}, {1530350, -952500, 7000, 15}, {1504950, -952500, 7000, 1},
            {1479550, -952500, 7000, 16}, {1454150, -952500, 7000, 17}, {1428750, -952500, 7000, 18},
            {1631950, -927100, 7000, 19}, {1606550, -927100, 7000, 19}, {1581150, -927100, 7000, 20},
            {1555750, -927100, 7000, 19}, {1530350, -927100, 7000, 19}, {1504950, -927100, 7000, 1},
            {1479550, -927100, 7000, 14}, {1454150, -927100, 7000, 19}, {1428750, -927100, 7000, 19},
            // The row of octagons below.
            {1416050, -1052830, 8000, 19}, {1466850, -1052830, 8000, 19}, {1492250, -1052830, 8000, 3},
            {1517650, -1052830, 8000, 19},
        };
        for (const Pin& p : pins) {
            const board::ComponentPinPtr pin = b.pin({p.x, p.y}, p.half, {p.net});
            if (p.net == 1) destination.insert(pin);
        }
        start = b.pin({1441450, -1052830}, 8000, {1});
        pushed = b.trace({{1289050, -1227130}, {1315040, -1227130}, {1315040, -1225510}, {1454310, -1225510},
                          {1454310, -1014860}, {1518810, -1014860}, {1518810, -964044}, {1555750, -964044},
                          {1555750, -952500}},
                         0, 2000, {2});
        b.trace({{1606550, -952500}, {1595010, -952500}, {1595010, -1021410}, {1492250, -1021410}, {1492250, -1052830}},
                0, 2000, {3});
        destination.insert(b.trace({{1504950, -952500}, {1504950, -927100}}, 0, 2000, {1}));
        b.trace({{1657350, -927100}, {1657350, -915056}, {1479550, -915056}, {1479550, -927100}}, 0, 2500, {14});
        b.trace({{1530350, -952500}, {1530350, -940957}, {1694590, -940957}, {1694590, -1100380}, {1632110, -1100380},
                 {1632110, -1232060}, {1326990, -1232060}},
                0, 2000, {15});
        b.trace({{1479550, -952500}, {1468010, -952500}, {1468010, -419100}, {1441450, -419100}}, 0, 2000, {16});
        b.trace({{1606550, -977900}, {1606550, -1074650}, {1579310, -1074650}, {1579310, -1144000}, {1593850, -1144000},
                 {1593850, -1168400}},
                0, 2000, {5});
        b.trace({{1631950, -977900}, {1619250, -977900}, {1619250, -1168400}}, 0, 2000, {4});
        b.trace({{1454150, -901700}, {1454150, -890156}, {1263810, -890156}, {1263810, -952500}, {1352390, -952500},
                 {1352390, -1215590}, {1303500, -1215590}},
                0, 2000, {17});
    }
};

TEST(TraceShoveCheckTest, ShovesOnThePathFound) {
    // Without rip-up the path found lies along the pushed trace's segments 4
    // and 3 (from the hit back); with those closed the next search pushes
    // neither and goes round. With rip-up the path rips the trace up, and a
    // trace ripped is not pushed.
    for (const bool ripup : {false, true}) {
        SCOPED_TRACE(ripup);
        PinRowScene s;
        SearchTestHost host(s.b.board(), 1, 1);
        RouteParameters parameters(s.b.board(), 1, RouteSettings::forBoard(s.b.board()));
        parameters.setRipupAllowed(ripup);
        board::ItemSet ripped;
        auto shovesOfSearch = [&] {
            std::unique_ptr<CellPathSearch> search = CellPathSearch::create({s.start}, s.destination, host, parameters);
            EXPECT_TRUE(search);
            const std::optional<SearchHit> hit = search ? search->run() : std::nullopt;
            EXPECT_TRUE(hit);
            std::vector<ShovedSegment> shoves;
            ripped.clear();
            if (hit) {
                shoves = TraceShoveCheck::shovesOnPath(*hit);
                PathTracer::backtrack(*hit, ripped);
            }
            host.resetCells();
            return shoves;
        };
        const int id = s.pushed->getId();
        const std::vector<ShovedSegment> first = shovesOfSearch();
        if (ripup) {
            EXPECT_TRUE(ripped.contains(s.pushed));
            EXPECT_EQ(first, std::vector<ShovedSegment>{});
            continue;
        }
        EXPECT_EQ(first, (std::vector<ShovedSegment>{{id, 4}, {id, 3}}));
        host.pushQueries().notePathShoves(first);
        ASSERT_TRUE(host.pushQueries().closePathShoves());
        for (const ShovedSegment& shove : shovesOfSearch()) EXPECT_NE(shove.traceId, id);
        EXPECT_TRUE(ripped.empty());
    }
}

TEST(TraceShoveCheckTest, PathRefusedForItsPushIsSearchedAgain) {
    PinRowScene s;
    ConnectionRouter router(s.b.board(), 1, false);
    RouteParameters parameters(s.b.board(), 1, RouteSettings::forBoard(s.b.board()));
    router.prepare(1, nullptr, std::nullopt);
    board::ItemSet ripped;
    const std::int64_t tallied = ConnectionRouter::refusedPathTally().paths.load();
    ASSERT_EQ(router.routeConnection({s.start}, s.destination, parameters, ripped), ConnectionOutcome::PATH_INSERTED);
    // The first path was refused, and counted so for the profile.
    EXPECT_EQ(router.counters().refusedPaths, 1);
    EXPECT_EQ(ConnectionRouter::refusedPathTally().paths.load() - tallied, 1);
    board::ItemSet terminals = s.destination;
    terminals.insert(s.start);
    const testing::RouteChecker checker(s.b.board());
    EXPECT_TRUE(checker.connected(1, terminals));
    EXPECT_EQ(checker.clearanceBreaches(2540), std::vector<std::string>{});
    EXPECT_EQ(checker.angleBreaches(AngleRule::ORTHOGONAL_90), std::vector<std::string>{});
    // Nothing of the refused path stays closed for the next connection.
    EXPECT_FALSE(router.pushQueries().shoveClosed(s.pushed->getId(), 3));
    EXPECT_FALSE(router.pushQueries().shoveClosed(s.pushed->getId(), 4));
}

TEST(TraceShoveCheckTest, TouchesAtEnd) {
    struct Case {
        const char* name;
        std::function<board::BoardItemPtr(TestBoard&, const board::PathTracePtr&)> other;
        bool expected;
    };
    const Case cases[] = {
        {"itself", [](TestBoard&, const board::PathTracePtr& t) -> board::BoardItemPtr { return t; }, true},
        {"via at the first corner", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.via({0, 0}, 300, {1});
         },
         true},
        {"pin at the last corner", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.pin({10000, 0}, 300, {1});
         },
         true},
        {"via in the middle", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.via({5000, 0}, 300, {1});
         },
         false},
        {"via of another net", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.via({0, 0}, 300, {2});
         },
         false},
        {"trace continuing at the end", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.trace({{10000, 0}, {10000, 5000}}, 0, 100, {1});
         },
         true},
        {"trace ending on the start", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.trace({{0, 5000}, {0, 0}}, 0, 100, {1});
         },
         true},
        {"trace crossing", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {1});
         },
         false},
        {"keepout at the end", [](TestBoard& b, const board::PathTracePtr&) -> board::BoardItemPtr {
             return b.keepout(AxisBox(9000, -1000, 11000, 1000), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().layers(2).nets(2).build();
        const board::PathTracePtr trace = b.trace({{0, 0}, {10000, 0}}, 0, 100, {1});
        const board::BoardItemPtr other = c.other(b, trace);
        EXPECT_EQ(TraceShoveCheck::touchesAtEnd(*trace, *other), c.expected);
    }
}

} // namespace
} // namespace marrowick::routing

