// Shapes with arcs against Boost.Geometry on finely flattened copies.

#include "platform/corlow/CBoundaryShape.h"

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>; // anticlockwise rings
using BRing = bg::model::ring<BPoint, false>;
using BLine = bg::model::linestring<BPoint>;

// This must stay well below the tolerances of the comparisons, which allow 0.05 on distances and 1
// on the places of crossings.
constexpr double kFlattenError = 0.005;

// Boost's rings are closed by default and need their first point again at the end, so it is
// appended here. The shape must flatten to at least one point, since front() on an empty ring is
// undefined.
BRing RingOf(const CShape& shape) {
    BRing ring;
    for (const CLargePoint& p : shape.Flatten(kFlattenError)) ring.emplace_back(p.x, p.y);
    ring.push_back(ring.front());
    return ring;
}

// The outline as a line, not an area: Boost's distance from a point inside a polygon is 0, while
// NearPoint measures to the edge from either side.
BLine LineOf(const CShape& shape) {
    const BRing ring = RingOf(shape);
    return BLine(ring.begin(), ring.end());
}

// A star-shaped outline about (cx, cy): corners at rising angles, some
// segments arcs with small sweeps either way.
CShape RandomOutline(std::mt19937& rng, int cx, int cy, int radius) {
    std::uniform_int_distribution<int> count(3, 12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = count(rng);
    std::vector<CPoint> points;
    for (int i = 0; i < n; ++i) {
        // Each corner stays in the middle 60 percent of its own sector, so the angles rise
        // strictly and neighbours never coincide. With n = 4 a sector is 90 degrees: corner 0 lies
        // between 18 and 72 degrees, corner 1 between 108 and 162.
        const double a = (i + 0.2 + 0.6 * unit(rng)) * 2 * std::numbers::pi / n;
        // Between 60 and 100 percent of the radius: 9000 to 15000 for a radius of 15000.
        const double r = radius * (0.6 + 0.4 * unit(rng));
        points.emplace_back(static_cast<int>(std::lround(cx + r * std::cos(a))),
                            static_cast<int>(std::lround(cy + r * std::sin(a))));
    }
    CShape shape;
    shape.Start(points[0]);
    for (int i = 0; i < n; ++i) {
        // The modulo makes the last segment end at points[0], so the outline already meets its
        // start when SetClosed marks it closed.
        const CPoint& next = points[(i + 1) % n];
        const double pick = unit(rng);
        // Angles count 100000 to the degree, so the factor in (-0.5, 0.5) times 3000000 gives a
        // sweep of up to 1500000 either way.
        if (pick < 0.5) shape.LineTo(next);
        else shape.ArcTo(next, static_cast<int>((unit(rng) - 0.5) * 3000000)); // up to 15 degrees
    }
    shape.SetClosed(true);
    return shape;
}

TEST(ShapeGeometry, AnalyticCircleAndBox) {
    const CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    // The area comes from the arcs themselves, not from chords, which is why so tight a tolerance
    // holds for an area of about 3.14 million.
    EXPECT_NEAR(circle.Area(), std::numbers::pi * 1e6, 1e-3);
    EXPECT_TRUE(circle.IsAntiClockwise());
    EXPECT_EQ(circle.Box(), CBox(-1000, -1000, 1000, 1000));
    CLargePoint nearest;
    POSITION segment = nullptr;
    // From the centre every point of the circle is equally near, so only the distance is checked
    // here and not the nearest point.
    EXPECT_NEAR(circle.NearPoint(CLargePoint(0, 0), nearest, segment), 1000.0, 1e-9);
    EXPECT_NEAR(circle.NearPoint(CLargePoint(0, 3000), nearest, segment), 2000.0, 1e-9);
    EXPECT_NEAR(nearest.y, 1000.0, 1e-9);
    // The second argument says whether a point on the edge counts as inside, as the two calls for
    // (1000, 0) show. The point (708, 708) is about 1001.3 from the centre: inside the circle's
    // box, but just outside the circle.
    EXPECT_TRUE(circle.Contains(CPoint(999, 0), false));
    EXPECT_TRUE(circle.Contains(CPoint(1000, 0), true));
    EXPECT_FALSE(circle.Contains(CPoint(1000, 0), false));
    EXPECT_FALSE(circle.Contains(CPoint(708, 708), true));

    CShape line;
    line.Start(CPoint(-2000, 0));
    line.LineTo(CPoint(2000, 0));
    std::vector<CLargePoint> crossings;
    circle.Crossings(line, crossings);
    ASSERT_EQ(crossings.size(), 2u);
    // The two crossings are expected at x = -1000 and x = 1000; taking the absolute value leaves
    // their order open.
    for (const CLargePoint& p : crossings) {
        EXPECT_NEAR(std::fabs(p.x), 1000.0, 1e-6);
        EXPECT_NEAR(p.y, 0.0, 1e-6);
    }

    CShape box(CBox(0, 0, 300, 200));
    EXPECT_DOUBLE_EQ(box.Area(), 60000.0);
    // Area is signed, positive for anticlockwise outlines, so reversing the box turns 60000 into
    // -60000.
    box.Reverse();
    EXPECT_DOUBLE_EQ(box.Area(), -60000.0);
    EXPECT_FALSE(box.IsAntiClockwise());
    EXPECT_TRUE(box.Contains(CPoint(10, 10), false)); // winding, either direction
}

// The result is seen from the shape the call is made on: 0 for apart, 1 for crossing edges, 2 when
// the other lies inside it and 3 when the other encloses it. The corner gap case has overlapping
// bounding boxes, yet its nearest corner (800, 800) is about 1131 from the centre, so comparing
// boxes alone would not do.
TEST(ShapeGeometry, CoversTellsApartCrossingAndNesting) {
    const CShape outer = CShape::Circle(CPoint(0, 0), 1000);
    struct Case {
        const char* name;
        CShape other;
        int covers;
    } const cases[] = {
        {"inside", CShape(CBox(-100, -100, 100, 100)), 2},
        {"around", CShape(CBox(-2000, -2000, 2000, 2000)), 3},
        {"crossing", CShape(CBox(500, -100, 1500, 100)), 1},
        {"apart", CShape(CBox(3000, 3000, 3100, 3100)), 0},
        {"inside the box corner gap", CShape(CBox(800, 800, 990, 990)), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(outer.Covers(c.other), c.covers) << c.name;
}

// A cut-out is taken off the region but its edge belongs to it: (700, 500) lies 200 from the
// hole's centre and counts as inside only when edges count, just like a point on the outline.
TEST(ShapeGeometry, BoundaryWithCutoutsCountsEdgesAndHoles) {
    CBoundaryShape board(CShape(CBox(0, 0, 1000, 1000)));
    board.AddCutout(CShape::Circle(CPoint(500, 500), 200));
    EXPECT_NEAR(board.RegionArea(), 1e6 - std::numbers::pi * 40000, 1e-3);
    struct Case {
        const char* name;
        CLargePoint p;
        bool inside;
    } const cases[] = {
        {"in the region", {100, 100}, true},
        {"in the hole", {500, 500}, false},
        {"on the hole's edge", {700, 500}, true},
        {"on the outline", {0, 500}, true},
        {"outside", {-1, 500}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(board.Contains(c.p, true), c.inside) << c.name;
    EXPECT_FALSE(board.Contains(CLargePoint(700, 500), false));
    CLargePoint nearest;
    const CShape* shape = nullptr;
    POSITION segment = nullptr;
    // The last argument decides whether cut-outs are searched. From the hole's centre the hole's
    // edge is 200 away; without cut-outs the nearest edge is a side of the outline, 500 away.
    EXPECT_NEAR(board.NearPoint(CLargePoint(500, 500), nearest, shape, segment, true), 200.0, 1e-9);
    // The shape handed back tells which outline was hit: the board itself for its outer edge, or
    // else one of its cut-outs.
    EXPECT_NE(shape, &board);
    EXPECT_NEAR(board.NearPoint(CLargePoint(500, 500), nearest, shape, segment, false), 500.0, 1e-9);
    EXPECT_EQ(shape, &board);

    const CBoundaryShape copy = board;
    EXPECT_EQ(copy.CountCutouts(), 1);
    POSITION pos = nullptr;
    // Different addresses show that copying a boundary also copies its cut-outs, so a change to
    // one board's holes does not reach the other.
    EXPECT_NE(copy.FirstCutout(pos), board.FirstCutout(pos)); // its own copy
}

TEST(ShapeGeometry, SplittingASegmentKeepsTheOutline) {
    CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    const double area = circle.Area();
    const POSITION first = circle.FirstPosn();
    // The circle starts out as two half arcs. Splitting the first at its top leaves the old
    // position with the part up to (0, 1000) and gives the new position the rest, a quarter of
    // 9000000, making three segments. The old position stays usable after the insertion.
    const POSITION added = circle.InsertSegmentBeforeEnd(first, CPoint(0, 1000));
    EXPECT_EQ(circle.CountSegments(), 3);
    EXPECT_EQ(circle.GetSegment(first).End(), CPoint(0, 1000));
    EXPECT_EQ(circle.GetSegment(added).Start(), CPoint(0, 1000));
    EXPECT_NEAR(circle.GetSegment(added).Sweep(), 9000000, 1);
    EXPECT_NEAR(circle.Area(), area, 1.0);
}

// Each round compares area, direction, distances, containment and crossings with Boost's answers
// on the flattened outline. Boost sees chords where the shape has arcs, so every tolerance has to
// allow for that difference.
TEST(ShapeGeometry, RandomOutlinesAgreeWithBoostGeometry) {
    // The seed is fixed so that a failure can be repeated, and the trace names the round. The
    // distributions are not specified bit for bit by the standard, so another standard library may
    // draw other outlines.
    const unsigned seed = 20261213;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(-20000, 20000);
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        const CShape shape = RandomOutline(rng, 0, 0, 15000);
        BPolygon polygon;
        polygon.outer() = RingOf(shape);
        // An outline that Boost finds invalid, for instance because its edges cross, has no
        // dependable area or inside to compare with. The count checked after the loop keeps these
        // skips from hollowing out the test.
        if (!bg::is_valid(polygon)) continue;
        ++compared;
        const double boostArea = bg::area(polygon);
        // The tolerance grows with the area, a thousandth of it, and the fixed 50 covers small
        // outlines.
        EXPECT_NEAR(shape.Area(), boostArea, 1e-3 * std::fabs(boostArea) + 50.0);
        EXPECT_TRUE(shape.IsAntiClockwise());
        const BLine edge = LineOf(shape);
        for (int i = 0; i < 20; ++i) {
            const CPoint p(coordinate(rng), coordinate(rng));
            const BPoint q(p.x, p.y);
            CLargePoint nearest;
            POSITION segment = nullptr;
            const double distance = shape.NearPoint(CLargePoint(p), nearest, segment);
            EXPECT_NEAR(distance, bg::distance(q, edge), 0.05);
            // Within 1 of the edge a flattened arc may put the point on the other side, so
            // containment is compared only for points farther away.
            if (distance > 1.0) { EXPECT_EQ(shape.Contains(p, true), bg::within(q, polygon)) << p.x << "," << p.y; }
        }
        // The centre lies at most 10000 from the origin on each axis and the radii are 15000 and
        // 12000, so the two outlines often cross.
        const CShape other = RandomOutline(rng, coordinate(rng) / 2, coordinate(rng) / 2, 12000);
        std::vector<CLargePoint> ours;
        shape.Crossings(other, ours);
        std::vector<BPoint> theirs;
        bg::intersection(edge, LineOf(other), theirs);
        // Flattened arcs move crossings a little; grazing ones may come and
        // go, so compare when every crossing is clear.
        for (const CLargePoint& p : ours) {
            // With no Boost crossing at all, best stays huge and the check fails, as it should for
            // a crossing that only one side found.
            double best = 1e300;
            for (const BPoint& q : theirs) best = std::min(best, std::hypot(p.x - q.x(), p.y - q.y()));
            EXPECT_LT(best, 1.0) << p.x << "," << p.y;
        }
        // The loop above matches only one way, from these crossings to Boost's; equal counts catch
        // crossings that Boost alone found.
        EXPECT_EQ(ours.size(), theirs.size());
    }
    EXPECT_GT(compared, 150) << "seed " << seed;
}

} // namespace

namespace {

TEST(ShapeGeometry, ExtremesAlongADirection) {
    const CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    CLargePoint low, high;
    // The angle gives the direction and the two points are the farthest back and farthest on along
    // it. At 9000000, straight up, they are the bottom and top of the circle; at 4500000 the far
    // point is (707.1, 707.1).
    circle.Extremes(CAngle(9000000), low, high);
    EXPECT_NEAR(low.y, -1000, 1e-6);
    EXPECT_NEAR(high.y, 1000, 1e-6);
    circle.Extremes(CAngle(4500000), low, high);
    EXPECT_NEAR(high.x, 1000 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(high.y, 1000 / std::sqrt(2.0), 1e-6);
    const CShape box(CBox(0, 0, 300, 200));
    box.Extremes(CAngle(0), low, high);
    // A whole side of the box ties for lowest and highest along x, so y is left unchecked.
    EXPECT_EQ(low.x, 0);
    EXPECT_EQ(high.x, 300);
}

TEST(ShapeGeometry, GrowingWithRoundJoins) {
    // A box grows by its perimeter times the width plus a circle of it.
    CShape box(CBox(0, 0, 3000, 2000));
    box.Grow(100, 3);
    // The perimeter of 10000 times the width 100 adds 1000000, and the four rounded corners make
    // up one full circle of radius 100, about 31416.
    EXPECT_NEAR(box.Area(), 6e6 + 10000 * 100 + std::numbers::pi * 1e4, 2.0);
    EXPECT_EQ(box.Box(), CBox(-100, -100, 3100, 2100));
    // A clockwise box grows as well.
    CShape reversed(CBox(0, 0, 3000, 2000));
    reversed.Reverse();
    reversed.Grow(100, 3);
    // The reversed box keeps its clockwise direction while growing, so its area is negative and is
    // negated for the comparison. Outwards is thus judged by the direction of the outline, not by
    // the sign of the width alone.
    EXPECT_NEAR(-reversed.Area(), 6e6 + 10000 * 100 + std::numbers::pi * 1e4, 2.0);
    // Shrinking leaves loops at the corners that closed; removing them
    // leaves the smaller box.
    CShape shrunk(CBox(0, 0, 3000, 2000));
    shrunk.Grow(-100, 3);
    // The return value counts the loops left, here just the box with 100 gone from each side, 2800
    // by 1800.
    EXPECT_EQ(shrunk.RemoveSelfIntersections(true, nullptr), 1);
    EXPECT_NEAR(shrunk.Area(), 2800.0 * 1800.0, 1e-6);
    EXPECT_EQ(shrunk.Box(), CBox(100, 100, 2900, 1900));
    // A circle stays a circle.
    CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    circle.Grow(250, 3);
    EXPECT_NEAR(circle.Area(), std::numbers::pi * 1250 * 1250, 1.0);
    // The width acts on the circle as it now is: 1000 + 250 - 500 gives a radius of 750.
    circle.Grow(-500, 3);
    EXPECT_NEAR(circle.Area(), std::numbers::pi * 750 * 750, 1.0);
}

// Convex outlines are used because their offset edges never run into each other when they grow, so
// the area of the grown shape can be compared directly without removing loops first.
TEST(ShapeGeometry, GrownConvexOutlinesAgreeWithBoostBuffers) {
    const unsigned seed = 99;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> width(10, 3000);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        // The convex hull of random points, anticlockwise.
        std::uniform_int_distribution<int> coordinate(-20000, 20000);
        bg::model::multi_point<BPoint> cloud;
        for (int i = 0; i < 12; ++i) cloud.emplace_back(coordinate(rng), coordinate(rng));
        BPolygon hull;
        bg::convex_hull(cloud, hull);
        bg::correct(hull);
        CShape shape;
        const auto& ring = hull.outer();
        shape.Start(CPoint(static_cast<int>(ring[0].x()), static_cast<int>(ring[0].y())));
        // The hull's ring repeats its first point at the end. The loop stops one short of it and
        // lets Close draw the last side, which avoids a segment without length.
        for (std::size_t i = 1; i + 1 < ring.size(); ++i)
            shape.LineTo(CPoint(static_cast<int>(ring[i].x()), static_cast<int>(ring[i].y())));
        shape.Close();
        if (!shape.IsAntiClockwise()) shape.Reverse();
        const int w = width(rng);
        bg::model::multi_polygon<BPolygon> buffered;
        // Boost builds its round joins from 720 points to a circle, so its corners are slightly
        // smaller than true arcs; the relative tolerance below covers this.
        bg::buffer(hull, buffered, bg::strategy::buffer::distance_symmetric<double>(w),
                   bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_round(720),
                   bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_circle(720));
        shape.Grow(w, 3);
        EXPECT_NEAR(shape.Area(), bg::area(buffered), 1e-4 * bg::area(buffered) + 20.0) << "width " << w;
    }
}

} // namespace

namespace {

// Builds a closed outline from its corners, which need not be simple or run anticlockwise. The
// list must hold at least one point, as the first is read before the loop.
CShape Polygon(std::initializer_list<CPoint> points) {
    CShape shape;
    auto it = points.begin();
    shape.Start(*it);
    for (++it; it != points.end(); ++it) shape.LineTo(*it);
    shape.Close();
    return shape;
}

TEST(ShapeGeometry, SelfIntersectionsAreCutIntoLoopsOfTheRightWay) {
    struct Case {
        const char* name;
        CShape shape;
        // The number returned, which includes the loop that stays in the shape; any further ones
        // go to the list of others, so two lobes give 2 kept and 1 other.
        int kept;
        // For the reversed corner loop, the triangle (1000, 1000), (1000, 900), (900, 900) with an
        // area of 5000 is lost from the box of 1000000, leaving 995000. In the figure eight each
        // loop is a triangle of 200 by 100 / 2 = 10000.
        double area; // of the loop left in the shape
        std::size_t others;
    } cases[] = {
        {"simple box", CShape(CBox(0, 0, 100, 100)), 1, 10000, 0},
        // A figure eight: one loop each way; the anticlockwise one stays.
        {"figure eight", Polygon({{0, 0}, {200, 200}, {200, 0}, {0, 200}}), 1, 10000, 0},
        // A box with a reversed loop across a corner: the part of the box
        // that loop covers goes too (it winds 0 there).
        {"reversed corner loop", Polygon({{0, 0}, {1000, 0}, {1000, 1000}, {1100, 900}, {900, 900}, {1000, 1000}, {0, 1000}}),
         1, 995000, 0},
        // Two anticlockwise boxes meeting at a corner.
        {"two lobes", Polygon({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}, {0, 100}}),
         2, 10000, 1},
    };
    for (Case& c : cases) {
        std::vector<CShape> others;
        EXPECT_EQ(c.shape.RemoveSelfIntersections(true, &others), c.kept) << c.name;
        EXPECT_EQ(others.size(), c.others) << c.name;
        if (c.area > 0) { EXPECT_NEAR(c.shape.Area(), c.area, 1.0) << c.name; }
        EXPECT_TRUE(c.shape.IsAntiClockwise()) << c.name;
        std::vector<CLargePoint> selfCrossings;
        // What is left must not cross itself, so every pair of segments is tested once, each
        // segment put into a shape of its own because Crossings works on shapes.
        for (POSITION p = c.shape.FirstPosn(); p; p = c.shape.NextPosn(p, false)) {
            CShape one;
            one.AddSegment(c.shape.GetSegment(p));
            for (POSITION q = c.shape.NextPosn(p, false); q; q = c.shape.NextPosn(q, false)) {
                CShape other;
                other.AddSegment(c.shape.GetSegment(q));
                std::vector<CLargePoint> found;
                one.Crossings(other, found);
                for (const CLargePoint& f : found) {
                    // Neighbouring segments always meet at their shared corner. A crossing that
                    // rounds to an end of either segment is therefore a touch and not counted;
                    // only one in the middle of both is a failure.
                    const CPoint r(static_cast<int>(std::lround(f.x)), static_cast<int>(std::lround(f.y)));
                    const CSegment& a = c.shape.GetSegment(p);
                    const CSegment& b = c.shape.GetSegment(q);
                    if (r != a.Start() && r != a.End() && r != b.Start() && r != b.End()) selfCrossings.push_back(f);
                }
            }
        }
        EXPECT_TRUE(selfCrossings.empty()) << c.name;
    }
}

} // namespace

namespace {

// Tidy returns how many segments it took away and must not change the area. The bottom side is
// drawn as 500, nothing and 500 again: dropping the empty piece removes one segment, and joining
// the two halves as well removes a second.
TEST(ShapeGeometry, TidyingDropsEmptySegmentsAndJoinsRuns) {
    CShape shape;
    shape.Start(CPoint(0, 0));
    shape.LineTo(CPoint(500, 0));
    shape.LineTo(CPoint(500, 0));  // no length
    shape.LineTo(CPoint(1000, 0)); // on the same way
    shape.ArcTo(CPoint(1000, 1000), 9000000);
    shape.LineTo(CPoint(0, 1000));
    shape.LineTo(CPoint(0, 0));
    const double area = shape.Area();
    struct Case {
        const char* name;
        bool joinLines, joinArcs, dropEmpty;
        int removed;
    } const cases[] = {
        {"nothing asked", false, false, false, 0},
        {"empty only", false, false, true, 1},
        {"lines and empty", true, false, true, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from the untouched shape, since Tidy alters the one it is called on.
        CShape copy = shape;
        EXPECT_EQ(copy.Tidy(c.joinLines, c.joinArcs, c.dropEmpty), c.removed) << c.name;
        EXPECT_NEAR(copy.Area(), area, 1e-6) << c.name;
    }
    // Two quarter arcs of one circle become a half.
    CShape arcs;
    arcs.Start(CPoint(1000, 0));
    arcs.ArcTo(CPoint(0, 1000), 9000000);
    arcs.ArcTo(CPoint(-1000, 0), 9000000);
    arcs.LineTo(CPoint(1000, 0));
    const double half = arcs.Area();
    EXPECT_EQ(arcs.Tidy(false, true, false), 1);
    // The two sweeps of 9000000 add up to 18000000 in the first segment; the closing line is left
    // alone.
    EXPECT_EQ(arcs.GetSegment(arcs.FirstPosn()).Sweep(), 18000000);
    EXPECT_NEAR(arcs.Area(), half, 1e-6);
}

} // namespace
