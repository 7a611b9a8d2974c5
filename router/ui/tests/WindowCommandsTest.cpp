/*
 * Drives a board window through its menu entries, tool bar buttons, typed keys and command object,
 * then checks the effect on the controller, the tool bars, the status line or the files on disk. A
 * test copies the sample board into a scratch folder, opens a window on that copy and finds
 * entries by name. The folder is declared before the window and so outlives it. Lambdas stand in
 * for the file and class choosers, and a handler set beforehand answers the message box, so that
 * these questions do not wait for a user.
 */
#include "router/interaction/BoardController.h"
#include "router/interaction/RouteModeState.h"
#include "router/board/RouterBoard.h"
#include "router/ui/AboutWindow.h"
#include "router/ui/SelectionToolBar.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/BoardMenuBar.h"
#include "router/ui/BoardPopupMenus.h"
#include "router/ui/BoardWindowToolBar.h"
#include "router/ui/ControllerCommands.h"
#include "router/ui/NumberField.h"
#include "router/ui/tests/BoardWindowFixture.h"
#include "router/ui/tests/RecordingCommands.h"

#include <QMenu>

#include <filesystem>
#include <QTest>

namespace marrowick::ui::testing {
namespace {

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so this gives the tests
// here a name of their own.
class WindowCommandsTest : public BoardWindowFixture {};

TEST_F(WindowCommandsTest, LoadedBoardGetsDesignItemsPopupsAndItsUnit) {
    ScratchFolder folder("window_commands_load");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    const std::vector<std::string> file = entryNames(*window->boardMenuBar().fileMenu());
    EXPECT_EQ(file.back(), "write_result");
    ASSERT_NE(window->popupMenus(), nullptr);
    const QMenu* layers = window->popupMenus()->layerSubmenu(BoardPopupMenus::Kind::ROUTE);
    ASSERT_NE(layers, nullptr);
    // The count belongs to this sample board: its route popup lists two layers. Another board may
    // need another number.
    EXPECT_EQ(layers->actions().size(), 2);
    // Nothing is typed here, so the field can only match if opening the board brought the
    // controller's factor into it.
    const double factor = window->controller().getUnitTransformation()->userUnitFactor();
    EXPECT_EQ(window->modeToolBar().unitFactorField().value(), factor);
}

TEST_F(WindowCommandsTest, ModeButtonReachesTheControllerAndTheButtonFollowsTheState) {
    ScratchFolder folder("window_commands_mode");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    findEntry(window->modeToolBar(), "route_mode")->trigger();
    // The cast gives null unless the current state is a RouteModeState or derived from it, so this
    // checks the controller itself and not just the button.
    EXPECT_NE(dynamic_cast<const interaction::RouteModeState*>(window->controller().getState().get()), nullptr);
    // Puts the button out of step with the controller on purpose. The refresh must bring ROUTE
    // back, which shows that the state decides and that selectMode alone does not change it.
    window->modeToolBar().selectMode(BoardWindowToolBar::Mode::SELECT);
    window->refreshModeToolBar();
    EXPECT_EQ(window->modeToolBar().checkedMode(), BoardWindowToolBar::Mode::ROUTE);
}

TEST_F(WindowCommandsTest, ModeByKeySelectsItsButtonAndASelectionSwapsTheToolBars) {
    ScratchFolder folder("window_commands_keys");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    interaction::BoardController& c = window->controller();
    // No refresh is called after a key, unlike in the test above: the tool bar has to follow the
    // controller's change by itself.
    c.keyTyped(U'd');
    EXPECT_EQ(window->modeToolBar().checkedMode(), BoardWindowToolBar::Mode::DRAG);
    c.keyTyped(U'r');
    EXPECT_EQ(window->modeToolBar().checkedMode(), BoardWindowToolBar::Mode::ROUTE);
    // isHidden asks for the bar's own state. isVisible would also be false for both bars whenever
    // the window around them is not shown.
    EXPECT_FALSE(window->modeToolBar().isHidden());
    EXPECT_TRUE(window->selectionToolBar().isHidden());
    // Selecting everything on the board: the selection tool bar takes the place.
    c.enterSelectMode();
    board::ItemSet all;
    c.getBoard()->forEachItem([&all](const board::BoardItemPtr& item) { all.insert(item); });
    c.selectItems(all);
    EXPECT_TRUE(window->modeToolBar().isHidden());
    EXPECT_FALSE(window->selectionToolBar().isHidden());
    // Cancelling must undo the swap, so both checks made before the selection are repeated with
    // the same expected values.
    findEntry(window->selectionToolBar(), "cancel")->trigger();
    EXPECT_FALSE(window->modeToolBar().isHidden());
    EXPECT_TRUE(window->selectionToolBar().isHidden());
}

TEST_F(WindowCommandsTest, MovePopupEntriesDriveAMoveOfTheSelection) {
    ScratchFolder folder("window_commands_move");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    interaction::BoardController& c = window->controller();
    // The items of the first component.
    board::ItemSet component;
    c.getBoard()->forEachItem([&component](const board::BoardItemPtr& item) {
        if (item->getComponentNo() == 1 && !item->isUserLocked()) component.insert(item);
    });
    // Without this check an empty set would let the test go on with nothing to move.
    ASSERT_FALSE(component.empty());
    c.selectItems(component);
    const geometry::RealPoint at(100.0, 100.0);
    window->commands().perform({BoardCommand::MOVE_HERE, 0, 0.0, at});
    // The name of the controller's popup menu serves as the sign that a move is under way. It must
    // hold before the loop, or the check after the loop would say nothing about these commands.
    ASSERT_EQ(c.getPopupMenu(), "move_popup");
    // None of the three commands may end the move, so the popup is still the move popup
    // afterwards; only the CANCEL that follows leaves it.
    for (const BoardCommand command : {BoardCommand::ROTATE, BoardCommand::RESET_ROTATION, BoardCommand::CHANGE_SIDE})
        window->commands().perform({command, 2, 0.0, at});
    EXPECT_EQ(c.getPopupMenu(), "move_popup");
    window->commands().perform({BoardCommand::CANCEL});
    EXPECT_NE(c.getPopupMenu(), "move_popup");
}

TEST_F(WindowCommandsTest, UnitFactorFieldKeepsTheFactorForZeroNegativeAndText) {
    ScratchFolder folder("window_commands_factor");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    NumberField& field = window->modeToolBar().unitFactorField();
    // Asks the controller again at each call, so a transformation replaced in the meantime is seen
    // too.
    const auto factor = [&] { return window->controller().getUnitTransformation()->userUnitFactor(); };
    const double before = factor();
    // Each text is committed with Return and must be refused twice over: the controller keeps its
    // factor, and the field goes back to showing it. The typed text is added to the failure
    // message to tell the three rounds apart.
    for (const char* typed : {"0", "-2", "text"}) {
        field.setText(typed);
        QTest::keyClick(&field, Qt::Key_Return);
        EXPECT_EQ(factor(), before) << typed;
        EXPECT_EQ(field.value(), before) << typed;
    }
    // A valid number comes last because it changes the factor that the loop compares with. It also
    // shows that Return does commit the field, so the refusals above were due to the texts. The
    // field shows 2 without decimals.
    field.setText("2");
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(factor(), 2.0);
    EXPECT_EQ(field.text().toStdString(), "2");
}

TEST_F(WindowCommandsTest, ClearanceClassChoiceNotOfferedWhileBusyAndCancelChangesNothing) {
    ScratchFolder folder("window_commands_class");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    std::vector<std::vector<std::string>> offered;
    // Records the names it is offered and returns no index, as a cancelled choice does. The size
    // of the record is thus the number of times the chooser was asked.
    window->commands().setClassChooser([&](const std::vector<std::string>& names) -> std::optional<int> {
        offered.push_back(names);
        return std::nullopt;
    });
    window->controller().setBusy(true);
    window->commands().perform({BoardCommand::CHOOSE_CLEARANCE_CLASS});
    EXPECT_TRUE(offered.empty());
    window->controller().setBusy(false);
    // The same command with the busy flag cleared asks exactly once. This proves that the chooser
    // is connected, so the empty record above came from the busy flag.
    window->commands().perform({BoardCommand::CHOOSE_CLEARANCE_CLASS});
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_FALSE(offered[0].empty());
}

TEST_F(WindowCommandsTest, CloseItemDisposesAndCommandsAfterwardsDoNothing) {
    ScratchFolder folder("window_commands_close");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    // The popup has to open before the close; otherwise the false result at the end could have
    // another cause than the closing.
    EXPECT_TRUE(window->showPopupMenu(QPoint(10, 10)));
    findEntry(*window->boardMenuBar().fileMenu(), "close")->trigger();
    // Closing disposes the window but does not delete it: the test still owns the object and may
    // go on calling it.
    EXPECT_TRUE(window->isDisposed());
    // There is no result to compare here. The trigger only has to return normally although the
    // board window is already disposed.
    findEntry(window->modeToolBar(), "autoroute")->trigger();
    EXPECT_FALSE(window->showPopupMenu(QPoint(10, 10)));
}

TEST_F(WindowCommandsTest, FileItemsSaveCloseAndDriveTheActionLog) {
    ScratchFolder folder("window_commands_file");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    const DesignFileNames& names = window->designFile()->names();
    const auto message = [&] { return window->statusPanel().messageText(); };

    findEntry(*window->boardMenuBar().fileMenu(), "save")->trigger();
    EXPECT_TRUE(std::filesystem::exists(names.snapshotFile()));
    EXPECT_EQ(message(), "Board saved");

    // Empty stands for a cancelled file choice. The chooser captures this variable by reference,
    // so assigning a path further down changes its answer without setting a new chooser.
    std::optional<std::string> chosen;
    window->commands().setLogFileChooser([&](bool) { return chosen; });
    findEntry(*window->boardMenuBar().fileMenu(), "start_log")->trigger();
    EXPECT_EQ(message(), "No action log started");
    // Starting and replaying share the one chooser, which ignores its flag; the differing messages
    // show which of the two was cancelled.
    findEntry(*window->boardMenuBar().fileMenu(), "replay_log")->trigger();
    EXPECT_EQ(message(), "No action log chosen");
    chosen = folder.file("actions.mlog");
    findEntry(*window->boardMenuBar().fileMenu(), "start_log")->trigger();
    EXPECT_EQ(message(), "Action log started");
    // An undo is logged in every case.
    findEntry(window->modeToolBar(), "undo")->trigger();
    // Saving stops the log: the file is complete.
    findEntry(*window->boardMenuBar().fileMenu(), "save")->trigger();
    // Read only after the save has stopped the log; before that, the undo might not have reached
    // the disk yet.
    EXPECT_FALSE(readWhole(*chosen).empty());

    findEntry(*window->boardMenuBar().fileMenu(), "write_result")->trigger();
    EXPECT_TRUE(std::filesystem::exists(names.resultFile()));
    // The result file is checked before this step because the window is disposed by it.
    findEntry(*window->boardMenuBar().fileMenu(), "save_and_close")->trigger();
    EXPECT_TRUE(window->isDisposed());
}

TEST_F(WindowCommandsTest, CommandTextItemAsksWhetherToWriteTheRuleSetFileToo) {
    ScratchFolder folder("window_commands_script");
    BoardOpener::Request request;
    // With diagnostics every design gets the command-text item.
    request.diagnostics = true;
    request.hidden = true;
    // Opened directly and not through the helper of the other tests, since the request needs its
    // own diagnostics flag.
    BoardOpener::Opened opened = BoardOpener::openBoard(DesignFileChooser(folder.copyBoard("ecc83-pp.dsn")), request);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    const DesignFileNames& names = window.designFile()->names();
    // The order matters: No must leave the rule set file absent, and Yes then creates it. With Yes
    // first, its file would still exist when the No round checks for it.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        std::string question;
        // Set before the trigger, because a modal box keeps the trigger from returning until it is
        // answered. If no box came up, the question would stay empty and the comparison below
        // would fail.
        onNextModalBox([&question, answer](QMessageBox& box) {
            question = box.text().toStdString();
            box.button(answer)->click();
        });
        findEntry(*window.boardMenuBar().fileMenu(), "write_script")->trigger();
        EXPECT_TRUE(std::filesystem::exists(names.scriptFile()));
        EXPECT_EQ(question, "Write the rule set file " + names.rulesFile() + " too?");
        EXPECT_EQ(std::filesystem::exists(names.rulesFile()), answer == QMessageBox::Yes);
    }
    window.dispose();
}

TEST_F(WindowCommandsTest, AboutItemOpensTheAboutWindow) {
    ScratchFolder folder("window_commands_about");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    // The about window does not exist until its entry is used, so null here shows that the trigger
    // below created it.
    EXPECT_EQ(window->aboutWindow(), nullptr);
    findEntry(window->boardMenuBar(), "about")->trigger();
    ASSERT_NE(window->aboutWindow(), nullptr);
    EXPECT_FALSE(window->aboutWindow()->windowTitle().isEmpty());
}

} // namespace
} // namespace marrowick::ui::testing
