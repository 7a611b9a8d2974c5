// The pin exchange and the step route.
#include "router/board/ComponentPin.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/ModeState.h"
#include "router/interaction/PinExchangeState.h"
#include "router/interaction/StepRouteState.h"
#include "router/interaction/tests/EditingFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::EditFixture;
using testing::R1_1;
using testing::R1_2;
using testing::R2_1;
using testing::R3_1;

// Restricted to pins, because a trace at the same point could be picked first. A pin with a net
// must lie there, as the first item is dereferenced unchecked.
int pinNetAt(const EditFixture& f, const geometry::RealPoint& p) {
    return (*f.controller.pickItemsWithFilter(p, board::ItemKindFilter::pins()).begin())->getNet(0);
}

TEST(PinExchangeStateTest, APinWithoutPartnersStartsNothing) {
    EditFixture f;
    // The call takes a screen position, so the board point is converted first.
    f.controller.startPinSwap(f.screen(R3_1));
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.fields.message(), "this pin has no exchangeable pin");
}

// R1-1 does have partners, so the exchange opens, but R2-1 is not among them. The click there ends
// the exchange and must leave the design text untouched.
TEST(PinExchangeStateTest, AClickOutsideTheCandidatesChangesNothing) {
    EditFixture f;
    const std::string before = f.designText();
    f.controller.startPinSwap(f.screen(R1_1));
    auto* exchange = f.stateAs<PinExchangeState>();
    ASSERT_NE(exchange, nullptr);
    EXPECT_FALSE(exchange->candidates().empty());
    f.click(R2_1);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.designText(), before);
}

// The exchange changes the nets of two pins but counts as one step, so a single undo has to bring
// back both. Undoing one pin only would leave the same net on both.
TEST(PinExchangeStateTest, OneUndoRestoresBothPins) {
    EditFixture f;
    const int a = pinNetAt(f, R1_1);
    const int b = pinNetAt(f, R1_2);
    f.controller.startPinSwap(f.screen(R1_1));
    ASSERT_NE(f.stateAs<PinExchangeState>(), nullptr);
    f.click(R1_2);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(pinNetAt(f, R1_1), b);
    EXPECT_EQ(pinNetAt(f, R1_2), a);
    EXPECT_EQ(f.fields.message(), "pins exchanged");
    f.controller.undo();
    EXPECT_EQ(pinNetAt(f, R1_1), a);
    EXPECT_EQ(pinNetAt(f, R1_2), b);
}

// The step route exists only with diagnostics on.
struct StepFixture : EditFixture {
    // Lays 50000 units of net A from R1-1, which leaves the connection open for the search, and
    // switches the diagnostics on, as the key is ignored without them.
    StepFixture() : EditFixture({.wires = "(wire (path Top 250 10000 10000 10000 15000) (net A))"}) {
        board().setTestLevel(board::DiagnosticsLevel::BASIC);
    }
    StepRouteState* startAt(const geometry::RealPoint& p) {
        // The key acts at the mouse position, so the mouse has to be there first. The result is
        // null if no step route starts.
        move(p);
        key(U'e');
        return stateAs<StepRouteState>();
    }
};

TEST(StepRouteStateTest, OnlyWithDiagnostics) {
    StepFixture f;
    // Takes back the level set by the fixture's constructor, so the board is otherwise the same as
    // in the tests where the start works.
    f.board().setTestLevel(board::DiagnosticsLevel::QUIET);
    EXPECT_EQ(f.startAt(R1_1), nullptr);
}

TEST(StepRouteStateTest, DigitsStepTheSearch) {
    StepFixture f;
    StepRouteState* step = f.startAt(R1_1);
    ASSERT_NE(step, nullptr);
    // Started on an item with a connection to make, the state has a search to step. Over a free
    // spot it only grows cells.
    ASSERT_TRUE(step->isSearchActive());
    f.key(U'0');
    EXPECT_EQ(step->stepCount(), 1);
    // The digit is a power of ten: 0 makes 10^0 = 1 step and 1 makes up to 10^1 = 10 more. The
    // bound is 1 + 10 = 11 and not an exact count, because the search may end sooner.
    f.key(U'1');
    EXPECT_LE(step->stepCount(), 11);
    // To the end: the connection is traced and inserted.
    f.key(U'a');
    EXPECT_TRUE(step->hasTracedPath());
    f.key(27);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    f.expectClean();
}

TEST(StepRouteStateTest, CellsGrowOverAFreeSpot) {
    StepFixture f;
    StepRouteState* step = f.startAt(testing::FREE_SPOT);
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(step->isSearchActive());
    // Some cells may be complete right after the start, so growth is measured against this count
    // and not against zero.
    const std::size_t completed = step->completedCellCount();
    f.key(U'n');
    EXPECT_GT(step->completedCellCount(), completed);
    // Runs until no cell is pending, which shows that the growth comes to an end. The click
    // afterwards leaves the step route.
    f.key(U'a');
    EXPECT_EQ(step->pendingCellCount(), 0u);
    f.click(testing::FREE_SPOT);
    EXPECT_TRUE(f.controller.getState()->isModeState());
}

} // namespace
} // namespace marrowick::interaction
