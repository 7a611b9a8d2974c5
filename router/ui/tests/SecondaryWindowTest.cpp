/*
 * Tests how a board window handles its set of secondary windows: whether they exist, where they
 * stand, which are visible, and how that state goes through a saved snapshot. Each test works in
 * its own scratch folder on a copied design. The visibility flags of all windows are gathered in
 * one vector in index order, so that two board windows, or one window at two moments, can be
 * compared in a single step. The last test edits the bytes of a snapshot to see how a bad section
 * is read.
 */
#include "router/ui/SecondaryWindow.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <QCoreApplication>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::readWhole;
using testing::ScratchFolder;

class SecondaryWindowTest : public BoardWindowFixture {
protected:
    // Follows each window pointer without a null check, so it needs a board window whose secondary
    // windows exist. A run like the hidden one, where the lookup gives null, must not be passed
    // in.
    static std::vector<bool> visibility(const BoardWindow& window) {
        std::vector<bool> open;
        for (int index = 0; index < SECONDARY_WINDOW_COUNT; ++index)
            open.push_back(window.secondaryWindow(static_cast<SecondaryWindowIndex>(index))->isVisible());
        return open;
    }
};

TEST_F(SecondaryWindowTest, HiddenRunHasNoSecondaryWindows) {
    ScratchFolder folder("secondary_hidden");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("test_pads_inside_pads.dsn"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->secondaryWindow(SecondaryWindowIndex::NETS), nullptr);
    // The forwarders skip the missing windows.
    window->showSecondaryWindow(indexOf(SecondaryWindowIndex::NETS));
    window->refreshSecondaryWindows();
}

TEST_F(SecondaryWindowTest, DesignTextPlacesWindowsAndShowsSelectionSettings) {
    ScratchFolder folder("secondary_placed");
    BoardOpener::Opened opened = open(folder.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    const BoardWindow& window = *opened.window;
    for (int index = 0; index < SECONDARY_WINDOW_COUNT; ++index) {
        SCOPED_TRACE(index);
        const SecondaryWindow* secondary = window.secondaryWindow(static_cast<SecondaryWindowIndex>(index));
        ASSERT_NE(secondary, nullptr);
        const ScreenPosition at = SECONDARY_WINDOW_POSITIONS[static_cast<std::size_t>(index)];
        EXPECT_EQ(secondary->pos(), QPoint(at.x, at.y));
        // Selection settings is the one window expected to be open after a design text is read.
        EXPECT_EQ(secondary->isVisible(), index == indexOf(SecondaryWindowIndex::SELECTION_SETTINGS));
    }
}

TEST_F(SecondaryWindowTest, SnapshotKeepsBoundsAndVisibilityAndIconifyRestoresOpenWindows) {
    ScratchFolder folder("secondary_snapshot");
    BoardOpener::Opened opened = open(folder.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    window.showSecondaryWindow(indexOf(SecondaryWindowIndex::NETS));
    window.secondaryWindow(SecondaryWindowIndex::NETS)->setGeometry(300, 310, 320, 330);
    window.showSecondaryWindow(indexOf(SecondaryWindowIndex::COMPONENTS));
    // Hides the window that is open by default, so the saved flags differ from those of a fresh
    // opening and a reader that ignored them would fail.
    window.secondaryWindow(SecondaryWindowIndex::SELECTION_SETTINGS)->hide();
    const std::vector<bool> shown = visibility(window);
    ASSERT_TRUE(window.saveSerializedBoard());

    BoardOpener::Opened again = open(folder.file("test_pads_inside_pads.mrb"), false);
    ASSERT_TRUE(again.window) << again.errorLine;
    EXPECT_EQ(visibility(*again.window), shown);
    EXPECT_EQ(again.window->secondaryWindow(SecondaryWindowIndex::NETS)->geometry(), QRect(300, 310, 320, 330));

    window.setWindowState(Qt::WindowMinimized);
    // The state change reaches the window as an event, so the queue must run before visibility is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibility(window), std::vector<bool>(SECONDARY_WINDOW_COUNT, false));
    window.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(visibility(window), shown);
}

TEST_F(SecondaryWindowTest, DamagedWindowStateKeepsItsOwnAndTheOthersRead) {
    ScratchFolder folder("secondary_damaged");
    BoardOpener::Opened opened = open(folder.copyBoard("test_pads_inside_pads.dsn"), false);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    opened.window->showSecondaryWindow(indexOf(SecondaryWindowIndex::NETS));
    opened.window->showSecondaryWindow(indexOf(SecondaryWindowIndex::PACKAGES));
    ASSERT_TRUE(opened.window->saveSerializedBoard());
    std::string bytes = readWhole(folder.file("test_pads_inside_pads.mrb"));
    // The nets window's visible flag (its section's last byte) becomes a
    // value no flag has.
    const std::size_t nets = bytes.find("SW13");
    // The nets section ends where the next tag begins, so the byte just before this position is
    // the flag to damage.
    const std::size_t next = bytes.find("SW14");
    ASSERT_NE(nets, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    bytes[next - 1] = 7;
    folder.write("damaged.mrb", bytes);

    BoardOpener::Opened again = open(folder.file("damaged.mrb"), false);
    ASSERT_TRUE(again.window) << again.errorLine;
    // The nets window was open when saved, so being hidden here means the bad flag was dropped.
    // The packages window still opens, so one bad section does not stop the others.
    EXPECT_FALSE(again.window->secondaryWindow(SecondaryWindowIndex::NETS)->isVisible());
    EXPECT_TRUE(again.window->secondaryWindow(SecondaryWindowIndex::PACKAGES)->isVisible());
}

} // namespace
} // namespace marrowick::ui
