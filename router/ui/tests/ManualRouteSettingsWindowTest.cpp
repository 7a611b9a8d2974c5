/*
 * Operates the manual route settings window and its neighbours through their own controls, then
 * reads the interactive settings or the board's rule book to see what arrived. Each test opens a
 * generated design from a scratch folder and fetches the windows from the board window. Some tests
 * go the other way: they change the rules or the layer first and expect the window to follow.
 * Others record clicks in an action log and replay them on a second board, or save the board and
 * reopen it. The board window owns what the references point to, so it has to outlive them.
 */
#include "router/board/BoardBoundary.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/Messages.h"
#include "router/ui/AdditionalSettingsWindow.h"
#include "router/ui/ClassComboBox.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/ManualRouteSettingsWindow.h"
#include "router/ui/ManualRuleWindow.h"
#include "router/ui/NumberField.h"
#include "router/ui/RouteDetailWindow.h"
#include "router/ui/SelectionSettingsWindow.h"
#include "router/ui/tests/SettingsWindowFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <climits>
#include <fstream>

namespace marrowick::ui {
namespace {

using testing::readWhole;
using testing::ScratchFolder;
using testing::settingsTestDesign;
using testing::typeInto;

// The helpers hand out references into the open board window, so a test must check that window
// with ASSERT_TRUE before calling them and must not use the references once it is gone.
class ManualRouteSettingsWindowTest : public testing::SettingsWindowFixture {
protected:
    // The cast is unchecked: Window has to be the class that the board window keeps under this
    // index, and a null entry would be dereferenced. Callers therefore name the type and the index
    // side by side.
    template <class Window>
    static Window& manualRouteWindowOf(const BoardWindow& window, SecondaryWindowIndex index) {
        return *static_cast<Window*>(window.secondaryWindow(index));
    }
    static ManualRouteSettingsWindow& routeWindow(const BoardWindow& window) {
        return manualRouteWindowOf<ManualRouteSettingsWindow>(window, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS);
    }
    // Returns the live settings of the controller, not a copy, so a value read after a click shows
    // what that click wrote.
    static interaction::InteractiveSettings& settingsOf(const BoardWindow& window) {
        return *window.controller().getSettings();
    }
};

// First the pure mapping between slider position and radius, then the same mapping through slider,
// field and settings.
TEST_F(ManualRouteSettingsWindowTest, TighteningSliderAndRadius) {
    struct Case {
        int position;
        int radius;
    };
    // Below 900 each step is worth 200, so 899 gives 899 * 200 = 179800. From 900 on every
    // position means no limit, held as INT_MAX. The cases sit on both sides of that border.
    for (const Case c : {Case{0, 0}, Case{1, 200}, Case{899, 179800}, Case{900, INT_MAX}, Case{950, INT_MAX},
                         Case{999, INT_MAX}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(ManualRouteSettingsWindow::radiusOfPosition(c.position), c.radius);
    }
    // The way back is not one to one: positions 900 to 999 share INT_MAX, and the inverse settles
    // on the last of them. A slider at 950 would thus come back as 999 after a refresh from the
    // settings.
    EXPECT_EQ(ManualRouteSettingsWindow::positionOfRadius(INT_MAX), 999);
    EXPECT_EQ(ManualRouteSettingsWindow::positionOfRadius(179800), 899);

    ScratchFolder folder("manual_route_tighten");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ManualRouteSettingsWindow& w = routeWindow(*window);
    // An untouched board has no limit, so slider and field start at the top position. The field
    // shows the position, not the radius.
    EXPECT_EQ(w.tightenSlider().value(), 999);
    EXPECT_EQ(w.tightenField().text(), "999");
    w.tightenSlider().setValue(899);
    EXPECT_EQ(settingsOf(*window).getTightenRadius(), 179800);
    EXPECT_EQ(w.tightenField().text(), "899");
    // Typed numbers above the slider's range are cut to its end: 1500 becomes 999 and therefore
    // INT_MAX. The next entry, 10, is in range and gives 10 * 200 = 2000.
    typeInto(w.tightenField(), "1500");
    EXPECT_EQ(w.tightenSlider().value(), 999);
    EXPECT_EQ(settingsOf(*window).getTightenRadius(), INT_MAX);
    typeInto(w.tightenField(), "10");
    EXPECT_EQ(w.tightenSlider().value(), 10);
    EXPECT_EQ(settingsOf(*window).getTightenRadius(), 2000);
}

// The slider runs against the value: moving it right makes the tuning smaller.
TEST_F(ManualRouteSettingsWindowTest, InsertTuningSlider) {
    // The three pairs used here fit 20 + (100 - position) * 20. Position 76 gives 20 + 24 * 20 =
    // 500, position 0 gives 2020 and position 100 gives 20.
    EXPECT_EQ(RouteDetailWindow::positionOfInsertTuning(500), 76);
    ScratchFolder folder("manual_route_tuning");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    RouteDetailWindow& detail = routeWindow(*window).routeDetailWindow();
    EXPECT_EQ(detail.insertTuningSlider().value(), 76);
    // The slider already stands at 76, and QSlider reports only real changes. With 76 last, each
    // setValue moves the slider and so has to write the setting.
    for (const auto& [position, tuning] : {std::pair{0, 2020}, std::pair{100, 20}, std::pair{76, 500}}) {
        detail.insertTuningSlider().setValue(position);
        EXPECT_EQ(settingsOf(*window).getInsertTuning(), tuning) << position;
    }
}

// Going to 90 degrees may need the user's consent, because a diagonal trace on the board would
// break the new rule. The fixture records each question and replies with the preset answer.
TEST_F(ManualRouteSettingsWindowTest, SnapAngleAsksOnlyWhenATraceBreaksTheNewRule) {
    // diagonal puts a diagonal trace into the design, answer is the reply to a possible question,
    // and expected and questions describe the state after the click on 90 degrees.
    struct Case {
        const char* name;
        bool diagonal;
        bool answer;
        board::AngleRule expected;
        std::size_t questions;
    };
    // The first case has answer false and still ends at 90 degrees, which shows that the answer
    // plays no part when no trace breaks the rule.
    const Case cases[] = {
        {"no trace breaks it", false, false, board::AngleRule::ORTHOGONAL_90, 0},
        {"diagonal trace, declined", true, false, board::AngleRule::DIAGONAL_45, 1},
        {"diagonal trace, accepted", true, true, board::AngleRule::ORTHOGONAL_90, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder("manual_route_angle");
        std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2, c.diagonal));
        ASSERT_TRUE(window);
        // The fixture's list and answer last for the whole test, so both are set anew for each
        // case; otherwise the count of the second case would run on into the third.
        questions.clear();
        answer = c.answer;
        board::RuleBook& rules = window->controller().getBoard()->rules();
        // Set straight in the rule book, past the window, so that every case starts at 45 degrees.
        // Without the refresh below the buttons could still show the rule from the opening.
        rules.setAngleRule(board::AngleRule::DIAGONAL_45);
        ManualRouteSettingsWindow& w = routeWindow(*window);
        w.refresh();
        w.angle90Button().click();
        EXPECT_EQ(rules.angleRule(), c.expected);
        EXPECT_EQ(questions.size(), c.questions);
        // After a declined question the click has already moved the radio button, so the window
        // must put the 45 degree button back to match the unchanged rule.
        EXPECT_EQ(w.angle45Button().isChecked(), c.expected == board::AngleRule::DIAGONAL_45);
        // Any angle never asks.
        w.anyAngleButton().click();
        EXPECT_EQ(rules.angleRule(), board::AngleRule::ANY_ANGLE);
        // The count is compared with the same number as before: a question asked by the second
        // click would raise it by one.
        EXPECT_EQ(questions.size(), c.questions);
    }
}

// Covers the two rule buttons, the pin trace box with its field, the copper area box and the place
// where the subordinate windows open.
TEST_F(ManualRouteSettingsWindowTest, ManualRulesShowTheRuleWindowAndPinTraceFollowsTheValue) {
    ScratchFolder folder("manual_route_rules");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ManualRouteSettingsWindow& w = routeWindow(*window);
    // Fixes the origin for the positions checked below. The rule window opens 200 right and 200
    // down, at (300, 250), and the detail window 200 right and 300 down, at (300, 350).
    w.move(100, 50);
    w.manualRulesButton().click();
    EXPECT_TRUE(settingsOf(*window).isManualRules());
    EXPECT_TRUE(w.manualRuleWindow().isVisible());
    EXPECT_EQ(w.manualRuleWindow().pos(), QPoint(300, 250));
    w.netClassRulesButton().click();
    EXPECT_FALSE(settingsOf(*window).isManualRules());
    EXPECT_FALSE(w.manualRuleWindow().isVisible());

    const board::RuleBook& rules = window->controller().getBoard()->rules();
    // The box is a view of one number: ticking it sets the reference value, clearing it sets 0.
    w.pinTraceBox().click();
    EXPECT_TRUE(w.pinTraceBox().isChecked());
    EXPECT_DOUBLE_EQ(rules.ruleSetting(), ManualRouteSettingsWindow::PIN_TRACE_REFERENCE);
    w.pinTraceBox().click();
    EXPECT_DOUBLE_EQ(rules.ruleSetting(), 0.0);
    EXPECT_FALSE(w.pinTraceBox().isChecked());
    // The box is off at this point, so a positive value typed into the field has to tick it
    // without a click.
    typeInto(w.pinTraceField(), "12");
    EXPECT_TRUE(w.pinTraceBox().isChecked());
    EXPECT_GT(rules.ruleSetting(), 0.0);

    w.copperAreasIgnoredBox().click();
    // The box says ignored while the rule says obstacle, so the two must be opposites. Comparing
    // them with each other keeps the test independent of the starting state.
    EXPECT_EQ(rules.copperAreasAreObstacles(), w.copperAreasIgnoredBox().isChecked() == false);
    w.detailButton().click();
    EXPECT_TRUE(w.routeDetailWindow().isVisible());
    EXPECT_EQ(w.routeDetailWindow().pos(), QPoint(300, 350));
}

// Checks the order of the entries and the negative indices that stand for groups of layers.
TEST_F(ManualRouteSettingsWindowTest, LayerChooserEntries) {
    struct Case {
        int layers;
        std::vector<int> indices;
    };
    // Index -1 means all layers and -2 the inner layers. The latter appears only where inner
    // layers exist: four layers give -1, -2, 0, 1, 2, 3, while two layers or one go straight from
    // -1 to 0.
    for (const Case& c : {Case{2, {-1, 0, 1}}, Case{4, {-1, -2, 0, 1, 2, 3}}, Case{1, {-1, 0}}}) {
        SCOPED_TRACE(c.layers);
        ScratchFolder folder("manual_route_layer_box");
        std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(c.layers));
        ASSERT_TRUE(window);
        const LayerComboBox box(window->controller().getBoard()->layers(), board::Locale());
        std::vector<int> indices;
        for (const LayerComboEntry& entry : box.entries()) indices.push_back(entry.layerIndex);
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(box.currentIndex(), 0);
        EXPECT_EQ(box.itemText(0), "all layers");
    }
}

// With four layers the inner ones are 1 and 2 and the outer ones 0 and 3, so a width for the inner
// entry must reach exactly the middle pair.
TEST_F(ManualRouteSettingsWindowTest, ManualRuleWidthForInnerLayersChangesOnlyThem) {
    ScratchFolder folder("manual_rule_inner");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    ManualRuleWindow& rules = routeWindow(*window).manualRuleWindow();
    interaction::InteractiveSettings& s = settingsOf(*window);
    const int outer = s.getManualHalfWidth(0);
    // Entry 1 is the inner layers. QComboBox emits activated only for a user's choice, not for
    // setCurrentIndex, so the test emits it by hand, after the index has been changed.
    rules.layerBox().setCurrentIndex(1);
    emit rules.layerBox().activated(1);
    typeInto(rules.widthField(), "3");
    const int inner = s.getManualHalfWidth(1);
    EXPECT_EQ(s.getManualHalfWidth(2), inner);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(s.getManualHalfWidth(0), outer);
    EXPECT_EQ(s.getManualHalfWidth(3), outer);
    // All layers now differ: the field says so; 0 or less changes nothing.
    rules.layerBox().setCurrentIndex(0);
    emit rules.layerBox().activated(0);
    // The two -1 have different meanings: the argument stands for all layers, the result says that
    // their widths are not equal. The field shows a word in place of that number.
    EXPECT_EQ(rules.halfWidthForEntry(-1), -1);
    EXPECT_EQ(rules.widthField().text(), "differs");
    // Typed while the all layers entry is chosen, so an accepted 0 would also reach layer 0, which
    // is the one read next.
    typeInto(rules.widthField(), "0");
    EXPECT_EQ(s.getManualHalfWidth(0), outer);
    // The class box starts at class 1 and follows the settings.
    EXPECT_EQ(rules.classBox().selectedIndex(), s.getManualTraceClass());
}

// With both kinds off nothing could be picked by its lock state, so the window must keep at least
// one of them on, in the boxes and in the filter alike.
TEST_F(ManualRouteSettingsWindowTest, LockedAndUnlockedNeverBothOff) {
    ScratchFolder folder("selection_locked");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    auto& w = manualRouteWindowOf<SelectionSettingsWindow>(*window, SecondaryWindowIndex::SELECTION_SETTINGS);
    // Bound once and read after later clicks, so the test relies on the getter giving the live
    // filter.
    const board::ItemKindFilter& filter = settingsOf(*window).getSelectionFilter();
    // Both orders are tried, since the box switched off last is the one that has to trigger the
    // rule.
    for (const auto& [off, other] : {std::pair{board::ItemKind::LOCKED, board::ItemKind::UNLOCKED},
                                     std::pair{board::ItemKind::UNLOCKED, board::ItemKind::LOCKED}}) {
        // A click toggles. Without the test for isChecked it would switch on a box that was
        // already off, and the attempt to clear both would miss its aim.
        if (w.kindBox(off).isChecked()) w.kindBox(off).click();
        if (w.kindBox(other).isChecked()) w.kindBox(other).click();
        EXPECT_TRUE(w.kindBox(off).isChecked() || w.kindBox(other).isChecked());
        EXPECT_TRUE(filter.isSet(board::ItemKind::LOCKED) || filter.isSet(board::ItemKind::UNLOCKED));
        EXPECT_EQ(filter.isSet(off), w.kindBox(off).isChecked());
        EXPECT_EQ(filter.isSet(other), w.kindBox(other).isChecked());
        w.refresh();
    }
    w.kindBox(board::ItemKind::VIAS).click();
    EXPECT_EQ(filter.isSet(board::ItemKind::VIAS), w.kindBox(board::ItemKind::VIAS).isChecked());
    // Asserted because layerButton(1) below needs a second button.
    ASSERT_EQ(w.layerButtonCount(), 2);
    w.layerButton(1).click();
    EXPECT_EQ(settingsOf(*window).getCurrentLayer(), 1);
    w.currentLayerOnlyButton().click();
    EXPECT_FALSE(settingsOf(*window).isPickOnAllLayers());
    // A layer chosen elsewhere selects its button.
    window->controller().selectLayer(0);
    EXPECT_TRUE(w.layerButton(0).isChecked());
}

// The design starts without a component grid. A negative entry must leave it at 0, while a
// positive one must be stored and shown again as typed.
TEST_F(ManualRouteSettingsWindowTest, AdditionalSettingsGrid) {
    ScratchFolder folder("additional_grid");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    auto& w = manualRouteWindowOf<AdditionalSettingsWindow>(*window, SecondaryWindowIndex::ADDITIONAL_SETTINGS);
    EXPECT_EQ(w.gridXField().text(), "0");
    typeInto(w.gridXField(), "-4");
    EXPECT_EQ(settingsOf(*window).getComponentGridX(), 0);
    typeInto(w.gridYField(), "2");
    EXPECT_GT(settingsOf(*window).getComponentGridY(), 0);
    EXPECT_EQ(w.gridYField().text(), "2");
    w.wheelZoomOffButton().click();
    EXPECT_FALSE(settingsOf(*window).isWheelZoomInMove());
}

// Operates many controls once, looks for their records in the log, and then expects a second board
// to reach the same state from the log alone.
TEST_F(ManualRouteSettingsWindowTest, ControlsWriteTheirRecordsAndAReplayGivesTheSameSettings) {
    ScratchFolder folder("manual_route_log");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    interaction::BoardController& controller = window->controller();
    // The controller takes over the stream. Logging has to start before the first click, or that
    // click would be missing from the replay.
    ASSERT_TRUE(controller.startActionLog(std::make_unique<std::ofstream>(folder.file("actions.log"))));
    ManualRouteSettingsWindow& w = routeWindow(*window);
    auto& selection = manualRouteWindowOf<SelectionSettingsWindow>(*window, SecondaryWindowIndex::SELECTION_SETTINGS);
    auto& additional = manualRouteWindowOf<AdditionalSettingsWindow>(*window, SecondaryWindowIndex::ADDITIONAL_SETTINGS);
    w.anyAngleButton().click();
    w.pointRoutingButton().click();
    w.manualRulesButton().click();
    w.pushBox().click();
    w.dragComponentsBox().click();
    w.copperAreasIgnoredBox().click();
    // At 200 per step this is a radius of 60000; the tuning position 50 below gives 20 + 50 * 20 =
    // 1020.
    w.tightenSlider().setValue(300);
    w.routeDetailWindow().searchTreeOffButton().click();
    w.routeDetailWindow().insertTuningSlider().setValue(50);
    w.manualRuleWindow().classBox().setCurrentIndex(0);
    emit w.manualRuleWindow().classBox().activated(0);
    typeInto(w.manualRuleWindow().widthField(), "5");
    selection.currentLayerOnlyButton().click();
    selection.kindBox(board::ItemKind::PINS).click();
    selection.layerButton(2).click();
    additional.wheelZoomOffButton().click();
    // An ofstream buffers its output, so the log has to be ended before the file is read;
    // otherwise the last records could be missing.
    controller.stopActionLog();
    // Checked on the recording window alone, as this option is left out of the comparison after
    // the replay.
    EXPECT_FALSE(settingsOf(*window).isWheelZoomInMove());

    const std::string log = readWhole(folder.file("actions.log"));
    for (const char* record : {"snap_angle", "point_routing_option", "manual_rules", "push_option",
                               "drag_components_option", "copper_areas_ignored", "tighten_radius_value",
                               "search_tree_flag", "insert_tuning_value", "manual_trace_class", "manual_trace_width",
                               "select_all_layers", "selectable_type", "select_layer", "wheel_zoom_option"})
        EXPECT_NE(log.find(record), std::string::npos) << record;

    // A second folder with the same four layer design gives the replay an untouched start. The
    // first folder must still exist, because the log is read from it.
    ScratchFolder other("manual_route_replay");
    std::unique_ptr<BoardWindow> fresh = openDesign(other, settingsTestDesign(4));
    ASSERT_TRUE(fresh);
    // The comparisons follow at once, so the call may return only when the replay is complete.
    ASSERT_TRUE(fresh->controller().replayActionLogAndWait(std::make_unique<std::ifstream>(folder.file("actions.log")),
                                                           "actions.log"));
    // From here on a is the recorded board and b the replayed one. Comparing the two, not fixed
    // numbers, keeps the test free of the defaults.
    const interaction::InteractiveSettings& a = settingsOf(*window);
    const interaction::InteractiveSettings& b = settingsOf(*fresh);
    EXPECT_EQ(b.isPointRouting(), a.isPointRouting());
    EXPECT_EQ(b.isManualRules(), a.isManualRules());
    EXPECT_EQ(b.isPushEnabled(), a.isPushEnabled());
    EXPECT_EQ(b.isDragComponents(), a.isDragComponents());
    EXPECT_EQ(b.getTightenRadius(), a.getTightenRadius());
    EXPECT_EQ(b.getInsertTuning(), a.getInsertTuning());
    EXPECT_EQ(b.getManualTraceClass(), a.getManualTraceClass());
    for (int layer = 0; layer < 4; ++layer) EXPECT_EQ(b.getManualHalfWidth(layer), a.getManualHalfWidth(layer));
    EXPECT_EQ(b.isPickOnAllLayers(), a.isPickOnAllLayers());
    EXPECT_EQ(b.getSelectionFilter(), a.getSelectionFilter());
    EXPECT_EQ(b.getCurrentLayer(), a.getCurrentLayer());
    // The wheel option's record is replayed only inside a move.
    const board::RouterBoard& boardA = *window->controller().getBoard();
    // The snap angle and the copper area option belong to the board's rules, not to the
    // interactive settings, so they are compared through the boards.
    const board::RouterBoard& boardB = *fresh->controller().getBoard();
    EXPECT_EQ(boardB.rules().angleRule(), boardA.rules().angleRule());
    EXPECT_EQ(boardB.rules().copperAreasAreObstacles(), boardA.rules().copperAreasAreObstacles());
}

// Visibility is kept for each window by itself: the opened detail window must come back in its
// place, and the manual rule window, which was never shown, must stay hidden.
TEST_F(ManualRouteSettingsWindowTest, SnapshotKeepsTheSubordinateWindows) {
    ScratchFolder folder("manual_route_snapshot");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ManualRouteSettingsWindow& w = routeWindow(*window);
    w.show();
    w.detailButton().click();
    // A position and size that differ from where the button opens the window, so that equality
    // after reading can only come from the saved state.
    w.routeDetailWindow().setGeometry(410, 420, 300, 200);
    ASSERT_TRUE(window->saveSerializedBoard());
    BoardOpener::Opened again = open(folder.file("settings.mrb"), false);
    ASSERT_TRUE(again.window) << again.errorLine;
    ManualRouteSettingsWindow& read = routeWindow(*again.window);
    EXPECT_TRUE(read.isVisible());
    EXPECT_TRUE(read.routeDetailWindow().isVisible());
    EXPECT_FALSE(read.manualRuleWindow().isVisible());
    EXPECT_EQ(read.routeDetailWindow().geometry(), QRect(410, 420, 300, 200));
}

// The outline box changes the board itself and so must not be usable while the controller is busy.
TEST_F(ManualRouteSettingsWindowTest, OutlineFlagOnlyWhileIdle) {
    ScratchFolder folder("route_detail_outline");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    RouteDetailWindow& detail = routeWindow(*window).routeDetailWindow();
    const auto boundary = window->controller().getBoard()->getBoundary();
    ASSERT_TRUE(boundary);
    const bool before = boundary->isAsAreaShapes();
    window->controller().setBusy(true);
    // Called directly, so the test does not have to wait for the window to notice the busy state
    // by itself.
    detail.checkBusy();
    EXPECT_FALSE(detail.isEnabled());
    window->controller().setBusy(false);
    detail.checkBusy();
    EXPECT_TRUE(detail.isEnabled());
    // QAbstractButton::click does nothing on a disabled button, so the window must be enabled
    // again before this can flip the flag.
    detail.outlineBox().click();
    EXPECT_NE(boundary->isAsAreaShapes(), before);
}

// Minimizing hides the subordinate windows, and restoring must bring back only those that were
// visible before.
TEST_F(ManualRouteSettingsWindowTest, SubordinateWindowsFollowTheBoardWindowsIconify) {
    ScratchFolder folder("manual_route_iconify");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ManualRouteSettingsWindow& w = routeWindow(*window);
    w.show();
    w.detailButton().click();
    ASSERT_TRUE(w.routeDetailWindow().isVisible());
    window->setWindowState(Qt::WindowMinimized);
    // Lets the events of the state change arrive before the visibility is read; the same holds
    // after restoring.
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.routeDetailWindow().isVisible());
    EXPECT_FALSE(w.manualRuleWindow().isVisible());
    window->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.routeDetailWindow().isVisible());
    EXPECT_FALSE(w.manualRuleWindow().isVisible());
}

TEST_F(ManualRouteSettingsWindowTest, GermanTextsAndEveryKeyInBothLanguages) {
    const board::MessageSet* texts = board::Messages::find("settings_windows");
    ASSERT_NE(texts, nullptr);
    // Compares the whole key sets, so a text added in one language only fails here even if no
    // window shows it.
    EXPECT_EQ(texts->keys(board::Language::ENGLISH), texts->keys(board::Language::GERMAN));
    ScratchFolder folder("manual_route_german");
    // Four layers are needed: with two the layer box would have no entry for the inner layers at
    // index 1.
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4), board::Locale(board::Language::GERMAN));
    ASSERT_TRUE(window);
    EXPECT_EQ(routeWindow(*window).windowTitle(), "Einstellungen interaktives Routen");
    EXPECT_EQ(routeWindow(*window).manualRuleWindow().layerBox().itemText(1), "Innenlagen");
    // Numbers take the decimal comma.
    typeInto(routeWindow(*window).manualRuleWindow().widthField(), "3,2");
    EXPECT_EQ(routeWindow(*window).manualRuleWindow().widthField().text(), "3,2");
}

} // namespace
} // namespace marrowick::ui
