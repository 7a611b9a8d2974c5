/*
 * Checks how snapshots of the view are named, selected, restored and saved with the board. A
 * typical test sets colours, view position or list states, creates a snapshot, changes those
 * values and restores, so that a value that came back can be told from one that was left alone.
 * The attribute switches decide which parts a restore applies. The last test saves the board,
 * opens it in a second window while the first is still there, and compares the two.
 */
#include "router/board/output/DrawingContext.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/ViewSnapshot.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/ComponentsWindow.h"
#include "router/ui/NetsWindow.h"
#include "router/ui/SnapshotAttributesWindow.h"
#include "router/ui/SnapshotWindow.h"
#include "router/ui/tests/ListWindowFixture.h"

#include <QLineEdit>

namespace marrowick::ui {
namespace {

using testing::ListWindowFixture;

class ViewSnapshotWindowTest : public ListWindowFixture {
protected:
    static SnapshotWindow& snapshotsOf(const BoardWindow& window) {
        return windowOf<SnapshotWindow>(window, SecondaryWindowIndex::SNAPSHOT);
    }
    // Gives the window's own drawing context, so a colour set through it changes what a later
    // snapshot or comparison sees.
    static board::DrawingContext& viewContextOf(const BoardWindow& window) {
        return *window.controller().getDrawingContext();
    }
};

TEST_F(ViewSnapshotWindowTest, NamesCountOnAndSelectionStopsAtTheEnds) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    SnapshotWindow& snapshots = snapshotsOf(*window);
    EXPECT_EQ(snapshots.nameFieldText(), "Snapshot 1");
    for (int i = 0; i < 3; ++i) snapshots.createSnapshot();
    ASSERT_EQ(snapshots.snapshotCount(), 3);
    EXPECT_EQ(snapshots.snapshot(2).name(), "Snapshot 3");
    // The field is always one name ahead: after three snapshots it offers the fourth.
    EXPECT_EQ(snapshots.nameFieldText(), "Snapshot 4");

    snapshots.setSelectedIndex(0);
    window->selectNextSnapshot();
    EXPECT_EQ(snapshots.selectedIndex(), 0) << "only while the window is open";
    snapshots.show();
    struct StepCase {
        const char* name;
        int from;
        bool next;
        int to;
    };
    // Stepping stops at either end and does not wrap round: next from index 2 of three stays at 2.
    for (const StepCase& c : {StepCase{"next", 0, true, 1}, StepCase{"next at the end", 2, true, 2},
                              StepCase{"previous", 2, false, 1}, StepCase{"previous at the start", 0, false, 0}}) {
        SCOPED_TRACE(c.name);
        snapshots.setSelectedIndex(c.from);
        if (c.next)
            window->selectNextSnapshot();
        else
            window->selectPreviousSnapshot();
        EXPECT_EQ(snapshots.selectedIndex(), c.to);
    }
    snapshots.setSelectedIndex(1);
    snapshots.removeSelected();
    EXPECT_EQ(snapshots.snapshotCount(), 2);
    // Names are not counted anew after a removal. Without the second of three, index 1 holds
    // "Snapshot 3".
    EXPECT_EQ(snapshots.snapshot(1).name(), "Snapshot 3");
    snapshots.removeAll();
    EXPECT_EQ(snapshots.snapshotCount(), 0);
    // With nothing left to remove, the call just has to return.
    snapshots.removeSelected();
}

TEST_F(ViewSnapshotWindowTest, NothingIsCapturedWhileASelectionIsInProgress) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    const board::ItemList items = boardOf(*window).itemsOfNet(NET1);
    window->controller().selectItems(board::ItemSet(items.begin(), items.end()));
    // Makes sure that the selection is really in progress; otherwise the checks below would not
    // test the refusal.
    ASSERT_NE(dynamic_cast<const interaction::SelectedItemsState*>(window->controller().getState().get()), nullptr);
    snapshotsOf(*window).createSnapshot();
    EXPECT_EQ(snapshotsOf(*window).snapshotCount(), 0);
    // The refused snapshot has not used up a number.
    EXPECT_EQ(snapshotsOf(*window).nameFieldText(), "Snapshot 1");
}

TEST_F(ViewSnapshotWindowTest, SwitchesChooseWhatARestoreApplies) {
    struct SwitchCase {
        const char* name;
        int switchedOff; // -1: none
        bool coloursBack;
        bool viewBack;
    };
    const std::vector<SwitchCase> cases = {
        {"all switches on", -1, true, true},
        {"switch 0 off keeps the colours", 0, false, true},
        {"switch 3 off keeps the view", 3, true, false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BoardWindow> window = openWithWindows();
        ASSERT_TRUE(window);
        SnapshotWindow& snapshots = snapshotsOf(*window);
        // The switches are part of the settings a snapshot carries, so this is set before the
        // snapshot is created.
        if (c.switchedOff >= 0) snapshots.attributesWindow().setSwitch(c.switchedOff, false);
        BoardCanvas& canvas = window->canvas();
        // Zooming in first makes room to move the view. In a panel that fits the window, both
        // positions could end up the same and the view check would prove nothing.
        canvas.zoom(2.0, canvas.viewCentre());
        canvas.setViewPosition(geometry::IntegerPoint(300, 200));
        const geometry::IntegerPoint view = canvas.getViewPosition();
        const board::Colour background = viewContextOf(*window).getBackgroundColour();
        snapshots.createSnapshot();

        // Position and background are both moved away from the captured values, so each flag of
        // the table shows whether its part was restored.
        canvas.setViewPosition(geometry::IntegerPoint(10, 20));
        viewContextOf(*window).getOtherColours().set(board::OtherColorKind::BACKGROUND, board::Colour(1, 2, 3));
        snapshots.setSelectedIndex(0);
        window->restoreSelectedSnapshot();
        EXPECT_EQ(viewContextOf(*window).getBackgroundColour() == background, c.coloursBack);
        EXPECT_EQ(canvas.getViewPosition() == view, c.viewBack);
    }
}

TEST_F(ViewSnapshotWindowTest, RestoreIsIgnoredWhileBusy) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    SnapshotWindow& snapshots = snapshotsOf(*window);
    BoardCanvas& canvas = window->canvas();
    canvas.zoom(2.0, canvas.viewCentre());
    canvas.setViewPosition(geometry::IntegerPoint(300, 200));
    snapshots.createSnapshot();
    canvas.setViewPosition(geometry::IntegerPoint(10, 20));
    viewContextOf(*window).getOtherColours().set(board::OtherColorKind::BACKGROUND, board::Colour(1, 2, 3));
    snapshots.setSelectedIndex(0);
    // The controller is busy for the restore alone; the snapshot was made and selected before.
    // Position and colour must then still be the changed ones.
    window->controller().setBusy(true);
    snapshots.restoreSelected();
    window->controller().setBusy(false);
    EXPECT_EQ(canvas.getViewPosition(), geometry::IntegerPoint(10, 20));
    EXPECT_EQ(viewContextOf(*window).getBackgroundColour(), board::Colour(1, 2, 3));
}

TEST_F(ViewSnapshotWindowTest, ListWindowStatesGoWithASnapshot) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& nets = windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS);
    auto& components = windowOf<ComponentsWindow>(*window, SecondaryWindowIndex::COMPONENTS);
    nets.setViewState(ListViewState{"NET2", {0}});
    components.recalculate();
    components.selectIndices({1, 3});
    snapshotsOf(*window).createSnapshot();

    // Both windows get another state, so that the restore has something to bring back in each.
    nets.setViewState(ListViewState{"", {1}});
    components.selectIndices({0});
    snapshotsOf(*window).setSelectedIndex(0);
    window->restoreSelectedSnapshot();
    EXPECT_EQ(nets.getViewState(), (ListViewState{"NET2", {0}}));
    EXPECT_EQ(components.getViewState(), (ListViewState{"", {1, 3}}));

    // With switch 14 off the lists stay.
    snapshotsOf(*window).attributesWindow().setSwitch(14, false);
    // This second snapshot is made while the filter is "NET2". If its restore took the lists
    // along, "NET2" would replace the "NET1" set below.
    snapshotsOf(*window).createSnapshot();
    nets.setViewState(ListViewState{"NET1", {0}});
    snapshotsOf(*window).setSelectedIndex(1);
    window->restoreSelectedSnapshot();
    EXPECT_EQ(nets.getViewState().filterText, "NET1");
}

TEST_F(ViewSnapshotWindowTest, BoardSnapshotKeepsEveryWindowOfTheViews) {
    BoardOpener::Opened opened = open(folder_.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    SnapshotWindow& snapshots = snapshotsOf(window);
    // Switched off before the snapshots are made, so that a value other than the one it started
    // with has to survive the saving, in the snapshots as well as in the attributes window.
    snapshots.attributesWindow().setSwitch(2, false);
    for (int i = 0; i < 3; ++i) snapshots.createSnapshot();
    snapshots.showAttributesWindow();
    auto& nets = windowOf<NetsWindow>(window, SecondaryWindowIndex::NETS);
    nets.filterField().setText("NET");
    window.showSecondaryWindow(indexOf(SecondaryWindowIndex::NETS));
    nets.selectIndices({1});
    const std::vector<SecondaryWindowIndex> mine = {
        SecondaryWindowIndex::COLOUR,           SecondaryWindowIndex::OBJECT_VISIBILITY,
        SecondaryWindowIndex::LAYER_VISIBILITY, SecondaryWindowIndex::VIEW_OPTIONS,
        SecondaryWindowIndex::SNAPSHOT,         SecondaryWindowIndex::PADSTACKS,
        SecondaryWindowIndex::PACKAGES,         SecondaryWindowIndex::COMPONENTS,
        SecondaryWindowIndex::OPEN_CONNECTIONS, SecondaryWindowIndex::CLEARANCE_BREACHES,
        SecondaryWindowIndex::NETS,             SecondaryWindowIndex::NET_LENGTH_BREACHES,
        SecondaryWindowIndex::UNCONNECTED_ROUTES, SecondaryWindowIndex::ROUTE_STUBS,
    };
    int shift = 0;
    for (SecondaryWindowIndex index : mine) {
        window.showSecondaryWindow(indexOf(index));
        // Each window gets a place of its own, such as (40, 60) for the first and (70, 75) for the
        // fourth, so two places swapped on reading would be noticed.
        window.secondaryWindow(index)->move(40 + 10 * shift, 60 + 5 * shift);
        ++shift;
    }
    // Hidden after the loop, which shows each window, so that the comparison covers a window that
    // must stay closed too.
    window.secondaryWindow(SecondaryWindowIndex::PACKAGES)->hide();
    ASSERT_TRUE(window.saveSerializedBoard());

    BoardOpener::Opened again = open(folder_.file("test_pads_inside_pads.mrb"), false);
    ASSERT_TRUE(again.window) << again.errorLine;
    for (SecondaryWindowIndex index : mine) {
        SCOPED_TRACE(indexOf(index));
        // Compared with the first window and not with the numbers given to move(): move() places
        // the frame, while geometry() leaves the frame out.
        EXPECT_EQ(again.window->secondaryWindow(index)->geometry().topLeft(),
                  window.secondaryWindow(index)->geometry().topLeft());
        EXPECT_EQ(again.window->secondaryWindow(index)->isVisible(), window.secondaryWindow(index)->isVisible());
    }
    SnapshotWindow& read = snapshotsOf(*again.window);
    ASSERT_EQ(read.snapshotCount(), 3);
    EXPECT_EQ(read.snapshot(1).name(), "Snapshot 2");
    // The counter has to be saved along with the snapshots, or the next name offered would repeat
    // one already in the list.
    EXPECT_EQ(read.snapshotCounter(), 3);
    EXPECT_EQ(read.nameFieldText(), "Snapshot 4");
    EXPECT_FALSE(read.snapshot(0).settings().getSnapshotAttributes().get(2));
    EXPECT_EQ(read.snapshot(0).getViewPosition(), snapshots.snapshot(0).getViewPosition());
    EXPECT_TRUE(read.attributesWindow().isVisible());
    EXPECT_FALSE(read.attributesWindow().isSwitchBoxChecked(2));
    const auto& readNets = windowOf<NetsWindow>(*again.window, SecondaryWindowIndex::NETS);
    // Filter text and selection of the nets window are saved for the window itself, with no
    // snapshot restored here.
    EXPECT_EQ(readNets.getViewState(), (ListViewState{"NET", {1}}));
}

} // namespace
} // namespace marrowick::ui
