/*
 * Tests simple polygons from construction through their split into convex pieces to the queries
 * answered from those pieces. Small shapes with known answers, mostly one L, cover normal form,
 * bounds, containment, overlap, hull and transformations. Random skylines, octilinear outlines and
 * stars are then compared with the exact winding-number oracle and the signed area of the
 * fixtures. Where diagnostics matter, a capture is opened just before the calls whose messages are
 * counted or searched.
 */
#include "PolygonFixtures.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/Polygon.h"
#include "router/geometry/Random.h"
#include "router/geometry/SimplePolygonShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using namespace marrowick::geometry;
using namespace marrowick::geometry::fixtures;

namespace {

std::vector<IntegerPoint> cornersOf(const SimplePolygonShape& p) { return p.integerCorners(); }

// A 10 by 10 square without its upper right quarter, so its area is 75 and its one reflex corner
// is (5,5), index 3. The list is already in normal form, counter-clockwise from the lowest,
// leftmost corner, so it can be compared directly with corners read back from a shape.
const std::vector<IntegerPoint> kLShape{{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};

// Equals the polygon's area when the pieces neither overlap nor leave gaps. An overlap and a gap
// of the same size would cancel, which is why the tiling tests also classify points.
double pieceArea(const SimplePolygonShape& p) {
    double sum = 0.0;
    for (const auto& piece : p.pieces()) sum += piece->area();
    return sum;
}

} // namespace

TEST(SimplePolygonShape, ConstructionNormalisesOrientationAndStart) {
    struct Case {
        const char* name;
        std::vector<IntegerPoint> input;
        std::vector<IntegerPoint> expected;
    };
    // The normal form runs counter-clockwise from the lowest corner, the leftmost one on a tie:
    // (5,0) and (0,0) share y = 0, so (0,0) comes first. In the last case (5,0) lies between (0,0)
    // and (10,0) only when the list is read as a ring, so it must go although it is the first
    // entry.
    const Case cases[] = {
        {"counter-clockwise from another corner", {{10, 10}, {0, 10}, {0, 0}, {10, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"clockwise", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"closed corner list", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"lowest then leftmost start", {{5, 0}, {10, 5}, {5, 10}, {0, 0}}, {{0, 0}, {5, 0}, {10, 5}, {5, 10}}},
        {"collinear corner at the wrap-around", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SimplePolygonShapePtr p = polygon(c.input);
        EXPECT_EQ(cornersOf(*p), c.expected) << c.name;
    }
}

TEST(SimplePolygonShape, DimensionAreaAndBounds) {
    struct Case {
        const char* name;
        std::vector<IntegerPoint> corners;
        int dimension;
        double area;
    };
    // The dimension tells the degenerate cases apart: -1 for nothing, 0 for a point, 1 for a
    // segment, 2 for an area.
    const Case cases[] = {
        {"no corner", {}, -1, 0.0},
        {"one corner", {{3, 4}}, 0, 0.0},
        {"two corners", {{0, 0}, {10, 0}}, 1, 0.0},
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, 1.0},
        {"L shape", kLShape, 2, 75.0},
    };
    for (const Case& c : cases) {
        SimplePolygonShapePtr p = polygon(c.corners);
        EXPECT_EQ(p->dimension(), c.dimension) << c.name;
        EXPECT_EQ(p->area(), c.area) << c.name;
        EXPECT_EQ(p->isEmpty(), c.corners.empty()) << c.name;
    }
    SimplePolygonShapePtr l = polygon(kLShape);
    EXPECT_EQ(l->boundingBox(), AxisBox(0, 0, 10, 10));
    // The last four values bound x - y and x + y. The difference runs from -10 at (0,10) to 10 at
    // (10,0), the sum from 0 at the origin to 15 at (10,5) and (5,10).
    EXPECT_EQ(l->boundingOctagon(), OctagonBox(0, 0, 10, 10, -10, 10, 0, 15));
    EXPECT_TRUE(polygon({})->boundingBox().isEmpty());
}

TEST(SimplePolygonShape, ConvexPolygonIsItsOwnPiece) {
    SimplePolygonShapePtr rectangle = polygon({{0, 0}, {20, 0}, {20, 5}, {0, 5}});
    ASSERT_EQ(rectangle->pieces().size(), 1u);
    // An axis-parallel rectangle must come back as an AxisBox, not merely as some convex shape of
    // equal area.
    const auto* box = dynamic_cast<const AxisBox*>(rectangle->pieces()[0].get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, AxisBox(0, 0, 20, 5));

    SimplePolygonShapePtr triangle = polygon({{0, 0}, {10, 0}, {3, 7}});
    ASSERT_EQ(triangle->pieces().size(), 1u);
    EXPECT_DOUBLE_EQ(triangle->pieces()[0]->area(), 35.0);
    EXPECT_TRUE(triangle->isConvex());
}

TEST(SimplePolygonShape, LShapeSplitsAtItsReflexCorner) {
    SimplePolygonShapePtr l = polygon(kLShape);
    EXPECT_FALSE(l->isConvex());
    ASSERT_EQ(l->pieces().size(), 2u);
    EXPECT_DOUBLE_EQ(pieceArea(*l), 75.0);
    // The window reaches one unit beyond the L on each side, so outline, notch and exterior are
    // all compared with the oracle, which counts the outline as inside.
    for (int x = -1; x <= 11; ++x)
        for (int y = -1; y <= 11; ++y)
            EXPECT_EQ(l->contains(Point(IntegerPoint(x, y))), insideOrOn({x, y}, kLShape)) << x << "," << y;

    // The same polygon always gives the same pieces.
    SimplePolygonShapePtr again = polygon(kLShape);
    ASSERT_EQ(again->pieces().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(again->pieces()[i]->boundingBox(), l->pieces()[i]->boundingBox()) << i;
}

TEST(SimplePolygonShape, BorderIsInsideAndCutsAreInterior) {
    SimplePolygonShapePtr l = polygon(kLShape);
    // For exact points the outline belongs to the interior: a corner is not reported as border and
    // even the reflex corner is inside. The floating checks further down treat the outline as
    // outside.
    EXPECT_FALSE(l->isOnBorder(Point(IntegerPoint(0, 0))));
    EXPECT_TRUE(l->containsInside(Point(IntegerPoint(0, 0))));
    EXPECT_TRUE(l->containsInside(Point(IntegerPoint(5, 5))));
    EXPECT_FALSE(l->containsInside(Point(IntegerPoint(7, 7))));
    // Floating containment is strict at the outline but not along the cut
    // between the two pieces, which lies inside the polygon.
    EXPECT_TRUE(l->containsInside(RealPoint(2.0, 5.0)));
    // The L can be cut along y = 5 or along x = 5. Testing (2,5) and (5,2) covers both, so the
    // check does not depend on the cut chosen.
    EXPECT_TRUE(l->containsInside(RealPoint(5.0, 2.0)));
    EXPECT_TRUE(l->containsInside(RealPoint(2.5, 7.5)));
    // This is where a cut along y = 5 meets the outline, so strict containment must fail here
    // although it holds along the cut itself.
    EXPECT_FALSE(l->containsInside(RealPoint(0.0, 5.0)));
    EXPECT_FALSE(l->containsInside(RealPoint(7.5, 5.0)));
    EXPECT_FALSE(l->containsInside(RealPoint(7.5, 7.5)));
}

TEST(SimplePolygonShape, UnsupportedMeasuresWarn) {
    SimplePolygonShapePtr l = polygon(kLShape);
    // Opened after the polygon is built, so the count starts with the measures below. Each of the
    // three returns 0.0 and warns once; that 0.0 is a placeholder and not a distance.
    DiagnosticsCapture capture;
    EXPECT_EQ(l->distance(RealPoint(20, 20)), 0.0);
    EXPECT_EQ(l->borderDistance(RealPoint(20, 20)), 0.0);
    EXPECT_EQ(l->centreToBorderDistance(), 0.0);
    EXPECT_EQ(capture.count(), 3u);
    // A zero offset returns the very same object without a warning. Any caller passing another
    // offset has to expect null, as the check with 1.0 shows.
    EXPECT_EQ(l->enlarge(0.0), l);
    EXPECT_EQ(l->enlargeOctilinear(0.0), l);
    EXPECT_EQ(capture.count(), 3u);
    EXPECT_EQ(l->enlarge(1.0), nullptr);
    EXPECT_EQ(capture.count(), 4u);
}

TEST(SimplePolygonShape, IndexOutOfRangeWarnsAndClamps) {
    SimplePolygonShapePtr l = polygon(kLShape);
    DiagnosticsCapture capture;
    // An index below the range gives the first corner and one above it the last. Likewise
    // borderLine(9) gives edge 5, the closing edge from (0,10) to (0,0).
    EXPECT_EQ(l->corner(-1), Point(IntegerPoint(0, 0)));
    EXPECT_EQ(l->corner(6), Point(IntegerPoint(0, 10)));
    EXPECT_TRUE(Line::sameLine(l->borderLine(9), Line(0, 10, 0, 0)));
    EXPECT_EQ(capture.count(), 3u);
    // Edge i starts at corner i, and a valid index must leave the count at 3.
    EXPECT_TRUE(Line::sameLine(l->borderLine(1), Line(10, 0, 10, 5)));
    EXPECT_EQ(capture.count(), 3u);
}

TEST(SimplePolygonShape, HullDropsReflexCorners) {
    SimplePolygonShapePtr hull = polygon(kLShape)->hullPolygon();
    EXPECT_EQ(cornersOf(*hull), (std::vector<IntegerPoint>{{0, 0}, {10, 0}, {10, 5}, {5, 10}, {0, 10}}));
    EXPECT_TRUE(hull->isConvex());
    // A polygon that is already convex returns itself, so this compares pointers and not corners.
    EXPECT_EQ(hull->hullPolygon(), hull);
    ConvexPolygonShapePtr convex = polygon(kLShape)->convexHull();
    // The hull cuts only a triangle with legs of 5 off the square: 100 - 12.5 = 87.5.
    EXPECT_DOUBLE_EQ(convex->area(), 87.5);

    // A spiral: removing reflex corners one by one leaves a polygon that
    // winds round twice; the hull is still the hull of all corners.
    std::vector<IntegerPoint> spiral{{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 10}, {20, 10},
                                     {20, 20}, {10, 20}, {10, 19}, {19, 19}, {19, 11}, {1, 11},
                                     {1, 29}, {29, 29}, {29, 1}, {0, 1}};
    SimplePolygonShapePtr spiralHull = polygon(spiral)->hullPolygon();
    EXPECT_EQ(cornersOf(*spiralHull), (std::vector<IntegerPoint>{{0, 0}, {30, 0}, {30, 30}, {0, 30}}));
}

TEST(SimplePolygonShape, IsConvexCases) {
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}})->isConvex());
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->isConvex());
    EXPECT_FALSE(polygon(kLShape)->isConvex());
    EXPECT_TRUE(polygon({{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}})->isConvex());

    EXPECT_FALSE(polygon(kLShape)->convexForm().has_value());
    // Two trapezoids with parallel sides 4 and 8 and height 3 give 2 * 18 = 36.
    auto hexagon = polygon({{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}})->convexForm();
    ASSERT_TRUE(hexagon.has_value());
    EXPECT_DOUBLE_EQ((*hexagon)->area(), 36.0);
    auto square = polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}})->convexForm();
    ASSERT_TRUE(square.has_value());
    // convexForm also picks the most specific class, so a square arrives as an AxisBox.
    EXPECT_NE(dynamic_cast<const AxisBox*>(square->get()), nullptr);
}

TEST(SimplePolygonShape, OverlapsPieceByPiece) {
    SimplePolygonShapePtr l = polygon(kLShape);
    // Inside the bounding box but in the notch of the L.
    EXPECT_FALSE(l->overlapsBox(AxisBox(6, 6, 9, 9)));
    // Reaches over x = 5 into the upright arm, unlike the box before it, which stays in the notch.
    EXPECT_TRUE(l->overlapsBox(AxisBox(4, 6, 9, 9)));
    EXPECT_TRUE(l->overlapsBox(AxisBox(5, 5, 9, 9))) << "touching at the reflex corner";
    EXPECT_FALSE(l->overlapsOctagon(AxisBox(6, 6, 9, 9).toOctagon()));
    // From (8,8) the nearest point of the L is (8,5), 3 away: radius 4 reaches it and radius 2
    // does not.
    EXPECT_TRUE(l->overlapsCircle(Circle(IntegerPoint(8, 8), 4)));
    EXPECT_FALSE(l->overlapsCircle(Circle(IntegerPoint(8, 8), 2)));
    // Through the other shape's second dispatch.
    const AxisBox notch(6, 6, 9, 9);
    // The cast to Shape selects the general overload, so neither side knows the other's class at
    // the call. Both orders are tested because each starts the dispatch from a different class.
    EXPECT_FALSE(notch.overlaps(static_cast<const Shape&>(*l)));
    EXPECT_FALSE(l->overlaps(notch));
    EXPECT_TRUE(l->overlaps(AxisBox(9, 4, 12, 6)));
    EXPECT_TRUE(l->overlapsLineBounded(*AxisBox(9, 4, 12, 6).toLineBoundedShape()));

    // Two simple polygons: the L and its mirror image interlock without
    // touching, or overlap.
    SimplePolygonShapePtr turned = polygon({{6, 6}, {12, 6}, {12, -5}, {20, -5}, {20, 12}, {6, 12}});
    EXPECT_FALSE(l->overlaps(*turned));
    EXPECT_FALSE(turned->overlaps(*l));
    SimplePolygonShapePtr crossing = polygon({{4, 4}, {12, 4}, {12, -5}, {20, -5}, {20, 12}, {4, 12}});
    EXPECT_TRUE(l->overlaps(*crossing));
}

TEST(SimplePolygonShape, DegeneratePolygonsCoverOnlyThemselves) {
    // A segment still has one piece, bounded at both ends, so (20,0) on the same line stays
    // outside. An empty polygon has no pieces and no nearest point.
    SimplePolygonShapePtr segment = polygon({{0, 0}, {10, 0}});
    ASSERT_EQ(segment->pieces().size(), 1u);
    EXPECT_TRUE(segment->contains(Point(IntegerPoint(5, 0))));
    EXPECT_FALSE(segment->contains(Point(IntegerPoint(20, 0)))) << "not the whole line";
    EXPECT_FALSE(segment->contains(Point(IntegerPoint(5, 1))));

    SimplePolygonShapePtr point = polygon({{3, 4}});
    EXPECT_TRUE(point->contains(Point(IntegerPoint(3, 4))));
    EXPECT_FALSE(point->contains(Point(IntegerPoint(3, 5))));

    SimplePolygonShapePtr empty = polygon({});
    EXPECT_TRUE(empty->pieces().empty());
    EXPECT_TRUE(empty->isOutside(Point(IntegerPoint(0, 0))));
    EXPECT_FALSE(empty->nearestPoint(RealPoint(1, 1)).has_value());
}

TEST(SimplePolygonShape, FailedSplitFallsBackToTriangles) {
    // A figure eight is no simple polygon: the cut split cannot tile it.
    std::vector<IntegerPoint> eight{{0, 0}, {20, 20}, {20, 0}, {0, 20}};
    // Opened before construction so that the message is caught whether the split runs there or at
    // the first use of the pieces.
    DiagnosticsCapture capture;
    SimplePolygonShapePtr p = polygon(eight);
    ASSERT_FALSE(p->pieces().empty()) << "a failed split must not make the polygon transparent";
    // The outline crosses itself at (10,10) and forms a left and a right lobe that wind in
    // opposite directions. One point in each shows that neither lobe is lost.
    EXPECT_TRUE(p->contains(Point(IntegerPoint(2, 10))));
    EXPECT_TRUE(p->contains(Point(IntegerPoint(18, 10))));
    EXPECT_TRUE(p->overlapsBox(AxisBox(1, 9, 3, 11)));
    const auto lines = capture.lines();
    // Searches all messages, since others may come with the one about triangulation.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("triangulated") != std::string::npos; }));
}

TEST(SimplePolygonShape, FallbackTriangulationTilesASimplePolygon) {
    // Needle-thin spikes around a tiny core: the cut split fails on them
    // and the polygon is triangulated.
    const std::vector<IntegerPoint> star{
        {2704, -7603}, {1, -1},      {3031, -2967}, {2, -1},      {3609, -1252}, {2, 0},       {9851, 338},
        {3, 1},        {2585, 1172}, {2, 2},        {4436, 5229}, {0, 1},        {2000, 8280}, {1, 6},
        {-662, 3757},  {-1, 3},      {-2964, 4622}, {-4, 3},      {-3505, 2311}, {-1, 0},      {-1962, 222},
        {-6, 0},       {-5943, -1847}, {-3, -1},    {-2439, -2145}, {-4, -5},    {-3804, -6719}, {-1, -3},
        {-223, -7404}, {0, -2}};
    DiagnosticsCapture capture;
    SimplePolygonShapePtr p = polygon(star);
    // Exact equality is reasonable here: triangles with integer corners have areas that are
    // multiples of one half, which double adds without rounding at this size.
    EXPECT_EQ(pieceArea(*p), static_cast<double>(doubleArea(star)) / 2.0);
    // Must stop the test on failure, because back() on an empty list is undefined.
    ASSERT_GE(capture.count(), 1u);
    EXPECT_NE(capture.lines().back().find("triangulated"), std::string::npos);
    Random random(5);
    // The ranges cover the star's whole bounding box, x from -5943 to 9851 and y from -7603 to
    // 8280, with a margin around it.
    for (int k = 0; k < 3000; ++k) {
        IntegerPoint q(draw(random, -6000, 10000), draw(random, -8000, 8500));
        ASSERT_EQ(p->contains(Point(q)), insideOrOn(q, star)) << q.toString();
    }
    // Random points would hardly ever hit a spike's tip, so the corners are tested one by one.
    for (const IntegerPoint& c : star) EXPECT_TRUE(p->contains(Point(c))) << c.toString();
}

TEST(SimplePolygonShape, NearestPoint) {
    SimplePolygonShapePtr l = polygon(kLShape);
    // A point inside is its own nearest point. From (9,7) in the notch the floor at (9,5) is 2
    // away and the wall at (5,7) is 4 away, so the floor wins.
    EXPECT_EQ(l->nearestPoint(RealPoint(2, 2)), RealPoint(2, 2));
    EXPECT_EQ(l->nearestPoint(RealPoint(9, 7)), RealPoint(9, 5));
    EXPECT_EQ(l->nearestPoint(RealPoint(-3, 4)), RealPoint(0, 4));
}

TEST(SimplePolygonShape, Transformations) {
    SimplePolygonShapePtr l = polygon(kLShape);
    // A zero shift and a zero angle return the same object, so pointers are compared here and
    // corners below.
    EXPECT_EQ(l->translatedBy(Vector(IntegerVector(0, 0))), l);
    EXPECT_EQ(l->rotatedApprox(0.0, RealPoint(3, 3)), l);
    EXPECT_EQ(cornersOf(*l->translatedBy(Vector(IntegerVector(1, 2)))),
              (std::vector<IntegerPoint>{{1, 2}, {11, 2}, {11, 7}, {6, 7}, {6, 12}, {1, 12}}));
    // Mirroring reverses the orientation, so the result has to be normalised again: it runs
    // counter-clockwise and starts at (-10,0), the image of (10,0).
    EXPECT_EQ(cornersOf(*l->mirroredAtYAxis(IntegerPoint(0, 0))),
              (std::vector<IntegerPoint>{{-10, 0}, {0, 0}, {0, 10}, {-5, 10}, {-5, 5}, {-10, 5}}));
    EXPECT_EQ(cornersOf(*l->mirroredAtXAxis(IntegerPoint(0, 5))),
              (std::vector<IntegerPoint>{{0, 0}, {5, 0}, {5, 5}, {10, 5}, {10, 10}, {0, 10}}));
    // One quarter turn maps (x, y) to (-y, x), so (10,5) becomes (-5,10). The corners equal those
    // of the mirrored L because the L is symmetric about its diagonal.
    EXPECT_EQ(cornersOf(*l->turned90Degree(1, IntegerPoint(0, 0))),
              (std::vector<IntegerPoint>{{-10, 0}, {0, 0}, {0, 10}, {-5, 10}, {-5, 5}, {-10, 5}}));
    SimplePolygonShapePtr rotated = l->rotatedApprox(3.141592653589793 / 2, RealPoint(0, 0));
    // The cosine of the floating angle is not quite zero; rounding the corners to the grid removes
    // the error, so exact equality can be asked for.
    EXPECT_EQ(cornersOf(*rotated), cornersOf(*l->turned90Degree(1, IntegerPoint(0, 0))));
    AreaPtr asArea = l->translateBy(Vector(IntegerVector(5, 5)));
    EXPECT_EQ(asArea->boundingBox(), AxisBox(5, 5, 15, 15));
    // A polygon outside a shared pointer still answers.
    const SimplePolygonShape local{Polygon(std::span<const IntegerPoint>(kLShape))};
    EXPECT_EQ(local.pieces().size(), 2u);
    // No shared pointer owns this object, so the zero shift is checked by corners and not by
    // identity as above.
    EXPECT_EQ(cornersOf(*local.translatedBy(Vector(IntegerVector(0, 0)))), kLShape);
}

TEST(SimplePolygonShape, PiecesAreSharedSafelyBetweenThreads) {
    Random random(3);
    // No one has asked for the pieces yet, so the four threads may race to be the first. Sixty
    // columns give the split enough work for their calls to overlap.
    SimplePolygonShapePtr p = polygon(skylinePolygon(random, 60, 100));
    // Sized up front with one slot per thread, so the threads write to different elements and need
    // no lock. The slots are read only after all joins.
    std::vector<const void*> seen(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { seen[static_cast<std::size_t>(t)] = p->pieces().data(); });
    for (std::thread& thread : threads) thread.join();
    // Equal addresses mean that all threads got one shared array and not equal copies.
    for (const void* data : seen) EXPECT_EQ(data, seen[0]);
}

// Properties over random polygons: the pieces add up to the polygon's area
// and classify points as the point-in-polygon oracle does.
TEST(SimplePolygonShape, GridPolygonPiecesTileExactly) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        // Odd seeds give skylines of 3 to 11 columns, even seeds octilinear outlines of 2 to 8.
        // Both kinds keep cuts on the grid, so area and containment must match without a margin
        // for rounded cut ends.
        std::vector<IntegerPoint> corners =
            seed % 2 ? skylinePolygon(random, 3 + static_cast<int>(seed % 9), 12)
                     : octilinearPolygon(random, 2 + static_cast<int>(seed % 7), 9);
        SimplePolygonShapePtr p = polygon(corners);
        EXPECT_DOUBLE_EQ(pieceArea(*p), static_cast<double>(doubleArea(corners)) / 2.0);
        const AxisBox box = p->boundingBox();
        for (int x = box.lowerLeft().x - 1; x <= box.upperRight().x + 1; ++x)
            for (int y = box.lowerLeft().y - 1; y <= box.upperRight().y + 1; ++y)
                ASSERT_EQ(p->contains(Point(IntegerPoint(x, y))), insideOrOn({x, y}, corners)) << x << "," << y;
    }
}

TEST(SimplePolygonShape, StarPolygonPiecesCoverAwayFromTheOutline) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(seed);
        std::vector<IntegerPoint> corners = starPolygon(random, 5 + static_cast<int>(seed % 20), 1000);
        SimplePolygonShapePtr p = polygon(corners);
        // The longest edge scales the area tolerance: with 10 pieces and a longest edge of 800 it
        // is 10 * 800 * 0.5 = 4000.
        double longest = 0.0;
        for (std::size_t i = 0; i < corners.size(); ++i)
            longest = std::max(longest, corners[i].distance(corners[(i + 1) % corners.size()]));
        // Cut ends rounded to the grid move the outline by at most half a unit.
        EXPECT_NEAR(pieceArea(*p), p->area(), static_cast<double>(p->pieces().size()) * longest * 0.5);
        for (int k = 0; k < 400; ++k) {
            IntegerPoint q(draw(random, -1000, 1000), draw(random, -1000, 1000));
            // Becomes the distance from q to the nearest edge; the huge start value lets the first
            // edge replace it.
            double clearance = 1e300;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const IntegerPoint a = corners[i], b = corners[(i + 1) % corners.size()];
                double length = a.distance(b);
                // The orientation is twice the area of triangle a, b, q, so dividing by the base
                // gives the height. For a = (0,0), b = (10,0), q = (3,4) it is 40 / 10 = 4, and
                // the projection along the edge is 30 / 10 = 3.
                double dist = std::abs(static_cast<double>(orientation(a, b, q))) / length;
                double along = ((q.x - a.x) * double(b.x - a.x) + (q.y - a.y) * double(b.y - a.y)) / length;
                // When the foot of the perpendicular falls beyond either end, the nearer end point
                // is the closest point of the edge.
                if (along < 0 || along > length) dist = std::min(q.distance(a), q.distance(b));
                clearance = std::min(clearance, dist);
            }
            // Rounded cut ends may shift the outline slightly, so points this close to it can
            // differ from the oracle and are skipped.
            if (clearance < 2.0) continue;
            ASSERT_EQ(p->contains(Point(q)), insideOrOn(q, corners)) << q.toString();
        }
    }
}

TEST(SimplePolygonShape, SplitStepIsDeterministic) {
    Random random(11);
    SimplePolygonShapePtr p = polygon(skylinePolygon(random, 10, 20));
    // Two generators with one seed, because the split takes its generator by reference and may
    // advance it; sharing one could give the second call other draws.
    Random first(SimplePolygonShape::SPLIT_SEED), second(SimplePolygonShape::SPLIT_SEED);
    auto a = p->splitAtReflexCorner(first);
    auto b = p->splitAtReflexCorner(second);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->size(), b->size());
    for (std::size_t i = 0; i < a->size(); ++i) EXPECT_EQ(cornersOf(*(*a)[i]), cornersOf(*(*b)[i]));
    // Ties the step to the public result: the same number of pieces is expected, so the call must
    // return the finished split and not just the two sides of a first cut.
    ASSERT_EQ(p->pieces().size(), a->size());
}
