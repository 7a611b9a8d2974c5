/*
 * Checks integer boxes given by their lower left and upper right corners: measures, set
 * operations, rounding, distances, border sides, cutouts and transforms. The hand-worked cases fix
 * the rules at the edges, such as shared sides, flat boxes and the empty box. A random case checks
 * cutouts point by point against the two input boxes. Calls with a cast argument reach the
 * overloads for general shapes, which have to agree with the ones for boxes. Operations returning
 * shared shapes are also checked for the concrete type or the object they give back.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

TEST(AxisBox, EmptyBox) {
    const AxisBox& e = AxisBox::EMPTY;
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(e.dimension(), -1);
    // With the corners crossed at the far ends of the range, a plain minimum and maximum over both
    // boxes gives the other operand: min(33554432, 1) is 1.
    EXPECT_EQ(e.lowerLeft(), IntegerPoint(33554432, 33554432));
    EXPECT_EQ(e.upperRight(), IntegerPoint(-33554432, -33554432));
    AxisBox b(1, 2, 3, 4);
    EXPECT_EQ(e.unionWith(b), b);
    EXPECT_EQ(b.unionWith(e), b);
    EXPECT_TRUE(e.isContainedIn(b));
    EXPECT_TRUE(AxisBox(5, 5, 4, 4).isContainedIn(b)) << "any empty box lies in every box";
    EXPECT_EQ(AxisBox(), AxisBox::EMPTY);
    EXPECT_EQ(e.enlarged(3.0), e);
    EXPECT_TRUE(e.toLineBoundedShape()->isEmpty());
}

TEST(AxisBox, DimensionAndMeasures) {
    struct Case {
        AxisBox box;
        int dimension;
        double area;
        // Twice the width plus height, even for a flat box: the segment of length 4 gives 8, as if
        // walked there and back.
        double circumference;
    };
    const Case cases[] = {
        {AxisBox(0, 0, 4, 3), 2, 12.0, 14.0},
        {AxisBox(0, 0, 4, 0), 1, 0.0, 8.0},
        {AxisBox(2, 2, 2, 2), 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.box.dimension(), c.dimension) << c.box.lowerLeft().toString();
        EXPECT_DOUBLE_EQ(c.box.area(), c.area);
        EXPECT_DOUBLE_EQ(c.box.circumference(), c.circumference);
    }
    AxisBox b(0, 0, 4, 3);
    EXPECT_DOUBLE_EQ(b.maxExtent(), 4.0);
    EXPECT_DOUBLE_EQ(b.minExtent(), 3.0);
    EXPECT_EQ(b.width(), 4);
    EXPECT_EQ(b.height(), 3);
    EXPECT_EQ(b.centre(), RealPoint(2.0, 1.5));
}

TEST(AxisBox, BinaryOperations) {
    const AxisBox a(0, 0, 10, 10);
    struct Case {
        const char* name;
        AxisBox other;
        AxisBox intersection;
        // Closed test: a shared edge or a single common corner is enough.
        bool overlaps;
        // Needs a common part with area, so boxes that only touch do not count.
        bool intersects;
    };
    const Case cases[] = {
        {"inside", AxisBox(2, 3, 4, 5), AxisBox(2, 3, 4, 5), true, true},
        {"crossing", AxisBox(5, -5, 15, 5), AxisBox(5, 0, 10, 5), true, true},
        {"shared edge", AxisBox(10, 2, 20, 8), AxisBox(10, 2, 10, 8), true, false},
        {"shared corner", AxisBox(10, 10, 12, 12), AxisBox(10, 10, 10, 10), true, false},
        {"apart", AxisBox(11, 0, 20, 10), AxisBox::EMPTY, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.intersection(c.other), c.intersection) << c.name;
        EXPECT_EQ(c.other.intersection(a), c.intersection) << c.name;
        EXPECT_EQ(a.overlaps(c.other), c.overlaps) << c.name;
        EXPECT_EQ(a.intersects(c.other), c.intersects) << c.name;
        EXPECT_EQ(a.overlaps(static_cast<const Shape&>(c.other)), c.overlaps) << c.name;
    }
    EXPECT_EQ(a.intersection(AxisBox(10, 2, 20, 8)).dimension(), 1);
    EXPECT_EQ(a.unionWith(AxisBox(-5, 2, 3, 20)), AxisBox(-5, 0, 10, 20));
    EXPECT_TRUE(AxisBox(2, 2, 10, 10).isContainedIn(a));
    EXPECT_FALSE(AxisBox(2, 2, 11, 10).isContainedIn(a));
    EXPECT_TRUE(a.containsStrictly(AxisBox(1, 1, 9, 9)));
    EXPECT_FALSE(a.containsStrictly(AxisBox(0, 1, 9, 9)));
    EXPECT_TRUE(a.containsStrictly(AxisBox::EMPTY));
    EXPECT_TRUE(a.containsInside(IntegerPoint(1, 9)));
    EXPECT_FALSE(a.containsInside(IntegerPoint(0, 5)));
    EXPECT_TRUE(a.contains(Point(IntegerPoint(0, 5))));
    EXPECT_TRUE(a.isOnBorder(Point(IntegerPoint(0, 5))));
}

TEST(AxisBox, MixedOperandsUseOctagonRules) {
    const AxisBox box(0, 0, 10, 10);
    const OctagonBox diamond(-5, -5, 5, 5, -5, 5, -5, 5);
    ConvexPolygonShapePtr common = box.intersection(static_cast<const ConvexPolygonShape&>(diamond));
    const auto* octagon = dynamic_cast<const OctagonBox*>(common.get());
    ASSERT_NE(octagon, nullptr);
    // The diamond is |x| + |y| <= 5, and the box keeps its upper right quarter. The lower bound of
    // x + y rises from -5 to 0 because no common point has a smaller sum.
    EXPECT_EQ(*octagon, OctagonBox(0, 0, 5, 5, -5, 5, 0, 5));
    FixedSlopeShapePtr both = box.unionWith(static_cast<const FixedSlopeShape&>(diamond));
    EXPECT_NE(dynamic_cast<const OctagonBox*>(both.get()), nullptr);
    FixedSlopeShapePtr boxes = box.unionWith(static_cast<const FixedSlopeShape&>(AxisBox(20, 20, 30, 30)));
    ASSERT_NE(dynamic_cast<const AxisBox*>(boxes.get()), nullptr);
    EXPECT_TRUE(box.containsShape(AxisBox(1, 1, 2, 2)));
    EXPECT_TRUE(box.toOctagon().containsShape(box));
    EXPECT_FALSE(box.containsShape(diamond));
}

TEST(AxisBox, Enlarge) {
    const AxisBox b(0, 0, 10, 10);
    // The offset is rounded to a whole number with halves going up: 0.49 becomes 0, 0.5 becomes 1
    // and -0.5 becomes 0.
    EXPECT_EQ(b.enlarged(0.49), b);
    EXPECT_EQ(b.enlarged(0.5), AxisBox(-1, -1, 11, 11));
    EXPECT_EQ(b.enlarged(-0.5), b);
    EXPECT_EQ(b.enlarged(-2.0), AxisBox(2, 2, 8, 8));
    EXPECT_TRUE(b.enlarged(-6.0).isEmpty());
    EXPECT_EQ(b.enlargeHorizontally(2.0), AxisBox(-2, 0, 12, 10));
    EXPECT_EQ(b.enlargeVertically(2.0), AxisBox(0, -2, 10, 12));
    // Diagonal bounds move by 1 like the sides, not by 2, so corners are cut: (-1, -1) has the sum
    // -2, below the bound -1.
    EXPECT_EQ(b.enlargeAsOctagon(1.0), OctagonBox(-1, -1, 11, 11, -11, 11, -1, 21));
    EXPECT_EQ(b.shrinkBy(3), AxisBox(3, 3, 7, 7));
    // Where the two sides would cross, shrinkBy leaves a line in the middle instead of an empty
    // box: width 5 less 3 on each side gives x = 5 / 2 = 2. By contrast enlarged(-6.0) above ends
    // up empty.
    EXPECT_EQ(AxisBox(0, 0, 5, 20).shrinkBy(3), AxisBox(2, 3, 2, 17));
    EXPECT_EQ(AxisBox(-5, 0, 0, 20).shrinkBy(3), AxisBox(-2, 3, -2, 17)) << "the middle rounds toward zero";
}

TEST(AxisBox, ClampAndDistances) {
    const AxisBox b(0, 0, 10, 10);
    EXPECT_EQ(AxisBox(-5, 3, 4, 20).clampedInto(b), AxisBox(0, 3, 4, 10));
    // Each coordinate is clamped by itself, so a box wholly outside shrinks to the nearest corner
    // point and not to an empty box.
    EXPECT_EQ(AxisBox(20, 20, 30, 30).clampedInto(b), AxisBox(10, 10, 10, 10));
    EXPECT_EQ(b.nearestPointTo(RealPoint(-3.0, 4.5)), RealPoint(0.0, 4.5));
    EXPECT_DOUBLE_EQ(b.distance(RealPoint(13.0, 14.0)), 5.0);
    EXPECT_DOUBLE_EQ(b.distance(RealPoint(3.0, 4.0)), 0.0);
    // The horizontal gap of 2 times its weight 2 gives 4; the vertical ranges overlap and add
    // nothing. With gaps of 3 and 4 in the two directions the result is the diagonal 5.
    EXPECT_DOUBLE_EQ(b.weightedDistance(AxisBox(12, 2, 14, 4), 2.0, 1.0), 4.0);
    EXPECT_DOUBLE_EQ(b.weightedDistance(AxisBox(2, 13, 4, 14), 1.0, 3.0), 9.0);
    EXPECT_DOUBLE_EQ(b.weightedDistance(AxisBox(13, 14, 20, 20), 1.0, 1.0), 5.0);
    EXPECT_DOUBLE_EQ(b.weightedDistance(AxisBox(5, 5, 20, 20), 1.0, 1.0), 0.0);
}

TEST(AxisBox, BorderLinesAndCorners) {
    const AxisBox b(1, 2, 5, 7);
    // Sides run counter-clockwise from the bottom, each line directed so that the box lies to its
    // left. Corner i is where side i starts.
    const Line expectedLines[] = {Line(0, 2, 1, 2), Line(5, 0, 5, 1), Line(0, 7, -1, 7), Line(1, 0, 1, -1)};
    const IntegerPoint expectedCorners[] = {{1, 2}, {5, 2}, {5, 7}, {1, 7}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.borderLine(i).a(), expectedLines[i].a());
        EXPECT_EQ(b.borderLine(i).b(), expectedLines[i].b());
        EXPECT_EQ(b.corner(i), Point(expectedCorners[i]));
    }
    EXPECT_THROW(b.borderLine(4), std::invalid_argument);
    EXPECT_THROW(b.corner(-1), std::invalid_argument);
    EXPECT_THROW(b.compareBorderLine(b, 4), std::invalid_argument);
    EXPECT_EQ(b.toOctagon(), OctagonBox(1, 2, 5, 7, -6, 3, 3, 12));
    DiagnosticsCapture capture;
    EXPECT_EQ(b.borderLineIndex(b.borderLine(0)), -1);
    EXPECT_EQ(capture.count(), 1u);
}

TEST(AxisBox, CompareBorderLines) {
    const AxisBox a(0, 0, 10, 10);
    const AxisBox b(-1, 0, 9, 12);
    EXPECT_EQ(a.compareBorderLine(b, 0), LineSide::ON_LINE);
    // The answer tells where this box's side lies relative to the directed side of the other box,
    // whose inside is on the left. The right side at 10 is beyond the other's 9, hence RIGHT; the
    // top at 10 is short of 12, hence LEFT.
    EXPECT_EQ(a.compareBorderLine(b, 1), LineSide::RIGHT);
    EXPECT_EQ(a.compareBorderLine(b, 2), LineSide::LEFT);
    EXPECT_EQ(a.compareBorderLine(b, 3), LineSide::LEFT);
    EXPECT_EQ(a.compareBorderLineReversed(b, 3), LineSide::LEFT);
    EXPECT_EQ(b.compareBorderLine(a, 3), LineSide::RIGHT);
    EXPECT_EQ(a.compareBorderLineWithOctagon(b.toOctagon(), 6), LineSide::LEFT);
}

TEST(AxisBox, CutoutByCoveringBoxGivesFourEmptyPieces) {
    const AxisBox s(0, 0, 10, 10);
    std::vector<ConvexPolygonShapePtr> pieces = s.cutout(AxisBox(-5, -5, 20, 20));
    ASSERT_EQ(pieces.size(), 4u);
    // Unlike visitAreaPieces, cutout keeps strips without area, so callers must expect flat
    // pieces.
    for (const ConvexPolygonShapePtr& piece : pieces) EXPECT_DOUBLE_EQ(piece->area(), 0.0);
}

TEST(AxisBox, CutoutCornersGoToTheThickerStrip) {
    // Gaps: bottom 4, left 2, top 3, right 4.
    const std::array<AxisBox, 4> pieces = AxisBox(2, 4, 6, 7).cutoutPieces(AxisBox(0, 0, 10, 10));
    // Here the receiver is the cut and the argument the shape, the reverse of cutout. At the lower
    // right, where both gaps are 4, the corner goes to the right strip. The areas 24, 6, 40 and 18
    // add up to 88, which is 100 minus the 12 cut away.
    EXPECT_EQ(pieces[0], AxisBox(0, 0, 6, 4)) << "bottom keeps the lower left corner";
    EXPECT_EQ(pieces[1], AxisBox(0, 4, 2, 7)) << "left gives the upper left corner to the top";
    EXPECT_EQ(pieces[2], AxisBox(6, 0, 10, 10)) << "right takes the upper right corner";
    EXPECT_EQ(pieces[3], AxisBox(0, 7, 6, 10));
    // A cut that misses the shape leaves it whole.
    std::vector<ConvexPolygonShapePtr> whole = AxisBox(0, 0, 10, 10).cutout(AxisBox(20, 20, 30, 30));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(*dynamic_cast<const AxisBox*>(whole[0].get()), AxisBox(0, 0, 10, 10));
}

TEST(AxisBox, BoxCutoutPiecesCoverTheRestWithoutOverlap) {
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        AxisBox s = randomBox(random, 12);
        AxisBox c = randomBox(random, 12);
        std::vector<ConvexPolygonShapePtr> pieces = s.cutout(c);
        EXPECT_EQ(firstFailure(14,
                               [&](IntegerPoint p) {
                                   int inside = 0;
                                   for (const ConvexPolygonShapePtr& piece : pieces) {
                                       if (!piece->containsInside(Point(p))) continue;
                                       ++inside;
                                       if (!s.containsInside(Point(p)) || c.containsInside(Point(p))) return false;
                                   }
                                   bool covered = false;
                                   for (const ConvexPolygonShapePtr& piece : pieces)
                                       covered = covered || contains(*piece, p);
                                   // The cut is taken closed here, so points on its outline may be
                                   // covered but need not be.
                                   bool rest = contains(s, p) && !contains(c, p);
                                   return inside <= 1 && (covered || !rest);
                               }),
                  "");
    }
}

TEST(AxisBox, DivideIntoSections) {
    std::vector<AxisBox> sections = AxisBox(0, 0, 25, 5).sectionBoxes(10.0);
    ASSERT_EQ(sections.size(), 3u);
    // Width 25 needs three sections of at most 10. They end at 9, 18 and 25, so the last is
    // narrower with 7.
    EXPECT_EQ(sections[0], AxisBox(0, 0, 9, 5));
    EXPECT_EQ(sections[1], AxisBox(9, 0, 18, 5));
    EXPECT_EQ(sections[2], AxisBox(18, 0, 25, 5));
    std::vector<AxisBox> grid = AxisBox(0, 0, 20, 20).sectionBoxes(10.0);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid[1], AxisBox(10, 0, 20, 10)) << "row by row from the bottom";
    EXPECT_TRUE(AxisBox(0, 0, 25, 5).sectionBoxes(0.0).empty());
    EXPECT_TRUE(AxisBox(0, 0, 25, 0).sectionBoxes(10.0).empty());
    EXPECT_EQ(AxisBox(0, 0, 25, 5).divideIntoSections(10.0).size(), 3u);
}

TEST(AxisBox, TransformsKeepABox) {
    const AxisBox b(1, 2, 5, 7);
    AreaPtr turned = b.turn90Degree(1, IntegerPoint(0, 0));
    ASSERT_NE(dynamic_cast<const AxisBox*>(turned.get()), nullptr);
    EXPECT_EQ(*dynamic_cast<const AxisBox*>(turned.get()), AxisBox(-7, 1, -2, 5));
    AreaPtr mirrored = b.mirrorAtYAxis(IntegerPoint(0, 0));
    EXPECT_EQ(*dynamic_cast<const AxisBox*>(mirrored.get()), AxisBox(-5, 2, -1, 7));
    AreaPtr moved = b.translateBy(Vector(IntegerVector(3, -2)));
    EXPECT_EQ(*dynamic_cast<const AxisBox*>(moved.get()), AxisBox(4, 0, 8, 5));
    auto shared = std::make_shared<const AxisBox>(b);
    EXPECT_EQ(shared->translateBy(Vector(IntegerVector(0, 0))).get(), static_cast<const Area*>(shared.get()));
}

TEST(AxisBox, ValuesHandOutCopiesAndSharedBoxesThemselves) {
    const AxisBox value(0, 0, 3, 3);
    ConvexPolygonShapePtr copy = value.sharedConvex();
    // A box on the stack has no shared owner, so a shared pointer to it could outlive it; a copy
    // is handed out instead.
    EXPECT_NE(copy.get(), &value);
    auto shared = std::make_shared<const AxisBox>(0, 0, 3, 3);
    EXPECT_EQ(shared->sharedConvex().get(), shared.get());
    EXPECT_EQ(shared->simplify().get(), shared.get());
    EXPECT_EQ(shared->convexPieces().size(), 1u);
    EXPECT_EQ(shared->border().get(), static_cast<const Shape*>(shared.get()));
}
