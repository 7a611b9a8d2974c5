/*
 * Replays action logs on design files and compares what BoardReplay writes and reports with fixed
 * expectations. The first test takes its boards and logs from the data folders of other modules,
 * so a change to those files changes what is tested here. The second feeds a log with a bad line
 * and checks where the replay stops and what it still delivers.
 */
#include "tools/boardtool/BoardReplay.h"
#include "tools/boardtool/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowick::tools {
namespace {

const std::string DESIGN_BOARDS = std::string(TEST_DATA_DIR) + "/../../../../router/designfile/tests/data/";
const std::string GOLDEN = std::string(TEST_DATA_DIR) + "/../../../../router/interaction/tests/data/golden/";

// Every golden log of interaction control replays to its golden design.
TEST(BoardReplayTest, GoldenLogsReplayToTheirDesigns) {
    const struct {
        const char* name;
        const char* board;
    } cases[] = {
        {"select_grow_delete", "ecc83-pp-routed.dsn"}, {"region_delete", "ecc83-pp-routed.dsn"},
        {"trace_cut", "ecc83-pp-routed.dsn"},          {"keepout_input", "sonde_xilinx.dsn"},
        {"selection_routing", "ecc83-pp.dsn"},
    };
    ScratchFolder folder("replay");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.file(std::string(c.name) + ".dsn");
        std::string json;
        std::ostringstream messages;
        EXPECT_TRUE(BoardReplay::run(DESIGN_BOARDS + c.board, GOLDEN + c.name + ".log", out, json, messages))
            << json << messages.str();
        // Matches two neighbouring fields as one piece of text, so it also depends on their order
        // in the JSON.
        EXPECT_NE(json.find("\"failed\":0,\"ended_early\":false"), std::string::npos) << json;
        // The written design must equal the golden one in full, formatting included.
        EXPECT_EQ(ScratchFolder::read(out), ScratchFolder::read(GOLDEN + c.name + ".dsn"));
    }
}

TEST(BoardReplayTest, AnUnknownKeywordEndsTheReplayEarly) {
    ScratchFolder folder("replay_bad");
    // The bad keyword sits between two good ones: undo is replayed, the second line ends the run
    // and redo is never reached, hence a replayed count of 1 below. The unknown keyword sets
    // ended_early and is not counted as failed.
    const std::string log = folder.file("bad.log", "undo\nno_such_keyword\nredo\n");
    const std::string out = folder.file("out.dsn");
    std::string json;
    std::ostringstream messages;
    EXPECT_FALSE(BoardReplay::run(DESIGN_BOARDS + "ecc83-pp.dsn", log, out, json, messages));
    EXPECT_EQ(json, R"({"ok":false,"replayed":1,"failed":0,"ended_early":true,"incomplete":14})");
    EXPECT_NE(messages.str().find("bad.log:2: unknown keyword \"no_such_keyword\""), std::string::npos)
        << messages.str();
    // What was replayed is written all the same.
    EXPECT_TRUE(std::filesystem::exists(out));
}

} // namespace
} // namespace marrowick::tools
