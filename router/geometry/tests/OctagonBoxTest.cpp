/*
 * Pins down the octagon given by minimum and maximum of x, y, x - y and x + y: normalisation,
 * measures, corners and border lines, side tests, intersection and cutting out. Small cases carry
 * hand-computed results, mostly on one octagon with cut corners. Random octagons from numbered
 * seeds are compared point by point with a plain test of the bounds or with the shapes' own
 * containment tests. Border lines and corners share one numbering from 0 to 7, counterclockwise
 * from the bottom side, on which many expectations rest.
 */
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

namespace {

// The box (0, 0)-(10, 10) with corners cut by 2, 4, 2 and 4 units.
const OctagonBox kCut(0, 0, 10, 10, -6, 6, 2, 18);

// The closed octagon, bound by bound.
bool insideBounds(const OctagonBox& o, IntegerPoint p) {
    // Reads the raw bounds alone, so it also judges octagons that are not normalised and does not
    // depend on the shape's own containment test.
    return p.x >= o.minX() && p.x <= o.maxX() && p.y >= o.minY() && p.y <= o.maxY() && p.x - p.y >= o.minDiff() &&
           p.x - p.y <= o.maxDiff() && p.x + p.y >= o.minSum() && p.x + p.y <= o.maxSum();
}

// The bounds are drawn independently, so a minimum may exceed its maximum and a diagonal may miss
// the box. The diagonals get twice the range because x - y and x + y reach 2 * r.
OctagonBox randomBounds(Random& random, int r) {
    return OctagonBox(uniform(random, -r, r), uniform(random, -r, r), uniform(random, -r, r), uniform(random, -r, r),
                      uniform(random, -2 * r, 2 * r), uniform(random, -2 * r, 2 * r), uniform(random, -2 * r, 2 * r),
                      uniform(random, -2 * r, 2 * r));
}

} // namespace

TEST(OctagonBox, NormaliseCases) {
    struct Case {
        const char* name;
        OctagonBox given;
        OctagonBox normalised;
    };
    // Normalising pulls each bound in until it touches the region. A box from 0 to 10 limits x - y
    // to -10..10 and x + y to 0..20. In the odd case the largest y is (5 + 4) / 2 = 4.5, which
    // becomes 5, and the smallest is (-4 - 5) / 2 = -4.5, which becomes -5.
    const Case cases[] = {
        {"empty stays empty", OctagonBox::EMPTY, OctagonBox::EMPTY},
        {"point", IntegerPoint(3, 4).boundingOctagon(), OctagonBox(3, 4, 3, 4, -1, -1, 7, 7)},
        {"diagonals beyond the box corners", OctagonBox(0, 0, 10, 10, -50, 50, -50, 50),
         OctagonBox(0, 0, 10, 10, -10, 10, 0, 20)},
        {"cut corners", kCut, kCut},
        {"diamond tightens the box", OctagonBox(-9, -9, 9, 9, -5, 5, -5, 5), OctagonBox(-5, -5, 5, 5, -5, 5, -5, 5)},
        {"odd diagonals round outward", OctagonBox(-9, -9, 9, 9, -4, 5, -4, 5), OctagonBox(-4, -5, 5, 5, -4, 5, -4, 5)},
        {"crossed bounds", OctagonBox(0, 0, -1, 10, -10, 10, 0, 20), OctagonBox::EMPTY},
        {"union with empty", OctagonBox(0, 0, 10, 10, -10, 10, 0, 20).unionWith(OctagonBox::EMPTY),
         OctagonBox(0, 0, 10, 10, -10, 10, 0, 20)},
        {"triangle beyond a diagonal", OctagonBox(0, 0, 10, 10, -10, 10, 21, 30), OctagonBox::EMPTY},
    };
    for (const Case& c : cases) EXPECT_EQ(c.given.normalize(), c.normalised) << c.name;
    EXPECT_TRUE(kCut.isNormalized());
    // Slack diagonals do not change the region, but they are enough to make the octagon count as
    // not normalised.
    EXPECT_FALSE(OctagonBox(0, 0, 10, 10, -50, 50, -50, 50).isNormalized());
}

TEST(OctagonBox, NormaliseKeepsRegionAndIsIdempotent) {
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        OctagonBox given = randomBounds(random, 10);
        OctagonBox normal = given.normalize();
        EXPECT_EQ(normal.normalize(), normal);
        EXPECT_EQ(firstFailure(22,
                               [&](IntegerPoint p) {
                                   // For an empty normal form the right side is false, so the
                                   // given bounds may then hold none of the tried points either.
                                   return insideBounds(given, p) == (!normal.isEmpty() && insideBounds(normal, p));
                               }),
                  "");
        if (!normal.isEmpty()) {
            // The line-bounded form has the same region.
            LineBoundedShapePtr lines = normal.toLineBoundedShape();
            EXPECT_EQ(firstFailure(22, [&](IntegerPoint p) { return contains(*lines, p) == insideBounds(normal, p); }),
                      "");
        }
    }
}

TEST(OctagonBox, EmptyAndUnion) {
    EXPECT_TRUE(OctagonBox::EMPTY.isEmpty());
    // The dimension is -1 for the empty octagon, 0 for a point, 1 for a segment and 2 for an area.
    EXPECT_EQ(OctagonBox::EMPTY.dimension(), -1);
    EXPECT_EQ(OctagonBox(), OctagonBox::EMPTY);
    // The plain bounds' empty value is EMPTY's: hot loops test for it alone.
    EXPECT_EQ(OctagonBox::emptyBounds(), OctagonBox::EMPTY.bounds());
    EXPECT_EQ(OctagonBox::dimensionOf(OctagonBox::emptyBounds()), -1);
    EXPECT_EQ(OctagonBox::EMPTY.unionWith(kCut), kCut);
    EXPECT_EQ(kCut.unionWith(OctagonBox::EMPTY), kCut);
    // Crossed bounds are only recognised by normalisation.
    OctagonBox crossed(0, 0, -1, 10, -10, 10, 0, 20);
    EXPECT_FALSE(crossed.isEmpty());
    EXPECT_TRUE(crossed.normalize().isEmpty());
}

TEST(OctagonBox, PointAndEnlarge) {
    OctagonBox point = IntegerPoint(0, 0).boundingOctagon();
    EXPECT_EQ(point.normalize(), point);
    EXPECT_DOUBLE_EQ(point.area(), 0.0);
    EXPECT_EQ(point.dimension(), 0);
    OctagonBox diamond = point.enlarged(1.0);
    // The diagonal bounds move by sqrt(2) = 1.41, rounded to 1, so the point grows into a diamond
    // and not into a square.
    EXPECT_EQ(diamond, OctagonBox(-1, -1, 1, 1, -1, 1, -1, 1));
    // The 2 by 2 box has area 4 and loses a triangle of 0.5 at each corner.
    EXPECT_DOUBLE_EQ(diamond.area(), 2.0);
    EXPECT_EQ(diamond.integerCorner(0), IntegerPoint(0, -1));
    EXPECT_EQ(diamond.integerCorner(2), IntegerPoint(1, 0));
    EXPECT_EQ(point.enlarged(0.4), point) << "a distance that rounds to 0 changes nothing";
    // The box bounds move by 2 and the diagonal bounds by 2 * sqrt(2) = 2.83, rounded to 3: 6
    // becomes 9, 18 becomes 21 and 2 becomes -1.
    EXPECT_EQ(kCut.enlarged(2.0), OctagonBox(-2, -2, 12, 12, -9, 9, -1, 21));
}

TEST(OctagonBox, MeasuresAndBorderCoordinates) {
    // The box has area 100, and the cuts take (4 + 16 + 4 + 16) / 2 = 20.
    EXPECT_DOUBLE_EQ(kCut.area(), 80.0);
    // The extents are widths between parallel sides. The sums span 18 - 2 = 16 and the differences
    // 12, and both are divided by sqrt(2) to give distances, 11.3 and 8.5. The box width of 10
    // lies between them.
    EXPECT_NEAR(kCut.maxExtent(), 16.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(kCut.minExtent(), 12.0 / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(kCut.dimension(), 2);
    EXPECT_EQ(OctagonBox(0, 0, 10, 0, -10, 10, 0, 10).dimension(), 1);
    struct Case {
        std::int32_t at, left, right, bottom, top;
    };
    // The first value is a y for the left and right columns and an x for the bottom and top ones.
    // At y = 10 the bound x - y >= -6 gives x = 4 and x + y <= 18 gives x = 8; at 5 the box sides
    // decide.
    const Case cases[] = {{0, 2, 6, 2, 6}, {10, 4, 8, 4, 8}, {5, 0, 10, 0, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(kCut.leftXAt(c.at), c.left) << c.at;
        EXPECT_EQ(kCut.rightXAt(c.at), c.right) << c.at;
        EXPECT_EQ(kCut.bottomYAt(c.at), c.bottom) << c.at;
        EXPECT_EQ(kCut.topYAt(c.at), c.top) << c.at;
    }
    EXPECT_EQ(kCut.boundingBox(), AxisBox(0, 0, 10, 10));
    EXPECT_FALSE(kCut.isOrthogonal());
    // An octagon made from a box has diagonals that only touch the corners, so it counts as
    // orthogonal and simplifies back to a box.
    EXPECT_TRUE(AxisBox(0, 0, 10, 10).toOctagon().isOrthogonal());
    ConvexPolygonShapePtr simple = AxisBox(0, 0, 10, 10).toOctagon().simplify();
    ASSERT_NE(dynamic_cast<const AxisBox*>(simple.get()), nullptr);
}

TEST(OctagonBox, CornersAndBorderLines) {
    const IntegerPoint corners[] = {{2, 0}, {6, 0}, {10, 4}, {10, 8}, {8, 10}, {4, 10}, {0, 6}, {0, 2}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kCut.integerCorner(i), corners[i]) << i;
        // Corner i is where border lines i - 1 and i meet.
        EXPECT_EQ(kCut.borderLine((i + 7) % 8).intersection(kCut.borderLine(i)), Point(corners[i])) << i;
        // Line::sideOf tells where the line lies as seen from the point: (5, 5) is left of the
        // bottom line, which runs towards positive x, and the answer is RIGHT.
        EXPECT_EQ(kCut.borderLine(i).sideOf(IntegerPoint(5, 5)), LineSide::RIGHT) << "interior on the left";
    }
    // These accessors throw for an index outside 0 to 7, whereas the side tests further down warn
    // and answer ON_LINE.
    EXPECT_THROW(kCut.borderLine(8), std::invalid_argument);
    EXPECT_THROW(kCut.corner(-1), std::invalid_argument);
    EXPECT_THROW(kCut.cornerX(8), std::invalid_argument);
}

// Octagons open to a side have diagonal bounds at the coordinate limit (a
// cell over the whole board, a half plane's box): their border lines stay
// inside the limit, with the directions and sides of every other octagon.
// Lines one step past the limit were reported thousands of times while
// routing large boards.
TEST(OctagonBox, DiagonalBorderLinesAtTheLimitStayInside) {
    // The coordinate limit, 2^25.
    const std::int32_t L = 33554432;
    const struct {
        const char* name;
        OctagonBox box;
    } cases[] = {
        {"all diagonals at the limit", OctagonBox(-1000, -1000, 1000, 1000, -L, L, -L, L)},
        {"whole plane", OctagonBox(-L, -L, L, L, -L, L, -L, L)},
        {"odd bounds", OctagonBox(-1001, -999, 1003, 997, -L + 1, L - 1, -L + 3, L - 3)},
        {"small cut", kCut},
    };
    // Border line i points i * 45 degrees counterclockwise from the x axis. Comparing dx and dy
    // exactly also fixes the step at one unit, so a longer direction vector fails.
    const int directions[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts before any line is built, so a point beyond the limit inside borderLine shows up
        // in the count at the end.
        DiagnosticsCapture capture;
        for (int i = 0; i < 8; ++i) {
            const Line line = c.box.borderLine(i);
            EXPECT_EQ(line.dx(), directions[i][0]) << i;
            EXPECT_EQ(line.dy(), directions[i][1]) << i;
            // The centre lies inside; every line is where its bound says.
            EXPECT_EQ(line.sideOf(IntegerPoint(5, 5)), LineSide::RIGHT) << i;
        }
        // A point on an axis meets a diagonal bound directly: (maxDiff, 0) has x - y = maxDiff,
        // and (0, -minDiff) has x - y = minDiff. These points reach the limit at most and so add
        // no warning of their own.
        EXPECT_EQ(c.box.borderLine(1).sideOf(IntegerPoint(c.box.maxDiff(), 0)), LineSide::ON_LINE);
        EXPECT_EQ(c.box.borderLine(3).sideOf(IntegerPoint(0, c.box.maxSum())), LineSide::ON_LINE);
        EXPECT_EQ(c.box.borderLine(5).sideOf(IntegerPoint(0, -c.box.minDiff())), LineSide::ON_LINE);
        EXPECT_EQ(c.box.borderLine(7).sideOf(IntegerPoint(c.box.minSum(), 0)), LineSide::ON_LINE);
        EXPECT_TRUE(c.box.contains(Point(IntegerPoint(5, 5))));
        EXPECT_EQ(capture.count(), 0u);
    }
}

TEST(OctagonBox, SideTests) {
    EXPECT_EQ(kCut.sideOfBorderLine(5, 5, 0), LineSide::LEFT);
    EXPECT_EQ(kCut.sideOfBorderLine(1, 1, 7), LineSide::ON_LINE);
    EXPECT_EQ(kCut.sideOfBorderLine(0, 1, 7), LineSide::RIGHT);
    EXPECT_EQ(kCut.sideOfBorderLine(11, 5, 2), LineSide::RIGHT);
    // The approximate test answers the other way round: outside is LEFT and inside is RIGHT. With
    // a tolerance of 0.25 around x = 10, 10.5 is outside and 10.2 still counts as on the line.
    EXPECT_EQ(kCut.borderLineSideApprox(2, RealPoint(10.5, 5.0), 0.25), LineSide::LEFT);
    EXPECT_EQ(kCut.borderLineSideApprox(2, RealPoint(10.2, 5.0), 0.25), LineSide::ON_LINE);
    EXPECT_EQ(kCut.borderLineSideApprox(2, RealPoint(9.0, 5.0), 0.25), LineSide::RIGHT);
    EXPECT_EQ(kCut.borderLineSideApprox(5, RealPoint(0.0, 8.0), 0.0), LineSide::LEFT);
    DiagnosticsCapture capture;
    EXPECT_EQ(kCut.sideOfBorderLine(0, 0, 8), LineSide::ON_LINE);
    EXPECT_EQ(kCut.borderLineSideApprox(-1, RealPoint(), 0.0), LineSide::ON_LINE);
    EXPECT_EQ(capture.count(), 2u);
}

TEST(OctagonBox, OverlapIsABoundTestButIntersectionIsExact) {
    OctagonBox triangle = OctagonBox(0, 0, 10, 10, -10, 10, 0, 10).normalize();
    OctagonBox corner(6, 6, 10, 10, -4, 4, 0, 20); // not normalised: the sum range is too wide
    // Each pair of ranges meets, the sums in 0..10, so the bound test says yes. The corner box
    // starts at (6, 6), however, where the sum is already 12, so the exact intersection is empty.
    EXPECT_TRUE(triangle.overlaps(corner));
    EXPECT_TRUE(triangle.intersection(corner).isEmpty());
    // The upper bounds of x and y shrink to 8, because x - y <= 6 and x + y <= 10 give x <= 8, and
    // the same holds for y.
    EXPECT_EQ(triangle.intersection(kCut), OctagonBox(0, 0, 8, 8, -6, 6, 2, 10));
}

TEST(OctagonBox, ContainmentAndTranslation) {
    EXPECT_TRUE(kCut.isContainedInOctagon(AxisBox(0, 0, 10, 10).toOctagon()));
    EXPECT_FALSE(AxisBox(0, 0, 10, 10).toOctagon().isContainedInOctagon(kCut));
    EXPECT_TRUE(kCut.containsShape(AxisBox(3, 3, 7, 7)));
    // The box corner (0, 0) has the sum 0, below the minimum of 2.
    EXPECT_FALSE(kCut.containsShape(AxisBox(0, 0, 1, 1)));
    EXPECT_TRUE(AxisBox(0, 0, 10, 10).containsShape(kCut));
    // A shift by (1, -2) moves the differences by 1 + 2 = 3 and the sums by 1 - 2 = -1.
    EXPECT_EQ(kCut.translateBy(IntegerVector(1, -2)), OctagonBox(1, -2, 11, 8, -3, 9, 1, 17));
    // LEFT means that this octagon's line lies further in than the other's: on the right side 10
    // against 11. On the left side 0 against 1 lies further out, which gives RIGHT.
    EXPECT_EQ(kCut.compareBorderLine(kCut.translateBy(IntegerVector(1, 0)), 2), LineSide::LEFT);
    EXPECT_EQ(kCut.compareBorderLine(kCut.translateBy(IntegerVector(1, 0)), 6), LineSide::RIGHT);
    EXPECT_EQ(kCut.compareBorderLine(kCut.translateBy(IntegerVector(1, 0)), 0), LineSide::ON_LINE);
}

TEST(OctagonBox, CompassBorderPoints) {
    const OctagonBox box = AxisBox(0, 0, 10, 10).toOctagon();
    std::vector<IntegerPoint> all = box.compassBorderPoints(IntegerPoint(3, 4), 8);
    // The points lie in the eight compass directions, nearest first: (0, 4) at distance 3, (3, 0)
    // at 4, then (0, 7) and (0, 1), both at 4.24, and (9, 10) last at 8.49.
    const std::vector<IntegerPoint> expected = {{0, 4}, {3, 0}, {0, 7}, {0, 1}, {7, 0}, {3, 10}, {10, 4}, {9, 10}};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(box.compassBorderPoints(IntegerPoint(3, 4), 3).size(), 3u);
    EXPECT_EQ(kCut.compassBorderPoints(IntegerPoint(5, 5), 1).size(), 1u);
}

TEST(OctagonBox, CutoutPiecesCoverTheRestWithoutOverlap) {
    for (std::uint64_t seed = 1; seed <= 1000; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        OctagonBox s = randomOctagon(random, 12);
        OctagonBox c = randomOctagon(random, 12);
        std::vector<ConvexPolygonShapePtr> pieces = s.cutout(c);
        // The shape is only split when the common part has the full dimension of the cutting
        // octagon. Otherwise a single piece comes back.
        const bool cut = !c.isEmpty() && s.intersection(c).dimension() == c.dimension();
        EXPECT_EQ(pieces.size(), cut ? 8u : 1u);
        EXPECT_EQ(firstFailure(14,
                               [&](IntegerPoint p) {
                                   int inside = 0;
                                   bool covered = false;
                                   for (const ConvexPolygonShapePtr& piece : pieces) {
                                       const auto& o = dynamic_cast<const OctagonBox&>(*piece);
                                       // Pieces must come back normalised. Empty ones are allowed,
                                       // because a split yields eight entries whatever the
                                       // position of the cut.
                                       if (!o.isEmpty() && !(o.normalize() == o)) return false;
                                       covered = covered || contains(o, p);
                                       if (contains(o, p) && !contains(s, p)) return false;
                                       // Neighbouring pieces share border points, so overlap is
                                       // judged on interiors alone, while coverage counts the
                                       // closed pieces.
                                       if (!o.containsInside(Point(p))) continue;
                                       ++inside;
                                       if (c.containsInside(Point(p))) return false;
                                   }
                                   // Points of the shape outside the cut must lie in some piece.
                                   // Points common to both need no piece, but may lie on a piece's
                                   // border.
                                   bool rest = contains(s, p) && !contains(c, p);
                                   return inside <= 1 && (covered || !rest);
                               }),
                  "");
    }
}

TEST(OctagonBox, CutoutPiecesTileTheShape) {
    // After the corner regions have moved between the pieces, the pieces and
    // the common region still cover the shape once.
    const OctagonBox shape = AxisBox(0, 0, 40, 40).toOctagon();
    const OctagonBox cut = OctagonBox(1, 10, 11, 20, -15, 5, 15, 27).normalize();
    // The cut is the receiver here and the shape the argument, the reverse of cutout above.
    std::array<OctagonBox, 8> pieces = cut.cutoutPieces(shape);
    // Shared borders have no area, so the pieces and the common part must add up to the area of
    // the shape. An overlap would make the total too large, a gap too small.
    double total = cut.intersection(shape).area();
    for (const OctagonBox& piece : pieces)
        if (!piece.isEmpty()) total += piece.area();
    EXPECT_NEAR(total, shape.area(), 1e-9) << "the pieces and the cut tile the shape";
}

TEST(OctagonBox, MixedOperands) {
    // The cast to the base class selects the general overload, which returns a shape pointer
    // instead of an octagon.
    ConvexPolygonShapePtr common = kCut.intersection(static_cast<const ConvexPolygonShape&>(AxisBox(5, 5, 20, 20)));
    const auto* octagon = dynamic_cast<const OctagonBox*>(common.get());
    ASSERT_NE(octagon, nullptr);
    EXPECT_EQ(*octagon, OctagonBox(5, 5, 10, 10, -5, 5, 10, 18));
    auto triangle = LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(20, 0, 0, 20), Line(0, 0, 0, -1)});
    // kCut lies wholly inside this triangle, since its sums end at 18 and the triangle's at 20,
    // yet the result keeps the line-bounded form.
    ConvexPolygonShapePtr withLines = kCut.intersection(*triangle);
    EXPECT_NE(dynamic_cast<const LineBoundedShape*>(withLines.get()), nullptr);
    // The box touches kCut in the corner (10, 8) alone, and that counts as overlap.
    EXPECT_TRUE(kCut.overlaps(static_cast<const Shape&>(AxisBox(10, 8, 12, 9))));
    EXPECT_FALSE(kCut.overlaps(static_cast<const Shape&>(*LineBoundedShape::fromBorderLines(
        {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 0, 0, -1)}))));
}
