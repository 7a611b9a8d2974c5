/*
 * Checks how a cell of routing space is grown, with octagons whose sides are numbered
 * counter-clockwise from 0 at the bottom. Pieces on a cell's border become sorted candidates in an
 * OctagonCellGrower, which also notes the sides they touch. Untouched sides can be moved outwards,
 * and stretches of border that no piece covers get new growing cells in the CellBook's pending
 * list. The first tests hand pieces to the record directly, the later ones run complete on a
 * board. There the book's net is set first, as it decides which items block a cell and which open
 * a door into it.
 */
#include "router/routing/OctagonCellGrower.h"

#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/CellBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::OctagonBox;


constexpr std::int32_t LIMIT = geometry::CoordinateLimits::LIMIT;

// A cell with eight sides of some length: bottom (200,0)..(800,0), then
// counter-clockwise.
const OctagonBox CELL(0, 0, 1000, 1000, -800, 800, 200, 1800);

std::shared_ptr<const OctagonBox> octagon(const OctagonBox& o) { return std::make_shared<const OctagonBox>(o); }

// The smallest octagon around both end points. For horizontal, vertical and 45 degree lines that
// is the line itself; for other slopes it has an area, as with (700, 0) to (900, 100), which gives
// a parallelogram with further corners (800, 0) and (800, 100).
OctagonBox segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return geometry::AxisBox(x1, y1, x1, y1).toOctagon().unionWith(geometry::AxisBox(x2, y2, x2, y2).toOctagon()).normalize();
}

struct SideCase {
    const char* name;
    OctagonBox piece;
    int startSide;
    int endSide;
    // Sides that the piece shares a stretch with. A single common point does not count: the piece
    // at the corner (800, 0) has start side 0 and end side 1 but touches neither.
    std::array<bool, 8> touched;
};

TEST(OctagonGrowthCandidate, SidesOfPiecesAroundTheOctagon) {
    // The last piece covers the bottom from x = 700 to 800 and the diagonal from (800, 0) to (900,
    // 100), so it starts on side 0, ends on side 1 and touches both.
    const SideCase cases[] = {
        {"bottom", segment(400, 0, 500, 0), 0, 0, {true, false, false, false, false, false, false, false}},
        {"lower-right diagonal", segment(850, 50, 900, 100), 1, 1, {false, true, false, false, false, false, false, false}},
        {"right", segment(1000, 300, 1000, 400), 2, 2, {false, false, true, false, false, false, false, false}},
        {"upper-left diagonal", segment(100, 900, 50, 850), 5, 5, {false, false, false, false, false, true, false, false}},
        {"corner between bottom and lower-right, a point", segment(800, 0, 800, 0), 0, 1,
         {false, false, false, false, false, false, false, false}},
        {"across the lower-right corner", segment(700, 0, 900, 100).intersection(CELL), 0, 1,
         {true, true, false, false, false, false, false, false}},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        GrowingCell source(octagon(CELL), 0, octagon(CELL));
        // One record per case, because the touched sides gather in it.
        OctagonCellGrower record(source, source);
        // Constructing the candidate is what marks the sides in the record; it need not be added
        // for that.
        OctagonGrowthCandidate candidate(record, c.piece);
        EXPECT_EQ(candidate.startSide(), c.startSide);
        EXPECT_EQ(candidate.endSide(), c.endSide);
        EXPECT_EQ(record.sideTouched(), c.touched);
    }
}

TEST(OctagonCellGrower, CandidateWithoutEndSideIsDroppedButMarksItsStartSide) {
    GrowingCell source(octagon(CELL), 0, octagon(CELL));
    OctagonCellGrower record(source, source);
    // On the bottom, reaching past the lower-right diagonal: no end rule fits.
    const OctagonBox piece(100, 0, 900, 900, -700, 900, 300, 1700);
    // The piece allows x - y up to 900 where the cell ends at 800. Side 0 is marked before the end
    // side is looked for, so the mark stays although the candidate is dropped.
    record.addCandidate(piece);
    EXPECT_TRUE(record.candidates().empty());
    EXPECT_TRUE(record.sideTouched()[0]);
    EXPECT_EQ(std::count(record.sideTouched().begin(), record.sideTouched().end(), true), 1);
}

TEST(OctagonCellGrower, CandidatesRunCounterClockwise) {
    GrowingCell source(octagon(CELL), 0, octagon(CELL));
    OctagonCellGrower record(source, source);
    // Given out of order and with one piece twice. The result is sorted by side, then along the
    // side, which on the bottom means rising x, and holds the repeated piece once.
    const OctagonBox pieces[] = {segment(1000, 300, 1000, 400), segment(600, 0, 700, 0), segment(850, 50, 900, 100),
                                 segment(300, 0, 400, 0), segment(600, 0, 700, 0)};
    for (const OctagonBox& p : pieces) record.addCandidate(p);
    std::vector<OctagonBox> order;
    for (const OctagonGrowthCandidate& c : record.candidates()) order.push_back(c.piece());
    EXPECT_EQ(order, (std::vector<OctagonBox>{segment(300, 0, 400, 0), segment(600, 0, 700, 0),
                                              segment(850, 50, 900, 100), segment(1000, 300, 1000, 400)}));
}

TEST(OctagonCellGrower, SinglePieceLeavesTheRestOfTheBorderFree) {
    TestBoard b = BoardBuilder().layers(1).nets(2).build();
    CellBook host(b.board(), 1);
    host.setNet(1);
    GrowingCell source(octagon(CELL), 0, octagon(CELL));
    GrowingCell newCell(octagon(CELL), 0, octagon(CELL));
    OctagonCellGrower record(source, newCell);
    record.addCandidate(segment(400, 0, 500, 0));
    // Has to exist before the call to catch what the call reports.
    geometry::DiagnosticsCapture capture;
    record.addGrowingNeighbours(host);
    EXPECT_EQ(capture.count(), 0u);
    // Beyond the bottom after and before the piece, and beyond the seven
    // other sides.
    ASSERT_EQ(host.pending().size(), 9u);
    // The new regions reach outwards from the cell, so cutting them with it leaves just the
    // stretch of border they start from. The piece covers 400 to 500 of a bottom that runs from
    // 200 to 800; the stretch after it comes first.
    EXPECT_EQ(host.pending().front()->shape()->boundingOctagon().intersection(CELL), segment(500, 0, 800, 0));
    EXPECT_EQ(host.pending()[1]->shape()->boundingOctagon().intersection(CELL), segment(200, 0, 400, 0));
}

TEST(OctagonCellGrower, FreeSidesMoveToTheCoordinateLimit) {
    std::array<bool, 8> touched{};
    touched.fill(true);
    touched[0] = false;
    touched[3] = false;
    const OctagonBox extended = OctagonCellGrower::extendFreeSides(touched, CELL);
    // The second value bounds the bottom, the last one the upper-right diagonal. The sides that
    // stay put still limit the shape: the two lower diagonals meet at (500, -300) and the right
    // and top sides at (1000, 1000), hence the normalized form for the comparison.
    EXPECT_EQ(extended, OctagonBox(0, -LIMIT, 1000, 1000, -800, 800, 200, LIMIT).normalize());
}

TEST(OctagonCellGrower, IsolatedObstacleCellGetsAGrowingCellBeyondEachSide) {
    TestBoard b = BoardBuilder().layers(1).nets(2).build();
    // The trace belongs to net 2 and the book to net 1, which makes it an obstacle.
    auto trace = b.trace({{0, 0}, {1000, 1000}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    ObstacleCell* cell = ItemRouteData::of(*trace).obstacleCell(host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(OctagonCellGrower::complete(*cell, host), cell);
    const OctagonBox shape = cell->shape()->boundingOctagon();
    int sides = 0;
    // A side of length zero has equal corners at both ends. Counting the real sides avoids a fixed
    // number that would depend on the trace's shape; the remainder takes side 7 back to corner 0.
    for (int s = 0; s < 8; ++s) sides += shape.integerCorner(s) != shape.integerCorner((s + 1) % 8);
    EXPECT_EQ(static_cast<int>(host.pending().size()), sides);
    EXPECT_EQ(static_cast<int>(cell->portals().size()), sides);
    for (GrowingCell* g : host.pending()) {
        // Each region lies outside the obstacle and meets it on a side.
        const OctagonBox region = g->shape()->boundingOctagon();
        // Dimension 1 is a shared line: 2 would mean an overlap, 0 a mere corner.
        EXPECT_EQ(region.intersection(shape).dimension(), 1);
    }
}

TEST(OctagonCellGrower, FreeSideIsEnlargedToTheNextObstacle) {
    TestBoard b = BoardBuilder().layers(1).nets(2).build();
    // The first three keepouts close the cell's left, top and right, so the bottom alone is free.
    // The fourth stops its growth at y = -2000.
    b.keepout(geometry::AxisBox(-500, 0, 0, 1000), 0);
    b.keepout(geometry::AxisBox(0, 1000, 1000, 1500), 0);
    b.keepout(geometry::AxisBox(1000, 0, 1500, 1000), 0);
    b.keepout(geometry::AxisBox(-2000, -3000, 3000, -2000), 0);
    CellBook host(b.board(), 1);
    host.setNet(1);
    GrowingCell& cell =
        host.createGrowingCell(octagon(geometry::AxisBox(0, 0, 1000, 1000).toOctagon()), 0,
                               octagon(segment(0, 1000, 1000, 1000)));
    RouteCell* done = OctagonCellGrower::complete(cell, host);
    ASSERT_NE(done, nullptr);
    // The width stays 0 to 1000 although nothing stands beside the cell below y = 0: growth moves
    // the free side only.
    EXPECT_EQ(done->shape()->boundingBox(), geometry::AxisBox(0, -2000, 1000, 1000));
}

TEST(OctagonCellGrower, EnlargementMayKeepOverlappingTheCompletedNeighbour) {
    // A corridor closed at x = 3000; the growing cell overlaps a completed
    // cell on its left. Grown over its free right side, it may keep that
    // overlap: cut by the neighbour it would start at x = 1000.
    TestBoard b = BoardBuilder().layers(1).nets(2).withoutOutline().build();
    b.keepout(geometry::AxisBox(-500, -500, 3500, 0), 0);
    b.keepout(geometry::AxisBox(-500, 1000, 3500, 1500), 0);
    b.keepout(geometry::AxisBox(3000, 0, 3500, 1000), 0);
    CellBook host(b.board(), 1);
    host.setNet(1);
    MaximalCell completed(octagon(geometry::AxisBox(0, 0, 1000, 1000).toOctagon()), 0, 1);
    // The completed cell is a local of this test, entered in the book's tree by hand, so it must
    // be taken out again before it goes out of scope.
    completed.insertIntoTree(*host.tree());
    GrowingCell& cell = host.createGrowingCell(octagon(geometry::AxisBox(500, 0, 1500, 1000).toOctagon()), 0,
                                               octagon(segment(1500, 0, 1500, 1000)));
    RouteCell* done = OctagonCellGrower::complete(cell, host);
    ASSERT_NE(done, nullptr);
    // The overlap from x = 500 to 1000 is kept and the right side moves from 1500 to the wall.
    EXPECT_EQ(done->shape()->boundingBox(), geometry::AxisBox(500, 0, 3000, 1000));
    // The completed cell's portals are those of the kept cell only.
    ASSERT_EQ(completed.portals().size(), 1u);
    EXPECT_EQ(completed.portals().front()->otherCell(completed), done);
    // Detached while the completed cell still exists, since a portal links the two.
    host.detachCell(*done);
    completed.removeFromTree();
}

TEST(OctagonCellGrower, GrownCellHasTheDoorsOfItsNet) {
    // A pin of the net in the corridor: the cell, grown to the wall at
    // x = 3000, has one door into it; a pin of another net cuts the cell.
    for (const int pinNet : {1, 2}) {
        SCOPED_TRACE(pinNet);
        TestBoard b = BoardBuilder().layers(1).nets(2).withoutOutline().build();
        b.keepout(geometry::AxisBox(-500, -500, 3500, 0), 0);
        b.keepout(geometry::AxisBox(-500, 1000, 3500, 1500), 0);
        // Closes the left end, so that growth can go to the right only.
        b.keepout(geometry::AxisBox(-500, 0, 0, 1000), 0);
        b.keepout(geometry::AxisBox(3000, 0, 3500, 1000), 0);
        b.pin({2000, 500}, 100, {pinNet});
        CellBook host(b.board(), 1);
        host.setNet(1);
        GrowingCell& cell = host.createGrowingCell(octagon(geometry::AxisBox(0, 0, 1000, 1000).toOctagon()), 0,
                                                   octagon(segment(0, 0, 0, 1000)));
        RouteCell* done = OctagonCellGrower::complete(cell, host);
        ASSERT_NE(done, nullptr);
        // Guards the cast below, which has no check of its own.
        ASSERT_TRUE(done->isMaximal());
        const auto& maximal = static_cast<const MaximalCell&>(*done);
        if (pinNet == 1) {
            EXPECT_EQ(done->shape()->boundingBox(), geometry::AxisBox(0, 0, 3000, 1000));
            EXPECT_EQ(maximal.itemPortals().size(), 1u);
        } else {
            // The foreign pad has its centre at x = 2000, in the middle of the corridor, so the
            // cell has to end before it instead of reaching 3000.
            EXPECT_LT(done->shape()->boundingBox().upperRight().x, 2000);
            EXPECT_TRUE(maximal.itemPortals().empty());
        }
        host.detachCell(*done);
    }
}

} // namespace
} // namespace marrowick::routing
