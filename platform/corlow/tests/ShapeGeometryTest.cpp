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

constexpr double kFlattenError = 0.005;

BRing RingOf(const CShape& shape) {
    BRing ring;
    for (const CLargePoint& p : shape.Flatten(kFlattenError)) ring.emplace_back(p.x, p.y);
    ring.push_back(ring.front());
    return ring;
}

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
        const double a = (i + 0.2 + 0.6 * unit(rng)) * 2 * std::numbers::pi / n;
        const double r = radius * (0.6 + 0.4 * unit(rng));
        points.emplace_back(static_cast<int>(std::lround(cx + r * std::cos(a))),
                            static_cast<int>(std::lround(cy + r * std::sin(a))));
    }
    CShape shape;
    shape.Start(points[0]);
    for (int i = 0; i < n; ++i) {
        const CPoint& next = points[(i + 1) % n];
        const double pick = unit(rng);
        if (pick < 0.5) shape.LineTo(next);
        else shape.ArcTo(next, static_cast<int>((unit(rng) - 0.5) * 3000000)); // up to 15 degrees
    }
    shape.SetClosed(true);
    return shape;
}

TEST(ShapeGeometry, AnalyticCircleAndBox) {
    const CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    EXPECT_NEAR(circle.Area(), std::numbers::pi * 1e6, 1e-3);
    EXPECT_TRUE(circle.IsAntiClockwise());
    EXPECT_EQ(circle.Box(), CBox(-1000, -1000, 1000, 1000));
    CLargePoint nearest;
    POSITION segment = nullptr;
    EXPECT_NEAR(circle.NearPoint(CLargePoint(0, 0), nearest, segment), 1000.0, 1e-9);
    EXPECT_NEAR(circle.NearPoint(CLargePoint(0, 3000), nearest, segment), 2000.0, 1e-9);
    EXPECT_NEAR(nearest.y, 1000.0, 1e-9);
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
    for (const CLargePoint& p : crossings) {
        EXPECT_NEAR(std::fabs(p.x), 1000.0, 1e-6);
        EXPECT_NEAR(p.y, 0.0, 1e-6);
    }

    CShape box(CBox(0, 0, 300, 200));
    EXPECT_DOUBLE_EQ(box.Area(), 60000.0);
    box.Reverse();
    EXPECT_DOUBLE_EQ(box.Area(), -60000.0);
    EXPECT_FALSE(box.IsAntiClockwise());
    EXPECT_TRUE(box.Contains(CPoint(10, 10), false)); // winding, either direction
}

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
    EXPECT_NEAR(board.NearPoint(CLargePoint(500, 500), nearest, shape, segment, true), 200.0, 1e-9);
    EXPECT_NE(shape, &board);
    EXPECT_NEAR(board.NearPoint(CLargePoint(500, 500), nearest, shape, segment, false), 500.0, 1e-9);
    EXPECT_EQ(shape, &board);

    const CBoundaryShape copy = board;
    EXPECT_EQ(copy.CountCutouts(), 1);
    POSITION pos = nullptr;
    EXPECT_NE(copy.FirstCutout(pos), board.FirstCutout(pos)); // its own copy
}

TEST(ShapeGeometry, SplittingASegmentKeepsTheOutline) {
    CShape circle = CShape::Circle(CPoint(0, 0), 1000);
    const double area = circle.Area();
    const POSITION first = circle.FirstPosn();
    const POSITION added = circle.InsertSegmentBeforeEnd(first, CPoint(0, 1000));
    EXPECT_EQ(circle.CountSegments(), 3);
    EXPECT_EQ(circle.GetSegment(first).End(), CPoint(0, 1000));
    EXPECT_EQ(circle.GetSegment(added).Start(), CPoint(0, 1000));
    EXPECT_NEAR(circle.GetSegment(added).Sweep(), 9000000, 1);
    EXPECT_NEAR(circle.Area(), area, 1.0);
}

TEST(ShapeGeometry, RandomOutlinesAgreeWithBoostGeometry) {
    const unsigned seed = 20261213;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coordinate(-20000, 20000);
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        const CShape shape = RandomOutline(rng, 0, 0, 15000);
        BPolygon polygon;
        polygon.outer() = RingOf(shape);
        if (!bg::is_valid(polygon)) continue;
        ++compared;
        const double boostArea = bg::area(polygon);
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
            if (distance > 1.0) EXPECT_EQ(shape.Contains(p, true), bg::within(q, polygon)) << p.x << "," << p.y;
        }
        const CShape other = RandomOutline(rng, coordinate(rng) / 2, coordinate(rng) / 2, 12000);
        std::vector<CLargePoint> ours;
        shape.Crossings(other, ours);
        std::vector<BPoint> theirs;
        bg::intersection(edge, LineOf(other), theirs);
        // Flattened arcs move crossings a little; grazing ones may come and
        // go, so compare when every crossing is clear.
        for (const CLargePoint& p : ours) {
            double best = 1e300;
            for (const BPoint& q : theirs) best = std::min(best, std::hypot(p.x - q.x(), p.y - q.y()));
            EXPECT_LT(best, 1.0) << p.x << "," << p.y;
        }
        EXPECT_EQ(ours.size(), theirs.size());
    }
    EXPECT_GT(compared, 150) << "seed " << seed;
}

} // namespace
