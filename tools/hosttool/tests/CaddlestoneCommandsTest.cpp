#include "tools/hosttool/HostTool.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::hosttool {
namespace {

using Json = nlohmann::json;

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

class CaddlestoneCommands : public ::testing::Test {
protected:
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini"});
        std::ostringstream out, err;
        HostStreams streams{out, err};
        ToolRun run;
        run.code = RunHostTool(args, streams);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::string Touch(const std::string& relative) {
        std::string path = m_folder / relative;
        ScratchFolder::WriteFile(path, "");
        return path;
    }
    ScratchFolder m_folder;
};

TEST_F(CaddlestoneCommands, ListsOfARealFolderTree) {
    std::string libs = m_folder / "libs";
    std::string models = m_folder / "models";
    Touch("libs/b.psl");
    Touch("libs/A.PSL");
    std::string off = Touch("libs/off.psl");
    Touch("libs/part.plb");
    Touch("models/r.stp");
    Touch("models/c.STEP");

    ToolRun added = Tool({"caddlestone", "folders", "add", "PcbFootprints", libs, m_folder / "missing"});
    ASSERT_EQ(added.code, kDone) << added.err;
    EXPECT_NE(added.err.find("missing: warning: no such folder"), std::string::npos);
    ASSERT_EQ(Tool({"caddlestone", "folders", "add", "STEPModels", models}).code, kDone);
    ToolRun disabled = Tool({"caddlestone", "disable", off});
    ASSERT_EQ(disabled.code, kDone);
    EXPECT_EQ(Json::parse(disabled.out), Json::parse(R"({"files": [{"path": ")" + off + R"(", "enabled": false}]})"));

    ToolRun lists = Tool({"--extension", "PcbFootprints=.psl", "caddlestone", "lists", "PcbFootprints", "STEPModels"});
    ASSERT_EQ(lists.code, kDone) << lists.err;
    Json expected = {
        {"lists",
         {{"PcbFootprints",
           {{"folders", {{{"path", libs}, {"enabled", true}}, {{"path", m_folder / "missing"}, {"enabled", true}}}},
            {"files", {libs + "/A.PSL", libs + "/b.psl"}}}},
          {"STEPModels",
           {{"folders", {{{"path", models}, {"enabled", true}}}},
            {"files", {models + "/c.STEP", models + "/r.stp"}}}}}}};
    EXPECT_EQ(Json::parse(lists.out), expected);

    ASSERT_EQ(Tool({"caddlestone", "enable", off}).code, kDone);
    ToolRun folder = Tool({"caddlestone", "disable-folder", "STEPModels", models});
    ASSERT_EQ(folder.code, kDone);
    EXPECT_EQ(Json::parse(folder.out)["folders"][0]["enabled"], false);
    Json after = Json::parse(Tool({"caddlestone", "lists", "PcbFootprints", "STEPModels"}).out)["lists"];
    EXPECT_EQ(after["PcbFootprints"]["files"].size(), 3u);
    EXPECT_EQ(after["STEPModels"]["folders"][0]["enabled"], false);
    EXPECT_TRUE(after["STEPModels"]["files"].empty());

    // Every list without keys.
    Json all = Json::parse(Tool({"caddlestone", "lists"}).out)["lists"];
    EXPECT_EQ(all.size(), 15u);
    EXPECT_TRUE(all["Directories"]["files"].empty());
}

TEST_F(CaddlestoneCommands, DefaultsAndPreferences) {
    ToolRun run = Tool({"caddlestone", "defaults"});
    ASSERT_EQ(run.code, kDone) << run.err;
    Json result = Json::parse(run.out);
    EXPECT_EQ(result["preferences"], Json::parse(R"({"closeOnEdit": true, "floatingManager": false})"));
    EXPECT_EQ(result["defaults"]["libraries"]["Parts"], "");
    EXPECT_EQ(result["defaults"]["stepModel"], "");
}

TEST_F(CaddlestoneCommands, CommandLinesItDoesNotTake) {
    const std::vector<std::vector<std::string>> cases = {
        {"caddlestone"},
        {"caddlestone", "nosuch"},
        {"caddlestone", "folders", "add", "PcbFootprints"},
        {"caddlestone", "folders", "remove", "PcbFootprints", "x"},
        {"caddlestone", "folders", "add", "NoSuchKind", "x"},
        {"caddlestone", "disable"},
        {"caddlestone", "disable-folder", "NoSuchType", "x"},
        {"caddlestone", "defaults", "extra"},
        {"caddlestone", "lists", "NoSuchList"},
        {"--extension", "NoSuchKey=.x", "caddlestone", "lists"},
        {"--extension", "Parts", "caddlestone", "lists"},
        {"--nosuch", "x", "caddlestone", "lists"},
    };
    for (const auto& args : cases) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.code, kBadInput) << args[1];
        EXPECT_TRUE(run.out.empty()) << args[1];
        EXPECT_FALSE(run.err.empty());
    }
    ToolRun last = Tool({"caddlestone", "lists", "--settings"});
    EXPECT_EQ(last.code, kBadInput);
}

} // namespace
} // namespace marrowick::hosttool
