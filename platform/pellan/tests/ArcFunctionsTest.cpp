/*
 * Checks arc centres, band side points, crossings and chord approximation on small figures that
 * can be worked out by hand, many of them on the circle of radius 100 about the origin. Tables of
 * named cases drive most checks, and the name is printed when a row fails. Real-valued points are
 * compared with a small margin, whole-unit side points exactly.
 */
#include "platform/pellan/ArcFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ArcFunctions, CentresAndSidePoints) {
    struct Centre {
        const char* name;
        CPoint start, end;
        int sweep;
        bool anticlockwise;
        CLargePoint centre;
    } const centres[] = {
        {"quarter anticlockwise", CPoint(100, 0), CPoint(0, 100), 9000000, true, CLargePoint(0, 0)},
        {"quarter clockwise", CPoint(0, 100), CPoint(100, 0), 9000000, false, CLargePoint(0, 0)},
        {"half", CPoint(-50, 0), CPoint(50, 0), 18000000, true, CLargePoint(0, 0)},
        {"three quarters", CPoint(100, 0), CPoint(0, -100), 27000000, true, CLargePoint(0, 0)},
        {"line: the middle", CPoint(0, 0), CPoint(10, 20), 0, true, CLargePoint(5, 10)},
    };
    // The two quarter rows are one arc walked both ways, so they share a centre. In the three
    // quarters row, a sweep of only a quarter between the same ends would put the centre at (100,
    // -100) instead.
    for (const Centre& c : centres) {
        const CLargePoint got = ArcCentre(c.start, c.end, CAngle(c.sweep), c.anticlockwise);
        EXPECT_NEAR(got.x, c.centre.x, 1e-6) << c.name;
        EXPECT_NEAR(got.y, c.centre.y, 1e-6) << c.name;
    }
    CPoint a, b;
    // Width 20 puts each point 10 units from the line.
    ArcEnd(20, true, a, b, CPoint(0, 0), CPoint(100, 0), CAngle(), true);
    EXPECT_EQ(a, CPoint(0, 10)); // left of the way along
    EXPECT_EQ(b, CPoint(0, -10));
    // At the end of the segment the order is reversed: a is now on the right of the direction of
    // travel.
    ArcEnd(20, false, a, b, CPoint(0, 0), CPoint(100, 0), CAngle(), true);
    EXPECT_EQ(a, CPoint(100, -10));
    EXPECT_EQ(b, CPoint(100, 10));
    // The flag decides the order even for a straight line, where it has no effect on the shape.
    ArcEnd(20, true, a, b, CPoint(0, 0), CPoint(100, 0), CAngle(), false);
    EXPECT_EQ(a, CPoint(0, -10));
    // On an anticlockwise arc the left side is the inner one.
    ArcEnd(20, true, a, b, CPoint(100, 0), CPoint(0, 100), CAngle(9000000), true);
    // Travel at (100, 0) is straight up, so left points to the centre and a lies at radius 90.
    EXPECT_EQ(a, CPoint(90, 0));
    EXPECT_EQ(b, CPoint(110, 0));
}

TEST(ArcFunctions, Crossings) {
    struct Case {
        const char* name;
        CPoint s1, e1;
        int sweep1;
        bool ccw1;
        CPoint s2, e2;
        int sweep2;
        bool ends;
        int count;
    } const cases[] = {
        {"crossing lines", CPoint(0, 0), CPoint(10, 10), 0, true, CPoint(0, 10), CPoint(10, 0), 0, true, 1},
        {"parallel lines", CPoint(0, 0), CPoint(10, 0), 0, true, CPoint(0, 5), CPoint(10, 5), 0, true, 0},
        {"touching ends kept", CPoint(0, 0), CPoint(10, 0), 0, true, CPoint(10, 0), CPoint(10, 10), 0, true, 1},
        {"touching ends left out", CPoint(0, 0), CPoint(10, 0), 0, true, CPoint(10, 0), CPoint(10, 10), 0, false, 0},
        {"line through a half circle", CPoint(100, 0), CPoint(-100, 0), 18000000, true, CPoint(0, -200),
         CPoint(0, 200), 0, true, 1},
        {"line through the other half misses", CPoint(100, 0), CPoint(-100, 0), 18000000, false, CPoint(0, 50),
         CPoint(0, 200), 0, true, 0},
        {"two arcs", CPoint(100, 0), CPoint(-100, 0), 18000000, true, CPoint(50, 200), CPoint(50, -100), 18000000, true, 1},
    };
    // The second segment runs with its flag set in each row, and one ends value serves both
    // segments. In the two arcs row the circles meet near (-97.4, 22.4) and (22.4, -97.4); only
    // the first is on the upper half, so one crossing is expected.
    for (const Case& c : cases) {
        std::vector<CLargePoint> points;
        EXPECT_EQ(ArcIntersect(points, c.s1, c.e1, CAngle(c.sweep1), c.ccw1, c.s2, c.e2, CAngle(c.sweep2), true, c.ends,
                               c.ends),
                  c.count)
            << c.name;
        EXPECT_EQ(points.size(), static_cast<std::size_t>(c.count)) << c.name;
    }
    std::vector<CLargePoint> at;
    ArcIntersect(at, CPoint(100, 0), CPoint(-100, 0), CAngle(18000000), true, CPoint(0, -200), CPoint(0, 200), CAngle(),
                 true, true, true);
    // The line x = 0 meets the upper half circle at its top.
    EXPECT_NEAR(at[0].x, 0, 1e-9);
    EXPECT_NEAR(at[0].y, 100, 1e-9);
}

TEST(ArcFunctions, ApproximationKeepsChordsNearTheArc) {
    struct Case {
        const char* name;
        int sweep;
        long radius, limit;
        int count;
    } const cases[] = {
        {"small arc: one chord", 1000000, 1000, 100, 0},
        {"half turn of radius 10000", 18000000, 10000, 100, 11},
        {"no radius", 9000000, 0, 100, 0},
        {"a limit above the radius: quarter turns", 36000000, 50, 100, 3},
    };
    for (const Case& c : cases) {
        const ArcSteps steps = ArcApproximation(CAngle(c.sweep), true, c.radius, c.limit);
        EXPECT_EQ(steps.count, c.count) << c.name;
        // A chord over a turn strays radius * (1 - cos(turn / 2)) from its arc. For the half turn,
        // 11 points make twelve chords of 15 degrees that stray about 86 units; eleven chords
        // would stray about 102, over the limit of 100.
        if (c.radius > 0 && c.limit < c.radius) {
            const double turn = std::abs(steps.step.Value()) * M_PI / 18000000.0;
            EXPECT_LE(c.radius * (1 - std::cos(turn / 2)), c.limit + 1e-9) << c.name;
        }
    }
    // A clockwise arc must step by a negative turn.
    EXPECT_LT(ArcApproximation(CAngle(18000000), false, 10000, 100).step.Value(), 0);
}

} // namespace
