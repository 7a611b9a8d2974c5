/*
 * Pins down how circles with integer centre and radius behave: point tests, measures, the octagon
 * round them, resizing, overlap, transforms and text. Most expected values are worked out by hand,
 * while the octagon is also checked on seeded random circles against exact integer arithmetic.
 * Operations that a circle does not support are expected to leave a report, which a capture object
 * counts. The last test covers how an ellipse brings its radii and rotation into a standard form.
 */
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Ellipse.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctilinearBoundingScheme.h"
#include "router/geometry/OrthogonalBoundingScheme.h"
#include "router/geometry/tests/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace marrowick::geometry;
using namespace marrowick::geometry::shapetest;

namespace {

CirclePtr circle(int x, int y, int r) { return std::make_shared<const Circle>(IntegerPoint(x, y), r); }

} // namespace

TEST(Circle, NegativeRadiusIsReportedAndMadePositive) {
    DiagnosticsCapture capture;
    Circle c(IntegerPoint(0, 0), -5);
    EXPECT_EQ(c.radius(), 5);
    EXPECT_EQ(capture.count(), 1u);
    // 5 - 7 gives -2, which becomes radius 2 and adds the second report to the same capture.
    EXPECT_EQ(c.enlargeOctilinear(-7.0)->area(), Circle(IntegerPoint(0, 0), 2).area())
        << "a negative result follows the same rule";
    EXPECT_EQ(capture.count(), 2u);
}

TEST(Circle, PointTests) {
    struct Case {
        const char* name;
        int radius;
        IntegerPoint p;
        bool contains, inside, onBorder;
    };
    // With radius 5 the squared distance is compared with 25: (3, 4) gives exactly 25, (3, 3)
    // gives 18 and (4, 4) gives 32. A circle of radius 0 still contains its centre, but as border
    // and not as interior.
    const Case cases[] = {
        {"radius 0, centre", 0, {0, 0}, true, false, true},
        {"on the circle", 5, {3, 4}, true, false, true},
        {"inside", 5, {3, 3}, true, true, false},
        {"outside", 5, {4, 4}, false, false, false},
    };
    for (const Case& c : cases) {
        Circle circle(IntegerPoint(0, 0), c.radius);
        EXPECT_EQ(circle.contains(Point(c.p)), c.contains) << c.name;
        EXPECT_EQ(circle.isOutside(Point(c.p)), !c.contains) << c.name;
        EXPECT_EQ(circle.containsInside(Point(c.p)), c.inside) << c.name;
        EXPECT_EQ(circle.isOnBorder(Point(c.p)), c.onBorder) << c.name;
    }
    // The same point (3, 4) that the exact test above puts on the border and not inside counts as
    // inside when it is given in floating point.
    EXPECT_TRUE(Circle(IntegerPoint(0, 0), 5).containsInside(RealPoint(3.0, 4.0))) << "the floating test is closed";
    // Radius 0 is a point, not an empty shape: dimension 0 and no area, yet isEmpty is false.
    Circle point(IntegerPoint(0, 0), 0);
    EXPECT_EQ(point.dimension(), 0);
    EXPECT_FALSE(point.isEmpty());
    EXPECT_DOUBLE_EQ(point.area(), 0.0);
    EXPECT_EQ(Circle(IntegerPoint(0, 0), 1).dimension(), 2);
}

TEST(Circle, Measures) {
    Circle c(IntegerPoint(1, 2), 10);
    EXPECT_DOUBLE_EQ(c.area(), 100.0 * std::numbers::pi);
    EXPECT_DOUBLE_EQ(c.circumference(), 20.0 * std::numbers::pi);
    // The point is 13 from the centre, so 3 outside the border. The next one is 3 from the centre,
    // so 7 inside it; borderDistance stays positive there, while distance drops to 0.
    EXPECT_DOUBLE_EQ(c.borderDistance(RealPoint(1.0, 15.0)), 3.0);
    EXPECT_DOUBLE_EQ(c.borderDistance(RealPoint(1.0, 5.0)), 7.0);
    EXPECT_DOUBLE_EQ(c.distance(RealPoint(1.0, 5.0)), 0.0);
    EXPECT_DOUBLE_EQ(c.distance(RealPoint(1.0, 22.0)), 10.0);
    EXPECT_DOUBLE_EQ(c.maxExtent(), 20.0);
    EXPECT_DOUBLE_EQ(c.minExtent(), 20.0);
    EXPECT_DOUBLE_EQ(c.centreToBorderDistance(), 10.0);
    EXPECT_EQ(c.centreOfGravity(), RealPoint(1.0, 2.0));
    EXPECT_EQ(c.boundingBox(), AxisBox(-9, -8, 11, 12));
    EXPECT_TRUE(c.floatCorners().empty());
    EXPECT_TRUE(c.holes().empty());
}

TEST(Circle, BoundingOctagonContainsTheCircle) {
    // r = 10: the diagonal extent 14.14 rounds outward on both sides.
    EXPECT_EQ(Circle(IntegerPoint(0, 0), 10).boundingOctagon(), OctagonBox(-10, -10, 10, 10, -15, 15, -15, 15));
    EXPECT_EQ(Circle(IntegerPoint(0, 0), 0).boundingOctagon(), OctagonBox(0, 0, 0, 0, 0, 0, 0, 0));
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        SHAPE_SEED(seed);
        Random random(seed);
        // The shift runs from 1 to 25 with the seed, so radii of very different sizes turn up, all
        // below 2^25, and 0 among the possible ones.
        std::int64_t r = static_cast<std::int64_t>(random.below(std::uint64_t{1} << (seed % 25 + 1)));
        IntegerPoint centre(uniform(random, -1000000, 1000000), uniform(random, -1000000, 1000000));
        OctagonBox o = Circle(centre, static_cast<std::int32_t>(r)).boundingOctagon();
        std::int64_t diff = static_cast<std::int64_t>(centre.x) - centre.y;
        std::int64_t sum = static_cast<std::int64_t>(centre.x) + centre.y;
        // Each diagonal bound lies at least r * sqrt 2 from the centre, and
        // is the nearest integer bound that does.
        const std::int64_t reach[4] = {o.maxDiff() - diff, diff - o.minDiff(), o.maxSum() - sum, sum - o.minSum()};
        for (std::int64_t d : reach) {
            // Squares are compared in integers, so no rounded square root can blur the result. For
            // r = 1 the bound is d = 2: 4 is at least 2, and one step closer gives 1, which is too
            // little.
            EXPECT_GE(static_cast<__int128>(d) * d, static_cast<__int128>(2) * r * r);
            // With r = 0 the reach is 0, and (d - 1) squared would be 1, so the nearest-bound
            // check has no meaning there.
            if (r > 0) {
                EXPECT_LT(static_cast<__int128>(d - 1) * (d - 1), static_cast<__int128>(2) * r * r);
            }
        }
        EXPECT_EQ(o.maxX() - centre.x, r);
        EXPECT_EQ(centre.y - o.minY(), r);
    }
}

TEST(Circle, ConvexFormsAreTheBoundingOctagon) {
    CirclePtr c = circle(3, 4, 10);
    // The hull of a circle is not the circle itself but its octagon, because the convex polygon
    // type needs straight sides; the single convex piece is that octagon too.
    ConvexPolygonShapePtr hullShape = c->convexHull();
    const auto* hull = dynamic_cast<const OctagonBox*>(hullShape.get());
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(*hull, c->boundingOctagon());
    std::vector<ConvexPolygonShapePtr> pieces = c->convexPieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(*dynamic_cast<const OctagonBox*>(pieces[0].get()), c->boundingOctagon());
    EXPECT_EQ(c->border(), c);
    EXPECT_EQ(*std::dynamic_pointer_cast<const AxisBox>(c->boundingShape(OrthogonalBoundingScheme::instance())),
              c->boundingBox());
    EXPECT_EQ(*std::dynamic_pointer_cast<const OctagonBox>(c->boundingShape(OctilinearBoundingScheme::instance())),
              c->boundingOctagon());
}

TEST(Circle, EnlargeAndShrink) {
    CirclePtr c = circle(0, 0, 10);
    EXPECT_EQ(c->enlargeOctilinear(0.0), c);
    // A distance of 0 is handled differently by the two methods: enlargeOctilinear hands back the
    // same object, enlarge a new circle of equal value.
    ConvexOutlinePtr same = c->enlarge(0.0);
    EXPECT_NE(same.get(), static_cast<const ConvexOutline*>(c.get()));
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(same), *c);
    struct Case {
        double distance;
        int octilinear, enlarged, shrunk;
    };
    // The new radius is rounded to the nearest integer with halves going up: 12.5 becomes 13, 7.5
    // becomes 8 and 10.4 becomes 10. Shrinking stops at radius 1, so 10 - 10.5 and 10 - 50 both
    // give 1.
    const Case cases[] = {
        {2.5, 13, 13, 8}, {-2.5, 8, 8, 13}, {0.4, 10, 10, 10}, {10.5, 21, 21, 1}, {50.0, 60, 60, 1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(std::dynamic_pointer_cast<const Circle>(c->enlargeOctilinear(k.distance))->radius(), k.octilinear)
            << k.distance;
        EXPECT_EQ(c->enlarged(k.distance).radius(), k.enlarged) << k.distance;
        EXPECT_EQ(c->shrunkKeepingCentre(k.distance).radius(), k.shrunk) << k.distance;
    }
}

TEST(Circle, Overlaps) {
    CirclePtr c = circle(0, 0, 5);
    // The centres are 8 apart, exactly 5 + 3; at 9 a gap of 1 is left.
    EXPECT_TRUE(c->overlapsCircle(Circle(IntegerPoint(8, 0), 3))) << "touching circles overlap";
    EXPECT_FALSE(c->overlapsCircle(Circle(IntegerPoint(9, 0), 3)));
    struct Case {
        const char* name;
        ConvexPolygonShapePtr shape;
        bool overlaps;
    };
    // The nearest box corner decides the first two cases: (3, 3) has squared distance 18, within
    // 25, and (4, 4) has 32. The octagon beyond the diagonal has the circle's centre in its x and
    // y range, so only its bound x + y >= 8 separates them, at a distance of 8 / sqrt 2 = 5.66.
    const Case cases[] = {
        {"box near the corner", std::make_shared<const AxisBox>(3, 3, 10, 10), true},
        {"box beyond the corner", std::make_shared<const AxisBox>(4, 4, 10, 10), false},
        {"box around", std::make_shared<const AxisBox>(-10, -10, 10, 10), true},
        {"empty box", std::make_shared<const AxisBox>(AxisBox::EMPTY), false},
        {"octagon touching", std::make_shared<const OctagonBox>(AxisBox(5, -1, 8, 1).toOctagon()), true},
        {"octagon beyond the diagonal", std::make_shared<const OctagonBox>(OctagonBox(0, 0, 10, 10, -10, 10, 8, 20)),
         false},
        {"triangle", LineBoundedShape::fromBorderLines({Line(0, 0, 1, 0), Line(10, 0, 0, 10), Line(0, 0, 0, -1)}),
         true},
    };
    // Overlap has to be symmetric, so the question is put from both sides.
    for (const Case& k : cases) {
        EXPECT_EQ(c->overlaps(*k.shape), k.overlaps) << k.name;
        EXPECT_EQ(k.shape->overlaps(*c), k.overlaps) << k.name;
    }
    EXPECT_TRUE(c->overlaps(Circle(IntegerPoint(10, 0), 5)));
}

TEST(Circle, ContainmentInBoxesAndOctagons) {
    Circle c(IntegerPoint(0, 0), 5);
    // Touching the sides from within still counts as contained. Moving the left side to -4 is
    // enough to cut the circle off.
    EXPECT_TRUE(c.isContainedIn(AxisBox(-5, -5, 5, 5)));
    EXPECT_FALSE(c.isContainedIn(AxisBox(-4, -5, 5, 5)));
    EXPECT_TRUE(c.isContainedIn(c.boundingOctagon()));
    EXPECT_FALSE(c.isContainedIn(AxisBox(-5, -5, 5, 5).toOctagon().enlarged(-1.0)));
}

TEST(Circle, Transforms) {
    CirclePtr c = circle(10, 0, 3);
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(c->rotateApprox(std::numbers::pi / 2, RealPoint(0.0, 0.0))),
              Circle(IntegerPoint(0, 10), 3));
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(c->turn90Degree(2, IntegerPoint(0, 0))),
              Circle(IntegerPoint(-10, 0), 3));
    // Mirroring at the vertical line x = 1 takes x to 2 * 1 - 10 = -8; the next case takes y to 2
    // * 1 - 0 = 2.
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(c->mirrorAtYAxis(IntegerPoint(1, 0))),
              Circle(IntegerPoint(-8, 0), 3));
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(c->mirrorAtXAxis(IntegerPoint(0, 1))),
              Circle(IntegerPoint(10, 2), 3));
    EXPECT_EQ(*std::dynamic_pointer_cast<const Circle>(c->translateBy(Vector(IntegerVector(1, 2)))),
              Circle(IntegerPoint(11, 2), 3));
    // A zero vector returns the same object rather than a copy.
    EXPECT_EQ(c->translateBy(Vector(IntegerVector(0, 0))), c);
    DiagnosticsCapture capture;
    ExactVector half(BigInteger(1), BigInteger(0), BigInteger(2));
    EXPECT_EQ(c->translateBy(Vector(half)), c) << "an exact vector leaves the circle where it is";
    EXPECT_FALSE(c->nearestPoint(RealPoint(0.0, 0.0)));
    // The exact translation and the nearest point request together leave two reports.
    EXPECT_EQ(capture.count(), 2u);
}

TEST(Circle, TangentPolygonContainsTheCircle) {
    CirclePtr small = circle(0, 0, 15);
    // At radius 15 the polygon is simply the bounding octagon; the larger radii below are checked
    // by distance, since their lines are not fixed here.
    EXPECT_EQ(*std::dynamic_pointer_cast<const OctagonBox>(small->tangentPolygon(10)), small->boundingOctagon());
    for (int radius : {100, 37, 1000}) {
        CirclePtr c = circle(5, -7, radius);
        ConvexPolygonShapePtr polygon = c->tangentPolygon(10);
        ASSERT_TRUE(polygon->isBounded());
        EXPECT_GE(polygon->borderLineCount(), 8);
        RealPoint centre(IntegerPoint(5, -7));
        for (int i = 0; i < polygon->borderLineCount(); ++i) {
            // Inside every border line by at least the radius, and close to it.
            double d = -polygon->borderLine(i).signedDistance(centre);
            EXPECT_GE(d, radius - 1e-9) << radius << " line " << i;
            // Without an upper limit a polygon far too wide would pass as well, since it also
            // contains the circle.
            EXPECT_LE(d, radius + 1.5) << radius << " line " << i;
        }
    }
}

TEST(Circle, Text) {
    // A circle round the origin leaves its centre out of the text; the next one has to show it.
    EXPECT_EQ(Circle(IntegerPoint(0, 0), 5).toString(), "circle, radius 5");
    std::string text = Circle(IntegerPoint(1, 2), 12345).toString();
    EXPECT_NE(text.find(IntegerPoint(1, 2).toString()), std::string::npos);
    EXPECT_NE(text.find("12345"), std::string::npos);
}

TEST(Ellipse, NormalisesRadiiAndRotation) {
    constexpr double pi = std::numbers::pi;
    struct Case {
        double rotation, radius1, radius2;
        double storedRotation, stored1, stored2;
    };
    // The larger radius is stored first. Swapping the radii turns the axes by a quarter, so
    // rotation 0 with radii 2 and 5 becomes pi / 2 with 5 and 2. Half turns do not change an
    // ellipse, so -pi / 4 becomes 3 * pi / 4 and pi becomes 0.
    const Case cases[] = {
        {0.0, 2.0, 5.0, pi / 2, 5.0, 2.0},
        {-pi / 4, 5.0, 2.0, 3 * pi / 4, 5.0, 2.0},
        {7.0, 5.0, 2.0, 7.0 - 2 * pi, 5.0, 2.0},
        {pi, 3.0, 3.0, 0.0, 3.0, 3.0},
    };
    for (const Case& c : cases) {
        Ellipse e(RealPoint(1.0, 2.0), c.rotation, c.radius1, c.radius2);
        EXPECT_NEAR(e.rotation(), c.storedRotation, 1e-12) << c.rotation;
        EXPECT_EQ(e.radius1(), c.stored1);
        EXPECT_EQ(e.radius2(), c.stored2);
        EXPECT_GE(e.rotation(), 0.0);
        EXPECT_LT(e.rotation(), pi);
    }
    // At 1e300 subtracting pi changes nothing in a double, so a loop of subtractions would not
    // end. Just the range is checked, as the exact angle has no useful meaning.
    Ellipse huge(RealPoint(), 1.0e300, 2.0, 1.0);
    EXPECT_GE(huge.rotation(), 0.0);
    EXPECT_LT(huge.rotation(), pi);
}
