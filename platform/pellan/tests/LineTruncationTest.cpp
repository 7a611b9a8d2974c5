/*
 * Cuts lines against line and arc obstacles and checks both the answer and the resulting end, so a
 * miss must also leave end where it was. One table serves both functions, and a second test passes
 * a single end through several obstacles.
 */
#include "platform/pellan/LineTruncation.h"

#include <gtest/gtest.h>

namespace {

// For a line obstacle centre and anticlockwise are ignored; for an arc, equal a and b mean a full
// circle.
struct TruncationCase {
    const char* name;
    CPoint start, end;
    CPoint a, b;      // the obstacle's ends
    bool arc;         // an arc about centre
    CLargePoint centre;
    bool anticlockwise;
    long tolerance;
    bool cut;
    CPoint expected;
};

} // namespace

TEST(LineTruncation, CutsTheLineAtTheMeetingNearestItsStart) {
    const TruncationCase cases[] = {
        {"crossing line", {0, 0}, {100, 0}, {40, -10}, {40, 10}, false, {}, true, 0, true, {40, 0}},
        {"line beyond the end", {0, 0}, {100, 0}, {140, -10}, {140, 10}, false, {}, true, 0, false, {100, 0}},
        {"line just short, within tolerance", {0, 0}, {100, 0}, {40, 2}, {40, 10}, false, {}, true, 2, true, {40, 0}},
        {"line just short, no tolerance", {0, 0}, {100, 0}, {40, 2}, {40, 10}, false, {}, true, 0, false, {100, 0}},
        {"collinear overlap", {0, 0}, {100, 0}, {60, 0}, {30, 0}, false, {}, true, 0, true, {30, 0}},
        {"parallel apart", {0, 0}, {100, 0}, {0, 5}, {100, 5}, false, {}, true, 0, false, {100, 0}},
        {"full circle: the nearer crossing", {0, 0}, {100, 0}, {70, 0}, {70, 0}, true, {50, 0}, true, 0, true, {30, 0}},
        {"upper half arc missed", {0, 10}, {100, 10}, {80, 0}, {20, 0}, true, {50, 0}, false, 0, false, {100, 10}},
        {"upper half arc hit", {0, 10}, {100, 10}, {80, 0}, {20, 0}, true, {50, 0}, true, 0, true, {22, 10}},
        {"arc beyond the line", {0, 0}, {10, 0}, {70, 0}, {70, 0}, true, {50, 0}, true, 0, false, {10, 0}},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, since a cut overwrites it. In the upper half arc row, the
        // line y = 10 meets radius 30 about (50, 0) at x = 50 - sqrt(800), about 21.7, so end
        // becomes (22, 10).
        CPoint end = c.end;
        const bool cut = c.arc ? TruncateLineAgainstArc(c.start, end, c.a, c.b, c.centre, c.anticlockwise, c.tolerance)
                               : TruncateLineAgainstLine(c.start, end, c.a, c.b, c.tolerance);
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_EQ(end, c.expected) << c.name;
    }
}

TEST(LineTruncation, ARunningEndKeepsTheNearestOfManyObstacles) {
    CPoint end(100, 0);
    EXPECT_TRUE(TruncateLineAgainstLine({0, 0}, end, {70, -5}, {70, 5}, 0));
    EXPECT_TRUE(TruncateLineAgainstLine({0, 0}, end, {30, -5}, {30, 5}, 0));
    // The line now stops at x = 30, so the obstacle at 50 gives t = 50 / 30, beyond its end.
    EXPECT_FALSE(TruncateLineAgainstLine({0, 0}, end, {50, -5}, {50, 5}, 0));
    EXPECT_EQ(end, CPoint(30, 0));
}
