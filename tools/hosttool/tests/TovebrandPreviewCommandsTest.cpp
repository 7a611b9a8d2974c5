// The preview commands' command lines; what they show is tested under Xvfb
// with the plug-in's own tests.
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace marrowick::hosttool {
namespace {

// The messages are checked as well as the code, because kBadInput is the same for the whole table.
// A board together with --footprint is a usage error, while --footprint with a board file gets as
// far as reading it and finds no symbol library.
TEST(TovebrandPreviewCommands, BadCommandLinesExitWithTwo) {
    ScratchFolder folder;
    const std::string board = std::string(TOVEBRAND_TEST_DATA) + "/board_with_holes.json";
    const std::string bad = folder / "bad.json";
    // The number given as outline stands on the second line, which the view case expects as :2: in
    // its message.
    ScratchFolder::WriteFile(bad, "{\"layers\": [{\"name\": \"Top\"}],\n \"boards\": [{\"outline\": 3}]}\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"tovebrand", "view"}, "usage"},
        {{"tovebrand", "view", board, "--footprint", board}, "usage"},
        {{"tovebrand", "view", board, "--command", "zoom"}, "command id"},
        {{"tovebrand", "view", bad}, ":2: "},
        {{"tovebrand", "view", "--footprint", board}, "no PCB symbol library"},
        {{"tovebrand", "model-preview", board}, "usage"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.code, kBadInput);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace marrowick::hosttool
