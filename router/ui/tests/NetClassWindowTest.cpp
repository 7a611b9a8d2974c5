/*
 * Tests the net class table and the window that assigns nets to classes, mostly through their
 * table models and without simulated typing. An edit goes from a model cell into the board's rule
 * book, and the tests look at both ends: whether the model accepted the value and what the class
 * or net object then holds. Further tests follow edits into the written design, and check that a
 * busy controller blocks them and that polling stops while a window is hidden. Rows count from 0,
 * as do the classes in their table, but nets are numbered from 1.
 */
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/NetClassAssignmentWindow.h"
#include "router/ui/NetClassTableModel.h"
#include "router/ui/NetClassWindow.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/tests/SettingsWindowFixture.h"

#include <QItemSelectionModel>
#include <QTest>
#include <QTableView>

#include <sstream>

namespace marrowick::ui {
namespace {

using testing::ScratchFolder;
using testing::settingsTestDesign;

// Finds windows, rows and cells for the tests. The references it returns are valid only while the
// board window and its board exist.
class NetClassWindowTest : public testing::SettingsWindowFixture {
protected:
    // The cast is unchecked, so the index and the class must belong together; the same holds for
    // assignmentWindow.
    static NetClassWindow& netClassWindow(const BoardWindow& window) {
        return *static_cast<NetClassWindow*>(window.secondaryWindow(SecondaryWindowIndex::NET_CLASS));
    }
    static NetClassAssignmentWindow& assignmentWindow(const BoardWindow& window) {
        return *static_cast<NetClassAssignmentWindow*>(window.secondaryWindow(SecondaryWindowIndex::NET_CLASS_ASSIGNMENT));
    }
    static board::RuleBook& netClassRules(const BoardWindow& window) { return window.controller().getBoard()->rules(); }
    // Searches by the name as shown and returns -1 if no row has it. After a rename the old name
    // is no longer found, so tests keep the row number instead.
    static int netClassRow(const NetClassWindow& w, const std::string& name) {
        for (int row = 0; row < w.model().rowCount(); ++row)
            if (w.model().cell(row, NetClassColumn::NAME).toString().toStdString() == name) return row;
        return -1;
    }
    // The numeric values of NetClassColumn serve directly as the model's column numbers, so their
    // order has to match the table.
    static QModelIndex netClassCell(const NetClassWindow& w, int row, NetClassColumn column) {
        return w.model().index(row, static_cast<int>(column));
    }
    // Replaces any earlier selection with the whole row. removeClass takes no argument and works
    // on what is selected, so this has to come first.
    static void selectNetClassRow(NetClassWindow& w, int row) {
        w.table().selectionModel()->select(netClassCell(w, row, NetClassColumn::NAME),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

// Walks through the edits that one row accepts or refuses, checking the rule book as well as the
// return values.
TEST_F(NetClassWindowTest, FirstRowNameIsLockedAndOtherCellsEdit) {
    ScratchFolder folder("net_class_locked");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    ASSERT_EQ(w.model().rowCount(), netClassRules(*window).netClasses().count());
    ASSERT_GE(w.model().rowCount(), 2);
    const QString first = w.model().cell(0, NetClassColumn::NAME).toString();
    EXPECT_FALSE(w.model().flags(netClassCell(w, 0, NetClassColumn::NAME)) & Qt::ItemIsEditable);
    // The missing editable flag only keeps a view from opening an editor. A direct call gets past
    // it, so setData has to refuse by itself.
    EXPECT_FALSE(w.model().setData(netClassCell(w, 0, NetClassColumn::NAME), "other"));
    EXPECT_EQ(netClassRules(*window).netClasses().get(0)->name(), first.toStdString());
    EXPECT_TRUE(w.model().flags(netClassCell(w, 0, NetClassColumn::WIDTH)) & Qt::ItemIsEditable);
    EXPECT_TRUE(w.model().flags(netClassCell(w, 1, NetClassColumn::NAME)) & Qt::ItemIsEditable);

    // Renaming to an existing name changes nothing; a new one is taken.
    const int wide = netClassRow(w, "wide");
    // At least 1, not 0: the name in row 0 is locked, and the renaming below would fail for that
    // reason.
    ASSERT_GE(wide, 1);
    EXPECT_FALSE(w.model().setData(netClassCell(w, wide, NetClassColumn::NAME), first));
    EXPECT_TRUE(w.model().setData(netClassCell(w, wide, NetClassColumn::NAME), "broad"));
    EXPECT_TRUE(netClassRules(*window).netClasses().findByName("broad"));
    // Unknown via rules and classes are refused.
    EXPECT_FALSE(w.model().setData(netClassCell(w, wide, NetClassColumn::VIA_RULE), "no rule"));
    EXPECT_FALSE(w.model().setData(netClassCell(w, wide, NetClassColumn::CLEARANCE_CLASS), "no class"));
    ASSERT_FALSE(w.clearanceClassNames().isEmpty());
    // Takes a name from the window's own list, which shows that the two refusals above came from
    // the unknown names and not from a column closed to edits.
    EXPECT_TRUE(w.model().setData(netClassCell(w, wide, NetClassColumn::CLEARANCE_CLASS), w.clearanceClassNames().back()));
    EXPECT_TRUE(w.model().setData(netClassCell(w, wide, NetClassColumn::POINT_ROUTING), Qt::Checked, Qt::CheckStateRole));
    // Fetched under its new name, so the flags below are read from the renamed class in the rule
    // book.
    const board::NetClassPtr broad = netClassRules(*window).netClasses().findByName("broad");
    EXPECT_TRUE(broad->pushLocked());
    EXPECT_FALSE(broad->classSwitch());
}

// The layer cell chooses which layers the width cell reads and writes. The test goes from one
// layer to the inner layers and then to all of them.
TEST_F(NetClassWindowTest, WidthsPerLayerEntry) {
    ScratchFolder folder("net_class_width");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    const int row = netClassRow(w, "wide");
    ASSERT_GE(row, 0);
    const board::NetClassPtr wide = netClassRules(*window).netClasses().findByName("wide");
    // Layer 0 is the control value. It is compared with layer 3 as well, so the design must give
    // both outer layers the same width.
    const std::int32_t before = wide->halfWidth(0);

    // Negative: nothing; 0: the layers become unusable.
    EXPECT_FALSE(w.model().setData(netClassCell(w, row, NetClassColumn::WIDTH), "-3"));
    EXPECT_EQ(wide->halfWidth(0), before);
    // L2 is the layer with index 1. Only this layer may be switched off by the 0 that follows.
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::LAYER), "L2"));
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::WIDTH), "0"));
    EXPECT_FALSE(wide->isLayerActive(1));
    EXPECT_TRUE(wide->isLayerActive(0));
    EXPECT_EQ(wide->halfWidth(0), before);

    // The inner layers now differ: -1.
    wide->setHalfWidth(2, 777);
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::LAYER), "inner layers"));
    EXPECT_EQ(w.model().cell(row, NetClassColumn::WIDTH).toFloat(), -1.0f);
    // A width there goes on the inner layers only.
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::WIDTH), "0.8"));
    EXPECT_EQ(wide->halfWidth(1), wide->halfWidth(2));
    // Layer 1 was switched off by the 0 above; a positive width has to make it usable again.
    EXPECT_TRUE(wide->isLayerActive(1));
    EXPECT_EQ(wide->halfWidth(0), before);
    EXPECT_EQ(wide->halfWidth(3), before);
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::LAYER), "all layers"));
    // Layers 1 and 2 are equal by now but differ from the outer ones, so the entry for all layers
    // still has no common width.
    EXPECT_EQ(w.model().cell(row, NetClassColumn::WIDTH).toFloat(), -1.0f);
}

// The two limits mark none in different ways: a maximum of 0 or less is shown as -1, a minimum of
// 0 or less as 0.
TEST_F(NetClassWindowTest, LengthsShowZeroAndMinusOneForNone) {
    ScratchFolder folder("net_class_length");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    const int row = netClassRow(w, "wide");
    const board::NetClassPtr wide = netClassRules(*window).netClasses().findByName("wide");
    // Both entries are accepted, not refused; they just mean that there is no limit.
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::MAX_LENGTH), "0"));
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::MIN_LENGTH), "-4"));
    // Makes the table read the class again, so the cells show what was stored and not what was
    // typed.
    w.model().reload();
    EXPECT_EQ(w.model().cell(row, NetClassColumn::MAX_LENGTH).toFloat(), -1.0f);
    EXPECT_EQ(w.model().cell(row, NetClassColumn::MIN_LENGTH).toFloat(), 0.0f);
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::MAX_LENGTH), "50"));
    EXPECT_GT(wide->maxTraceLength(), 0.0);
    w.model().reload();
    // The typed 50 has to survive the way into the class and back out.
    EXPECT_FLOAT_EQ(w.model().cell(row, NetClassColumn::MAX_LENGTH).toFloat(), 50.0f);
}

// Three attempts at removal: a class in use, a fresh unused one, and the only one left.
TEST_F(NetClassWindowTest, RemovalNamesTheLastNetThatUsesTheClassAndKeepsTheLastClass) {
    ScratchFolder folder("net_class_remove");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    const board::NetTable& nets = netClassRules(*window).netTable();
    // Net numbers start at 1, so getNet(count) is the last net. A search for users that stopped
    // one net early would miss B and let the class go.
    ASSERT_EQ(nets.getNet(nets.count())->name(), "B");
    // Class wide is used by net B only, the last net of the table.
    const int row = netClassRow(w, "wide");
    selectNetClassRow(w, row);
    w.removeClass();
    EXPECT_TRUE(netClassRules(*window).netClasses().findByName("wide"));
    EXPECT_EQ(window->statusPanel().messageText(), "The net class is still used by net B");

    // The count before adding is also the row of the new class, since it is appended at the end.
    const int count = netClassRules(*window).netClasses().count();
    w.addClass();
    ASSERT_EQ(w.model().rowCount(), count + 1);
    // The name is chosen by the window, so it is read back here to be looked for after the
    // removal.
    const std::string added = w.model().cell(count, NetClassColumn::NAME).toString().toStdString();
    selectNetClassRow(w, count);
    w.removeClass();
    EXPECT_FALSE(netClassRules(*window).netClasses().findByName(added));
    EXPECT_EQ(w.model().rowCount(), count);
    EXPECT_NE(window->statusPanel().messageText().find(added), std::string::npos);

    // The last class stays.
    board::NetClassTable& table = netClassRules(*window).netClasses();
    const board::NetClassPtr first = table.get(0);
    // Every net moves to the first class before the others are removed, so no net is left with a
    // class that is no longer in the table.
    for (int n = 1; n <= nets.count(); ++n) nets.getNet(n)->setNetClass(first);
    while (table.count() > 1) table.remove(*table.get(table.count() - 1));
    // The table was changed behind the window's back, so it has to be refreshed before its rows
    // can be trusted.
    w.refresh();
    ASSERT_EQ(w.model().rowCount(), 1);
    selectNetClassRow(w, 0);
    w.removeClass();
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(window->statusPanel().messageText(), "The last net class cannot be removed");
}

// Column 0 holds the net's name and is read only, column 1 holds its class and can be changed.
TEST_F(NetClassWindowTest, AssignmentTableHoldsEveryNetAndChangesItsClass) {
    ScratchFolder folder("net_class_assign");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassAssignmentWindow& w = assignmentWindow(*window);
    const board::NetTable& nets = netClassRules(*window).netTable();
    ASSERT_EQ(w.model().rowCount(), nets.count());
    EXPECT_EQ(w.model().index(1, 0).data().toString(), "B");
    EXPECT_EQ(w.model().index(1, 1).data().toString(), "wide");
    EXPECT_FALSE(w.model().flags(w.model().index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(w.model().setData(w.model().index(1, 1), "no class"));
    EXPECT_TRUE(w.model().setData(w.model().index(1, 1), "kicad_default"));
    // Read from the net itself, the last one in the table, to show that the edit went beyond the
    // model.
    EXPECT_EQ(nets.getNet(nets.count())->getNetClass()->name(), "kicad_default");
    EXPECT_EQ(w.classNames().size(), netClassRules(*window).netClasses().count());

    // Once B is moved, wide can go.
    NetClassWindow& classes = netClassWindow(*window);
    // The removal test shows this class being refused while B uses it. After the assignment above
    // the same call must succeed.
    selectNetClassRow(classes, netClassRow(classes, "wide"));
    classes.removeClass();
    EXPECT_FALSE(netClassRules(*window).netClasses().findByName("wide"));
}

TEST_F(NetClassWindowTest, AssignmentTableShowsAtMostTwentyRows) {
    std::string design = settingsTestDesign(2);
    std::string extra;
    // Adds N10 to N39, thirty nets on top of those in the design, which is more than the window
    // shows at once.
    for (int i = 0; i < 30; ++i) extra += "  (net N" + std::to_string(10 + i) + " (pins))\n";
    // The nets go in just before the first class. If that text were not found, insert would throw
    // and end the test.
    design.insert(design.find("  (class kicad_default"), extra);
    ScratchFolder folder("net_class_twenty");
    std::unique_ptr<BoardWindow> window = openDesign(folder, design);
    ASSERT_TRUE(window);
    NetClassAssignmentWindow& w = assignmentWindow(*window);
    EXPECT_GT(w.model().rowCount(), NetClassAssignmentWindow::VISIBLE_ROWS);
    // 16 for each visible row and 30 on top: with the 20 rows of the test's name that makes 350,
    // however many nets there are.
    EXPECT_EQ(w.table().minimumHeight(), 16 * NetClassAssignmentWindow::VISIBLE_ROWS + 30);
}

// Edits two cells, writes the design to a string and reads that text back by its brackets.
TEST_F(NetClassWindowTest, EditsReachTheWrittenDesign) {
    ScratchFolder folder("net_class_written");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    const int row = netClassRow(w, "wide");
    ASSERT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::NAME), "broad"));
    ASSERT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::WIDTH), "0.9"));
    std::ostringstream design;
    ASSERT_TRUE(window->controller().writeDesign(&design, "settings"));
    const testing::DesignNode written = testing::readDesignBrackets(design.str());
    bool found = false;
    for (const testing::DesignNode* netClass : written.all("class")) {
        // at(1) is the name of the class and at(2) the first net listed after it.
        if (netClass->at(1) != "broad") continue;
        found = true;
        EXPECT_EQ(netClass->at(2), "B");
        const std::vector<const testing::DesignNode*> widths = netClass->all("width");
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(widths.empty());
        EXPECT_NEAR(std::stod(widths.front()->at(1)), 0.9, 0.1);
    }
    // Without this the test would pass if no class named broad had been written, because the loop
    // would check nothing.
    EXPECT_TRUE(found) << design.str();
}

// Disabling a window holds back only the user, so the models and the add and remove methods must
// also refuse by themselves when called directly.
TEST_F(NetClassWindowTest, BusyControllerDisablesEveryRuleEdit) {
    ScratchFolder folder("net_class_busy");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassWindow& w = netClassWindow(*window);
    NetClassAssignmentWindow& assignment = assignmentWindow(*window);
    const int count = netClassRules(*window).netClasses().count();
    const int row = netClassRow(w, "wide");
    window->controller().setBusy(true);
    // The state is polled, so checkBusy is called by hand here and again after the controller
    // becomes idle.
    w.checkBusy();
    assignment.checkBusy();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_FALSE(assignment.isEnabled());
    EXPECT_FALSE(w.model().setData(netClassCell(w, row, NetClassColumn::NAME), "during"));
    EXPECT_FALSE(assignment.model().setData(assignment.model().index(1, 1), "kicad_default"));
    w.addClass();
    selectNetClassRow(w, row);
    w.removeClass();
    // The count alone could hide an added class together with a removed one, so the class is
    // looked up by name as well.
    EXPECT_EQ(netClassRules(*window).netClasses().count(), count);
    EXPECT_TRUE(netClassRules(*window).netClasses().findByName("wide"));
    window->controller().setBusy(false);
    w.checkBusy();
    assignment.checkBusy();
    EXPECT_TRUE(w.isEnabled());
    // The same cell that refused during the busy time must accept again, which ties the refusal to
    // the busy state.
    EXPECT_TRUE(w.model().setData(netClassCell(w, row, NetClassColumn::NAME), "after"));
}

// A rule window is polled only while shown: it looks again when it shows,
// and its timer does not outlive the board the board window frees on
// closing (the sanitizer build catches a refresh from freed nets).
TEST_F(NetClassWindowTest, RuleWindowsArePolledOnlyWhileShown) {
    ScratchFolder folder("net_class_polling");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    NetClassAssignmentWindow& assignment = assignmentWindow(*window);
    assignment.hide();
    window->controller().setBusy(true);
    // qWait keeps the event loop running, so a timer still active would fire in this time. The
    // window staying enabled shows that none did.
    QTest::qWait(250);
    EXPECT_TRUE(assignment.isEnabled());
    assignment.show();
    // There is no wait after show, so the busy state has to be looked up while showing and not at
    // the next poll.
    EXPECT_FALSE(assignment.isEnabled());
    window->controller().setBusy(false);
    // No call to checkBusy here: only the window's own timer can enable it again.
    QTest::qWait(250);
    EXPECT_TRUE(assignment.isEnabled());

    window->dispose();
    QTest::qWait(250);
    EXPECT_FALSE(assignment.isVisible());
}

} // namespace
} // namespace marrowick::ui
