/*
 * Runs the caddlestone commands of the tool in-process and checks exit codes, JSON on standard
 * output and messages on standard error. Each test has its own scratch folder with a settings
 * file, and that file is what carries state from one Tool call to the next, so the order of calls
 * within a test matters. The first tests cover folders, lists and defaults; the later ones read,
 * write and look up package definitions from stored test data and from small files written on the
 * spot.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so no test sees the folders, settings or cache of
// another.
class CaddlestoneCommands : public ::testing::Test {
protected:
    // The outline trace of package files stays in the scratch folder.
    void SetUp() override { ::setenv("XDG_CACHE_HOME", (m_folder / "cache").c_str(), 1); }
    // The environment belongs to the whole process, so the variable is removed again before the
    // next test.
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }
    // The settings option goes in front of the command words. Leaving it out would make a test
    // depend on settings outside its scratch folder.
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini"});
        return RunTool(args);
    }
    // The files can be empty because the list commands under test go by name and extension.
    std::string Touch(const std::string& relative) {
        std::string path = m_folder / relative;
        ScratchFolder::WriteFile(path, "");
        return path;
    }
    ScratchFolder m_folder;
};

// Follows one settings file through adding, disabling and enabling, so each step builds on those
// before it.
TEST_F(CaddlestoneCommands, ListsOfARealFolderTree) {
    std::string libs = m_folder / "libs";
    std::string models = m_folder / "models";
    Touch("libs/b.psl");
    // The upper-case extension checks that .psl is matched without regard to case; part.plb below
    // must stay out of the list.
    Touch("libs/A.PSL");
    std::string off = Touch("libs/off.psl");
    Touch("libs/part.plb");
    Touch("models/r.stp");
    Touch("models/c.STEP");

    // A folder that does not exist is added all the same: the command succeeds and only warns.
    ToolRun added = Tool({"caddlestone", "folders", "add", "PcbFootprints", libs, m_folder / "missing"});
    ASSERT_EQ(added.code, kDone) << added.err;
    EXPECT_NE(added.err.find("missing: warning: no such folder"), std::string::npos);
    ASSERT_EQ(Tool({"caddlestone", "folders", "add", "STEPModels", models}).code, kDone);
    ToolRun disabled = Tool({"caddlestone", "disable", off});
    ASSERT_EQ(disabled.code, kDone);
    EXPECT_EQ(Json::parse(disabled.out), Json::parse(R"({"files": [{"path": ")" + off + R"(", "enabled": false}]})"));

    ToolRun lists = Tool({"--extension", "PcbFootprints=.psl", "caddlestone", "lists", "PcbFootprints", "STEPModels"});
    ASSERT_EQ(lists.code, kDone) << lists.err;
    // off.psl is absent because it was disabled, while the missing folder is still listed as
    // enabled and simply adds no files.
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
    // The three .psl files, now that off.psl is enabled again. This call gives no --extension, yet
    // part.plb is still left out.
    EXPECT_EQ(after["PcbFootprints"]["files"].size(), 3u);
    EXPECT_EQ(after["STEPModels"]["folders"][0]["enabled"], false);
    // Disabling a folder keeps its entry but takes its files out of the list.
    EXPECT_TRUE(after["STEPModels"]["files"].empty());

    // Every list without keys.
    Json all = Json::parse(Tool({"caddlestone", "lists"}).out)["lists"];
    EXPECT_EQ(all.size(), 15u);
    EXPECT_TRUE(all["Directories"]["files"].empty());
}

TEST_F(CaddlestoneCommands, DefaultsAndPreferences) {
    // Nothing has been stored before this call, so the result shows what the tool reports for a
    // fresh settings file.
    ToolRun run = Tool({"caddlestone", "defaults"});
    ASSERT_EQ(run.code, kDone) << run.err;
    Json result = Json::parse(run.out);
    EXPECT_EQ(result["preferences"], Json::parse(R"({"closeOnEdit": true, "floatingManager": false})"));
    EXPECT_EQ(result["defaults"]["libraries"]["Parts"], "");
    EXPECT_EQ(result["defaults"]["stepModel"], "");
}

TEST_F(CaddlestoneCommands, CommandLinesItDoesNotTake) {
    // Covers missing words, unknown names at each level, an extra argument, an --extension value
    // without "=" and an unknown global option.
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
        // A refused command line must leave standard output empty, so that a caller reading JSON
        // never gets half an answer; the reason goes to standard error.
        EXPECT_TRUE(run.out.empty()) << args[1];
        EXPECT_FALSE(run.err.empty());
    }
    // Here --settings is the last word and has no value. The valid one that Tool puts in front
    // does not rescue the command.
    ToolRun last = Tool({"caddlestone", "lists", "--settings"});
    EXPECT_EQ(last.code, kBadInput);
}

} // namespace
} // namespace marrowick::hosttool

namespace marrowick::hosttool {
namespace {

// CADDLESTONE_TEST_DATA comes from the build and names the folder with the stored package files.
const std::string kPackages = std::string(CADDLESTONE_TEST_DATA) + "/every_keyword.pkg";

TEST_F(CaddlestoneCommands, PackagesReadWriteAndLookUp) {
    ToolRun read = Tool({"caddlestone", "packages", "read", kPackages});
    ASSERT_EQ(read.code, kDone) << read.err;
    Json result = Json::parse(read.out);
    EXPECT_EQ(result["ok"], true);
    EXPECT_EQ(result["default"]["name"], "*");
    // The default definition "*" has its own entry and is not counted among these three.
    ASSERT_EQ(result["definitions"].size(), 3u);
    const Json& soic = result["definitions"][1];
    EXPECT_EQ(soic["name"], "SOIC*");
    // "A,B" is a single alias, so a comma inside a name must survive reading.
    EXPECT_EQ(soic["aliases"], Json::parse(R"(["SO*", "A,B"])"));
    EXPECT_EQ(soic["maxHeight"], 175000);
    EXPECT_EQ(soic["stripePin1"], false);
    EXPECT_EQ(soic["topColour"], Json::parse("[255, 215, 0]"));
    const Json& user = result["definitions"][2];
    // Of the eleven primitives, the first has plain numbers and a null shape, and the last, at
    // index 10, carries a shape with one segment.
    ASSERT_EQ(user["primitives"].size(), 11u);
    EXPECT_EQ(user["primitives"][0]["numbers"][5], 120000);
    EXPECT_TRUE(user["primitives"][0]["shape"].is_null());
    EXPECT_EQ(user["primitives"][10]["shape"]["segments"].size(), 1u);

    std::string out = m_folder / "out.pkg";
    ToolRun written = Tool({"caddlestone", "packages", "write", out, kPackages});
    ASSERT_EQ(written.code, kDone) << written.err;
    // Compared with a separate expected file rather than the input, which pins the writer's exact
    // output, line ends included.
    EXPECT_EQ(ScratchFolder::ReadFile(out),
              ScratchFolder::ReadFile(std::string(CADDLESTONE_TEST_DATA) + "/every_keyword_written.pkg"));

    // The lower-case name has to find a definition other than the default, and the result carries
    // the footprint name that was asked for.
    ToolRun bound = Tool({"caddlestone", "packages", "lookup", "--library", kPackages, "--footprint", "soic8",
                          "--component", "U3", "--height", "2mm"});
    ASSERT_EQ(bound.code, kDone) << bound.err;
    Json lookup = Json::parse(bound.out);
    EXPECT_EQ(lookup["fromDefault"], false);
    EXPECT_EQ(lookup["definition"]["height"], 190000);
    EXPECT_EQ(lookup["definition"]["footprintName"], "soic8");
    Json fallback = Json::parse(
        Tool({"caddlestone", "packages", "lookup", "--library", kPackages, "--footprint", "X", "--component", "U1"}).out);
    // A footprint that matches no definition is not an error: the default is returned and marked
    // as such.
    EXPECT_EQ(fallback["fromDefault"], true);
}

TEST_F(CaddlestoneCommands, PackageNamesOfTheWindowsWorldComeOutAsUtf8) {
    std::string file = m_folder / "names.pkg";
    // Byte E9 is é in the Windows Western code page but is not valid UTF-8 alone. The escape ends
    // before the r, which is not a hex digit.
    ScratchFolder::WriteFile(file, "NAME=W\xE9rk\r\n");
    ToolRun read = Tool({"caddlestone", "packages", "read", file});
    ASSERT_EQ(read.code, kDone) << read.err;
    EXPECT_EQ(Json::parse(read.out)["definitions"][0]["name"], "W\u00e9rk");
}

TEST_F(CaddlestoneCommands, PackageFilesWithBadLines) {
    std::string bad = m_folder / "bad.pkg";
    ScratchFolder::WriteFile(bad, "NAME=A\r\nHEIGHT\r\n");
    ToolRun read = Tool({"caddlestone", "packages", "read", bad});
    EXPECT_EQ(read.code, kFailed);
    // The JSON is still printed on failure, and the message names the file without its folder.
    // Standard error repeats it.
    EXPECT_EQ(Json::parse(read.out)["messages"], Json::parse(R"(["File bad.pkg Line 2 : no '=' on line"])"));
    EXPECT_NE(read.err.find("File bad.pkg Line 2"), std::string::npos);
    // Nothing is written from a library read in part.
    EXPECT_EQ(Tool({"caddlestone", "packages", "write", m_folder / "out.pkg", bad}).code, kFailed);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out.pkg"));
    // Each case lacks an argument, has a height that is no number, or names an unknown action.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"caddlestone", "packages", "read"},
             {"caddlestone", "packages", "write", "x"},
             {"caddlestone", "packages", "lookup", "--library", kPackages, "--footprint", "X"},
             {"caddlestone", "packages", "lookup", "--library", kPackages, "--footprint", "X", "--component", "U",
              "--height", "tall"},
             {"caddlestone", "packages", "sort", "x"}})
        EXPECT_EQ(Tool(args).code, kBadInput) << args[2];
}

} // namespace
} // namespace marrowick::hosttool
