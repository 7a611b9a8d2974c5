#include "router/board/DetourRoomMemo.h"

#include "router/geometry/Line.h"
#include "router/geometry/LineChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::Line;
using geometry::LineChain;

// A detour as a push lays it: the pushed trace's line in, border lines of
// the region round it, its line out.
std::vector<Line> detourLines() {
    return {Line(IntegerPoint(0, -5000), IntegerPoint(0, 5000)), Line(IntegerPoint(-3000, 1000), IntegerPoint(3000, 1000)),
            Line(IntegerPoint(2000, -3000), IntegerPoint(2000, 3000)),
            Line(IntegerPoint(3000, -1000), IntegerPoint(-3000, -1000)),
            Line(IntegerPoint(4000, -5000), IntegerPoint(4000, 5000))};
}

std::optional<DetourRoomMemo::Key> keyOf(const std::vector<Line>& lines, std::vector<int> nets = {7}, int layer = 1,
                                         int halfWidth = 150, int clearanceClass = 2, int traceDepth = 19,
                                         int viaDepth = 5) {
    const LineChain chain(lines);
    return DetourRoomMemo::keyOf(chain, layer, halfWidth, nets, clearanceClass, traceDepth, viaDepth);
}

// A room kept for one detour must never answer another: every line of the
// detour and every setting of the pushing trace tells two keys apart.
TEST(DetourRoomMemoTest, AnswersOnlyTheDetourAsked) {
    const std::optional<DetourRoomMemo::Key> base = keyOf(detourLines());
    ASSERT_TRUE(base);
    DetourRoomMemo memo;
    memo.put(*base, 420.5);
    ASSERT_NE(memo.find(*base), nullptr);
    EXPECT_EQ(*memo.find(*base), 420.5);

    std::vector<Line> movedEnd = detourLines();
    movedEnd.back() = Line(IntegerPoint(4100, -5000), IntegerPoint(4100, 5000));
    std::vector<Line> movedMiddle = detourLines();
    movedMiddle[2] = Line(IntegerPoint(2100, -3000), IntegerPoint(2100, 3000));
    std::vector<Line> shorter = detourLines();
    shorter.erase(shorter.begin() + 2);
    struct Case {
        const char* differs;
        std::optional<DetourRoomMemo::Key> other;
    };
    const Case cases[] = {
        {"last line", keyOf(movedEnd)},
        {"inner line", keyOf(movedMiddle)},
        {"line count", keyOf(shorter)},
        {"net", keyOf(detourLines(), {8})},
        {"layer", keyOf(detourLines(), {7}, 0)},
        {"half width", keyOf(detourLines(), {7}, 1, 151)},
        {"clearance class", keyOf(detourLines(), {7}, 1, 150, 3)},
        {"trace push depth", keyOf(detourLines(), {7}, 1, 150, 2, 18)},
        {"via push depth", keyOf(detourLines(), {7}, 1, 150, 2, 19, 4)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.other) << c.differs;
        EXPECT_EQ(memo.find(*c.other), nullptr) << c.differs;
    }
    memo.clear();
    EXPECT_EQ(memo.find(*base), nullptr);
}

// Detours longer than a key holds, and traces of several nets, are worked
// out every time instead.
TEST(DetourRoomMemoTest, NoKeyForLongDetoursOrSeveralNets) {
    std::vector<Line> lines;
    for (int i = 0; i <= DetourRoomMemo::MAX_LINES; ++i) {
        const bool across = i % 2 == 0;
        const int at = 1000 * i;
        lines.push_back(across ? Line(IntegerPoint(at, 0), IntegerPoint(at, 1000))
                               : Line(IntegerPoint(0, at), IntegerPoint(1000, at)));
    }
    ASSERT_EQ(static_cast<int>(lines.size()), DetourRoomMemo::MAX_LINES + 1);
    EXPECT_FALSE(keyOf(lines));
    lines.pop_back();
    EXPECT_TRUE(keyOf(lines));
    EXPECT_FALSE(keyOf(detourLines(), {7, 8}));
    EXPECT_FALSE(keyOf(detourLines(), {}));
}

} // namespace
} // namespace marrowick::board
