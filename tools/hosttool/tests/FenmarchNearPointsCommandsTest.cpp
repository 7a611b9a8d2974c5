/*
 * Checks two fenmarch commands on one small board: near-points, which lists close copper of
 * different nets, and drc-areas, which cuts items into pieces by the zones they meet. Each test
 * writes the board to its own scratch folder, runs the command through RunMeasured and inspects
 * the parsed JSON. The last test edits the board text first, so that the track enters the zone.
 * The ids in the results count from 0 in the order of the board's arrays, so reordering pads or
 * tracks changes what the tests must expect.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace marrowick::hosttool {
namespace {

// Two pads of different nets 300000 apart (edges 200000 apart), a SIG track
// passing 60000 above the GND pad's edge, and a GND zone fill on the bottom
// layer under a SIG via.
const char* const kMeasuredBoard = R"({
  "layers": [{"name": "Top"}, {"name": "Bottom"}],
  "nets": [{"name": "GND"}, {"name": "SIG"}],
  "pads": [
    {"component": "J1", "name": "1", "at": [0, 0], "kind": 2, "size": [100000, 100000], "layers": ["Top"], "net": "GND"},
    {"component": "J1", "name": "2", "at": [300000, 0], "kind": 2, "size": [100000, 100000], "layers": ["Top"], "net": "SIG"}
  ],
  "vias": [{"at": [0, 900000], "size": 60000, "drill": 30000, "layers": ["Top", "Bottom"], "net": "SIG"}],
  "tracks": [{"points": [[-200000, 120000], [200000, 120000]], "width": 20000, "layer": "Top", "net": "SIG"}],
  "zones": [{"layer": "Bottom", "net": "GND",
             "outline": {"points": [[-500000, 500000], [500000, 500000], [500000, 1500000], [-500000, 1500000]]},
             "filled": [{"points": [[-500000, 500000], [500000, 500000], [500000, 1500000], [-500000, 1500000]]}]}]
})";

struct MeasuredRun {
    int code = -1;
    nlohmann::json out;
    std::string err;
};

// A command that prints nothing gives a null json, so refused commands can be checked by code and
// err without a parse error.
MeasuredRun RunMeasured(const std::vector<std::string>& args) {
    const ToolRun run = RunTool(args);
    return MeasuredRun{run.code, run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out), run.err};
}

// Keys read like "pad:0 pad:1 Top", which frees the comparison from the order of the pairs but not
// from which item is a and which is b. Two pairs with the same key would leave one entry, the
// later distance.
std::map<std::string, long> PairDistances(const nlohmann::json& pairs) {
    std::map<std::string, long> distances;
    for (const auto& p : pairs)
        distances[p["a"].get<std::string>() + " " + p["b"].get<std::string>() + " " + p["layer"].get<std::string>()] =
            p["distance"].get<long>();
    return distances;
}

TEST(FenmarchNearPointsCommands, MeasuresTheClosePairsOfDifferentNets) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kMeasuredBoard);
    const MeasuredRun r = RunMeasured({"fenmarch", "near-points", folder / "board.json", "--within", "250000"});
    ASSERT_EQ(r.code, kDone) << r.err;
    // The SIG pad and the SIG track are also close to each other but share a net, so they are not
    // listed.
    const std::map<std::string, long> expected = {
        {"pad:0 pad:1 Top", 200000},
        {"pad:0 track:0/0 Top", 60000},  // 120000 less the pad's half (50000) and the track's (10000)
        {"via:0 zone:0/0 Bottom", 0},    // the via stands on the GND copper
    };
    EXPECT_EQ(PairDistances(r.out["pairs"]), expected);
    for (const auto& p : r.out["pairs"])
        if (p["a"] == "pad:0" && p["b"] == "track:0/0") {
            // Anywhere along the pad's top edge and straight above it.
            EXPECT_EQ(p["points"][0][1], 50000);
            // The track's point lies on its centre line, not on its edge at 110000. The two points
            // are therefore 70000 apart although the reported distance is 60000.
            EXPECT_EQ(p["points"][1][1], 120000);
            EXPECT_EQ(p["points"][0][0], p["points"][1][0]);
        }
}

TEST(FenmarchNearPointsCommands, ALayerAndADistanceNarrowTheSearch) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kMeasuredBoard);
    const MeasuredRun near = RunMeasured({"fenmarch", "near-points", folder / "board.json", "--within", "100000"});
    ASSERT_EQ(near.code, kDone) << near.err;
    // A limit of 100000 drops the two pads at 200000 and keeps the track at 60000 and the via at
    // 0.
    EXPECT_EQ(near.out["pairs"].size(), 2u);
    const MeasuredRun bottom = RunMeasured({"fenmarch", "near-points", folder / "board.json", "--layer", "Bottom"});
    ASSERT_EQ(bottom.code, kDone) << bottom.err;
    // Of the three pairs, the via on the zone is the one on the bottom layer.
    ASSERT_EQ(bottom.out["pairs"].size(), 1u);
    EXPECT_EQ(bottom.out["pairs"][0]["distance"], 0);
    const MeasuredRun missing = RunMeasured({"fenmarch", "near-points", folder / "board.json", "--layer", "Inner"});
    EXPECT_EQ(missing.code, kBadInput);
    EXPECT_NE(missing.err.find("no copper layer Inner"), std::string::npos);
    EXPECT_EQ(RunMeasured({"fenmarch", "near-points", folder / "board.json", "--within", "-1"}).code, kBadInput);
}

TEST(FenmarchNearPointsCommands, DrcAreaPiecesOfTracksAndPads) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kMeasuredBoard);
    const MeasuredRun r = RunMeasured({"fenmarch", "drc-areas", folder / "board.json"});
    ASSERT_EQ(r.code, kDone) << r.err;
    // Without this flag an empty items list would pass, because the loop's checks would never run.
    bool sawTrack = false;
    for (const auto& item : r.out["items"]) {
        // Only the bottom zone is an area, and nothing on the top layer
        // meets it: every piece is a whole segment without areas.
        EXPECT_EQ(item["state"], 2) << item["id"];
        for (const auto& piece : item["pieces"]) {
            EXPECT_FALSE(piece["at_crossing"].get<bool>());
            EXPECT_TRUE(piece["areas"].empty());
        }
        sawTrack = sawTrack || item["id"] == "track:0/0";
    }
    EXPECT_TRUE(sawTrack);
}

TEST(FenmarchNearPointsCommands, DrcAreaPiecesAcrossAZone) {
    ScratchFolder folder;
    // The track runs on the bottom layer from outside the zone into it.
    std::string board = kMeasuredBoard;
    // The closing bracket makes this text match the track alone; the pads and the via say
    // "layers". If the board's text or spacing changes, find gives npos and replace throws
    // std::out_of_range.
    const std::string from = R"("layer": "Top", "net": "SIG"}])";
    board.replace(board.find(from), from.size(), R"("layer": "Bottom", "net": "SIG"}])");
    const std::string points = "[[-200000, 120000], [200000, 120000]]";
    // The track now climbs from y 0 to 1000000 and enters the zone at y 500000, ending inside it.
    board.replace(board.find(points), points.size(), "[[0, 0], [0, 1000000]]");
    ScratchFolder::WriteFile(folder / "board.json", board);
    const MeasuredRun r = RunMeasured({"fenmarch", "drc-areas", folder / "board.json"});
    ASSERT_EQ(r.code, kDone) << r.err;
    for (const auto& item : r.out["items"]) {
        if (item["id"] != "track:0/0") continue;
        // State 3 goes with a track that meets an area, where the untouched board gave 2 for its
        // items.
        EXPECT_EQ(item["state"], 3);
        int inZone = 0, crossings = 0;
        for (const auto& piece : item["pieces"]) {
            if (!piece["areas"].empty()) {
                EXPECT_EQ(piece["areas"][0], "zone:0");
                ++inZone;
            }
            if (piece["at_crossing"].get<bool>()) ++crossings;
        }
        // The number of pieces is left open: at least one must lie in the zone and at least one be
        // marked as a crossing.
        EXPECT_GT(inZone, 0);
        EXPECT_GT(crossings, 0);
        // Returning here makes the FAIL below reachable just when the track is absent from the
        // items.
        return;
    }
    FAIL() << "no pieces of the track";
}

} // namespace
} // namespace marrowick::hosttool
