/*
 * Checks the fenmarch diff-pairs command, which reports the routed length and the tracks of each
 * differential pair on a board. One test compares the full report for a board with a complete and
 * an incomplete pair; the other feeds it a malformed pair and a command line without a file.
 * Boards go through a scratch folder because the command takes a path.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace marrowick::hosttool {
namespace {

// The pair A+/A- runs 100000 apart (gap 80000, tracks 20000 wide) from x 0
// to x 1000000, A+ in two tracks through a corner; the pair B+/B- lacks
// an end pad of B- and is not reported.
const char* const kPairBoard = R"({
  "layers": [{"name": "Top"}, {"name": "Bottom"}],
  "nets": [{"name": "A+"}, {"name": "A-"}, {"name": "B+"}, {"name": "B-"}],
  "pads": [
    {"component": "J1", "name": "1", "at": [0, 0], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "A+"},
    {"component": "J1", "name": "2", "at": [0, 100000], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "A-"},
    {"component": "U1", "name": "1", "at": [1000000, 0], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "A+"},
    {"component": "U1", "name": "2", "at": [1000000, 100000], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "A-"},
    {"component": "J2", "name": "1", "at": [0, 500000], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "B+"},
    {"component": "U2", "name": "1", "at": [900000, 500000], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "B+"},
    {"component": "J2", "name": "2", "at": [0, 600000], "kind": 2, "size": [30000, 30000], "layers": ["Top"], "net": "B-"}
  ],
  "tracks": [
    {"points": [[0, 0], [500000, 0]], "width": 20000, "layer": "Top", "net": "A+"},
    {"points": [[500000, 0], [1000000, 0]], "width": 20000, "layer": "Top", "net": "A+"},
    {"points": [[0, 100000], [1000000, 100000]], "width": 20000, "layer": "Top", "net": "A-"},
    {"points": [[0, 500000], [900000, 500000]], "width": 20000, "layer": "Top", "net": "B+"}
  ],
  "pairs": [{"nets": ["A+", "A-"], "gap": 80000}, {"nets": ["B+", "B-"], "gap": 80000}]
})";

TEST(FenmarchRulesCommands, ReportsThePairsWithTheirLengthsAndRoutes) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kPairBoard);
    const ToolRun run = RunTool({"fenmarch", "diff-pairs", folder / "board.json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    // A+ adds up to 500000 + 500000 over two tracks and A- runs 1000000 in one, so the lengths
    // agree. Track ids count from 0 in the order of the board's tracks array, and the two lists
    // follow the order of the nets.
    const nlohmann::json expected = nlohmann::json::parse(R"({"pairs": [{"nets": ["A+", "A-"],
        "lengths": [1000000, 1000000, 1000000, 1000000],
        "tracks": [["track:0", "track:1"], ["track:2"]]}]})");
    // Comparing parsed JSON ignores spacing and key order but not the order within arrays. It also
    // proves that B+/B- is left out, since a second entry in pairs would differ.
    EXPECT_EQ(nlohmann::json::parse(run.out), expected);
}

TEST(FenmarchRulesCommands, RefusesBadInput) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "broken.json", "{\"layers\": [{\"name\": \"Top\"}],\n \"pairs\": [{\"nets\": [\"X\"]}]}");
    const ToolRun broken = RunTool({"fenmarch", "diff-pairs", folder / "broken.json"});
    EXPECT_EQ(broken.code, kBadInput);
    EXPECT_NE(broken.err.find("broken.json:2"), std::string::npos) << broken.err;
    EXPECT_NE(RunTool({"fenmarch", "diff-pairs"}).code, kDone);
}

} // namespace
} // namespace marrowick::hosttool
