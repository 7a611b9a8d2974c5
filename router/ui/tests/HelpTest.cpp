/*
 * Checks the help pages of the build and the ways to reach them: the contents window, a click in
 * context help, F1 and the menu. HelpSystem keeps its collection folder, language and viewer in
 * state shared by the whole process, so the fixture resets it around each test. Tests that go
 * through several languages, launch variants or folders reset it again for each case before
 * opening anything. Most checks compare the title of the page the viewer shows.
 */
#include "router/ui/AboutWindow.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardMenuBar.h"
#include "router/ui/ControllerCommands.h"
#include "router/ui/HelpSystem.h"
#include "router/ui/HelpTopics.h"
#include "router/ui/HelpViewer.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/tests/BoardWindowFixture.h"
#include "router/ui/tests/RecordingCommands.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <set>
#include <thread>

namespace marrowick::ui::testing {
namespace {

// The ids from helpIdsInUse() come without the prefix under which pages are looked up, both in the
// help engine and in showTopic().
std::string helpKeyOf(std::string_view id) { return std::string(HELP_KEY_PREFIX) + std::string(id); }

// The help of the build, opened afresh in the locale's language.
class HelpFixture : public BoardWindowFixture {
protected:
    void SetUp() override {
        BoardWindowFixture::SetUp();
        // Drops what an earlier test opened, so the next opening takes its language and folder
        // afresh.
        HelpSystem::reset();
        HelpSystem::setCollectionFolder(MARROWICK_HELP_DIR);
    }
    void TearDown() override {
        HelpSystem::reset();
        HelpSystem::setCollectionFolder({});
    }
    // Gives an empty text while there is no viewer, which is how the F1 cases express that no page
    // came up.
    static std::string pageTitle() {
        return HelpSystem::viewer() ? HelpSystem::viewer()->browser().documentTitle().toStdString() : "";
    }
};

TEST_F(HelpFixture, EveryHelpIdInUseHasAPageInBothLanguages) {
    const std::vector<std::string_view> ids = helpIdsInUse();
    // A set drops repeated ids, so the two sizes agree only when each id occurs once.
    EXPECT_EQ(std::set<std::string_view>(ids.begin(), ids.end()).size(), ids.size()) << "a help id twice";
    for (const board::Locale& locale : {board::Locale::english(), board::Locale::german()}) {
        QHelpEngineCore engine(QString::fromStdString(HelpSystem::collectionFile(locale).string()));
        // Keeps the engine from writing into the collection of the build, which the other tests
        // use too.
        engine.setReadOnly(true);
        ASSERT_TRUE(engine.setupData()) << HelpSystem::collectionFile(locale);
        for (std::string_view id : ids) {
            const QList<QHelpLink> links = engine.documentsForIdentifier(QString::fromStdString(helpKeyOf(id)));
            // No link means a missing page and two an ambiguous id. The check also ends the test
            // before first() is called on an empty list.
            ASSERT_EQ(links.size(), 1) << id;
            // The size is in bytes; the limit catches a page that is registered but empty or
            // hardly more than a frame.
            EXPECT_GT(engine.fileData(links.first().url).size(), 100) << id;
        }
    }
}

TEST_F(HelpFixture, ContentsOpenOnTheStartPageInTheWindowsLanguage) {
    struct LanguageCase {
        board::Locale locale;
        std::string startTitle;
        std::string boardTitle;
    };
    for (const LanguageCase& c : {LanguageCase{board::Locale::english(), "Marrowick help", "The board window"},
                                  LanguageCase{board::Locale::german(), "Marrowick-Hilfe", "Das Platinenfenster"}}) {
        // The language is fixed by the first init(), so without a reset the German case would
        // still show the English pages.
        HelpSystem::reset();
        ASSERT_TRUE(HelpSystem::init(c.locale));
        // Open once: a second window's language does not change it.
        EXPECT_TRUE(HelpSystem::init(board::Locale::english()));
        HelpSystem::showContents();
        ASSERT_NE(HelpSystem::viewer(), nullptr);
        EXPECT_TRUE(HelpSystem::viewer()->isVisible());
        EXPECT_EQ(pageTitle(), c.startTitle);
        EXPECT_TRUE(HelpSystem::showTopic(helpKeyOf("board")));
        EXPECT_EQ(pageTitle(), c.boardTitle);
        // An unknown topic is refused and must leave the page shown before in place.
        EXPECT_FALSE(HelpSystem::showTopic(helpKeyOf("no_such_topic")));
        EXPECT_EQ(pageTitle(), c.boardTitle);
        // The contents tree is filled in the background.
        auto* tree = qobject_cast<QAbstractItemView*>(&HelpSystem::viewer()->contentsTree());
        // qobject_cast gives null when the contents widget is not an item view, and its model is
        // needed below.
        ASSERT_NE(tree, nullptr);
        // Waits at most 500 rounds of 10 ms, about five seconds, and stops at the first row.
        // Events have to be processed in between, since the filled contents reach the model
        // through the event loop.
        for (int i = 0; i < 500 && tree->model()->rowCount() == 0; ++i) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(tree->model()->rowCount(), 1);
        // One root holds the rest: with ten ids in use it must have nine children, so an id added
        // without an entry in the contents fails here.
        EXPECT_EQ(tree->model()->rowCount(tree->model()->index(0, 0)),
                  static_cast<int>(helpIdsInUse().size()) - 1);
    }
}

TEST_F(HelpFixture, ContextHelpShowsTheTopicOfTheClickedWidgetOrItsNearestRegisteredParent) {
    BoardOpener::Opened opened = open(DESIGN_DATA_DIR "/ecc83-pp.dsn", false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    ASSERT_TRUE(window.helpAvailable());
    window.showSecondaryWindow(indexOf(SecondaryWindowIndex::SNAPSHOT));
    SecondaryWindow* snapshots = window.secondaryWindow(SecondaryWindowIndex::SNAPSHOT);
    ASSERT_NE(snapshots, nullptr);
    QPushButton* button = snapshots->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    // Set up before context help starts, so that a click let through to the button would be
    // counted.
    QSignalSpy clicked(button, &QPushButton::clicked);

    HelpSystem::startContextHelp();
    EXPECT_TRUE(HelpSystem::contextHelpActive());
    QTest::mouseClick(button, Qt::LeftButton);
    // Context help covers a single click and then switches itself off, so it is started again
    // before each click below.
    EXPECT_FALSE(HelpSystem::contextHelpActive());
    EXPECT_EQ(clicked.count(), 0) << "the click went to the button";
    // The title belongs to the snapshot window, the registered parent found from the button.
    EXPECT_EQ(pageTitle(), "Snapshots");

    // The board itself: the topic of the current interaction state.
    HelpSystem::startContextHelp();
    // The click goes to the viewport, because that child widget receives the mouse events of a
    // scroll area.
    QTest::mouseClick(window.canvas().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pageTitle(), "Select mode");
    // A mode button changes the board's topic.
    window.commands().perform(CommandCall{BoardCommand::ROUTE_MODE});
    HelpSystem::startContextHelp();
    QTest::mouseClick(window.canvas().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pageTitle(), "Route mode");

    // A widget of no registered window: the start page; Escape leaves.
    QWidget stray;
    HelpSystem::startContextHelp();
    QTest::mouseClick(&stray, Qt::LeftButton);
    EXPECT_EQ(pageTitle(), "Marrowick help");
    // The click above ended context help, so it has to be on again for Escape to have something to
    // leave.
    HelpSystem::startContextHelp();
    QTest::keyClick(&stray, Qt::Key_Escape);
    EXPECT_FALSE(HelpSystem::contextHelpActive());
    window.dispose();
}

TEST_F(HelpFixture, F1ShowsTheTopicOfTheWindowWithTheFocusExceptWithWebStart) {
    struct F1Case {
        const char* name;
        LaunchVariant variant;
        // The pages F1 shows over a secondary window's button, the board,
        // and the board in route mode; empty: none.
        std::vector<std::string> titles;
    };
    const ScratchFolder store("help_f1_store");
    const std::vector<F1Case> cases = {
        {"command line", LaunchVariant::COMMAND_LINE, {"Snapshots", "Select mode", "Route mode"}},
        {"web start", LaunchVariant::WEB_START, {"", "", ""}},
    };
    for (const F1Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the viewer of the previous case; otherwise pageTitle() would still give
        // "Route mode" in the web start case, where no page is expected.
        HelpSystem::reset();
        BoardOpener::Request request;
        request.variant = c.variant;
        request.webStartFolder = store.path();
        // Answers yes to every question, so opening the board cannot stop to wait for a user.
        request.ask = [](const std::string&) { return true; };
        BoardOpener::Opened opened =
            BoardOpener::openBoard(DesignFileChooser(DESIGN_DATA_DIR "/ecc83-pp.dsn"), request);
        ASSERT_TRUE(opened.window) << opened.errorLine;
        BoardWindow& window = *opened.window;
        // Help is available in both cases, so the empty titles with web start come from the
        // variant and not from a missing collection.
        ASSERT_TRUE(window.helpAvailable());
        window.show();
        window.showSecondaryWindow(indexOf(SecondaryWindowIndex::SNAPSHOT));
        SecondaryWindow* snapshots = window.secondaryWindow(SecondaryWindowIndex::SNAPSHOT);
        ASSERT_NE(snapshots, nullptr);
        QPushButton* button = snapshots->findChild<QPushButton*>();
        ASSERT_NE(button, nullptr);
        // The key goes where a user's would: to the focus widget of the
        // active window, through the application's shortcut map.
        const auto pressF1 = [](QWidget& activeWindow, QWidget& focus) {
            // The window is made active first, because in Qt a widget gets the keyboard focus only
            // once its window is active.
            QApplication::setActiveWindow(&activeWindow);
            focus.setFocus();
            QTest::keyClick(&focus, Qt::Key_F1);
            return pageTitle();
        };
        EXPECT_EQ(pressF1(*snapshots, *button), c.titles[0]);
        // The board is asked before and after the mode change below, which gives the order of the
        // second and third titles in the table.
        EXPECT_EQ(pressF1(window, *window.canvas().viewport()), c.titles[1]);
        window.commands().perform(CommandCall{BoardCommand::ROUTE_MODE});
        EXPECT_EQ(pressF1(window, *window.canvas().viewport()), c.titles[2]);
        window.dispose();
    }
}

TEST_F(HelpFixture, HelpMenuItemsMakeTheirCallsAndAMissingCollectionGivesTheAboutMenu) {
    RecordingCommands owner;
    BoardMenuBar bar(board::Locale::english(), LaunchVariant::COMMAND_LINE, owner, true);
    // The help menu is expected at the end of the bar, so the last action is taken instead of
    // searching by name.
    const QMenu* help = bar.actions().back()->menu();
    EXPECT_EQ(help->objectName().toStdString(), "help_menu");
    EXPECT_EQ(entryNames(*help), (std::vector<std::string>{"about", "help_contents", "context_help"}));
    EXPECT_EQ(callsOfEntry(bar, "help_contents", owner), std::vector<CommandCall>{{BoardCommand::SHOW_HELP_CONTENTS}});
    EXPECT_EQ(callsOfEntry(bar, "context_help", owner), std::vector<CommandCall>{{BoardCommand::CONTEXT_HELP}});

    struct CollectionCase {
        const char* name;
        std::filesystem::path folder;
        std::string lastMenu;
        std::vector<std::string> items;
    };
    // An existing folder with no collection in it plays the part of the missing help.
    const ScratchFolder empty("help_missing");
    for (const CollectionCase& c :
         {CollectionCase{"installed", MARROWICK_HELP_DIR, "help_menu", {"about", "help_contents", "context_help"}},
          CollectionCase{"missing", empty.path(), "about_menu", {"about"}}}) {
        HelpSystem::reset();
        // Has to be set before the board is opened, as the window builds its menu according to
        // whether the help can be found.
        HelpSystem::setCollectionFolder(c.folder);
        BoardOpener::Opened opened = open(DESIGN_DATA_DIR "/ecc83-pp.dsn", false);
        ASSERT_TRUE(opened.window) << opened.errorLine;
        const QMenu* last = opened.window->boardMenuBar().actions().back()->menu();
        EXPECT_EQ(last->objectName().toStdString(), c.lastMenu) << c.name;
        EXPECT_EQ(entryNames(*last), c.items) << c.name;
        // The about item works either way.
        opened.window->showAboutWindow();
        // The window is dereferenced next, so a missing one must end the test here.
        ASSERT_NE(opened.window->aboutWindow(), nullptr);
        EXPECT_TRUE(opened.window->aboutWindow()->isVisible()) << c.name;
        opened.window->dispose();
    }
}

} // namespace
} // namespace marrowick::ui::testing
