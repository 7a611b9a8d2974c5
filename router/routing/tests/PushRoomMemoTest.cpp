/*
 * Checks a memo that maps a routing question, packed into a key, to a room stored as a double. The
 * helpers build a key from a horizontal piece plus default settings, so a test can vary one part
 * of the question at a time. One test looks for false hits between nearly equal keys; the other
 * fills the table with random keys, reads them back, clears it and uses it again.
 */
#include "router/routing/PushRoomMemo.h"

#include "router/geometry/LinePiece.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::routing {
namespace {

using geometry::Line;
using geometry::LinePiece;

// A horizontal piece from x0 to x1 at height y.
LinePiece piece(int x0, int x1, int y) {
    // The start line points up and the end line down, both crossing the carrier: piece(0, 1000, 0)
    // runs from (0, 0) to (1000, 0).
    return LinePiece(Line(x0, y - 10, x0, y + 10), Line(x0, y, x1, y), Line(x1, y + 10, x1, y - 10));
}

PushRoomMemo::Key key(const LinePiece& p, bool side = false, int layer = 0, int net = 3, int halfWidth = 100,
                      int clearanceClass = 1, int traceDepth = 2, int viaDepth = 1) {
    return PushRoomMemo::keyOf(p, side, layer, net, halfWidth, clearanceClass, traceDepth, viaDepth);
}

// A room asked for one piece must never answer for another question: every
// field of the question tells two keys apart.
TEST(PushRoomMemoTest, AnswersOnlyTheQuestionAsked) {
    const LinePiece base = piece(0, 1000, 0);
    PushRoomMemo memo;
    memo.put(key(base), 250.0);
    ASSERT_NE(memo.find(key(base)), nullptr);
    EXPECT_EQ(*memo.find(key(base)), 250.0);

    struct Case {
        const char* differs;
        PushRoomMemo::Key other;
    };
    // Defaults skipped over are restated, so that only the named field differs from the base key:
    // the via case passes 2 again before its 0.
    const Case cases[] = {
        {"side", key(base, true)},
        {"layer", key(base, false, 1)},
        {"net", key(base, false, 0, 4)},
        {"half width", key(base, false, 0, 3, 101)},
        {"clearance class", key(base, false, 0, 3, 100, 2)},
        {"trace push depth", key(base, false, 0, 3, 100, 1, 1)},
        {"via push depth", key(base, false, 0, 3, 100, 1, 2, 0)},
        {"end line (a cut piece)", key(piece(0, 999, 0))},
        {"start line", key(piece(1, 1000, 0))},
        {"carrier", key(piece(0, 1000, 1))},
        {"reversed", key(base.opposite())},
    };
    for (const Case& c : cases) EXPECT_EQ(memo.find(c.other), nullptr) << c.differs;
}

// Rooms stay found while the table grows past its first slots, and a cleared
// memo (a new search) knows none of them.
TEST(PushRoomMemoTest, KeepsEveryRoomAsItGrowsAndForgetsThemOnClear) {
    geometry::Random random(7);
    std::vector<PushRoomMemo::Key> keys;
    std::vector<double> rooms;
    PushRoomMemo memo;
    for (int i = 0; i < 2000; ++i) {
        const int x = static_cast<int>(random.below(100000));
        const int y = static_cast<int>(random.below(100000));
        keys.push_back(key(piece(x, x + 1 + static_cast<int>(random.below(5000)), y), (i & 1) != 0));
        // A repeated key is dropped, keeping keys and rooms parallel and the size check exact.
        // Values may then run ahead of indices: if i = 5 is the first repeat, rooms[5] holds 6.0.
        if (memo.find(keys.back()) != nullptr) {
            keys.pop_back();
            continue;
        }
        rooms.push_back(static_cast<double>(i));
        memo.put(keys.back(), rooms.back());
    }
    ASSERT_EQ(memo.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const double* room = memo.find(keys[i]);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(*room, rooms[i]);
    }
    memo.clear();
    EXPECT_EQ(memo.size(), 0U);
    for (const PushRoomMemo::Key& k : keys) EXPECT_EQ(memo.find(k), nullptr);
    // 1.5 equals no earlier room, all whole numbers, so a stale value would show.
    memo.put(keys.front(), 1.5);
    ASSERT_NE(memo.find(keys.front()), nullptr);
    EXPECT_EQ(*memo.find(keys.front()), 1.5);
}

} // namespace
} // namespace marrowick::routing
