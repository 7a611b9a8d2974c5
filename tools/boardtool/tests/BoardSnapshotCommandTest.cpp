/*
 * Checks that a board passes through the snapshot format without loss. The first test runs the
 * command on files and chains its outputs: the snapshot made from a design is the input of the
 * next runs, and the results are compared byte for byte. The second works on two board
 * controllers, one loaded from design text and one from the first one's snapshot, and compares
 * what routing makes of them. The last covers a missing input, a truncated input and an output
 * that cannot be written, where the command must return false and put the reason in the JSON.
 */
#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"
#include "tools/boardtool/BoardRoute.h"
#include "tools/boardtool/BoardSnapshotCommand.h"
#include "tools/boardtool/tests/ScratchFolder.h"

#include <gtest/gtest.h>

namespace marrowick::tools {
namespace {

// The ".." parts are removed by text alone, so the folders they step through need not exist.
std::string exampleBoard(const char* name) {
    // The boards of the design file tests.
    return (std::filesystem::path(TEST_DATA_DIR) / "../../../../router/designfile/tests/data" / name)
        .lexically_normal()
        .string();
}

// Every example board: design text to snapshot, snapshot to snapshot (the
// same bytes) and snapshot to design text (the text the design itself
// writes).
TEST(BoardSnapshotCommandTest, ExampleBoardsRoundTrip) {
    const char* boards[] = {"complex_hierarchy.dsn", "ecc83-pp-other-writer.dsn", "ecc83-pp-routed.dsn",
                            "ecc83-pp.dsn",          "sonde_xilinx-routed.dsn",   "sonde_xilinx.dsn",
                            "test_pads_inside_pads.dsn"};
    ScratchFolder folder("snapshot");
    for (const char* board : boards) {
        SCOPED_TRACE(board);
        std::ostringstream messages;
        std::string json;
        const std::string design = exampleBoard(board);
        // The file names repeat for each board, so every run has to replace what the previous
        // board left.
        const std::string snapshot = folder.file("board.snapshot");
        ASSERT_TRUE(BoardSnapshotCommand::run(design, snapshot, json, messages)) << json;
        EXPECT_EQ(json, R"({"ok":true})");
        const std::string again = folder.file("again.snapshot");
        ASSERT_TRUE(BoardSnapshotCommand::run(snapshot, again, json, messages)) << json;
        // Not EXPECT_EQ: a diff of two large files takes minutes.
        EXPECT_TRUE(ScratchFolder::read(again) == ScratchFolder::read(snapshot));
        ASSERT_TRUE(BoardSnapshotCommand::run(snapshot, folder.file("from-snapshot.dsn"), json, messages)) << json;
        // Design to design gives the reference text in the writer's own layout, which the example
        // file need not share.
        ASSERT_TRUE(BoardSnapshotCommand::run(design, folder.file("from-design.dsn"), json, messages)) << json;
        EXPECT_TRUE(ScratchFolder::read(folder.file("from-snapshot.dsn")) ==
                    ScratchFolder::read(folder.file("from-design.dsn")));
    }
}

// Members are constructed in declaration order: the status bar takes the fields, the controller
// takes the view and the status bar. Reordering them would pass on objects that do not exist yet.
struct Controller {
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar{fields, board::Locale::english()};
    interaction::BoardController controller{view, statusBar, board::Locale::english()};

    // Routes the board with its own settings; the routed board as design text.
    std::string routed() {
        board::RoutingJobSettings settings = controller.getSettings()->routingJob();
        BoardRoute::Options options;
        options.passes = 3;
        // The clock stands at zero, so no time measured with it can make two runs differ.
        BoardRoute::routeBoard(*controller.getBoard(), settings, options, [] { return 0.0; });
        std::ostringstream text;
        EXPECT_TRUE(controller.writeDesign(&text, "routed"));
        return text.str();
    }
};

// Routing is deterministic across a save: the restored board routes to the
// same result as the board it was saved from.
TEST(BoardSnapshotCommandTest, ARestoredBoardRoutesAsTheSavedOne) {
    geometry::DiagnosticsCapture quiet;
    Controller saved;
    std::ifstream design(exampleBoard("ecc83-pp.dsn"), std::ios::binary);
    ASSERT_EQ(saved.controller.readDesign(&design, "ecc83-pp.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET),
              designfile::DesignReadResult::READ_OK);
    // The snapshot has to be taken before routed() is called on this controller, because that call
    // changes its board. Taken later, it would hold the traces already.
    std::istringstream bytes(*saved.controller.snapshotBytes("ecc83-pp"));
    Controller restored;
    ASSERT_TRUE(
        restored.controller.readSnapshot(&bytes, "ecc83-pp.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET)
            .ok);
    const std::string fromSaved = saved.routed();
    EXPECT_TRUE(restored.routed() == fromSaved);
    // Two boards left without a trace would also compare equal, so the text must contain a wire.
    EXPECT_NE(fromSaved.find("(wire"), std::string::npos) << "something was routed";
}

TEST(BoardSnapshotCommandTest, FailuresCarryTheMessage) {
    ScratchFolder folder("snapshot-failures");
    std::ostringstream messages;
    std::string json;
    EXPECT_FALSE(BoardSnapshotCommand::run("/nonexistent/board.snapshot", folder.file("out.dsn"), json, messages));
    EXPECT_EQ(json, R"({"ok":false,"error":"/nonexistent/board.snapshot: cannot open: No such file or directory"})");

    const std::string snapshot = folder.file("board.snapshot");
    ASSERT_TRUE(BoardSnapshotCommand::run(exampleBoard("ecc83-pp.dsn"), snapshot, json, messages)) << json;
    const std::string whole = ScratchFolder::read(snapshot);
    // Without its last five bytes the file breaks off inside a section. The expected error names
    // the file and the section but leaves the byte position open.
    const std::string cut = folder.file("cut.snapshot", whole.substr(0, whole.size() - 5));
    EXPECT_FALSE(BoardSnapshotCommand::run(cut, folder.file("out.dsn"), json, messages));
    EXPECT_NE(json.find(R"({"ok":false,"error":")" + cut + ": section DRAW: byte "), std::string::npos) << json;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.dsn")));

    // The input is whole again and the folder "missing" is never created, so this failure comes
    // from the writing side.
    EXPECT_FALSE(BoardSnapshotCommand::run(snapshot, folder.file("missing/out.snapshot"), json, messages));
    EXPECT_NE(json.find("not written"), std::string::npos) << json;
}

} // namespace
} // namespace marrowick::tools
