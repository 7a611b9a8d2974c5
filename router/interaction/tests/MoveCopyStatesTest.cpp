// Moving and copying the selected items.
#include "router/board/ComponentPin.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/CopyItemsState.h"
#include "router/interaction/MoveItemsState.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/tests/EditingFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace marrowick::interaction {
namespace {

using testing::EditFixture;
using testing::R1_1;
using testing::R3_1;
using testing::R3_2;

// Net C joins R3's pins; net A joins R1-1 to N1-1, a component that stays.
constexpr std::string_view MOVE_WIRES = "(wire (path Top 250 60000 10000 70000 10000) (net C))\n"
                                        "(wire (path Top 190 10000 10000 10000 20000 30000 20000) (net A))\n";

// An editing fixture with the wires above already on the board and select mode entered. The
// rotation and location helpers dereference what they look up, so they need the number of an
// existing component that has a location.
struct MoveFixture : EditFixture {
    MoveFixture() : EditFixture({.wires = MOVE_WIRES}) { controller.enterSelectMode(); }
    // The selection of what lies at the point, the mouse there, and key m.
    MoveItemsState* startMove(const geometry::RealPoint& p) {
        // The click selects, and the mouse position decides where the items are held, so both come
        // before the key. If the move is refused the selection state stays current and the result
        // is null.
        click(p);
        move(p);
        key(U'm');
        return stateAs<MoveItemsState>();
    }
    // Only pins are picked, since a trace may end at the same point. The result is 0 when no pin
    // lies there.
    int componentAt(const geometry::RealPoint& p) const {
        const board::ItemSet pins = controller.pickItemsWithFilter(p, board::ItemKindFilter::pins());
        return pins.empty() ? 0 : (*pins.begin())->getComponentNo();
    }
    double rotationOf(int no) const { return board().components().get(no)->getRotation(); }
    geometry::IntegerPoint locationOf(int no) const { return *board().components().get(no)->getLocation(); }
};

// Plus adds 90 degrees, star 180, and minus takes 90 away, all within one full turn: 0 + 90 = 90,
// + 180 = 270, - 90 = 180, + 180 = 360, which reads 0. The log counts quarter turns in one
// direction, so minus is written as 3.
TEST(MoveCopyStatesTest, RotationKeysTurnTheComponent) {
    MoveFixture f;
    const int r3 = f.componentAt(R3_1);
    ASSERT_NE(f.startMove(R3_1), nullptr);
    f.newLog();
    const struct {
        char32_t key;
        double rotation;
    } steps[] = {{U'+', 90.0}, {U'*', 270.0}, {U'-', 180.0}, {U'*', 0.0}};
    for (const auto& s : steps) {
        f.key(s.key);
        EXPECT_EQ(f.rotationOf(r3), s.rotation);
    }
    EXPECT_EQ(f.newLog(), "rotate\n1\nrotate\n2\nrotate\n3\nrotate\n2\n");
    // The turns add up to nothing, so the component is put down where it stood, in its old
    // rotation, and has to fit.
    f.click(R3_1);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    f.expectClean();
}

// Only one pin is clicked, but a component cannot be torn apart, so the move takes its other pin
// and the trace between them too.
TEST(MoveCopyStatesTest, OnePinMovesTheWholeComponentWithItsTraces) {
    MoveFixture f;
    const int r3 = f.componentAt(R3_1);
    MoveItemsState* move = f.startMove(R3_1);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->movedComponents(), std::vector<int>{r3});
    // Both pins and the trace between them.
    EXPECT_EQ(move->movedItems().size(), 3u);
    EXPECT_FALSE(f.controller.writeDesign(nullptr, "edit"));
    EXPECT_FALSE(f.controller.autorouteBoard());
    f.move({600000.0, 300000.0});
    f.click({600000.0, 300000.0});
    EXPECT_TRUE(f.controller.getState()->isModeState());
    // The component sits exactly at the clicked point because it was held at R3-1, where its
    // origin lies. The mouse went 200000 units in y, and everything that moves has to go the same
    // way.
    EXPECT_EQ(f.locationOf(r3), geometry::IntegerPoint(600000, 300000));
    const auto pins = f.board().pinsOfComponent(r3);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0]->getCentre().y, 300000);
    EXPECT_EQ(pins[1]->getCentre().y, 300000);
    // The trace between the pins went with them.
    int traces = 0;
    for (const board::BoardItemPtr& item : f.board().itemsOfNet(pins[0]->getNet(0))) {
        if (!item->isTrace()) continue;
        ++traces;
        // The bounding box reaches one half width beyond the centre line. The wire is 250 wide in
        // the design text, which is 2500 on the board, so its lower edge lies 1250 below 300000.
        EXPECT_EQ(item->boundingBox().lowerLeft().y, 300000 - 1250);
    }
    // Also guards the loop: without a trace on the net the check inside it would never run. A
    // count above 1 would mean that a piece was left behind or doubled.
    EXPECT_EQ(traces, 1);
    f.expectClean();
}

// Moving R1 would pull the trace off N1, which is not selected. No move starts, and the selection
// state stays open so that the user can go on from there.
TEST(MoveCopyStatesTest, ATraceToAComponentThatStaysRefusesTheMove) {
    MoveFixture f;
    EXPECT_EQ(f.startMove(R1_1), nullptr);
    SelectedItemsState* selection = f.stateAs<SelectedItemsState>();
    ASSERT_NE(selection, nullptr);
    // The trace to N1 joined the selection.
    bool traceSelected = false;
    for (const board::BoardItemPtr& item : selection->getSelection()) traceSelected |= item->isTrace();
    EXPECT_TRUE(traceSelected);
}

// It is the component origin that has to land on the grid, not the mouse or the distance moved.
TEST(MoveCopyStatesTest, TheComponentGridKeepsTheOriginOnTheGrid) {
    MoveFixture f;
    f.settings().setComponentGridX(10000);
    f.settings().setComponentGridY(10000);
    const int r3 = f.componentAt(R3_1);
    // Held 500 and 300 units away from the pin, so that snapping the mouse alone would leave the
    // origin off the grid.
    ASSERT_NE(f.startMove({600500.0, 100300.0}), nullptr);
    for (const geometry::RealPoint& p : {geometry::RealPoint(612345.0, 106789.0), geometry::RealPoint(655555.0, 204444.0)}) {
        f.move(p);
        const geometry::IntegerPoint at = f.locationOf(r3);
        EXPECT_EQ(at.x % 10000, 0);
        EXPECT_EQ(at.y % 10000, 0);
    }
}

// Compares the whole design text, so items, positions and rotation must all be back. Several
// changes are made first, because Escape has to take back the entire move and not just its last
// step.
TEST(MoveCopyStatesTest, CancelLeavesTheDesignAsItWas) {
    MoveFixture f;
    const std::string before = f.designText();
    ASSERT_NE(f.startMove(R3_1), nullptr);
    f.move({650000.0, 300000.0});
    f.key(U'+');
    f.key(U'/');
    f.key(27);
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.designText(), before);
    // Redo cannot bring back the board without the moved items.
    f.key(U'b');
    EXPECT_EQ(f.designText(), before);
}

// The copy state stays open after a click, so each click puts down one more component. They get
// the next numbers in turn, which is why the loop can look them up right after the old count.
TEST(MoveCopyStatesTest, TwoCopyClicksMakeTwoComponents) {
    MoveFixture f;
    const int components = f.componentCount();
    f.click(R3_1);
    f.move(R3_1);
    f.controller.copySelection();
    ASSERT_NE(f.stateAs<CopyItemsState>(), nullptr);
    for (const geometry::RealPoint& p : {geometry::RealPoint(600000.0, 250000.0), geometry::RealPoint(600000.0, 400000.0)}) {
        f.move(p);
        f.click(p);
    }
    EXPECT_EQ(f.componentCount(), components + 2);
    for (int no = components + 1; no <= components + 2; ++no) EXPECT_EQ(f.board().pinsOfComponent(no).size(), 2u);
    f.expectClean();
}

// A refused click must leave neither a component nor an undo step of its own. Otherwise the single
// undo at the end would not bring the text back to what it was before the first click.
TEST(MoveCopyStatesTest, UndoAfterACopyLeavesNoComponentBehind) {
    MoveFixture f;
    const std::string before = f.designText();
    const int components = f.componentCount();
    f.click(R3_1);
    f.move(R3_1);
    f.controller.copySelection();
    // On top of R1 (other nets): refused, no component made.
    f.move(R1_1);
    f.click(R1_1);
    EXPECT_EQ(f.componentCount(), components);
    EXPECT_EQ(f.fields.message(), "some items could not be inserted");
    f.move({600000.0, 300000.0});
    f.click({600000.0, 300000.0});
    EXPECT_EQ(f.componentCount(), components + 1);
    EXPECT_EQ(f.fields.message(), "all items inserted");
    // Two Escapes lead back to the mode state, which is asserted before the undo.
    f.key(27);
    f.key(27);
    ASSERT_TRUE(f.controller.getState()->isModeState());
    f.controller.undo();
    EXPECT_EQ(f.componentCount(), components);
    EXPECT_EQ(f.designText(), before);
}

} // namespace
} // namespace marrowick::interaction

namespace marrowick::interaction {
namespace {

// While a move holds its items off the board, or a trace drag has its probe
// on it, nothing saves the board and no routing run starts.
TEST(MoveCopyStatesTest, WritersAndRunsAreRefusedWhileTheBoardIsHeld) {
    // Runs each of the four writers against both ways of holding the board, eight pairs in all,
    // each with a fixture of its own.
    const struct {
        const char* name;
        std::function<bool(EditFixture&)> attempt;
    } writers[] = {
        {"design text", [](EditFixture& f) {
             // A real stream is passed, so that a refusal cannot be explained by a missing output.
             std::ostringstream out;
             return f.controller.writeDesign(&out, "edit");
         }},
        {"routing result", [](EditFixture& f) {
             std::ostringstream out;
             return f.controller.writeRoutingResult("edit.dsn", &out);
         }},
        {"snapshot bytes", [](EditFixture& f) { return f.controller.snapshotBytes("edit").has_value(); }},
        {"routing run", [](EditFixture& f) { return f.controller.autorouteBoard(); }},
    };
    const struct {
        const char* name;
        std::function<void(MoveFixture&)> hold;
    } holders[] = {
        {"a move", [](MoveFixture& f) { f.startMove(R3_1); }},
        {"a trace drag", [](MoveFixture& f) {
             f.controller.enterDragMode();
             f.press(testing::FREE_SPOT);
             f.drag({810000.0, 400000.0});
         }},
    };
    for (const auto& holder : holders) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(holder.name) + ", " + writer.name);
            MoveFixture f;
            // The same attempt has to succeed on the idle board first. Only then does the later
            // refusal come from the hold and not from a writer that fails anyway.
            EXPECT_TRUE(writer.attempt(f));
            // The routing run goes on in a worker after the call returns, so it has to end before
            // the test starts editing.
            f.finishWorker();
            f.controller.enterSelectMode();
            holder.hold(f);
            // Makes sure that the move or drag really began, as the refusals below would mean
            // nothing without it.
            ASSERT_TRUE(f.controller.getState()->holdsBoard());
            EXPECT_FALSE(writer.attempt(f));
            EXPECT_EQ(f.fields.message(), "refused: finish or cancel the move or drag first");
            // A refused run must not leave the controller marked busy.
            EXPECT_FALSE(f.controller.isBusy());
            f.key(27);
            EXPECT_FALSE(f.controller.getState()->holdsBoard());
        }
    }
}

} // namespace
} // namespace marrowick::interaction
