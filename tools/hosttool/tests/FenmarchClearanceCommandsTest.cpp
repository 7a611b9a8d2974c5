/*
 * Runs the fenmarch commands pad-outline, track-outline and thermal-gaps and checks the outlines
 * they print, mostly by comparing areas with values worked out from pad sizes, track widths and
 * gaps. A test writes the small board to a scratch folder or takes a board from the test data, and
 * RunJson turns the tool's run into an exit code, parsed output and error text. The exit code is
 * asserted before the output is indexed, since a failed run may have printed nothing. Areas are
 * compared within a tolerance, so the tests do not depend on where an outline starts. The last
 * test covers files and command lines that must be refused.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <numbers>

namespace marrowick::hosttool {
namespace {

// Two round through-hole pads and a rectangular surface pad on GND, a track
// with an arc between them, and a ground zone on the bottom layer.
const char* const kBoard = R"({
  "layers": [{"name": "Top"}, {"name": "Bottom"}],
  "nets": [{"name": "GND"}, {"name": "SIG"}],
  "pads": [
    {"component": "J1", "name": "1", "at": [0, 0], "kind": 1, "size": [100000, 100000], "drill": 50000, "net": "GND"},
    {"component": "J1", "name": "2", "at": [500000, 0], "kind": 1, "size": [100000, 100000], "drill": 50000, "net": "SIG"},
    {"component": "U1", "name": "1", "at": [0, 500000], "kind": 3, "size": [60000, 120000], "layers": ["Top"], "net": "GND"}
  ],
  "tracks": [{"points": [[0, 0], [200000, 0], [300000, 100000]], "sweeps": [0, 9000000], "width": 25000,
              "layer": "Top", "net": "GND"}],
  "zones": [{"layer": "Bottom", "net": "GND", "outline": {"points": [[-1000000, -1000000], [1000000, -1000000],
             [1000000, 1000000], [-1000000, 1000000]]}}]
})";

// out stays null when the tool printed nothing, which keeps "no output" apart from an empty list.
struct Parsed {
    int code = -1;
    nlohmann::json out;
    std::string err;
};

// Empty output must not reach parse, which throws on it; a refused run would then end the test
// before its exit code is checked.
Parsed RunJson(const std::vector<std::string>& args) {
    const ToolRun run = RunTool(args);
    return Parsed{run.code, run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out), run.err};
}

TEST(FenmarchClearanceCommands, PadOutlinesPerPadAndLayer) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kBoard);
    // The growth of 10000 sets the two outlines of an item apart: the first is grown, the second
    // is the pad as shown.
    const Parsed r = RunJson({"fenmarch", "pad-outline", folder / "board.json", "--grow", "10000"});
    ASSERT_EQ(r.code, kDone) << r.err;
    const auto& items = r.out["items"];
    // Two through-hole pads on both layers, the surface pad on the top only.
    ASSERT_EQ(items.size(), 5u);
    // Items run pad by pad, and by layer within a pad: 0 and 1 are pad 0, 2 and 3 are pad 1, and 4
    // is the surface pad.
    EXPECT_EQ(items[0]["id"], "pad:0");
    EXPECT_EQ(items[0]["layer"], "Top");
    EXPECT_EQ(items[4]["id"], "pad:2");
    // The round pad has size 100000, so radius 50000, and 60000 once grown.
    const double grown = std::numbers::pi * 60000.0 * 60000.0, shown = std::numbers::pi * 50000.0 * 50000.0;
    EXPECT_NEAR(items[0]["outlines"][0]["area"].get<double>(), grown, grown * 1e-6);
    EXPECT_NEAR(items[0]["outlines"][1]["area"].get<double>(), shown, shown * 1e-6);
    // 60000 x 120000 grows by 10000 on every side to 80000 x 140000. The corners stay square:
    // rounded ones would take off about 8.6e7, far more than the tolerance of 1.
    EXPECT_NEAR(items[4]["outlines"][0]["area"].get<double>(), 140000.0 * 80000, 1.0);
    EXPECT_NEAR(items[4]["outlines"][1]["area"].get<double>(), 120000.0 * 60000, 1.0);
}

TEST(FenmarchClearanceCommands, TrackOutlinesPerSegment) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kBoard);
    const Parsed r = RunJson({"fenmarch", "track-outline", folder / "board.json"});
    ASSERT_EQ(r.code, kDone) << r.err;
    const auto& track = r.out["items"][0];
    EXPECT_EQ(track["id"], "track:0");
    // Three points make two segments, first the straight one and then the arc, each with an
    // outline of its own.
    ASSERT_EQ(track["outlines"].size(), 2u);
    // h is half the width of 25000. Each segment ends in two half circles, which together add one
    // full circle of radius h.
    const double h = 12500, cap = std::numbers::pi * h * h;
    EXPECT_NEAR(track["outlines"][0]["area"].get<double>(), 2 * h * 200000 + cap, 50.0);
    // The sweep of 9000000 is a quarter turn, from (200000, 0) to (300000, 100000), so the arc is
    // about 157080 long. A band of even width along an arc has the area of width times centre
    // line, as the outer side gains what the inner side loses.
    const double arc = 100000 * std::numbers::pi / 2; // quarter of radius 100000
    EXPECT_NEAR(track["outlines"][1]["area"].get<double>(), 2 * h * arc + cap, 200.0);
}

TEST(FenmarchClearanceCommands, ThermalGapsOfTheZonesPads) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", kBoard);
    const Parsed r = RunJson({"fenmarch", "thermal-gaps", folder / "board.json", "--gap", "20000", "--spoke", "10000",
                          "--count", "4", "--angle", "4500000"});
    ASSERT_EQ(r.code, kDone) << r.err;
    const auto& items = r.out["items"];
    // Only the GND pad that stands on the bottom layer.
    ASSERT_EQ(items.size(), 1u);
    // The other two pads drop out for different reasons: J1's pad 2 is on the net SIG, and U1's
    // pad is on GND but stands on Top.
    EXPECT_EQ(items[0]["id"], "pad:0");
    EXPECT_EQ(items[0]["layer"], "Bottom");
    // Four spokes cut the ring around the pad into four separate gaps.
    ASSERT_EQ(items[0]["outlines"].size(), 4u);
    // The gap of 20000 around radius 50000 gives a ring out to 70000, about 7.54e9 in area.
    const double ring = std::numbers::pi * (70000.0 * 70000 - 50000.0 * 50000);
    double sum = 0;
    for (const auto& gap : items[0]["outlines"]) sum += gap["area"].get<double>();
    // Each spoke takes about 10000 x 20000 from the ring, 8e8 for all four. The ends of a spoke
    // follow the circles and are not straight, so the rectangle is an approximation and 1 % is
    // allowed.
    EXPECT_NEAR(sum, ring - 4 * 10000.0 * 20000, ring * 0.01);
}

// A KiCad demo board with custom, rounded, oblong and trapezoid pads and a
// ground zone (see data/README.md).
TEST(FenmarchClearanceCommands, EveryPadTrackAndReliefOfARealBoard) {
    const std::string board = std::string(TEST_DATA_DIR) + "/custom_pads_test.json";
    // The board is also read directly, so that the expected counts come from the file and need no
    // change when the board does.
    const nlohmann::json design = nlohmann::json::parse(std::ifstream(board));
    const Parsed pads = RunJson({"fenmarch", "pad-outline", board});
    ASSERT_EQ(pads.code, kDone) << pads.err;
    // A pad gives one item per layer, all with the same id. The set folds them together, so its
    // size tells whether every pad turned up at least once.
    std::set<std::string> seen;
    for (const auto& item : pads.out["items"]) {
        seen.insert(item["id"].get<std::string>());
        ASSERT_EQ(item["outlines"].size(), 2u);
        // Without growth the outline the pad shows is its own outline.
        EXPECT_NEAR(item["outlines"][0]["area"].get<double>(), item["outlines"][1]["area"].get<double>(),
                    item["outlines"][1]["area"].get<double>() * 1e-3)
            << item["id"];
        EXPECT_GT(item["outlines"][1]["area"].get<double>(), 0.0) << item["id"];
    }
    EXPECT_EQ(seen.size(), design["pads"].size());

    const Parsed tracks = RunJson({"fenmarch", "track-outline", board});
    ASSERT_EQ(tracks.code, kDone) << tracks.err;
    // There is one item per track in the order of the file; the loop relies on this when it uses i
    // for both lists.
    ASSERT_EQ(tracks.out["items"].size(), design["tracks"].size());
    for (std::size_t i = 0; i < design["tracks"].size(); ++i) {
        const auto& t = design["tracks"][i];
        const double h = t["width"].get<double>() / 2;
        // Only the first segment of each track is checked, against the first outline.
        const auto& a = t["points"][0];
        const auto& b = t["points"][1];
        const double chord = std::hypot(b[0].get<double>() - a[0].get<double>(), b[1].get<double>() - a[1].get<double>());
        // At least the band of the chord (arcs are longer).
        EXPECT_GE(tracks.out["items"][i]["outlines"][0]["area"].get<double>(),
                  (2 * h * chord + std::numbers::pi * h * h) * 0.999)
            << i;
    }

    const Parsed gaps = RunJson({"fenmarch", "thermal-gaps", board, "--gap", "50000", "--spoke", "30000", "--count",
                                 "4", "--angle", "0", "--follow"});
    ASSERT_EQ(gaps.code, kDone) << gaps.err;
    // Without this check an empty list would pass the loop below unnoticed.
    ASSERT_FALSE(gaps.out["items"].empty());
    for (const auto& item : gaps.out["items"]) EXPECT_EQ(item["outlines"].size(), 4u) << item["id"];
}

TEST(FenmarchClearanceCommands, BadFilesAndCommandLines) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "broken.json", "{\"layers\": [{\"name\": \"Top\"}],\n \"tracks\": 5}");
    const Parsed broken = RunJson({"fenmarch", "track-outline", folder / "broken.json"});
    EXPECT_EQ(broken.code, kBadInput);
    EXPECT_NE(broken.err.find("broken.json:2: \"tracks\" must be a list"), std::string::npos) << broken.err;
    ScratchFolder::WriteFile(folder / "board.json", kBoard);
    // The board file is valid, so each refusal comes from the arguments: no file, a growth that is
    // no number, a count of zero, and a missing --angle.
    const std::vector<std::vector<std::string>> usages = {
        {"fenmarch", "pad-outline"},
        {"fenmarch", "pad-outline", folder / "board.json", "--grow", "x"},
        {"fenmarch", "thermal-gaps", folder / "board.json", "--gap", "20000", "--spoke", "10000", "--count", "0",
         "--angle", "0"},
        {"fenmarch", "thermal-gaps", folder / "board.json", "--gap", "20000", "--spoke", "10000", "--count", "4"},
    };
    for (const auto& args : usages) EXPECT_EQ(RunTool(args).code, kBadInput);
}

} // namespace
} // namespace marrowick::hosttool
