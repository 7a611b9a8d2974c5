#include "router/routing/PolygonCellGrower.h"

#include "router/routing/CellPortal.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/CellBook.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/LineBoundedShape.h"

#include <gtest/gtest.h>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;
using geometry::ConvexPolygonShape;
using geometry::ConvexPolygonShapePtr;
using geometry::IntegerPoint;
using geometry::Point;


ConvexPolygonShapePtr square(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return AxisBox(x1, y1, x2, y2).toLineBoundedShape();
}

// A candidate on the bottom line of the square cell (0,0)..(1000,1000) whose
// piece starts at the obstacle corner `start`.
PolygonGrowthCandidate candidateStartingAt(const ConvexPolygonShapePtr& cell, IntegerPoint start) {
    const ConvexPolygonShapePtr obstacle = ConvexPolygonShape::fromCorners(
        {Point(start), Point(IntegerPoint(start.x, start.y - 50)), Point(IntegerPoint(start.x + 50, start.y - 50))});
    const int corner = obstacle->cornerIndex(Point(start));
    return PolygonGrowthCandidate(cell, obstacle, ConvexPolygonShape::fromPoint(start), 0,
                                  obstacle->previousIndex(corner), false, false);
}

TEST(PolygonGrowthCandidate, StartPointsWithinOneAreOrderedByTheTinyDifference) {
    const ConvexPolygonShapePtr cell = square(0, 0, 1000, 1000);
    const PolygonGrowthCandidate near = candidateStartingAt(cell, {5, 0});
    const PolygonGrowthCandidate far = candidateStartingAt(cell, {6, 0});
    EXPECT_EQ(near.startPoint(), Point(IntegerPoint(5, 0)));
    EXPECT_EQ(near.compareTo(far), -1);
    EXPECT_EQ(far.compareTo(near), 1);
}

TEST(PolygonGrowthCandidate, DifferentStartPointsAtEqualDistanceCompareEqual) {
    const ConvexPolygonShapePtr cell = square(0, 0, 1000, 1000);
    const PolygonGrowthCandidate onLine = candidateStartingAt(cell, {5, 0});
    const PolygonGrowthCandidate inside = candidateStartingAt(cell, {3, 4});
    EXPECT_EQ(inside.startPoint(), Point(IntegerPoint(3, 4)));
    EXPECT_EQ(onLine.compareTo(inside), 0);
}

TEST(PolygonGrowthCandidate, CellBorderLineComesFirst) {
    const ConvexPolygonShapePtr cell = square(0, 0, 1000, 1000);
    const PolygonGrowthCandidate a = candidateStartingAt(cell, {900, 0});
    const PolygonGrowthCandidate b(cell, square(1000, 100, 1100, 200), square(1000, 100, 1000, 200), 1, 3, false, false);
    EXPECT_LT(a.compareTo(b), 0);
    EXPECT_GT(b.compareTo(a), 0);
}

// The record of the unit square cell grown from `start` on a board whose
// keepouts the caller has laid.
std::optional<PolygonCellGrower> squareCellRecord(CellBook& host, const ConvexPolygonShapePtr& start) {
    host.setNet(1);
    GrowingCell& cell = host.createGrowingCell(square(0, 0, 1000, 1000), 0, start);
    return PolygonCellGrower::buildCell(cell, host, host.nextCellId(), board::DiagnosticsLevel::QUIET);
}

TEST(PolygonCellGrower, EnlargesOverTheLowestFreeBorderLineOnly) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).layers(1).nets(2).build();
    b.keepout(AxisBox(0, -500, 1000, 0), 0);    // under line 0
    b.keepout(AxisBox(0, 1000, 1000, 1500), 0); // over line 2
    b.keepout(AxisBox(3000, -500, 4000, 1500), 0);
    b.keepout(AxisBox(-6000, -500, -5000, 1500), 0);
    CellBook host(b.board(), 1);
    std::optional<PolygonCellGrower> record = squareCellRecord(host, square(0, 0, 1000, 0));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->candidates().size(), 2u);
    EXPECT_TRUE(record->tryEnlarge(host, board::DiagnosticsLevel::QUIET));
    EXPECT_EQ(record->sourceCell().shape()->boundingBox(), AxisBox(0, 0, 3000, 1000)); // line 1 opened, line 3 not
}

TEST(PolygonCellGrower, ObstaclesOnOneBorderLineLeaveTheCellItsRoom) {
    // Two keepouts touch the right line of the cell, the upper one up to the
    // top right corner. Walking the border from the upper piece's end to the
    // lower piece's start goes round the whole cell, and the chord between
    // them lies along the right line with the cell on its far side.
    TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).layers(1).nets(2).build();
    b.keepout(AxisBox(1000, 200, 1500, 500), 0);
    b.keepout(AxisBox(1000, 700, 1500, 1200), 0);
    CellBook host(b.board(), 1);
    std::optional<PolygonCellGrower> record = squareCellRecord(host, square(0, 0, 0, 1000));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->candidates().size(), 2u);
    record->addGrowingNeighbours(host);
    EXPECT_EQ(record->newCell().shape()->dimension(), 2);
    EXPECT_EQ(record->newCell().shape()->boundingBox(), AxisBox(0, 0, 1000, 1000));
}

TEST(PolygonCellGrower, TheCellKeepsItsWayInWhereAChordWouldCutItOff) {
    // Two keepouts touch the cell near its lower right corner, one from
    // below, one from the right; the chord between their pieces cuts the
    // corner off. A cell entered through that corner keeps it: cut, it
    // would lose its way in and the corner would belong to no cell.
    struct Case {
        const char* name;
        ConvexPolygonShapePtr wayIn;
        bool cornerKept;
    };
    const Case cases[] = {
        {"way in on the bottom line in the corner", square(850, 0, 1000, 0), true},
        {"way in on the right line in the corner", square(1000, 0, 1000, 150), true},
        {"way in on the left line", square(0, 0, 0, 1000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).layers(1).nets(2).build();
        b.keepout(AxisBox(600, -500, 800, 0), 0);
        b.keepout(AxisBox(1000, 200, 1500, 400), 0);
        CellBook host(b.board(), 1);
        std::optional<PolygonCellGrower> record = squareCellRecord(host, c.wayIn);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->candidates().size(), 2u);
        record->addGrowingNeighbours(host);
        const ConvexPolygonShape& cell = *record->newCell().shape();
        EXPECT_EQ(cell.dimension(), 2);
        EXPECT_TRUE(cell.contains(*c.wayIn)) << cell.toString();
        EXPECT_EQ(cell.containsInside(Point(IntegerPoint(990, 10))), c.cornerKept) << cell.toString();
    }
}

TEST(PolygonCellGrower, WithoutBorderLineOpensTheShape) {
    const auto shape = AxisBox(0, 0, 10, 10).toLineBoundedShape();
    const auto open = PolygonCellGrower::withoutBorderLine(*shape, 1);
    EXPECT_EQ(open->borderLineCount(), 3);
    EXPECT_FALSE(open->isBounded());
}

TEST(PolygonCellGrower, IsolatedEndSegmentOfATraceGrowsOnlyOverItsLongSides) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).layers(1).nets(2).build();
    auto trace = b.trace({{0, 0}, {1000, 0}}, 0, 50, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    ObstacleCell* cell = ItemRouteData::of(*trace).obstacleCell(host, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(PolygonCellGrower::complete(*cell, host), cell);
    ASSERT_EQ(host.pending().size(), 2u);
    for (GrowingCell* g : host.pending()) {
        EXPECT_FALSE(g->shape()->isBounded());
        EXPECT_EQ(g->shape()->borderLineCount(), 1);
        EXPECT_TRUE(g->shape()->borderLine(0).isParallel(geometry::Line(0, 0, 1000, 0)));
    }
}

TEST(PolygonCellGrower, DoorsIntoTheNetsItemsComeAfterTheGrowth) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ANY_ANGLE).layers(1).nets(2).build();
    auto pin = b.pin({500, 500}, 100, {1});
    CellBook host(b.board(), 1);
    host.setNet(1);
    host.growingCellContaining(pin->treeShapeIn(*host.tree(), 0), 0);
    host.completeAll(1);
    ASSERT_EQ(host.completed().size(), 1u);
    const MaximalCell& cell = *host.completed().front();
    EXPECT_TRUE(cell.dependsOnNet());
    ASSERT_EQ(cell.itemPortals().size(), 1u);
    EXPECT_EQ(&cell.itemPortals().front()->item(), pin.get());
}

} // namespace
} // namespace marrowick::routing
