/*
 * Checks the distances, near points and containment that CItemDistance works out for outlines with
 * cut-outs. Small cases with known numbers come first, then random items are compared with
 * Boost.Geometry, and last the answers with a cut-out map are compared with those without one. The
 * map hangs on the copper's workspace: ApplyCopperCutoutMap allocates the slot, the queries take
 * its number, and the test frees it when done. A slot of -1 means that the query runs without a
 * map.
 */
#include "designbasics/clearance/CItemDistance.h"
#include "designbasics/tests/ClearanceFixtures.h"
#include "designbasics/tests/OutlineOracle.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/gorsedge/CTiledPlane.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace clearance_fixture;

namespace {

// Index 0 of the points and positions belongs to the first shape passed to NearPoints, index 1 to
// the second.
struct NearResult {
    long distance;
    CPoint points[2];
    POSITION positions[2] = {nullptr, nullptr};
};

NearResult Measure(const CShape* a, const CShape* b, int slot = -1) {
    NearResult r{};
    r.distance = CItemDistance::NearPoints(a, b, r.points, r.positions, slot);
    return r;
}

// A copper area with cut-outs at random in the cells of a grid (apart from
// each other), squares and circles.
CCommonShape RandomCopper(std::mt19937& random, int cutouts, int cell) {
    const int perRow = 20;
    // Rounds up, so that a part-filled last row still gets copper: 40 cut-outs give (40 + 19) / 20
    // = 2 rows, and 41 give 3.
    const int rows = (cutouts + perRow - 1) / perRow;
    CCommonShape copper{CBoundaryShape(RectShape(0, 0, perRow * cell, rows * cell))};
    // The size is half the side of a square. For a cell of 100 it runs from 20 to 48 while the
    // centre is 50 from the cell's edge, so squares in neighbouring cells stay at least 4 apart.
    std::uniform_int_distribution<int> size(cell / 5, cell / 2 - 2), kind(0, 1);
    for (int i = 0; i < cutouts; ++i) {
        // Cells fill row by row: with a cell of 100, cut-out 21 falls in column 1 of row 1 and is
        // centred at (150, 150).
        const int x = (i % perRow) * cell + cell / 2, y = (i / perRow) * cell + cell / 2;
        const int s = size(random);
        if (kind(random)) copper.AddCutout(CShape::Circle(CPoint(x, y), s));
        else copper.AddCutout(CShape(CBox(x - s, y - s, x + s, y + s)));
    }
    return copper;
}

} // namespace

TEST(NearPointsBetweenOutlines, EdgeCases) {
    const CCommonShape copper = Copper(0, 0, 1000, 1000, {CBox(400, 400, 600, 600)});
    POSITION pos = nullptr;
    const CShape* hole = copper.FirstCutout(pos);
    const CBoundaryShape inside = Rect(100, 100, 150, 150);   // on the copper
    const CBoundaryShape inHole = Rect(450, 450, 500, 480);   // in the cut-out
    const CBoundaryShape outside = Rect(1100, 0, 1200, 100);  // beside the copper

    // The outline in the cut-out has gaps of 50 to the left and bottom edges, 100 to the right and
    // 120 to the top, so 50 is the answer. In the last case the shape is the copper's own cut-out,
    // yet the answer is the 400 to the outer edge and not 0.
    struct Case {
        const char* name;
        const CShape* a;
        const CShape* b;
        long distance;
    } const cases[] = {
        {"small outline on the copper", &copper, &inside, 0},
        {"the same seen from the small outline", &inside, &copper, 0},
        {"small outline in a cut-out: to the cut-out's edge", &copper, &inHole, 50},
        {"in a cut-out, seen from the small outline", &inHole, &copper, 50},
        {"outline beside the copper", &copper, &outside, 100},
        {"a cut-out and its own outline, edge to edge", hole, &copper, 400},
    };
    for (const Case& c : cases) {
        const NearResult r = Measure(c.a, c.b);
        EXPECT_EQ(r.distance, c.distance) << c.name;
    }
    const NearResult r = Measure(&copper, &inHole);
    // The corner (450, 450) is 50 from both the left and the bottom edge of the cut-out. The
    // expected point is on the bottom edge, so this also fixes which of two equal answers is kept.
    EXPECT_EQ(r.points[0], CPoint(450, 400)) << "the first point lies on the cut-out";
    EXPECT_EQ(r.points[1], CPoint(450, 450));
}

TEST(NearPointsBetweenOutlines, ARunOfSegments) {
    const CBoundaryShape a = Rect(0, 0, 10, 10);
    CBoundaryShape b = Rect(100, 0, 200, 50); // its first segment is the bottom edge
    b.SetFilled(false);
    CPoint points[2];
    POSITION positions[2];
    // Only the bottom edge (from (100, 0)): 90 away.
    EXPECT_EQ(CItemDistance::NearPoints(&a, &b, b.FirstPosn(), 1, points, positions), 90);
    // Starting at the left edge (the fourth), one segment: also 90.
    const POSITION left = b.LastPosn();
    EXPECT_EQ(CItemDistance::NearPoints(&a, &b, left, 1, points, positions), 90);
    EXPECT_EQ(positions[1], left);
    // The right edge only: 190.
    const POSITION right = b.NextPosn(b.FirstPosn(), false);
    EXPECT_EQ(CItemDistance::NearPoints(&a, &b, right, 1, points, positions), 190);
    // A run that starts at a touching point stops at once.
    const CBoundaryShape touching = Rect(10, 0, 20, 10);
    EXPECT_EQ(CItemDistance::NearPoints(&a, &touching, touching.FirstPosn(), 4, points, positions), 0);
}

TEST(NearPointsBetweenOutlines, ASegmentAgainstARun) {
    CCommonSegment segment(CSegment(CPoint(0, 0), CPoint(0, 100)), 10);
    CBoundaryShape b = Rect(50, 0, 100, 100);
    b.SetWidth(20);
    CPoint points[2];
    POSITION position = nullptr;
    // 50 between the lines, less the mean of the widths (15).
    EXPECT_EQ(CItemDistance::NearPoints(&segment, &b, nullptr, 4, points, position), 35);
    // The points lie on the lines themselves, 50 apart, although the distance is 35; the widths
    // are taken off the distance and do not move the points.
    EXPECT_EQ(points[0].x, 0);
    EXPECT_EQ(points[1].x, 50);
    // Measured against its own outline the widths are not taken off.
    segment.SetShape(&b);
    EXPECT_EQ(CItemDistance::NearPoints(&segment, &b, nullptr, 4, points, position), 50);
}

TEST(NearPointsBetweenOutlines, ContainsWithADistance) {
    const CCommonShape copper = Copper(0, 0, 100, 100, {CBox(40, 40, 60, 60)});
    // A distance above 0 comes with some slack: at distance 5 a point 7 outside still counts and
    // one 8 outside does not. At distance 0 there is no slack, and a point 1 outside is refused.
    struct Case {
        const char* name;
        CPoint point;
        long distance;
        bool expected;
    } const cases[] = {
        {"on the copper", {10, 10}, 0, true},
        {"6 outside, distance 5", {106, 50}, 5, true},
        {"7 outside, distance 5", {107, 50}, 5, true},
        {"8 outside, distance 5", {108, 50}, 5, false},
        {"outside, distance 0", {101, 50}, 0, false},
        {"in the cut-out, 10 from its edge, distance 12", {50, 50}, 12, true},
        {"in the cut-out, 10 from its edge, distance 5", {50, 50}, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CItemDistance::Contains(c.point, &copper, c.distance, -1), c.expected) << c.name;
}

TEST(NearPointsBetweenOutlines, PointWithinDistance) {
    const CCommonShape copper = Copper(0, 0, 100, 100, {CBox(60, 60, 80, 80)});
    // A distance of 0 or more accepts points on the copper or up to that far from it, the limit
    // included. A negative one asks for depth: at -15 the point must be on the copper and at least
    // 15 from the outer edge and from the cut-outs, so (20, 20) passes while (10, 30), only 10
    // from the edge, fails.
    struct Case {
        const char* name;
        CPoint point;
        long distance;
        bool expected;
    } const cases[] = {
        {"on the copper", {20, 20}, 0, true},
        {"5 outside, distance 5", {105, 20}, 5, true},
        {"20 outside, distance 5", {120, 20}, 5, false},
        {"in the cut-out, 5 from its edge", {65, 70}, 5, true},
        {"in the cut-out, 10 from its edge", {70, 70}, 5, false},
        {"negative: 20 inside, clear of the cut-out", {20, 20}, -15, true},
        {"negative: 10 inside the outer edge", {10, 30}, -15, false},
        {"negative: 10 from the cut-out", {50, 70}, -15, false},
        {"negative: in the cut-out", {70, 70}, -5, false},
        {"negative: outside", {120, 20}, -5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CItemDistance::PointWithinDist(c.point, c.distance, &copper, -1), c.expected) << c.name;
}

TEST(NearPointsBetweenOutlines, TheCutoutMapNeedsAHundredCutouts) {
    CCommonShape few = CopperWithHoles(99, 20, 50);
    CCommonShape many = CopperWithHoles(100, 20, 50);
    int slot = -1;
    CItemDistance::ApplyCopperCutoutMap(&few, slot);
    // Below the limit no slot is allocated, and the untouched -1 can go straight into the queries,
    // which then run without a map.
    EXPECT_EQ(slot, -1);
    CItemDistance::ApplyCopperCutoutMap(&many, slot);
    ASSERT_NE(slot, -1);
    EXPECT_TRUE(CWorkspace::IsAllocated(slot));
    // The workspace value of the copper is the address of its map, kept as an integer, and must be
    // cast back before use.
    auto* map = reinterpret_cast<CTiledPlane*>(many.Workspace().GetValue(slot));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetCount(), 100);
    // Applied again: a new map replaces the old one (the old is freed; the
    // sanitizer run would catch a leak or a double free).
    CItemDistance::ApplyCopperCutoutMap(&many, slot);
    EXPECT_NE(reinterpret_cast<CTiledPlane*>(many.Workspace().GetValue(slot)), nullptr);
    const CShape* found = CItemDistance::FindContainingCutout(CPoint(60, 60), &many, slot);
    POSITION pos = nullptr;
    // Compared by address: the map has to lead to the copper's own cut-out and not to a copy of
    // it.
    EXPECT_EQ(found, many.FirstCutout(pos));
    EXPECT_EQ(CItemDistance::FindContainingCutout(CPoint(45, 45), &many, slot), nullptr);
    CWorkspace::Free(slot);
}

TEST(NearPointsBetweenOutlines, AgreeWithBoostGeometry) {
    const unsigned seed = 1214;
    // The seed is fixed and printed so that a failing run can be repeated. The standard leaves the
    // method of uniform_int_distribution open, so another standard library may draw other items
    // from the same seed.
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coord(-400, 2400), size(5, 300), kind(0, 3);
    const CCommonShape copper = RandomCopper(random, 40, 100);
    const oracle::MultiPolygon copperRegion = oracle::RegionOf(copper);
    int overlapping = 0, inCutouts = 0, outside = 0;
    for (int i = 0; i < 400; ++i) {
        // The copper is 2000 wide but only 200 high (2 rows of 100). Dividing y by 3 narrows its
        // range to -133 to 800, so that more items land on or near the copper.
        int x = coord(random), y = coord(random) / 3, s = size(random);
        if (i % 3 == 0) {
            // Near the middle of a cut-out's cell, small.
            x = (i / 3 % 20) * 100 + 50 + coord(random) % 15;
            y = (i / 3 % 2) * 100 + 50 + coord(random) % 15;
            s = 2 + s % 30;
        }
        CBoundaryShape item;
        switch (kind(random)) {
        case 0: item = Disc(x, y, s / 2 + 1); break;
        case 1: item = Rect(x, y, x + s, y + s / 3 + 1); break;
        case 2:
            // A frame 5 wide: with s = 30 the outer side is 50 and the opening 40. It brings in
            // items that have a cut-out of their own.
            item = Rect(x, y, x + s + 20, y + s + 20);
            item.AddCutout(CShape(CBox(x + 5, y + 5, x + s + 15, y + s + 15)));
            break;
        default: item = Disc(x, y, 2); break;
        }
        const oracle::MultiPolygon itemRegion = oracle::RegionOf(item);
        const double expected = boost::geometry::distance(copperRegion, itemRegion);
        if (expected == 0.0) ++overlapping;
        else if (copper.CShape::Contains(CLargePoint(item.StartPoint()), true)) ++inCutouts;
        else ++outside;
        // Measured both ways round, since the distance must not depend on which shape comes first.
        for (bool swapped : {false, true}) {
            const NearResult r = swapped ? Measure(&item, &copper) : Measure(&copper, &item);
            // NearPoints answers in whole numbers and Boost measures polygons in floating point,
            // so the two may differ a little. An overlap gets no such allowance and must give
            // exactly 0.
            ASSERT_NEAR(static_cast<double>(r.distance), expected, 2.0 + oracle::kFlatten)
                << "item " << i << (swapped ? " (item first)" : "") << " at " << x << "," << y << " size " << s;
            if (expected == 0.0) { EXPECT_EQ(r.distance, 0) << "item " << i; }
        }
    }
    // The cases reach every kind of answer.
    EXPECT_GT(overlapping, 20);
    EXPECT_GT(inCutouts, 20);
    EXPECT_GT(outside, 20);
}

TEST(NearPointsBetweenOutlines, TheCutoutMapChangesNoAnswer) {
    const unsigned seed = 771;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    // The count starts at 100, the least for which a map is built; with fewer the check on the
    // slot below would fail. The distances run from -30 to 30 to reach both meanings of
    // PointWithinDist.
    std::uniform_int_distribution<int> count(100, 300), size(3, 120), distance(-30, 30);
    for (int round = 0; round < 4; ++round) {
        CCommonShape copper = RandomCopper(random, count(random), 80);
        int slot = -1;
        CItemDistance::ApplyCopperCutoutMap(&copper, slot);
        ASSERT_NE(slot, -1);
        const CBox box = copper.Box();
        // The points reach 50 beyond the copper on each side, so that queries from outside are
        // covered too.
        std::uniform_int_distribution<int> x(box.left - 50, box.right + 50), y(box.bottom - 50, box.top + 50);
        for (int q = 0; q < 300; ++q) {
            const CPoint p(x(random), y(random));
            const int s = size(random);
            const CBoundaryShape item = q % 2 ? Disc(p.x, p.y, s / 2 + 1) : Rect(p.x, p.y, p.x + s, p.y + s / 2 + 1);
            // The same query runs without and with the map. The results must be equal exactly,
            // points included: the map may shorten the search but not change which of several
            // equally near places is reported.
            const NearResult plain = Measure(&copper, &item, -1), mapped = Measure(&copper, &item, slot);
            ASSERT_EQ(plain.distance, mapped.distance) << "round " << round << " query " << q;
            ASSERT_EQ(plain.points[0], mapped.points[0]) << "round " << round << " query " << q;
            ASSERT_EQ(plain.points[1], mapped.points[1]) << "round " << round << " query " << q;
            ASSERT_EQ(CItemDistance::FindContainingCutout(p, &copper, -1),
                      CItemDistance::FindContainingCutout(p, &copper, slot));
            const long d = distance(random);
            ASSERT_EQ(CItemDistance::Contains(p, &copper, d, -1), CItemDistance::Contains(p, &copper, d, slot));
            ASSERT_EQ(CItemDistance::PointWithinDist(p, d, &copper, -1),
                      CItemDistance::PointWithinDist(p, d, &copper, slot))
                << "round " << round << " query " << q << " distance " << d;
        }
        // Each round allocates a slot of its own, which is freed while the copper that carries its
        // map still exists.
        CWorkspace::Free(slot);
    }
}
