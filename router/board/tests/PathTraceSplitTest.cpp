// A trace split where many items of its net meet it: the parts, the loops
// taken out afterwards, and a stop of the run reaching the splits.
#include "router/board/StopHandle.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/board/tests/BoardConsistency.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::board {
namespace {

using geometry::IntegerPoint;
using geometry::Point;
using testing::BoardBuilder;
using testing::boardIsConsistent;
using testing::TestBoard;

constexpr int PITCH = 100;

// Asks for a stop from its limit-th question on (never with limit < 0).
class StopAfter final : public StopHandle {
public:
    explicit StopAfter(int limit) : limit_(limit) {}
    bool isStopRequested() const override { return limit_ >= 0 && ++asked_ > limit_; }
    int asked() const { return asked_; }

private:
    int limit_;
    mutable int asked_ = 0;
};

// n vertical traces of net 1 at x = PITCH .. n * PITCH from pins below to
// free ends above, the pins joined in a row by traces, and a trace of net 1
// across them all at y = 0 with free ends: every piece of the crossing trace
// between two verticals closes a loop through the row once it is split.
struct Ladder {
    TestBoard board = BoardBuilder().build();
    std::vector<ComponentPinPtr> pins;
    PathTracePtr crossing;

    explicit Ladder(int n) {
        for (int k = 1; k <= n; ++k) {
            pins.push_back(board.pin({PITCH * k, -1000}, 20, {1}));
            board.trace({{PITCH * k, -1000}, {PITCH * k, 1000}}, 0, 10, {1});
            if (k > 1) board.trace({{PITCH * (k - 1), -1000}, {PITCH * k, -1000}}, 0, 10, {1});
        }
        crossing = board.trace({{0, 0}, {PITCH * (n + 1), 0}}, 0, 10, {1});
    }
};

bool allJoined(const Ladder& ladder) {
    const ItemSet joined = ladder.pins.front()->connectedItems(1);
    for (const ComponentPinPtr& pin : ladder.pins)
        if (!joined.contains(pin)) return false;
    return true;
}

// The parts run one after the other from the first corner to the last.
bool runInOrder(const std::vector<PathTracePtr>& parts, const Point& first, const Point& last) {
    if (parts.empty() || !(parts.front()->firstCorner() == first) || !(parts.back()->lastCorner() == last))
        return false;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (!(parts[i - 1]->lastCorner() == parts[i]->firstCorner())) return false;
    return true;
}

// Few crossings ask the loop check trace by trace; many find the net's
// loops in one walk first. Either way every crossing joins, the pieces that
// would close a loop go, and the pins stay joined.
TEST(PathTraceSplitTest, ACrossingOfManyTracesJoinsThemAllAndLeavesNoLoop) {
    for (const int n : {3, 12, 40}) {
        SCOPED_TRACE(n);
        Ladder ladder(n);
        const std::vector<PathTracePtr> parts = ladder.crossing->splitAtContacts(nullptr);
        ASSERT_EQ(parts.size(), static_cast<std::size_t>(n + 1));
        EXPECT_TRUE(runInOrder(parts, Point(IntegerPoint(0, 0)), Point(IntegerPoint(PITCH * (n + 1), 0))));
        EXPECT_TRUE(boardIsConsistent(ladder.board));
        EXPECT_TRUE(allJoined(ladder));
        for (const auto& trace : ladder.board->allTraces()) EXPECT_FALSE(trace->closesLoop());
        // The two outer pieces end free: nothing else joins their ends.
        EXPECT_TRUE(parts.front()->isOnBoard());
        EXPECT_TRUE(parts.back()->isOnBoard());
    }
}

// A stop of the run ends the splitting part-way: what is split stays split,
// the rest of the trace stays whole, and the board stays consistent.
TEST(PathTraceSplitTest, AStopEndsTheSplitsPartWay) {
    const int n = 30;
    struct Case {
        int stopAfter;
        bool splitSome;
    };
    for (const Case c : {Case{0, false}, Case{5, true}}) {
        SCOPED_TRACE(c.stopAfter);
        Ladder ladder(n);
        const StopAfter stop(c.stopAfter);
        const StopHandle::Scope scope(&stop);
        const std::vector<PathTracePtr> parts = ladder.crossing->splitAtContacts(nullptr);
        EXPECT_GT(stop.asked(), 0);
        EXPECT_LT(parts.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(parts.size() > 1, c.splitSome);
        EXPECT_TRUE(runInOrder(parts, Point(IntegerPoint(0, 0)), Point(IntegerPoint(PITCH * (n + 1), 0))));
        for (const PathTracePtr& part : parts) EXPECT_TRUE(part->isOnBoard());
        EXPECT_TRUE(boardIsConsistent(ladder.board));
        EXPECT_TRUE(allJoined(ladder));
    }
}

TEST(PathTraceSplitTest, TheCurrentStopHandleBelongsToItsScope) {
    const StopAfter never(-1);
    const StopAfter now(0);
    EXPECT_EQ(StopHandle::current(), nullptr);
    {
        const StopHandle::Scope outer(&never);
        EXPECT_FALSE(StopHandle::currentStopRequested());
        {
            const StopHandle::Scope inner(&now);
            EXPECT_TRUE(StopHandle::currentStopRequested());
        }
        EXPECT_EQ(StopHandle::current(), &never);
    }
    EXPECT_EQ(StopHandle::current(), nullptr);
    EXPECT_FALSE(StopHandle::currentStopRequested());
}

} // namespace
} // namespace marrowick::board
