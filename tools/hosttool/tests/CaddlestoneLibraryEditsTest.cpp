// hosttool caddlestone copy and edit on fixture libraries.

#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

using EditsJson = nlohmann::ordered_json;

// The libraries here are JSON texts stored straight under the library extensions, with no "library
// make" run before. Each test has its own copies, so a copy command may change target.plb freely.
class CaddlestoneLibraryEdits : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_folder / "libs");
        // A and B share the group G, which the edit test relies on. R1 stands in both libraries,
        // as version 4 here and version 1 in the target, so it is the one name that clashes at
        // first.
        Write("libs/source.plb", R"({"kind": "parts", "items": [
            {"name": "A", "group": "G", "gates": [{"symbol": "NAND"}]},
            {"name": "B", "group": "G", "gates": [{"symbol": "NAND"}]},
            {"name": "R1", "version": 4}]})");
        Write("libs/target.plb", R"({"kind": "parts", "items": [{"name": "R1", "version": 1}]})");
        Write("libs/fp.psl", R"({"kind": "pcb-symbols", "items": [{"name": "ABC/D", "version": 2, "pads": ["1", "2"]}]})");
    }
    // Each extension that SetUp uses is mapped to its library class here; a fixture of another
    // class needs its own pair.
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini", "--extension", "Parts=.plb", "--extension",
                                   "PcbFootprints=.psl"});
        return RunTool(args);
    }
    void Write(const std::string& name, const std::string& text) { ScratchFolder::WriteFile(m_folder / name, text); }
    ScratchFolder m_folder;
};

TEST_F(CaddlestoneLibraryEdits, CopyAnswersInOrderAndPrintsWhatWasWrittenAndSkipped) {
    const std::string source = m_folder / "libs/source.plb", target = m_folder / "libs/target.plb";
    // A and B are new to the target and are written unasked. R1 is there already, so the single
    // question is about R1, and "no" skips it.
    ToolRun run = Tool({"caddlestone", "copy", "parts", source, "--to", target, "--answers", "no"});
    ASSERT_EQ(run.code, 0) << run.err;
    EditsJson result = EditsJson::parse(run.out);
    EXPECT_EQ(result["written"], EditsJson::array({"A", "B"}));
    EXPECT_EQ(result["skipped"], EditsJson::array({"R1"}));
    EXPECT_EQ(result["questions"].size(), 1u);

    // The first copy left A and B in the target, so now all three names clash. Still one question
    // is counted, as the first answer settles the other two.
    run = Tool({"caddlestone", "copy", "parts", source, "--to", target, "--answers", "yes-all"});
    result = EditsJson::parse(run.out);
    EXPECT_EQ(result["written"], EditsJson::array({"A", "B", "R1"}));
    EXPECT_EQ(result["questions"].size(), 1u) << "yes to all holds for the rest";

    EXPECT_NE(Tool({"caddlestone", "copy", "parts", source, "--to", target, "--answers", "maybe"}).code, 0);
    run = Tool({"caddlestone", "copy", "parts", source, "--to", m_folder / "libs/none.plb"});
    EXPECT_NE(run.code, 0);
    // A failed copy still prints its JSON, so the message is read from the output and not from the
    // error text.
    EXPECT_EQ(EditsJson::parse(run.out)["messages"].size(), 1u);
}

TEST_F(CaddlestoneLibraryEdits, EditOpensTheEditorHeadlessAndPrintsItsDesign) {
    // Edit takes a bare name and finds the library through the stored folders, unlike copy, which
    // is given the files.
    ASSERT_EQ(Tool({"caddlestone", "folders", "add", "Libraries", m_folder / "libs"}).code, 0);
    ToolRun run = Tool({"caddlestone", "edit", "symbol", "ABC/D"});
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    EditsJson result = EditsJson::parse(run.out);
    // The slash of the symbol's name cannot stand in a file name and becomes an underscore.
    EXPECT_EQ(result["design"]["defaultFileName"], "ABC_D");
    EXPECT_EQ(result["design"]["library"], m_folder / "libs/fp.psl");
    EXPECT_EQ(result["host"].size(), 2u);
    EXPECT_TRUE(result["messages"].empty());

    // The lower-case "b" finds part B, and the design takes in the whole group G, so A comes
    // along.
    run = Tool({"caddlestone", "edit", "part", "b"});
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    EXPECT_EQ(EditsJson::parse(run.out)["design"]["parts"], EditsJson::array({"A", "B"}));

    run = Tool({"caddlestone", "edit", "part", "NOPE"});
    EXPECT_NE(run.code, 0);
    EXPECT_EQ(EditsJson::parse(run.out)["messages"], EditsJson::array({"Part \"NOPE\" not found."}));
    EXPECT_NE(Tool({"caddlestone", "edit", "symbol", "X", "--class", "Parts"}).code, 0);
}

} // namespace
} // namespace marrowick::hosttool
