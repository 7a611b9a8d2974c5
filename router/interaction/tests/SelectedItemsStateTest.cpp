/*
 * Drives a BoardController with clicks, keys and selection commands, and checks the state it ends
 * in, the action log, the calls to the view and the board itself. A click on an item replaces the
 * mode state by a SelectedItemsState. Later commands either keep that selection or return to a
 * mode state, and most tests check which. The log is read in pieces, so tests call newLog() once
 * after their preparation to drop what it wrote.
 */
#include "router/interaction/SelectedItemsState.h"

#include "router/board/ClearanceTable.h"
#include "router/board/ComponentPin.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Packages.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/TraceCutRegionState.h"
#include "router/interaction/ZoomBoxState.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;

// Board points (ten board units per file unit).
const geometry::RealPoint TRACE_A(100000.0, 200000.0); // on the trace of net A only
const geometry::RealPoint PIN_R1_1(100000.0, 100000.0); // the pin and the end of trace A
const geometry::RealPoint EMPTY(800000.0, 400000.0);

// A controller with a loaded design and a running log. The log starts after the design is read,
// and a test's first newLog() begins with its own first action.
struct SelectionFixture : ControllerFixture {
    explicit SelectionFixture(std::string_view wires = testing::WIRES_A_B) {
        // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(read(boardText(wires)), designfile::DesignReadResult::READ_OK);
        startLog();
    }
    // Selects what is at the point as a click in select mode does.
    void click(const geometry::RealPoint& p) { controller.mouseClicked(controller.toScreen(p)); }
    // Null when the current state is no selection, which the tests use as a check. The
    // controller's state owns the object, so the pointer must not be used after the selection has
    // ended.
    SelectedItemsState* selection() const { return dynamic_cast<SelectedItemsState*>(controller.getState().get()); }
    // The log written since the last call.
    std::string newLog() {
        const std::string all = logText();
        // Needs a log that only grows: substr throws if the text has become shorter than the part
        // already seen.
        std::string fresh = all.substr(seen);
        seen = all.size();
        return fresh;
    }
    // Takes the first item picked at the point. There must be one, as the set's begin is
    // dereferenced without a check.
    board::BoardItemPtr traceA() const {
        return *controller.pickItems(TRACE_A).begin();
    }
    // Length of the log text that newLog() has already handed out.
    std::size_t seen = 0;
};

// Each key is typed into a new fixture with one selected trace, so no row depends on what an
// earlier key did to the board or the state.
TEST(SelectedItemsStateTest, KeyTable) {
    enum class Next { SELECTION, MODE, CUT, ZOOM };
    // The codes 127 and 27 are the delete and escape characters. An empty log text or view text
    // means that the row does not check that part.
    const struct {
        char32_t key;
        const char* log; // after select_at
        Next next;
        const char* view; // a view call the key makes, or empty
    } cases[] = {
        {U'b', "select_components\n", Next::SELECTION, ""},
        {U'e', "select_connections\n", Next::SELECTION, ""},
        {U's', "select_connected\n", Next::SELECTION, ""},
        {U'n', "select_net_items\n", Next::SELECTION, ""},
        {U'f', "fix_selection\n", Next::SELECTION, ""},
        {U'u', "unfix_selection\n", Next::SELECTION, ""},
        {U'v', "", Next::SELECTION, ""},
        {U'i', "", Next::SELECTION, "info 1"},
        {U'w', "", Next::SELECTION, "zoom_rectangle"},
        {127, "delete_selection\n", Next::MODE, ""},
        {U'd', "trace_cut_region\n", Next::CUT, ""},
        {U'r', "zoom_region\n", Next::ZOOM, ""},
        {U'a', "autoroute_selection\n", Next::MODE, ""},
        {U'p', "optimize_selection\n", Next::MODE, ""},
        {27, "cancel\n", Next::MODE, ""},
    };
    for (const auto& c : cases) {
        // Reports the key as its code, 98 for b, in each failure of this row.
        SCOPED_TRACE(static_cast<int>(c.key));
        SelectionFixture f;
        f.click(TRACE_A);
        ASSERT_NE(f.selection(), nullptr);
        // The click goes through screen coordinates, so the expected point takes the same way
        // there and back instead of being TRACE_A itself.
        EXPECT_EQ(f.newLog(), "select_at\n" + ActionLogFile::pointText(f.controller.toBoard(f.controller.toScreen(TRACE_A))) + "\n");
        // Drops the calls made by the click, so that a match below must come from the key.
        f.view.clear();
        f.controller.keyTyped(c.key);
        // The jobs run on the worker.
        f.finishWorker();
        const std::string log = f.newLog();
        // Compares only the beginning, as a command may write more lines after its name. With an
        // empty expected text this holds for any log.
        EXPECT_EQ(log.substr(0, std::string(c.log).size()), c.log);
        const StatePtr& state = f.controller.getState();
        switch (c.next) {
        case Next::SELECTION:
            EXPECT_NE(f.selection(), nullptr);
            break;
        case Next::MODE:
            EXPECT_TRUE(state->isModeState());
            break;
        case Next::CUT:
            EXPECT_NE(dynamic_cast<TraceCutRegionState*>(state.get()), nullptr);
            break;
        case Next::ZOOM:
            EXPECT_NE(dynamic_cast<ZoomBoxState*>(state.get()), nullptr);
            break;
        }
        if (*c.view != '\0') {
            bool found = false;
            // A prefix is enough, since a recorded call may carry further arguments. The 1 in the
            // info row fits the single selected trace.
            for (const std::string& call : f.view.calls()) found = found || call.starts_with(c.view);
            EXPECT_TRUE(found) << c.view;
        }
    }
}

TEST(SelectedItemsStateTest, Toggling) {
    // Empty space ends the selection and is still logged.
    {
        SelectionFixture f;
        f.click(TRACE_A);
        f.newLog();
        f.click(EMPTY);
        EXPECT_TRUE(f.controller.getState()->isModeState());
        EXPECT_TRUE(f.newLog().starts_with("toggle_selection\n"));
    }
    // Two items at the point (the pin and the trace's end) change nothing.
    {
        SelectionFixture f;
        f.click(TRACE_A);
        // Kept to compare the address: the click on two items must leave the same state object in
        // place, not a new selection of equal size.
        SelectedItemsState* selection = f.selection();
        f.click(PIN_R1_1);
        EXPECT_EQ(f.selection(), selection);
        EXPECT_EQ(selection->getSelection().size(), 1u);
    }
    // A second item joins; removing both ends the selection.
    {
        SelectionFixture f;
        f.click(TRACE_A);
        // A point on another trace. The first click here adds that trace, the second takes it out
        // again, and the click on TRACE_A then removes the last item and with it the selection.
        f.click({200000.0, 200000.0});
        ASSERT_NE(f.selection(), nullptr);
        EXPECT_EQ(f.selection()->getSelection().size(), 2u);
        f.click({200000.0, 200000.0});
        EXPECT_EQ(f.selection()->getSelection().size(), 1u);
        f.click(TRACE_A);
        EXPECT_TRUE(f.controller.getState()->isModeState());
    }
}

TEST(SelectedItemsStateTest, FixAndUnfixLeaveSystemLocks) {
    SelectionFixture f;
    f.click(TRACE_A);
    f.click({200000.0, 200000.0});
    // A copy of the set, but its pointers still lead to the items on the board, so the lock levels
    // read below are the current ones. It holds two items, so the first and the last differ.
    const board::ItemSet items = f.selection()->getSelection();
    const board::BoardItemPtr locked = *items.begin();
    const board::BoardItemPtr free = *items.rbegin();
    locked->setLockLevel(board::LockLevel::SYSTEM_LOCKED);
    // Fixing raises the free item to USER_LOCKED and unfixing takes it back to NOT_LOCKED. Neither
    // touches SYSTEM_LOCKED: fixing must not weaken it and unfixing must not remove it.
    f.controller.fixSelection();
    EXPECT_EQ(locked->getLockLevel(), board::LockLevel::SYSTEM_LOCKED);
    EXPECT_EQ(free->getLockLevel(), board::LockLevel::USER_LOCKED);
    f.controller.unfixSelection();
    EXPECT_EQ(locked->getLockLevel(), board::LockLevel::SYSTEM_LOCKED);
    EXPECT_EQ(free->getLockLevel(), board::LockLevel::NOT_LOCKED);
}

TEST(SelectedItemsStateTest, ClearanceClassOutsideTheTableChangesNothing) {
    for (const bool beyond : {false, true}) {
        SelectionFixture f;
        f.click(TRACE_A);
        f.newLog();
        const int count = f.board().rules().clearanceTable().classCount();
        const int before = f.traceA()->getClearanceClass();
        // The valid classes run from 0 to count - 1, so -1 and count are the nearest numbers
        // outside on either side.
        f.controller.assignClearanceClassToSelection(beyond ? count : -1);
        // A refused class still ends the selection, but neither the log nor the trace shows a
        // change.
        EXPECT_TRUE(f.controller.getState()->isModeState());
        EXPECT_EQ(f.newLog(), "");
        EXPECT_EQ(f.traceA()->getClearanceClass(), before);
    }
    SelectionFixture f;
    f.click(TRACE_A);
    f.newLog();
    // The highest valid class. It is accepted, and the log gets the command's name and then the
    // number on its own line.
    const int last = f.board().rules().clearanceTable().classCount() - 1;
    f.controller.assignClearanceClassToSelection(last);
    EXPECT_EQ(f.newLog(), "assign_clearance_class\n" + std::to_string(last) + "\n");
    EXPECT_EQ(f.traceA()->getClearanceClass(), last);
}

// Net C's trace ends on a via of net C; another via stands alone.
constexpr std::string_view WIRES_WITH_VIAS = "(wire (path Top 250 60000 10000 60000 20000) (net C))\n"
                                             "(via round 60000 20000 (net C))\n"
                                             "(via round 40000 40000)\n";

// Both vias are selected, but only the one without a connection may move to the new net. The
// command is still logged and the net still created.
TEST(SelectedItemsStateTest, ANewNetLeavesConnectedViasAlone) {
    SelectionFixture f(WIRES_WITH_VIAS);
    const std::vector<board::ViaPtr> vias = f.board().allVias();
    ASSERT_EQ(vias.size(), 2u);
    const int nets = f.board().rules().netTable().count();
    f.controller.selectItems(board::ItemSet(vias.begin(), vias.end()));
    f.newLog();
    f.controller.assignNewNetToSelection();
    EXPECT_EQ(f.newLog(), "assign_new_net\n");
    EXPECT_EQ(f.board().rules().netTable().count(), nets + 1);
    for (const board::ViaPtr& via : vias) {
        // The design's 60000 and 20000 become 600000 and 200000 in board units, where net C's
        // trace ends. That via keeps net C. The other one gets the number nets + 1, as the new net
        // is appended after the existing ones.
        if (via->getCentre() == geometry::IntegerPoint(600000, 200000))
            EXPECT_EQ(f.board().rules().netTable().getNet(via->getNet(0))->name(), "C");
        else
            EXPECT_EQ(via->getNet(0), nets + 1);
    }
    EXPECT_EQ(f.fields.message(), "connected items keep their net");
}

TEST(SelectedItemsStateTest, CentroidOfTwoVias) {
    // Vias at (0, 0) and (3, 0) from (300000, 400000): the centroid rounds
    // 1.5 up.
    SelectionFixture f("(via round 30000 40000)\n(via round 30000.3 40000)\n");
    const std::vector<board::ViaPtr> vias = f.board().allVias();
    ASSERT_EQ(vias.size(), 2u);
    // Components are numbered from 1, so the new one is found at this count + 1.
    const int components = f.board().components().count();
    f.controller.selectItems(board::ItemSet(vias.begin(), vias.end()));
    f.newLog();
    f.controller.selectionCentroidCommand();
    EXPECT_EQ(f.newLog(), "centroid_command\n");
    EXPECT_TRUE(f.controller.getState()->isModeState());
    // The vias are gone because the command replaces them by the pins of a new component.
    EXPECT_TRUE(f.board().allVias().empty());
    ASSERT_EQ(f.board().components().count(), components + 1);
    const board::ComponentPtr component = f.board().components().get(components + 1);
    // The mean x is (300000 + 300003) / 2 = 300001.5, which becomes 300002.
    EXPECT_EQ(component->getLocation(), std::optional<geometry::IntegerPoint>(geometry::IntegerPoint(300002, 400000)));
    const std::vector<designfile::PackagePin>& pins = component->getPackage()->pins();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0].name, "1");
    EXPECT_EQ(pins[1].name, "2");
    // The rounded location must not shift the pins: they stay exactly on the old via centres, 2
    // left and 1 right of the component. A set is used because the order of the pins does not
    // matter here.
    std::set<std::pair<int, int>> centres;
    for (const board::ComponentPinPtr& pin : f.board().pinsOfComponent(components + 1))
        centres.insert({pin->getCentre().x, pin->getCentre().y});
    EXPECT_EQ(centres, (std::set<std::pair<int, int>>{{300000, 400000}, {300003, 400000}}));
    // One undo gives the vias back.
    f.controller.undo();
    EXPECT_EQ(f.board().allVias().size(), 2u);
}

TEST(SelectedItemsStateTest, DeleteKeepsUserLockedAndComponentItems) {
    SelectionFixture f;
    f.click(TRACE_A);
    f.click({200000.0, 200000.0});
    const board::ItemSet traces = f.selection()->getSelection();
    (*traces.begin())->setLockLevel(board::LockLevel::USER_LOCKED);
    // A copy, so that the pin can be added while traces still holds just the two traces for the
    // checks below.
    board::ItemSet items = traces;
    const board::ComponentPinPtr pin = f.board().allPins().front();
    items.insert(pin);
    f.controller.selectItems(items);
    // Only the unlocked trace is deleted. The locked trace and the pin stay on the board and cause
    // the message, and the selection ends even so.
    f.controller.deleteSelection();
    EXPECT_TRUE(f.controller.getState()->isModeState());
    EXPECT_EQ(f.fields.message(), "some items could not be deleted");
    EXPECT_TRUE((*traces.begin())->isOnBoard());
    EXPECT_FALSE((*traces.rbegin())->isOnBoard());
    EXPECT_TRUE(pin->isOnBoard());
}

TEST(SelectedItemsStateTest, ShowViolationsTwiceShowsAndHides) {
    SelectionFixture f;
    f.click(TRACE_A);
    f.controller.showSelectionViolations();
    // True although 0 violations were found: it tells whether they are being shown, not whether
    // there are any. The second call relies on this to switch them off.
    EXPECT_TRUE(f.selection()->hasViolations());
    EXPECT_EQ(f.fields.message(), "0 clearance violations of the selection");
    f.controller.showSelectionViolations();
    EXPECT_FALSE(f.selection()->hasViolations());
    EXPECT_EQ(f.fields.message(), "clearance violations hidden");
}

// The selection commands need a selection and an idle controller.
TEST(SelectedItemsStateTest, CommandsNeedAnIdleSelection) {
    SelectionFixture f;
    // Runs the selection commands one after the other. Toggling at EMPTY would end a selection if
    // it were carried out, so a command that slips through also shows in the state.
    const auto everyCommand = [&f] {
        BoardController& c = f.controller;
        c.assignClearanceClassToSelection(0);
        c.selectionCentroidCommand();
        c.assignNewNetToSelection();
        c.cutSelectionRegion();
        c.deleteSelection();
        c.selectWholeComponents();
        c.selectConnectedItems();
        c.selectConnectionItems();
        c.selectNetConnections();
        c.fixSelection();
        c.unfixSelection();
        c.showSelectionInfo();
        c.showSelectionViolations();
        c.toggleSelectedItemAt(c.toScreen(EMPTY));
        c.autorouteSelection();
        c.fanoutSelection();
        c.optimizeSelection();
    };
    // The design as text before the commands, written under the same name "t" as the later copy so
    // that the two can be compared whole.
    const std::string design = [&f] {
        std::ostringstream out;
        f.controller.writeDesign(&out, "t");
        return out.str();
    }();
    // First round: the controller is idle but nothing is selected.
    everyCommand();
    EXPECT_EQ(f.newLog(), "");
    f.click(TRACE_A);
    const StatePtr selection = f.controller.getState();
    f.newLog();
    // Second round: there is a selection but the controller is busy. Nothing may be logged, the
    // state object must be the same and the design text unchanged.
    f.controller.setBusy(true);
    everyCommand();
    f.controller.setBusy(false);
    EXPECT_EQ(f.newLog(), "");
    EXPECT_EQ(f.controller.getState(), selection);
    std::ostringstream out;
    f.controller.writeDesign(&out, "t");
    EXPECT_EQ(out.str(), design);
}

TEST(SelectedItemsStateTest, SwitchingAKindOffDropsItsItems) {
    SelectionFixture f;
    f.click(TRACE_A);
    // The trace is the only selected item, so dropping it leaves the selection empty and ends it.
    f.controller.setSelectableItemType(board::ItemKind::TRACES, false);
    EXPECT_TRUE(f.controller.getState()->isModeState());
}

} // namespace
} // namespace marrowick::interaction
