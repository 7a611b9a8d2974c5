/*
 * Exercises what convex shapes share, mostly on one right triangle built from its border lines,
 * with the empty shape, boxes and a circle for the edge cases. Queries about points, lines,
 * corners and distances come first, then measures, transforms, division and the builders. The last
 * test cuts a line chain at a box and checks the pieces left outside. Border lines run
 * counter-clockwise and are counted from 0, and many expected values are such indexes.
 */
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealLine.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

namespace {

// The triangle (0, 0), (10, 0), (0, 10): lines bottom, hypotenuse, left.
LineBoundedShapePtr triangle() {
    // Each line is given by two points and has the triangle on its left, hence the left side
    // running downwards from (0, 0) to (0, -1). Corner i is where line i - 1 meets line i, so
    // corner 0 is the origin. Reversing a line would choose the wrong half plane.
    return LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(10, 0, 0, 10), Line(0, 0, 0, -1)});
}

Point at(int x, int y) { return Point(IntegerPoint(x, y)); }

} // namespace

TEST(ConvexPolygonShape, PointContainment) {
    auto t = triangle();
    struct Case {
        IntegerPoint p;
        bool contains, inside, onBorder;
        int borderLine;
    };
    const Case cases[] = {
        {{1, 1}, true, true, false, -1},  {{5, 0}, true, false, true, 0},  {{5, 5}, true, false, true, 1},
        {{0, 0}, true, false, true, 0},   {{6, 5}, false, false, false, -1}, {{-1, 3}, false, false, false, -1},
    };
    for (const Case& c : cases) {
        Point p(c.p);
        EXPECT_EQ(t->contains(p), c.contains) << c.p.toString();
        EXPECT_EQ(t->isOutside(p), !c.contains) << c.p.toString();
        EXPECT_EQ(t->containsInside(p), c.inside) << c.p.toString();
        EXPECT_EQ(t->isOnBorder(p), c.onBorder) << c.p.toString();
        EXPECT_EQ(t->borderLineIndexOf(p), c.borderLine) << c.p.toString();
    }
    EXPECT_TRUE(t->containsInside(RealPoint(1.0, 1.0), 0.0));
    EXPECT_FALSE(t->containsInside(RealPoint(1.0, 1.0), 2.0)) << "closer than the tolerance to the bottom";
    EXPECT_FALSE(LineBoundedShape::EMPTY->contains(at(0, 0)));
    EXPECT_FALSE(LineBoundedShape::EMPTY->containsInside(RealPoint(0.0, 0.0), 0.0));
}

TEST(ConvexPolygonShape, ShapeContainment) {
    auto t = triangle();
    EXPECT_TRUE(t->contains(AxisBox(1, 1, 3, 3)));
    // The box corner (5, 5) lies on the hypotenuse, which containment allows; containsInterior
    // below turns down a box that touches the border.
    EXPECT_TRUE(t->contains(AxisBox(0, 0, 5, 5)));
    EXPECT_FALSE(t->contains(AxisBox(5, 5, 6, 6)));
    EXPECT_TRUE(t->containsInterior(AxisBox(1, 1, 3, 3)));
    EXPECT_FALSE(t->containsInterior(AxisBox(0, 0, 2, 2)));
    EXPECT_TRUE(AxisBox(0, 0, 10, 10).isContainedIn(AxisBox(0, 0, 10, 10)));
    EXPECT_TRUE(t->isContainedIn(AxisBox(0, 0, 10, 10)));
    EXPECT_FALSE(t->isContainedIn(AxisBox(0, 0, 9, 10)));
    // Regions decide by the bounding box of the shape.
    EXPECT_TRUE(t->isContainedIn(OctagonBox(0, 0, 10, 10, -10, 10, 0, 20)));
    // The hypotenuse lies on x + y = 10, so the triangle itself fits this octagon, but the corner
    // (10, 10) of its bounding box has sum 20. A false answer therefore does not prove that the
    // shape sticks out.
    EXPECT_FALSE(t->isContainedIn(OctagonBox(0, 0, 10, 10, -10, 10, 0, 10)));
}

TEST(ConvexPolygonShape, LinesAndSides) {
    auto t = triangle();
    EXPECT_DOUBLE_EQ(t->distanceOutsideLine(Line(20, 0, 20, 1)), -1.0) << "corners on the inner side";
    // The reversed line has the triangle on its right. The result is the distance of the nearest
    // corner, (10, 0), to x = 20, and not the 20 of the farther corners. Shapes on the left give
    // the marker -1.
    EXPECT_DOUBLE_EQ(t->distanceOutsideLine(Line(20, 0, 20, -1)), 10.0);
    // An empty shape has no corner to measure, so the largest 32-bit integer stands for an
    // unlimited distance.
    EXPECT_DOUBLE_EQ(LineBoundedShape::EMPTY->distanceOutsideLine(Line(0, 0, 1, 0)), 2147483647.0);
    EXPECT_EQ(t->sideOfLine(Line(0, 5, 1, 5)), LineSide::ON_LINE);
    EXPECT_EQ(t->sideOfLine(Line(0, -5, 1, -5)), LineSide::LEFT);
    EXPECT_EQ(t->sideOfLine(Line(0, 20, 1, 20)), LineSide::RIGHT);
    // A line that runs along a side still has the whole triangle to one side, so it is not
    // ON_LINE. intersectsLine is closed instead and accepts a mere touch.
    EXPECT_EQ(t->sideOfLine(Line(0, 0, 1, 0)), LineSide::LEFT);
    // Here LEFT means a point outside and RIGHT one inside, the reverse of the border lines, which
    // have the interior on their left.
    EXPECT_EQ(t->sideOfPoint(RealPoint(20.0, 20.0), 0.0), LineSide::LEFT);
    EXPECT_EQ(t->sideOfPoint(RealPoint(1.0, 1.0), 0.0), LineSide::RIGHT);
    EXPECT_EQ(t->sideOfPoint(RealPoint(5.0, 0.0), 0.0), LineSide::ON_LINE);
    EXPECT_TRUE(t->intersectsLine(Line(0, 5, 1, 5)));
    EXPECT_TRUE(t->intersectsLine(Line(10, 0, 10, 1))) << "through a corner";
    EXPECT_FALSE(t->intersectsLine(Line(0, 20, 1, 20)));
}

TEST(ConvexPolygonShape, CornersAndTangents) {
    auto t = triangle();
    EXPECT_EQ(t->corner(0), at(0, 0));
    EXPECT_EQ(t->corner(1), at(10, 0));
    EXPECT_EQ(t->corner(2), at(0, 10));
    EXPECT_EQ(t->nearestCornerIndex(RealPoint(9.0, 1.0)), 1);
    // From (-5, 5) the triangle is seen between the rays to (0, 10) and (0, 0), and (10, 0) lies
    // between them. The tangent segment below joins the same two corners, the counter-clockwise
    // one first.
    EXPECT_EQ(t->ccwTangentCornerIndex(at(-5, 5)), 2);
    EXPECT_EQ(t->cwTangentCornerIndex(at(-5, 5)), 0);
    EXPECT_EQ(t->ccwTangentCorner(at(-5, 5)), at(0, 10));
    // With no corner to choose, the point asked about comes back unchanged.
    EXPECT_EQ(LineBoundedShape::EMPTY->ccwTangentCorner(at(3, 4)), at(3, 4));
    std::optional<RealLine> tangent = t->tangentSegment(RealPoint(-5.0, 5.0));
    ASSERT_TRUE(tangent);
    EXPECT_EQ(tangent->a, RealPoint(0.0, 10.0));
    EXPECT_EQ(tangent->b, RealPoint(0.0, 0.0));
    std::optional<RealLine> diagonal = t->halfwayDiagonal();
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(diagonal->b, RealPoint(10.0, 0.0));
    DiagnosticsCapture capture;
    EXPECT_FALSE(LineBoundedShape::EMPTY->tangentSegment(RealPoint()));
    EXPECT_EQ(capture.count(), 1u);
}

TEST(ConvexPolygonShape, BorderLineInDirection) {
    auto t = triangle();
    struct Case {
        IntegerDirection d;
        int line;
    };
    const Case cases[] = {{{0, 1}, 1}, {{1, 0}, 1}, {{0, -1}, 0}, {{-1, 0}, 2}, {{-1, -1}, 0}, {{1, 1}, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(t->borderLineInDirection(IntegerPoint(1, 1), Direction(c.d)), c.line) << c.d.toString();
    EXPECT_EQ(LineBoundedShape::EMPTY->borderLineInDirection(IntegerPoint(0, 0), Direction(IntegerDirection(1, 0))),
              -1);
}

TEST(ConvexPolygonShape, NearestPointsAndDistances) {
    auto t = triangle();
    // The second place is close: the hypotenuse is reached at (9, 1), 5.66 away, while the left
    // side is nearest at the origin, 5.83 away.
    std::vector<RealPoint> nearest = t->nearestBorderPoints(2, RealPoint(5.0, -3.0));
    ASSERT_EQ(nearest.size(), 2u);
    EXPECT_EQ(nearest[0], RealPoint(5.0, 0.0));
    EXPECT_NEAR(nearest[1].x, 9.0, 1e-9);
    EXPECT_NEAR(nearest[1].y, 1.0, 1e-9);
    EXPECT_EQ(t->nearestBorderPoints(10, RealPoint()).size(), 3u) << "at most one per border line";
    EXPECT_EQ(*t->nearestPoint(RealPoint(1.0, 1.0)), RealPoint(1.0, 1.0));
    EXPECT_DOUBLE_EQ(t->distance(RealPoint(5.0, -3.0)), 3.0);
    EXPECT_DOUBLE_EQ(t->distance(RealPoint(1.0, 1.0)), 0.0);
    EXPECT_DOUBLE_EQ(t->borderDistance(RealPoint(1.0, 1.0)), 1.0);
    // A point outside moves to the border, while one inside, as in the next check, is its own
    // nearest point.
    EXPECT_EQ(t->nearestIntegerPoint(IntegerPoint(5, -3)), IntegerPoint(5, 0));
    EXPECT_EQ(t->nearestIntegerPoint(IntegerPoint(2, 3)), IntegerPoint(2, 3));
}

TEST(ConvexPolygonShape, Measures) {
    auto t = triangle();
    EXPECT_DOUBLE_EQ(t->area(), 50.0);
    EXPECT_NEAR(t->circumference(), 20.0 + 10.0 * std::sqrt(2.0), 1e-9);
    RealPoint centre = t->centreOfGravity();
    EXPECT_NEAR(centre.x, 10.0 / 3.0, 1e-12);
    EXPECT_NEAR(t->lengthApprox(), 20.0 / 3.0, 1e-9);
    EXPECT_NEAR(t->maxExtent(), 20.0 / 3.0, 1e-9);
    // The centre of gravity is 10/3 from the bottom and the left side and 2.36 from the
    // hypotenuse. The larger extent adds the two greatest of these distances, the smaller one the
    // two least.
    EXPECT_NEAR(t->minExtent(), 10.0 / 3.0 + (10.0 - 20.0 / 3.0) / std::sqrt(2.0), 1e-9);
    // One border line bounds a half plane, whose length is unlimited.
    EXPECT_DOUBLE_EQ(LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0)})->lengthApprox(), 2147483647.0);
    EXPECT_EQ(t->holes().size(), 0u);
    EXPECT_EQ(t->border().get(), static_cast<const Shape*>(t.get()));
    EXPECT_EQ(t->convexHull(), t);
}

TEST(ConvexPolygonShape, Transforms) {
    auto t = triangle();
    auto turned = std::dynamic_pointer_cast<const ConvexPolygonShape>(t->turn90Degree(1, IntegerPoint(0, 0)));
    auto mirrored = std::dynamic_pointer_cast<const ConvexPolygonShape>(t->mirrorAtXAxis(IntegerPoint(0, 2)));
    auto rotated = std::dynamic_pointer_cast<const ConvexPolygonShape>(
        t->rotateApprox(std::numbers::pi / 2, RealPoint(0.0, 0.0)));
    ASSERT_TRUE(turned && mirrored && rotated);
    EXPECT_EQ(firstFailure(16,
                           [&](IntegerPoint p) {
                               // The inverse of a quarter turn to the left, which takes (x, y) to
                               // (-y, x). Testing p on the turned shape against this point on the
                               // original avoids building the expected triangle by hand.
                               IntegerPoint back(p.y, -p.x);
                               // Mirroring at y = 2 takes y to 4 - y and is its own inverse.
                               IntegerPoint unmirrored(p.x, 4 - p.y);
                               return contains(*turned, p) == contains(*t, back) &&
                                      contains(*rotated, p) == contains(*t, back) &&
                                      contains(*mirrored, p) == contains(*t, unmirrored);
                           }),
              "");
    // Angle 0 returns the same object.
    EXPECT_EQ(t->rotateApprox(0.0, RealPoint(3.0, 3.0)).get(), static_cast<const Area*>(t.get()));
    // A segment turned by an angle stays a segment.
    AreaPtr segment = AxisBox(0, 0, 10, 0).rotateApprox(0.1, RealPoint(0.0, 0.0));
    auto rotatedSegment = std::dynamic_pointer_cast<const ConvexPolygonShape>(segment);
    ASSERT_TRUE(rotatedSegment);
    EXPECT_EQ(rotatedSegment->dimension(), 1);
    // The far end turns to about (9.95, 1.00), which rounds to (10, 1).
    EXPECT_TRUE(rotatedSegment->contains(at(10, 1)));
    AreaPtr point = AxisBox(3, 3, 3, 3).rotateApprox(1.0, RealPoint(3.0, 3.0));
    EXPECT_EQ(*std::dynamic_pointer_cast<const AxisBox>(point), AxisBox(3, 3, 3, 3));
    AreaPtr moved = t->translateBy(Vector(IntegerVector(2, 3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const ConvexPolygonShape>(moved)->contains(at(12, 3)));
}

TEST(ConvexPolygonShape, DivideIntoSections) {
    std::vector<ConvexPolygonShapePtr> sections = triangle()->divideIntoSections(5.0);
    // Sections 5 wide split the 10 by 10 extent into four squares. The upper right one meets the
    // triangle just at (5, 5), which has dimension 0.
    EXPECT_EQ(sections.size(), 3u) << "the section touching the hypotenuse in one point is left out";
    for (const ConvexPolygonShapePtr& s : sections) EXPECT_EQ(s->dimension(), 2);
}

TEST(ConvexPolygonShape, StaticBuilders) {
    EXPECT_EQ(*std::dynamic_pointer_cast<const AxisBox>(ConvexPolygonShape::fromPoint(IntegerPoint(2, 3))),
              AxisBox(2, 3, 2, 3));
    EXPECT_EQ(*std::dynamic_pointer_cast<const OctagonBox>(ConvexPolygonShape::octagonOfBox(0, 0, 2, 2)),
              OctagonBox(0, 0, 2, 2, -2, 2, 0, 4));
    // The bounds of 50 are too loose to matter and are tightened to what the box allows: x - y
    // from -10 to 10 and x + y from 0 to 20.
    EXPECT_EQ(*std::dynamic_pointer_cast<const OctagonBox>(
                  ConvexPolygonShape::fromOctagonBounds(0, 0, 10, 10, -50, 50, -50, 50)),
              OctagonBox(0, 0, 10, 10, -10, 10, 0, 20));
    // The builder returns the simplest fitting class: axis-parallel sides give a box, while the
    // oblique triangle below stays line-bounded.
    ConvexPolygonShapePtr square = ConvexPolygonShape::fromCorners({at(0, 0), at(4, 0), at(4, 4), at(0, 4)});
    ASSERT_TRUE(std::dynamic_pointer_cast<const AxisBox>(square));
    ConvexPolygonShapePtr general = ConvexPolygonShape::fromCorners({at(0, 0), at(4, 1), at(1, 4)});
    ASSERT_TRUE(std::dynamic_pointer_cast<const LineBoundedShape>(general));
    EXPECT_EQ(general->borderLineCount(), 3);
    EXPECT_TRUE(ConvexPolygonShape::fromCorners({at(0, 0), at(0, 0), at(3, 0), at(0, 3)})->contains(at(1, 1)))
        << "equal neighbours bound nothing";
}

TEST(ConvexPolygonShape, ChainPiecesOutside) {
    const AxisBox box(0, 0, 10, 10);
    const IntegerPoint through[] = {{-5, 5}, {15, 5}};
    LineChainPtr crossing = LineChain::create(std::span<const IntegerPoint>(through));
    std::vector<std::array<int, 2>> crossings = box.borderCrossings(*crossing);
    ASSERT_EQ(crossings.size(), 2u);
    // The first number is the chain's line, the second the box's border line: bottom 0, right 1,
    // top 2, left 3. The chain enters on the left and leaves on the right.
    EXPECT_EQ(crossings[0], (std::array<int, 2>{1, 3})) << "the crossing nearer to the start first";
    EXPECT_EQ(crossings[1], (std::array<int, 2>{1, 1}));
    std::optional<std::vector<LineChainPtr>> pieces = box.piecesOutside(*crossing);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 2u);
    EXPECT_EQ((*pieces)[0]->firstCorner(), at(-5, 5));
    EXPECT_EQ((*pieces)[0]->lastCorner(), at(0, 5));
    EXPECT_EQ((*pieces)[1]->firstCorner(), at(10, 5));
    EXPECT_EQ((*pieces)[1]->lastCorner(), at(15, 5));

    const IntegerPoint inside[] = {{2, 2}, {8, 8}};
    // A chain wholly inside gives a list with nothing in it, which differs from the missing value
    // that an unsupported shape returns below.
    EXPECT_TRUE(box.piecesOutside(*LineChain::create(std::span<const IntegerPoint>(inside)))->empty());
    const IntegerPoint outside[] = {{20, 2}, {28, 8}};
    LineChainPtr away = LineChain::create(std::span<const IntegerPoint>(outside));
    std::optional<std::vector<LineChainPtr>> whole = box.piecesOutside(*away);
    ASSERT_EQ(whole->size(), 1u);
    // A chain that misses the box comes back as the same object, not as a copy.
    EXPECT_EQ((*whole)[0], away);

    DiagnosticsCapture capture;
    EXPECT_FALSE(Circle(IntegerPoint(0, 0), 5).piecesOutside(*away));
    EXPECT_EQ(capture.count(), 1u);
}
