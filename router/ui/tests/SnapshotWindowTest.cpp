/*
 * Tests that a saved board snapshot brings back the board, the view and the window bounds, and
 * that bad files and blocked saves do no harm to what is on disk. A design text is opened, saved
 * as a snapshot beside it and, where needed, opened again in a second window. Damaged variants are
 * made from the bytes of one good snapshot, so each differs from a readable file in a known way.
 */
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/SnapshotFile.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <filesystem>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::readWhole;
using testing::ScratchFolder;

class SnapshotWindowTest : public BoardWindowFixture {};

TEST_F(SnapshotWindowTest, RoundTripKeepsBoardViewAndWindow) {
    ScratchFolder folder("snapshot_round_trip");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    BoardCanvas& canvas = window->canvas();
    canvas.zoom(3.0, geometry::RealPoint(400, 300));
    canvas.setViewPosition(geometry::IntegerPoint(1234, 567));
    window->setGeometry(40, 60, 900, 700);
    // The expected view is read back from the canvas rather than taken from the numbers above, so
    // the comparison holds even if the canvas adjusts them.
    const geometry::IntegerPoint view = canvas.getViewPosition();
    const board::PanelSize panel = canvas.panelSize();
    const int items = window->controller().getBoard()->itemCount();

    ASSERT_TRUE(window->saveSerializedBoard());
    const std::string snapshot = folder.file("ecc83-pp.mrb");
    ASSERT_EQ(window->designFile()->getOutputFile(), snapshot);
    // The design text next to it is never overwritten by a snapshot.
    EXPECT_EQ(readWhole(folder.file("ecc83-pp.dsn")), readWhole(std::string(DESIGN_DATA_DIR) + "/ecc83-pp.dsn"));

    std::unique_ptr<BoardWindow> again = openOrFail(snapshot);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->designFile()->isDesignText());
    EXPECT_EQ(again->controller().getBoard()->itemCount(), items);
    EXPECT_EQ(again->canvas().panelSize(), panel);
    EXPECT_EQ(again->canvas().getViewPosition(), view);
    EXPECT_EQ(again->geometry(), QRect(40, 60, 900, 700));
    // A snapshot saves back onto itself.
    EXPECT_EQ(again->designFile()->getOutputFile(), snapshot);
}

TEST_F(SnapshotWindowTest, DamagedSnapshotsAreRefusedByName) {
    ScratchFolder folder("snapshot_damaged");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("test_pads_inside_pads.dsn"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->saveSerializedBoard());
    const std::string good = readWhole(folder.file("test_pads_inside_pads.mrb"));
    // Searching from the end finds the last occurrence of the tag, so equal bytes earlier in the
    // board data do not count. This shows that there is a window section to damage.
    const std::size_t windowSection = good.rfind(std::string(BoardWindow::WINDOW_TAG));
    ASSERT_NE(windowSection, std::string::npos);

    std::string longWindowRecordCount = good;
    // The record count (the section's last four bytes) claims more records
    // than the section holds.
    longWindowRecordCount[good.size() - 4] = 9;
    // Dropping three bytes leaves one of the four bytes of the record count.
    std::string shortWindowSection = good.substr(0, good.size() - 3);
    struct DamagedCase {
        const char* name;
        std::string bytes;
    };
    // In the last case the bytes between the magic and the end of the header are replaced. The
    // length 4 is given explicitly because the literal holds zero bytes, which would otherwise end
    // the string after its first character.
    const std::vector<DamagedCase> cases = {
        {"empty", ""},
        {"foreign (a design text)", readWhole(std::string(DESIGN_DATA_DIR) + "/test_pads_inside_pads.dsn")},
        {"truncated in the board", good.substr(0, good.size() / 2)},
        {"truncated window section", shortWindowSection},
        {"window record count beyond the section", longWindowRecordCount},
        {"wrong version", good.substr(0, interaction::SnapshotFile::MAGIC.size()) + std::string("\x63\0\0\0", 4) +
                              good.substr(interaction::SnapshotFile::HEADER_SIZE)},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("damaged.mrb");
        folder.write("damaged.mrb", c.bytes);
        BoardOpener::Opened opened = open(path);
        EXPECT_FALSE(opened.window);
        // Both texts must name the full path, so a refusal can be matched to its file.
        EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;
        EXPECT_NE(opened.errorLine.find(path), std::string::npos) << opened.errorLine;
    }
}

TEST_F(SnapshotWindowTest, FailedSaveKeepsTheLastGoodFile) {
    ScratchFolder folder("snapshot_failed_save");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("test_pads_inside_pads.dsn"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->saveSerializedBoard());
    const std::string saved = readWhole(folder.file("test_pads_inside_pads.mrb"));
    // While a worker owns the board nothing is saved.
    {
        // The test holds the write lock while the worker is started and the save is tried. The
        // block ends before the join, because a worker waiting for this lock could not finish
        // while the test still held it.
        const auto hold = window->controller().getBoard()->writeLock();
        ASSERT_TRUE(window->controller().autorouteBoard());
        // Changes the view after the good save, so a save that went through by mistake would be
        // likely to show up as different bytes.
        window->canvas().zoom(2.0, geometry::RealPoint(10, 10));
        EXPECT_FALSE(window->saveSerializedBoard());
        window->controller().requestStop();
    }
    window->controller().joinWorker();
    EXPECT_EQ(readWhole(folder.file("test_pads_inside_pads.mrb")), saved);
}

} // namespace
} // namespace marrowick::ui
