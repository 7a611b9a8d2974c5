// hosttool caddlestone dialog over part libraries made by the tool.

#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

using DialogJson = nlohmann::ordered_json;

// A fresh ScratchFolder for each test holds the settings file, the library and the action files,
// so what one test stores does not reach the next.
class CaddlestoneDialogs : public ::testing::Test {
protected:
    // The tool makes p.plb from the JSON, then stores the folder in settings.ini, where the later
    // runs of the same test find it. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        std::filesystem::create_directories(m_folder / "libs");
        // In the raw string the \n of Note stays a JSON escape, so the attribute's value gets a
        // real line break once the file is parsed.
        const std::string parts = Write("p.json", R"({"kind": "parts",
            "attributeNames": [{"name": "Datasheet", "flags": 128}],
            "items": [
              {"name": "NUT", "version": 1, "pins": 0, "description": "M3 nut",
               "attributes": {"Datasheet": "https://example.com/nut", "Note": "first\nsecond"}},
              {"name": "U1", "version": 1, "pins": 14, "description": "Quad gate"}]})");
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "parts", m_folder / "libs/p.plb", parts}).code, 0);
        ASSERT_EQ(Tool({"caddlestone", "folders", "add", "Libraries", m_folder / "libs"}).code, 0);
    }
    // The shared options go in front of the command; args is taken by value, so the caller's list
    // stays as it was.
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini", "--extension", "Parts=.plb"});
        return RunTool(args);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // Each call overwrites actions.json and starts a new dialog, so no state passes from one call
    // to the next except through the settings. EXPECT is used because a fatal ASSERT needs a
    // function that returns void; a failed run gives a null value instead of a parse error.
    DialogJson Dialog(std::vector<std::string> args, const std::string& actions) {
        args.insert(args.begin(), {"caddlestone", "dialog"});
        args.insert(args.end(), {"--actions", Write("actions.json", actions)});
        ToolRun run = Tool(args);
        EXPECT_EQ(run.code, 0) << run.err;
        return run.code == 0 ? DialogJson::parse(run.out) : DialogJson();
    }
    ScratchFolder m_folder;
};

TEST_F(CaddlestoneDialogs, SelectPartPlaysTypingAndOk) {
    DialogJson result = Dialog({"select-part", "--allow-buddy"},
                               R"([{"toggle": 1106}, {"type": 1112, "text": "14"}, {"select": 1114, "line": 0},
                                   {"press": 1}])");
    EXPECT_EQ(result["list"], DialogJson::array({"U1 {p}"}));
    EXPECT_EQ(result["description"], "Quad gate");
    EXPECT_EQ(result["result"], "OK");
    EXPECT_EQ(result["partName"], "U1");
    EXPECT_EQ(result["buddy"], true);
    EXPECT_EQ(result["library"], "") << "all libraries";

    // With an empty name the same press does not close the dialog: the result stays "open" and a
    // message tells why.
    result = Dialog({"select-part"}, R"([{"type": 1115, "text": ""}, {"press": 1}])");
    EXPECT_EQ(result["result"], "open");
    EXPECT_EQ(result["messages"], DialogJson::array({"No Part Name specified"}));
}

TEST_F(CaddlestoneDialogs, EditAssocPartOpensAHyperlinkThroughTheHook) {
    const DialogJson result =
        Dialog({"edit-assoc-part", "--part", "NUT", "--minimum", "-1", "--quantity", "3"},
               R"([{"select": 1121, "text": "Datasheet=https://example.com/nut"}, {"press": 1000}, {"press": 1}])");
    // Of Note's two lines the list shows the first, with dots for the rest.
    EXPECT_EQ(result["attributes"], DialogJson::array({"Datasheet=https://example.com/nut", "Note=first..."}));
    // The hook gets the bare address, without the "Datasheet=" in front that the list line has.
    EXPECT_EQ(result["browser"], DialogJson::array({"https://example.com/nut"}));
    EXPECT_EQ(result["quantity"], 3);
    EXPECT_EQ(result["result"], "OK");
}

TEST_F(CaddlestoneDialogs, ChooseLibraryGivesTheFullNameAndRefusesBadActions) {
    const DialogJson result = Dialog({"choose-library"}, R"([{"press": 1}])");
    EXPECT_EQ(result["library"], m_folder / "libs/p.plb");
    EXPECT_EQ(Tool({"caddlestone", "dialog", "choose-library", "--actions", Write("bad.json", R"([{"press": 4711}])")})
                  .code,
              2);
    // The action list is valid but empty here, so the refusal comes from the dialog's name.
    EXPECT_EQ(Tool({"caddlestone", "dialog", "no-such", "--actions", Write("none.json", "[]")}).code, 2);
}

} // namespace
} // namespace marrowick::hosttool
