#include "tools/boardtool/BoardSnapshotCommand.h"
#include "tools/boardtool/tests/ScratchFolder.h"

#include <gtest/gtest.h>

namespace marrowick::tools {
namespace {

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
        const std::string snapshot = folder.file("board.snapshot");
        ASSERT_TRUE(BoardSnapshotCommand::run(design, snapshot, json, messages)) << json;
        EXPECT_EQ(json, R"({"ok":true})");
        const std::string again = folder.file("again.snapshot");
        ASSERT_TRUE(BoardSnapshotCommand::run(snapshot, again, json, messages)) << json;
        // Not EXPECT_EQ: a diff of two large files takes minutes.
        EXPECT_TRUE(ScratchFolder::read(again) == ScratchFolder::read(snapshot));
        ASSERT_TRUE(BoardSnapshotCommand::run(snapshot, folder.file("from-snapshot.dsn"), json, messages)) << json;
        ASSERT_TRUE(BoardSnapshotCommand::run(design, folder.file("from-design.dsn"), json, messages)) << json;
        EXPECT_TRUE(ScratchFolder::read(folder.file("from-snapshot.dsn")) ==
                    ScratchFolder::read(folder.file("from-design.dsn")));
    }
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
    const std::string cut = folder.file("cut.snapshot", whole.substr(0, whole.size() - 5));
    EXPECT_FALSE(BoardSnapshotCommand::run(cut, folder.file("out.dsn"), json, messages));
    EXPECT_NE(json.find(R"({"ok":false,"error":")" + cut + ": section DRAW: byte "), std::string::npos) << json;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.dsn")));

    EXPECT_FALSE(BoardSnapshotCommand::run(snapshot, folder.file("missing/out.snapshot"), json, messages));
    EXPECT_NE(json.find("not written"), std::string::npos) << json;
}

} // namespace
} // namespace marrowick::tools
