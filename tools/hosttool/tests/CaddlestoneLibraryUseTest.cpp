// hosttool caddlestone library and design on fixture libraries written by
// the tool itself.

#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace marrowick::hosttool {
namespace {

using OrderedJson = nlohmann::ordered_json;

// The round trip compares this text with a dump, and ordered_json also compares the order of keys,
// so the keys must stand in the order the dump prints them. "kind" must stay on the second line,
// as a refusal below expects ":2:".
constexpr const char* kParts = R"({
  "kind": "parts",
  "attributeNames": [{"name": "Value", "flags": 0}],
  "items": [
    {"name": "RES", "nameStem": "R", "version": 2, "pins": 2, "defaultFootprint": "0805",
     "attributes": {"Value": "10k"}, "gates": [{"symbol": "RESISTOR"}],
     "assocParts": [{"name": "GLUE", "quantity": 2, "minQuantity": 0}]},
    {"name": "GLUE", "version": 0, "pcbOnly": true}
  ]
})";

// The libraries are not made in SetUp: tests that check refusals run without them, and the others
// call MakeLibraries first.
class CaddlestoneLibraryUse : public ::testing::Test {
protected:
    // All three extensions are given on each run, since the design script looks up parts,
    // footprints and document symbols through the same settings.
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini", "--extension", "Parts=.plb", "--extension",
                                   "PcbFootprints=.psl", "--extension", "ScmDocSymbols=.sdl"});
        return RunTool(args);
    }
    // The path is returned so that a file can be written right inside an argument list.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // One library of each kind is made before the folder is stored. RES names 0805 as its default
    // footprint, so f.psl must hold a symbol of that name for the design script.
    void MakeLibraries() {
        std::filesystem::create_directories(m_folder / "libs");
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "parts", m_folder / "libs/p.plb", Write("p.json", kParts)}).code, 0);
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "pcb-symbols", m_folder / "libs/f.psl",
                        Write("f.json", R"({"kind": "pcb-symbols", "items": [{"name": "0805", "version": 1,
                                            "pads": ["1", "2"]}]})")})
                      .code,
                  0);
        ASSERT_EQ(Tool({"caddlestone", "library", "make", "scm-doc-symbols", m_folder / "libs/d.sdl",
                        Write("d.json", R"({"kind": "scm-doc-symbols", "items": [{"name": "A4", "type": 3}]})")})
                      .code,
                  0);
        ASSERT_EQ(Tool({"caddlestone", "folders", "add", "Libraries", m_folder / "libs"}).code, 0);
    }
    // The design command prints one JSON value per line. getline gives no extra entry after the
    // last line break, so the count of values equals the count of printed lines; an empty line in
    // between would make parse throw.
    static std::vector<OrderedJson> Lines(const std::string& out) {
        std::vector<OrderedJson> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(OrderedJson::parse(line));
        return lines;
    }
    ScratchFolder m_folder;
};

TEST_F(CaddlestoneLibraryUse, MakeAndDumpRoundTrip) {
    MakeLibraries();
    ToolRun dump = Tool({"caddlestone", "library", "dump", m_folder / "libs/p.plb"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    // Both sides are parsed first, so spaces and line breaks do not count, but values and key
    // order do.
    EXPECT_EQ(OrderedJson::parse(dump.out), OrderedJson::parse(kParts));
}

TEST_F(CaddlestoneLibraryUse, MakeRefusesWhatIsNotALibraryOfTheKind) {
    struct Case {
        const char* name;
        std::string kind;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"other kind", "pcb-symbols", kParts, ":2: the fixture is a library of parts, not pcb-symbols"},
        {"unknown kind", "tools", kParts, "no library kind named tools"},
        {"fault in an item", "parts", "{\"kind\": \"parts\",\n\"items\": [{\"name\": 5}]}", ":2: \"name\" must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = Tool({"caddlestone", "library", "make", c.kind, m_folder / "out.plb", Write("in.json", c.text)});
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // A refused make must leave no library behind. The cases share the name out.plb, so a file
        // left by one would also fail the next.
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.plb"));
    }
}

TEST_F(CaddlestoneLibraryUse, ADesignScriptOnABoard) {
    MakeLibraries();
    // The steps work on one design in order, so later ones see what earlier ones did. R5-R7 adds
    // three components with one step, and R1 must exist before it can be deleted.
    const std::string script = Write("script.json", R"([
        {"op": "find-part-name", "name": "res"},
        {"op": "add-component", "part": "RES"},
        {"op": "add-component", "name": "R5-R7", "part": "RES"},
        {"op": "find-symbol", "name": "0805", "kind": "PcbFootprints"},
        {"op": "get-part", "name": "NOPE"},
        {"op": "delete-component", "name": "R1"},
        {"op": "add-symbol-instance", "name": "A4", "kind": "ScmDocSymbols"},
        {"op": "check-versions", "part": "RES", "footprint": "0805"},
        {"op": "dump"}])");
    ToolRun run = Tool({"caddlestone", "design", script});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<OrderedJson> steps = Lines(run.out);
    // Nine steps give nine lines, so the index of a line is the position of its step in the
    // script.
    ASSERT_EQ(steps.size(), 9u);
    // The script asks for "res", so the part RES is found whatever the case.
    EXPECT_EQ(steps[0]["result"], true);
    // No name was given: the stem R of the part and the first free number make R1.
    EXPECT_EQ(steps[1]["component"], "R1");
    EXPECT_EQ(steps[3]["libraryFile"], m_folder / "libs/f.psl");
    // A part that is not found does not stop the script. The step reports false with its error,
    // the exit code stays 0 and the next steps run.
    EXPECT_EQ(steps[4]["result"], false);
    EXPECT_EQ(steps[4]["lastError"], "Part \"NOPE\" not found.");
    EXPECT_EQ(steps[6]["result"], true);
    EXPECT_EQ(steps[7]["result"], false);
    const OrderedJson& dump = steps[8]["result"];
    // R1 is gone by now, so the first component is one of R5-R7; its symbol came from the part's
    // default footprint.
    EXPECT_EQ(dump["components"][0]["symbols"], OrderedJson::array({"0805"}));
    EXPECT_EQ(dump["assocParts"], OrderedJson::parse(R"([{"name": "GLUE", "quantity": 6, "minQuantity": 6}])"))
        << "three names of the range, two each; R1's two taken away again";
    EXPECT_EQ(dump["docSymbols"], OrderedJson::array({"A4"}));
}

TEST_F(CaddlestoneLibraryUse, ScriptFaultsNameFileAndLine) {
    const std::string script = Write("bad.json", "[{\"op\": \"get-part\"},\n {\"op\": \"fly\"}]");
    ToolRun run = Tool({"caddlestone", "design", "--design", "scm", script});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(script + ":1: the step needs \"name\""), std::string::npos) << run.err;
    ToolRun unknown = Tool({"caddlestone", "design", Write("bad2.json", "[\n{\"op\": \"fly\"}]")});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find(":2: no operation named fly"), std::string::npos) << unknown.err;
    EXPECT_EQ(Tool({"caddlestone", "design", "--design", "panel", script}).code, 2);
}

} // namespace
} // namespace marrowick::hosttool
