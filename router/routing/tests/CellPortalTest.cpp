/*
 * Checks the passage between two cells: the shape they share, the section lines a trace may cross
 * it on, and the search state kept for each section. Further tests cover the door from a cell to
 * an item, with a turned pad kept in the tree by boxes, and the pool and arena that make and reset
 * objects. Portals refer to cells by address, so the cells are built first and outlive them.
 * sectionLines() comes before sectionState(), since the states follow the number of sections last
 * computed.
 */
#include "router/routing/CellPortal.h"

#include "router/routing/ArenaPool.h"
#include "router/routing/CellArena.h"
#include "router/routing/CellGrower.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"
#include "router/routing/tests/ObstacleField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marrowick::routing {
namespace {

using geometry::AxisBox;
using geometry::RealLine;
using geometry::RealPoint;

using testing::box;

double length(const RealLine& l) { return l.a.distance(l.b); }

// The dimension is that of the intersection: sharing only the line x = 1000 gives 1, sharing x
// from 600 to 1000 gives 2, and sharing nothing gives -1. otherCell() returns null for a cell that
// is not one of the portal's two.
TEST(CellPortal, DimensionComesFromTheTwoShapes) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell edge(box(1000, 0, 2000, 1000), 0, 2);
    MaximalCell overlap(box(600, 0, 2000, 1000), 0, 3);
    MaximalCell apart(box(3000, 0, 4000, 1000), 0, 4);
    EXPECT_EQ(CellPortal(a, edge).dimension(), 1);
    EXPECT_EQ(CellPortal(a, overlap).dimension(), 2);
    EXPECT_EQ(CellPortal(a, apart).dimension(), -1);
    CellPortal p(a, edge);
    EXPECT_EQ(p.otherCell(a), &edge);
    EXPECT_EQ(p.otherCell(edge), &a);
    EXPECT_EQ(p.otherCell(overlap), nullptr);
}

struct SectionCase {
    const char* name;
    AxisBox second;
    double halfWidth;
    int sections;
    double pieceLength;
};

TEST(CellPortal, SectionLinesSplitThePassageShortenedAtBothEnds) {
    // With half width 148 the ends lose 150 each, which leaves 1000 - 300 = 700 as a single
    // section. The short edge runs from y = 900 to 1000 and loses 50 at each end, so only a point
    // remains, and it still counts as one section of length 0.
    const SectionCase cases[] = {
        // An edge of 1000 with w = 50: 3 sections of 900 / 3.
        {"shared edge", AxisBox(1000, 0, 2000, 1000), 48, 3, 300},
        {"shared edge, wide trace", AxisBox(1000, 0, 2000, 1000), 148, 1, 700},
        // An overlap: the border that only one cell has (x = 1000 first).
        {"overlap", AxisBox(600, 0, 2000, 1000), 48, 3, 300},
        {"short edge", AxisBox(1000, 900, 2000, 1000), 48, 1, 0},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
        MaximalCell b(std::make_shared<const AxisBox>(c.second), 0, 2);
        CellPortal portal(a, b);
        const std::vector<RealLine> lines = portal.sectionLines(c.halfWidth);
        ASSERT_EQ(static_cast<int>(lines.size()), c.sections);
        EXPECT_EQ(portal.sectionCount(), c.sections);
        for (const RealLine& l : lines) {
            EXPECT_NEAR(length(l), c.pieceLength, 1e-9);
            EXPECT_DOUBLE_EQ(l.a.x, 1000.0);
        }
    }
}

// The overlap is 50 by 50 while a trace of half width 48 is 96 wide, so no section is offered, not
// even one of length 0.
TEST(CellPortal, OverlapWithoutRoomForTheTraceHasNoSections) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell b(box(950, 950, 2000, 2000), 0, 2);
    CellPortal portal(a, b);
    EXPECT_TRUE(portal.sectionLines(48).empty());
}

TEST(CellPortal, OverlapWithAGrowingCellPassesThroughItsCentre) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    // With a growing cell the passage is not split along a border: the overlap 600..1000 by
    // 0..1000 gives one line with both ends on its centre (800, 500).
    GrowingCell g(box(600, 0, 2000, 1000), 0, box(600, 0, 1000, 1000));
    CellPortal portal(a, g);
    const std::vector<RealLine> lines = portal.sectionLines(48);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), RealLine(RealPoint(800, 500), RealPoint(800, 500)));
}

TEST(CellPortal, PassageFollowsACellThatChangedItsShape) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    std::shared_ptr<const geometry::AxisBox> first = box(600, 0, 2000, 1000);
    // The weak pointer watches the first shape without keeping it alive, and the move below gives
    // away the test's own reference; otherwise the shape could not expire.
    const std::weak_ptr<const geometry::AxisBox> firstShape = first;
    GrowingCell g(std::move(first), 0, box(600, 0, 1000, 1000));
    CellPortal portal(a, g);
    ASSERT_EQ(portal.sectionLines(48).size(), 1u);
    g.setShape(box(200, 0, 2000, 1000));
    // A search's portals outnumber its cells: none holds on to a shape its
    // cell has given up.
    EXPECT_TRUE(firstShape.expired());
    // The overlap now runs from x = 200 to 1000, so the centre moves from 800 to 600. A portal
    // that kept its old line would still answer 800.
    const std::vector<RealLine> lines = portal.sectionLines(48);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front(), RealLine(RealPoint(600, 500), RealPoint(600, 500)));
}

// Two identical cells overlap in full, but neither has a border the other lacks, so there is no
// line to put sections on. Two calls give two warnings: the empty result is not remembered
// silently.
TEST(CellPortal, EveryAskingOfAnOverlapWithoutCommonBorderWarns) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell b(box(0, 0, 1000, 1000), 0, 2);
    CellPortal portal(a, b);
    geometry::DiagnosticsCapture capture;
    EXPECT_TRUE(portal.sectionLines(48).empty());
    EXPECT_TRUE(portal.sectionLines(48).empty());
    EXPECT_EQ(capture.count(), 2u);
}

TEST(CellPortal, SectionStatesStayWhileTheirNumberStays) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell b(box(1000, 0, 2000, 1000), 0, 2);
    MaximalCell apart(box(3000, 0, 4000, 1000), 0, 3);
    CellPortal portal(a, b);
    portal.sectionLines(48);
    portal.sectionState(1).occupied = true;
    // Half width 48 gives three sections again, so the states are kept and the mark on section 1
    // survives.
    portal.sectionLines(48);
    EXPECT_TRUE(portal.sectionState(1).occupied);
    portal.sectionLines(148); // one section now
    EXPECT_EQ(portal.sectionCount(), 1);
    EXPECT_FALSE(portal.sectionState(0).occupied);
    EXPECT_THROW(portal.sectionState(1), std::out_of_range);
    portal.sectionState(0).occupied = true;
    portal.resetSearchStates();
    EXPECT_FALSE(portal.sectionState(0).occupied);
}

TEST(CellPortal, CommonBorderOfIdenticalCellsIsMissing) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell b(box(0, 0, 1000, 1000), 0, 2);
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(CellPortal(a, b).commonBorder());
    EXPECT_EQ(capture.count(), 1u);
}

TEST(CellPortal, CellsForgetRemovedPortalsAndKnowTheirNeighbours) {
    MaximalCell a(box(0, 0, 1000, 1000), 0, 1);
    MaximalCell b(box(1000, 0, 2000, 1000), 0, 2);
    MaximalCell c(box(0, 1000, 1000, 2000), 0, 3);
    CellPortal ab(a, b), ac(a, c);
    // Each call enters the portal in the list of one cell, and hasPortalTo() answers from that
    // list. So b knows nothing of c, although both border on a.
    a.addPortal(ab);
    a.addPortal(ac);
    b.addPortal(ab);
    EXPECT_TRUE(a.hasPortalTo(b));
    EXPECT_TRUE(b.hasPortalTo(a));
    EXPECT_FALSE(b.hasPortalTo(c));
    a.removePortal(ab);
    EXPECT_FALSE(a.hasPortalTo(b));
    ASSERT_EQ(a.portals().size(), 1u);
    EXPECT_EQ(a.portals().front(), &ac);
}

TEST(ItemPortal, DoorIsTheItemInTheCellAndADestinationUnlessMarkedStart) {
    board::testing::TestBoard b = board::testing::BoardBuilder().nets(2).build();
    auto pin = b.pin({1000, 500}, 100, {1});
    MaximalCell cell(box(0, 0, 1000, 1000), 0, 1);
    ItemPortal door(pin, 0, &cell, std::make_shared<const AxisBox>(900, 400, 1100, 600));
    EXPECT_EQ(door.shape()->boundingBox(), AxisBox(900, 400, 1000, 600));
    EXPECT_TRUE(door.isDestination());
    // The mark is set after the door was built and still counts, so isDestination() reads the
    // item's route data when asked.
    ItemRouteData::of(*pin).setStart(true);
    EXPECT_FALSE(door.isDestination());
    EXPECT_TRUE(ItemPortal(pin, 0, nullptr, nullptr).shape()->isEmpty());
}

// A 90-degree board's routing tree keeps a pin by its box, a surface pad
// turned well off the axes by boxes along it. For a long pad turned 45
// degrees the box's far corners lie about a pad width from the copper: a cell
// there is no door to the pin (no trace reaches the pad from it), a cell over
// the pad's end is (through one box or two). An oval along the axes fills
// its box but for the cut corners, and a cell at its box's corner stays a
// door.
TEST(ItemPortal, AnOrthogonalTreeOpensNoDoorAtTheFarCornersOfATurnedPad) {
    // The oval 8000 x 2400: the octagon round its two end circles.
    const geometry::ConvexOutlinePtr oval =
        std::make_shared<const geometry::OctagonBox>(-4000, -1200, 4000, 1200, -4497, 4497, -4497, 4497);
    const geometry::ConvexOutlinePtr longBox = std::make_shared<const AxisBox>(-4000, -1200, 4000, 1200);
    // Turned by 45 degrees, the pad's bounding box has a corner at (3677, 3677), inside the second
    // cell, while the copper ends at x + y = 5657 and the cell starts at x + y = 7200. The cell at
    // the oval starts at x + y = 5100, beyond the octagon's 4497, yet it reaches into the box
    // corner (4000, 1200) and has to be a door.
    const struct {
        const char* what;
        geometry::ConvexOutlinePtr pad;
        double rotation;
        AxisBox cell;
        bool door;
    } cases[] = {
        // The long box's corners turned: (1980, 3677) and (3677, 1980).
        {"over a turned pad's end", longBox, 45.0, AxisBox(1500, 3000, 2500, 5000), true},
        {"at a turned pad's far box corner", longBox, 45.0, AxisBox(3600, 3600, 5000, 5000), false},
        {"at an oval's box corner", oval, 0.0, AxisBox(3950, 1150, 5000, 3000), true},
        {"at a box pad's corner", longBox, 0.0, AxisBox(3950, 1150, 5000, 3000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        board::testing::TestBoard b =
            board::testing::BoardBuilder().angleRule(board::AngleRule::ORTHOGONAL_90).layers(1).nets(2).build();
        designfile::PartLibrary& library = b->library();
        std::vector<geometry::ConvexOutlinePtr> shapes{c.pad};
        const designfile::PadstackPtr padstack = library.padstacks()->add("long", std::move(shapes), false, false);
        std::vector<designfile::PackagePin> pins;
        pins.emplace_back("1", padstack->number(), geometry::IntegerVector(0, 0), 0.0);
        const auto package = std::make_shared<const designfile::Package>(
            "one", 1, std::move(pins), std::nullopt, std::vector<designfile::PackageOutline>{},
            std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{}, true,
            library.padstacks());
        const auto part =
            b->components().add("U1", geometry::IntegerPoint(0, 0), c.rotation, true, package, package, false);
        const int net = 1;
        const board::ComponentPinPtr pin = b->createPin(part->no(), 0, {&net, 1}, 1, board::LockLevel::NOT_LOCKED);
        // The tree the router grows its rooms in (the plain tree keeps a
        // turned pad by its octagon, which meets no cell at the far corners).
        board::ItemSearchTree& tree = b->searchTrees().treeFor(1);

        CellArena arena;
        MaximalCell cell(std::make_shared<const AxisBox>(c.cell), 0, 1);
        std::vector<geometry::TreeSearchHit> hits;
        tree.hitsAt(c.cell, 0, hits);
        bool hitsPin = false;
        for (const geometry::TreeSearchHit& hit : hits) {
            // The search may return other items too, and the pin may be hit through more than one
            // of its boxes, so each hit is matched by address.
            if (CellGrower::itemOf(hit) != pin.get()) continue;
            hitsPin = true;
            cell.addItemPortalIfTouching(hit, net, tree, arena);
        }
        // A door case needs a hit on the pin, or the touching test was not reached at all. In the
        // other case both are right: no hit, or a hit that is turned down.
        if (c.door) ASSERT_TRUE(hitsPin);
        EXPECT_EQ(!cell.itemPortals().empty(), c.door);
        for (const ItemPortal* door : cell.itemPortals()) EXPECT_EQ(&door->item(), pin.get());
    }
}

// ---- the arena

struct Counted {
    explicit Counted(int& alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    int& alive;
};

TEST(ArenaPool, ResetDestroysEverythingAndKeepsTheMemory) {
    // Declared before the pool, because the pool still has live objects when the test ends and
    // their destructors write to this count.
    int alive = 0;
    ArenaPool<Counted> pool;
    std::vector<Counted*> made;
    for (int i = 0; i < 300; ++i) made.push_back(&pool.make(alive));
    EXPECT_EQ(alive, 300);
    const std::size_t capacity = pool.capacity();
    pool.release(*made[5]);
    EXPECT_EQ(alive, 299);
    EXPECT_EQ(&pool.make(alive), made[5]); // the slot is reused
    pool.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(pool.liveCount(), 0u);
    for (int i = 0; i < 300; ++i) pool.make(alive);
    EXPECT_EQ(pool.capacity(), capacity);
}

TEST(CellArena, EachResetStartsANewGeneration) {
    CellArena arena;
    const std::uint64_t first = arena.generation();
    arena.newGrowingCell(box(0, 0, 1, 1), 0, box(0, 0, 1, 0));
    EXPECT_EQ(arena.liveCells(), 1u);
    arena.reset();
    EXPECT_EQ(arena.liveCells(), 0u);
    // A reset changes the number and another arena has a different one, so code that keeps a cell
    // pointer can compare numbers to see that the cell is from an earlier round.
    EXPECT_NE(arena.generation(), first);
    EXPECT_NE(CellArena().generation(), arena.generation());
}

} // namespace
} // namespace marrowick::routing
