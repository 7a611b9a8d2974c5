#include "router/board/BoardTraceTightener.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/tests/PushFixtures.h"
#include "router/board/tests/TighteningBoards.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace marrowick::board {
namespace {

using testing::TestBoard;
using testing::TighteningBoardLayout;

// The corners of the trace's polyline outside the clip that the tightener's
// polyline steps dropped. (The board run may still lose such corners: a
// tightened trace that runs into another trace of its net closes a loop,
// and the board removes the loop's redundant traces wherever they lie.)
std::vector<geometry::Point> cornersLostOutside(RouterBoard& board, const PathTrace& trace,
                                                const geometry::OctagonBox& clip) {
    const auto tightener = BoardTraceTightener::create(board, {.clip = clip, .accuracy = 500});
    const geometry::LineChainPtr before = trace.getPolyline();
    const geometry::LineChainPtr after = tightener->tighten(before, trace.getLayer(), trace.getHalfWidth(),
                                                            trace.nets(), trace.getClearanceClass(), trace.endPins());
    std::vector<geometry::Point> lost;
    for (const geometry::Point& corner : before->corners())
        if (!clip.containsInside(corner.toFloat()) && !after->contains(corner)) lost.push_back(corner);
    return lost;
}

class TighteningProperty : public ::testing::TestWithParam<std::tuple<AngleRule, bool>> {};

// On random boards of every angle rule, with and without a clip octagon: the
// whole-board tightening ends (no time limit, no stop), adds no clearance
// breach and makes no net's traces longer; tightening a trace keeps its
// corners outside the clip.
TEST_P(TighteningProperty, NoBreachNoLengthGainClipRespected) {
    const auto [rule, clipped] = GetParam();
    geometry::DiagnosticsCapture quiet;
    int changedBoards = 0;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        TighteningBoardLayout layout;
        layout.rule = rule;
        TestBoard b = testing::tighteningBoard(seed, layout);
        RouterBoard& board = b.board();
        std::optional<geometry::OctagonBox> clip;
        if (clipped) {
            geometry::Random random(seed * 31 + 7);
            const geometry::IntegerPoint centre = testing::tighteningPoint(random, layout.size / 2);
            clip = geometry::AxisBox(centre, centre).toOctagon().enlarged(4000.0 + random.below(8000));
        }
        if (clip) {
            for (const std::shared_ptr<Trace>& trace : board.allTraces())
                for (const geometry::Point& corner :
                     cornersLostOutside(board, static_cast<const PathTrace&>(*trace), *clip))
                    ADD_FAILURE() << "seed " << seed << " trace " << trace->getId() << " lost " << corner.toString();
        }
        const int breachesBefore = testing::breachCount(board);
        const std::map<int, double> lengthsBefore = testing::traceLengthsByNet(board);
        const std::vector<std::string> dumpBefore = testing::canonicalDump(board);

        board.markWholeBoardChanged();
        board.tightenChangedArea({.clip = clip, .accuracy = 500});

        EXPECT_EQ(board.changedArea(), nullptr);
        EXPECT_LE(testing::breachCount(board), breachesBefore) << "seed " << seed;
        for (const auto& [net, length] : testing::traceLengthsByNet(board))
            EXPECT_LE(length, lengthsBefore.at(net) + 1e-6) << "seed " << seed << " net " << net;
        if (testing::canonicalDump(board) != dumpBefore) ++changedBoards;
    }
    // The boards are loose: tightening must find work on most of them.
    EXPECT_GT(changedBoards, 12);
}

INSTANTIATE_TEST_SUITE_P(Rules, TighteningProperty,
                         ::testing::Combine(::testing::Values(AngleRule::ORTHOGONAL_90, AngleRule::DIAGONAL_45,
                                                              AngleRule::ANY_ANGLE),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(name(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_clipped" : "_whole");
                         });

} // namespace
} // namespace marrowick::board
