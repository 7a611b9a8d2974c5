/*
 * Runs the fenmarch outline commands (measure, flatten, merge, break-cutouts, grow and
 * selected-grow) on a generated board and checks areas, boxes, counts and point queries against
 * values worked out by hand. Board builds the JSON text, BoardWithNotch adds a negative outline to
 * it, and a test writes the text to its scratch folder before RunParsed runs the tool on it. The
 * expected values follow from the sizes in these two builders, so a change there moves the numbers
 * in nearly every test. The last two tests check that bad arguments and files give kBadInput, an
 * error text and no output.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>

namespace marrowick::hosttool {
namespace {

// out is null when nothing was printed; the refusal tests check for just that.
struct Result {
    int code = -1;
    nlohmann::json out;
    std::string err;
};

// Parsing is skipped for empty output, as parse would throw and hide the exit code and error text
// of a refused run.
Result RunParsed(const std::vector<std::string>& args) {
    const ToolRun run = RunTool(args);
    Result r{run.code, run.out.empty() ? nlohmann::json() : nlohmann::json::parse(run.out), run.err};
    return r;
}

// A board of 10 x 10 mm with a row of 36 round holes (two half arcs each)
// and a square island in one of them.
std::string Board() {
    // The holes form a grid of 6 x 6. Its last centre is (850000, 850000), so with radius 50000
    // every hole stays inside the board and none touches its neighbour at a distance of 150000.
    nlohmann::json cutouts = nlohmann::json::array();
    for (int i = 0; i < 36; ++i) {
        const int x = 100000 + (i % 6) * 150000, y = 100000 + (i / 6) * 150000;
        // The two points are the ends of a diameter, and each sweep of 18000000 is half a turn, so
        // two arcs close a circle of radius 50000.
        cutouts.push_back({{"points", {{x + 50000, y}, {x - 50000, y}}}, {"sweeps", {18000000, 18000000}}});
    }
    nlohmann::json board = {{"points", {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}}},
                            {"cutouts", cutouts}};
    // The island of 20000 x 20000 sits in the middle of hole 0, whose centre is (100000, 100000).
    // It does not touch the hole's edge, so it remains an outline of its own, with area 4e8.
    nlohmann::json island = {{"points", {{90000, 90000}, {110000, 90000}, {110000, 110000}, {90000, 110000}}}};
    return nlohmann::json{{"outlines", {board, island}}}.dump(1);
}

TEST(FenmarchCommands, MeasureGivesAreasBoxesAndPointQueries) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", Board());
    // The points are, in order, the centre of hole 0, a spot on the board near its corner, the
    // right edge of hole 0, and a spot 10 units left of the board.
    ScratchFolder::WriteFile(folder / "points.json", R"({"points": [[100000, 100000], [20000, 20000], [150000, 100000], [-10, 5]]})");
    const Result r = RunParsed({"fenmarch", "measure", folder / "board.json", "--points", folder / "points.json"});
    ASSERT_EQ(r.code, kDone) << r.err;
    const auto& board = r.out["outlines"][0];
    const double hole = std::numbers::pi * 50000.0 * 50000.0;
    // The area is net of the cutouts. The tolerance of 1 in about 7e11 holds only if arcs are
    // measured as arcs and not as polygons.
    EXPECT_NEAR(board["area"].get<double>(), 1e12 - 36 * hole, 1.0);
    EXPECT_EQ(board["box"], nlohmann::json({0, 0, 1000000, 1000000}));
    EXPECT_TRUE(board["anticlockwise"].get<bool>());
    ASSERT_EQ(board["cutouts"].size(), 36u);
    EXPECT_NEAR(board["cutouts"][0]["area"].get<double>(), hole, 0.01);
    EXPECT_EQ(board["cutouts"][0]["box"], nlohmann::json({50000, 50000, 150000, 150000}));
    const auto& points = r.out["points"];
    ASSERT_EQ(points.size(), 4u);
    // Each point has one entry per outline, first the board and then the island.
    EXPECT_EQ(points[0]["inside"], nlohmann::json({false, true})); // in a hole, on the island
    EXPECT_NEAR(points[0]["distance"][0].get<double>(), 50000.0, 1e-3);
    EXPECT_EQ(points[1]["inside"], nlohmann::json({true, false}));
    EXPECT_EQ(points[2]["inside"], nlohmann::json({true, false})); // on a hole's edge
    EXPECT_NEAR(points[2]["distance"][0].get<double>(), 0.0, 1e-3);
    EXPECT_EQ(points[3]["inside"], nlohmann::json({false, false}));
    // The distance is to the nearest edge and has no sign: it is 10 outside the board just as it
    // is 50000 inside the hole. Whether the point is inside must be read from "inside".
    EXPECT_NEAR(points[3]["distance"][0].get<double>(), 10.0, 1e-3);
}

TEST(FenmarchCommands, FlattenNestsLoopsByEvenOddOrByRecords) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", Board());
    // Both ways of nesting must give the same result for this board, so the checks are shared.
    for (const bool records : {false, true}) {
        std::vector<std::string> args = {"fenmarch", "flatten", folder / "board.json"};
        if (records) args.push_back("--records");
        const Result r = RunParsed(args);
        ASSERT_EQ(r.code, kDone) << r.err;
        const auto& outlines = r.out["outlines"];
        // The board with its 36 holes, and the island in the first hole.
        ASSERT_EQ(outlines.size(), 2u) << (records ? "records" : "even-odd");
        double total = 0;
        std::size_t holes = 0;
        for (const auto& o : outlines) {
            total += o["area"].get<double>();
            if (o.contains("cutouts")) holes += o["cutouts"].size();
            // Sweeps may be left out, but when given there must be one for each point.
            EXPECT_FALSE(o.contains("sweeps") && o["sweeps"].size() != o["points"].size());
        }
        EXPECT_EQ(holes, 36u);
        // The board less its holes, plus the island's 4e8.
        EXPECT_NEAR(total, 1e12 - 36 * std::numbers::pi * 2.5e9 + 4e8, 2.0);
    }
}

// The board with a notch cut from its corner by a negative outline.
std::string BoardWithNotch() {
    // The notch overlaps the board by 80000 x 40000 and reaches beyond it on two sides. It ends
    // 20000 to the right of the nearest hole and 10000 below it, so it cuts no hole and the
    // expected areas stay simple sums.
    nlohmann::json doc = nlohmann::json::parse(Board());
    doc["outlines"].push_back({{"points", {{920000, -50000}, {1100000, -50000}, {1100000, 40000}, {920000, 40000}}},
                               {"positive", false}});
    return doc.dump(1);
}

// Areas are added as printed, without a look at "positive", so a negative outline in the output
// counts as a plus here.
double TotalArea(const nlohmann::json& out) {
    double total = 0;
    for (const auto& o : out["outlines"]) total += o["area"].get<double>();
    return total;
}

TEST(FenmarchCommands, OutlineOperationsOnABoardWithManyHoles) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", BoardWithNotch());
    const double hole = std::numbers::pi * 2.5e9;
    // Only the part of the notch that lies on the board is lost, 3.2e9 of its 1.62e10.
    const double board = 1e12 - 36 * hole - 80000.0 * 40000.0;

    // The island lies in a hole: merged it stays an outline of its own.
    const Result merged = RunParsed({"fenmarch", "merge", folder / "board.json"});
    ASSERT_EQ(merged.code, kDone) << merged.err;
    // The notch is used up by the merge, which leaves the board and the island.
    EXPECT_EQ(merged.out["count"], 2);
    EXPECT_NEAR(TotalArea(merged.out), board + 4e8, 1e6);

    const Result keyholes = RunParsed({"fenmarch", "break-cutouts", folder / "board.json"});
    ASSERT_EQ(keyholes.code, kDone) << keyholes.err;
    // A cut-out may no longer be listed, but its area must still be missing from the sum below.
    for (const auto& o : keyholes.out["outlines"]) EXPECT_FALSE(o.contains("cutouts") && !o["cutouts"].empty());
    // The negative notch is an outline of its own here, broken as it is.
    EXPECT_NEAR(TotalArea(keyholes.out), 1e12 - 36 * hole + 4e8 + 180000.0 * 90000.0, 1e6);

    // Grown by 1000 units: each hole shrinks, the outline grows.
    const Result grown = RunParsed({"fenmarch", "grow", folder / "board.json", "1000"});
    ASSERT_EQ(grown.code, kDone) << grown.err;
    // Growing does not combine outlines: board, island and notch each come out on their own.
    EXPECT_EQ(grown.out["count"], 3);
    // Each side of 1e6 gains a strip 1000 wide, and the four rounded corners add up to one circle
    // of radius 1000. The holes go from radius 50000 to 49000.
    const double outer = 1e12 + 4 * 1e6 * 1000 + std::numbers::pi * 1e6;
    const double holes = 36 * std::numbers::pi * 49000.0 * 49000.0;
    EXPECT_NEAR(grown.out["outlines"][0]["area"].get<double>(), outer - holes, 1e6);

    const Result band = RunParsed({"fenmarch", "selected-grow", folder / "board.json", "0", "1", "500"});
    ASSERT_EQ(band.code, kDone) << band.err;
    EXPECT_EQ(band.out["count"], 1);
    // One side of the board, 1e6 long, becomes a band 500 wide to either side, with a half circle
    // of radius 500 at both ends.
    EXPECT_NEAR(TotalArea(band.out), 1e6 * 1000 + std::numbers::pi * 250000, 2000);
}

TEST(FenmarchCommands, OutlineOperationsRefuseBadArguments) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "board.json", Board());
    // The name appears in the failure text, as the loop goes on after a failed case.
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } const cases[] = {
        {"width not a number", {"fenmarch", "grow", folder / "board.json", "wide"}},
        {"unknown grow option", {"fenmarch", "grow", folder / "board.json", "10", "--fast"}},
        {"style without value", {"fenmarch", "grow", folder / "board.json", "10", "--style"}},
        {"merge of two files", {"fenmarch", "merge", folder / "board.json", folder / "board.json"}},
        {"segments past the end", {"fenmarch", "selected-grow", folder / "board.json", "3", "9", "10"}},
        {"missing file", {"fenmarch", "break", folder / "none.json"}},
    };
    for (const Case& c : cases) {
        const Result r = RunParsed(c.args);
        EXPECT_EQ(r.code, kBadInput) << c.name;
        EXPECT_FALSE(r.err.empty()) << c.name;
        EXPECT_TRUE(r.out.is_null()) << c.name;
    }
}

TEST(FenmarchCommands, FilesNotInTheFormAreRefusedWithTheirLine) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "bad.json", "{\"outlines\": [\n {\"points\": [[0, 0], [1, \"y\"]]}]}");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        // The last case also reads the faulty file but expects the usage text, so a wrong option
        // must be reported ahead of any fault in the file.
        std::string message;
    } const cases[] = {
        {"bad outline", {"fenmarch", "measure", folder / "bad.json"}, kBadInput, folder / "bad.json" + ":2: y must be an integer"},
        {"missing file", {"fenmarch", "flatten", folder / "none.json"}, kBadInput, folder / "none.json" + ": cannot open"},
        {"bad points file", {"fenmarch", "measure", folder / "bad.json", "--points", folder / "bad.json"}, kBadInput,
         folder / "bad.json" + ":2:"},
        {"unknown option", {"fenmarch", "flatten", folder / "bad.json", "--fast"}, kBadInput, "usage: hosttool fenmarch"},
    };
    for (const Case& c : cases) {
        const Result r = RunParsed(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        // A refused run prints nothing but its error, so a caller never gets half a result.
        EXPECT_TRUE(r.out.is_null()) << c.name;
    }
}

} // namespace
} // namespace marrowick::hosttool
