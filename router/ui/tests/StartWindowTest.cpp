/*
 * Tests the start window from its buttons to the end of the program, together with the yes/no
 * question box and the store for web start files. A rig replaces the exit, the design chooser and
 * the rules question with handlers that the test controls, so no platform dialog opens and the
 * exit status is recorded instead of ending the test run. Where a real message box is wanted, its
 * answer is arranged before the call that shows it. Boards are opened through the start window
 * itself, so its list of board windows is filled the way it is in use.
 */
#include "router/ui/BoardWindow.h"
#include "router/ui/ExampleDesignWindow.h"
#include "router/ui/ExampleLogWindow.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/QuestionBox.h"
#include "router/ui/StartWindow.h"
#include "router/ui/WebStartStore.h"
#include "router/ui/tests/UiTestSupport.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::ui::testing {
namespace {

// The handlers given to the window capture the rig's address, so a rig must stay where it was
// constructed.
struct StartWindowRig {
    // With the window's own chooser the test replaces the platform's dialog.
    explicit StartWindowRig(const std::string& name, bool diagnostics = false, bool webStart = false,
                            bool windowsOwnChooser = false)
        : folder(name), window(StartWindow::Options{std::nullopt, diagnostics, webStart, board::Locale::english()}) {
        window.setExitHandler([this](int status) { exitStatuses.push_back(status); });
        window.setRulesQuestion([](const std::string&) { return true; });
        if (!windowsOwnChooser)
            window.setDesignChooser([this]() -> std::optional<DesignFileChooser> {
                // An empty path stands for a chooser that was cancelled. This is the state of a
                // new rig, before a test sets a design.
                if (nextDesign.empty()) return std::nullopt;
                return DesignFileChooser(nextDesign);
            });
    }
    // Gives each board its own file: a count of 2 opens board0.dsn and board1.dsn. The last path
    // stays in nextDesign, so a later openDesign call would choose it again.
    void openBoards(int count) {
        for (int i = 0; i < count; ++i) {
            nextDesign = folder.copyBoard("ecc83-pp.dsn", "board" + std::to_string(i) + ".dsn");
            window.openDesign();
        }
    }

    ScratchFolder folder;
    StartWindow window;
    std::string nextDesign;
    std::vector<int> exitStatuses;
};

TEST(StartWindowTest, ButtonsWithAndWithoutWebStart) {
    // Qt needs an application object before the first widget is constructed, so this call comes
    // ahead of the rig.
    application();
    StartWindowRig plain("start_buttons_plain");
    ASSERT_EQ(plain.window.buttons().size(), 1u);
    EXPECT_EQ(plain.window.buttons()[0]->objectName(), "open_design");
    StartWindowRig web("start_buttons_web", false, true);
    std::vector<std::string> names;
    for (const QPushButton* b : web.window.buttons()) names.push_back(b->objectName().toStdString());
    // The order matters as well as the names, because tests click these buttons by index: 0 and 1
    // below, and 3 for clearing the stored files.
    EXPECT_EQ(names, (std::vector<std::string>{"example_logs", "example_designs", "open_design", "clear_stored"}));
    // The example buttons show their lists.
    EXPECT_FALSE(web.window.exampleLogWindow().isVisible());
    web.window.buttons()[0]->click();
    EXPECT_TRUE(web.window.exampleLogWindow().isVisible());
    web.window.buttons()[1]->click();
    EXPECT_TRUE(web.window.exampleDesignWindow().isVisible());
}

TEST(StartWindowTest, IconifyingHidesTheExampleDesignListOnlyWhenOpenAndRestoringShowsIt) {
    application();
    struct IconifyCase {
        const char* name;
        bool designListOpen;
    };
    for (const IconifyCase& c : {IconifyCase{"list open", true}, IconifyCase{"list closed", false}}) {
        StartWindowRig rig("start_iconify", false, true);
        rig.window.show();
        // The log list is open in both cases, so the check below can show that minimizing leaves
        // it alone.
        rig.window.exampleLogWindow().show();
        if (c.designListOpen) rig.window.exampleDesignWindow().show();
        rig.window.setWindowState(Qt::WindowMinimized);
        // Lets the window receive its state change before the lists are checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(rig.window.exampleDesignWindow().isVisible()) << c.name;
        EXPECT_TRUE(rig.window.exampleLogWindow().isVisible()) << c.name << ": the log list is not touched";
        rig.window.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        // A list that was closed before minimizing must stay closed. Restoring brings back the
        // earlier state rather than opening the list each time.
        EXPECT_EQ(rig.window.exampleDesignWindow().isVisible(), c.designListOpen) << c.name;
        rig.window.hide();
    }
}

TEST(StartWindowTest, OpenDesignReportsNothingChosenUnreadableAndOpened) {
    application();
    StartWindowRig rig("start_open");
    // The rig has no design set yet, so the chooser returns nothing.
    rig.window.openDesign();
    EXPECT_EQ(rig.window.messageLine().text().toStdString(), "No design chosen");
    rig.nextDesign = rig.folder.file("missing.dsn");
    rig.window.openDesign();
    EXPECT_NE(rig.window.messageLine().text().toStdString().find("Cannot open"), std::string::npos);
    // A design that cannot be read must not leave a board window in the list.
    EXPECT_TRUE(rig.window.boardWindows().empty());
    rig.openBoards(1);
    ASSERT_EQ(rig.window.boardWindows().size(), 1u);
    EXPECT_NE(rig.window.messageLine().text().toStdString().find("board0.dsn"), std::string::npos);
    EXPECT_EQ(rig.window.boardWindows()[0]->variant(), LaunchVariant::FROM_START_WINDOW);
}

// One way of closing the start window: the boards open, the diagnostics option and the answer
// given, followed by the expected results. If no question is expected, the answer has no effect.
struct ExitCase {
    const char* name;
    int boards;
    bool diagnostics;
    // The answer of the question; none: the box is closed without one.
    std::optional<bool> answer;
    bool asked;
    bool ends;
};

// With no board open, or with diagnostics on, the program ends without asking. With two boards
// open and diagnostics off, a no or a dismissed box keeps both boards, and yes ends the program.
TEST(StartWindowTest, ExitQuestionOnlyYesEndsTheProgram) {
    application();
    const std::vector<ExitCase> cases = {
        {"no board open", 0, false, true, false, true},
        {"two boards, no", 2, false, false, true, false},
        {"two boards, yes", 2, false, true, true, true},
        {"two boards, question dismissed", 2, false, std::nullopt, true, false},
        {"two boards, diagnostics", 2, true, false, false, true},
    };
    for (const ExitCase& c : cases) {
        // The loop variable refers to an element of the vector, so the pointer difference is its
        // index. The folders are named start_exit_0 to start_exit_4, one for each case.
        StartWindowRig rig(std::string("start_exit_") + std::to_string(&c - cases.data()), c.diagnostics);
        rig.openBoards(c.boards);
        ASSERT_EQ(rig.window.boardWindows().size(), static_cast<std::size_t>(c.boards)) << c.name;
        bool asked = false;
        rig.window.setQuestion([&](const std::string& question) {
            asked = true;
            EXPECT_FALSE(question.empty());
            // The real question box, answered or dismissed.
            onNextModalBox([&c](QMessageBox& box) {
                if (c.answer)
                    box.button(*c.answer ? QMessageBox::Yes : QMessageBox::No)->click();
                else
                    box.close();
            });
            // This call waits until the modal box is finished, so the handler that answers it has
            // to be registered first.
            return askYesNo(nullptr, QString::fromStdString(question));
        });
        rig.window.close();
        EXPECT_EQ(asked, c.asked) << c.name;
        // Ending means that the exit handler ran exactly once with status 0. Otherwise it must not
        // have run at all.
        EXPECT_EQ(rig.exitStatuses, c.ends ? std::vector<int>{0} : std::vector<int>{}) << c.name;
        // Ending also empties the list of boards, while a refused exit leaves each of them in it.
        EXPECT_EQ(rig.window.boardWindows().size(), c.ends ? 0u : static_cast<std::size_t>(c.boards)) << c.name;
    }
}

TEST(StartWindowTest, DismissedQuestionCountsAsNo) {
    application();
    // Rejecting and closing are two separate ways to leave the box without pressing a button, and
    // both must come back as no.
    onNextModalBox([](QMessageBox& box) { box.reject(); });
    EXPECT_FALSE(askYesNo(nullptr, "Quit?"));
    onNextModalBox([](QMessageBox& box) { box.close(); });
    EXPECT_FALSE(askYesNo(nullptr, "Quit?"));
    // The yes case shows that the false results above come from the dismissal and not from a box
    // that can never say yes.
    onNextModalBox([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(askYesNo(nullptr, "Quit?"));
    // The loading window's question: none answers yes unasked.
    EXPECT_TRUE(LoadingWindow::confirm(std::nullopt));
    onNextModalBox([](QMessageBox& box) { box.close(); });
    EXPECT_FALSE(LoadingWindow::confirm("Read the rules?"));
}

TEST(StartWindowTest, BoardWindowCloseQuestionDismissedKeepsTheWindow) {
    application();
    StartWindowRig rig("start_board_close");
    rig.openBoards(1);
    BoardWindow* board = rig.window.boardWindows().at(0);
    onNextModalBox([](QMessageBox& box) { box.close(); });
    // The rig does not replace the board window's own close question, so a real box appears here
    // and is dismissed by the handler above.
    board->close();
    EXPECT_FALSE(board->isDisposed());
    ASSERT_EQ(rig.window.boardWindows().size(), 1u);
    onNextModalBox([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    board->close();
    // The pointer is read after the window has closed, so the object must outlive its disposal for
    // this check.
    EXPECT_TRUE(board->isDisposed());
}

TEST(StartWindowTest, ClosedBoardWindowLeavesTheList) {
    application();
    StartWindowRig rig("start_closed_board");
    rig.openBoards(2);
    rig.window.boardWindows().at(0)->dispose();
    EXPECT_EQ(rig.window.boardWindows().size(), 1u);
    // Removing the first board moves the second to index 0, so the same index is used again.
    rig.window.boardWindows().at(0)->dispose();
    EXPECT_TRUE(rig.window.boardWindows().empty());
    // Carries out pending deferred deletions now. They are requested by event type because a plain
    // processEvents call does not handle them. The start window is then closed with those objects
    // already gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing now asks nothing.
    rig.window.setQuestion([](const std::string&) {
        ADD_FAILURE() << "asked with no board open";
        return false;
    });
    rig.window.close();
    EXPECT_EQ(rig.exitStatuses, std::vector<int>{0});
}

TEST(StartWindowTest, WebStartOpensTheChosenContentsAndTheirStoredRuleSetFile) {
    application();
    // The last argument keeps the window's own chooser, so the dialogs set below are the ones that
    // get used.
    StartWindowRig rig("start_web_open", false, true, true);
    const WebStartStore store(rig.folder.path() / "store");
    rig.window.setStore(store);
    std::vector<std::string> questions;
    rig.window.setRulesQuestion([&questions](const std::string& question) {
        questions.push_back(question);
        return true;
    });
    // The open dialog captures this variable by reference, so each assignment below decides what
    // the next openDesign call receives. While it is empty, the dialog counts as cancelled.
    std::optional<std::string> chosen;
    DesignFileChooser::setWebOpenDialog([&chosen](const std::optional<std::string>&) { return chosen; });
    DesignFileChooser::setWebSaveDialog([&rig](const std::string& suggested) { return rig.folder.file(suggested); });
    rig.window.openDesign();
    EXPECT_EQ(rig.window.messageLine().text().toStdString(), "No design chosen");
    chosen = rig.folder.file("missing.dsn");
    rig.window.openDesign();
    // The whole text is compared, so the message must give the bare file name and not the folder
    // it came from.
    EXPECT_EQ(rig.window.messageLine().text().toStdString(), "Cannot open the design file missing.dsn");
    chosen = rig.folder.copyBoard("ecc83-pp.dsn", "web/board.dsn");
    // In round 0 the store is empty, so nothing is asked. The round ends by storing board.rules,
    // which round 1 finds: the question count becomes 1 and the store is empty again until the
    // file is written once more.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        rig.window.openDesign();
        ASSERT_EQ(rig.window.boardWindows().size(), static_cast<std::size_t>(opening + 1));
        BoardWindow& board = *rig.window.boardWindows().back();
        EXPECT_EQ(board.variant(), LaunchVariant::WEB_START);
        ASSERT_TRUE(board.designFile());
        EXPECT_TRUE(board.designFile()->isWebContents());
        EXPECT_EQ(board.webStartFolder(), store.folder());
        // The second opening finds the rule set file the first one stored,
        // asks, reads it and clears the store of it.
        EXPECT_EQ(questions.size(), static_cast<std::size_t>(opening));
        EXPECT_TRUE(store.names().empty());
        // Answers yes to whatever the writing asks, so that the rule set file does reach the store
        // for the next round.
        board.designFile()->writeScriptCopy(board, [](const std::string&) { return true; });
        EXPECT_EQ(store.names(), std::vector<std::string>{"board.rules"});
    }
    // The rule set file belongs in the store and must not appear beside the chosen design.
    EXPECT_FALSE(std::filesystem::exists(rig.folder.file("web/board.rules")));
    // The dialogs are static and hold references to locals of this test. They are replaced by
    // empty functions so that later tests do not call into variables that no longer exist.
    DesignFileChooser::setWebOpenDialog({});
    DesignFileChooser::setWebSaveDialog({});
}

TEST(StartWindowTest, ClearStoredFilesAsksPerFileAndReports) {
    application();
    StartWindowRig rig("start_clear", false, true);
    const WebStartStore store(rig.folder.path() / "store");
    rig.window.setStore(store);
    // The third name has another suffix and shows that clearing passes it over.
    for (const char* name : {"a.marrowick", "b.marrowick", "keep.rules"})
        store.writeStoredFile(name, [](std::ostream& out) { return static_cast<bool>(out << "x"); });
    std::vector<std::string> questions;
    rig.window.setQuestion([&](const std::string& question) {
        questions.push_back(question);
        return false;
    });
    rig.window.buttons().at(3)->click();
    // Two questions for three stored files: keep.rules is not asked about. Both answers were no,
    // so both files are still there for the second click.
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(questions.at(0).find("a.marrowick"), std::string::npos);
    EXPECT_EQ(rig.window.messageLine().text().toStdString(), "No stored file deleted");
    rig.window.setQuestion([](const std::string&) { return true; });
    rig.window.buttons().at(3)->click();
    EXPECT_EQ(rig.window.messageLine().text().toStdString(), "Stored files deleted");
    EXPECT_EQ(store.names(), std::vector<std::string>{"keep.rules"});
}

// Works on the store alone. No widget is made, so no application object is needed.
TEST(WebStartStoreTest, StoreGrantsRefusesAndDeletesOnYesOnly) {
    ScratchFolder folder("web_store");
    const WebStartStore store(folder.path() / "store");
    // The returned writer keeps its own copy of the text, so it stays valid after this call has
    // ended.
    const auto write = [](std::string text) {
        return [text](std::ostream& out) {
            out << text;
            return true;
        };
    };
    EXPECT_TRUE(store.names().empty());
    EXPECT_TRUE(store.writeStoredFile("a.marrowick", write("one")));
    EXPECT_TRUE(store.writeStoredFile("b.marrowick", write("two")));
    EXPECT_TRUE(store.writeStoredFile("c.rules", write("three")));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a.marrowick", "b.marrowick", "c.rules"}));
    std::unique_ptr<std::istream> in = store.openStoredFile("b.marrowick");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in->rdbuf();
    EXPECT_EQ(text.str(), "two");
    EXPECT_FALSE(store.openStoredFile("missing"));
    // A grant below the asked size gives no new entry.
    const WebStartStore small(folder.path() / "store", 50000);
    // The small store shares its folder with the one that has just accepted three files, so the
    // refusal comes from the grant and not from the place.
    EXPECT_FALSE(small.writeStoredFile("new.marrowick", write("x")));
    // More than the grant is not written; the old contents stay.
    EXPECT_FALSE(store.writeStoredFile("a.marrowick", write(std::string(WebStartStore::GRANTED_BYTES + 1, 'x'))));
    // Reads the file directly from disk, so the check does not depend on the store's own reading.
    EXPECT_EQ(readWhole((store.folder() / "a.marrowick").string()), "one");
    // Names that would leave the folder are refused by every operation.
    for (const char* name : {"", ".", "..", "../escape", "sub/name", "a\\b"}) {
        EXPECT_FALSE(WebStartStore::isSafeName(name)) << name;
        EXPECT_FALSE(store.writeStoredFile(name, write("x"))) << name;
        EXPECT_FALSE(store.openStoredFile(name)) << name;
    }
    // Seen from the store folder, "../escape" would land here, one level above it.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "escape"));
    // Deletion asks per entry of the suffix and deletes only on yes.
    std::vector<std::string> asked;
    // The result is true although one of the two entries was kept: a single deletion is enough.
    EXPECT_TRUE(store.deleteStoredFiles(".marrowick", [&](const std::string& name) {
        asked.push_back(name);
        return name == "b.marrowick";
    }));
    EXPECT_EQ(asked, (std::vector<std::string>{"a.marrowick", "b.marrowick"}));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"a.marrowick", "c.rules"}));
    // With no matching entry nothing is deleted, so the result is false and the question is not
    // called.
    EXPECT_FALSE(store.deleteStoredFiles(".none", [](const std::string&) {
        ADD_FAILURE() << "asked without a matching entry";
        return true;
    }));
    // Without a question function, matching entries are deleted unasked. The remaining a.marrowick
    // goes and c.rules stays.
    EXPECT_TRUE(store.deleteStoredFiles(".marrowick", nullptr));
    EXPECT_EQ(store.names(), (std::vector<std::string>{"c.rules"}));
}

} // namespace
} // namespace marrowick::ui::testing
