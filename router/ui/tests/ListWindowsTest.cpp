/*
 * Drives the list windows of a board window on a small board and checks their entries, filters,
 * selections, info windows and view state. The common path is to open the board, change it in
 * code, recalculate or show the window, select rows by index and call actOnSelection; the
 * controller's state then tells which items were selected. Entries are a snapshot taken when the
 * list is read, so a board change needs a new reading before the rows are checked.
 */
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/geometry/AxisBox.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/ClearanceBreachesWindow.h"
#include "router/ui/ComponentsWindow.h"
#include "router/ui/NetLengthBreachesWindow.h"
#include "router/ui/NetsWindow.h"
#include "router/ui/ObjectInfoWindow.h"
#include "router/ui/OpenConnectionsWindow.h"
#include "router/ui/PackagesWindow.h"
#include "router/ui/PadstacksWindow.h"
#include "router/ui/RouteStubWindow.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/UnconnectedRouteWindow.h"
#include "router/ui/tests/ListWindowFixture.h"

#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

namespace marrowick::ui {
namespace {

using testing::ListWindowFixture;

class ListWindowsTest : public ListWindowFixture {
protected:
    // Returns the controller's state if it is a selection, and nullptr in any other state, which
    // the tests take to mean that nothing was selected. The pointer does not own the state, so
    // read it before the controller moves on.
    static const interaction::SelectedItemsState* selection(const BoardWindow& window) {
        return dynamic_cast<const interaction::SelectedItemsState*>(window.controller().getState().get());
    }
};

TEST_F(ListWindowsTest, EmptyListShowsTheLabelAndRowsAreCappedAtTwenty) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    // The board as loaded has no stubs, so the empty label must show before any trace is added.
    auto& stubs = windowOf<RouteStubWindow>(*window, SecondaryWindowIndex::ROUTE_STUBS);
    stubs.recalculate();
    EXPECT_EQ(stubs.entryCount(), 0);
    EXPECT_TRUE(stubs.showsEmptyLabel());

    struct RowCase {
        int traces;
        int visibleRows;
    };
    // Five rows fit without scrolling; fifty must stop at 20 visible rows.
    for (const RowCase& c : {RowCase{5, 5}, RowCase{50, 20}}) {
        SCOPED_TRACE(c.traces);
        // A new board per case keeps the traces of the first case out of the second count. The
        // traces stand 1 mm apart, so 50 of them run from x = 2 mm to 51 mm without touching.
        std::unique_ptr<BoardWindow> board = openWithWindows();
        ASSERT_TRUE(board);
        // Free traces side by side, each a stub at its first corner.
        for (int i = 0; i < c.traces; ++i)
            addTrace(*board, {stripPoint(*board, 2 + i, 1), stripPoint(*board, 2 + i, 2)}, 0, NET1);
        auto& list = windowOf<RouteStubWindow>(*board, SecondaryWindowIndex::ROUTE_STUBS);
        // Showing the window fills the list here without a call to recalculate, and the scroll bar
        // can be checked on a visible view.
        list.show();
        EXPECT_EQ(list.entryCount(), c.traces);
        EXPECT_FALSE(list.showsEmptyLabel());
        EXPECT_EQ(list.visibleRowCount(), c.visibleRows);
        // The scroll bar has a range just when rows are hidden: 50 > 20 gives true, 5 > 5 gives
        // false.
        EXPECT_EQ(list.listView().verticalScrollBar()->maximum() > 0, c.traces > c.visibleRows);
    }
}

TEST_F(ListWindowsTest, FilterIsCaseSensitiveAndClearingItBringsEntriesBack) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& nets = windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS);
    struct FilterCase {
        const char* filter;
        std::vector<std::string> entries;
    };
    // The cases run in order on one window. "NET" shows that part of a name is enough, "  NET2 "
    // that outer spaces are dropped, and the last row that an empty filter restores the list after
    // one that matched nothing.
    const std::vector<FilterCase> cases = {
        {"", {"/NET1", "/NET2"}},
        {"NET", {"/NET1", "/NET2"}},
        {"  NET2 ", {"/NET2"}},
        {"net", {}},
        {"nothing", {}},
        {"", {"/NET1", "/NET2"}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter);
        nets.filterField().setText(c.filter);
        // The checks follow an explicit recalculation, so they do not depend on whether editing
        // the field alone refreshes the list.
        nets.recalculate();
        EXPECT_EQ(nets.entryTexts(), c.entries);
        EXPECT_EQ(nets.showsEmptyLabel(), c.entries.empty());
    }
}

TEST_F(ListWindowsTest, BreachesAreOneEntryPerPlaceAndNameTheirKinds) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& breaches = windowOf<ClearanceBreachesWindow>(*window, SecondaryWindowIndex::CLEARANCE_BREACHES);
    breaches.recalculate();
    // The board may already hold breaches when loaded, so the test checks the increase and not the
    // total.
    const int before = breaches.entryCount();
    // Two traces of different nets crossing: each finds the breach, one
    // entry shows it.
    addTrace(*window, {stripPoint(*window, 10, 0.5), stripPoint(*window, 10, 2.5)}, 0, NET1);
    // The first trace is vertical at x = 10 mm, the second horizontal at y = 1.5 mm; on the same
    // layer they cross once, at (10, 1.5).
    addTrace(*window, {stripPoint(*window, 9, 1.5), stripPoint(*window, 11, 1.5)}, 0, NET2);
    breaches.recalculate();
    ASSERT_EQ(breaches.entryCount(), before + 1);
    const std::vector<std::string> texts = breaches.entryTexts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string& t) { return t.find("trace - trace") != std::string::npos; }),
              texts.end());

    board::RouterBoard& b = boardOf(*window);
    std::shared_ptr<board::ViaKeepoutArea> keepout;
    {
        // The lock covers the insertion and is released at the closing brace, before the names are
        // checked.
        const auto lock = b.writeLock();
        const geometry::IntegerPoint at = stripPoint(*window, 20, 1.5);
        keepout = b.createViaKeepout(std::make_shared<const geometry::AxisBox>(at.x, at.y, at.x + MM, at.y + MM), 0, 1,
                                     board::LockLevel::NOT_LOCKED);
    }
    ASSERT_TRUE(keepout);
    const board::Locale english;
    // The kind name is asked for directly, since the keepout need not be in a breach for this. The
    // locale is an argument, so one item serves both languages.
    EXPECT_EQ(ClearanceBreachesWindow::itemKindName(*keepout, english), "via keepout");
    EXPECT_EQ(ClearanceBreachesWindow::itemKindName(*keepout, board::Locale::german()),
              "Sperrfläche für Durchkontaktierungen");
}

TEST_F(ListWindowsTest, StubsOfTracesAndVias) {
    // build changes a freshly opened board; stubs is what the list must then show, including its
    // order.
    struct StubCase {
        const char* name;
        std::function<void(BoardWindow&)> build;
        std::vector<std::string> stubs; // "kind layer", in list order
    };
    const auto point = [](const BoardWindow& w, double x, double y) { return stripPoint(w, x, y); };
    const std::vector<StubCase> cases = {
        {"a trace touching nothing is one stub, at its first corner",
         [&](BoardWindow& w) { addTrace(w, {point(w, 5, 1), point(w, 7, 1)}, 0, NET1); },
         {"trace Dessus"}},
        {"a via alone is a stub on its first layer", [&](BoardWindow& w) { addVia(w, point(w, 5, 1), NET2); },
         {"via Dessus"}},
        {"a via with contacts on one layer range",
         [&](BoardWindow& w) {
             // The trace starts at the via's centre, so its far end at x = 8 mm is the open one.
             // The via has contact on layer 1 alone and is expected under that layer, Dessous.
             addVia(w, point(w, 5, 1.5), NET1);
             addTrace(w, {point(w, 5, 1.5), point(w, 8, 1.5)}, 1, NET1);
         },
         {"via Dessous", "trace Dessous"}},
        {"a via with contacts on two layer ranges is no stub",
         [&](BoardWindow& w) {
             // Traces leave the via on both layers, so the via drops out and the far ends at x = 8
             // mm and x = 2 mm remain. The Dessous trace is expected first although it is added
             // last.
             addVia(w, point(w, 5, 1.5), NET1);
             addTrace(w, {point(w, 5, 1.5), point(w, 8, 1.5)}, 0, NET1);
             addTrace(w, {point(w, 5, 1.5), point(w, 2, 1.5)}, 1, NET1);
         },
         {"trace Dessous", "trace Dessus"}},
    };
    for (const StubCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BoardWindow> window = openWithWindows();
        ASSERT_TRUE(window);
        c.build(*window);
        auto& list = windowOf<RouteStubWindow>(*window, SecondaryWindowIndex::ROUTE_STUBS);
        list.recalculate();
        std::vector<std::string> found;
        for (const std::string& text : list.entryTexts()) {
            // Calling rfind with position 0 tests for a prefix. The entry is cut down to its kind
            // and its last word, the layer, so the text between them is not compared; anything
            // that does not begin with "trace" counts as a via.
            const std::string kind = text.rfind("trace", 0) == 0 ? "trace" : "via";
            found.push_back(kind + " " + text.substr(text.rfind(' ') + 1));
        }
        EXPECT_EQ(found, c.stubs);
    }
}

TEST_F(ListWindowsTest, UnconnectedRoutesAreGroupsOfOneNet) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& routes = windowOf<UnconnectedRouteWindow>(*window, SecondaryWindowIndex::UNCONNECTED_ROUTES);
    routes.recalculate();
    EXPECT_EQ(routes.entryCount(), 0);
    // The via and the next trace share the point (5, 1.5) and the net, so they form one group with
    // one trace and one via. The NET1 trace lies apart and forms its own group, listed first
    // although added last.
    addVia(*window, stripPoint(*window, 5, 1.5), NET2);
    addTrace(*window, {stripPoint(*window, 5, 1.5), stripPoint(*window, 8, 1.5)}, 0, NET2);
    addTrace(*window, {stripPoint(*window, 12, 1.5), stripPoint(*window, 14, 1.5)}, 0, NET1);
    routes.recalculate();
    EXPECT_EQ(routes.entryTexts(),
              (std::vector<std::string>{"net /NET1: 1 traces, 0 vias", "net /NET2: 1 traces, 1 vias"}));
}

TEST_F(ListWindowsTest, LengthBreachesListNetsOutsideTheirClassLimits) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& lengths = windowOf<NetLengthBreachesWindow>(*window, SecondaryWindowIndex::NET_LENGTH_BREACHES);
    lengths.recalculate();
    EXPECT_EQ(lengths.entryCount(), 0);
    // The limit is set on the net's class, not on the net, so it applies to any net sharing that
    // class.
    board::Net* net1 = boardOf(*window).rules().netTable().getNet(NET1);
    ASSERT_NE(net1, nullptr);
    // Too short counts only for a net without open connections; too long
    // always.
    net1->getNetClass()->setMaxTraceLength(MM);
    // The trace runs from 5 mm to 8 mm, which is 30000 board units against the limit of 10000.
    addTrace(*window, {stripPoint(*window, 5, 1), stripPoint(*window, 8, 1)}, 0, NET1);
    lengths.recalculate();
    ASSERT_EQ(lengths.entryCount(), 1);
    EXPECT_EQ(lengths.entryTexts().front().rfind("/NET1: too long", 0), 0u) << lengths.entryTexts().front();
    lengths.selectIndices({0});
    lengths.actOnSelection();
    const interaction::SelectedItemsState* selected = selection(*window);
    ASSERT_NE(selected, nullptr);
    // The entry stands for the whole net, so the selection must be as large as the net's item list
    // and not just hold the added trace.
    EXPECT_EQ(selected->getSelection().size(), boardOf(*window).itemsOfNet(NET1).size());
}

TEST_F(ListWindowsTest, ViewStateRecalculatesOnlyForANewFilter) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& nets = windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS);
    nets.recalculate();
    nets.selectIndices({1});
    // The entry itself is kept because the text would be the same after a new reading; comparing
    // entries shows whether one took place.
    const ListEntryPtr first = nets.model().entry(0);

    nets.setViewState(ListViewState{"", {}});
    EXPECT_EQ(nets.model().entry(0), first) << "the same filter reads nothing anew";
    EXPECT_EQ(nets.selectedIndices(), std::vector<int>{1}) << "no rows keep the selection";
    // Rows given with an unchanged filter replace the selection, moving it from row 1 to row 0.
    nets.setViewState(ListViewState{"", {0}});
    EXPECT_EQ(nets.selectedIndices(), std::vector<int>{0});

    // The rows count in the newly filtered list: row 0 is now /NET2, which was row 1 before.
    nets.setViewState(ListViewState{"NET2", {0}});
    EXPECT_EQ(nets.entryTexts(), std::vector<std::string>{"/NET2"});
    EXPECT_EQ(nets.getViewState(), (ListViewState{"NET2", {0}}));
}

TEST_F(ListWindowsTest, DoubleClickSelectsTheItemsAndZoomsToThem) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& nets = windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS);
    nets.show();
    ASSERT_EQ(nets.entryCount(), 2);
    // Taken before the clicks, as the reference for the zoom: zooming in makes the panel larger.
    const board::PanelSize before = window->canvas().panelSize();
    QListView& list = nets.listView();
    // visualRect answers in viewport coordinates, so the mouse events go to the viewport and not
    // to the list view. The window must be shown by now for the row to have a place.
    const QRect row = list.visualRect(nets.model().index(0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row.center());
    const interaction::SelectedItemsState* selected = selection(*window);
    ASSERT_NE(selected, nullptr);
    const board::ItemList net1 = boardOf(*window).itemsOfNet(NET1);
    // Compared as sets, because the order of the net's items does not matter.
    EXPECT_EQ(selected->getSelection(), board::ItemSet(net1.begin(), net1.end()));
    EXPECT_GT(window->canvas().panelSize().width, before.width) << "zoomed in on the net";
}

TEST_F(ListWindowsTest, EntriesWhoseItemsLeftTheBoardSelectNothing) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    const board::BoardItemPtr trace = addTrace(*window, {stripPoint(*window, 5, 1), stripPoint(*window, 7, 1)}, 0, NET1);
    auto& stubs = windowOf<RouteStubWindow>(*window, SecondaryWindowIndex::ROUTE_STUBS);
    stubs.recalculate();
    ASSERT_EQ(stubs.entryCount(), 1);
    {
        // Removes the trace without recalculating the list, so row 0 still refers to an item that
        // is no longer on the board.
        board::RouterBoard& b = boardOf(*window);
        const auto lock = b.writeLock();
        b.removeItem(trace);
    }
    stubs.selectIndices({0});
    stubs.actOnSelection();
    // No selection state at all is expected, not a selection that is empty.
    EXPECT_EQ(selection(*window), nullptr);
    // The entry still describes what it held.
    EXPECT_NE(stubs.showInfo(), nullptr);
}

TEST_F(ListWindowsTest, NetClassButtonChangesNothingWhileBusy) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    board::RouterBoard& b = boardOf(*window);
    // The new class gives the button something to change to. It is appended last, which the
    // chooser below relies on.
    board::NetClassPtr other;
    {
        const auto lock = b.writeLock();
        other = b.rules().netClasses().appendNew(board::Locale(), b.rules().sharedClearanceTable(), b.layerStructure());
    }
    ASSERT_TRUE(other);
    auto& nets = windowOf<NetsWindow>(*window, SecondaryWindowIndex::NETS);
    nets.recalculate();
    nets.selectIndices({0});
    int asked = 0;
    // Answers in place of the user and counts the questions. It picks the last name, which is the
    // class just added.
    nets.setClassChooser([&](const std::vector<std::string>& names) -> std::optional<int> {
        ++asked;
        return static_cast<int>(names.size()) - 1;
    });
    const board::NetClassPtr before = b.rules().netTable().getNet(NET1)->getNetClass();

    // While the controller is busy the user must not even be asked: the count stays 0, the class
    // stays the same, and the status bar says something.
    window->controller().setBusy(true);
    nets.changeNetClassOfSelection();
    window->controller().setBusy(false);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(b.rules().netTable().getNet(NET1)->getNetClass(), before);
    EXPECT_FALSE(window->statusPanel().messageText().empty());

    // The same call with the same selection now goes through, which shows that the busy state
    // alone held it back.
    nets.changeNetClassOfSelection();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(b.rules().netTable().getNet(NET1)->getNetClass(), other);
}

TEST_F(ListWindowsTest, InfoWindowsOfAListCloseWithIt) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    auto& components = windowOf<ComponentsWindow>(*window, SecondaryWindowIndex::COMPONENTS);
    components.recalculate();
    EXPECT_EQ(components.showInfo(), nullptr) << "nothing selected";
    // Inverting an empty selection selects all four components.
    components.invertSelection();
    EXPECT_EQ(components.selectedIndices(), (std::vector<int>{0, 1, 2, 3}));
    ObjectInfoWindow* info = components.showInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->plainText().find("P1"), std::string::npos);
    // The four selected entries share one info window.
    EXPECT_EQ(window->outputWindows().size(), 1u);
    // Disposing of the board window must also empty its list of output windows, so info is not
    // used after this.
    window->dispose();
    EXPECT_TRUE(window->outputWindows().empty());
}

TEST_F(ListWindowsTest, EachListSelectsTheItemsOfItsEntries) {
    std::unique_ptr<BoardWindow> window = openWithWindows();
    ASSERT_TRUE(window);
    const board::RouterBoard& b = boardOf(*window);
    // Gives a component's items as a set, ready to compare with the selection.
    const auto itemsOfComponent = [&](int no) {
        const board::ItemList items = b.itemsOfComponent(no);
        return board::ItemSet(items.begin(), items.end());
    };
    // The expectation is a predicate because some rows can name their exact items while others can
    // only state a property of them.
    struct SelectCase {
        SecondaryWindowIndex index;
        int row;
        std::function<bool(const board::ItemSet&)> expected;
    };
    // Rows count from 0 and component numbers from 1, so row 1 of the components list stands for
    // component 2. An open connection selects two items.
    const std::vector<SelectCase> cases = {
        // P1 is the only component of package 1pin.
        {SecondaryWindowIndex::PACKAGES, 0,
         [&](const board::ItemSet& s) { return s == itemsOfComponent(1); }},
        {SecondaryWindowIndex::COMPONENTS, 1, [&](const board::ItemSet& s) { return s == itemsOfComponent(2); }},
        {SecondaryWindowIndex::PADSTACKS, 0,
         [](const board::ItemSet& s) {
             // all_of is true for an empty set, so emptiness is ruled out first.
             return !s.empty() && std::all_of(s.begin(), s.end(), [](const auto& i) { return i->isPin(); });
         }},
        {SecondaryWindowIndex::OPEN_CONNECTIONS, 0, [](const board::ItemSet& s) { return s.size() == 2; }},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(indexOf(c.index));
        // Leaves the selection of the previous case; otherwise it could pass for the result of
        // this one.
        window->controller().cancelState();
        // The cast goes to the common base class, which lets one loop drive windows of different
        // types.
        auto& list = windowOf<ListWindowBase>(*window, c.index);
        list.recalculate();
        list.selectIndices({c.row});
        list.actOnSelection();
        const interaction::SelectedItemsState* selected = selection(*window);
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(c.expected(selected->getSelection()));
    }
}

TEST_F(ListWindowsTest, GermanWindowsSpeakGerman) {
    // The window is opened through BoardOpener directly, because the language has to be in the
    // request. The ask callback answers yes, so opening does not wait for a user.
    BoardOpener::Request request;
    request.hidden = true;
    request.locale = board::Locale::german();
    request.ask = [](const std::string&) { return true; };
    BoardOpener::Opened opened =
        BoardOpener::openBoard(DesignFileChooser(folder_.copyBoard("test_pads_inside_pads.dsn")), request);
    // The opener's error line is printed if no window came back.
    ASSERT_TRUE(opened.window) << opened.errorLine;
    opened.window->createSecondaryWindows();
    auto& stubs = windowOf<RouteStubWindow>(*opened.window, SecondaryWindowIndex::ROUTE_STUBS);
    EXPECT_EQ(stubs.windowTitle().toStdString(), "Leitungsstummel");
    addTrace(*opened.window, {stripPoint(*opened.window, 5, 1), stripPoint(*opened.window, 7, 1)}, 0, NET1);
    stubs.recalculate();
    ASSERT_EQ(stubs.entryCount(), 1);
    // Checks the start of the text up to the bracket, so the coordinates that follow are left
    // open.
    EXPECT_EQ(stubs.entryTexts().front().rfind("Leiterbahnstummel des Netzes /NET1 bei (", 0), 0u)
        << stubs.entryTexts().front();
}

} // namespace
} // namespace marrowick::ui
