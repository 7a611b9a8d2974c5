/*
 * Drives a controller through its public mouse, key and menu calls and checks the picked items,
 * the current state, the status message, the action log and the calls recorded by the view. Each
 * test reads the small board of the fixture first, since the controller needs a board for these
 * operations. The sub-task states come from a factory that the tests replace: one opens states
 * without behaviour of their own, another returns null throughout. This separates the controller's
 * own part, opening a state and logging it, from what real sub-task states do. Points are given in
 * board units and turned into screen points before they are passed as mouse input.
 */
#include "router/interaction/BoardController.h"

#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SubtaskStates.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;

// A sub-task state that does nothing of its own.
class PlainState final : public InteractionState {
public:
    // The return state goes to the base class, which reports it through returnState(); the
    // controller goes back to it when this state is cancelled.
    static StatePtr create(StatePtr returnState, BoardController& controller, ActionLogFile* log) {
        return StatePtr(new PlainState(std::move(returnState), controller, log));
    }

private:
    using InteractionState::InteractionState;
};

// Selections and regions open plain states; everything else stays unknown.
class PlainSubtasks final : public SubtaskStates {
public:
    // Keeps the items so that a test can count what the click has picked, after the controller has
    // opened the state.
    StatePtr selectedItems(const board::ItemSet& items, StatePtr returnState, BoardController& controller,
                           ActionLogFile* log) override {
        selected = items;
        return PlainState::create(std::move(returnState), controller, log);
    }
    StatePtr regionSelect(const geometry::RealPoint&, StatePtr returnState, BoardController& controller,
                          ActionLogFile* log) override {
        return PlainState::create(std::move(returnState), controller, log);
    }
    board::ItemSet selected;
};

// The first pin of R1 (file 10000, 10000 um) in board units.
const geometry::RealPoint PIN_R1_1(100000.0, 100000.0);

// The layers are numbered from the top: 0 Top, 1 Inner, 2 Mid, 3 Bottom. Picking tries the current
// layer first and goes on to other visible layers only while the setting for all layers is on.
TEST(ControllerPickingTest, PickingFallsBackToTheOtherVisibleLayers) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // The pins have pads on Top and Bottom only.
    f.controller.selectLayer(2);
    // Mid carries no pad of this pin, so the one hit must come from another layer. The pin has
    // pads on two of them but is counted once.
    EXPECT_EQ(f.controller.pickItems(PIN_R1_1).size(), 1u);
    f.controller.getSettings()->setPickOnAllLayers(false);
    EXPECT_TRUE(f.controller.pickItems(PIN_R1_1).empty());
    f.controller.getSettings()->setPickOnAllLayers(true);
    // A visibility of 0 hides a layer. With Top and Bottom both hidden, the fallback has no layer
    // left on which the pin has a pad.
    f.controller.setLayerVisibility(0, 0.0);
    f.controller.setLayerVisibility(3, 0.0);
    EXPECT_TRUE(f.controller.pickItems(PIN_R1_1).empty());
    // On its own layer the pin is found even when other layers are hidden.
    f.controller.selectLayer(0);
    EXPECT_EQ(f.controller.pickItems(PIN_R1_1).size(), 1u);
}

TEST(ControllerPickingTest, ASelectionOpensWithItsRecord) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    auto states = std::make_unique<PlainSubtasks>();
    // The reference is taken before the move, because the pointer is empty afterwards. The
    // controller then owns the factory, so the reference must not be used beyond the controller's
    // life or after another factory is set.
    PlainSubtasks& subtasks = *states;
    f.controller.setSubtaskStates(std::move(states));
    f.startLog();
    const StatePtr mode = f.controller.getState();
    f.controller.mouseClicked(f.controller.toScreen(PIN_R1_1));
    ASSERT_NE(f.controller.getState(), mode);
    EXPECT_EQ(f.controller.getState()->returnState(), mode);
    EXPECT_EQ(subtasks.selected.size(), 1u);
    EXPECT_EQ(f.fields.message(), "items selected");
    const std::string log = f.logText();
    // Searching backwards from position 0 can match only there, so this is a test for the start of
    // the text.
    EXPECT_EQ(log.rfind("select_at\n", 0), 0u) << log;
    // Escape ends the selection with its record and goes back to the mode.
    f.controller.keyTyped(27);
    EXPECT_EQ(f.controller.getState(), mode);
    // The log was copied before the key was typed; cutting off that length leaves just what Escape
    // has added.
    EXPECT_EQ(f.logText().substr(log.size()), "cancel\n");
}

TEST(ControllerPickingTest, ARegionSelectionStartsWithItsCorner) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.controller.setSubtaskStates(std::make_unique<PlainSubtasks>());
    f.startLog();
    const geometry::RealPoint screen = f.controller.toScreen({300000.0, 200000.0});
    f.controller.mouseDragged(screen);
    EXPECT_TRUE(f.controller.getState() && !f.controller.getState()->isModeState());
    // The expected corner comes from the controller's stored mouse position, not from the literal
    // point, so the log has to agree with the position the controller works with after the
    // conversion from the screen.
    EXPECT_EQ(f.logText(), "region_select\n" + ActionLogFile::pointText(f.controller.getMousePosition()) + "\n");
    EXPECT_EQ(f.fields.message(), "drag the mouse to the second corner of the region");
}

// A factory that knows no sub-task state at all.
struct NoSubtasks final : SubtaskStates {
    // Null tells the controller that no state was opened. All five openings are overridden so that
    // none falls back to the base class.
    StatePtr selectedItems(const board::ItemSet&, StatePtr, BoardController&, ActionLogFile*) override {
        return nullptr;
    }
    StatePtr regionSelect(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) override {
        return nullptr;
    }
    StatePtr zoomBox(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) override {
        return nullptr;
    }
    StatePtr manualRoute(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) override {
        return nullptr;
    }
    StatePtr dragging(const geometry::RealPoint&, StatePtr, BoardController&, ActionLogFile*) override {
        return nullptr;
    }
};

// Runs the five ways into a sub-task one after the other. A null state must neither replace the
// mode nor leave a record in the log, since a logged start without a state would have no matching
// end.
TEST(ControllerPickingTest, WithoutSubtaskStatesTheModesStay) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.controller.setSubtaskStates(std::make_unique<NoSubtasks>());
    f.startLog();
    const StatePtr mode = f.controller.getState();
    f.controller.mouseClicked(f.controller.toScreen(PIN_R1_1));
    f.controller.mouseDragged(f.controller.toScreen(PIN_R1_1));
    f.controller.startRoute(f.controller.toScreen(PIN_R1_1));
    f.controller.startZoomRegion();
    f.controller.startRegionSelection();
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.logText(), "");
}

TEST(ControllerPickingTest, PinSwapMessages) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // This point lies on the board, which is 1000000 by 500000 units, but far from every pin.
    f.controller.startPinSwap(f.controller.toScreen({450000.0, 450000.0}));
    EXPECT_EQ(f.fields.message(), "no pin at this point");
    f.controller.startPinSwap(f.controller.toScreen(PIN_R1_1));
    EXPECT_EQ(f.fields.message(), "this pin has no exchangeable pin");
}

TEST(ControllerPickingTest, ViewOperations) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // Drops the calls recorded while the design was read, so that the two calls below are the only
    // ones counted.
    f.view.clear();
    f.controller.scrollToBoardPoint(PIN_R1_1);
    f.controller.mouseWheelMoved(3);
    const std::vector<std::string> calls = f.view.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("pointer ", 0), 0u);
    EXPECT_EQ(calls[1].rfind("wheel ", 0), 0u);
    // The wheel count closes the recorded call; the last two characters are a blank and the 3.
    EXPECT_EQ(calls[1].substr(calls[1].size() - 2), " 3");
    // The design bounds hold the board box.
    f.controller.fitDesignBounds();
    const geometry::AxisBox design = f.controller.getDrawingContext()->getViewTransform()->designBox();
    EXPECT_TRUE(f.board().getBoardBox().isContainedIn(design));
    // Repaints are queued requests.
    f.view.clear();
    f.controller.repaint();
    f.controller.repaintRectangle({1, 2, 3, 4});
    EXPECT_EQ(f.view.calls(), (std::vector<std::string>{"repaint", "repaint 1 2 3 4"}));
}

TEST(ControllerPickingTest, PinTraceValueInUserUnits) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // Micrometres at ten board units each.
    f.controller.setPinTraceValue(12.5);
    EXPECT_DOUBLE_EQ(f.board().rules().ruleSetting(), 125.0);
}

TEST(ControllerPickingTest, RuleLookupsWithManualRules) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // Nothing manual is set yet, so the design's rule applies: a width of 250 um is 2500 board
    // units, and half of it is 1250.
    EXPECT_TRUE(f.controller.isLayerUsableForNet(1, 0));
    EXPECT_EQ(f.controller.getTraceHalfWidth(1, 0), 1250);
    InteractiveSettings& settings = *f.controller.getSettings();
    settings.setManualRules(true);
    settings.setManualTraceClass(0);
    settings.setManualTraceHalfWidth(0, 40);
    EXPECT_EQ(f.controller.getTraceClearanceClass(1), 0);
    // The second argument is the layer, the index under which the manual half width was stored. It
    // is returned in board units as set, in place of the 1250 of the rule.
    EXPECT_EQ(f.controller.getTraceHalfWidth(1, 0), 40);
    // An index beyond the via rules falls back to the net class's rule.
    settings.setManualViaRuleIndex(5);
    // Nets 1 and 2 have no net class of their own in the design text, so the fallback must give
    // both the same via rule.
    EXPECT_EQ(f.controller.getViaRule(1), f.controller.getViaRule(2));
    // The widths of the default class come back as manual widths.
    f.controller.setManualTraceHalfWidths();
    // The call overwrites the 40 set above with the 1250 of the class.
    EXPECT_EQ(settings.getManualHalfWidth(0), 1250);
}

} // namespace
} // namespace marrowick::interaction
