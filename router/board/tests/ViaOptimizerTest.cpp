#include "router/board/ViaOptimizer.h"

#include "router/board/LayerTraceCosts.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/PushFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using testing::BoardBuilder;
using testing::TestBoard;

constexpr int ATTEMPTS = 10;

TestBoard emptyBoard(AngleRule rule = AngleRule::DIAGONAL_45) {
    return BoardBuilder().angleRule(rule).clearance(50).build();
}

// Vias that are not moved: the board stays as it was.
TEST(ViaOptimizer, Refusals) {
    struct Case {
        std::string name;
        LockLevel viaLock;
        int attempts;
        int traces; // traces of the via's net leaving it
    };
    const Case cases[] = {
        {"push-locked via", LockLevel::PUSH_LOCKED, ATTEMPTS, 1},
        {"no attempts left", LockLevel::NOT_LOCKED, 0, 1},
        {"three contacts", LockLevel::NOT_LOCKED, ATTEMPTS, 3},
        {"no contact", LockLevel::NOT_LOCKED, ATTEMPTS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = emptyBoard();
        const ViaPtr via = b.via({0, 0}, 150, {1}, 0, -1, c.viaLock);
        const std::vector<std::vector<IntegerPoint>> legs{
            {{0, 0}, {3000, 0}, {3000, 3000}}, {{0, 0}, {0, -3000}}, {{0, 0}, {-3000, 0}}};
        for (int k = 0; k < c.traces; ++k) b.trace(legs[static_cast<std::size_t>(k)], k % 2, 50, {1});
        const auto before = testing::canonicalDump(b.board());
        EXPECT_FALSE(ViaOptimizer::optimizeVia(b.board(), *via, {}, 500, c.attempts));
        EXPECT_EQ(testing::canonicalDump(b.board()), before);
    }
}

// A via on one trace whose next corner can be reached moves onto it and the
// trace gets shorter.
TEST(ViaOptimizer, OneTraceMovesOntoTheNextCorner) {
    TestBoard b = emptyBoard();
    const ViaPtr via = b.via({0, 0}, 150, {1});
    b.trace({{0, 0}, {2000, 0}, {2000, 3000}}, 0, 50, {1});
    const double before = b->totalTraceLength();
    b->newSnapshot();
    EXPECT_TRUE(ViaOptimizer::optimizeVia(b.board(), *via, {}, 500, ATTEMPTS));
    EXPECT_NE(via->getCentre(), IntegerPoint(0, 0));
    EXPECT_LT(b->totalTraceLength(), before);
    EXPECT_EQ(testing::breachCount(b.board()), 0);
}

// The next corner cannot be reached (a keepout stands in the way) and the
// trace turns by a right angle there: the foot of the perpendicular is the
// corner itself, so the via stays.
TEST(ViaOptimizer, BlockedRightAngleStays) {
    TestBoard b = emptyBoard();
    const ViaPtr via = b.via({0, 0}, 150, {1});
    b.trace({{0, 0}, {2000, 0}, {2000, 3000}}, 0, 50, {1});
    b.keepout(geometry::AxisBox(200, -1000, 600, 1000), 0);
    const auto before = testing::canonicalDump(b.board());
    EXPECT_FALSE(ViaOptimizer::optimizeOnOneTrace(b.board(), *via, 500, ATTEMPTS));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

// Two traces on layers of equal costs whose legs leave the via axis-parallel
// at a right angle: no step applies.
TEST(ViaOptimizer, RightAngleLegsWithEqualCostsStay) {
    TestBoard b = emptyBoard(AngleRule::ORTHOGONAL_90);
    const ViaPtr via = b.via({0, 0}, 150, {1});
    b.trace({{0, 0}, {3000, 0}}, 0, 50, {1});
    b.trace({{0, 0}, {0, 3000}}, 1, 50, {1});
    const LayerTraceCosts equal{1.0, 1.0};
    const std::vector<LayerTraceCosts> costs{equal, equal};
    EXPECT_EQ(ViaOptimizer::positionBetweenTraces(b.board(), *via, 50, 1, 0, equal, {3000, 0}, 50, 1, 1, equal,
                                                  {0, 3000}),
              std::nullopt);
    const auto before = testing::canonicalDump(b.board());
    EXPECT_FALSE(ViaOptimizer::optimizeVia(b.board(), *via, costs, 500, ATTEMPTS));
    EXPECT_EQ(testing::canonicalDump(b.board()), before);
}

// Collinear legs in the same direction: the via moves towards the nearer
// corner (with the other trace), and nothing else is tried.
TEST(ViaOptimizer, CollinearLegsMoveTowardsTheNearerCorner) {
    TestBoard b = emptyBoard();
    const ViaPtr via = b.via({0, 0}, 150, {1});
    const LayerTraceCosts equal{1.0, 1.0};
    const auto position = ViaOptimizer::positionBetweenTraces(b.board(), *via, 50, 1, 0, equal, {4000, 0}, 50, 1, 1,
                                                              equal, {2000, 0});
    EXPECT_EQ(position, IntegerPoint(2000, 0));
    // The nearer corner behind a keepout on the moving trace's layer: the
    // free part of the way only.
    b.keepout(geometry::AxisBox(1000, -1000, 1400, 1000), 0);
    const auto blocked = ViaOptimizer::positionBetweenTraces(b.board(), *via, 50, 1, 0, equal, {4000, 0}, 50, 1, 1,
                                                             equal, {2000, 0});
    ASSERT_TRUE(blocked.has_value());
    EXPECT_LT(blocked->x, 1000);
    EXPECT_EQ(blocked->y, 0);
}

// farthestFreePosition: the target itself when free; bisection stops at
// 0.3 * halfWidth + 1 (a half width of 10 gives 4.0, so with 6 units free
// it does not start).
TEST(ViaOptimizer, FarthestFreePosition) {
    TestBoard b = emptyBoard();
    const ViaPtr via = b.via({0, 0}, 150, {1});
    EXPECT_EQ(ViaOptimizer::farthestFreePosition(b.board(), *via, {0, 0}, 50, 0, 1), std::nullopt);
    EXPECT_EQ(ViaOptimizer::farthestFreePosition(b.board(), *via, {3000, 0}, 50, 0, 1), IntegerPoint(3000, 0));
    // A via of another net near the target: the via stops before it.
    b.via({3000, 0}, 150, {2});
    const auto stopped = ViaOptimizer::farthestFreePosition(b.board(), *via, {3000, 0}, 50, 0, 1);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_LT(stopped->x, 3000 - 300);
    EXPECT_GT(stopped->x, 0);
}

TEST(ViaOptimizer, AnyAngleRefusesTinyBends) {
    TestBoard b = emptyBoard(AngleRule::ANY_ANGLE);
    const ViaPtr via = b.via({0, 0}, 150, {1});
    EXPECT_FALSE(ViaOptimizer::canMoveToBend(b.board(), *via, {1, 0}, 50, 0, 1, {3000, 0}, 50, 1, 1));
    EXPECT_FALSE(ViaOptimizer::canMoveToBend(b.board(), *via, {0, 0}, 50, 0, 1, {3000, 0}, 50, 1, 1));
    EXPECT_TRUE(ViaOptimizer::canMoveToBend(b.board(), *via, {1000, 0}, 50, 0, 1, {1000, 3000}, 50, 1, 1));
}

} // namespace
} // namespace marrowick::board
