#include "router/board/BorderPosition.h"
#include "router/board/ComponentPin.h"
#include "router/board/PathTrace.h"
#include "router/board/PushRegion.h"
#include "router/board/PushTraceLineHelper.h"
#include "router/board/TracePushHelper.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/FakeClock.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::RealPoint;
using testing::BoardBuilder;
using testing::TestBoard;

using testing::net1;

geometry::ConvexPolygonShapePtr segmentShape(IntegerPoint a, IntegerPoint b, int halfWidth) {
    return geometry::LineChain(a, b).offsetShape(halfWidth, 0);
}

geometry::ConvexPolygonShapePtr box(int x1, int y1, int x2, int y2) {
    return std::make_shared<const geometry::AxisBox>(x1, y1, x2, y2);
}

std::vector<IntegerPoint> cornersOf(const PathTrace& trace) {
    std::vector<IntegerPoint> result;
    for (const geometry::Point& p : trace.getPolyline()->corners()) result.push_back(p.toFloat().round());
    return result;
}

// ---- border positions

TEST(BorderPosition, AtPointTakesTheNearestBorderLine) {
    const auto shape = box(0, 0, 10, 10);
    struct Case {
        RealPoint point;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{{5, -3}, 0}, {{12, 5}, 1}, {{5, 9}, 2}, {{1, 5}, 3}}) {
        const BorderPosition position = BorderPosition::atPoint(*shape, c.point);
        EXPECT_EQ(position.borderIndex(), c.expected) << c.point.toString();
        EXPECT_EQ(position.point(), std::optional<RealPoint>(c.point));
    }
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(BorderPosition::atPoint(*geometry::LineBoundedShape::EMPTY, {0, 0}).isNone());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(BorderPosition, OnSegmentTurnsTwoLinesFromTheEntry) {
    // The carrier y = 5 enters the box through its left side (line 3); the
    // position lies two lines on, on the right side, either way round.
    const auto square = box(0, 0, 10, 10);
    const geometry::LinePiece piece = *geometry::LinePiece::fromPolyline(geometry::LineChain({-5, 5}, {15, 5}), 1);
    for (bool side : {true, false}) {
        const BorderPosition position = BorderPosition::onSegment(piece, *square, side);
        EXPECT_EQ(position.borderIndex(), 1);
        EXPECT_EQ(position.point(), std::optional<RealPoint>(RealPoint(10, 5)));
    }
    // On an octagon the two directions differ: entry through side 6 (left).
    const auto octagon = std::make_shared<const geometry::OctagonBox>(geometry::AxisBox(0, 0, 10, 10).toOctagon());
    EXPECT_EQ(BorderPosition::onSegment(piece, *octagon, true).borderIndex(), 0);
    EXPECT_EQ(BorderPosition::onSegment(piece, *octagon, false).borderIndex(), 4);
    // A carrier that misses the shape: warning and no position.
    geometry::DiagnosticsCapture capture;
    const geometry::LinePiece away = *geometry::LinePiece::fromPolyline(geometry::LineChain({-5, 50}, {15, 50}), 1);
    EXPECT_TRUE(BorderPosition::onSegment(away, *square, true).isNone());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(BorderPosition, NearestToPolylineWalksBackToTheEntry) {
    const auto region = box(100, -10, 200, 10);
    const geometry::LineChain polyline(std::vector<IntegerPoint>{{0, -50}, {0, 0}, {150, 0}, {150, 100}});
    // Line 2 (the horizontal segment) enters through the left side; line 3
    // leaves through the top.
    EXPECT_EQ(BorderPosition::nearestToPolyline(polyline, 3, *region).borderIndex(), 2);
    const BorderPosition entry = BorderPosition::nearestToPolyline(polyline, 2, *region);
    EXPECT_EQ(entry.borderIndex(), 3);
    EXPECT_EQ(entry.point(), std::optional<RealPoint>(RealPoint(100, 0)));
    // Nothing crosses before line 1: the border line nearest the first corner.
    EXPECT_EQ(BorderPosition::nearestToPolyline(polyline, 1, *region).borderIndex(), 0);
}

// ---- the push region

struct RegionCase {
    std::string name;
    std::vector<std::vector<IntegerPoint>> traces; // of nets 2, 3, ...
    bool collected;
    int maxLevel;
    int pairCount;
    int blockingTrace; // index into traces, -1 for none
};

TEST(PushRegion, PairsNestLikeBrackets) {
    // Region (0,-1000)..(10000,1000), entered at the middle of its left side:
    // the walk runs left (below the start), bottom, right, top, left (above).
    const std::vector<RegionCase> cases{
        {"one trace across", {{{5000, -3000}, {5000, 3000}}}, true, 1, 1, -1},
        {"round the two left corners",
         {{{-1000, -500}, {500, -500}, {500, -3000}}, {{500, 3000}, {500, 500}, {-1000, 500}}},
         true,
         1,
         2,
         -1},
        {"one pair inside the other", {{{3000, -3000}, {3000, 3000}}, {{6000, -3000}, {6000, 3000}}}, true, 2, 2, 1},
        {"interleaved",
         {{{-1000, -500}, {500, -500}, {500, 3000}}, {{5000, -3000}, {5000, 500}, {-1000, 500}}},
         false,
         1,
         2,
         0},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().nets(6).build();
        std::vector<PathTracePtr> traces;
        for (std::size_t i = 0; i < c.traces.size(); ++i)
            traces.push_back(b.trace(c.traces[i], 0, 50, {static_cast<int>(i) + 2}));
        const auto shape = box(0, -1000, 10000, 1000);
        PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
        EXPECT_EQ(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true), c.collected);
        EXPECT_EQ(region.getPairCount(), c.pairCount);
        if (c.collected) {
            EXPECT_EQ(region.getMaxLevel(), c.maxLevel);
        }
        if (c.blockingTrace < 0) {
            EXPECT_EQ(region.getBlockingItem(), nullptr);
        } else {
            EXPECT_EQ(region.getBlockingItem(), traces[static_cast<std::size_t>(c.blockingTrace)]);
        }
    }
}

TEST(PushRegion, OwnTraceBetweenCrossingsOfOneNetKeepsThemARun) {
    // Two traces of net 2 meet at a corner inside the region: one comes in
    // through the bottom, the other leaves through the right side. Both ends
    // at the corner count as crossings of the bottom, so net 2 has three
    // there, and the pusher's own trace crosses the bottom between them and
    // the exit on the right.
    TestBoard b = BoardBuilder().nets(3).build();
    b.trace({{2000, -3000}, {2000, -300}}, 0, 50, {2});
    b.trace({{2000, -300}, {12000, -300}}, 0, 50, {2});
    b.trace({{5000, -3000}, {5000, 3000}}, 0, 50, {1});
    const auto shape = box(0, -1000, 10000, 1000);
    geometry::DiagnosticsCapture capture;
    PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
    EXPECT_TRUE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
    EXPECT_EQ(region.getPairCount(), 1);
    EXPECT_EQ(region.getBlockingItem(), nullptr);
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_TRUE(region.nextDetour());
}

TEST(PushRegion, RunOfOneNetGoesOnPastTheStart) {
    // An octagon entered on its top. Net 2 comes in through the top-left
    // cut, runs just above the top, leaves through the top-right cut, comes
    // back through it, runs down just right of the right side and leaves
    // through the bottom-right cut: taken from the start, its two crossings
    // on the top-right cut come last, after those it pairs with. Net 3 comes
    // in on the left and leaves through the bottom, inside net 2's pair.
    struct Case {
        std::string name;
        bool withInner;
        int maxLevel;
    };
    for (const Case& c : std::vector<Case>{{"alone", false, 1}, {"round another's pair", true, 2}}) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(100).nets(3).build();
        auto wrapping = b.trace({{-1000, 9450}, {4030, 9450}, {4030, -1000}}, 0, 50, {2});
        if (c.withInner) b.trace({{-1000, 2000}, {2000, 2000}, {2000, -1000}}, 0, 50, {3});
        const auto shape = geometry::ConvexPolygonShape::fromCorners(
            {IntegerPoint(1172, 0), IntegerPoint(2828, 0), IntegerPoint(4000, 1172), IntegerPoint(4000, 8248),
             IntegerPoint(2828, 9420), IntegerPoint(1172, 9420), IntegerPoint(0, 8248), IntegerPoint(0, 1172)});
        ASSERT_EQ(shape->borderLineCount(), 8);
        geometry::DiagnosticsCapture capture;
        PushRegion region(shape, 0, net1, 1, BorderPosition(4, RealPoint(2000, 9420)), b.board());
        EXPECT_TRUE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(region.getMaxLevel(), c.maxLevel);
        if (c.withInner) continue;
        // The detour joins the piece the trace comes from (its first line,
        // above the top) to the one it goes on with (its last line, down
        // the right side), round the left and the bottom.
        const PathTracePtr detour = region.nextDetour();
        ASSERT_TRUE(detour);
        const geometry::RealPoint from = detour->getPolyline()->floatCorner(0);
        const geometry::RealPoint to = detour->getPolyline()->floatCorner(detour->getPolyline()->cornerCount() - 1);
        EXPECT_EQ(from.y, 9450.0);
        EXPECT_LT(from.x, 1172.0);
        EXPECT_EQ(to.x, 4030.0);
        EXPECT_LT(to.y, 1172.0);
        EXPECT_LT(detour->getPolyline()->boundingBox().lowerLeft().x, 0);
        EXPECT_FALSE(region.nextDetour());
        EXPECT_TRUE(wrapping->isOnBoard());
    }
}

TEST(PushRegion, JointOfTwoTracesInTheRegionPairsWithItself) {
    // Net 2 comes in through the top, turns right and ends at (9500, 0),
    // where a second trace of net 2 goes on out through the right side. Both
    // ends at the joint count as crossings of the right side, next to the
    // exit; net 3 dips in through the top between the exit and the entry.
    TestBoard b = BoardBuilder().clearance(100).nets(3).build();
    b.trace({{5000, 3000}, {5000, 0}, {9500, 0}}, 0, 50, {2});
    b.trace({{9500, 0}, {9500, 500}, {12000, 500}}, 0, 50, {2});
    b.trace({{7000, 3000}, {7000, 500}, {6000, 500}, {6000, 3000}}, 0, 50, {3});
    const auto shape = box(0, -1000, 10000, 1000);
    geometry::DiagnosticsCapture capture;
    PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
    // Net 2's way in and out pair round net 3's pair.
    EXPECT_TRUE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(region.getMaxLevel(), 2);
    EXPECT_EQ(region.getPairCount(), 2);
}

TEST(PushRegion, BranchPointOfANetInTheRegionBlocksWithoutWarning) {
    // Three traces of net 2 meet at (5000, 0) and leave through the bottom,
    // the right side and the top; a trace of net 3 with a corner inside
    // crosses the right side and the top between the last two. The walk meets
    // net 2, 2, 3, 3, 2: three crossings of a branched net cannot pair.
    TestBoard b = BoardBuilder().nets(3).build();
    b.trace({{5000, 0}, {5000, -3000}}, 0, 50, {2});
    b.trace({{5000, 0}, {12000, 0}}, 0, 50, {2});
    b.trace({{5000, 0}, {2000, 0}, {2000, 3000}}, 0, 50, {2});
    b.trace({{12000, 500}, {9000, 500}, {9000, 3000}}, 0, 50, {3});
    const auto shape = box(0, -1000, 10000, 1000);
    geometry::DiagnosticsCapture capture;
    PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
    EXPECT_FALSE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
    ASSERT_TRUE(region.getBlockingItem());
    EXPECT_TRUE(region.getBlockingItem()->containsNet(2));
    EXPECT_TRUE(capture.lines().empty());
}

TEST(PushRegion, CrossingsRunRoundTheBorderFromTheStart) {
    TestBoard b = BoardBuilder().build();
    auto a = b.trace({{3000, -3000}, {3000, 3000}}, 0, 50, {2});
    const auto shape = box(0, -1000, 10000, 1000);
    // Entered from the right: the bottom crossing comes last, turned past the
    // border's line count.
    PushRegion region(shape, 0, net1, 1, BorderPosition(1, RealPoint(10000, 0)), b.board());
    ASSERT_TRUE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
    ASSERT_EQ(region.crossings().size(), 2u);
    EXPECT_EQ(region.crossings()[0].borderIndex, 2);
    EXPECT_EQ(region.crossings()[1].borderIndex, 4);
    // Its detour goes round the left end, away from where the pusher comes.
    const PathTracePtr detour = region.nextDetour();
    ASSERT_TRUE(detour);
    EXPECT_LT(detour->getPolyline()->boundingBox().lowerLeft().x, 0);
    EXPECT_FALSE(region.nextDetour());
}

TEST(PushRegion, ObstacleKinds) {
    struct Case {
        std::string name;
        std::function<BoardItemPtr(TestBoard&)> place;
        bool collected;
        bool blocks; // the placed item is the blocking item
        int vias;
    };
    const std::vector<Case> cases{
        {"pin of another net", [](TestBoard& b) { return b.pin({5000, 0}, 200, {2}); }, false, true, 0},
        {"pin of its net", [](TestBoard& b) { return b.pin({5000, 0}, 200, {1}); }, true, false, 0},
        {"via of another net", [](TestBoard& b) { return b.via({5000, 0}, 200, {2}); }, true, false, 1},
        {"via of its net", [](TestBoard& b) { return b.via({5000, 0}, 200, {1}); }, true, false, 0},
        {"push-locked via",
         [](TestBoard& b) { return b.via({5000, 0}, 200, {2}, 0, -1, LockLevel::PUSH_LOCKED); },
         false,
         true,
         0},
        {"push-locked trace",
         [](TestBoard& b) { return b.trace({{5000, -3000}, {5000, 3000}}, 0, 50, {2}, LockLevel::PUSH_LOCKED); },
         false,
         true,
         0},
        {"keepout", [](TestBoard& b) { return b.keepout(geometry::AxisBox(4000, -100, 4100, 100), 0); }, false, true,
         0},
        {"copper area of another net",
         [](TestBoard& b) { return b.copperArea(geometry::AxisBox(4000, -100, 4100, 100), 0, {2}); },
         false,
         true,
         0},
        {"copper area that is no obstacle",
         [](TestBoard& b) { return b.copperArea(geometry::AxisBox(4000, -100, 4100, 100), 0, {2}, false); },
         true,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().build();
        const BoardItemPtr item = c.place(b);
        const auto shape = box(0, -1000, 10000, 1000);
        PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
        EXPECT_EQ(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true), c.collected);
        EXPECT_EQ(region.getBlockingItem() == item, c.blocks);
        EXPECT_EQ(static_cast<int>(region.viasToPush().size()), c.vias);
    }
}

TEST(PushRegion, TraceEndsInsideTheRegion) {
    TestBoard b = BoardBuilder().build();
    // Ends at a pin inside: blocked by the pin.
    auto pin = b.pin({5000, 0}, 100, {2});
    b.trace({{5000, 0}, {5000, 3000}}, 0, 50, {2});
    const auto shape = box(0, -1000, 10000, 1000);
    {
        PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), b.board());
        EXPECT_FALSE(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true));
        EXPECT_EQ(region.getBlockingItem(), pin);
    }
    // A trace of the pusher's own net ending at its pin stays where it is:
    // neither it nor the pin holds the push up.
    {
        TestBoard own = BoardBuilder().build();
        own.pin({5000, 0}, 100, {1});
        own.trace({{5000, 0}, {5000, 3000}}, 0, 50, {1});
        PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), own.board());
        EXPECT_TRUE(region.collectObstacles(own->overlappingItems(*shape, 0, {}, 1), false, true));
        EXPECT_EQ(region.getBlockingItem(), nullptr);
        EXPECT_EQ(region.getPairCount(), 0);
    }
    // Ends inside on nothing: a dangling end, cut back without a pair.
    TestBoard c = BoardBuilder().build();
    c.trace({{7000, 0}, {7000, 3000}}, 0, 50, {2});
    PushRegion region(shape, 0, net1, 1, BorderPosition(3, RealPoint(0, 0)), c.board());
    EXPECT_TRUE(region.collectObstacles(c->overlappingItems(*shape, 0, {}, 1), false, true));
    EXPECT_TRUE(region.hasDanglingEnd());
    EXPECT_EQ(region.getPairCount(), 1);
    EXPECT_FALSE(region.nextDetour());
}

TEST(PushRegion, TraceEndWhoseLineMissesTheBorderNearTheRegionBlocks) {
    // A diagonal segment's region; a trace of net 2 comes up across its
    // long side and turns square to it to end inside at a via. The line
    // through the end (square to the last segment), where its detour would
    // start, runs nearly parallel to the border line nearest the end and
    // meets it only far out towards the coordinate limit: no detour can
    // start there, the trace blocks the push. Both orientations of the
    // trace: the end inside is its last corner, then its first. A trace of
    // the pusher's own net gets no detour and blocks nothing.
    const std::vector<IntegerPoint> corners = {{9000, -30000}, {9000, -9800}, {9300, -9500}};
    const auto shape = segmentShape({0, 0}, {20000, -19990}, 1000);
    for (const int net : {2, 1}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE("net " + std::to_string(net) +
                         (reversed ? ", end inside at the first corner" : ", end inside at the last corner"));
            TestBoard b = BoardBuilder().clearance(100).build();
            const PathTracePtr trace =
                b.trace(reversed ? std::vector<IntegerPoint>(corners.rbegin(), corners.rend()) : corners, 0, 50, {net});
            b.via({9300, -9500}, 200, {net});
            const bool blocks = net != 1;
            geometry::DiagnosticsCapture capture;
            PushRegion region(shape, 0, net1, 1, BorderPosition::atPoint(*shape, RealPoint(0, 0)), b.board());
            EXPECT_EQ(region.collectObstacles(b->overlappingItems(*shape, 0, {}, 1), false, true), !blocks);
            EXPECT_EQ(region.getBlockingItem(), blocks ? trace : nullptr);
            TracePushHelper pusher(b.board());
            EXPECT_EQ(pusher.canPushSegment(shape, BorderPosition::atPoint(*shape, RealPoint(0, 0)), std::nullopt, 0,
                                            net1, 1, 20, 5, 5, nullptr),
                      !blocks);
            const geometry::LinePiece piece =
                *geometry::LinePiece::fromPolyline(geometry::LineChain({0, 0}, {20000, -19990}), 1);
            EXPECT_EQ(TracePushHelper::pushCost(b.board(), piece, true, 0, net1, 1000, 1, 20, 5) > 0.0, !blocks);
            EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
        }
    }
}

TEST(PushRegion, SameNets) {
    const std::vector<int> a{1, 2}, b{2, 1}, c{1}, d{1, 3};
    EXPECT_TRUE(PushRegion::sameNets(a, b));
    EXPECT_FALSE(PushRegion::sameNets(a, c));
    EXPECT_FALSE(PushRegion::sameNets(a, d));
    EXPECT_TRUE(PushRegion::sameNets({}, {}));
}

TEST(PushRegion, PiecesOutside) {
    const auto shape = box(0, 0, 100, 100);
    struct Case {
        std::string name;
        std::vector<IntegerPoint> corners;
        std::vector<std::pair<IntegerPoint, IntegerPoint>> pieces; // first and last corner
    };
    const std::vector<Case> cases{
        {"outside", {{-50, -50}, {-10, -50}}, {{{-50, -50}, {-10, -50}}}},
        {"inside", {{10, 10}, {90, 10}}, {}},
        {"across", {{-50, 50}, {150, 50}}, {{{-50, 50}, {0, 50}}, {{100, 50}, {150, 50}}}},
        {"in and out twice",
         {{-50, 20}, {50, 20}, {50, 150}, {70, 150}, {70, 20}, {150, 20}},
         {{{-50, 20}, {0, 20}}, {{50, 100}, {70, 100}}, {{100, 20}, {150, 20}}}},
        {"ends inside", {{-50, 50}, {50, 50}}, {{{-50, 50}, {0, 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chain = geometry::LineChain::create(std::span<const IntegerPoint>(c.corners));
        const auto pieces = PushRegion::piecesOutside(*shape, chain);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->firstCorner(), geometry::Point(c.pieces[i].first));
            EXPECT_EQ(pieces[i]->lastCorner(), geometry::Point(c.pieces[i].second));
        }
    }
}

TEST(PushRegion, CutTraceLeavesThePiecesOutside) {
    TestBoard b = BoardBuilder().clearance(20).build();
    auto across = b.trace({{-5000, 0}, {5000, 0}}, 0, 50, {2});
    auto inside = b.trace({{-100, 300}, {100, 300}}, 0, 50, {2});
    auto outside = b.trace({{-5000, 3000}, {5000, 3000}}, 0, 50, {2});
    const auto region = box(-1000, -1000, 1000, 1000);
    // Grown by half width 50, clearance 20 and 1.
    PushRegion::cutTrace(across, *region, 1);
    PushRegion::cutTrace(inside, *region, 1);
    PushRegion::cutTrace(outside, *region, 1);
    EXPECT_FALSE(across->isOnBoard());
    EXPECT_FALSE(inside->isOnBoard());
    EXPECT_TRUE(outside->isOnBoard());
    const auto pieces = testing::tracesOfNet(b.board(), 2);
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<std::vector<IntegerPoint>> corners;
    for (const PathTracePtr& t : pieces) corners.push_back(cornersOf(*t));
    EXPECT_NE(std::find(corners.begin(), corners.end(), std::vector<IntegerPoint>{{-5000, 0}, {-1071, 0}}),
              corners.end());
    EXPECT_NE(std::find(corners.begin(), corners.end(), std::vector<IntegerPoint>{{1071, 0}, {5000, 0}}),
              corners.end());
    for (const PathTracePtr& t : pieces) EXPECT_EQ(t->getLockLevel(), LockLevel::NOT_LOCKED);
    // A trace no longer on the board: warning, nothing else.
    geometry::DiagnosticsCapture capture;
    PushRegion::cutTrace(across, *region, 1);
    EXPECT_EQ(capture.lines().size(), 1u);
}

// ---- the check and the push of one segment

TEST(TracePush, FreeSegmentChangesNothing) {
    TestBoard b = BoardBuilder().clearance(100).build();
    b.trace({{0, 5000}, {10000, 5000}}, 0, 100, {2});
    const auto before = testing::canonicalDump(b.board());
    TracePushHelper pusher(b.board());
    const auto shape = segmentShape({0, 0}, {10000, 0}, 100);
    EXPECT_TRUE(pusher.canPushSegment(shape, BorderPosition::NONE, std::nullopt, 0, net1, 1, 20, 5, 5, nullptr));
    EXPECT_TRUE(pusher.pushSegment(shape, BorderPosition::NONE, 0, net1, 1, nullptr, 20, 5, 5));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

TEST(TracePush, CheckFailures) {
    struct Case {
        std::string name;
        std::function<BoardItemPtr(TestBoard&)> place; // the expected last obstacle
        int tracePushDepth;
        int viaPushDepth;
    };
    const std::vector<Case> cases{
        {"push-locked trace",
         [](TestBoard& b) { return b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2}, LockLevel::PUSH_LOCKED); },
         20, 5},
        {"trace with no push depth left",
         [](TestBoard& b) { return b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2}); }, 0, 5},
        {"nested crossings",
         [](TestBoard& b) {
             b.trace({{3000, -5000}, {3000, 5000}}, 0, 100, {2});
             return b.trace({{6000, -5000}, {6000, 5000}}, 0, 100, {3});
         },
         20, 5},
        {"via with no push depth left", [](TestBoard& b) { return b.via({5000, 0}, 200, {2}); }, 20, 0},
        {"pin", [](TestBoard& b) { return b.pin({5000, 0}, 200, {2}); }, 20, 5},
        // Its end lies in the way and touches nothing but its net's plane,
        // which holds it there; the trace is what stands in the way.
        {"trace ending on its plane",
         [](TestBoard& b) {
             b.copperArea(geometry::AxisBox(-20000, -20000, 20000, 20000), 0, {2}, false);
             return b.trace({{5000, 150}, {5000, 5000}}, 0, 100, {2});
         },
         20, 5},
        {"board outline", [](TestBoard& b) { return b->getBoundary(); }, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(100).box(geometry::AxisBox(-20000, -20000, 20000, 20000)).build();
        const BoardItemPtr expected = c.place(b);
        const bool outline = c.name == "board outline";
        const auto shape = outline ? segmentShape({0, 0}, {30000, 0}, 100) : segmentShape({0, 0}, {10000, 0}, 100);
        const auto before = testing::canonicalDump(b.board());
        TracePushHelper pusher(b.board());
        EXPECT_FALSE(pusher.canPushSegment(shape, BorderPosition::NONE, std::nullopt, 0, net1, 1, c.tracePushDepth,
                                           c.viaPushDepth, 5, nullptr));
        EXPECT_EQ(b->getLastObstacle(), expected);
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
    }
}

TEST(TracePush, ExceededTimeBudgetFailsAtOnce) {
    TestBoard b = BoardBuilder().build();
    geometry::FakeClock clock;
    geometry::TimeBudget budget(10, clock);
    clock.advance(11);
    TracePushHelper pusher(b.board());
    EXPECT_FALSE(pusher.canPushSegment(segmentShape({0, 0}, {100, 0}, 10), BorderPosition::NONE, std::nullopt, 0,
                                       net1, 1, 20, 5, 5, &budget));
    EXPECT_EQ(b->getLastObstacle(), nullptr);
}

TEST(TracePush, EmptyShapeWarnsAndSucceeds) {
    TestBoard b = BoardBuilder().build();
    TracePushHelper pusher(b.board());
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(pusher.canPushSegment(geometry::LineBoundedShape::EMPTY, BorderPosition::NONE, std::nullopt, 0, net1,
                                      1, 20, 5, 5, nullptr));
    EXPECT_TRUE(pusher.pushSegment(geometry::LineBoundedShape::EMPTY, BorderPosition::NONE, 0, net1, 1, nullptr, 20,
                                   5, 5));
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(TracePush, CrossingTraceGoesRoundTheFarEnd) {
    TestBoard b = BoardBuilder().clearance(100).build();
    b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2});
    TracePushHelper pusher(b.board());
    const auto shape = segmentShape({0, 0}, {10000, 0}, 100);
    const BorderPosition start = BorderPosition::atPoint(*shape, RealPoint(0, 0));
    ASSERT_TRUE(pusher.canPushSegment(shape, start, std::nullopt, 0, net1, 1, 20, 5, 5, nullptr));
    ASSERT_TRUE(pusher.pushSegment(shape, start, 0, net1, 1, nullptr, 20, 5, 5));
    const auto traces = testing::tracesOfNet(b.board(), 2);
    ASSERT_EQ(traces.size(), 1u);
    // Still one connection from (5000, -5000) to (5000, 5000), now round the
    // end at x 10000 (half widths 100 and clearance 100: 301 away).
    const geometry::AxisBox bounds = traces.front()->getPolyline()->boundingBox();
    EXPECT_EQ(bounds.upperRight().x, 10301);
    EXPECT_EQ(bounds.lowerLeft().x, 5000);
    b->createPathTrace(geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0)), 0, 100, net1, 1,
                       LockLevel::NOT_LOCKED);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
}

TEST(TracePush, PushedViaLeavesTheSegment) {
    TestBoard b = BoardBuilder().clearance(100).build();
    auto via = b.via({5000, 50}, 200, {2});
    TracePushHelper pusher(b.board());
    const auto shape = segmentShape({0, 0}, {10000, 0}, 100);
    ASSERT_TRUE(pusher.canPushSegment(shape, BorderPosition::NONE, std::nullopt, 0, net1, 1, 20, 5, 5, nullptr));
    ASSERT_TRUE(pusher.pushSegment(shape, BorderPosition::NONE, 0, net1, 1, nullptr, 20, 5, 5));
    EXPECT_TRUE(via->isOnBoard());
    EXPECT_NE(via->getCentre(), IntegerPoint(5000, 50));
    b->createPathTrace(geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0)), 0, 100, net1, 1,
                       LockLevel::NOT_LOCKED);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
}

TEST(TracePush, FailedPushIsUndoneExactly) {
    TestBoard b = BoardBuilder().clearance(100).build();
    // The first trace can be pushed, the second one behind it cannot (locked).
    b.trace({{3000, -5000}, {3000, 5000}}, 0, 100, {2});
    b.trace({{10500, -5000}, {10500, 5000}}, 0, 100, {3}, LockLevel::PUSH_LOCKED);
    const auto before = testing::canonicalDump(b.board());
    b->newSnapshot();
    TracePushHelper pusher(b.board());
    const auto shape = segmentShape({0, 0}, {10000, 0}, 100);
    EXPECT_FALSE(pusher.pushSegment(shape, BorderPosition::NONE, 0, net1, 1, nullptr, 20, 5, 0));
    EXPECT_NE(testing::canonicalDump(b.board()), before);
    ASSERT_TRUE(b->undo(nullptr));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

TEST(TracePush, ChainMayNotLeadBackIntoThePushingSegment) {
    // The wide segment pushes the net-5 trace round its right end; the leg
    // that trace gets there pushes the net-7 trace from the via, whose detour
    // loops over the leg's top end and back into the segment's room, empty
    // until the segment is laid. Without the pin on the other layer the via
    // goes elsewhere and the chain does not form.
    TestBoard b = BoardBuilder()
                      .clearance(100)
                      .nets(8)
                      .angleRule(AngleRule::ORTHOGONAL_90)
                      .box(geometry::AxisBox(-20000, -20000, 20000, 20000))
                      .build();
    b.pin({11700, 200}, 200, {2}, 1, 1);
    b.via({10400, 700}, 250, {7});
    b.trace({{10400, 700}, {15200, 700}}, 0, 100, {7});
    b.trace({{2200, -1900}, {14200, -1900}, {14200, -11100}}, 0, 100, {5});
    ASSERT_EQ(testing::breachCount(b.board()), 0);
    const IntegerPoint from(10000, -1200);
    const IntegerPoint to(10000, 600);
    const auto shape = segmentShape(from, to, 800);
    const BorderPosition start = BorderPosition::atPoint(*shape, RealPoint(from));
    TracePushHelper pusher(b.board());
    // A push that goes through leaves room for the segment.
    if (pusher.pushSegment(shape, start, 0, net1, 1, nullptr, 20, 5, 5)) {
        b->createPathTrace(geometry::LineChain::create(from, to), 0, 800, net1, 1, LockLevel::NOT_LOCKED);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

// A trace pushed out of the segment's room runs into a pin beyond it and is
// bent round the pin. A bend that led it back into the segment's room would
// leave no room between the pin and the segment: a push that goes through
// leaves room for the segment, from either end.
TEST(TracePush, BendRoundAPinLeavesRoomForThePushingSegment) {
    struct Case {
        std::string name;
        IntegerPoint start; // where the push starts from
        IntegerPoint pin;
    };
    const std::vector<Case> cases{
        {"from the left", {0, 0}, {7500, -700}},
        {"from the right", {10000, 0}, {2500, -700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(100).nets(3).build();
        b.trace({{5000, -5000}, {5000, 5000}}, 0, 100, {2});
        // 300 below the segment, in the way of the trace's detour.
        b.pin(c.pin, 300, {3});
        ASSERT_EQ(testing::breachCount(b.board()), 0);
        const IntegerPoint from(0, 0);
        const IntegerPoint to(10000, 0);
        const auto shape = segmentShape(from, to, 100);
        const BorderPosition start = BorderPosition::atPoint(*shape, RealPoint(c.start));
        const auto before = testing::canonicalDump(b.board());
        TracePushHelper pusher(b.board());
        ASSERT_TRUE(pusher.canPushSegment(shape, start, std::nullopt, 0, net1, 1, 20, 5, 5, nullptr));
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
        ASSERT_TRUE(pusher.pushSegment(shape, start, 0, net1, 1, nullptr, 20, 5, 5));
        EXPECT_EQ(testing::tracesOfNet(b.board(), 2).size(), 1u);
        b->createPathTrace(geometry::LineChain::create(from, to), 0, 100, net1, 1, LockLevel::NOT_LOCKED);
        EXPECT_EQ(testing::breachCount(b.board()), 0);
    }
}

// ---- bending round what cannot be pushed

TEST(TracePush, DetourGoesRoundTheShorterSide) {
    struct Case {
        std::string name;
        int pinY;
        int expectedSide; // +1 above, -1 below the pin
    };
    // A pin below the line is passed above, and the other way round; the two
    // directions bend to opposite sides.
    for (const Case& c : std::vector<Case>{{"pin below", -100, 1}, {"pin above", 100, -1}}) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(50).build();
        b.pin({5000, c.pinY}, 300, {2});
        TracePushHelper pusher(b.board());
        const auto polyline = geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0));
        const auto forward = pusher.bendAroundObstacles(polyline, 100, 0, net1, 1, true, 20, nullptr);
        const auto backward = pusher.bendAroundObstacles(polyline->reverse(), 100, 0, net1, 1, true, 20, nullptr);
        ASSERT_TRUE(forward && backward);
        const bool forwardAbove = forward->boundingBox().upperRight().y > 0;
        const bool backwardAbove = backward->boundingBox().upperRight().y > 0;
        EXPECT_NE(forwardAbove, backwardAbove);
        const auto chosen = pusher.detourPolyline(polyline, 100, 0, net1, 1, nullptr);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->firstCorner(), polyline->firstCorner());
        EXPECT_EQ(chosen->lastCorner(), polyline->lastCorner());
        const double shorter = std::min(forward->lengthApprox(), backward->lengthApprox());
        EXPECT_DOUBLE_EQ(chosen->lengthApprox(), shorter);
        EXPECT_EQ(chosen->boundingBox().upperRight().y > 0, c.expectedSide > 0);
        EXPECT_TRUE(b->canPlaceTrace(chosen, 0, 100, net1, 1));
    }
}

TEST(TracePush, DetourTieTakesTheReversedBend) {
    TestBoard b = BoardBuilder().build();
    b.pin({5000, 0}, 300, {2});
    TracePushHelper pusher(b.board());
    const auto polyline = geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0));
    const auto backward = pusher.bendAroundObstacles(polyline->reverse(), 100, 0, net1, 1, true, 20, nullptr);
    ASSERT_TRUE(backward);
    const auto chosen = pusher.detourPolyline(polyline, 100, 0, net1, 1, nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->sameLines(*backward->reverse()));
}

TEST(TracePush, BendingFailures) {
    TestBoard b = BoardBuilder().build();
    auto pin = b.pin({0, 0}, 300, {2});
    TracePushHelper pusher(b.board());
    // Starts inside the obstacle's grown shape.
    const auto polyline = geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0));
    EXPECT_FALSE(pusher.bendAroundObstacles(polyline, 100, 0, net1, 1, true, 20, nullptr));
    EXPECT_EQ(b->getLastObstacle(), pin);
    // No rounds left.
    const auto past = geometry::LineChain::create(IntegerPoint(-5000, 0), IntegerPoint(5000, 0));
    EXPECT_FALSE(pusher.bendAroundObstacles(past, 100, 0, net1, 1, true, 0, nullptr));
    // Nothing in the way: the same polyline.
    const auto clear = geometry::LineChain::create(IntegerPoint(-5000, 5000), IntegerPoint(5000, 5000));
    EXPECT_EQ(pusher.bendAroundObstacles(clear, 100, 0, net1, 1, true, 0, nullptr), clear);
}

// A pushed trace may run beside a pin at exactly its clearance; cut there,
// its detour starts on the pin's grown border and needs no bend. An end one
// unit nearer lies inside and cannot be bent round.
TEST(TracePush, BendFromAnEndBesideAPin) {
    struct Case {
        std::string name;
        int startX; // the pin's copper ends at -300: 100 half width, 1, 100 clearance
        bool bends;
    };
    for (const Case& c : std::vector<Case>{{"on the grown border", -501, true}, {"one unit inside", -500, false}}) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().clearance(100).build();
        auto pin = b.pin({0, 0}, 300, {2});
        b->setLastObstacle(nullptr);
        TracePushHelper pusher(b.board());
        const auto polyline = testing::chain({{c.startX, 0}, {-5000, 0}, {-5000, -5000}});
        const auto bent = pusher.bendAroundObstacles(polyline, 100, 0, net1, 1, false, 5, nullptr);
        EXPECT_EQ(bent == polyline, c.bends);
        EXPECT_EQ(b->getLastObstacle() == pin, !c.bends);
    }
}

// The bent polyline must pass the placement test that the push applies to
// it: under the 90-degree rule its pieces are claimed by their boxes, so it
// may not cut an octagon's corners, and an obstacle that the first bend
// leaves the polyline touching must not hide one further on.
TEST(TracePush, BendPassesEveryObstacleInTheAngleRule) {
    struct Case {
        std::string name;
        AngleRule rule;
        std::vector<IntegerPoint> pins;
    };
    const std::vector<Case> cases{
        {"90 degrees, one pin", AngleRule::ORTHOGONAL_90, {{5000, -150}}},
        {"90 degrees, two pins in a row", AngleRule::ORTHOGONAL_90, {{3000, -150}, {7000, 150}}},
        {"45 degrees, two pins in a row", AngleRule::DIAGONAL_45, {{3000, -150}, {7000, 150}}},
        {"any angle, two pins in a row", AngleRule::ANY_ANGLE, {{3000, -150}, {7000, 150}}},
        // Each bend keeps the chain before it: the later rounds pass over
        // the segments found clear before.
        {"45 degrees, four pins in a zigzag",
         AngleRule::DIAGONAL_45,
         {{2000, -150}, {4000, 150}, {6000, -150}, {8000, 150}}},
        {"any angle, four pins in a zigzag",
         AngleRule::ANY_ANGLE,
         {{2000, -150}, {4000, 150}, {6000, -150}, {8000, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).clearance(100).build();
        for (IntegerPoint p : c.pins) b.pin(p, 300, {2});
        TracePushHelper pusher(b.board());
        const auto polyline = geometry::LineChain::create(IntegerPoint(0, 0), IntegerPoint(10000, 0));
        const auto bent = pusher.detourPolyline(polyline, 100, 0, net1, 1, nullptr);
        ASSERT_TRUE(bent);
        EXPECT_EQ(bent->firstCorner(), polyline->firstCorner());
        EXPECT_EQ(bent->lastCorner(), polyline->lastCorner());
        for (int i = 0; i < bent->segmentCount(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            if (c.rule == AngleRule::ORTHOGONAL_90) {
                const geometry::RealPoint a = bent->floatCorner(i);
                const geometry::RealPoint z = bent->floatCorner(i + 1);
                EXPECT_TRUE(a.x == z.x || a.y == z.y) << a.toString() << " " << z.toString();
            }
            geometry::ConvexPolygonShapePtr claimed = bent->offsetShape(100, i);
            ASSERT_TRUE(claimed);
            if (c.rule == AngleRule::ORTHOGONAL_90)
                claimed = std::make_shared<const geometry::AxisBox>(claimed->boundingBox());
            EXPECT_TRUE(pusher.canPushSegment(claimed, BorderPosition::NONE, std::nullopt, 0, net1, 1, 20, 5, 0,
                                              nullptr));
        }
    }
}

TEST(TracePush, PushCost) {
    const geometry::LinePiece piece =
        *geometry::LinePiece::fromPolyline(geometry::LineChain({0, 0}, {10000, 0}), 1);
    {
        TestBoard b = BoardBuilder().clearance(100).build();
        EXPECT_EQ(TracePushHelper::pushCost(b.board(), piece, true, 0, net1, 100, 1, 20, 5), RouterBoard::NO_LIMIT);
    }
    {
        TestBoard b = BoardBuilder().clearance(100).build();
        b.pin({5000, 0}, 200, {2});
        EXPECT_EQ(TracePushHelper::pushCost(b.board(), piece, true, 0, net1, 100, 1, 20, 5), 0.0);
    }
    {
        // A via to move: the room is how far it moves.
        TestBoard b = BoardBuilder().clearance(100).build();
        b.via({5000, 0}, 200, {2});
        const auto before = testing::canonicalDump(b.board());
        const double room = TracePushHelper::pushCost(b.board(), piece, true, 0, net1, 100, 1, 20, 5);
        EXPECT_GT(room, 0.0);
        EXPECT_LT(room, 1000.0);
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
    }
}

} // namespace
} // namespace marrowick::board
