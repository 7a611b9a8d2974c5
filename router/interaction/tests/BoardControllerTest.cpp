#include "router/interaction/BoardController.h"

#include "router/board/PathTrace.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;
using testing::WIRES_A_B;

// A sub-task that counts how often it was entered and drawn.
class CountingState final : public InteractionState {
public:
    // The constructor is private, out of reach of std::make_shared, so the object is created with
    // new and put into the shared pointer at once. The return state is the one the controller goes
    // back to when the sub-task is cancelled or completed.
    static std::shared_ptr<CountingState> create(StatePtr returnState, BoardController& controller) {
        return std::shared_ptr<CountingState>(new CountingState(std::move(returnState), controller));
    }
    void enter() override { ++entered; }
    void draw(board::Graphics*) override { ++drawn; }
    // The controller passes this name to the view on entering the state, where it turns up as the
    // recorded call "help counting".
    std::string_view getHelpId() const override { return "counting"; }
    int entered = 0;
    int drawn = 0;

private:
    // Takes the controller's own log, as a real sub-task would, so that ending this state can
    // leave its cancel or complete record there.
    CountingState(StatePtr returnState, BoardController& controller)
        : InteractionState(std::move(returnState), controller, &controller.actionLog()) {}
};

TEST(BoardControllerTest, BeforeADesignIsRead) {
    ControllerFixture f;
    EXPECT_EQ(f.controller.getBoard(), nullptr);
    EXPECT_EQ(f.controller.getLayerCount(), 0);
    ASSERT_NE(f.controller.getState(), nullptr);
    // A controller without a board already has a state, the select mode, so callers need no null
    // check on the state even before a design is read.
    EXPECT_NE(dynamic_cast<SelectModeState*>(f.controller.getState().get()), nullptr);
    EXPECT_EQ(f.controller.getPopupMenu(), InteractionState::MODE_POPUP_MENU);
    // Events that convert points wait for the drawing context.
    const StatePtr before = f.controller.getState();
    f.controller.mouseClicked({10.0, 10.0});
    f.controller.mousePressed({10.0, 10.0});
    f.controller.mouseMoved({10.0, 10.0});
    EXPECT_EQ(f.controller.getState(), before);
    EXPECT_TRUE(f.fields.position().empty());
}

TEST(BoardControllerTest, ANullStreamIsAReadError) {
    ControllerFixture f;
    EXPECT_EQ(f.controller.readDesign(nullptr, "x.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET),
              designfile::DesignReadResult::READ_ERROR);
    // The null stream is turned down before a board is created, so the controller stays as empty
    // as it was.
    EXPECT_EQ(f.controller.getBoard(), nullptr);
}

TEST(BoardControllerTest, ReadingADesign) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    EXPECT_EQ(f.controller.getLayerCount(), 4);
    ASSERT_NE(f.controller.getSettings(), nullptr);
    ASSERT_NE(f.controller.getDrawingContext(), nullptr);
    EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), 0);
    EXPECT_EQ(f.fields.layer(), "Layer Top");
    // The plane layer is no routing layer: hidden at first.
    const board::DrawingContext& context = *f.controller.getDrawingContext();
    EXPECT_EQ(context.getRawLayerFactor(1), 0.0);
    EXPECT_GT(context.getRawLayerFactor(0), 0.0);
    EXPECT_GT(context.getRawLayerFactor(3), 0.0);
    // The 100 x 50 board with layers signal, plane, signal, signal.
    const board::RoutingJobSettings& job = f.controller.getSettings()->routingJob();
    EXPECT_TRUE(job.isPreferredHorizontal(0));
    EXPECT_TRUE(job.isPreferredHorizontal(1));
    EXPECT_FALSE(job.isPreferredHorizontal(2));
    // Signal layers 0, 2 and 3 come out horizontal, not horizontal and horizontal, so the
    // direction alternates over the signal layers and not over the layer index. By index, layers 0
    // and 2 would agree. The plane layer 1 takes no turn and is not active for routing.
    EXPECT_TRUE(job.isPreferredHorizontal(3));
    EXPECT_FALSE(job.isLayerActive(1));
    // The manual widths are the design's: 250 um wide, 1250 board units half.
    EXPECT_EQ(f.controller.getSettings()->getManualHalfWidth(2), 1250);

    // A second design that fails to read leaves the first in place.
    board::RouterBoard* first = f.controller.getBoard();
    EXPECT_NE(f.read("(pcb broken"), designfile::DesignReadResult::READ_OK);
    // Compares the pointer, not just the content: a failed read keeps the very board object, so
    // pointers held by others stay valid.
    EXPECT_EQ(f.controller.getBoard(), first);
}

TEST(BoardControllerTest, UserUnitsAreDesignUnitsWhenTheScaleWasCut) {
    // 100 steps per mil would put the board beyond the coordinate range: the
    // reader cuts the scale to 10 board units per mil.
    ControllerFixture f;
    ASSERT_EQ(f.read("(pcb t (resolution mil 100) (structure (layer Top) (boundary (rect pcb 0 0 67109 1))))"),
              designfile::DesignReadResult::READ_OK);
    ASSERT_EQ(f.board().designContext().coordinateMap().scale, 10.0);
    const board::UnitTransformation& units = *f.controller.getUnitTransformation();
    EXPECT_EQ(units.userUnit(), board::LengthUnit::MIL);
    // With 10 board units to the mil, 10 units are 1 mil and 2.5 mil are 25 units. Had the
    // transformation kept the 100 steps the file asks for, the lengths shown would be wrong by a
    // factor of ten.
    EXPECT_DOUBLE_EQ(units.boardToUser(10.0), 1.0);
    EXPECT_DOUBLE_EQ(units.userToBoard(2.5), 25.0);

    // The mouse position is shown in mils.
    f.controller.mouseMoved(f.controller.toScreen(geometry::RealPoint(12340.0, 0.0)));
    // 12340 board units divided by 10 give 1234 mil. The comparison stops after the first
    // coordinate.
    EXPECT_EQ(f.fields.position().substr(0, 7), "(1234, ");

    // Another unit replaces the transformation and keeps the scale.
    f.controller.setUserUnit(board::LengthUnit::INCH);
    // An inch is 1000 mil, so at the kept scale of 10 it is 10000 board units. The factor of 2 set
    // next makes the user's unit two inches, and the same length reads 0.5.
    EXPECT_DOUBLE_EQ(f.controller.getUnitTransformation()->boardToUser(10000.0), 1.0);
    f.controller.setUserUnitFactor(2.0);
    EXPECT_DOUBLE_EQ(f.controller.getUnitTransformation()->boardToUser(10000.0), 0.5);
}

TEST(BoardControllerTest, SelectLayerClampsButLogsTheValueGiven) {
    const struct {
        int asked;
        int current;
    } cases[] = {{-5, 0}, {99, 3}, {2, 2}, {0, 0}};
    for (const auto& c : cases) {
        ControllerFixture f;
        ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
        // Starts from layer 1, which none of the cases ends on, so each case has to change the
        // layer to pass. It runs before the log starts and leaves no record.
        f.controller.selectLayer(1);
        f.startLog();
        f.controller.selectLayer(c.asked);
        EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), c.current) << c.asked;
        EXPECT_EQ(f.controller.getDrawingContext()->getCurrentLayer(), c.current) << c.asked;
        // The record holds the number asked for, such as 99, although layer 3 was selected. A
        // replay clamps it again, and on a board with another number of layers it follows that
        // board's own limits.
        EXPECT_EQ(f.logText(), "select_layer\n" + std::to_string(c.asked) + "\n");
    }
}

TEST(BoardControllerTest, SelectingAHiddenLayerShowsIt) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    ASSERT_EQ(f.controller.getDrawingContext()->getRawLayerFactor(1), 0.0);
    // Reading the design made calls to the view as well. Clearing them lets the counts below start
    // at zero.
    f.view.clear();
    f.controller.selectLayer(1);
    // A layer with factor 0 is raised to full visibility, since otherwise the user would work on a
    // layer that cannot be seen. Windows that show the visibility are refreshed for the same
    // reason.
    EXPECT_EQ(f.controller.getDrawingContext()->getRawLayerFactor(1), 1.0);
    EXPECT_EQ(f.view.count("refresh_windows"), 1);
    EXPECT_EQ(f.fields.layer(), "Layer Inner");
    // The canvas hears the layer's number among the signal layers.
    f.controller.selectLayer(3);
    EXPECT_EQ(f.view.calls().back(), "repaint");
    EXPECT_EQ(f.view.count("layer"), 2);
}

TEST(BoardControllerTest, HidingTheCurrentLayer) {
    const struct {
        const char* name;
        // Visibility of layers 0 to 3 before one is hidden. In the first case hiding layer 0
        // leaves 0.5, 0.8 and 0.3, so layer 2 becomes current; in the second, layers 1 and 3 tie
        // at 0.8 and the lower index wins.
        double factors[4];
        int current;
        int hidden;
        int expected;
    } cases[] = {
        {"the most visible layer", {1.0, 0.5, 0.8, 0.3}, 0, 0, 2},
        {"the lowest index on a tie", {0.5, 0.8, 1.0, 0.8}, 2, 2, 1},
        {"none visible: layer 0", {0.0, 0.0, 1.0, 0.0}, 2, 2, 0},
        {"another layer: the current stays", {1.0, 1.0, 1.0, 1.0}, 2, 0, 2},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
        // Selected before the factors are set, because selecting a hidden layer makes it visible
        // and would change the case's numbers.
        f.controller.selectLayer(c.current);
        for (int layer = 0; layer < 4; ++layer) f.controller.getDrawingContext()->setLayerFactor(layer, c.factors[layer]);
        f.controller.setLayerVisibility(c.hidden, 0.0);
        EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), c.expected) << c.name;
    }
}

TEST(BoardControllerTest, ManualTraceWidthsOfLayerGroups) {
    const struct {
        const char* name;
        std::string layers;
        // The number passed to the setter: -1 stands for the whole board, -2 for the layers
        // between the first and the last, and any other value for one layer. A number beyond the
        // last layer changes nothing.
        int layer;
        const char* log;
    } cases[] = {
        {"-1: every layer of two", "(layer Top) (layer Bottom)", -1,
         "manual_trace_width\n0\n600\nmanual_trace_width\n1\n600\n"},
        {"-2 on two layers: none", "(layer Top) (layer Bottom)", -2, ""},
        {"-2 on four layers: the inner two",
         "(layer Top) (layer In1) (layer In2) (layer Bottom)", -2,
         "manual_trace_width\n1\n600\nmanual_trace_width\n2\n600\n"},
        {"one layer", "(layer Top) (layer Bottom)", 1, "manual_trace_width\n1\n600\n"},
        {"no layer of the board", "(layer Top) (layer Bottom)", 2, ""},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        ASSERT_EQ(f.read(boardText("", c.layers)), designfile::DesignReadResult::READ_OK) << c.name;
        f.startLog();
        f.controller.setManualTraceHalfWidth(c.layer, 600);
        // One record is written for each layer changed, with its real index. The group numbers
        // must not reach the log, because a replay ends at a manual_trace_width with a negative
        // layer.
        EXPECT_EQ(f.logText(), c.log) << c.name;
    }
}

TEST(BoardControllerTest, SetStateIgnoresNullAndTheCurrentState) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    auto sub = CountingState::create(f.controller.getState(), f.controller);
    f.controller.setState(sub);
    // Entering happens inside setState, which also tells the view about the state's help topic.
    // The counter shows that neither the null nor the repeated call below enters it again.
    EXPECT_EQ(sub->entered, 1);
    EXPECT_EQ(f.view.calls().back(), "help counting");
    f.controller.setState(nullptr);
    f.controller.setState(sub);
    EXPECT_EQ(sub->entered, 1);
    EXPECT_EQ(f.controller.getState(), sub);
    // While busy the state is stored but not entered.
    f.controller.setBusy(true);
    auto other = CountingState::create(sub, f.controller);
    f.controller.setState(other);
    EXPECT_EQ(f.controller.getState(), other);
    // The state is current without having been entered, so whatever its enter method would set up
    // has not happened yet.
    EXPECT_EQ(other->entered, 0);
}

TEST(BoardControllerTest, EscapeInAModeStaysAndInASubtaskLogsCancel) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.startLog();
    const StatePtr mode = f.controller.getState();
    // 27 is the escape character. A mode is the bottom of the state chain with nothing to return
    // to, so the key and completeState leave it in place and no record is written.
    f.controller.keyTyped(27);
    EXPECT_EQ(f.controller.getState(), mode);
    f.controller.completeState();
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.logText(), "");
    f.controller.setState(CountingState::create(mode, f.controller));
    // In a sub-task escape cancels and the line feed completes. Both go back to the return state,
    // so just the log tells which of the two took place.
    f.controller.keyTyped(27);
    EXPECT_EQ(f.controller.getState(), mode);
    f.controller.setState(CountingState::create(mode, f.controller));
    f.controller.keyTyped(U'\n');
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.logText(), "cancel\ncomplete\n");
}

TEST(BoardControllerTest, ModeKeys) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.view.clear();
    f.controller.keyTyped(U'r');
    // Modes are separate state classes, so a cast on the current state shows which one is on. The
    // view hears of the change as well, to keep its tool bar in step.
    EXPECT_NE(dynamic_cast<RouteModeState*>(f.controller.getState().get()), nullptr);
    EXPECT_EQ(f.view.count("refresh_mode_tool_bar"), 1);
    EXPECT_EQ(f.view.count("mode_tool_bar"), 1);
    f.controller.keyTyped(U'd');
    EXPECT_NE(dynamic_cast<DragModeState*>(f.controller.getState().get()), nullptr);
    EXPECT_EQ(f.view.calls().back(), "repaint");
    f.controller.keyTyped(U's');
    EXPECT_NE(dynamic_cast<SelectModeState*>(f.controller.getState().get()), nullptr);
    // Keys without a meaning change nothing.
    const StatePtr mode = f.controller.getState();
    f.controller.keyTyped(U'q');
    f.controller.keyTyped(U'e'); // the step route needs a diagnostics level
    f.controller.keyTyped(U't'); // no route can start without route states
    EXPECT_EQ(f.controller.getState(), mode);
    // The view keys.
    f.view.clear();
    for (const char32_t key : {U'a', U'o', U'z', U',', U'h', U'j', U'k'}) f.controller.keyTyped(key);
    const std::vector<std::string> calls = f.view.calls();
    // Seven keys give exactly seven view calls, so the calls can be matched to the keys by
    // position.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], "fit");
    EXPECT_EQ(calls[1].substr(0, 5), "zoom ");
    // The call also holds the zoom centre, which depends on the mouse, so just its start and the
    // factor at its end are compared: "o" halves the scale and "z" doubles it.
    EXPECT_EQ(calls[1].substr(calls[1].size() - 4), " 0.5");
    EXPECT_EQ(calls[2].substr(calls[2].size() - 2), " 2");
    EXPECT_EQ(calls[3], "cross_hair");
    EXPECT_EQ(calls[4], "snapshot_previous");
    EXPECT_EQ(calls[5], "snapshot_restore");
    EXPECT_EQ(calls[6], "snapshot_next");
}

TEST(BoardControllerTest, PushKeyTwiceRestoresTheOptionWithTwoRecords) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.keyTyped(U'p');
    EXPECT_FALSE(f.controller.getSettings()->isPushEnabled());
    f.controller.keyTyped(U'p');
    EXPECT_TRUE(f.controller.getSettings()->isPushEnabled());
    // Each press logs the value reached, not the fact of a toggle. A replay therefore ends with
    // the recorded setting, whatever the option was before.
    EXPECT_EQ(f.logText(), "push_option\n0\npush_option\n1\n");
    EXPECT_EQ(f.view.count("refresh_windows"), 2);
}

TEST(BoardControllerTest, LayerKeys) {
    // Signal layers Top (0), Mid (2), Bottom (3); Inner (1) is a plane.
    const struct {
        int current;
        char32_t key;
        // A digit counts signal layers from 1, so "2" from Top means Mid, index 2, and not the
        // plane at index 1. "0" and "9" are clamped to the first and the last signal layer. Plus
        // and minus step over the plane: from 0 to 2 and from 2 back to 0.
        int expected;
        const char* log; // empty: nothing logged
    } cases[] = {
        {3, U'0', 0, "select_layer\n0\n"}, {3, U'1', 0, "select_layer\n0\n"},
        {0, U'2', 2, "select_layer\n2\n"}, {0, U'9', 3, "select_layer\n3\n"},
        {0, U'+', 2, "select_layer\n2\n"}, {2, U'+', 3, "select_layer\n3\n"},
        {3, U'+', 3, ""},                  {3, U'-', 2, "select_layer\n2\n"},
        {2, U'-', 0, "select_layer\n0\n"}, {0, U'-', 0, ""},
    };
    for (const auto& c : cases) {
        ControllerFixture f;
        ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
        f.controller.selectLayer(c.current);
        f.startLog();
        f.controller.keyTyped(c.key);
        EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), c.expected)
            << "layer " << c.current << " key " << static_cast<char>(c.key);
        // The record holds the layer index reached, not the digit typed. At either end plus or
        // minus has nowhere to go, and then no record is written at all.
        EXPECT_EQ(f.logText(), c.log) << "layer " << c.current << " key " << static_cast<char>(c.key);
    }
}

TEST(BoardControllerTest, ACenteredViewIsLogged) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    // The key centres the view on the mouse, so the controller must be given a mouse position
    // first.
    f.controller.mouseMoved(f.controller.toScreen({250000.0, 125000.0}));
    f.startLog();
    f.view.clear();
    f.controller.keyTyped(U'c');
    EXPECT_EQ(f.view.count("centre"), 1);
    // The expected text is built from the controller's own position. The way through screen
    // coordinates need not give back exactly 250000 and 125000.
    const geometry::RealPoint mouse = f.controller.getMousePosition();
    EXPECT_EQ(f.logText(), "center_view\n" + ActionLogFile::pointText(mouse) + "\n");
}

TEST(BoardControllerTest, ClickOnEmptySpaceInSelectModeRepaintsAndLogsNothing) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.startLog();
    const StatePtr mode = f.controller.getState();
    f.view.clear();
    f.controller.mouseClicked(f.controller.toScreen({450000.0, 450000.0}));
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.view.count("repaint"), 1);
    // The click opened no sub-task, and the log gets nothing for a click that picks no item.
    EXPECT_EQ(f.logText(), "");
}

TEST(BoardControllerTest, UndoAndRedo) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.undo();
    EXPECT_EQ(f.fields.message(), "nothing to undo");
    f.controller.redo();
    EXPECT_EQ(f.fields.message(), "nothing to redo");
    // Undo and redo are recorded even when there is nothing to go back to or forward to, so a
    // record does not prove that the board changed.
    EXPECT_EQ(f.logText(), "undo\nredo\n");

    // Take the traces of A and B away in one undo level.
    f.controller.generateSnapshot();
    for (const auto& trace : f.board().allTraces()) f.board().removeItem(trace);
    // An unusual number, chosen to show what undo does with it: it is back at 1 after the undo
    // below, while the redo leaves the 4 set later untouched.
    f.controller.getSettings()->routingJob().setStartPassNumber(7);
    // Removing items straight from the board does not go through the controller, so the nest is
    // computed anew here. Nets 1 and 2 each lose their trace and show one open connection; net 3
    // was open before.
    const std::shared_ptr<RatsNest> nest = f.controller.recomputeRatsNestForce();
    EXPECT_EQ(nest->openConnectionCountOf(1), 1);
    EXPECT_EQ(nest->openConnectionCountOf(2), 1);
    EXPECT_EQ(nest->openConnectionCountOf(3), 1);

    // Undo in a sub-task does nothing.
    const StatePtr mode = f.controller.getState();
    f.controller.setState(CountingState::create(mode, f.controller));
    f.controller.undo();
    // The call is ignored and leaves no record either: the log compared at the end has a single
    // undo after the snapshot.
    EXPECT_EQ(f.board().allTraces().size(), 0u);
    f.controller.setState(mode);

    f.controller.undo();
    EXPECT_EQ(f.board().allTraces().size(), 2u);
    EXPECT_EQ(f.fields.message(), "undo");
    // The nets of the restored traces are complete again; the rest stays.
    EXPECT_EQ(f.controller.getRatsNest(), nest);
    EXPECT_EQ(nest->openConnectionCountOf(1), 0);
    EXPECT_EQ(nest->openConnectionCountOf(2), 0);
    EXPECT_EQ(nest->openConnectionCountOf(3), 1);
    EXPECT_EQ(f.controller.getSettings()->routingJob().getStartPassNumber(), 1);

    f.controller.getSettings()->routingJob().setStartPassNumber(4);
    f.controller.redo();
    EXPECT_EQ(f.board().allTraces().size(), 0u);
    EXPECT_EQ(nest->openConnectionCountOf(1), 1);
    EXPECT_EQ(f.controller.getSettings()->routingJob().getStartPassNumber(), 4);
    EXPECT_EQ(f.logText(), "undo\nredo\nsnapshot\nundo\nredo\n");
}

TEST(BoardControllerTest, WhileBusy) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.setBusy(true);
    // The controller passes the busy flag on to the settings, so a setter called directly on them
    // can know of it too.
    EXPECT_TRUE(f.controller.getSettings()->isBusy());
    const StatePtr mode = f.controller.getState();
    // From here on each call asks for something that is normally allowed. They are checked
    // together afterwards: no state, layer, rule or option has changed.
    f.controller.selectLayer(2);
    f.controller.setSnapAngle(board::AngleRule::ORTHOGONAL_90);
    f.controller.setDefaultTraceHalfWidth(0, 999);
    f.controller.setSearchTreeFlag(true);
    f.controller.setCopperAreasIgnored(true);
    f.controller.generateSnapshot();
    f.controller.undo();
    f.controller.keyTyped(U'p');
    f.controller.keyTyped(U'r');
    f.controller.setSelectableItemType(board::ItemKind::VIAS, false);
    f.controller.setManualTraceHalfWidth(-1, 5);
    f.controller.mouseClicked(f.controller.toScreen({100000.0, 100000.0}));
    f.controller.cancelState();
    // Answers true although the layer stays at 0, so the result does not tell a caller that the
    // layer was changed.
    EXPECT_TRUE(f.controller.changeLayer(3));
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), 0);
    EXPECT_EQ(f.board().rules().angleRule(), board::AngleRule::DIAGONAL_45);
    EXPECT_TRUE(f.controller.getSettings()->isPushEnabled());
    std::ostringstream out;
    EXPECT_FALSE(f.controller.writeDesign(&out, "test"));
    EXPECT_FALSE(f.controller.writeRoutingResult("test.dsn", &out));
    // A refused write leaves the stream untouched, with no half-written design in it.
    EXPECT_EQ(out.str(), "");
    // The busy check comes before the logging. A refused call must leave no record, or a replay
    // would carry out something that never happened.
    EXPECT_EQ(f.logText(), "");
    f.controller.setBusy(false);
    // The same call as the first one above, now accepted. The flag was all that held it back, and
    // nothing refused earlier was stored up to run now.
    f.controller.selectLayer(2);
    EXPECT_EQ(f.logText(), "select_layer\n2\n");
}

// The records of every logged setter and command of the controller, as the
// log holds them.
TEST(BoardControllerTest, RecordsOfEverySetterAndCommand) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.selectLayer(3);
    // Logged as the enum's number, 2 for this angle rule; the item kind below is written the same
    // way. Reordering either enum would change the meaning of logs already saved.
    f.controller.setSnapAngle(board::AngleRule::ORTHOGONAL_90);
    f.controller.setDefaultTraceHalfWidth(2, 700);
    f.controller.setSearchTreeFlag(true);
    f.controller.setCopperAreasIgnored(false);
    f.controller.setSelectableItemType(board::ItemKind::PINS, false);
    f.controller.setManualTraceHalfWidth(0, 800);
    f.controller.generateSnapshot();
    f.controller.undo();
    f.controller.redo();
    // These setters belong to the settings object but write to the same log as the controller, in
    // the order of the calls.
    InteractiveSettings& settings = *f.controller.getSettings();
    settings.setManualRules(true);
    settings.setManualTraceClass(1);
    settings.setInsertTuning(400);
    settings.setTightenRadius(50000);
    settings.setPushEnabled(false);
    settings.setDragComponents(false);
    settings.setPickOnAllLayers(false);
    settings.setPointRouting(true);
    settings.setWheelZoomInMove(false);
    f.controller.centreViewAt({12500.0, 1.25e7});
    EXPECT_EQ(f.logText(), "select_layer\n3\n"
                           "snap_angle\n2\n"
                           "rule_pair\n2\n700\n"
                           "search_tree_flag\n1\n"
                           "copper_areas_ignored\n0\n"
                           "selectable_type\n2\n0\n"
                           "manual_trace_width\n0\n800\n"
                           "snapshot\n"
                           "undo\n"
                           "redo\n"
                           "manual_rules\n1\n"
                           "manual_trace_class\n1\n"
                           "insert_tuning_value\n400\n"
                           "tighten_radius_value\n50000\n"
                           "push_option\n0\n"
                           "drag_components_option\n0\n"
                           "select_all_layers\n0\n"
                           "point_routing_option\n1\n"
                           "wheel_zoom_option\n0\n"
                           "center_view\n12500.0,12500000.0\n");
    // The values arrived.
    EXPECT_EQ(f.board().rules().angleRule(), board::AngleRule::ORTHOGONAL_90);
    // This checks that the record's value also reached the board's rules; the log alone would not
    // show that.
    EXPECT_EQ(f.board().rules().defaultHalfWidth(2), 700);
    EXPECT_TRUE(f.board().searchTrees().isDefaultTreeCompensated());
    EXPECT_FALSE(settings.getSelectionFilter().isSet(board::ItemKind::PINS));
    // With manual rules on the lookups take the manual values.
    EXPECT_EQ(f.controller.getTraceHalfWidth(1, 0), 800);
    EXPECT_EQ(f.controller.getTraceClearanceClass(1), 1);
    settings.setManualRules(false);
    EXPECT_EQ(f.controller.getTraceHalfWidth(1, 0), 1250);
}

TEST(BoardControllerTest, RatsNestViolationsAndPainting) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    f.controller.reportRatsNest();
    EXPECT_EQ(f.fields.message(), "1 incomplete connections");
    const std::shared_ptr<RatsNest> nest = f.controller.getRatsNest();
    ASSERT_NE(nest, nullptr);
    // Without force an existing nest is handed back as it is. The forced call builds a new object,
    // so pointers taken earlier no longer show the current nest.
    EXPECT_EQ(f.controller.recomputeRatsNest(), nest);
    EXPECT_NE(f.controller.recomputeRatsNestForce(), nest);

    f.controller.showViolations();
    EXPECT_TRUE(f.controller.hasViolationOverlay());
    EXPECT_EQ(f.fields.message(), "0 clearance violations");
    // The same command works as a switch: the second call removes the overlay and says so, without
    // counting again.
    f.controller.showViolations();
    EXPECT_FALSE(f.controller.hasViolationOverlay());
    EXPECT_EQ(f.fields.message(), "clearance violations hidden");

    // The board, the air line of net C and the state's own graphics.
    auto sub = CountingState::create(f.controller.getState(), f.controller);
    f.controller.setState(sub);
    board::RecordingGraphics graphics({0, 0, 1000, 800});
    f.controller.paint(&graphics);
    // Kept as the reference for the paints below, which draw the same board and sub-task with the
    // air line left out.
    const std::size_t withAirLines = graphics.calls().size();
    EXPECT_GT(withAirLines, 3u);
    EXPECT_EQ(sub->drawn, 1);
    f.controller.setRatsNestFilter(true, 3);
    graphics.clear();
    f.controller.paint(&graphics);
    // One air line and its two crosses fewer.
    EXPECT_EQ(graphics.calls().size() + 5, withAirLines);
    f.controller.hideRatsNest();
    // The filter is lifted after hiding, so that the missing air line is now due to hideRatsNest
    // alone.
    f.controller.setRatsNestFilter(false, 3);
    graphics.clear();
    f.controller.paint(&graphics);
    EXPECT_EQ(graphics.calls().size() + 5, withAirLines);
    // A hidden rats nest is dropped by a refresh of the state.
    f.controller.refreshState();
    EXPECT_EQ(f.controller.getRatsNest(), nullptr);
}

TEST(BoardControllerTest, DesignAndRoutingResultWritten) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText(WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    EXPECT_FALSE(f.controller.writeDesign(nullptr, "test"));
    std::ostringstream design;
    ASSERT_TRUE(f.controller.writeDesign(&design, "test"));
    ControllerFixture again;
    ASSERT_EQ(again.read(design.str()), designfile::DesignReadResult::READ_OK);
    // Net C has no wire and gives the one open connection. The traces of A and B survived the
    // writing, or there would be more.
    EXPECT_EQ(again.controller.recomputeRatsNest()->openConnectionCount(), 1);
    EXPECT_EQ(again.board().allTraces().size(), 2u);
    std::ostringstream result;
    EXPECT_TRUE(f.controller.writeRoutingResult("test.dsn", &result));
    // The routing result names a session file, formed from the design name by changing the
    // extension from dsn to ses.
    EXPECT_NE(result.str().find("test.ses"), std::string::npos);
    // The result as command text: a command per wire at least.
    std::istringstream resultIn(result.str());
    std::ostringstream commands;
    EXPECT_TRUE(f.controller.convertResultToScript(&resultIn, &commands));
    EXPECT_FALSE(commands.str().empty());
    EXPECT_FALSE(f.controller.convertResultToScript(&resultIn, nullptr));
}

TEST(BoardControllerTest, TheChangedRegionOnTheScreen) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.board().resetBoundingBox();
    // After the reset the changed region is empty, and an empty region maps to a default rectangle
    // instead of being converted to the screen.
    EXPECT_EQ(f.controller.getDesignScreenBounds(), board::ScreenRectangle{});
    f.board().extendBoundingBox(geometry::AxisBox(100000, 100000, 200000, 150000));
    const board::ScreenRectangle r = f.controller.getDesignScreenBounds();
    // The box grown by the board's margin on every side.
    const board::ScreenRectangle expected = f.controller.getDrawingContext()->getViewTransform()->boardBoxToScreen(
        geometry::AxisBox(99000, 99000, 201000, 151000));
    // The margin is 1000 board units: the box from 100000,100000 to 200000,150000 becomes
    // 99000,99000 to 201000,151000 before it is converted. Without the margin a repaint of this
    // region could cut off what reaches past the box.
    EXPECT_EQ(r, expected);
    // Guards the comparison above, which would also hold if both rectangles came out empty.
    EXPECT_GT(r.width, 0);
}

TEST(BoardControllerTest, DisposeDropsTheBoardAndStopsTheLog) {
    ControllerFixture f;
    ASSERT_EQ(f.read(boardText()), designfile::DesignReadResult::READ_OK);
    f.startLog();
    f.controller.dispose();
    EXPECT_EQ(f.controller.getBoard(), nullptr);
    EXPECT_EQ(f.controller.getSettings(), nullptr);
    // The log object can still be asked after dispose; it is just no longer writing. The board and
    // the settings are gone, so pointers to them taken earlier must not be used.
    EXPECT_FALSE(f.controller.actionLog().isWriting());
}

} // namespace
} // namespace marrowick::interaction
