/*
 * Checks how free space grows into cells whose shapes are axis-parallel boxes. Obstacles that
 * touch a box are recorded as candidates, each with the piece of border it covers, kept
 * counterclockwise around the box. What lies free between the pieces becomes growing cells on the
 * CellBook's pending list, joined to the new cell by portals. Completing a growing cell first
 * enlarges it across an untouched side and then queries again; an obstacle cell keeps its shape
 * and only gets neighbours. The tests go from single candidates up to whole completions.
 */
#include "router/routing/BoxCellGrower.h"

#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/CellBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/routing/tests/ObstacleField.h"

#include <gtest/gtest.h>

#include <memory>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;


constexpr std::int32_t LIMIT = geometry::CoordinateLimits::LIMIT;

using testing::box;

// The cast is to a reference, so a shape of another class throws std::bad_cast instead of being
// read as a box.
const AxisBox& boxOf(const RouteCell& cell) { return dynamic_cast<const AxisBox&>(*cell.shape()); }

// Books in these tests route net 1; net 2 is there for traces that stand in the way. The expected
// shapes show the board reaching 100000 from the origin in each direction.
TestBoard orthogonalBoard() { return BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).nets(2).build(); }

// ---- candidates

struct SideCase {
    const char* name;
    AxisBox piece;
    // Sides are numbered counterclockwise: 0 bottom, 1 right, 2 top, 3 left. A piece runs from its
    // start side to its end side in that sense, so one on the lower-left corner starts on 3 and
    // ends on 0, and the start may be the larger number.
    int startSide;
    int endSide;
    // Indexed by side number. A side met only at its end point does not count: the whole bottom
    // side runs from side 3 to side 1, yet marks just side 0, and a point in a corner marks none.
    // A point inside a side does mark it.
    std::array<bool, 4> touched;
};

TEST(BoxGrowthCandidate, SidesOfPiecesAroundTheBox) {
    const SideCase cases[] = {
        {"lower-left corner", AxisBox(0, 0, 100, 100), 3, 0, {true, false, false, true}},
        {"bottom middle", AxisBox(100, 0, 200, 50), 0, 0, {true, false, false, false}},
        {"lower-right corner", AxisBox(900, 0, 1000, 100), 0, 1, {true, true, false, false}},
        {"right middle", AxisBox(950, 300, 1000, 400), 1, 1, {false, true, false, false}},
        {"upper-right corner", AxisBox(900, 900, 1000, 1000), 1, 2, {false, true, true, false}},
        {"top middle", AxisBox(300, 950, 400, 1000), 2, 2, {false, false, true, false}},
        {"upper-left corner", AxisBox(0, 900, 100, 1000), 2, 3, {false, false, true, true}},
        {"left middle", AxisBox(0, 300, 50, 400), 3, 3, {false, false, false, true}},
        {"point on the bottom", AxisBox(500, 0, 500, 0), 0, 0, {true, false, false, false}},
        {"point in the lower-left corner", AxisBox(0, 0, 0, 0), 3, 0, {false, false, false, false}},
        {"whole bottom side", AxisBox(0, 0, 1000, 0), 3, 1, {true, false, false, false}},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Building a candidate already marks the touched sides on the grower, without
        // addCandidate, so each case needs a fresh grower.
        GrowingCell source(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
        BoxCellGrower record(source, source);
        BoxGrowthCandidate candidate(record, c.piece, c.piece);
        EXPECT_EQ(candidate.startSide(), c.startSide);
        EXPECT_EQ(candidate.endSide(), c.endSide);
        EXPECT_EQ(record.sideTouched(), c.touched);
    }
}

// A piece that meets no side has no place in the counterclockwise order. Both sides come out as
// -1, and the one candidate leaves two diagnostics.
TEST(BoxGrowthCandidate, PieceInsideTheBoxHasNoSideAndSaysSo) {
    geometry::DiagnosticsCapture capture;
    GrowingCell source(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    BoxCellGrower record(source, source);
    BoxGrowthCandidate candidate(record, AxisBox(100, 100, 200, 200), AxisBox(100, 100, 200, 200));
    EXPECT_EQ(candidate.startSide(), -1);
    EXPECT_EQ(candidate.endSide(), -1);
    EXPECT_EQ(capture.count(), 2u);
}

// The pieces go in out of order, with the one at x 600 to 700 given twice; seven go in and six
// stay. On the bottom, 100 comes before 600, and the corner piece, which starts on the bottom and
// ends on the right, falls between the two sides.
TEST(BoxCellGrower, CandidatesRunCounterClockwiseAndEqualPiecesAreKeptOnce) {
    GrowingCell source(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    BoxCellGrower record(source, source);
    const AxisBox pieces[] = {AxisBox(0, 300, 0, 400),     AxisBox(300, 1000, 400, 1000), AxisBox(1000, 300, 1000, 400),
                              AxisBox(600, 0, 700, 0),     AxisBox(100, 0, 200, 0),       AxisBox(600, 0, 700, 0),
                              AxisBox(900, 0, 1000, 100)};
    for (const AxisBox& p : pieces) record.addCandidate(p, p);
    std::vector<AxisBox> order;
    for (const BoxGrowthCandidate& c : record.candidates()) order.push_back(c.piece());
    const std::vector<AxisBox> expected = {AxisBox(100, 0, 200, 0),       AxisBox(600, 0, 700, 0),
                                           AxisBox(900, 0, 1000, 100),    AxisBox(1000, 300, 1000, 400),
                                           AxisBox(300, 1000, 400, 1000), AxisBox(0, 300, 0, 400)};
    EXPECT_EQ(order, expected);
}

// The other three sides keep their coordinates. The moved side goes to the coordinate limit and
// not to the board's edge, so the result can reach far outside the board.
TEST(BoxCellGrower, ExtendSideMovesOneSideToTheCoordinateLimit) {
    const AxisBox b(10, 20, 30, 40);
    EXPECT_EQ(BoxCellGrower::extendSide(b, 0), AxisBox(10, -LIMIT, 30, 40));
    EXPECT_EQ(BoxCellGrower::extendSide(b, 1), AxisBox(10, 20, LIMIT, 40));
    EXPECT_EQ(BoxCellGrower::extendSide(b, 2), AxisBox(10, 20, 30, LIMIT));
    EXPECT_EQ(BoxCellGrower::extendSide(b, 3), AxisBox(-LIMIT, 20, 30, 40));
}

// ---- growing neighbours

TEST(BoxCellGrower, FreeStretchOfTheBottomBecomesAGapReachingTheBoardEdge) {
    TestBoard b = orthogonalBoard();
    CellBook host(b.board(), 1);
    host.setNet(1);
    // Both cells stand outside the book, so the pending list holds only what addGrowingNeighbours
    // creates.
    GrowingCell source(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    GrowingCell newCell(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    BoxCellGrower record(source, newCell);
    // The first box is the obstacle's shape, reaching below the cell; the second is the part of
    // the border it covers.
    record.addCandidate(AxisBox(100, -50, 200, 0), AxisBox(100, 0, 200, 0));
    record.addCandidate(AxisBox(300, -50, 400, 0), AxisBox(300, 0, 400, 0));
    record.addGrowingNeighbours(host);
    ASSERT_EQ(host.pending().size(), 1u);
    const GrowingCell& gap = *host.pending().front();
    EXPECT_EQ(boxOf(gap), AxisBox(200, -100000, 300, 0));
    // The contained shape is the free stretch itself, x 200 to 300 at y 0: the line the gap shares
    // with the new cell, and the reason its portal has dimension 1.
    EXPECT_EQ(dynamic_cast<const AxisBox&>(*gap.containedShape()), AxisBox(200, 0, 300, 0));
    ASSERT_EQ(newCell.portals().size(), 1u);
    EXPECT_EQ(newCell.portals().front()->dimension(), 1);
    EXPECT_EQ(newCell.portals().front()->otherCell(newCell), &gap);
}

// ---- completion

TEST(BoxCellGrower, BoxTouchedOnAllSidesIsCompletedWithoutEnlarging) {
    // Each keepout shares one full side with the cell, so no side is left to enlarge and no
    // stretch is left free.
    TestBoard b = orthogonalBoard();
    b.keepout(AxisBox(0, -500, 1000, 0), 0);
    b.keepout(AxisBox(1000, 0, 1500, 1000), 0);
    b.keepout(AxisBox(0, 1000, 1000, 1500), 0);
    b.keepout(AxisBox(-500, 0, 0, 1000), 0);
    CellBook host(b.board(), 1);
    host.setNet(1);
    GrowingCell& cell = host.createGrowingCell(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 0));
    RouteCell* done = BoxCellGrower::complete(cell, host);
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(done->isMaximal());
    EXPECT_EQ(boxOf(*done), AxisBox(0, 0, 1000, 1000));
    EXPECT_EQ(host.arena().counters().treeQueries, 1); // the cell's query, no split
    EXPECT_EQ(host.pending().size(), 1u);             // only the cell itself: no gaps
}

TEST(BoxCellGrower, FreeBottomIsEnlargedToTheNextObstacle) {
    TestBoard b = orthogonalBoard();
    b.keepout(AxisBox(1000, 0, 1500, 1000), 0);
    b.keepout(AxisBox(0, 1000, 1000, 1500), 0);
    b.keepout(AxisBox(-500, 0, 0, 1000), 0);
    // This keepout is wider than the cell, -200 to 1200 against 0 to 1000, so it covers the whole
    // bottom once the cell has grown down to y -2000.
    b.keepout(AxisBox(-200, -3000, 1200, -2000), 0);
    CellBook host(b.board(), 1);
    host.setNet(1);
    GrowingCell& cell = host.createGrowingCell(box(0, 0, 1000, 1000), 0, box(0, 1000, 1000, 1000));
    RouteCell* done = BoxCellGrower::complete(cell, host);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(boxOf(*done), AxisBox(0, -2000, 1000, 1000));
    EXPECT_EQ(boxOf(cell), AxisBox(0, -2000, 1000, 1000)); // the growing cell took the larger box
    EXPECT_EQ(static_cast<MaximalCell*>(done)->id(), 2);  // the first cell was dropped
    // The free parts of the left and right sides below the side keepouts.
    std::vector<AxisBox> gaps;
    for (GrowingCell* g : host.pending()) {
        if (g != &cell) gaps.push_back(boxOf(*g));
    }
    // The side keepouts end at y 0, which leaves the new part, -2000 to 0, open on both sides. The
    // right gap comes before the left one, as the border is walked counterclockwise.
    EXPECT_EQ(gaps, (std::vector<AxisBox>{AxisBox(1000, -2000, 100000, 0), AxisBox(-100000, -2000, 0, 0)}));
}

TEST(BoxCellGrower, IsolatedObstacleCellGetsFourGrowingCellsAroundIt) {
    TestBoard b = orthogonalBoard();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    ObstacleCell* cell = ItemRouteData::of(*trace).obstacleCell(host, 0);
    ASSERT_NE(cell, nullptr);
    // An obstacle cell is completed in place: the same cell comes back, with its portals added.
    EXPECT_EQ(BoxCellGrower::complete(*cell, host), cell);
    std::vector<AxisBox> regions;
    for (GrowingCell* g : host.pending()) regions.push_back(boxOf(*g));
    const AxisBox s = boxOf(*cell);
    // In side order, each region is the whole part of the board beyond one edge of the cell. The
    // regions overlap in the board's corners.
    const std::vector<AxisBox> expected = {
        AxisBox(-100000, -100000, 100000, s.lowerLeft().y), AxisBox(s.upperRight().x, -100000, 100000, 100000),
        AxisBox(-100000, s.upperRight().y, 100000, 100000), AxisBox(-100000, -100000, s.lowerLeft().x, 100000)};
    EXPECT_EQ(regions, expected);
    ASSERT_EQ(cell->portals().size(), 4u);
    for (CellPortal* p : cell->portals()) EXPECT_EQ(p->dimension(), 1);
}

TEST(BoxCellGrower, SinglePieceLeavesTheRestOfTheBorderFree) {
    TestBoard b = orthogonalBoard();
    CellBook host(b.board(), 1);
    host.setNet(1);
    GrowingCell source(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    GrowingCell newCell(box(0, 0, 1000, 1000), 0, box(0, 0, 1000, 1000));
    BoxCellGrower record(source, newCell);
    record.addCandidate(AxisBox(300, -50, 400, 0), AxisBox(300, 0, 400, 0));
    record.addGrowingNeighbours(host);
    std::vector<AxisBox> regions;
    for (GrowingCell* g : host.pending()) regions.push_back(boxOf(*g));
    // The walk starts where the piece ends, at x 400, goes once around and closes at x 300. The
    // free right, top and left sides get the whole board part beyond them; the two bottom
    // stretches, 400 to 1000 and 0 to 300, stay within the cell's width.
    EXPECT_EQ(regions, (std::vector<AxisBox>{AxisBox(400, -100000, 1000, 0), AxisBox(1000, -100000, 100000, 100000),
                                             AxisBox(-100000, 1000, 100000, 100000),
                                             AxisBox(-100000, -100000, 0, 100000), AxisBox(0, -100000, 300, 0)}));
}

TEST(BoxCellGrower, ObstacleCellReachedFromOneSideGetsPortalsAllAround) {
    TestBoard b = orthogonalBoard();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    // The cell ends at x -50, where the trace, which starts at 0 with half width 50, begins. It is
    // completed before the obstacle cell, so it is there as a finished neighbour.
    GrowingCell& left = host.createGrowingCell(box(-1000, -500, -50, 500), 0, box(-1000, -500, -1000, 500));
    ASSERT_NE(host.completeAndRegister(left), nullptr);
    ObstacleCell* cell = ItemRouteData::of(*trace).obstacleCell(host, 0);
    EXPECT_EQ(BoxCellGrower::complete(*cell, host), cell);
    // The completed cell on the left, and growing cells beyond the rest.
    int growing = 0;
    // Adds 1 for each portal that leads to a growing cell.
    for (CellPortal* p : cell->portals()) growing += p->otherCell(*cell)->isGrowing();
    EXPECT_EQ(growing, 3);
}

// The region is a plain box, but held as a line-bounded shape. The grower goes by the shape's
// class: it returns null and leaves one diagnostic, so callers have to expect null.
TEST(BoxCellGrower, ShapeOfTheWrongKindIsRefused) {
    TestBoard b = orthogonalBoard();
    CellBook host(b.board(), 1);
    host.setNet(1);
    geometry::DiagnosticsCapture capture;
    GrowingCell& cell = host.createGrowingCell(AxisBox(0, 0, 10, 10).toLineBoundedShape(), 0, box(0, 0, 10, 0));
    EXPECT_EQ(BoxCellGrower::complete(cell, host), nullptr);
    EXPECT_EQ(capture.count(), 1u);
}

} // namespace
} // namespace marrowick::routing
