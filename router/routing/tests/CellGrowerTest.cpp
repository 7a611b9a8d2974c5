/*
 * Small boards built in memory check how route cells are completed, linked and cut. In the
 * completion and split tests a CellBook is made on a board and set to net 1, and a growing cell
 * goes in with two shapes: the region it may fill and the contained shape its pieces have to keep
 * hold of. That cell then goes to completeAndRegister or to CellSplitter, and the result is
 * compared with shapes worked out by hand. The link tests put pairs of cells to CellGrower
 * directly. Where diagnostics are counted, the capture opens only after the setup, so that lines
 * printed earlier stay out of the count.
 */
#include "router/routing/CellGrower.h"

#include "router/routing/CellPortal.h"
#include "router/routing/CellSplitter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/CellBook.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"
#include "router/routing/tests/ObstacleField.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;
using geometry::Line;


using testing::box;

// A room walled in on every side, completed once. A growing cell that comes
// out as that very room again (as it is, or grown over its free corners into
// the completed neighbour it may overlap) is dropped with its portals: the
// overlap of two copies has no border of one of them alone, so the search
// could never pass it, and printed a diagnostic line at every look.
struct CopyCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters and
    // digits only.
    const char* name;
    geometry::OctagonBox shape;
};

class CompletedCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CompletedCopy, OfACompletedCellIsDropped) {
    TestBoard b = BoardBuilder().layers(1).nets(2).build();
    // The two side walls run from y = -500 to 1500 and so close the corners too. What stays free
    // is exactly the square 0 .. 1000.
    b.keepout(AxisBox(-500, -500, 0, 1500), 0);
    b.keepout(AxisBox(1000, -500, 1500, 1500), 0);
    b.keepout(AxisBox(0, -500, 1000, 0), 0);
    b.keepout(AxisBox(0, 1000, 1000, 1500), 0);
    CellBook host(b.board(), 1);
    host.setNet(1);
    const auto room = std::make_shared<const geometry::OctagonBox>(AxisBox(0, 0, 1000, 1000).toOctagon());
    // The room serves as region and contained shape at once. With walls all round and no other
    // cell on the board there is nothing to link to, hence no portals; the same check after the
    // second completion shows that the dropped copy left none behind.
    MaximalCell* first = host.completeAndRegister(host.createGrowingCell(room, 0, room));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->portals().empty());

    geometry::DiagnosticsCapture lines;
    // Counted relative to this point, so it does not matter what the first completion left
    // pending. It has to be read before the copy's growing cell is created, since that cell is the
    // one extra entry expected below.
    const std::size_t pendingBefore = host.pending().size();
    const auto shape = std::make_shared<const geometry::OctagonBox>(GetParam().shape);
    EXPECT_EQ(host.completeAndRegister(host.createGrowingCell(shape, 0, shape)), nullptr);
    // Compares pointers: the first cell itself must still be registered, not an equal one put in
    // its place.
    EXPECT_EQ(host.completed(), std::vector<MaximalCell*>{first});
    EXPECT_TRUE(first->portals().empty());
    // Only the source is left; no growing cell beyond the copy's border.
    EXPECT_EQ(host.pending().size(), pendingBefore + 1);
    EXPECT_EQ(lines.count(), 0u);
}

// The last four numbers of the octagon bound x - y and x + y. With -800 .. 800 and 200 .. 1800
// each corner of the square loses a triangle with legs of 200: (0, 0) has the sum 0, below 200,
// and (1000, 0) the difference 1000, above 800. This shape differs from the room until it grows
// into those corners.
INSTANTIATE_TEST_SUITE_P(Room, CompletedCopy,
                         ::testing::Values(CopyCase{"SameRoom", AxisBox(0, 0, 1000, 1000).toOctagon()},
                                           CopyCase{"CornersCutGrowsIntoTheRoom",
                                                    geometry::OctagonBox(0, 0, 1000, 1000, -800, 800, 200, 1800)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- link tests

class LinkRules : public ::testing::Test {
protected:
    // The trace and the via belong to net 2 while the host routes net 1, so both are foreign
    // obstacles here. The trace has half width 50 and three segments: index 0 along y = 0, index 1
    // along x = 1000, index 2 along y = 1000.
    LinkRules()
        : b(BoardBuilder().layers(1).nets(3).build()), host(b.board(), 1),
          trace(b.trace({{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}}, 0, 50, {2})),
          via(b.via({5000, 5000}, 100, {2})) {
        host.setNet(1);
    }

    // For a trace the index picks the segment; the via is asked for with 0. The result is
    // dereferenced unchecked, so the index must name an existing segment.
    ObstacleCell& cellOf(const board::BoardItemPtr& item, int index) {
        return *ItemRouteData::of(*item).obstacleCell(host, index);
    }

    // Members are initialised in the order of declaration, whatever the constructor's list says.
    // The board has to stay first, because the host, the trace and the via are all made from it.
    TestBoard b;
    CellBook host;
    board::PathTracePtr trace;
    board::ViaPtr via;
};

TEST_F(LinkRules, EndSegmentsAreEnteredOnlyAcrossTheirLongSides) {
    struct Case {
        const char* name;
        int index;
        Line line;
        bool allowed;
    };
    // The lines lie on the borders of the trace, 50 from its centre line: y = 50 is the upper long
    // side of the first segment, x = -50 its end cap, and x = 2050 the cap of the last segment.
    // End segments accept only lines parallel to themselves; the middle one accepts both
    // directions. The last segment's parallel line runs from right to left, so the sense of the
    // line does not count.
    const Case cases[] = {
        {"first segment, parallel", 0, Line(0, 50, 1000, 50), true},
        {"first segment, across the end cap", 0, Line(-50, 0, -50, 100), false},
        {"middle segment, any line", 1, Line(950, 500, 950, 600), true},
        {"middle segment, across", 1, Line(0, 500, 100, 500), true},
        {"last segment, parallel", 2, Line(2000, 1050, 1000, 1050), true},
        {"last segment, across", 2, Line(2050, 900, 2050, 1100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellGrower::edgeAllowed(c.line, cellOf(trace, c.index)), c.allowed);
    }
    EXPECT_TRUE(CellGrower::edgeAllowed(Line(0, 0, 0, 1), cellOf(via, 0)));
    geometry::DiagnosticsCapture capture;
    // The middle segment accepts both lines tried above, so the refusal comes from the missing
    // line alone, and it is reported exactly once.
    EXPECT_FALSE(CellGrower::edgeAllowed(std::nullopt, cellOf(trace, 1)));
    EXPECT_EQ(capture.count(), 1u);
}

TEST_F(LinkRules, ShouldLinkFollowsTheKindsOfBothCells) {
    // The upper side of this cell, y = -50, is the lower long side of the trace's first segment;
    // its lower side, y = -2000, is shared with the other cell.
    MaximalCell free(box(-1000, -2000, 1000, -50), 0, 1);
    MaximalCell other(box(-1000, -3000, 1000, -2000), 0, 2);
    // Net 3, unlike the trace and the via, which share net 2. The obstacle pairs below do not
    // touch each other; the overlap is simply handed in and is the same box both times, so the
    // nets decide: equal nets link, different ones do not.
    auto foreign = b.trace({{0, 3000}, {1000, 3000}}, 0, 50, {3});
    const AxisBox bottomEdge(-50, -50, 1050, -50);  // along the first segment
    const AxisBox endCap(-50, -50, -50, 50);        // across its end
    EXPECT_TRUE(CellGrower::shouldLink(free, other, AxisBox(-1000, -2000, 1000, -2000)));
    EXPECT_TRUE(CellGrower::shouldLink(free, cellOf(trace, 0), bottomEdge));
    EXPECT_FALSE(CellGrower::shouldLink(free, cellOf(trace, 0), endCap));
    EXPECT_TRUE(CellGrower::shouldLink(cellOf(trace, 1), cellOf(via, 0), endCap));
    EXPECT_FALSE(CellGrower::shouldLink(cellOf(trace, 1), cellOf(foreign, 0), endCap));
    // Repeats the first check with nothing changed but this portal, so a pair already joined is
    // not linked a second time. The first check must therefore run before the portal is added.
    CellPortal portal(free, other);
    free.addPortal(portal);
    EXPECT_FALSE(CellGrower::shouldLink(free, other, AxisBox(-1000, -2000, 1000, -2000)));
}

TEST(CellGrower, FirstProperBorderLineSkipsCollapsedCorners) {
    // A segment as an octagon: corners repeat where sides have no length.
    const geometry::OctagonBox segment = AxisBox(0, 0, 100, 0).toOctagon().normalize();
    const auto line = CellGrower::firstProperBorderLine(segment);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isParallel(Line(0, 0, 1, 0)));
    // A box shrunk to a point has no side of any length, so there is no line to return.
    EXPECT_FALSE(CellGrower::firstProperBorderLine(AxisBox(5, 5, 5, 5)));
}

// ---- splits

struct SplitCase {
    const char* name;
    AngleRule rule;
    AxisBox region;
    AxisBox contained;
    // Bounding boxes in the order in which the splitter returns them. The comparison is of whole
    // vectors, so a changed order fails as well as a changed box.
    std::vector<AxisBox> pieces;
};

TEST(CellSplitter, ObstaclesCutTheRegionKeepingTheContainedShape) {
    // The keepout covers x -4000 .. 4000, y 5000 .. 8000. A door at y = 0 from -1000 to 1000 is
    // kept only by the piece below, 0 .. 5000. A door at y = 5000 lies on that piece's upper
    // border and is still kept whole. At y = 6000 a door from -6000 to 6000 fits neither below nor
    // above; the right piece holds its part 4000 .. 6000 and the left one -6000 .. -4000, so both
    // come back. From -1000 to 1000 at that height it lies wholly in the keepout and no piece is
    // left.
    const SplitCase cases[] = {
        {"nothing in the way", AngleRule::ORTHOGONAL_90, AxisBox(5000, 0, 10000, 10000), AxisBox(5000, 0, 6000, 0),
         {AxisBox(5000, 0, 10000, 10000)}},
        {"the largest piece keeping the door", AngleRule::ORTHOGONAL_90, AxisBox(-10000, 0, 10000, 10000),
         AxisBox(-1000, 0, 1000, 0), {AxisBox(-10000, 0, 10000, 5000)}},
        {"a door on the obstacle's border line", AngleRule::ORTHOGONAL_90, AxisBox(-10000, 0, 10000, 10000),
         AxisBox(-6000, 5000, 6000, 5000), {AxisBox(-10000, 0, 10000, 5000)}},
        {"a door across the obstacle is shared out", AngleRule::ORTHOGONAL_90, AxisBox(-10000, 0, 10000, 10000),
         AxisBox(-6000, 6000, 6000, 6000), {AxisBox(4000, 0, 10000, 10000), AxisBox(-10000, 0, -4000, 10000)}},
        {"a door inside the obstacle gives nothing", AngleRule::ORTHOGONAL_90, AxisBox(-10000, 0, 10000, 10000),
         AxisBox(-1000, 6000, 1000, 6000), {}},
        {"octagons, the largest piece", AngleRule::DIAGONAL_45, AxisBox(-10000, 0, 10000, 10000),
         AxisBox(-1000, 0, 1000, 0), {AxisBox(-10000, 0, 10000, 5000)}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(c.rule).layers(1).nets(2).withoutOutline().build();
        b.keepout(AxisBox(-4000, 5000, 4000, 8000), 0);
        CellBook host(b.board(), 1);
        host.setNet(1);
        const bool octagons = c.rule == AngleRule::DIAGONAL_45;
        // The return type is spelled out because the two branches yield pointers to different
        // shape classes, from which a lambda cannot deduce one type.
        auto shape = [&](const AxisBox& x) -> geometry::ConvexPolygonShapePtr {
            if (octagons) return std::make_shared<const geometry::OctagonBox>(x.toOctagon());
            return std::make_shared<const AxisBox>(x);
        };
        GrowingCell& cell = host.createGrowingCell(shape(c.region), 0, shape(c.contained));
        std::vector<AxisBox> found;
        for (GrowingCell* piece : CellSplitter::splitGrowingCell(host, cell, 1, nullptr, nullptr)) {
            // Only bounding boxes are compared, so corners cut off an octagon piece would not show
            // here; the octagon test further down compares the full shapes.
            found.push_back(piece->shape()->boundingBox());
            EXPECT_EQ(piece->layer(), 0);
            EXPECT_TRUE(piece->shape()->boundingBox().overlaps(piece->containedShape()->boundingBox()));
        }
        EXPECT_EQ(found, c.pieces);
    }
}

TEST(CellSplitter, ItemsOfTheNetAndTheNeighbourAreNoObstacles) {
    // Each tree form: in the octagon tree the leaf's bounds decide before
    // the item's nets are asked.
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(ordinal(rule));
        TestBoard b = BoardBuilder().angleRule(rule).layers(1).nets(2).withoutOutline().build();
        b.pin({500, 500}, 100, {1});
        CellBook host(b.board(), 1);
        host.setNet(1);
        auto shape = [&](const AxisBox& x) -> geometry::ConvexPolygonShapePtr {
            if (rule == AngleRule::DIAGONAL_45) return std::make_shared<const geometry::OctagonBox>(x.toOctagon());
            return std::make_shared<const AxisBox>(x);
        };
        GrowingCell& first = host.createGrowingCell(shape(AxisBox(0, 0, 1000, 1000)), 0, shape(AxisBox(0, 0, 1000, 0)));
        MaximalCell* neighbour = host.completeAndRegister(first);
        ASSERT_NE(neighbour, nullptr);
        // Overlaps the completed neighbour in x 500 .. 1000 and the right half of the pin, which
        // is centred at (500, 500) with radius 100. Its full box can come back only if both are
        // exempt.
        GrowingCell& overlapping =
            host.createGrowingCell(shape(AxisBox(500, 0, 2000, 1000)), 0, shape(AxisBox(500, 0, 1000, 1000)));
        const auto withNeighbour = CellSplitter::splitGrowingCell(host, overlapping, 1, neighbour, nullptr);
        ASSERT_EQ(withNeighbour.size(), 1u);
        EXPECT_EQ(withNeighbour.front()->shape()->boundingBox(), AxisBox(500, 0, 2000, 1000));
        if (rule == AngleRule::ORTHOGONAL_90) {
            // Without the exemption the completed cell stands in the way:
            // only the part beside it is left.
            const auto without = CellSplitter::splitGrowingCell(host, overlapping, 1, nullptr, nullptr);
            ASSERT_EQ(without.size(), 1u);
            EXPECT_EQ(without.front()->shape()->boundingBox(), AxisBox(1000, 0, 2000, 1000));
        }
        // For another net the pin stands in the way.
        const auto otherNet = CellSplitter::splitGrowingCell(host, overlapping, 2, neighbour, nullptr);
        // The probe window lies well within the pin: its farthest corner, (550, 550), is about 71
        // from the centre. A piece may touch the window in a line or a point, but a common area
        // would mean that it covers the pin. The number of pieces is left open.
        for (const GrowingCell* piece : otherNet)
            EXPECT_LT(piece->shape()->intersection(AxisBox(500, 450, 550, 550))->dimension(), 2);
    }
}

TEST(CellSplitter, ACompletedCellCutsByTheShapeTheTreeKeeps) {
    // Each tree form: boxes, octagons (corners cut), polygons.
    for (const AngleRule rule : {AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45, AngleRule::ANY_ANGLE}) {
        SCOPED_TRACE(ordinal(rule));
        TestBoard b = BoardBuilder().angleRule(rule).layers(1).nets(2).withoutOutline().build();
        CellBook host(b.board(), 1);
        host.setNet(1);
        const bool octagons = rule == AngleRule::DIAGONAL_45;
        auto shape = [&](const AxisBox& x) -> geometry::ConvexPolygonShapePtr {
            if (octagons) return std::make_shared<const geometry::OctagonBox>(x.toOctagon());
            return std::make_shared<const AxisBox>(x);
        };
        geometry::ConvexPolygonShapePtr completedShape = shape(AxisBox(0, 0, 1000, 1000));
        // Between y = 200 and 800 the cut octagon still reaches x = 1000, so the same piece, 1000
        // .. 2000, is expected under each rule.
        if (octagons) completedShape = std::make_shared<const geometry::OctagonBox>(0, 0, 1000, 1000, -800, 800, 200, 1800);
        MaximalCell completed(completedShape, 0, 1);
        ASSERT_NE(host.tree(), nullptr);
        // The cell is put into the tree by hand and never registered with the host. It is a local
        // that dies before the host, so the test also takes it out again at the end.
        completed.insertIntoTree(*host.tree());
        GrowingCell& cell = host.createGrowingCell(shape(AxisBox(500, 0, 2000, 1000)), 0, shape(AxisBox(1000, 0, 1500, 1000)));
        const auto cut = CellSplitter::splitGrowingCell(host, cell, 1, nullptr, nullptr);
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut.front()->shape()->boundingBox(), AxisBox(1000, 0, 2000, 1000));
        // Splits the same growing cell again and gets the full region, so the first split must
        // leave its source unchanged.
        const auto exempt = CellSplitter::splitGrowingCell(host, cell, 1, &completed, nullptr);
        ASSERT_EQ(exempt.size(), 1u);
        EXPECT_EQ(exempt.front()->shape()->boundingBox(), AxisBox(500, 0, 2000, 1000));
        completed.removeFromTree();
    }
}

TEST(CellSplitter, OctagonObstaclesCutWhereTheirInteriorsMeetTheRegion) {
    // The region's lower left corner is cut off along x + y = 200.
    const geometry::OctagonBox region(0, 0, 1000, 1000, -800, 800, 200, 1800);
    struct Case {
        const char* name;
        geometry::OctagonBox obstacle;
        geometry::OctagonBox piece;
    };
    // What counts is how far an obstacle reaches past x + y = 200. The corner (150, 150) has the
    // sum 300, so the region is cut back to 300. The strip ends at 205 and takes only the band
    // from 200 to 205. The corner (100, 100) has the sum 200 and merely touches; the bound of 205
    // in the fourth case changes nothing, since x and y of at most 100 never exceed 200 together.
    // The last box stands on the floor and lifts it to y = 200.
    const Case cases[] = {
        {"beyond the cut corner only", AxisBox(-100, -100, 150, 150).toOctagon(),
         geometry::OctagonBox(0, 0, 1000, 1000, -800, 800, 300, 1800).normalize()},
        {"a thin strip along the cut corner", geometry::OctagonBox(-500, -500, 110, 110, -1000, 1000, -1000, 205),
         geometry::OctagonBox(0, 0, 1000, 1000, -800, 800, 205, 1800).normalize()},
        {"touching the cut corner", AxisBox(-100, -100, 100, 100).toOctagon(), region},
        {"meeting it in a point", geometry::OctagonBox(-500, -500, 100, 100, -1000, 1000, -1000, 205), region},
        {"well inside", AxisBox(400, 0, 600, 200).toOctagon(),
         geometry::OctagonBox(0, 200, 1000, 1000, -800, 800, 200, 1800).normalize()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().angleRule(AngleRule::DIAGONAL_45).layers(1).nets(2).withoutOutline().build();
        CellBook host(b.board(), 1);
        host.setNet(1);
        MaximalCell obstacle(std::make_shared<const geometry::OctagonBox>(c.obstacle), 0, 1);
        obstacle.insertIntoTree(*host.tree());
        // The contained shape is the region's whole top side: at y = 1000 the cut corners leave x
        // 200 .. 800. It is out of reach of all the obstacles, so each case keeps exactly one
        // piece.
        GrowingCell& cell = host.createGrowingCell(std::make_shared<const geometry::OctagonBox>(region), 0,
                                                   std::make_shared<const geometry::OctagonBox>(
                                                       AxisBox(200, 1000, 800, 1000).toOctagon()));
        const auto pieces = CellSplitter::splitGrowingCell(host, cell, 1, nullptr, nullptr);
        ASSERT_EQ(pieces.size(), 1u);
        // Compares octagons because a diagonal cut is invisible in the bounding box: with x + y >=
        // 300 the box is still 0 .. 1000 both ways. The expected shapes are normalized so that
        // their bounds are tight.
        EXPECT_EQ(pieces.front()->shape()->boundingOctagon(), c.piece);
        obstacle.removeFromTree();
    }
}

TEST(CellSplitter, NothingToContainGivesNoCell) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(1).level(board::DiagnosticsLevel::VERBOSE).build();
    CellBook host(b.board(), 1);
    host.setNet(1);
    // An empty contained shape leaves the splitter nothing to keep, so it returns no piece even
    // though no obstacle is near, and prints one line about it.
    GrowingCell& cell = host.createGrowingCell(box(0, 0, 10, 10), 0, std::make_shared<const AxisBox>(AxisBox::EMPTY));
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(CellSplitter::splitGrowingCell(host, cell, 1, nullptr, nullptr).empty());
    EXPECT_EQ(capture.count(), 1u);
}

} // namespace
} // namespace marrowick::routing
