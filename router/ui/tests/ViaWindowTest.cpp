/*
 * Exercises the editing of via types, via rules and via padstacks through the windows' own
 * methods, and compares the board's rule book and part library with what the windows show. A test
 * opens a design in a scratch folder, fetches the window it needs and queues the answers the
 * windows will ask for before it calls an edit. The handlers that give these answers are set on
 * the window classes, not on one window, so they are shared state that is cleared after each test.
 * Further tests look at refusals in the status bar, the written design and a busy controller.
 */
#include "router/board/NetClass.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/ui/NumberField.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/ViaPadstackPanel.h"
#include "router/ui/ViaRuleWindow.h"
#include "router/ui/ViaTypeWindow.h"
#include "router/ui/ViaWindow.h"
#include "router/ui/tests/SettingsWindowFixture.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QListWidget>
#include <QTableView>

#include <deque>
#include <sstream>

namespace marrowick::ui {
namespace {

using testing::ScratchFolder;
using testing::settingsTestDesign;

// Holds the shortcuts the tests share. The answer to a yes or no question and the list of
// questions asked come from the base fixture; text inputs and choices are answered by the queues
// below.
class ViaWindowTest : public testing::SettingsWindowFixture {
protected:
    // The handlers are static, so without this reset a later test would be served the answers left
    // in this test's queues. They are cleared before the base fixture takes down its own part.
    void TearDown() override {
        SettingsWindowBase::setTextInputHandler(nullptr);
        SettingsWindowBase::setChoiceHandler(nullptr);
        ViaWindow::setPadstackPanelHandler(nullptr);
        SettingsWindowFixture::TearDown();
    }
    // The cast is unchecked: the index and the window type must belong together, here and in the
    // next helper.
    static ViaWindow& viaWindow(const BoardWindow& window) {
        return *static_cast<ViaWindow*>(window.secondaryWindow(SecondaryWindowIndex::VIA));
    }
    static ViaTypeWindow& viaTypeWindow(const BoardWindow& window) {
        return *static_cast<ViaTypeWindow*>(window.secondaryWindow(SecondaryWindowIndex::VIA_TYPE));
    }
    static board::RuleBook& viaRules(const BoardWindow& window) { return window.controller().getBoard()->rules(); }
    // Queues the replies to text questions, first one first. The lambda keeps its own copy of the
    // queue and is mutable, so it moves on with each question. An empty queue answers nullopt,
    // which stands for a cancelled input.
    void answerViaTexts(std::deque<std::optional<QString>> texts) {
        SettingsWindowBase::setTextInputHandler([texts](const QString&) mutable -> std::optional<QString> {
            if (texts.empty()) return std::nullopt;
            std::optional<QString> next = texts.front();
            texts.pop_front();
            return next;
        });
    }
    // Queues replies to choice questions as indices into the offered items. An index past the end
    // answers nullopt and stays at the front of the queue, so it also holds back the replies
    // behind it: with {5, 0} and two items, the 0 is not reached.
    void answerViaChoices(std::deque<int> choices) {
        SettingsWindowBase::setChoiceHandler([choices](const QString&, const QStringList& items) mutable -> std::optional<int> {
            if (choices.empty() || choices.front() >= items.size()) return std::nullopt;
            const int next = choices.front();
            choices.pop_front();
            return next;
        });
    }
    // A rule with every via type the test design makes, plus two more.
    static board::ViaPolicyPtr ruleWithThreeTypes(const BoardWindow& window, ViaTypeWindow& types) {
        // The two new types go into the rule book through the window. The loop then appends just
        // the types the rule lacks, so none is entered twice.
        types.addViaType();
        types.addViaType();
        board::RuleBook& rules = viaRules(window);
        const board::ViaPolicyPtr rule = rules.viaPolicies().front();
        for (const board::ViaTypePtr& type : rules.viaTypes().types())
            if (!rule->contains(*type)) rule->append(type);
        return rule;
    }
    // The rule is changed in place, so a test keeps the names as a copy to compare the order
    // before and after an edit.
    static std::vector<std::string> viaRuleOrder(const board::ViaPolicy& rule) {
        std::vector<std::string> names;
        for (const board::ViaTypePtr& type : rule.types()) names.push_back(type->name());
        return names;
    }
};

TEST_F(ViaWindowTest, ViaRuleMovesUpAndDownWithTheSelection) {
    ScratchFolder folder("via_rule_move");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    const board::ViaPolicyPtr rule = ruleWithThreeTypes(*window, viaTypeWindow(*window));
    ASSERT_GE(rule->count(), 3);
    ViaRuleWindow w(rule, *window);
    const std::vector<std::string> order = viaRuleOrder(*rule);

    // Nothing selected, the first one up, the last one down: no change.
    w.moveUp();
    w.moveDown();
    w.list().setCurrentRow(0);
    w.moveUp();
    w.list().setCurrentRow(rule->count() - 1);
    w.moveDown();
    EXPECT_EQ(viaRuleOrder(*rule), order);

    // The selection has to follow the moved type. With the order A, B, C, moving row 0 down gives
    // B, A, C and selects row 1, so the moveUp below takes A again without a new selection and
    // brings back A, B, C.
    w.list().setCurrentRow(0);
    w.moveDown();
    EXPECT_EQ(w.list().currentRow(), 1);
    EXPECT_EQ(rule->get(1)->name(), order[0]);
    EXPECT_EQ(w.list().item(1)->text().toStdString(), order[0]);
    w.moveUp();
    EXPECT_EQ(w.list().currentRow(), 0);
    EXPECT_EQ(viaRuleOrder(*rule), order);
}

TEST_F(ViaWindowTest, ViaRuleAddsAndRemovesTypes) {
    ScratchFolder folder("via_rule_add");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    viaTypeWindow(*window).addViaType();
    const board::ViaPolicyPtr rule = viaRules(*window).viaPolicies().front();
    ViaRuleWindow w(rule, *window);
    const int count = rule->count();
    // Picks the first offered type. The handler would answer nothing if the offered list were
    // empty, even for index 0.
    answerViaChoices({0});
    w.addViaType();
    ASSERT_EQ(rule->count(), count + 1);
    EXPECT_EQ(w.list().count(), count + 1);
    // An empty queue acts as a cancelled choice, which must leave the rule as it is.
    answerViaChoices({});
    w.addViaType();
    EXPECT_EQ(rule->count(), count + 1);
    // The list now has count + 1 rows, so row count is the last one.
    w.list().setCurrentRow(count);
    // Removal asks first. A no keeps the type and the selection, so the second call can go ahead
    // on the same row once the answer is yes.
    answer = false;
    w.removeViaType();
    EXPECT_EQ(rule->count(), count + 1);
    answer = true;
    w.removeViaType();
    EXPECT_EQ(rule->count(), count);
    EXPECT_EQ(w.list().count(), count);
}

TEST_F(ViaWindowTest, ViaTypeTableKeepsTheLastTypeAndRefusesExistingNames) {
    ScratchFolder folder("via_type_table");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ViaTypeWindow& w = viaTypeWindow(*window);
    board::ViaTypeTable& types = viaRules(*window).viaTypes();
    const int count = types.count();
    ASSERT_GE(count, 1);
    w.addViaType();
    ASSERT_EQ(types.count(), count + 1);
    ASSERT_EQ(w.model().rowCount(), count + 1);
    const QString added = w.model().cell(count, ViaTypeColumn::NAME).toString();
    EXPECT_EQ(added, "via_type_1");
    const QString first = w.model().cell(0, ViaTypeColumn::NAME).toString();

    // Renaming to an existing name leaves it as it is.
    EXPECT_FALSE(w.model().setData(w.model().index(count, 0), first));
    // The refused rename must not have touched the type: it is still found under its old name.
    EXPECT_TRUE(types.findByName(added.toStdString()));
    EXPECT_TRUE(w.model().setData(w.model().index(count, 0), "renamed"));
    EXPECT_TRUE(types.findByName("renamed"));
    EXPECT_FALSE(w.model().setData(w.model().index(count, 1), "no padstack"));
    // Column 3 is a check box, so its value goes in under the check state role. The flag is then
    // read from the type itself, looked up by its new name.
    EXPECT_TRUE(w.model().setData(w.model().index(count, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(types.findByName("renamed")->attachAllowed());

    // A type a rule holds stays; the new one goes.
    w.table().selectRow(0);
    w.removeViaType();
    EXPECT_EQ(types.count(), count + 1);
    EXPECT_NE(window->statusPanel().messageText().find("via rule"), std::string::npos);
    w.table().selectRow(count);
    w.removeViaType();
    EXPECT_EQ(types.count(), count);
    // With one type left, removal is refused.
    while (types.count() > 1) types.remove(*types.get(types.count() - 1));
    // The loop above took types out of the book directly, past the window, so the table has to be
    // rebuilt before a row is selected.
    w.refresh();
    w.table().selectRow(0);
    w.removeViaType();
    EXPECT_EQ(types.count(), 1);
    // Row 0 was refused above because of a via rule. With a single type left the message is this
    // one, so the check for the last type comes first.
    EXPECT_EQ(window->statusPanel().messageText(), "The last via type cannot be removed");
}

TEST_F(ViaWindowTest, ViaRuleUsedByANetClassIsNotRemoved) {
    ScratchFolder folder("via_rule_used");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    answer = true;
    ViaWindow& w = viaWindow(*window);
    board::RuleBook& rules = viaRules(*window);
    const int count = rules.viaPolicyCount();
    ASSERT_GE(count, 1);
    // Finds a rule that some net class points to, comparing the pointers and not the names. The
    // index also serves as the row in the window's list, which has the same order.
    int used = -1;
    for (int i = 0; i < count; ++i)
        for (const board::NetClassPtr& netClass : rules.netClasses().classes())
            if (netClass->viaPolicy() == rules.viaPolicies()[static_cast<std::size_t>(i)]) used = i;
    ASSERT_GE(used, 0);
    w.ruleList().setCurrentRow(used);
    w.removeViaRule();
    EXPECT_EQ(rules.viaPolicyCount(), count);
    EXPECT_NE(window->statusPanel().messageText().find("The via rule is still used by net class"), std::string::npos);

    // A new rule no class uses goes after the question.
    answerViaTexts({QString("  spare ")});
    w.addViaRule();
    ASSERT_EQ(rules.viaPolicyCount(), count + 1);
    // The blanks around the typed name are cut off: "  spare " is stored as "spare".
    EXPECT_EQ(rules.viaPolicies().back()->name(), "spare");
    EXPECT_EQ(w.ruleList().count(), count + 1);
    w.ruleList().setCurrentRow(count);
    w.removeViaRule();
    EXPECT_EQ(rules.viaPolicyCount(), count);
    // One question for two removals: the rule in use was refused without asking.
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(ViaWindowTest, RuleWindowsOpenBesideTheViaWindowAndCloseOnRefresh) {
    ScratchFolder folder("via_rule_open");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ViaWindow& w = viaWindow(*window);
    // With no row selected there is no rule to edit, and the result is null.
    EXPECT_EQ(w.editViaRule(), nullptr);
    // Gives the via window a known place; the rule window is expected 40 pixels further right and
    // down, at (140, 140).
    w.move(100, 100);
    w.ruleList().setCurrentRow(0);
    QPointer<QWidget> opened = w.editViaRule();
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->pos(), QPoint(140, 140));
    w.refresh();
    // A deleteLater takes effect when the event loop handles it, and none runs here, so the
    // pending deletions are carried out by hand. The QPointer turns null if the window is
    // destroyed, and the check below accepts a hidden window as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!opened || !opened->isVisible());
}

TEST_F(ViaWindowTest, AddAndRemoveViaPadstacks) {
    ScratchFolder folder("via_padstack");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(4));
    ASSERT_TRUE(window);
    ViaWindow& w = viaWindow(*window);
    designfile::PartLibrary& library = window->controller().getBoard()->library();
    const int count = library.viaPadstackCount();
    const std::string existing = library.viaPadstack(0)->name();
    // An existing name asks again; layers 2 to 3; radius 0 on the first.
    answerViaTexts({QString::fromStdString(existing), QString("blind"), QString("5")});
    answerViaChoices({1, 1});
    // Takes the place of the panel's dialog and edits the fields before the padstack is made. The
    // three fields start with the radius typed above and belong to the shapes at index 1 to 3; a
    // radius of 0 leaves the first of them without a shape, so 2 and 3 remain.
    ViaWindow::setPadstackPanelHandler([](ViaPadstackPanel& panel) {
        ASSERT_EQ(panel.fieldCount(), 3);
        EXPECT_EQ(panel.field(0).text(), "5");
        panel.field(0).setText("0");
    });
    w.addViaPadstack();
    ASSERT_EQ(library.viaPadstackCount(), count + 1);
    const designfile::PadstackPtr blind = library.findViaPadstack("blind");
    ASSERT_TRUE(blind);
    EXPECT_FALSE(blind->shape(1));
    EXPECT_TRUE(blind->shape(2));
    EXPECT_TRUE(blind->shape(3));
    EXPECT_FALSE(blind->shape(0));

    // The padstack of a via type stays; the new one goes.
    answerViaChoices({0});
    w.removeViaPadstack();
    EXPECT_EQ(library.viaPadstackCount(), count + 1);
    // The new padstack is at index count, which the handler accepts because the list still has
    // count + 1 entries.
    answerViaChoices({count});
    w.removeViaPadstack();
    EXPECT_EQ(library.viaPadstackCount(), count);
}

TEST_F(ViaWindowTest, EditsReachTheWrittenDesign) {
    ScratchFolder folder("via_written");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    ViaTypeWindow& types = viaTypeWindow(*window);
    const board::ViaPolicyPtr rule = ruleWithThreeTypes(*window, types);
    std::ostringstream design;
    ASSERT_TRUE(window->controller().writeDesign(&design, "settings"));
    const testing::DesignNode written = testing::readDesignBrackets(design.str());
    // Guards against a loop that matches nothing, which would otherwise pass without comparing a
    // single name.
    bool found = false;
    // In a via_rule node the rule's name is at index 1 and its types start at index 2, so a rule
    // with three types has five children.
    for (const testing::DesignNode* viaRule : written.all("via_rule")) {
        // The declaration lists the types; a net class only names the rule.
        if (viaRule->at(1) != rule->name() || viaRule->children.size() < 3) continue;
        found = true;
        std::vector<std::string> names;
        for (std::size_t i = 2; i < viaRule->children.size(); ++i) names.push_back(viaRule->at(i));
        EXPECT_EQ(names, viaRuleOrder(*rule)) << design.str();
    }
    EXPECT_TRUE(found) << design.str();
}

TEST_F(ViaWindowTest, BusyControllerDisablesEveryRuleEdit) {
    ScratchFolder folder("via_busy");
    std::unique_ptr<BoardWindow> window = openDesign(folder, settingsTestDesign(2));
    ASSERT_TRUE(window);
    answer = true;
    ViaWindow& w = viaWindow(*window);
    ViaTypeWindow& types = viaTypeWindow(*window);
    board::RuleBook& rules = viaRules(*window);
    const board::ViaPolicyPtr rule = ruleWithThreeTypes(*window, types);
    ViaRuleWindow ruleWindow(rule, *window);
    const std::vector<std::string> order = viaRuleOrder(*rule);
    const int typeCount = rules.viaTypes().count();
    const int ruleCount = rules.viaPolicyCount();
    // Real answers are waiting, so an edit that got past the busy check would go through and show
    // up in the counts instead of ending as a cancelled input.
    answerViaTexts({QString("during")});
    answerViaChoices({0, 0});

    window->controller().setBusy(true);
    for (SettingsWindowBase* each : std::initializer_list<SettingsWindowBase*>{&w, &types, &ruleWindow}) {
        // A disabled window only keeps out user input. The calls below go straight to the methods,
        // which have to refuse the edit themselves.
        each->checkBusy();
        EXPECT_FALSE(each->isEnabled());
    }
    w.addViaRule();
    w.addViaPadstack();
    w.ruleList().setCurrentRow(ruleCount - 1);
    w.removeViaRule();
    types.addViaType();
    EXPECT_FALSE(types.model().setData(types.model().index(0, 0), "during"));
    ruleWindow.list().setCurrentRow(0);
    ruleWindow.moveDown();
    ruleWindow.removeViaType();
    EXPECT_EQ(viaRuleOrder(*rule), order);
    EXPECT_EQ(rules.viaTypes().count(), typeCount);
    EXPECT_EQ(rules.viaPolicyCount(), ruleCount);

    window->controller().setBusy(false);
    for (SettingsWindowBase* each : std::initializer_list<SettingsWindowBase*>{&w, &types, &ruleWindow}) {
        each->checkBusy();
        EXPECT_TRUE(each->isEnabled());
    }
    ruleWindow.list().setCurrentRow(0);
    ruleWindow.moveDown();
    // The same move now works, which shows that it was the busy state that stopped it above.
    EXPECT_NE(viaRuleOrder(*rule), order);
}

} // namespace
} // namespace marrowick::ui
