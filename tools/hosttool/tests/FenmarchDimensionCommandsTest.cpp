/*
 * Runs the fenmarch dimension command and checks the dimensions it prints for JSON outlines.
 * RunDimensionCommand builds the command line, and its DimensionRun carries the exit code, the
 * parsed list and the error text to the checks. Linear kinds are measured on a stored data file
 * under several shifts, the radial kind on shapes written to a scratch folder. The last test
 * covers refused arguments, unreadable files and an input with nothing to measure.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace marrowick::hosttool {
namespace {

struct DimensionRun {
    int code = -1;
    nlohmann::json dimensions;
    std::string err;
};

// Empty output leaves dimensions as a null json, whose size() is 0, so a failed run can still be
// checked by its code and err. Output that is not JSON throws from parse.
DimensionRun RunDimensionCommand(const std::string& file, const std::string& kind, int dx, int dy) {
    const ToolRun run = RunTool({"fenmarch", "dimension", file, "--kind", kind, "--shift", std::to_string(dx),
                                 std::to_string(dy)});
    DimensionRun r{run.code, nlohmann::json(), run.err};
    if (!run.out.empty()) r.dimensions = nlohmann::json::parse(run.out)["dimensions"];
    return r;
}

// The const operator[] of nlohmann::json does not check for a missing key, so end and axis must
// exist in the dimension. Axis 0 is x, 1 is y.
long Coordinate(const nlohmann::json& dimension, const char* end, int axis) {
    return dimension[end][axis].get<long>();
}

TEST(FenmarchDimensionCommands, LinearDimensionsOnBoardOutlinesMeasureTheSameAfterAMove) {
    const std::string outlines = std::string(TEST_DATA_DIR) + "/board_outlines.json";
    struct Case {
        const char* kind;
        int axis;
        // The 0.15 mm line is 15000 units, so 1665000 is an outline of 1650000 plus half a line on
        // either side.
        long measures[2]; // StickHub, pic_programmer: extents plus the 0.15 mm line
    };
    const Case cases[] = {
        {"horizontal", 0, {1665000, 16017000}},
        {"vertical", 1, {4015000, 9921000}},
    };
    for (const Case& c : cases) {
        for (const auto& shift : {std::pair{0, 0}, std::pair{5000000, -2500000}, std::pair{-123457, 987654}}) {
            const DimensionRun r = RunDimensionCommand(outlines, c.kind, shift.first, shift.second);
            ASSERT_EQ(r.code, kDone) << r.err;
            ASSERT_EQ(r.dimensions.size(), 2u);
            for (std::size_t i = 0; i < 2; ++i) {
                const nlohmann::json& d = r.dimensions[i];
                EXPECT_EQ(d["kind"], c.kind);
                EXPECT_EQ(Coordinate(d, "end", c.axis) - Coordinate(d, "start", c.axis), c.measures[i])
                    << c.kind << " outline " << i << " shift " << shift.first;
            }
            // The rectangular board's left (bottom) edge lies outside the
            // outline by half the line, wherever it was moved.
            const int along = c.axis == 0 ? shift.first : shift.second;
            const long edge = c.axis == 0 ? 7366000 : -13970000;
            // Horizontal with a shift of 5000000: 7366000 - 7500 + 5000000 = 12358500.
            EXPECT_EQ(Coordinate(r.dimensions[1], "start", c.axis), edge - 7500 + along) << c.kind;
        }
    }
}

TEST(FenmarchDimensionCommands, RadialDimensionsOnCirclesAndHoles) {
    ScratchFolder folder;
    // Two points 200000 apart with two equal sweeps close a circle around their midpoint (500000,
    // 0), radius 100000; the shift then moves the centre to (501000, -2000).
    const nlohmann::json circle = {{"points", {{600000, 0}, {400000, 0}}}, {"sweeps", {18000000, 18000000}}};
    const nlohmann::json plate = {{"points", {{0, 0}, {1000000, 0}, {1000000, 500000}, {0, 500000}}},
                                  {"cutouts", {circle}}};
    // Unlike the linear measures, the radius leaves the line width out and stays 100000.
    const nlohmann::json disc = {{"points", {{2100000, 0}, {1900000, 0}}},
                                 {"sweeps", {18000000, 18000000}},
                                 {"width", 10000}};
    ScratchFolder::WriteFile(folder / "circles.json", nlohmann::json{{"outlines", {plate, disc}}}.dump());
    const DimensionRun r = RunDimensionCommand(folder / "circles.json", "radial", 1000, -2000);
    ASSERT_EQ(r.code, kDone) << r.err;
    const nlohmann::json expected = nlohmann::json::parse(
        R"([{"kind": "radial", "centre": [501000, -2000], "radius": 100000},
            {"kind": "radial", "centre": [2001000, -2000], "radius": 100000}])");
    // Array comparison also fixes the order: the plate's cutout first, then the disc. The plate's
    // straight edges give no radial dimension.
    EXPECT_EQ(r.dimensions, expected);
}

TEST(FenmarchDimensionCommands, RefusesBadCommandsAndFiles) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "bad.json", "{\"outlines\": [\n{\"points\": 5}]}");
    ScratchFolder::WriteFile(folder / "empty.json", "{\"outlines\": []}");
    // The file itself is valid here, so each refusal comes from the arguments, the last one from
    // the order of the options.
    const std::vector<std::vector<std::string>> usage = {
        {"fenmarch", "dimension", folder / "empty.json", "--kind", "diagonal", "--shift", "0", "0"},
        {"fenmarch", "dimension", folder / "empty.json", "--kind", "radial", "--shift", "0"},
        {"fenmarch", "dimension", folder / "empty.json", "--kind", "radial", "--shift", "x", "0"},
        {"fenmarch", "dimension", folder / "empty.json", "--shift", "0", "0", "--kind", "radial"},
    };
    for (const auto& args : usage) EXPECT_EQ(RunTool(args).code, kBadInput) << args[4];

    const DimensionRun bad = RunDimensionCommand(folder / "bad.json", "horizontal", 0, 0);
    EXPECT_EQ(bad.code, kBadInput);
    EXPECT_NE(bad.err.find("bad.json:2:"), std::string::npos) << bad.err;
    const DimensionRun missing = RunDimensionCommand(folder / "missing.json", "horizontal", 0, 0);
    EXPECT_EQ(missing.code, kBadInput);

    const DimensionRun none = RunDimensionCommand(folder / "empty.json", "vertical", 0, 0);
    ASSERT_EQ(none.code, kDone) << none.err;
    EXPECT_TRUE(none.dimensions.empty());
}

} // namespace
} // namespace marrowick::hosttool
