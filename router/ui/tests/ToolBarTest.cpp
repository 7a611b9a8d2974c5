/*
 * Tests the two tool bars of a board window, the number field they use for the unit factor, and
 * the menu texts. The bars do not act on a board here: they send commands to a recording owner,
 * and the tests compare the recorded calls with the expected ones. Buttons are found by their
 * entry names, in order, so a moved, missing or additional button fails as well as one that sends
 * the wrong command. Number input is checked both through the field in the bar and directly
 * through its parser.
 */
#include "router/board/output/Messages.h"
#include "router/ui/BoardWindowToolBar.h"
#include "router/ui/NumberField.h"
#include "router/ui/SelectionToolBar.h"
#include "router/ui/tests/RecordingCommands.h"
#include "router/ui/tests/UiTestSupport.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace marrowick::ui::testing {
namespace {

using C = BoardCommand;

struct ButtonCase {
    const char* button;
    CommandCall call;
};

// Compares all entry names first, then tries each button on its own. Expecting a list with one
// call means that a button which sends nothing, or sends two commands, fails.
void expectButtons(const QWidget& bar, RecordingCommands& owner, const std::vector<ButtonCase>& cases) {
    std::vector<std::string> expected;
    for (const ButtonCase& c : cases) expected.emplace_back(c.button);
    std::vector<std::string> names;
    // Collects the entries of tool bars nested inside the widget. The elements are QToolBar
    // objects held as QObject pointers, which makes the cast to QWidget valid.
    for (const QObject* part : bar.findChildren<QToolBar*>())
        for (const std::string& name : entryNames(*static_cast<const QWidget*>(part))) names.push_back(name);
    // When no entries were found in nested tool bars, the entries are taken from the widget
    // itself, so both kinds of bar can use this function.
    if (names.empty()) names = entryNames(bar);
    EXPECT_EQ(names, expected);
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(callsOfEntry(bar, c.button, owner), std::vector<CommandCall>{c.call}) << c.button;
        // A missing entry has already failed the name comparison, so here it is skipped instead of
        // being followed as a null pointer.
        if (const QAction* action = findEntry(bar, c.button)) {
            EXPECT_FALSE(action->toolTip().isEmpty()) << c.button;
        }
    }
}

TEST(ToolBarTest, ModeToolBarButtonsInOrderEachMakingItsCommand) {
    application();
    RecordingCommands owner;
    BoardWindowToolBar bar(board::Locale::english(), owner, [] { return 1.0; });
    expectButtons(bar, owner,
                  {{"select_mode", {C::SELECT_MODE}},
                   {"route_mode", {C::ROUTE_MODE}},
                   {"drag_mode", {C::DRAG_MODE}},
                   {"autoroute", {C::AUTOROUTE}},
                   {"undo", {C::UNDO}},
                   {"redo", {C::REDO}},
                   {"refresh", {C::REFRESH}},
                   {"violations", {C::VIOLATIONS}},
                   {"fit_design", {C::FIT_DESIGN}},
                   {"zoom_region", {C::ZOOM_REGION}}});
}

TEST(ToolBarTest, SelectionToolBarButtonsInOrderEachMakingItsCommand) {
    application();
    RecordingCommands owner;
    // Built in German although the expected names are the same kind of identifiers as above: they
    // must not change with the language.
    SelectionToolBar bar(board::Locale::german(), owner);
    expectButtons(bar, owner,
                  {{"cancel", {C::CANCEL}},
                   {"selection_info", {C::SELECTION_INFO}},
                   {"delete", {C::DELETE_SELECTION}},
                   {"cut_region", {C::CUT_REGION}},
                   {"fix", {C::FIX}},
                   {"unfix", {C::UNFIX}},
                   {"autoroute_selection", {C::AUTOROUTE_SELECTION}},
                   {"optimize", {C::OPTIMIZE_SELECTION}},
                   {"clearance_class", {C::CHOOSE_CLEARANCE_CLASS}},
                   {"fanout", {C::FANOUT}},
                   {"net_connections", {C::NET_CONNECTIONS}},
                   {"connected_items", {C::CONNECTED_ITEMS}},
                   {"connection_items", {C::CONNECTION_ITEMS}},
                   {"whole_components", {C::WHOLE_COMPONENTS}},
                   {"selection_violations", {C::SELECTION_VIOLATIONS}},
                   {"zoom_selection", {C::ZOOM_TO_SELECTION}},
                   {"fit_design", {C::FIT_DESIGN}},
                   {"zoom_region", {C::ZOOM_REGION}}});
}

TEST(ToolBarTest, ModeButtonsAreExclusive) {
    application();
    RecordingCommands owner;
    BoardWindowToolBar bar(board::Locale::english(), owner, [] { return 1.0; });
    EXPECT_EQ(bar.checkedMode(), BoardWindowToolBar::Mode::SELECT);
    bar.selectMode(BoardWindowToolBar::Mode::DRAG);
    EXPECT_EQ(bar.checkedMode(), BoardWindowToolBar::Mode::DRAG);
    // Looks at the button itself as well, since the reported mode alone would not show a button
    // that stayed pressed.
    EXPECT_FALSE(findEntry(bar, "select_mode")->isChecked());
}

// An empty call list means that the input is refused. The last field is the text expected after
// Enter, whether the input was taken or not.
struct FactorCase {
    const char* typed;
    board::Locale locale;
    std::vector<CommandCall> calls;
    const char* shownAfter;
};

// The decimal sign follows the language: "2,5" is taken as 2.5 in German, while "2.5" is refused
// there. Zero, negative numbers, words and empty text send no command.
TEST(ToolBarTest, UnitFactorTakesOnlyANumberAboveZeroOnEnter) {
    application();
    const std::vector<FactorCase> cases = {
        {"2.5", board::Locale::english(), {{C::SET_UNIT_FACTOR, 0, 2.5}}, "3"},
        {"2,5", board::Locale::german(), {{C::SET_UNIT_FACTOR, 0, 2.5}}, "3"},
        {"2.5", board::Locale::german(), {}, "3"},
        {"0", board::Locale::english(), {}, "3"},
        {"-4", board::Locale::english(), {}, "3"},
        {"abc", board::Locale::english(), {}, "3"},
        {"", board::Locale::english(), {}, "3"},
    };
    for (const FactorCase& c : cases) {
        RecordingCommands owner;
        // The owner keeps 3 whatever it is given: the field shows it after Enter.
        BoardWindowToolBar bar(c.locale, owner, [] { return 3.0; });
        NumberField& field = bar.unitFactorField();
        field.setText(QString::fromUtf8(c.typed));
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(owner.calls, c.calls) << c.typed;
        // After Enter the field shows the owner's factor and not the typed text, so even an
        // accepted 2.5 turns into 3.
        EXPECT_EQ(field.text().toStdString(), c.shownAfter) << c.typed;
    }
}

TEST(ToolBarTest, UnitFactorEditWithoutEnterIsDiscardedOnFocusLoss) {
    application();
    RecordingCommands owner;
    BoardWindowToolBar bar(board::Locale::german(), owner, [] { return 1.0; });
    // The shown factor 0.5 differs on purpose from the 1.0 that the owner's function returns. The
    // final check thus tells that losing focus brings back the last shown value and does not ask
    // the owner.
    bar.showUnit(0.5, board::LengthUnit::MILLIMETER);
    EXPECT_EQ(bar.unitFactorField().text().toStdString(), "0,5");
    EXPECT_EQ(bar.unitChooser().currentIndex(), board::ordinal(board::LengthUnit::MILLIMETER));
    bar.unitFactorField().setText("7");
    // The event is sent straight to the field, so the test does not depend on the platform giving
    // a window the focus.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&bar.unitFactorField(), &out);
    EXPECT_EQ(bar.unitFactorField().text().toStdString(), "0,5");
    EXPECT_TRUE(owner.calls.empty());
}

TEST(ToolBarTest, UnitChooserSetsTheChosenUnit) {
    application();
    RecordingCommands owner;
    BoardWindowToolBar bar(board::Locale::english(), owner, [] { return 1.0; });
    // One entry for each unit lets the ordinal of a unit serve as its index in the chooser.
    ASSERT_EQ(bar.unitChooser().count(), static_cast<int>(board::lengthUnitValues().size()));
    // Emitted by hand because Qt sends this signal for a choice by the user, not when the index is
    // set from code.
    emit bar.unitChooser().activated(board::ordinal(board::LengthUnit::INCH));
    EXPECT_EQ(owner.calls, (std::vector<CommandCall>{{C::SET_USER_UNIT, board::ordinal(board::LengthUnit::INCH)}}));
}

TEST(ToolBarTest, NumberFieldReadsNumbersOfTheLanguage) {
    struct ParseCase {
        const char* text;
        board::Locale locale;
        std::optional<double> value;
    };
    // Spaces around the number and a leading plus are accepted. Exponents and "inf" are refused,
    // although common number parsers would take them, and so is the decimal sign of the other
    // language.
    const std::vector<ParseCase> cases = {
        {"1.25", board::Locale::english(), 1.25}, {"1,25", board::Locale::german(), 1.25},
        {" 7 ", board::Locale::english(), 7.0},   {"+3", board::Locale::english(), 3.0},
        {"-0.5", board::Locale::english(), -0.5}, {"1,25", board::Locale::english(), std::nullopt},
        {"1e5", board::Locale::english(), std::nullopt}, {"1.2.3", board::Locale::english(), std::nullopt},
        {"", board::Locale::german(), std::nullopt},      {"inf", board::Locale::english(), std::nullopt},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(NumberField::parse(c.locale, c.text), c.value) << c.text;
}

TEST(ToolBarTest, EveryMenuTextExistsInBothLanguagesAndIsTranslated) {
    const board::MessageSet* set = board::Messages::find("board_menus");
    ASSERT_NE(set, nullptr);
    const std::vector<std::string> english = set->keys(board::Language::ENGLISH);
    // Compares the keys as lists, so a key present in one language alone fails, and so does a
    // different order.
    EXPECT_EQ(english, set->keys(board::Language::GERMAN));
    // Names and words both languages share.
    const std::set<std::string> same = {"parameter_menu", "info_menu", "selection_info"};
    for (const std::string& key : english) {
        if (same.count(key)) continue;
        // Equal texts in both languages point to an entry that was copied but not translated,
        // unless its key is in the list above.
        EXPECT_NE(set->text(board::Locale::english(), key), set->text(board::Locale::german(), key)) << key;
    }
}

} // namespace
} // namespace marrowick::ui::testing
