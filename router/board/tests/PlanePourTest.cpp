#include "router/board/CopperArea.h"
#include "router/board/PathTrace.h"
#include "router/board/PlaneFill.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::AxisBox;
using testing::BoardBuilder;
using testing::TestBoard;

std::shared_ptr<CopperArea> pouredApart(std::shared_ptr<CopperArea> area) {
    area->setPouredApart(true);
    return area;
}

// Net 1's plane on the bottom layer and two square through pins of net 1 on
// it; the clearance is 200, so the pour keeps 400 from foreign copper and
// rings the plane's own pins with a gap of 500.
struct PlaneBoard {
    TestBoard b = BoardBuilder().clearance(200).nets(3).build();
    std::shared_ptr<CopperArea> plane = pouredApart(b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false));
    ComponentPinPtr left = b.pin({-5000, 0}, 500, {1}, 0, 1);
    ComponentPinPtr right = b.pin({5000, 0}, 500, {1}, 0, 1);
};

TEST(PlanePour, WholePlaneJoinsItsPins) {
    PlaneBoard f;
    EXPECT_EQ(f.plane->pieceCount(), 1);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
    EXPECT_TRUE(f.left->connectedItems(1).contains(f.right));
}

TEST(PlanePour, ForeignTraceAcrossCutsItIntoPieces) {
    PlaneBoard f;
    const auto cut = f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    EXPECT_EQ(f.plane->pieceCount(), 2);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 2u);
    EXPECT_FALSE(f.left->connectedItems(1).contains(f.right));

    // The change record brings the pour back once the trace is gone.
    f.b->removeItem(*cut);
    EXPECT_EQ(f.plane->pieceCount(), 1);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

// A disc touches the pieces it reaches, whether its centre lies well inside
// a piece, in the gap a foreign trace cuts (reaching one side or both) or
// beside it.
TEST(PlanePour, DiscTouchesThePiecesItReaches) {
    PlaneBoard f;
    // The cut keeps the pour 200 + 400 + 120 from x = 0.
    f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    struct DiscCase {
        const char* name;
        geometry::IntegerPoint centre;
        double radius;
        std::vector<int> pieces;
    };
    const std::vector<DiscCase> cases{
        {"inside the left piece", {-5000, 5000}, 100, {0}},
        {"inside the right piece", {5000, -5000}, 100, {1}},
        {"in the gap, reaching left", {-500, 5000}, 300, {0}},
        {"in the gap, reaching right", {500, 5000}, 300, {1}},
        {"in the gap, reaching both", {0, 5000}, 900, {0, 1}},
        {"in the gap alone", {0, 5000}, 100, {}},
    };
    PlaneFill fill;
    ASSERT_EQ(fill.pieceCount(*f.plane), 2);
    for (const DiscCase& c : cases)
        EXPECT_EQ(fill.piecesTouchingDisc(*f.plane, geometry::Point(c.centre), c.radius), c.pieces) << c.name;
}

TEST(PlanePour, ForeignTraceThatStopsShortLeavesItWhole) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 8000}}, 1, 200, {2});
    EXPECT_EQ(f.plane->pieceCount(), 1);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST(PlanePour, GapNarrowerThanTwiceTheClearanceCuts) {
    // A wall of net 2 across the plane with a gap between two trace ends:
    // the rule's clearance of 200 leaves copper through a gap of 700, the
    // host's wider pour clearance does not; a gap of 1,200 stays open. A gap
    // of 1,000 leaves 200 of copper between the pour clearances, less than
    // the host's minimum copper width (240 here): the host drops that neck.
    struct Case {
        int endY;
        std::size_t groups;
    };
    for (const Case c : {Case{450, 2}, Case{600, 2}, Case{700, 1}}) {
        PlaneBoard f;
        f.plane->setDropsNarrowNecks(true);
        f.b.trace({{0, -20000}, {0, -c.endY}}, 1, 100, {2});
        f.b.trace({{0, c.endY}, {0, 20000}}, 1, 100, {2});
        EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), c.groups) << "trace ends at +-" << c.endY;
    }
}

TEST(PlanePour, PourStaysOnTheBoardClearOfItsEdge) {
    // The plane reaches beyond the board's upper edge; a foreign trace
    // stops 1,000 short of the plane's own edge, its pour clearance reaching
    // 8,600. The copper round the trace's end must also keep the clearance
    // rule (200) from the board's edge: an edge at 8,700 leaves none, one at
    // 9,400 leaves 600.
    struct Case {
        int boardTop;
        std::size_t groups;
    };
    for (const Case c : {Case{8700, 2}, Case{9400, 1}, Case{20000, 1}}) {
        TestBoard b = BoardBuilder().clearance(200).nets(3).box(AxisBox(-20000, -20000, 20000, c.boardTop)).build();
        const auto plane = pouredApart(b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false));
        b.pin({-5000, 0}, 500, {1}, 0, 1);
        b.pin({5000, 0}, 500, {1}, 0, 1);
        b.trace({{0, -20000}, {0, 8000}}, 1, 200, {2});
        EXPECT_EQ(b->connectedGroupsOfNet(1).size(), c.groups) << "board's top at " << c.boardTop;
        EXPECT_EQ(plane->pieceCount(), static_cast<int>(c.groups)) << "board's top at " << c.boardTop;
    }
}

TEST(PlanePour, SmallerAreaOfAnotherNetIsPouredFirst) {
    // A strip of net 2's copper across net 1's plane on the same layer: the
    // plane keeps clear of it and falls in two; the strip, the smaller,
    // keeps its copper and joins net 2's pins on it.
    PlaneBoard f;
    f.b.copperArea(AxisBox(-1000, -20000, 1000, 20000), 1, {2}, false);
    const ComponentPinPtr low = f.b.pin({0, -5000}, 300, {2}, 0, 1);
    const ComponentPinPtr high = f.b.pin({0, 5000}, 300, {2}, 0, 1);
    EXPECT_EQ(f.plane->pieceCount(), 2);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 2u);
    EXPECT_EQ(f.b->connectedGroupsOfNet(2).size(), 1u);
    EXPECT_TRUE(low->connectedItems(2).contains(high));
}

TEST(PlanePour, TraceOfThePlaneNetBridgesThePieces) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    f.b.trace({{-5000, 0}, {-5000, 3000}, {5000, 3000}, {5000, 0}}, 0, 100, {1});
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST(PlanePour, WalkJoinsOnlyThePiecesItsBridgesReach) {
    // Two foreign traces cut the plane in three; the left and right pins
    // lie on the outer pieces, two more pins of the net on the middle one.
    // Traces of the net on the top layer bridge the left pin to the first
    // middle pin and the second middle pin to the right one. A walk from the
    // left pin enters the plane again at the middle piece, and only there
    // meets the second middle pin.
    struct Case {
        bool leftBridge;
        bool rightBridge;
        bool joinsMiddle;
        bool joinsRight;
    };
    for (const Case c : {Case{false, false, false, false}, Case{true, false, true, false},
                         Case{false, true, false, false}, Case{true, true, true, true}}) {
        PlaneBoard f;
        const ComponentPinPtr middleLeft = f.b.pin({-1000, 0}, 500, {1}, 0, 1);
        const ComponentPinPtr middleRight = f.b.pin({1000, 0}, 500, {1}, 0, 1);
        f.b.trace({{-3000, -20000}, {-3000, 20000}}, 1, 200, {2});
        f.b.trace({{3000, -20000}, {3000, 20000}}, 1, 200, {2});
        if (c.leftBridge) f.b.trace({{-5000, 0}, {-1000, 0}}, 0, 100, {1});
        if (c.rightBridge) f.b.trace({{1000, 0}, {5000, 0}}, 0, 100, {1});
        ASSERT_EQ(f.plane->pieceCount(), 3);
        const ItemSet joined = f.left->connectedItems(1);
        const std::string name = std::to_string(c.leftBridge) + std::to_string(c.rightBridge);
        EXPECT_EQ(joined.contains(middleLeft), c.joinsMiddle) << name;
        EXPECT_EQ(joined.contains(middleRight), c.joinsMiddle) << name;
        EXPECT_EQ(joined.contains(f.right), c.joinsRight) << name;
        EXPECT_TRUE(joined.contains(f.plane)) << name;
    }
}

TEST(PlanePour, TraceOnThePlaneLayerWithEndsOnTwoPiecesIsKept) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 11000}}, 1, 200, {2});
    ASSERT_EQ(f.plane->pieceCount(), 2);
    // Net 1's own trace on the plane layer from piece to piece, round the
    // end of the cut outside the plane: its ends touch the plane only, it
    // carries the connection and must stay.
    const auto bridge = f.b.trace({{-3000, 9000}, {-3000, 12000}, {3000, 12000}, {3000, 9000}}, 1, 100, {1});
    f.b->normalizeTraces(1);
    EXPECT_TRUE(bridge->isOnBoard());
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST(PlanePour, TraceOnThePlaneLayerWithinOnePieceClosesALoop) {
    PlaneBoard f;
    const auto redundant = f.b.trace({{-3000, 5000}, {3000, 5000}}, 1, 100, {1});
    EXPECT_TRUE(redundant->closesLoop());
}

TEST(PlanePour, TraceFromAPinThePourLeavesOutToThePourIsKept) {
    // Foreign traces box the right pin in: its pad lies in the plane's
    // outline, but no copper of the pour reaches it. Net 1's trace on the
    // plane layer from that pin to the left one, which stands on the pour,
    // is the right pin's only way to the rest of the net; with the plane
    // counting ends on its pour only, it stays. Otherwise a walk into the
    // plane from the end in the boxed pin comes back along the trace's own
    // piece and takes it for a loop. The same trace between two pins on
    // the pour closes one either way.
    for (const bool boxed : {true, false}) {
        for (const bool onPourOnly : {true, false}) {
            SCOPED_TRACE(std::string("boxed ") + (boxed ? "yes" : "no") + ", ends on the pour only " +
                         (onPourOnly ? "yes" : "no"));
            PlaneBoard f;
            f.plane->setEndsOnPourOnly(onPourOnly);
            if (boxed)
                f.b.trace({{3600, -1400}, {6400, -1400}, {6400, 1400}, {3600, 1400}, {3600, -1400}}, 1, 100, {2});
            ASSERT_EQ(f.plane->piecesTouching(*f.right).empty(), boxed);
            const bool kept = boxed && onPourOnly;
            const auto joining = f.b.trace({{5000, 0}, {-5000, 0}}, 1, 100, {1});
            EXPECT_EQ(joining->closesLoop(), !kept);
            f.b->normalizeTraces(1);
            EXPECT_EQ(joining->isOnBoard(), kept);
            EXPECT_EQ(f.right->connectedItems(1).contains(f.left), !boxed || onPourOnly);
        }
    }
}

TEST(PlanePour, LoopThroughThePlaneLeavesTheViaThatJoinsAnotherTrace) {
    // Three layers, net 1's plane in the middle. A top pin's trace drops
    // through a via onto the plane; a bottom trace from the via to a through
    // pin, which stands on the plane itself, closes a loop through the pour.
    // It goes, the via stays: the via joins the top pin's trace to the
    // plane. With the pour cut between the via and the through pin, the
    // bottom trace is the top pin's only way to it: nothing goes.
    struct Case {
        bool cut;
        bool loopTraceGoes;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        TestBoard b = BoardBuilder().layers(3).clearance(200).nets(3).build();
        pouredApart(b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false));
        const ComponentPinPtr through = b.pin({-5000, 0}, 500, {1}, 0, 2);
        b.pin({5000, 0}, 500, {1}, 0, 2);
        if (c.cut) b.trace({{-2500, -20000}, {-2500, 20000}}, 1, 200, {2});
        const ComponentPinPtr top = b.pin({0, 3000}, 300, {1});
        const auto drop = b.trace({{0, 3000}, {0, 0}}, 0, 100, {1});
        const ViaPtr via = b.via({0, 0}, 300, {1});
        const auto loop = b.trace({{0, 0}, {-5000, 0}}, 2, 100, {1});
        ASSERT_EQ(b->connectedGroupsOfNet(1).size(), 1u) << "cut " << c.cut;
        b->normalizeTraces(1);
        EXPECT_EQ(loop->isOnBoard(), !c.loopTraceGoes) << "cut " << c.cut;
        EXPECT_TRUE(via->isOnBoard()) << "cut " << c.cut;
        EXPECT_TRUE(drop->isOnBoard()) << "cut " << c.cut;
        EXPECT_EQ(b->connectedGroupsOfNet(1).size(), 1u) << "cut " << c.cut;
        EXPECT_TRUE(top->connectedItems(1).contains(through)) << "cut " << c.cut;
    }
}

TEST(PlanePour, PinWhoseSpokesFindNoCopperIsOpen) {
    // Foreign traces box the right pin in, nearer than its ring and the
    // pour's clearance leave room for copper: no spoke reaches the pour.
    PlaneBoard f;
    f.b.trace({{3600, -1400}, {6400, -1400}, {6400, 1400}, {3600, 1400}, {3600, -1400}}, 1, 100, {2});
    EXPECT_TRUE(f.plane->piecesTouching(*f.right).empty());
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 2u);
}

TEST(PlanePour, RowsOfForeignPinsFenceOffThePourBetweenThem) {
    // Two rows of net 2 pins (half size 500, pitch 1,900) round the right
    // pin: between neighbours 900 of board, 100 of it left by the pour
    // clearances, too narrow a neck for the host. The pin inside is cut off,
    // whatever that thin copper would do; the routing passes, which look at
    // the pour with every neck joining, see one piece.
    PlaneBoard f;
    for (int y = -3800; y <= 3800; y += 1900) {
        f.b.pin({1200, y}, 500, {2}, 0, 1);
        f.b.pin({8800, y}, 500, {2}, 0, 1);
    }
    for (int x = 1200 + 1900; x < 8800; x += 1900) {
        f.b.pin({x, -3800}, 500, {2}, 0, 1);
        f.b.pin({x, 3800}, 500, {2}, 0, 1);
    }
    EXPECT_EQ(f.plane->pieceCount(), 1);
    EXPECT_TRUE(f.left->connectedItems(1).contains(f.right));
    f.plane->setDropsNarrowNecks(true);
    EXPECT_EQ(f.plane->pieceCount(), 2);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 2u);
    EXPECT_FALSE(f.left->connectedItems(1).contains(f.right));
}

TEST(PlanePour, SwitchedOffTheOutlineIsOnePiece) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    f.plane->setPouredApart(false);
    EXPECT_EQ(f.plane->pieceCount(), 1);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
}

TEST(PlanePour, PinWithSpokesIntoTwoPiecesJoinsThem) {
    // Two diagonal traces of net 2 from the left pin's ring corners to the
    // plane's edge cut the plane in two: the pin's north and west spokes
    // reach the smaller piece, which holds a third pin of net 1, its east
    // and south spokes the larger one, which holds the right pin. The host
    // keeps every spoke that reaches copper, so all three pins are joined.
    PlaneBoard f;
    f.b.trace({{-3900, 1100}, {6000, 11000}}, 1, 50, {2});
    f.b.trace({{-6100, -1100}, {-11000, -6000}}, 1, 50, {2});
    const ComponentPinPtr corner = f.b.pin({-8000, 4000}, 500, {1}, 0, 1);
    ASSERT_EQ(f.plane->pieceCount(), 2);
    const std::vector<int> right = f.plane->piecesTouching(*f.right);
    const std::vector<int> cornerPieces = f.plane->piecesTouching(*corner);
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(cornerPieces.size(), 1u);
    EXPECT_NE(right, cornerPieces);
    std::vector<int> both = {right[0], cornerPieces[0]};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(f.plane->piecesTouching(*f.left), both);
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
    EXPECT_TRUE(f.right->connectedItems(1).contains(corner));
}

TEST(PlanePour, PouredApartByDefault) {
    TestBoard b = BoardBuilder().clearance(200).nets(3).build();
    const auto plane = b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false);
    EXPECT_TRUE(plane->isPouredApart());
    b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    EXPECT_EQ(plane->pieceCount(), 2);
}

// The search trees keep no change record until a fill asks for one; a fill
// computed before the record began is computed again.
TEST(PlanePour, ChangesAreRecordedOnlyOnceAFillIsPoured) {
    TestBoard b = BoardBuilder().clearance(200).nets(3).build();
    const auto plane = b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false);
    plane->setPouredApart(false);
    b.pin({-5000, 0}, 500, {1}, 0, 1);
    b.pin({5000, 0}, 500, {1}, 0, 1);
    const SearchTreeSet& trees = b->searchTrees();
    const std::uint64_t serial = trees.changeSerial();
    b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    EXPECT_FALSE(trees.isRecordingChanges());
    EXPECT_EQ(trees.changeSerial(), serial);
    EXPECT_EQ(plane->pieceCount(), 1);

    plane->setPouredApart(true);
    EXPECT_EQ(plane->pieceCount(), 2);
    EXPECT_TRUE(trees.isRecordingChanges());
    // Asked for a serial from before the record: anything may have changed.
    const SearchTreeSet::LayerChanges before = trees.changesSince(serial, 1, plane->boundingBox(), 1);
    EXPECT_TRUE(before.any);
    EXPECT_TRUE(before.foreign);
    const SearchTreeSet::LayerChanges now = trees.changesSince(trees.changeSerial(), 1, plane->boundingBox(), 1);
    EXPECT_FALSE(now.any);
    b.trace({{3000, -20000}, {3000, 20000}}, 1, 200, {2});
    EXPECT_GT(trees.changeSerial(), serial);
    EXPECT_EQ(plane->pieceCount(), 3);
}

// Which nets' items changed since a serial: a change of several nets' item,
// of a pin or of one without a net may be of any; a serial from before the
// record, or one whose changes the record no longer keeps, tells nothing.
TEST(PlanePour, NetChangedSinceTellsTheNetsOfTheChangedItems) {
    TestBoard b = BoardBuilder().clearance(200).nets(3).build();
    const auto plane = pouredApart(b.copperArea(AxisBox(-10000, -10000, 10000, 10000), 1, {1}, false));
    const SearchTreeSet& trees = b->searchTrees();
    const std::uint64_t unrecorded = trees.changeSerial();
    ASSERT_EQ(plane->pieceCount(), 1);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<bool> changed; // nets 1, 2, 3
    };
    const std::vector<Case> cases{
        {"nothing", [] {}, {false, false, false}},
        {"trace of net 2", [&] { b.trace({{0, -20000}, {0, 20000}}, 0, 200, {2}); }, {false, true, false}},
        {"via of net 3 elsewhere", [&] { b.via({50000, 0}, 300, {3}); }, {false, false, true}},
        {"trace of nets 2 and 3", [&] { b.trace({{-3000, 0}, {3000, 0}}, 0, 200, {2, 3}); }, {true, true, true}},
        {"pin of net 2", [&] { b.pin({0, 8000}, 500, {2}, 0, 1); }, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t serial = trees.changeSerial();
        c.change();
        for (int net = 1; net <= 3; ++net)
            EXPECT_EQ(trees.netChangedSince(serial, net), c.changed[static_cast<std::size_t>(net - 1)]) << net;
        EXPECT_TRUE(trees.netChangedSince(unrecorded, 1));
    }
    // More changes on a layer than the record keeps.
    const std::uint64_t serial = trees.changeSerial();
    for (int i = 0; i < 2100; ++i) b->removeItem(*b.trace({{0, 30000}, {1000, 30000}}, 0, 200, {2}));
    EXPECT_TRUE(trees.netChangedSince(serial, 3));
}

// What a fill says of the board: its piece count, the pieces every item of
// the plane's net touches and those of discs on a grid over the plane.
struct FillAnswers {
    int count = 0;
    std::vector<std::vector<int>> items;
    std::vector<std::vector<int>> discs;
    friend bool operator==(const FillAnswers&, const FillAnswers&) = default;
};

FillAnswers answersOf(PlaneFill& fill, const CopperArea& plane, const RouterBoard& board) {
    FillAnswers answers;
    answers.count = fill.pieceCount(plane);
    for (const BoardItemPtr& item : board.allItems())
        if (!item->isCopperArea() && item->containsNet(1)) answers.items.push_back(fill.piecesTouching(plane, *item));
    for (int x = -9500; x <= 9500; x += 1000)
        for (int y = -9500; y <= 9500; y += 1000)
            answers.discs.push_back(fill.piecesTouchingDisc(plane, geometry::Point(geometry::IntegerPoint(x, y)), 100));
    return answers;
}

// The points on the pour in squares over the plane: they carry the poured
// polygons' coordinates, so two fills give the same only where they poured
// the same copper to the last bit.
std::vector<double> pointsOf(PlaneFill& fill, const CopperArea& plane) {
    std::vector<double> points;
    for (int x = -10000; x < 10000; x += 2500)
        for (int y = -10000; y < 10000; y += 2500) {
            const std::optional<geometry::RealPoint> point = fill.pointOnPieces(plane, AxisBox(x, y, x + 2500, y + 2500), {});
            points.insert(points.end(), {point ? 1.0 : 0.0, point ? point->x : 0.0, point ? point->y : 0.0});
        }
    return points;
}

// Copper of another net that the pour as it stood does not reach, grown,
// changes nothing of the plane: neither the pieces nor what the plane
// net's items touch, spokes across a ring included, whether it goes in or
// out. Random traces and vias on the plane's layer, in and beside it,
// among pins of the plane's net.
TEST(PlanePour, ChangeThePourDoesNotReachLeavesItsAnswers) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::Random random(seed);
        const auto coordinate = [&random](int range) {
            return static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(2 * range + 1))) - range;
        };
        PlaneBoard f;
        for (const geometry::IntegerPoint p : {geometry::IntegerPoint(0, 6000), geometry::IntegerPoint(-9000, -9000),
                                               geometry::IntegerPoint(2000, -3000)})
            f.b.pin(p, 500, {1}, 0, 1);
        // A foreign pin that leaves a hole with room in it.
        f.b.pin({6000, 6000}, 2500, {3}, 0, 1);
        std::vector<BoardItemPtr> added;
        int reached = 0;
        int notReached = 0;
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            PlaneFill before;
            const FillAnswers answersBefore = answersOf(before, *f.plane, f.b.board());
            const PlaneFill::Poured poured = f.plane->poured();
            AxisBox changed;
            const std::uint64_t kind = random.below(5);
            if (kind == 0 && !added.empty()) {
                const std::size_t index = random.below(added.size());
                changed = added[index]->boundingBox();
                f.b->removeItem(*added[index]);
                added.erase(added.begin() + static_cast<std::ptrdiff_t>(index));
            } else if (kind == 1) {
                // Within the foreign pin's hole or anywhere.
                const bool inHole = random.below(2) == 0;
                const geometry::IntegerPoint at = inHole ? geometry::IntegerPoint(6000 + coordinate(300), 6000 + coordinate(300))
                                                         : geometry::IntegerPoint(coordinate(14000), coordinate(14000));
                added.push_back(f.b.via(at, 100, {2}));
                changed = added.back()->boundingBox();
            } else {
                const geometry::IntegerPoint a(coordinate(14000), coordinate(14000));
                const int reach = random.below(2) == 0 ? 600 : 6000;
                const geometry::IntegerPoint b(a.x + coordinate(reach), a.y + coordinate(reach));
                added.push_back(f.b.trace({a, b}, 1, 100, {2}));
                changed = added.back()->boundingBox();
            }
            PlaneFill after;
            if (poured.reaches(changed)) {
                ++reached;
                continue;
            }
            ++notReached;
            EXPECT_EQ(answersOf(after, *f.plane, f.b.board()), answersBefore);
        }
        EXPECT_GT(reached, 0);
        EXPECT_GT(notReached, 0);
    }
    // A pour not known yet may be reached by anything.
    EXPECT_TRUE(PlaneFill::Poured{}.reaches(AxisBox(0, 0, 1, 1)));
}

// A fill kept across random changes pours again only the tiles near each
// change, and answers every question as a new tiled fill and a pour in one
// go do; its pour is the new tiled fill's to the last bit (the grown copper
// and the unions it keeps from earlier pours are those it would compute).
TEST(PlanePour, PourAfterRandomChangesEqualsAPourInOneGo) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        std::printf("pour after random changes: seed %llu\n", static_cast<unsigned long long>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::Random random(seed);
        const auto coordinate = [&random](int range) {
            return static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(2 * range + 1))) - range;
        };
        PlaneBoard f;
        PlaneFill kept;
        std::uint64_t tilesPerPour = 0;
        {
            PlaneFill once;
            once.pieceCount(*f.plane);
            tilesPerPour = once.tilesPoured();
        }
        ASSERT_GT(tilesPerPour, 1u);
        kept.pieceCount(*f.plane);
        const std::uint64_t tilesAtStart = kept.tilesPoured();
        std::vector<BoardItemPtr> added;
        constexpr int STEPS = 30;
        for (int step = 0; step < STEPS; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const std::uint64_t kind = random.below(6);
            if (kind == 0 && !added.empty()) {
                const std::size_t index = random.below(added.size());
                f.b->removeItem(*added[index]);
                added.erase(added.begin() + static_cast<std::ptrdiff_t>(index));
            } else if (kind == 1 && !added.empty() && added.back()->isTrace()) {
                // A trace takes a new line: its tree entries change in place.
                auto& trace = static_cast<PathTrace&>(*added.back());
                const geometry::IntegerPoint a(coordinate(9000), coordinate(9000));
                trace.changePolyline(testing::chain({a, {a.x + coordinate(4000), a.y + coordinate(4000)}}));
            } else if (kind == 2) {
                added.push_back(f.b.via({coordinate(9000), coordinate(9000)}, 300, {2 + static_cast<int>(random.below(2))}));
            } else if (kind == 3) {
                added.push_back(f.b.pin({coordinate(9000), coordinate(9000)}, 300, {1}, 0, 1));
            } else {
                // Mostly foreign traces, some of the plane's own net.
                const geometry::IntegerPoint a(coordinate(9000), coordinate(9000));
                const geometry::IntegerPoint b(a.x + coordinate(6000), a.y + coordinate(6000));
                added.push_back(f.b.trace({a, b}, 1, 100, {random.below(4) == 0 ? 1 : 2}));
            }
            PlaneFill fresh;
            PlaneFill inOneGo(1);
            const FillAnswers answers = answersOf(kept, *f.plane, f.b.board());
            ASSERT_EQ(answers, answersOf(fresh, *f.plane, f.b.board()));
            ASSERT_EQ(answers, answersOf(inOneGo, *f.plane, f.b.board()));
            ASSERT_EQ(pointsOf(kept, *f.plane), pointsOf(fresh, *f.plane));
        }
        // Far fewer tiles than a whole pour per change.
        EXPECT_LT(kept.tilesPoured() - tilesAtStart, STEPS * tilesPerPour / 3);
    }
}

// A fill taken over by an equal board (a copy) shares the tiles poured so
// far with the original's fill: each pours a tile once for the same copper,
// and answers as a new fill of its own board does when the two boards go
// different ways, also where their changes differ only in width, in net or
// in layer at the same place and with the same ids.
TEST(PlanePour, FillsOfCopiesShareTheTilesPouredForTheSameCopper) {
    struct Change {
        geometry::IntegerPoint from, to;
        int layer;
        int halfWidth;
        int net;
    };
    struct CopyCase {
        const char* name;
        Change original;
        Change copy;
        // The copy's change makes it pour tiles the original did not.
        bool copyPoursAnew;
    };
    const std::vector<CopyCase> cases{
        {"the same trace", {{-3000, -8000}, {-3000, 8000}, 1, 100, 2}, {{-3000, -8000}, {-3000, 8000}, 1, 100, 2}, false},
        {"wider on the copy", {{0, -20000}, {0, 20000}, 1, 100, 2}, {{0, -20000}, {0, 20000}, 1, 2000, 2}, true},
        {"shifted on the copy", {{0, -20000}, {0, 20000}, 1, 200, 2}, {{4000, -20000}, {4000, 20000}, 1, 200, 2}, true},
        // Neither pours a tile on the copy.
        {"the plane's net on the copy", {{0, -20000}, {0, 20000}, 1, 200, 2}, {{0, -20000}, {0, 20000}, 1, 200, 1}, false},
        {"another layer on the copy", {{0, -20000}, {0, 20000}, 1, 200, 2}, {{0, -20000}, {0, 20000}, 0, 200, 2}, false},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneBoard f;
        PlaneBoard g;
        PlaneFill original;
        original.pieceCount(*f.plane);
        PlaneFill copy;
        copy.adopt(*g.plane, original.poured(*f.plane));
        const auto add = [](PlaneBoard& board, const Change& change) {
            return board.b.trace({change.from, change.to}, change.layer, change.halfWidth, {change.net});
        };
        const BoardItemPtr onOriginal = add(f, c.original);
        const BoardItemPtr onCopy = add(g, c.copy);
        ASSERT_EQ(onOriginal->getId(), onCopy->getId());
        const std::uint64_t pouredByCopy = copy.tilesPoured();
        const FillAnswers originalAnswers = answersOf(original, *f.plane, f.b.board());
        const FillAnswers copyAnswers = answersOf(copy, *g.plane, g.b.board());
        PlaneFill freshOriginal;
        PlaneFill freshCopy;
        EXPECT_EQ(originalAnswers, answersOf(freshOriginal, *f.plane, f.b.board()));
        EXPECT_EQ(copyAnswers, answersOf(freshCopy, *g.plane, g.b.board()));
        EXPECT_EQ(copy.tilesPoured() > pouredByCopy, c.copyPoursAnew);
        // Taken back, the copy finds its tiles as they were before.
        g.b->removeItem(*onCopy);
        const std::uint64_t beforeTakeBack = copy.tilesPoured();
        PlaneFill freshAfter;
        EXPECT_EQ(answersOf(copy, *g.plane, g.b.board()), answersOf(freshAfter, *g.plane, g.b.board()));
        EXPECT_EQ(copy.tilesPoured(), beforeTakeBack);
    }
}

// The pieces an item of the plane's net touches depend on the pour and its
// own copper only, and the pour leaves out every item of the net but its
// pins: after such an item changes, a fill answers again only for it.
TEST(PlanePour, ChangeOfThePlaneNetRecomputesOnlyTheChangedItem) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    const auto a = f.b.trace({{-6000, -3000}, {-2000, -3000}}, 1, 100, {1});
    const auto v = f.b.via({3000, 4000}, 300, {1});
    PlaneFill fill;
    std::uint64_t asked = 0;
    const auto askAll = [&] {
        asked = 0;
        for (const BoardItemPtr& item : f.b->allItems()) {
            if (item->isCopperArea() || !item->containsNet(1)) continue;
            fill.piecesTouching(*f.plane, *item);
            ++asked;
        }
    };
    const auto recomputedBy = [&](const auto& change) {
        askAll();
        const std::uint64_t before = fill.touchesComputed();
        change();
        askAll();
        return fill.touchesComputed() - before;
    };
    EXPECT_EQ(recomputedBy([] {}), 0u);
    EXPECT_EQ(recomputedBy([&] { a->changePolyline(testing::chain({{-6000, -3000}, {2000, -3000}})); }), 1u);
    EXPECT_EQ(fill.piecesTouching(*f.plane, *a), (std::vector<int>{0, 1}));
    EXPECT_EQ(recomputedBy([&] { v->translateBy({-8000, 0}); }), 1u);
    EXPECT_EQ(recomputedBy([&] { f.b.trace({{6000, 5000}, {7000, 5000}}, 1, 100, {1}); }), 1u);
    // A foreign change far from the pour keeps the pieces, and so the answers.
    EXPECT_EQ(recomputedBy([&] { f.b.trace({{30000, 0}, {40000, 0}}, 1, 100, {2}); }), 0u);
    // One that pours tiles again numbers the pieces anew (the right half
    // was piece 1 and is piece 2 under the new strip's piece): only the
    // trace beside it is asked again, the others keep their polygons,
    // renumbered, and answer as a new fill does.
    EXPECT_EQ(fill.piecesTouching(*f.plane, *f.right), (std::vector<int>{1}));
    EXPECT_EQ(recomputedBy([&] { f.b.trace({{-20000, 6000}, {20000, 6000}}, 1, 100, {2}); }), 1u);
    EXPECT_EQ(fill.piecesTouching(*f.plane, *f.right), (std::vector<int>{2}));
    PlaneFill fresh;
    for (const BoardItemPtr& item : f.b->allItems())
        if (!item->isCopperArea() && item->containsNet(1))
            EXPECT_EQ(fill.piecesTouching(*f.plane, *item), fresh.piecesTouching(*f.plane, *item));
    // An item off the board is never kept: its changes go unrecorded.
    f.b->removeItem(*a);
    a->changePolyline(testing::chain({{-6000, -3000}, {-5000, -3000}}));
    EXPECT_EQ(fill.piecesTouching(*f.plane, *a), (std::vector<int>{0}));
    a->changePolyline(testing::chain({{-6000, -3000}, {2000, -3000}}));
    EXPECT_EQ(fill.piecesTouching(*f.plane, *a), (std::vector<int>{0, 2}));
}

// A fill that keeps its answers across changes of the plane's own net, and
// drops them for foreign ones, answers every question as a new fill does:
// mostly changes of the net (traces that come, go and take new lines, vias
// that come, go and move), now and then a foreign trace.
TEST(PlanePour, AnswersKeptAcrossChangesOfThePlaneNetEqualNewOnes) {
    for (const std::uint64_t seed : {11u, 12u, 13u, 14u}) {
        std::printf("answers kept across own-net changes: seed %llu\n", static_cast<unsigned long long>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::Random random(seed);
        const auto coordinate = [&random](int range) {
            return static_cast<std::int32_t>(random.below(static_cast<std::uint64_t>(2 * range + 1))) - range;
        };
        const auto point = [&](int range) { return geometry::IntegerPoint(coordinate(range), coordinate(range)); };
        PlaneBoard f;
        // Cut in pieces from the start, so that answers differ by place.
        f.b.trace({{-3000, -20000}, {-3000, 20000}}, 1, 150, {2});
        f.b.trace({{-20000, 2000}, {20000, 2000}}, 1, 150, {3});
        PlaneFill kept;
        std::vector<BoardItemPtr> own;
        std::vector<BoardItemPtr> foreign;
        const auto takeOne = [&random](std::vector<BoardItemPtr>& items) {
            const std::size_t index = random.below(items.size());
            BoardItemPtr item = items[index];
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
            return item;
        };
        constexpr int STEPS = 40;
        for (int step = 0; step < STEPS; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            // A trace that took a new line may have been joined to another.
            std::erase_if(own, [](const BoardItemPtr& item) { return !item->isOnBoard(); });
            const std::uint64_t kind = random.below(10);
            if (kind == 0 && !foreign.empty()) {
                f.b->removeItem(*takeOne(foreign));
            } else if (kind == 1) {
                const geometry::IntegerPoint a = point(9000);
                foreign.push_back(f.b.trace({a, {a.x + coordinate(8000), a.y + coordinate(8000)}}, 1, 100, {2}));
            } else if (kind <= 3 && !own.empty()) {
                f.b->removeItem(*takeOne(own));
            } else if (kind <= 5 && !own.empty()) {
                // An item of the net changes in place: a trace takes a new
                // line, a via moves.
                const BoardItemPtr& item = own[random.below(own.size())];
                if (item->isTrace()) {
                    const geometry::IntegerPoint a = point(9000);
                    static_cast<PathTrace&>(*item).changePolyline(
                        testing::chain({a, {a.x + coordinate(6000), a.y + coordinate(6000)}}));
                } else {
                    item->translateBy({coordinate(4000), coordinate(4000)});
                }
            } else if (kind == 6) {
                own.push_back(f.b.via(point(9000), 300, {1}));
            } else {
                const geometry::IntegerPoint a = point(9000);
                own.push_back(f.b.trace({a, {a.x + coordinate(6000), a.y + coordinate(6000)}},
                                        static_cast<int>(random.below(2)), 100, {1}));
            }
            PlaneFill fresh;
            ASSERT_EQ(answersOf(kept, *f.plane, f.b.board()), answersOf(fresh, *f.plane, f.b.board()));
        }
    }
}

} // namespace
} // namespace marrowick::board
