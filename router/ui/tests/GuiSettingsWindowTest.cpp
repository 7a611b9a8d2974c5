/*
 * Runs real board windows through saving and loading their interface settings. A test copies a
 * design into a scratch folder, then either changes a window and saves with the SAVE_GUI_SETTINGS
 * command or writes a settings file by hand; opening the design afterwards reads that file with no
 * further call. Results are taken from the widgets, the controller's settings, the status message
 * and the files left on disk. Windows from open() have their secondary windows, while the hidden
 * ones from openOrFail() lack the nets window.
 */
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/ControllerCommands.h"
#include "router/ui/GuiSettingsStorage.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::readWhole;
using testing::ScratchFolder;

constexpr const char* GUI_SETTINGS_TEST_BOARD = "test_pads_inside_pads.dsn";

class GuiSettingsWindowTest : public BoardWindowFixture {
protected:
    // Goes through the command, which also sets the status message, so a test can check the
    // outcome with statusMessage() right after.
    static void saveSettings(BoardWindow& window) { window.commands().perform({BoardCommand::SAVE_GUI_SETTINGS}); }
    static std::string statusMessage(const BoardWindow& window) { return window.statusPanel().messageText(); }
};

TEST_F(GuiSettingsWindowTest, SaveThenOpenAgainRestoresWindowsColoursAndParameters) {
    ScratchFolder folder("gui_settings_round_trip");
    const std::string design = folder.copyBoard(GUI_SETTINGS_TEST_BOARD);
    {
        // The inner block destroys this window before the design is opened again, so the state
        // checked later can come only from the file.
        BoardOpener::Opened opened = open(design, false);
        ASSERT_TRUE(opened.window) << opened.errorLine;
        BoardWindow& window = *opened.window;
        window.setGeometry(200, 100, 900, 700);
        window.showSecondaryWindow(indexOf(SecondaryWindowIndex::NETS));
        window.secondaryWindow(SecondaryWindowIndex::NETS)->setGeometry(300, 310, 320, 330);
        window.secondaryWindow(SecondaryWindowIndex::SELECTION_SETTINGS)->hide();
        // A window the manual route settings window owns.
        QWidget* detail = window.secondaryWindow(SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS)
                              ->subordinateWindow(SecondaryWindow::ROUTE_DETAIL_SUBORDINATE);
        ASSERT_NE(detail, nullptr);
        detail->show();
        // In Qt, move() and pos() count the window frame, while setGeometry() and geometry() leave
        // it out, so each window is checked with the getter that matches its setter.
        detail->move(410, 420);
        board::DrawingContext& drawing = *window.controller().getDrawingContext();
        drawing.getOtherColours().set(board::OtherColorKind::BACKGROUND, board::Colour(1, 2, 3));
        drawing.setTraceFactor(0.25);
        // Push starts enabled, so finding it off after the second opening shows that the file was
        // applied.
        window.controller().getSettings()->setPushEnabled(false);
        saveSettings(window);
        EXPECT_NE(statusMessage(window).find(std::string(GuiSettingsStorage::FILE_NAME)), std::string::npos)
            << statusMessage(window);
    }
    ASSERT_TRUE(std::filesystem::exists(folder.file(std::string(GuiSettingsStorage::FILE_NAME))));

    BoardOpener::Opened again = open(design, false);
    ASSERT_TRUE(again.window) << again.errorLine;
    const BoardWindow& window = *again.window;
    EXPECT_EQ(window.geometry(), QRect(200, 100, 900, 700));
    // For this window only visibility and corner are compared: the file does not resize secondary
    // windows, so the 320 by 330 set above is not expected back.
    EXPECT_TRUE(window.secondaryWindow(SecondaryWindowIndex::NETS)->isVisible());
    // Where it stood, not shifted by its frame.
    EXPECT_EQ(window.secondaryWindow(SecondaryWindowIndex::NETS)->geometry().topLeft(), QPoint(300, 310));
    EXPECT_FALSE(window.secondaryWindow(SecondaryWindowIndex::SELECTION_SETTINGS)->isVisible());
    EXPECT_FALSE(window.secondaryWindow(SecondaryWindowIndex::PACKAGES)->isVisible());
    const QWidget* detail = window.secondaryWindow(SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS)
                                ->subordinateWindow(SecondaryWindow::ROUTE_DETAIL_SUBORDINATE);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->pos(), QPoint(410, 420));
    const board::DrawingContext& drawing = *window.controller().getDrawingContext();
    EXPECT_EQ(drawing.getBackgroundColour(), board::Colour(1, 2, 3));
    // 0.25 has an exact binary value and a short decimal form, so it is compared without a
    // tolerance even after its trip through text.
    EXPECT_EQ(drawing.getTraceFactor(), 0.25);
    EXPECT_FALSE(window.controller().getSettings()->isPushEnabled());
}

TEST_F(GuiSettingsWindowTest, SecondaryWindowIsMovedButKeepsItsSize) {
    ScratchFolder folder("gui_settings_moved");
    const std::string design = folder.copyBoard(GUI_SETTINGS_TEST_BOARD);
    // The file has to stand beside the design before open(), which reads it while opening.
    folder.write(std::string(GuiSettingsStorage::FILE_NAME),
                 "(SETTINGS_FILE (WINDOWS (COLOR_WINDOW VISIBLE (BOUNDS 40 50 999 888))))");
    BoardOpener::Opened opened = open(design, false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    const SecondaryWindow* colours = opened.window->secondaryWindow(SecondaryWindowIndex::COLOUR);
    EXPECT_TRUE(colours->isVisible());
    // From BOUNDS 40 50 999 888 only the first two numbers take effect; the last two must leave
    // the size alone.
    EXPECT_EQ(colours->pos(), QPoint(40, 50));
    EXPECT_NE(colours->size(), QSize(999, 888));
}

TEST_F(GuiSettingsWindowTest, TheFileNeverHidesTheBoardWindowAndHiddenRunsStayHidden) {
    ScratchFolder folder("gui_settings_hidden");
    const std::string design = folder.copyBoard(GUI_SETTINGS_TEST_BOARD);
    // The same file serves both openings below: HIDDEN for the board window must be ignored in the
    // first, and VISIBLE for the nets window must not create one in the second.
    folder.write(std::string(GuiSettingsStorage::FILE_NAME),
                 "(SETTINGS_FILE (WINDOWS (BOARD_WINDOW HIDDEN (BOUNDS 10 20 800 600))\n"
                 " (NETS_WINDOW VISIBLE (BOUNDS 1 2 3 4))) (PARAMETERS (PUSH_ENABLED OFF)))");
    BoardOpener::Opened shown = open(design, false);
    ASSERT_TRUE(shown.window) << shown.errorLine;
    EXPECT_TRUE(shown.window->isVisible());
    // The board window takes all four numbers of its bounds, size included, unlike a secondary
    // window.
    EXPECT_EQ(shown.window->geometry(), QRect(10, 20, 800, 600));
    EXPECT_TRUE(shown.window->secondaryWindow(SecondaryWindowIndex::NETS)->isVisible());

    // A hidden run reads the file too; the windows it lacks are passed over.
    std::unique_ptr<BoardWindow> hidden = openOrFail(design);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->secondaryWindow(SecondaryWindowIndex::NETS), nullptr);
    // PARAMETERS comes after WINDOWS in the file, so push being off shows that reading went on
    // past the window that does not exist.
    EXPECT_FALSE(hidden->controller().getSettings()->isPushEnabled());
    EXPECT_EQ(statusMessage(*hidden).find("marrowick.gui"), std::string::npos) << statusMessage(*hidden);
}

TEST_F(GuiSettingsWindowTest, DamagedFileKeepsTheDesignAndNamesFileAndLine) {
    ScratchFolder folder("gui_settings_damaged");
    const std::string design = folder.copyBoard(GUI_SETTINGS_TEST_BOARD);
    folder.write(std::string(GuiSettingsStorage::FILE_NAME),
                 "(SETTINGS_FILE\n(PARAMETERS (PUSH_ENABLED OFF))\n(COLOURS (BACKGROUND 1 2 300))\n"
                 "(PARAMETERS (DRAG_COMPONENTS_OPTION OFF)))\n");
    std::unique_ptr<BoardWindow> window = openOrFail(design);
    ASSERT_TRUE(window);
    // A bad settings file must not make loading the design itself fail.
    EXPECT_NE(window->controller().getBoard(), nullptr);
    const std::string message = statusMessage(*window);
    EXPECT_NE(message.find(folder.file(std::string(GuiSettingsStorage::FILE_NAME)) + ":3:"), std::string::npos)
        << message;
    EXPECT_FALSE(window->controller().getSettings()->isPushEnabled());
    EXPECT_TRUE(window->controller().getSettings()->isDragComponents());
}

TEST_F(GuiSettingsWindowTest, SavingTwiceKeepsThePreviousFileAsBackup) {
    ScratchFolder folder("gui_settings_backup");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard(GUI_SETTINGS_TEST_BOARD));
    ASSERT_TRUE(window);
    const std::string file = folder.file(std::string(GuiSettingsStorage::FILE_NAME));
    const std::string backup = folder.file(std::string(GuiSettingsStorage::BACKUP_NAME));
    saveSettings(*window);
    const std::string first = readWhole(file);
    EXPECT_NE(first.find("SETTINGS_FILE"), std::string::npos);
    // The first save finds no older file to keep, so it makes no backup.
    EXPECT_FALSE(std::filesystem::exists(backup));
    window->controller().getSettings()->setPushEnabled(false);
    saveSettings(*window);
    const std::string second = readWhole(file);
    EXPECT_NE(second, first);
    EXPECT_EQ(readWhole(backup), first);
    // Push is back at its first value, so the third save must repeat the first file byte for byte,
    // which holds only while the text depends on nothing but the settings. The backup moves on to
    // the second file: one older version is kept, not a series.
    window->controller().getSettings()->setPushEnabled(true);
    saveSettings(*window);
    EXPECT_EQ(readWhole(backup), second);
    EXPECT_EQ(readWhole(file), first);
    // Nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    // The design, the settings file and its backup; a temporary file left behind would be a
    // fourth.
    EXPECT_EQ(files, 3);
}

TEST_F(GuiSettingsWindowTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    ScratchFolder folder("gui_settings_failed_save");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard(GUI_SETTINGS_TEST_BOARD));
    ASSERT_TRUE(window);
    const std::string file = folder.file(std::string(GuiSettingsStorage::FILE_NAME));
    const std::string backup = folder.file(std::string(GuiSettingsStorage::BACKUP_NAME));
    // Written after the window is open, so these texts are never parsed as settings; they only
    // serve to show whether a file was touched.
    folder.write(std::string(GuiSettingsStorage::FILE_NAME), "old");
    folder.write(std::string(GuiSettingsStorage::BACKUP_NAME), "older");
    // The new file cannot take its first name: a folder stands there.
    const std::string blocked = file + ".new";
    std::filesystem::create_directory(blocked);
    saveSettings(*window);
    EXPECT_EQ(statusMessage(*window), "The interface settings were not saved");
    // The backup is checked as well, because a save that replaced it with the old file before
    // failing would have lost "older".
    EXPECT_EQ(readWhole(file), "old");
    EXPECT_EQ(readWhole(backup), "older");
    // The blocking folder has to go first, or the next save would fail because of it and show
    // nothing about permissions.
    std::filesystem::remove(blocked);

    // A read-only folder (the superuser writes into it anyway).
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    if (::geteuid() != 0) {
        saveSettings(*window);
        EXPECT_EQ(statusMessage(*window), "The interface settings were not saved");
        EXPECT_EQ(readWhole(file), "old");
        EXPECT_EQ(readWhole(backup), "older");
    }
    // Without write permission the entries of the folder could not be deleted later. The checks
    // above are EXPECT ones, which do not return, so a failure there still gets to this line.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

TEST_F(GuiSettingsWindowTest, WebStartKeepsTheFileInTheStore) {
    ScratchFolder folder("gui_settings_web_start");
    const std::string design = folder.copyBoard(GUI_SETTINGS_TEST_BOARD);
    BoardWindow::Options options;
    options.variant = LaunchVariant::WEB_START;
    options.hidden = true;
    // The test does not create this folder, yet the saved file has to exist in it afterwards.
    options.webStartFolder = folder.path() / "store";
    // Builds a new window on the same design and store at each call, so the second call sees only
    // what the first window saved.
    const auto load = [&] {
        auto window = std::make_unique<BoardWindow>(DesignFileChooser(design), options);
        std::ifstream in(design, std::ios::binary);
        // ASSERT_TRUE needs a function without a result, and this lambda returns the window, so a
        // failed load is recorded and the window still handed back.
        EXPECT_TRUE(window->loadDesign(in, true, design, nullptr));
        return window;
    };
    {
        std::unique_ptr<BoardWindow> window = load();
        window->controller().getSettings()->setDragComponents(false);
        saveSettings(*window);
        EXPECT_NE(statusMessage(*window).find(std::string(GuiSettingsStorage::STORED_NAME)), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::exists(options.webStartFolder / std::string(GuiSettingsStorage::STORED_NAME)));
    // The design has a folder of its own on disk, so this shows that the launch variant, not a
    // lack of a place, decides where the file goes.
    EXPECT_FALSE(std::filesystem::exists(folder.file(std::string(GuiSettingsStorage::FILE_NAME))));
    std::unique_ptr<BoardWindow> again = load();
    EXPECT_FALSE(again->controller().getSettings()->isDragComponents());
}

} // namespace
} // namespace marrowick::ui
