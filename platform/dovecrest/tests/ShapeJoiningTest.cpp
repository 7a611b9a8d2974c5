/*
 * Joins pairs of outlines whose ends lie near each other and checks which shape survives, where it
 * starts and that no gap remains. A table covers the ways two single lines can meet, with a
 * tolerance of 2; a second test joins two shapes into a closed loop and then tries to extend it.
 */
#include "platform/dovecrest/ShapeJoining.h"

#include "platform/corlow/CShape.h"

#include <gtest/gtest.h>

namespace {

CShape Line(CPoint a, CPoint b) {
    CShape s;
    s.Start(a);
    s.LineTo(b);
    return s;
}

TEST(ShapeJoining, EndsThatMeetWithinTheTolerance) {
    struct Case {
        const char* name;
        CPoint a1, a2, b1, b2;
        bool joined;
        bool firstSurvives;
        CPoint start; // of the survivor
    };
    // In "start to end" the ends differ by 2 on each axis, about 2.83 in a straight line, and
    // still join, so the tolerance is not a straight-line distance. In "start to start" the first
    // line is turned round and the survivor starts at (10, 0).
    const Case cases[] = {
        {"end to start", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true, true, {0, 0}},
        {"end to end", {0, 0}, {10, 0}, {10, 10}, {11, 1}, true, true, {0, 0}},
        {"start to end", {0, 0}, {10, 0}, {0, 10}, {2, 2}, true, false, {0, 10}},
        {"start to start", {0, 0}, {10, 0}, {0, 0}, {0, 10}, true, true, {10, 0}},
        {"apart", {0, 0}, {10, 0}, {13, 0}, {20, 0}, false, true, {0, 0}},
    };
    for (const Case& c : cases) {
        CShape a = Line(c.a1, c.a2);
        CShape b = Line(c.b1, c.b2);
        CShape* survivor = nullptr;
        EXPECT_EQ(TryAndJoinShapes(a, b, survivor, 2), c.joined) << c.name;
        if (!c.joined) {
            EXPECT_EQ(a.CountSegments(), 1) << c.name;
            continue;
        }
        ASSERT_EQ(survivor, c.firstSurvives ? &a : &b) << c.name;
        EXPECT_EQ(survivor->CountSegments(), 2) << c.name;
        EXPECT_EQ(survivor->StartPoint(), c.start) << c.name;
        // The joined outline runs without gaps.
        const CSegment& first = survivor->GetSegment(survivor->FirstPosn());
        const CSegment& second = survivor->GetSegment(survivor->LastPosn());
        // Exact equality, although the ends could be up to 2 apart per axis: joining has to move
        // them onto one point.
        EXPECT_EQ(first.End(), second.Start()) << c.name;
    }
}

TEST(ShapeJoining, ClosesWhenTheEndsMeetAndLeavesClosedOutlines) {
    CShape a = Line({0, 0}, {10, 0});
    a.LineTo({10, 10});
    CShape b = Line({10, 10}, {1, 1});
    CShape* survivor = nullptr;
    // The far end (1, 1) is also within 2 of the start (0, 0), so this join closes the outline and
    // moves that end to exactly (0, 0).
    ASSERT_TRUE(TryAndJoinShapes(a, b, survivor, 2));
    EXPECT_TRUE(a.IsClosed());
    EXPECT_EQ(a.GetSegment(a.LastPosn()).End(), CPoint(0, 0));

    CShape c = Line({0, 0}, {10, 0});
    // c starts on a's start point, but a is closed and takes nothing more; survivor is reset to
    // null.
    EXPECT_FALSE(TryAndJoinShapes(a, c, survivor, 2));
    EXPECT_EQ(survivor, nullptr);
}

} // namespace
