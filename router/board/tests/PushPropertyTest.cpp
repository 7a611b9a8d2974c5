#include "router/board/CopperArea.h"
#include "router/board/DetourRoomMemo.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/TracePushHelper.h"
#include "router/board/Via.h"
#include "router/board/ViaInsertHelper.h"
#include "router/board/ViaMoveMemo.h"
#include "router/board/ViaPushHelper.h"
#include "router/board/ViaType.h"
#include "router/board/tests/PushFixtures.h"
#include "router/board/tests/RandomBoards.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <iostream>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using testing::TestBoard;

using testing::net1;
constexpr int halfWidth = 100;

struct Tally {
    int attempts = 0;
    int checksPassed = 0;
    int performsFailed = 0;
    int breachesAdded = 0;
    int changed = 0;
    int failedPerformsUndone = 0;
};

// Dense enough that most operations meet something; the angle rule changes
// with the seed.
testing::RandomBoardLayout denseLayout(std::uint64_t seed) {
    testing::RandomBoardLayout layout;
    layout.rule = seed % 3 == 0 ? AngleRule::ORTHOGONAL_90 : seed % 3 == 1 ? AngleRule::DIAGONAL_45 : AngleRule::ANY_ANGLE;
    layout.size = 15000;
    layout.traces = 120;
    layout.vias = 40;
    layout.pins = 20;
    return layout;
}

void report(const char* what, std::uint64_t seed, const Tally& t) {
    std::cout << what << " seed " << seed << " (angle rule " << seed % 3 << "): " << t.attempts << " attempts, " << t.checksPassed
              << " checks passed, " << t.performsFailed << " performs failed, " << t.breachesAdded
              << " with new breaches, " << t.changed << " changed the board, " << t.failedPerformsUndone
              << " failed performs undone\n";
}

// Every passed check of a segment is followed by a push that succeeds and
// adds no clearance breach once the segment is laid; the check changes
// nothing, and undo takes every push back exactly (failed ones too).
TEST(PushProperties, SegmentCheckAgreesWithPushAndUndoRestores) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = testing::randomBoard(seed, denseLayout(seed));
        geometry::Random random(seed * 7919);
        TracePushHelper pusher(b.board());
        Tally tally;
        for (int k = 0; k < 40; ++k) {
            const IntegerPoint from = testing::randomGridPoint(random, 14000);
            const IntegerPoint to = from.translateBy(testing::randomStep(random, b->rules().angleRule(), 1000, 8000));
            const int layer = static_cast<int>(random.below(2));
            const auto shape = geometry::LineChain(from, to).offsetShape(halfWidth, 0);
            const BorderPosition start = BorderPosition::atPoint(*shape, geometry::RealPoint(from));
            const auto before = testing::canonicalDump(b.board());
            const int breachesBefore = testing::breachCount(b.board());
            ++tally.attempts;
            const bool checked =
                pusher.canPushSegment(shape, start, std::nullopt, layer, net1, 1, 20, 5, 5, nullptr);
            ASSERT_EQ(testing::canonicalDump(b.board()), before) << "check changed the board, attempt " << k;
            b->newSnapshot();
            const bool pushed = pusher.pushSegment(shape, start, layer, net1, 1, nullptr, 20, 5, 5);
            if (checked) {
                ++tally.checksPassed;
                if (!pushed) ++tally.performsFailed;
                EXPECT_TRUE(pushed) << "attempt " << k << " from " << from.toString() << " to " << to.toString();
            }
            if (pushed && testing::canonicalDump(b.board()) != before) ++tally.changed;
            if (!pushed) ++tally.failedPerformsUndone;
            if (pushed) {
                auto trace = b->createPathTrace(geometry::LineChain::create(from, to), layer, halfWidth, net1, 1,
                                                LockLevel::NOT_LOCKED);
                if (testing::breachCount(b.board()) > breachesBefore) ++tally.breachesAdded;
            }
            ASSERT_TRUE(b->undo(nullptr));
            ASSERT_EQ(testing::canonicalDump(b.board()), before) << "undo after attempt " << k;
        }
        report("segment push", seed, tally);
        EXPECT_EQ(tally.breachesAdded, 0);
    }
}

// The same agreement for vias: a via type that fits by canPlaceVia is placed.
TEST(PushProperties, ViaCheckAgreesWithPlacement) {
    for (std::uint64_t seed = 11; seed <= 16; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = testing::randomBoard(seed, denseLayout(seed));
        const ViaType type("v", b.padstack(250), 1, false, b->rules().sharedClearanceTable());
        geometry::Random random(seed * 104729);
        Tally tally;
        for (int k = 0; k < 40; ++k) {
            const IntegerPoint centre = testing::randomGridPoint(random, 14000);
            const auto before = testing::canonicalDump(b.board());
            const int breachesBefore = testing::breachCount(b.board());
            ++tally.attempts;
            const bool checked = ViaInsertHelper::canPlaceVia(type, centre, net1, 20, 5, b.board());
            ASSERT_EQ(testing::canonicalDump(b.board()), before);
            b->newSnapshot();
            const bool placed = ViaInsertHelper::placeVia(type, centre, net1, 1, {}, 20, 5, b.board());
            if (checked) {
                ++tally.checksPassed;
                if (!placed) ++tally.performsFailed;
                EXPECT_TRUE(placed) << "attempt " << k << " at " << centre.toString();
            }
            if (placed && testing::canonicalDump(b.board()).size() > before.size() + 12) ++tally.changed;
            if (!placed) ++tally.failedPerformsUndone;
            if (placed && testing::breachCount(b.board()) > breachesBefore) ++tally.breachesAdded;
            ASSERT_TRUE(b->undo(nullptr));
            ASSERT_EQ(testing::canonicalDump(b.board()), before) << "undo after attempt " << k;
        }
        report("via placement", seed, tally);
        EXPECT_EQ(tally.breachesAdded, 0);
    }
}

// And for moving the vias already on the board.
TEST(PushProperties, ViaMoveCheckAgreesWithMove) {
    for (std::uint64_t seed = 21; seed <= 26; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = testing::randomBoard(seed, denseLayout(seed));
        geometry::Random random(seed * 15485863);
        Tally tally;
        const std::vector<ViaPtr> vias = b->allVias();
        for (const ViaPtr& via : vias) {
            const geometry::IntegerVector vector = testing::randomStep(random, b->rules().angleRule(), 300, 2000);
            const auto before = testing::canonicalDump(b.board());
            ++tally.attempts;
            const bool checked =
                ViaPushHelper::canMoveDrilledItem(*via, vector, 20, 5, nullptr, b.board(), nullptr);
            ASSERT_EQ(testing::canonicalDump(b.board()), before);
            b->newSnapshot();
            const bool moved = ViaPushHelper::moveDrilledItem(*via, vector, 20, 5, nullptr, b.board());
            if (moved) ++tally.changed;
            if (!moved) ++tally.failedPerformsUndone;
            if (moved && testing::breachCount(b.board()) > 0) ++tally.breachesAdded;
            if (checked) {
                ++tally.checksPassed;
                if (!moved) ++tally.performsFailed;
                EXPECT_TRUE(moved) << "via " << via->getId() << " by " << vector.toString();
            }
            ASSERT_TRUE(b->undo(nullptr));
            ASSERT_EQ(testing::canonicalDump(b.board()), before) << "undo after moving via " << via->getId();
        }
        report("via move", seed, tally);
        EXPECT_EQ(tally.breachesAdded, 0);
    }
}

// A search asks the push room of many pieces on one board and keeps the via
// moves and the detour rooms they ask for: every room then comes out bit for
// bit as asked without the memos, also when asked again from what the memos
// hold. Each piece comes with one shortened at its start, as the search asks
// of one trace segment from different portals (the traces it pushes round
// its far end get the same detours), and is asked again with less push
// depth (the same detours, with less depth left for the pushes nested in
// them).
TEST(PushProperties, PushRoomsWithKeptAnswersAreThoseWithout) {
    std::size_t kept = 0;
    std::size_t detoursKept = 0;
    int withVias = 0;
    for (std::uint64_t seed = 31; seed <= 36; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = testing::randomBoard(seed, denseLayout(seed));
        geometry::Random random(seed * 7919);
        struct Question {
            geometry::LinePiece piece;
            bool side;
            int layer;
            int depth;
        };
        std::vector<Question> questions;
        while (questions.size() < 300) {
            const IntegerPoint from = testing::randomGridPoint(random, 14000);
            const IntegerPoint to = from.translateBy(testing::randomStep(random, b->rules().angleRule(), 1000, 8000));
            const auto piece = geometry::LinePiece::fromPolyline(geometry::LineChain(from, to), 1);
            if (!piece) continue;
            const bool side = random.below(2) == 1;
            const int layer = static_cast<int>(random.below(2));
            questions.push_back({*piece, side, layer, 5});
            questions.push_back({piece->opposite().cutAtDistance(500.0).opposite(), side, layer, 5});
            questions.push_back({*piece, side, layer, 1 + static_cast<int>(random.below(2))});
        }
        std::vector<double> without;
        for (const Question& q : questions)
            without.push_back(
                TracePushHelper::pushCost(b.board(), q.piece, q.side, q.layer, net1, halfWidth, 1, q.depth, 5));
        const auto before = testing::canonicalDump(b.board());
        ViaMoveMemo memo;
        DetourRoomMemo detours;
        for (int round = 0; round < 2; ++round) {
            for (std::size_t i = 0; i < questions.size(); ++i) {
                const Question& q = questions[i];
                const double room = TracePushHelper::pushCost(b.board(), q.piece, q.side, q.layer, net1, halfWidth,
                                                              1, q.depth, 5, {&memo, &detours});
                EXPECT_EQ(room, without[i]) << "round " << round << ", piece " << i;
            }
        }
        ASSERT_EQ(testing::canonicalDump(b.board()), before);
        kept += memo.size();
        detoursKept += detours.size();
        if (memo.size() > 0) ++withVias;
    }
    // The boards are dense enough that pieces meet vias to move and push
    // traces round.
    EXPECT_GT(withVias, 3);
    EXPECT_GT(detoursKept, 0U);
    std::cout << "push rooms: " << kept << " via moves, " << detoursKept << " detour rooms kept\n";
}

// What the walks ended early take out of the candidates is what the whole
// walks of the own pins' nets take out, on boards with a plane among the
// nets (its pieces joined only where the pour reaches).
TEST(PushProperties, OwnPinConnectionsTakenOutAsByTheWholeWalks) {
    int takenOut = 0;
    int leftOfTheNets = 0;
    for (std::uint64_t seed = 41; seed <= 46; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        geometry::DiagnosticsCapture quiet;
        TestBoard b = testing::randomBoard(seed, denseLayout(seed));
        const int planeNet = 2 + static_cast<int>(seed % 3);
        b.copperArea(geometry::AxisBox(-15000, -15000, 0, 15000), 1, {planeNet}, false)->setPouredApart(true);
        geometry::Random random(seed * 104729);
        for (int q = 0; q < 150; ++q) {
            const IntegerPoint from = testing::randomGridPoint(random, 14000);
            const IntegerPoint to = from.translateBy(testing::randomStep(random, b->rules().angleRule(), 1000, 8000));
            const geometry::LineChain centre(from, to);
            if (centre.isEmpty()) continue;
            const geometry::ConvexPolygonShapePtr shape = centre.offsetShape(400 + static_cast<int>(random.below(3000)), 0);
            const int layer = static_cast<int>(random.below(2));
            const int n = 2 + static_cast<int>(random.below(7));
            const std::vector<std::vector<int>> netSets{{n}, {n, planeNet}, {0}};
            for (const std::vector<int>& nets : netSets) {
                const ItemSet candidates = b->overlappingItems(*shape, layer, {}, 1);
                ItemSet expected = candidates;
                for (const BoardItemPtr& own : TracePushHelper::connectedToOwnPins(b.board(), *shape, layer, nets))
                    expected.erase(own);
                ItemSet actual = candidates;
                TracePushHelper::takeOutConnectedToOwnPins(b.board(), *shape, layer, nets, actual);
                EXPECT_EQ(actual, expected) << "question " << q << ", nets " << nets.front() << "..";
                if (expected.size() < candidates.size()) ++takenOut;
                for (const BoardItemPtr& item : expected)
                    if (item->isOnLayer(layer) && item->sharesNet(nets)) ++leftOfTheNets;
            }
        }
    }
    // Both ends of the early stop are met: items taken out, and items of
    // the nets the walks do not reach.
    EXPECT_GT(takenOut, 20);
    EXPECT_GT(leftOfTheNets, 20);
    std::cout << "own pin connections: " << takenOut << " questions took items out, " << leftOfTheNets
              << " items of the nets left\n";
}

} // namespace
} // namespace marrowick::board
