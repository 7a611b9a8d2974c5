/*
 * Drives the clearance table window through its model, layer box, button and direct calls, and
 * checks the outcome in the rule table of the board itself. A test opens a design in a scratch
 * folder and takes live references to the window and the table from it. Writes made straight into
 * the table must be followed by a refresh before the model is read, while edits through the model
 * are looked up in the table at once. Confirmation questions are settled by the fixture's answer
 * flag, and name prompts by a queue of scripted replies.
 */
#include "router/board/RouterBoard.h"
#include "router/ui/ClearanceTableModel.h"
#include "router/ui/ClearanceTableWindow.h"
#include "router/ui/LayerComboBox.h"
#include "router/ui/tests/SettingsWindowFixture.h"

#include <QPushButton>

#include <deque>
#include <iostream>
#include <sstream>

namespace marrowick::ui {
namespace {

using testing::ScratchFolder;
using testing::settingsTestDesign;

// Keeps the scripted name input next to the fixture's scripted yes or no, so a test can steer both
// kinds of dialog without a user.
class ClearanceTableWindowTest : public testing::SettingsWindowFixture {
protected:
    // The handler set by typeNames captures this test object but is held by the window class, not
    // by the test. It has to be cleared before the object goes, or a later prompt would write into
    // a destroyed vector.
    void TearDown() override {
        SettingsWindowBase::setTextInputHandler(nullptr);
        SettingsWindowFixture::TearDown();
    }
    // The cast is unchecked: it relies on the window registered under CLEARANCE_TABLE having this
    // very type. The reference is good only as long as the board window lives.
    static ClearanceTableWindow& clearanceWindow(const BoardWindow& window) {
        return *static_cast<ClearanceTableWindow*>(window.secondaryWindow(SecondaryWindowIndex::CLEARANCE_TABLE));
    }
    // Gives the table in the live board rather than a copy, so a test sees what the window stored
    // and can also change values behind the window's back.
    static board::ClearanceTable& clearanceTable(const BoardWindow& window) {
        return window.controller().getBoard()->rules().clearanceTable();
    }
    // Answers the text inputs in order; none (cancel) when they run out.
    void typeNames(std::deque<std::optional<QString>> names) {
        // The lambda owns its copy of the names and uses it up, hence mutable. A new call to
        // typeNames replaces what was left of the earlier queue. The prompt is recorded before the
        // queue is looked at, so a prompt that ends in a cancel is counted too.
        SettingsWindowBase::setTextInputHandler([this, names](const QString& prompt) mutable -> std::optional<QString> {
            prompts.push_back(prompt.toStdString());
            if (names.empty()) return std::nullopt;
            std::optional<QString> next = names.front();
            names.pop_front();
            return next;
        });
    }
    // Grows across calls of typeNames, which does not clear it.
    std::vector<std::string> prompts;
};

TEST_F(ClearanceTableWindowTest, CellsShowTheLayerChosenAndDifferingPairsAsMinusOne) {
    ScratchFolder folder("clearance_cells");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    ClearanceTableWindow& w = clearanceWindow(*window);
    board::ClearanceTable& table = clearanceTable(*window);
    ASSERT_GE(table.classCount(), 2);
    ClearanceTableModel& model = w.model();
    EXPECT_EQ(model.rowCount(), table.classCount());
    // Class c sits in row c but in column c + 1, as one column precedes the values. Cell (1, 2) is
    // therefore class 1 against itself.
    EXPECT_EQ(model.columnCount(), table.classCount() + 1);
    // Class 1 against itself differs on layer 2.
    table.setValue(1, 1, 2, 1000);
    // The value was set in the table directly, so the model has to be brought up to date before it
    // is read.
    w.refresh();
    EXPECT_EQ(model.value(1, 2), -1.0f);
    EXPECT_EQ(model.index(1, 2).data().toString(), "-1");
    // Entry 1 of the box stands for the special layer number -2, and from entry 2 on the layer is
    // the entry less 2: entry 4 is layer 2. The order matters, since the check after the loop
    // needs layer 2 to be the one left chosen.
    for (const auto& [entry, layer] : {std::pair{1, -2}, std::pair{4, 2}}) {
        w.layerBox().setCurrentIndex(entry);
        w.refresh();
        EXPECT_EQ(model.layer(), layer);
    }
    // The table holds board units and the cell shows user units, so the expected 1000 is converted
    // first.
    EXPECT_EQ(model.value(1, 2), static_cast<float>(w.boardToUser(1000)));
    w.layerBox().setCurrentIndex(2); // layer 0
    w.refresh();
    // On a single layer there is nothing to differ from, so the cell shows that layer's own value
    // instead of the -1 marker.
    EXPECT_NE(model.value(1, 2), -1.0f);
}

TEST_F(ClearanceTableWindowTest, EditsReachTheRuleBookTheMirrorCellAndTheWrittenDesign) {
    ScratchFolder folder("clearance_edit");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    // Questions get a yes here, so a refused edit comes from the cell or the text and not from a
    // declined question.
    answer = true;
    ClearanceTableWindow& w = clearanceWindow(*window);
    board::ClearanceTable& table = clearanceTable(*window);
    ClearanceTableModel& model = w.model();
    // With only two classes last is 1, and the pair and its mirror are one and the same cell; the
    // checks below hold in that case as well.
    const int last = table.classCount() - 1;
    ASSERT_GE(last, 1);

    // Row 0 and column 1 (class 0) stay as they are.
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 2)) & Qt::ItemIsEditable);
    // The flags merely tell a view what to offer. A direct call gets past them, so setData has to
    // refuse the cell itself.
    EXPECT_FALSE(model.setData(model.index(0, 2), "5"));

    // A differing pair: committing the -1 shown keeps every layer's value.
    table.setValue(1, last, 2, 1000);
    // Both directions are set, so the pair is symmetric before the edit and differs by layer only.
    table.setValue(last, 1, 2, 1000);
    w.refresh();
    const std::int32_t before0 = table.getValue(1, last, 0);
    EXPECT_FALSE(model.setData(model.index(1, last + 1), "-1"));
    EXPECT_EQ(table.getValue(1, last, 0), before0);
    EXPECT_EQ(table.getValue(1, last, 2), 1000);
    // Text that does not parse as a number is refused.
    EXPECT_FALSE(model.setData(model.index(1, last + 1), "no number"));

    // A value in the all-layers view goes on every layer, both ways.
    ASSERT_TRUE(model.setData(model.index(1, last + 1), "0.5"));
    // The stored number is in board units, so layer 0 serves as the reference for the other
    // layers, and the 0.5 itself is checked through the model further down.
    const std::int32_t stored = table.getValue(1, last, 0);
    for (int layer = 0; layer < table.layerCount(); ++layer) {
        EXPECT_EQ(table.getValue(1, last, layer), stored);
        EXPECT_EQ(table.getValue(last, 1, layer), stored);
    }
    EXPECT_EQ(model.value(1, last + 1), 0.5f);
    // Row last, column 2 is class last against class 1, the mirror of the edited cell.
    EXPECT_EQ(model.value(last, 2), 0.5f);

    // The design the controller writes carries it.
    std::ostringstream design;
    ASSERT_TRUE(window->controller().writeDesign(&design, "settings"));
    // The written type joins the two class names with an underscore. Either order is accepted, as
    // the pair means the same both ways.
    const std::string pair = *table.className(1) + "_" + *table.className(last);
    const std::string reversed = *table.className(last) + "_" + *table.className(1);
    // Without this flag the loop would pass when no clearance of the pair was written at all.
    bool written = false;
    const testing::DesignNode writtenDesign = testing::readDesignBrackets(design.str());
    for (const testing::DesignNode* clearance : writtenDesign.all("clearance")) {
        // The size test comes first because it guards the access to children[2]. In a node such as
        // (clearance 0.5 (type a_b)) child 0 is the keyword, child 1 the value and child 2 the
        // type; a clearance without a type is skipped.
        if (clearance->children.size() < 3 || clearance->children[2].at(0) != "type") continue;
        const std::string type = clearance->children[2].at(1);
        if (type == pair || type == reversed) {
            written = true;
            EXPECT_NEAR(std::stod(clearance->at(1)), 0.5, 0.1) << type;
        }
    }
    EXPECT_TRUE(written) << design.str();
}

TEST_F(ClearanceTableWindowTest, AChangeBetweenUsedClassesAsksFirst) {
    ScratchFolder folder("clearance_used");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ClearanceTableWindow& w = clearanceWindow(*window);
    board::ClearanceTable& table = clearanceTable(*window);
    // Class of the pins: used.
    int used = -1;
    // Ends with the class of the last item above class 0. Class 0 is passed over because its cells
    // cannot be edited, so the edit would be refused without a question.
    for (const board::BoardItemPtr& item : window->controller().getBoard()->allItems())
        if (item->getClearanceClass() > 0) used = item->getClearanceClass();
    ASSERT_GT(used, 0);
    const std::int32_t before = table.getValue(used, used, 0);
    answer = false;
    // A no makes setData return false after exactly one question and leaves the stored value as it
    // was.
    EXPECT_FALSE(w.model().setData(w.model().index(used, used + 1), "7"));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(table.getValue(used, used, 0), before);
    answer = true;
    // The same edit with a yes goes through, so the answer alone made the difference.
    EXPECT_TRUE(w.model().setData(w.model().index(used, used + 1), "7"));
    EXPECT_NE(table.getValue(used, used, 0), before);
}

TEST_F(ClearanceTableWindowTest, AddClassAsksAgainForReservedTextsAndSkipsExistingNames) {
    ScratchFolder folder("clearance_add");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ClearanceTableWindow& w = clearanceWindow(*window);
    const board::ClearanceTable& table = clearanceTable(*window);
    const int count = table.classCount();

    // The parenthesis and the blank text are each turned down with a new prompt; the third text is
    // accepted with its outer spaces removed. One click thus takes three prompts.
    typeNames({QString("bad(name"), QString("  "), QString("  fine  ")});
    w.addClassButton().click();
    EXPECT_EQ(prompts.size(), 3u);
    ASSERT_EQ(table.classCount(), count + 1);
    // A new class goes to the end, so its index is the former class count.
    EXPECT_EQ(*table.className(count), "fine");
    EXPECT_EQ(w.model().rowCount(), count + 1);

    prompts.clear();
    // The name exists by now. The queue holds this single reply, so any further prompt would end
    // in a cancel and the call returns either way.
    typeNames({QString("fine")});
    w.addClass();
    EXPECT_EQ(table.classCount(), count + 1);
    // An empty queue cancels at the first prompt.
    typeNames({});
    w.addClass();
    EXPECT_EQ(table.classCount(), count + 1);
}

TEST_F(ClearanceTableWindowTest, MergingNeverRemovesClassZeroOrOne) {
    ScratchFolder folder("clearance_merge");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ClearanceTableWindow& w = clearanceWindow(*window);
    board::ClearanceTable& table = clearanceTable(*window);
    // Copied as strings, so that the comparison after the merge does not depend on entries the
    // merge may move or remove.
    const std::string first = *table.className(0);
    const std::string second = *table.className(1);
    // Two new classes, equal to each other and to class 0.
    typeNames({QString("x1")});
    w.addClass();
    typeNames({QString("x2")});
    w.addClass();
    const int count = table.classCount();
    // Merging is put to the user first, and a no leaves the classes alone.
    answer = false;
    w.mergeClasses();
    EXPECT_EQ(table.classCount(), count);
    answer = true;
    w.mergeClasses();
    EXPECT_LT(table.classCount(), count);
    // Classes 0 and 1 have to survive even if they are equal, so the count may drop but not below
    // two.
    EXPECT_GE(table.classCount(), 2);
    EXPECT_EQ(*table.className(0), first);
    EXPECT_EQ(*table.className(1), second);
    EXPECT_EQ(w.model().rowCount(), table.classCount());
}

TEST_F(ClearanceTableWindowTest, BusyControllerDisablesEveryRuleEdit) {
    ScratchFolder folder("clearance_busy");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    answer = true;
    ClearanceTableWindow& w = clearanceWindow(*window);
    board::ClearanceTable& table = clearanceTable(*window);
    const int count = table.classCount();
    const std::int32_t before = table.getValue(1, 1, 0);
    // A worker holds the board.
    window->controller().setBusy(true);
    // The test calls checkBusy itself after each change of the busy flag, so that the window takes
    // up the new state before it is looked at.
    w.checkBusy();
    EXPECT_FALSE(w.isEnabled());
    EXPECT_FALSE(w.model().flags(w.model().index(1, 2)) & Qt::ItemIsEditable);
    // Called on the model directly, so the refusal does not come from the disabled widget.
    EXPECT_FALSE(w.model().setData(w.model().index(1, 2), "9"));
    // A usable name is queued and questions would get a yes. If either call got as far as asking,
    // the class count or the prompts would give it away.
    typeNames({QString("during")});
    w.addClass();
    w.mergeClasses();
    EXPECT_EQ(table.classCount(), count);
    EXPECT_EQ(table.getValue(1, 1, 0), before);
    EXPECT_TRUE(prompts.empty());

    window->controller().setBusy(false);
    w.checkBusy();
    EXPECT_TRUE(w.isEnabled());
    // The very edit refused above is accepted once the controller is free.
    EXPECT_TRUE(w.model().setData(w.model().index(1, 2), "9"));
    EXPECT_NE(table.getValue(1, 1, 0), before);
}

} // namespace
} // namespace marrowick::ui
