// hosttool caddlestone packages body: a body for a footprint design of each
// package family.

#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace marrowick::hosttool {
namespace {

using Json = nlohmann::json;

const std::string kFootprints = std::string(CADDLESTONE_TEST_DATA) + "/footprints/";

class CaddlestonePackageBody : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_CACHE_HOME", (m_folder / "cache").c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }
    ToolRun Body(const std::string& footprint, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--settings", m_folder / "settings.ini", "caddlestone", "packages", "body",
                                      "--library", kFootprints + "families.pkg", "--footprint",
                                      kFootprints + footprint + ".json"};
        args.insert(args.end(), more.begin(), more.end());
        return RunTool(args);
    }
    ScratchFolder m_folder;
};

TEST_F(CaddlestonePackageBody, EveryFamilyGetsABody) {
    struct Case {
        const char* footprint;
        int style;
        std::size_t primitives;
    };
    const Case cases[] = {
        {"dip8", 1, 4 + 8 * 2},      // notch pieces, dot, body; a DIL pin of two boxes per pad
        {"sw8", 10, 14 + 8 * 2},     // window, frame, 4 levers and dividers, body; pins
        {"disp8", 11, 4 + 7 + 8},    // notch, dot, 7 segments, body; wire pins
        {"so8", 1, 4 + 8 * 3},       // gull wings of three boxes
        {"qfp8", 3, 1 + 8 * 3},      // the outline and J leads
        {"bga4", 6, 1 + 4},          // box and balls
        {"c0805", 5, 3},             // body and end caps
        {"axial", 4, 1 + 4 + 2},     // body, bands of 4k7 with a gap, bent leads
        {"melf", 8, 3},              // body and caps
        {"can", 2, 7 + 2},           // body, stripe, top ring, bottom, rim, inner wall and floor; pins
        {"led5", 9, 3 + 2},          // cylinder, dome, bottom; pins
        {"bead", 12, 1 + 2},         // ball and pins
        {"conn", 6, 5 + 2 + 1},      // open box, square pins, a post in the hole
        {"embedded", 7, 0},          // no library covers it: generated, no body without marked areas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.footprint);
        ToolRun run = Body(c.footprint, {"--component", "R1", "--attribute", "Value=4k7", "--attribute", "Tolerance=5"});
        ASSERT_EQ(run.code, kDone) << run.err;
        const Json result = Json::parse(run.out);
        EXPECT_EQ(result["ok"], true);
        const Json& def = result["definition"];
        EXPECT_EQ(def["style"], c.style);
        EXPECT_EQ(def["primitives"].size(), c.primitives);
        EXPECT_FALSE(def["footprintName"].get<std::string>().empty());
    }
}

TEST_F(CaddlestonePackageBody, AttributesAndTheBoardReachTheLibrary) {
    // A height attribute makes a bound copy of that overall height.
    ToolRun tall = Body("dip8", {"--component", "U1", "--attribute", "Height=5mm"});
    ASSERT_EQ(tall.code, kDone) << tall.err;
    EXPECT_EQ(Json::parse(tall.out)["definition"]["height"], 450000);
    // The package attribute names the definition whatever the footprint.
    ToolRun named = Body("so8", {"--component", "U2", "--attribute", "Package=BGA4"});
    ASSERT_EQ(named.code, kDone) << named.err;
    EXPECT_EQ(Json::parse(named.out)["definition"]["style"], 6);
    // A board the part covers to 95 %: the generated outline body is left out.
    ToolRun covering = RunTool({"--settings", m_folder / "settings.ini", "caddlestone", "packages", "body", "--footprint",
                                kFootprints + "conn.json", "--component", "J1", "--board", "-200000,-200000,454000,200000"});
    ASSERT_EQ(covering.code, kDone) << covering.err;
    const Json result = Json::parse(covering.out);
    const Json& primitives = result["definition"]["primitives"];
    for (const Json& p : primitives) EXPECT_NE(p["type"], 9);
    EXPECT_EQ(primitives.size(), 2u + 1u); // wire pins and the hole's post
}

TEST_F(CaddlestonePackageBody, BadCommandLinesAndFiles) {
    const std::string bad = m_folder / "bad.json";
    ScratchFolder::WriteFile(bad, "{\"footprintDesign\": {\"name\": \"X\", \"pads\": [{\"name\": \"1\", \"at\": [0]}]}}\n");
    ToolRun refused = RunTool({"caddlestone", "packages", "body", "--footprint", bad, "--component", "U1"});
    EXPECT_EQ(refused.code, kBadInput);
    EXPECT_NE(refused.err.find("bad.json:1:"), std::string::npos) << refused.err;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"caddlestone", "packages", "body", "--component", "U1"},
             {"caddlestone", "packages", "body", "--footprint", bad},
             {"caddlestone", "packages", "body", "--footprint", bad, "--component", "U1", "--attribute", "=x"},
             {"caddlestone", "packages", "body", "--footprint", bad, "--component", "U1", "--board", "1,2,3"},
             {"caddlestone", "packages", "body", "--footprint", bad, "--component", "U1", "--board", "0,0,0,5"},
             {"caddlestone", "packages", "body", "--footprint", bad, "--component", "U1", "--colour", "red"},
         }) {
        SCOPED_TRACE(args.back());
        EXPECT_EQ(RunTool(args).code, kBadInput);
    }
}

} // namespace
} // namespace marrowick::hosttool
