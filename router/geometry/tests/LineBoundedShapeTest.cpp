/*
 * Checks convex regions described by directed border lines, where the region lies to the left of
 * each line's direction and includes its border. Lines go through fromBorderLines, which drops
 * those that do not bound the region and returns the shared EMPTY object when nothing is left.
 * Fixed cases pin the number of lines and the dimension, while randomised tests compare contains
 * with independently computed answers point by point. Intersection, cutout, resizing, corners and
 * conversion to simpler classes build on shapes made this way.
 */
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

namespace {

// The square (0, 0)-(10, 10) as counter-clockwise lines.
std::vector<Line> squareLines(int size = 10) {
    // In order, the lines demand y >= 0, x <= size, y <= size and x >= 0. The index checks on
    // borders and corners rely on this order.
    return {Line(0, 0, 1, 0), Line(size, 0, size, 1), Line(0, size, -1, size), Line(0, 0, 0, -1)};
}

bool sameLines(const std::vector<Line>& a, const std::vector<Line>& b) {
    if (a.size() != b.size()) return false;
    // Compares position by position, so the same lines in a rotated order count as different.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Line::sameLine(a[i], b[i])) return false;
    return true;
}

// Every border line bounds the region: the shape of the other lines, when
// bounded, has a corner strictly outside it.
void expectNoRedundantLine(const LineBoundedShape& shape) {
    const std::vector<Line>& lines = shape.borderLines();
    // Two half-planes cannot enclose a bounded area, so with three lines the loop would find
    // nothing to check.
    if (lines.size() < 4 || !shape.isBounded() || shape.dimension() < 2) return;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<Line> others;
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (j != i) others.push_back(lines[j]);
        LineBoundedShapePtr rest = LineBoundedShape::fromBorderLines(others);
        // A square without one side is open, so its remaining corners prove nothing about that
        // side.
        if (!rest->isBounded()) continue;
        bool outside = false;
        // LEFT is what counts as outside here, although the region lies to the left of the line's
        // own direction. A corner exactly on the line does not count, so a line that merely
        // touches the rest is reported as redundant.
        for (const Point& c : rest->corners()) outside = outside || lines[i].sideOf(c) == LineSide::LEFT;
        EXPECT_TRUE(outside) << "line " << lines[i].toString() << " is redundant";
    }
}

} // namespace

TEST(LineBoundedShape, NormalisationCases) {
    DiagnosticsCapture quiet;
    std::vector<Line> doubled = squareLines();
    for (const Line& l : squareLines()) doubled.push_back(l);
    struct Case {
        const char* name;
        std::vector<Line> lines;
        int expectedLines; // -1: EMPTY
        // 0 is a point, 1 a line or segment, 2 an area and -1 the empty shape.
        int dimension;
    };
    // Read the lines as half-planes. The fifth line (100, 0)-(0, 100) means x + y <= 100, while
    // the square reaches only 20, so it drops; (10, 10)-(9, 11) means x + y <= 20, touches just
    // the corner and drops too. Shapes without area still keep their lines: y >= 0, x >= 0 and x +
    // y <= 0 leave the single point (0, 0) with 3 lines.
    const Case cases[] = {
        {"square", squareLines(), 4, 2},
        {"square given twice", doubled, 4, 2},
        {"same direction keeps the inner line", {Line(0, 0, 1, 0), Line(0, 5, 1, 5)}, 1, 2},
        {"opposite lines facing each other: a strip", {Line(0, 0, 1, 0), Line(0, 5, -1, 5)}, 2, 2},
        {"opposite lines on one line: a line", {Line(0, 0, 1, 0), Line(0, 0, -1, 0)}, 2, 1},
        {"opposite lines facing away", {Line(0, 5, 1, 5), Line(0, 0, -1, 0)}, -1, -1},
        {"half-plane", {Line(0, 0, 1, 0)}, 1, 2},
        {"redundant fifth line", {Line(0, 0, 1, 0), Line(10, 0, 10, 1), Line(0, 10, -1, 10), Line(0, 0, 0, -1),
                                  Line(100, 0, 0, 100)}, 4, 2},
        {"line through a corner only", {Line(0, 0, 1, 0), Line(10, 0, 10, 1), Line(0, 10, -1, 10),
                                        Line(0, 0, 0, -1), Line(10, 10, 9, 11)}, 4, 2},
        {"triangle", {Line(0, 0, 1, 0), Line(10, 0, 0, 10), Line(0, 0, 0, -1)}, 3, 2},
        {"triangle squeezed to a point", {Line(0, 0, 1, 0), Line(0, 0, -1, 1), Line(0, 0, 0, -1)}, 3, 0},
        {"disjoint half-planes", {Line(0, 0, 1, 0), Line(10, 0, 10, 1), Line(0, -10, -1, -10)}, -1, -1},
        {"wedge with an outer parallel", {Line(0, 0, 1, 0), Line(0, -5, 1, -5), Line(0, 0, -1, 1)}, 2, 2},
        {"box of zero width", {Line(0, 0, 1, 0), Line(5, 0, 5, 1), Line(0, 10, -1, 10), Line(5, 0, 5, -1)}, 4, 1},
    };
    for (const Case& c : cases) {
        LineBoundedShapePtr shape = LineBoundedShape::fromBorderLines(c.lines);
        if (c.expectedLines < 0) {
            // Compares pointers, so an empty result has to be the shared EMPTY object itself.
            EXPECT_EQ(shape, LineBoundedShape::EMPTY) << c.name;
        } else {
            EXPECT_EQ(shape->borderLineCount(), c.expectedLines) << c.name;
        }
        EXPECT_EQ(shape->dimension(), c.dimension) << c.name;
    }
    // No lines at all means the empty shape, not the whole plane.
    EXPECT_EQ(LineBoundedShape::fromBorderLines({}), LineBoundedShape::EMPTY);
}

TEST(LineBoundedShape, SameDirectionKeepsInnerLineWhateverTheOrder) {
    auto a = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(0, 5, 1, 5)});
    auto b = LineBoundedShape::fromBorderLines({Line(0, 5, 1, 5), Line(0, 0, 1, 0)});
    // Both lines run east and demand y >= 0 and y >= 5; the second implies the first.
    EXPECT_EQ(a->borderLine(0).a().y, 5);
    EXPECT_EQ(b->borderLine(0).a().y, 5);
}

TEST(LineBoundedShape, NormaliseKeepsRegionAndIsIdempotent) {
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        std::vector<Line> lines;
        int count = uniform(random, 1, 9);
        bool aroundOrigin = random.below(4) != 0;
        for (int i = 0; i < count; ++i)
            lines.push_back(aroundOrigin ? randomLineAroundOrigin(random, 12) : randomLine(random, 12));
        LineBoundedShapePtr shape = LineBoundedShape::fromBorderLines(lines);
        // insideAll tests the unprocessed input, so a line dropped wrongly shows up as a point
        // where the two answers differ.
        EXPECT_EQ(firstFailure(16, [&](IntegerPoint p) { return contains(*shape, p) == insideAll(lines, p); }), "");
        if (shape->isEmpty()) {
            EXPECT_EQ(shape, LineBoundedShape::EMPTY);
            continue;
        }
        // Feeding the result back must change nothing, neither the lines nor their order.
        LineBoundedShapePtr again = LineBoundedShape::fromBorderLines(shape->borderLines());
        EXPECT_TRUE(sameLines(again->borderLines(), shape->borderLines()));
        for (int i = 1; i < shape->borderLineCount(); ++i)
            EXPECT_LE(shape->borderLine(i - 1).compareTo(shape->borderLine(i)), 0);
        expectNoRedundantLine(*shape);
    }
}

TEST(LineBoundedShape, IntersectionMatchesHalfPlanesAndCommutes) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        ConvexPolygonShapePtr a = randomConvex(random, 12);
        ConvexPolygonShapePtr b = randomConvex(random, 12);
        ConvexPolygonShapePtr ab = a->intersection(*b);
        ConvexPolygonShapePtr ba = b->intersection(*a);
        EXPECT_EQ(firstFailure(16,
                               [&](IntegerPoint p) {
                                   // The two results are judged by the points they contain, which
                                   // leaves them free to differ in class or in their lines.
                                   bool expected = contains(*a, p) && contains(*b, p);
                                   return contains(*ab, p) == expected && contains(*ba, p) == expected;
                               }),
                  "");
        EXPECT_EQ(ab->isEmpty(), ba->isEmpty());
        EXPECT_EQ(a->overlaps(*b), b->overlaps(*a));
    }
}

TEST(LineBoundedShape, IntersectionWithEmpty) {
    auto square = LineBoundedShape::fromBorderLines(squareLines());
    EXPECT_EQ(square->intersection(*LineBoundedShape::EMPTY), LineBoundedShape::EMPTY);
    EXPECT_EQ(LineBoundedShape::EMPTY->intersection(*square), LineBoundedShape::EMPTY);
    // The empty box belongs to another class, so this asks for emptiness and not for the shared
    // EMPTY object.
    EXPECT_TRUE(square->intersection(AxisBox::EMPTY)->isEmpty());
}

TEST(LineBoundedShape, CutoutPiecesAreConvexInsideOutsideTheCutAndCover) {
    DiagnosticsCapture quiet;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        ConvexPolygonShapePtr shape = randomConvex(random, 12);
        ConvexPolygonShapePtr cut = randomConvex(random, 12);
        std::vector<ConvexPolygonShapePtr> pieces = shape->cutout(*cut);
        for (const ConvexPolygonShapePtr& piece : pieces) {
            LineBoundedShapePtr lines = piece->toLineBoundedShape();
            // Rebuilding a piece from its own lines must reproduce them, which fails if it carries
            // redundant or unsorted lines.
            EXPECT_TRUE(sameLines(LineBoundedShape::fromBorderLines(lines->borderLines())->borderLines(),
                                  lines->borderLines()))
                << "piece is not a normalised convex shape";
        }
        EXPECT_EQ(firstFailure(16,
                               [&](IntegerPoint p) {
                                   bool covered = false;
                                   for (const ConvexPolygonShapePtr& piece : pieces) {
                                       if (!contains(*piece, p)) continue;
                                       covered = true;
                                       if (!contains(*shape, p)) return false;
                                       // Pieces without area may run along the cut's border
                                       // inside it; pieces with area stay out of it.
                                       if (piece->dimension() == 2 && cut->containsInside(Point(p))) return false;
                                   }
                                   // Points on the cut's border count as part of the cut, so they
                                   // may be covered or not; every other point of the shape outside
                                   // the cut needs a piece.
                                   bool rest = contains(*shape, p) && !contains(*cut, p);
                                   return covered || !rest;
                               }),
                  "");
    }
}

TEST(LineBoundedShape, CutoutByShapeWithoutAreaKeepsTheShape) {
    DiagnosticsCapture capture;
    auto square = LineBoundedShape::fromBorderLines(squareLines());
    // y >= 5 and y <= 5 together leave the line y = 5, of dimension 1, so there is no area to cut
    // out.
    auto segment = LineBoundedShape::fromBorderLines({Line(0, 5, 1, 5), Line(0, 5, -1, 5)});
    std::vector<ConvexPolygonShapePtr> pieces = square->cutout(*segment);
    ASSERT_EQ(pieces.size(), 1u);
    // The same object comes back, and the skipped cut is reported once.
    EXPECT_EQ(pieces[0], square);
    EXPECT_EQ(capture.count(), 1u);
}

TEST(LineBoundedShape, EnlargeAndShrink) {
    auto square = LineBoundedShape::fromBorderLines(squareLines());
    EXPECT_EQ(square->enlarge(0.0), square);
    EXPECT_EQ(square->enlarge(2.0)->boundingBox(), AxisBox(-2, -2, 12, 12));
    EXPECT_EQ(square->enlarge(-2.0)->boundingBox(), AxisBox(2, 2, 8, 8));
    // The sides are 5 away from the centre, so moving them in by 6 makes opposite ones cross.
    EXPECT_TRUE(square->enlarge(-6.0)->isEmpty());
    // Shrinking never gives nothing: a piece about the centre is kept.
    ConvexOutlinePtr kept = square->shrinkKeepingCentre(6.0);
    EXPECT_FALSE(kept->isEmpty());
    EXPECT_TRUE(kept->contains(Point(IntegerPoint(5, 5))));
}

TEST(LineBoundedShape, BoundednessAndCorners) {
    // Lives for the whole test, so the count of 2 below also shows that the calls on unbounded
    // shapes before it report nothing.
    DiagnosticsCapture capture;
    auto halfPlane = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0)});
    // y >= 0 and x + y <= 0 leave a wedge that is open towards the west.
    auto wedge = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(0, 0, -1, 1)});
    auto square = LineBoundedShape::fromBorderLines(squareLines());
    EXPECT_FALSE(halfPlane->isBounded());
    EXPECT_FALSE(wedge->isBounded());
    EXPECT_TRUE(LineBoundedShape::EMPTY->isBounded());
    EXPECT_TRUE(square->isBounded());
    // An unbounded shape answers with 2^31 - 1, the largest signed 32-bit integer, in place of
    // infinity.
    EXPECT_DOUBLE_EQ(halfPlane->circumference(), 2147483647.0);
    EXPECT_DOUBLE_EQ(square->circumference(), 40.0);
    EXPECT_DOUBLE_EQ(square->area(), 100.0);

    // A strip has two improper corners (its lines meet at infinity).
    auto strip = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(0, 5, -1, 5)});
    EXPECT_EQ(strip->corners().size(), 0u);

    // Indexes out of range are pulled to the nearest end, with one diagnostic line each.
    EXPECT_TRUE(Line::sameLine(square->borderLine(-1), square->borderLine(0)));
    EXPECT_TRUE(Line::sameLine(square->borderLine(4), square->borderLine(3)));
    EXPECT_EQ(capture.count(), 2u);
    // Corner i is where border lines i - 1 and i meet: corner 2 joins x = 10 and y = 10.
    EXPECT_EQ(square->corner(2), Point(IntegerPoint(10, 10)));
    EXPECT_EQ(square->cornerIndex(Point(IntegerPoint(10, 0))), 1);
    // The line is given by other points than the border line y = 10, yet it is found.
    EXPECT_EQ(square->borderLineIndex(Line(3, 10, 2, 10)), 2);
}

TEST(LineBoundedShape, ExactCorners) {
    // y >= x/3, y <= 2 - x/2 and x >= 0 meet at (12/5, 4/5), off the grid.
    auto shape = LineBoundedShape::fromBorderLines({Line(0, 0, 3, 1), Line(2, 1, 0, 2), Line(0, 0, 0, -1)});
    ASSERT_EQ(shape->borderLineCount(), 3);
    Point tip = shape->corner(1);
    ASSERT_TRUE(tip.isExact());
    // Homogeneous coordinates: (12, 4, 5) stands for (12/5, 4/5).
    EXPECT_EQ(tip, Point(ExactPoint(BigInteger(12), BigInteger(4), BigInteger(5))));
    EXPECT_NEAR(shape->floatCorner(1).x, 2.4, 1e-12);
    EXPECT_NEAR(shape->floatCorner(1).y, 0.8, 1e-12);
    // Bounds are rounded outwards to integers. The corners are (0, 0), (2.4, 0.8) and (0, 2), so
    // the box ends at x = 3. For the octagon, x - y runs from -2 to 1.6, which becomes 2, and x +
    // y reaches 3.2, which becomes 4.
    EXPECT_EQ(shape->boundingBox(), AxisBox(0, 0, 3, 2));
    EXPECT_EQ(shape->boundingOctagon(), OctagonBox(0, 0, 3, 2, -2, 2, 0, 4));
    EXPECT_TRUE(shape->contains(Point(IntegerPoint(2, 1))));
    // (3, 1) lies within the bounding box, but x/2 + y = 2.5 exceeds 2.
    EXPECT_FALSE(shape->contains(Point(IntegerPoint(3, 1))));
    EXPECT_TRUE(shape->isOnBorder(Point(IntegerPoint(0, 1))));
    EXPECT_FALSE(shape->containsInside(Point(IntegerPoint(0, 1))));
}

TEST(LineBoundedShape, ToOctagonOfOctilinearShape) {
    // The last four bounds limit x - y to -7..6 and x + y to 3..17, which cuts off all four
    // corners of the box.
    OctagonBox octagon = OctagonBox(0, 0, 10, 10, -7, 6, 3, 17).normalize();
    LineBoundedShapePtr lines = octagon.toLineBoundedShape();
    EXPECT_EQ(lines->toOctagon(), octagon);
    ConvexPolygonShapePtr simple = lines->simplify();
    ASSERT_NE(dynamic_cast<const OctagonBox*>(simple.get()), nullptr);
    auto square = LineBoundedShape::fromBorderLines(squareLines());
    ASSERT_NE(dynamic_cast<const AxisBox*>(square->simplify().get()), nullptr);
    // A triangle of octilinear lines becomes an octagon of the same region.
    auto triangle = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(10, 0, 0, 10), Line(0, 0, 0, -1)});
    ConvexPolygonShapePtr t = triangle->simplify();
    ASSERT_NE(dynamic_cast<const OctagonBox*>(t.get()), nullptr);
    EXPECT_EQ(firstFailure(12, [&](IntegerPoint p) { return contains(*t, p) == contains(*triangle, p); }), "");
    // An unbounded shape keeps its class.
    auto half = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0)});
    EXPECT_EQ(half->simplify(), half);
}
