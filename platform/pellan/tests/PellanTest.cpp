/*
 * Checks angle reduction and conversion, box nesting and growth, and the point, arc and curvature
 * functions. Expected angles are in 1/100000 degree, so straight up is 9000000, and the arc checks
 * share one circle of radius 100 about the origin.
 */
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/PointFunctions.h"

#include <gtest/gtest.h>

namespace {

TEST(Angle, NormalisesIntoOneTurnAndConvertsDegrees) {
    struct Case {
        const char* name;
        long long value;
        int normalised;
    } const cases[] = {
        {"zero", 0, 0},
        {"full turn", 36000000, 0},
        {"just under", 35999999, 35999999},
        {"minus one", -1, 35999999},
        {"two turns and a bit", 72000005, 5},
        {"minus a turn and a half", -54000000, 18000000},
    };
    // Minus a turn and a half leaves a remainder of -18000000, and adding one turn gives 18000000.
    for (const Case& c : cases) EXPECT_EQ(CAngle::Normalized(c.value), c.normalised) << c.name;
    EXPECT_EQ(CAngle::FromDegrees(0.025).Value(), 2500);
    // Conversion does not normalise, so the sign survives until AngleNormalize is called.
    EXPECT_EQ(CAngle::FromDegrees(-90).Value(), -9000000);
    EXPECT_EQ(CAngle::ThouDegrees(45000).Value(), 4500000);
    CAngle a(-9000000);
    EXPECT_EQ(a.AngleNormalize().Value(), 27000000);
}

TEST(Box, CoversTellsApartOverlapAndNesting) {
    const CBox outer(0, 0, 100, 100);
    struct Case {
        const char* name;
        CBox other;
        int covers;
    } const cases[] = {
        {"apart", CBox(200, 0, 300, 100), 0},
        {"touching edge", CBox(100, 0, 200, 100), 1},
        {"overlap", CBox(50, 50, 150, 150), 1},
        {"inside", CBox(10, 10, 90, 90), 2},
        {"equal", CBox(0, 0, 100, 100), 2},
        {"around", CBox(-10, -10, 110, 110), 3},
        {"empty", CBox(), 0},
    };
    // Equal boxes answer 2 because holding the other is tested first; the touching edge row
    // answers 1 because shared edges count as meeting.
    for (const Case& c : cases) EXPECT_EQ(outer.Covers(c.other), c.covers) << c.name;
    CBox grown = outer;
    grown.Inflate(2, 2, 2, 2);
    EXPECT_EQ(grown, CBox(-2, -2, 102, 102));
    CBox empty;
    empty.Inflate(2, 2, 2, 2);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PointFunctions, AnglesDistancesAndPointsOnArcs) {
    EXPECT_EQ(PointAngle(CPoint(0, 10), CPoint(0, 0)).Value(), 9000000);
    EXPECT_EQ(PointAngle(CPoint(-10, 0), CPoint(0, 0)).Value(), 18000000);
    EXPECT_EQ(PointAngle(CPoint(0, -10), CPoint(0, 0)).Value(), 27000000);
    // Coinciding points have no direction, and the answer is fixed at 0.
    EXPECT_EQ(PointAngle(CPoint(5, 5), CPoint(5, 5)).Value(), 0);
    EXPECT_DOUBLE_EQ(PointLargeDistance(CPoint(0, 0), CPoint(3, 4)), 5.0);
    EXPECT_EQ(PointRotate(CPoint(10, 0), CPoint(0, 0), CAngle(9000000)), CPoint(0, 10));

    // A distance of exactly tol still counts.
    EXPECT_TRUE(IsPointOnLine(CPoint(5, 1), CPoint(0, 0), CPoint(10, 0), true, 1));
    EXPECT_FALSE(IsPointOnLine(CPoint(5, 2), CPoint(0, 0), CPoint(10, 0), true, 1));
    // The point is the start itself, which is left out when withEnds is false.
    EXPECT_FALSE(IsPointOnLine(CPoint(0, 0), CPoint(0, 0), CPoint(10, 0), false, 1));

    // The upper half of the circle of radius 100 about the origin.
    const CLargePoint centre(0, 0);
    EXPECT_TRUE(IsPointOnArc(CPoint(0, 100), CPoint(100, 0), CPoint(-100, 0), centre, true, true, 1));
    EXPECT_FALSE(IsPointOnArc(CPoint(0, -100), CPoint(100, 0), CPoint(-100, 0), centre, true, true, 1));
    // The same ends walked clockwise cover the lower half, so the point refused just above is now
    // on the arc.
    EXPECT_TRUE(IsPointOnArc(CPoint(0, -100), CPoint(100, 0), CPoint(-100, 0), centre, false, true, 1));
    EXPECT_EQ(ArcAngleGivenCentre(CPoint(100, 0), CPoint(0, 100), centre, true), 9000000);
    EXPECT_EQ(ArcAngleGivenCentre(CPoint(100, 0), CPoint(0, 100), centre, false), -27000000);

    // Two lines bend alike whatever their direction flags.
    EXPECT_EQ(CompareCurvature(0, true, 0, false, 2), 0);
    // The radii differ by 1, within the tolerance of 2.
    EXPECT_EQ(CompareCurvature(100, true, 101, true, 2), 0);
    EXPECT_EQ(CompareCurvature(100, true, 0, true, 2), 1);
    // A clockwise arc bends by -1/100, which is less than the 0 of a line.
    EXPECT_EQ(CompareCurvature(100, false, 0, true, 2), -1);
    EXPECT_EQ(CompareCurvature(50, true, 100, true, 2), 1);
}

} // namespace
