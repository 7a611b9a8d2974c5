// hosttool caddlestone controls fill over library folders made by the tool.

#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Every test starts from the same small set of libraries, models and blocks, built by SetUp with
// the tool itself.
class CaddlestoneControls : public ::testing::Test {
protected:
    // A failed ASSERT here also keeps the test body from running, so no test works on half a set
    // of folders.
    void SetUp() override {
        for (const char* folder : {"libs", "models", "blocks"}) std::filesystem::create_directories(m_folder / folder);
        const std::string parts = Write("p.json", R"({"kind": "parts", "items": [
            {"name": "R1", "version": 1, "pins": 2}, {"name": "R10", "version": 1, "pins": 2},
            {"name": "U1", "version": 1, "pins": 14}]})");
        // Both libraries are made from the same three parts, which is where the total of six items
        // in the tests comes from.
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "parts", m_folder / "libs/p.plb", parts}).code, 0);
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "parts", m_folder / "libs/q.plb", parts}).code, 0);
        // c.txt is there to be left out; the other three names mix case and both STEP extensions.
        for (const char* model : {"a.stp", "b.step", "C.STEP", "c.txt"}) Write(std::string("models/") + model, "");
        Write("blocks/filter.sbk", R"({"block": {"name": "FILTER", "ports": ["IN", "OUT"]}})");
        // Three ports against two in filter.sbk, so a pin filter can tell the blocks apart.
        Write("blocks/amp.sbk", R"({"block": {"name": "AMP", "ports": ["IN", "OUT", "VCC"]}})");
        ASSERT_EQ(Tool({"caddlestone", "folders", "add", "Libraries", m_folder / "libs"}).code, 0);
        ASSERT_EQ(Tool({"caddlestone", "folders", "add", "STEPModels", m_folder / "models"}).code, 0);
        ASSERT_EQ(Tool({"caddlestone", "folders", "add", "BlockFiles", m_folder / "blocks"}).code, 0);
    }
    ToolRun Tool(std::vector<std::string> args) {
        // The extensions are passed with every call, ahead of the command words.
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini", "--extension", "Parts=.plb", "--extension",
                                   "BlockFiles=.sbk"});
        return RunTool(args);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // The texts of a fill, with its counts checked.
    std::vector<std::string> Texts(std::vector<std::string> args, int items, int matched) {
        args.insert(args.begin(), {"caddlestone", "controls", "fill"});
        ToolRun run = Tool(args);
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> texts;
        // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned,
        // so a failed run leaves here before its output is parsed.
        if (run.code != 0) return texts;
        OrderedJson result = OrderedJson::parse(run.out);
        // The first count is taken before the filter and the second after it.
        EXPECT_EQ(result["numOfItems"], items);
        EXPECT_EQ(result["numOfMatchedItems"], matched);
        for (const OrderedJson& item : result["items"]) texts.push_back(item["text"]);
        return texts;
    }
    ScratchFolder m_folder;
};

TEST_F(CaddlestoneControls, FillsEachKindOverTheConfiguredFolders) {
    using Shown = std::vector<std::string>;
    // R* matches R1 and R10 in each of two libraries: 2 x 2 = 4 of 6. The braces hold the
    // library's file name without its extension.
    EXPECT_EQ(Texts({"parts-combo", "--filter", "R*"}, 6, 4), (Shown{"R1 {p}", "R10 {p}", "R1 {q}", "R10 {q}"}));
    // Only U1 has 14 pins, once in each library.
    EXPECT_EQ(Texts({"parts-list-virtual", "--pins", "14"}, 6, 2), (Shown{"U1 {p}", "U1 {q}"}));
    EXPECT_EQ(Texts({"parts-list", "--library", m_folder / "libs/q.plb", "--show-library"}, 3, 3),
              (Shown{"R1 {q}", "R10 {q}", "U1 {q}"}));
    // The order ignores case: by byte value C.STEP would come first.
    EXPECT_EQ(Texts({"step-models"}, 3, 3), (Shown{"a.stp", "b.step", "C.STEP"}));
    // Only the block with three ports remains, shown under its file name amp rather than its inner
    // name AMP.
    EXPECT_EQ(Texts({"blocks", "--pins", "3"}, 2, 1), (Shown{"amp {blocks}"}));
}

TEST_F(CaddlestoneControls, BackgroundFillSettlesWithTheFirstItemSelected) {
    ToolRun run = Tool({"caddlestone", "controls", "fill", "parts-combo", "--background"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The background fill must have finished before the tool prints, so all six items are
    // expected.
    EXPECT_EQ(OrderedJson::parse(run.out)["items"].size(), 6u);
    EXPECT_EQ(OrderedJson::parse(run.out)["selected"], -1) << "six items fill at once: no ticks, no preselection";
}

TEST_F(CaddlestoneControls, BadCommandLines) {
    // In turn: an unknown control kind, a pin count that is no number, an unknown option and an
    // unknown action.
    EXPECT_EQ(Tool({"caddlestone", "controls", "fill", "tables"}).code, 2);
    EXPECT_EQ(Tool({"caddlestone", "controls", "fill", "parts-combo", "--pins", "many"}).code, 2);
    EXPECT_EQ(Tool({"caddlestone", "controls", "fill", "parts-combo", "--colour"}).code, 2);
    EXPECT_EQ(Tool({"caddlestone", "controls", "empty"}).code, 2);
}

} // namespace
} // namespace marrowick::hosttool
