/*
 * Captures the view and settings of a controller in a named snapshot, changes the live values and
 * restores them. Capturing works only in a mode state and gives null during a sub-task. The
 * attribute switches are stored with the snapshot and decide at restore time which parts are
 * written back, so they must be set before the capture. The tests cover the view position, the
 * mode, the interactive settings and the drawing factors.
 */
#include "router/interaction/ViewSnapshot.h"

#include "router/board/output/DrawingContext.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;

struct SnapshotFixture : ControllerFixture {
    SnapshotFixture() {
        EXPECT_EQ(read(boardText(testing::WIRES_A_B)), designfile::DesignReadResult::READ_OK);
        view.setViewPosition(geometry::IntegerPoint(12, 34));
    }
};

TEST(ViewSnapshotTest, CaptureOnlyInAMode) {
    SnapshotFixture f;
    const std::shared_ptr<const ViewSnapshot> snapshot = ViewSnapshot::capture("first", f.controller);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->name(), "first");
    // The mode the controller starts in has index 0, the same value that modeIndex gives for a
    // null state below.
    EXPECT_EQ(snapshot->mode(), 0);
    EXPECT_EQ(snapshot->getViewPosition(), std::optional<geometry::IntegerPoint>(geometry::IntegerPoint(12, 34)));
    // A selection (a sub-task) in progress.
    f.controller.mouseClicked(f.controller.toScreen({100000.0, 200000.0}));
    ASSERT_FALSE(f.controller.getState()->isModeState());
    EXPECT_EQ(ViewSnapshot::capture("second", f.controller), nullptr);
    EXPECT_EQ(ViewSnapshot::modeIndex(nullptr), 0);
}

TEST(ViewSnapshotTest, DragModeRestoredOnlyWithItsSwitch) {
    for (const bool modeSwitch : {true, false}) {
        SCOPED_TRACE(modeSwitch);
        SnapshotFixture f;
        f.controller.enterDragMode();
        // Index 4 is the switch for the mode. It is set before the capture because the snapshot
        // keeps its own copy of the switches.
        f.controller.getSettings()->snapshotAttributes().set(4, modeSwitch);
        const auto snapshot = ViewSnapshot::capture("drag", f.controller);
        ASSERT_NE(snapshot, nullptr);
        EXPECT_EQ(snapshot->mode(), 2);
        f.controller.enterRouteMode();
        // Held to compare by identity: with the switch off, restoring must leave this very state
        // in place and not enter route mode afresh.
        const StatePtr route = f.controller.getState();
        snapshot->restore(f.controller);
        if (modeSwitch)
            EXPECT_NE(dynamic_cast<DragModeState*>(f.controller.getState().get()), nullptr);
        else
            EXPECT_EQ(f.controller.getState(), route);
    }
}

TEST(ViewSnapshotTest, SwitchesChooseWhatIsRestored) {
    SnapshotFixture f;
    f.startLog();
    InteractiveSettings& live = *f.controller.getSettings();
    board::DrawingContext& context = *f.controller.getDrawingContext();
    // Every switch off: nothing changes.
    for (int i = 0; i < ItemVisibilityFlags::COUNT; ++i) live.snapshotAttributes().set(i, false);
    // This snapshot keeps its switches off although the live ones are turned on next. Its restore
    // below therefore also shows that the live switches are not consulted.
    const auto none = ViewSnapshot::capture("none", f.controller);
    // With every switch on.
    for (int i = 0; i < ItemVisibilityFlags::COUNT; ++i) live.snapshotAttributes().set(i, true);
    const auto all = ViewSnapshot::capture("all", f.controller);
    ASSERT_TRUE(none && all);
    const std::string log = f.logText();

    // Every value is moved away from what was captured, so a restore that skips one of them is
    // noticed.
    live.setPushEnabled(false);
    live.setPickOnAllLayers(false);
    live.setTightenRadius(77);
    live.setSelectableType(board::ItemKind::TRACES, false);
    live.setCurrentLayer(2);
    context.setLayerFactor(3, 0.25);
    context.setTraceFactor(0.5);
    f.controller.enterRouteMode();
    // Emptied after the changes, so that any call found after the first restore comes from the
    // restore itself.
    f.view.clear();
    const std::string changed = f.logText();

    none->restore(f.controller);
    EXPECT_FALSE(live.isPushEnabled());
    EXPECT_FALSE(live.isPickOnAllLayers());
    EXPECT_EQ(live.getTightenRadius(), 77);
    EXPECT_EQ(live.getCurrentLayer(), 2);
    // Exact comparison works here because 0.25 and 0.5 have exact binary representations.
    EXPECT_EQ(context.getRawLayerFactor(3), 0.25);
    EXPECT_EQ(context.getTraceFactor(), 0.5);
    EXPECT_NE(dynamic_cast<RouteModeState*>(f.controller.getState().get()), nullptr);
    EXPECT_TRUE(f.view.calls().empty());

    all->restore(f.controller);
    EXPECT_TRUE(live.isPushEnabled());
    EXPECT_TRUE(live.isPickOnAllLayers());
    EXPECT_EQ(live.getTightenRadius(), InteractiveSettings::DEFAULT_TIGHTEN_RADIUS);
    EXPECT_TRUE(live.getSelectionFilter().isSet(board::ItemKind::TRACES));
    EXPECT_EQ(live.getCurrentLayer(), 0);
    // Compared with the copy held by the snapshot, so the test does not depend on the default
    // factors.
    EXPECT_EQ(context.getRawLayerFactor(3), all->drawingContext().getRawLayerFactor(3));
    EXPECT_EQ(context.getTraceFactor(), all->drawingContext().getTraceFactor());
    EXPECT_NE(dynamic_cast<SelectModeState*>(f.controller.getState().get()), nullptr);
    EXPECT_EQ(f.view.count("list_windows_restore"), 1);
    // Restoring writes nothing to the log.
    EXPECT_EQ(f.logText(), changed);
    // Shows that the changes themselves were logged; otherwise the equality above would hold even
    // with a log that records nothing.
    EXPECT_NE(changed, log);
}

} // namespace
} // namespace marrowick::interaction
