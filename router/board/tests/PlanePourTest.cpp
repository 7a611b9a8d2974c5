#include "router/board/CopperArea.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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

TEST(PlanePour, TraceOfThePlaneNetBridgesThePieces) {
    PlaneBoard f;
    f.b.trace({{0, -20000}, {0, 20000}}, 1, 200, {2});
    f.b.trace({{-5000, 0}, {-5000, 3000}, {5000, 3000}, {5000, 0}}, 0, 100, {1});
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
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

TEST(PlanePour, PinBetweenTwoPiecesCountsOnTheLargerOnly) {
    // Two diagonal traces of net 2 from the left pin's ring corners to the
    // plane's edge cut the plane in two: the pin's north and west spokes
    // reach the smaller piece, its east and south spokes the larger one,
    // which holds the right pin.
    PlaneBoard f;
    f.b.trace({{-3900, 1100}, {6000, 11000}}, 1, 50, {2});
    f.b.trace({{-6100, -1100}, {-11000, -6000}}, 1, 50, {2});
    ASSERT_EQ(f.plane->pieceCount(), 2);
    const std::vector<int> pieces = f.plane->piecesTouching(*f.left);
    EXPECT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces, f.plane->piecesTouching(*f.right));
    EXPECT_EQ(f.b->connectedGroupsOfNet(1).size(), 1u);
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

} // namespace
} // namespace marrowick::board
