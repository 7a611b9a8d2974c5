/*
 * Checks box rotation by quarter turns, where corners land on whole units and can be compared
 * exactly, and the between test for angles, including ranges that cross zero.
 */
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxRotation, QuarterTurnsAboutAPoint) {
    struct Case {
        int angle;
        CPoint about;
        CBox result;
    };
    const CBox box(10, 0, 30, 4); // 20 wide, 4 tall
    const Case cases[] = {
        {0, CPoint(0, 0), box},
        {9000000, CPoint(0, 0), CBox(-4, 10, 0, 30)},
        {18000000, CPoint(0, 0), CBox(-30, -4, -10, 0)},
        {27000000, CPoint(10, 0), CBox(10, -20, 14, 0)},
        {-9000000, CPoint(10, 0), CBox(10, -20, 14, 0)},
        {9000000, CPoint(20, 2), CBox(18, -8, 22, 12)},
    };
    // For 9000000 about (0, 0), corner (10, 0) goes to (0, 10) and (30, 4) to (-4, 30), which
    // gives the box (-4, 10, 0, 30). The -9000000 and 27000000 rows are the same turn and must
    // agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CBox turned = box;
        turned.Rotate(c.angle, c.about);
        EXPECT_EQ(turned, c.result);
    }
    CBox empty;
    empty.Rotate(9000000, CPoint(5, 5));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(AngleBetween, InclusiveAnticlockwiseTurns) {
    struct Case {
        int angle, first, last;
        bool between;
    };
    const Case cases[] = {
        {0, 31500000, 4500000, true},   {31500000, 31500000, 4500000, true}, {4500000, 31500000, 4500000, true},
        {9000000, 31500000, 4500000, false}, {9000000, 4500000, 31500000, true}, {100, 100, 100, true},
        {101, 100, 100, false},
    };
    // From 31500000 to 4500000 the span is 9000000; the angle 9000000 lies 13500000 along and is
    // outside, yet inside once first and last are swapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " in " << c.first << ".." << c.last);
        EXPECT_EQ(CAngle(c.angle).IsBetween(CAngle(c.first), CAngle(c.last)), c.between);
    }
}

} // namespace
