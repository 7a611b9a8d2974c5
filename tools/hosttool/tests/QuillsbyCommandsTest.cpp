/*
 * Drives the import commands of the host tool through RunTool and checks exit codes, the JSON on
 * the output and the messages on the error stream. RunTool works in this process, so a test can
 * look up the registration entry of the plug-in library and put its own netlist reader into the
 * table that the tool will use. RegisteredReader has to stay alive around the runs that need that
 * reader, and it gives the slot back when it goes. Input files are written to scratch folders or
 * come from the test data.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CTypedDocument.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace marrowick::hosttool {
namespace {

using Json = nlohmann::json;
using Factory = CImport* (*)(bool);

// A reader registered by the test in the plug-in that the tool loads: it
// takes files whose first line is "NETLIST", makes a component per
// "component NAME" line and stops with an error at "error".
class TestReader : public CSectionImport {
public:
    bool IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool) override {
        CImportReader* reader = CreateReader();
        // A refused file leaves by an exception, not by returning false. For a file that starts
        // with SOMETHING ELSE, the tool is expected to turn this into kDeclined.
        if (!reader->Open(path) || !reader->FirstLine() || reader->GetLine() != "NETLIST")
            CFileException::ThrowErrno(5, path);
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
        return true;
    }
    // The error path returns without touching m_Result, so the import is marked complete only when
    // the loop has run to the end of the file.
    void ReadImport() override {
        CImportReader* reader = GetReader();
        while (reader->NextLine()) {
            CString word;
            CString name;
            reader->Read(word);
            if (word == "error") {
                Error(21645, "GND");
                return;
            }
            if (word == "warn") Warning(21607, "U9");
            // Reading the name is part of the condition, so a component line on which Read finds
            // nothing adds no component.
            if (word == "component" && reader->Read(name)) AddComponent("", name, "");
        }
        m_Result = MerrowbyComplete;
    }
};

// Ignores the flag and returns a new reader on each call; nothing in this test keeps or deletes
// the pointer.
CImport* MakeTestReader(bool) {
    return new TestReader;
}

// Registers the test reader as the netlist reader (code 5) of the plug-in.
class RegisteredReader {
public:
    RegisteredReader() {
        // The tool loads the plug-in into this same process, and the test relies on both sharing
        // one reader table. A registration in a second copy of the library would not be seen by
        // the import commands.
        HINSTANCE library = LoadLibrary(HOSTTOOL_QUILLSBY_LIBRARY);
        // The entry is looked up by its mangled C++ name, which encodes the parameter types. If
        // the signature changes, so does the name; the lookup then gives null and Ok() is false.
        m_register = reinterpret_cast<Factory (*)(int, Factory)>(
            GetProcAddress(library, "_ZN12CReaderTable8RegisterEiPFP7CImportbE"));
        if (m_register) m_previous = m_register(5, &MakeTestReader);
    }
    // Puts the earlier factory back under code 5, also when an ASSERT leaves the test early, so
    // that later tests in this process don't get the test reader.
    ~RegisteredReader() {
        if (m_register) m_register(5, m_previous);
    }
    bool Ok() const { return m_register != nullptr; }

private:
    Factory (*m_register)(int, Factory) = nullptr;
    Factory m_previous = nullptr;
};

class ImportCommands : public ::testing::Test {
protected:
    // Writes to the same design.net on each call and replaces the earlier text. A test can compute
    // the path once and use it for the messages of several runs, but two inputs can't exist side
    // by side.
    std::string File(const std::string& text) {
        std::string path = m_folder / "design.net";
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    ScratchFolder m_folder;
};

TEST_F(ImportCommands, TheToolLoadsThePlugInByFileName) {
    ToolRun run = RunTool({"import", "readers"});
    ASSERT_EQ(run.code, kDone) << run.err;
    Json readers = Json::parse(run.out)["readers"];
    EXPECT_TRUE(readers.is_array());

    // The first run had to give just an array, whatever codes it held. From here to the end of the
    // test the reader is registered, and code 5 must be listed.
    RegisteredReader registered;
    ASSERT_TRUE(registered.Ok());
    run = RunTool({"import", "readers"});
    ASSERT_EQ(run.code, kDone) << run.err;
    Json withTest = Json::parse(run.out)["readers"];
    EXPECT_NE(std::find(withTest.begin(), withTest.end(), 5), withTest.end());
}

TEST_F(ImportCommands, OpenPcbAsciiBoardGivesLayersNetsAndCounts) {
    const std::string board = m_folder / "board.pcb";
    // LAYER1NEXT=32 and LAYER32PREV=1 link layer 1 straight to layer 32, which gives the two
    // copper layers expected below. NET=1 ties the via and the track to GND, while the fill has no
    // NET field and shows up in the counts as one copper.
    ScratchFolder::WriteFile(board,
                             "|RECORD=Board|LAYER1NAME=TopLayer|LAYER1NEXT=32|LAYER32NAME=BottomLayer|LAYER32PREV=1\n"
                             "|RECORD=Net|ID=1|NAME=GND\n"
                             "|RECORD=Via|NET=1|X=100mil|Y=0|DIAMETER=40mil|STARTLAYER=TOP|ENDLAYER=BOTTOM\n"
                             "|RECORD=Track|NET=1|LAYER=TOP|X1=0|Y1=0|X2=100mil|Y2=0|WIDTH=10mil\n"
                             "|RECORD=Fill|LAYER=TOP|X1=0|Y1=0|X2=10mil|Y2=10mil\n");
    ToolRun run = RunTool({"import", "open", board, "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    Json summary = Json::parse(run.out);
    EXPECT_EQ(summary["reader"], 1);
    std::vector<std::string> copper;
    // Collected in report order, so the comparison also checks that the top layer comes before the
    // bottom one.
    for (const Json& l : summary["layers"])
        if (l["copper"] == true) copper.push_back(l["name"]);
    EXPECT_EQ(copper, (std::vector<std::string>{"TopLayer", "BottomLayer"}));
    ASSERT_EQ(summary["nets"].size(), 1u);
    EXPECT_EQ(summary["nets"][0]["name"], "GND");
    EXPECT_EQ(summary["nets"][0]["tracks"], 1);
    EXPECT_EQ(summary["nets"][0]["vias"], 1);
    EXPECT_EQ(summary["counts"]["vias"], 1);
    EXPECT_EQ(summary["counts"]["tracks"], 1);
    EXPECT_EQ(summary["counts"]["coppers"], 1);

    // A bad field stops the import with an error naming the file and line.
    ScratchFolder::WriteFile(board, "|RECORD=Board\n|RECORD=Net|ID=1|NAME=A\n|RECORD=Track|X1=3um\n");
    ToolRun failed = RunTool({"import", "open", board});
    EXPECT_EQ(failed.code, kFailed);
    EXPECT_EQ(failed.err, board + ":3: error 21609: Illegal Track Data.\n");
}

// The canonical dump of a small two-sided board with components on both
// sides, merged footprints, nets through component pads, a pour with a
// region, a text and a dimension.
TEST_F(ImportCommands, OpenSmallBoardMatchesItsGoldenSummary) {
    // Both sides are compared as parsed JSON: spacing and key order don't matter, but the order
    // inside arrays does. A deliberate change to the summary needs small_board.json updated with
    // it.
    const std::string data = std::string(QUILLSBY_TEST_DATA);
    ToolRun run = RunTool({"import", "open", data + "/small_board.pcb", "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    const Json golden = Json::parse(ScratchFolder::ReadFile(data + "/small_board.json"));
    EXPECT_EQ(Json::parse(run.out), golden) << run.out;
}

// A binary footprint library reaches the library set through reader 2.
TEST_F(ImportCommands, OpenBinaryFootprintLibraryListsItsFootprints) {
    ToolRun run = RunTool({"import", "open", std::string(QUILLSBY_TEST_DATA) + "/two_footprints.lib", "--mask", "0x4",
                           "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    const Json summary = Json::parse(run.out);
    EXPECT_EQ(summary["reader"], 2);
    EXPECT_EQ(summary["library"]["footprints"],
              Json::parse(R"([{"name": "DIP4", "pads": 4}, {"name": "TESTPOINT", "pads": 1}])"));
}

// With an enabled footprint library in the settings, the footprints go into
// it; a second import keeps the library's own.
TEST_F(ImportCommands, OpenBinaryFootprintLibraryWritesIntoTheFirstFootprintLibrary) {
    ScratchFolder folder;
    const std::string library = folder / "libs/imported.psl";
    // Version 7 marks the library's own DIP4, so the test can tell which DIP4 is in the file after
    // the import.
    ScratchFolder::WriteFile(library, R"({"kind": "pcb-symbols", "items": [{"name": "DIP4", "version": 7}]})");
    // Both runs need the same options: the first stores the library folder in settings.ini, and
    // the second finds imported.psl through it.
    const std::vector<std::string> options = {"--settings", folder / "settings.ini", "--extension", "PcbFootprints=.psl"};
    std::vector<std::string> add = options;
    add.insert(add.end(), {"caddlestone", "folders", "add", "Libraries", folder / "libs"});
    ASSERT_EQ(RunTool(add).code, kDone);
    std::vector<std::string> open = options;
    open.insert(open.end(), {"import", "open", std::string(QUILLSBY_TEST_DATA) + "/two_footprints.lib", "--mask", "0x4",
                             "--json"});
    ToolRun run = RunTool(open);
    ASSERT_EQ(run.code, kDone) << run.err;
    const Json footprints = Json::parse(run.out)["library"]["footprints"];
    ASSERT_EQ(footprints.size(), 2u);
    EXPECT_EQ(footprints[0]["outcome"], "kept");
    EXPECT_EQ(footprints[0]["library"], library);
    EXPECT_EQ(footprints[1]["outcome"], "written");
    const Json written = Json::parse(ScratchFolder::ReadFile(library));
    ASSERT_EQ(written["items"].size(), 2u);
    EXPECT_EQ(written["items"][0]["version"], 7) << "the library's DIP4 stays";
    EXPECT_EQ(written["items"][1]["name"], "TESTPOINT");
    EXPECT_EQ(written["items"][1]["pads"].size(), 1u);
}

// The mask isn't the reader code: 0x8 and its decimal form 8 both lead to code 5, while 0x4000 and
// 0 find no taker although the file begins with NETLIST. A declined file still gets valid JSON,
// with a null code.
TEST_F(ImportCommands, DetectByMask) {
    RegisteredReader registered;
    const std::string netlist = File("NETLIST\n");
    struct Case {
        const char* mask;
        int code; // 0: declined
    };
    const Case cases[] = {{"0x8", 5}, {"8", 5}, {"0x4000", 0}, {"0", 0}};
    for (const Case& c : cases) {
        ToolRun run = RunTool({"import", "detect", netlist, "--mask", c.mask});
        if (c.code == 0) {
            EXPECT_EQ(run.code, kDeclined) << c.mask;
            EXPECT_EQ(Json::parse(run.out), Json::parse(R"({"code": null})")) << c.mask;
        } else {
            EXPECT_EQ(run.code, kDone) << c.mask << run.err;
            EXPECT_EQ(Json::parse(run.out), Json({{"code", c.code}})) << c.mask;
        }
    }
}

TEST_F(ImportCommands, OpenReportsResultMessagesAndSummary) {
    RegisteredReader registered;
    ToolRun done = RunTool({"import", "open", File("NETLIST\ncomponent R1\nwarn\ncomponent C1\n"), "--mask", "0x8", "--json"});
    ASSERT_EQ(done.code, kDone) << done.err;
    Json summary = Json::parse(done.out);
    EXPECT_EQ(summary["result"], 2);
    EXPECT_EQ(summary["reader"], 5);
    ASSERT_EQ(summary["components"].size(), 2u);
    EXPECT_EQ(summary["components"][0]["name"], "R1");
    EXPECT_EQ(summary["components"][1]["name"], "C1");
    ASSERT_EQ(summary["messages"].size(), 1u);
    EXPECT_EQ(summary["messages"][0]["kind"], "warning");
    EXPECT_EQ(summary["messages"][0]["line"], 3);
    // These sections must be present even though the reader added nothing but components.
    for (const char* key : {"layers", "parts", "nets", "pages", "library", "counts"}) EXPECT_TRUE(summary.contains(key)) << key;
    const std::string path = m_folder / "design.net";
    EXPECT_EQ(done.err, path + ":3: warning 21607: Component U9 has no part information.\n");

    // Blank lines count: NETLIST is 1, the component 2, the blank 3 and error 4. R1 was added
    // before the error, yet the output stays empty.
    ToolRun failed = RunTool({"import", "open", File("NETLIST\ncomponent R1\n\nerror\n"), "--mask", "8"});
    EXPECT_EQ(failed.code, kFailed);
    EXPECT_TRUE(failed.out.empty());
    EXPECT_EQ(failed.err, path + ":4: error 21645: Net GND not found.\n");

    ToolRun declined = RunTool({"import", "open", File("SOMETHING ELSE\n"), "--mask", "8"});
    EXPECT_EQ(declined.code, kDeclined);
    EXPECT_NE(declined.err.find("no reader of the plug-in takes the file"), std::string::npos);
}

TEST_F(ImportCommands, BadCommandLines) {
    const std::vector<std::vector<std::string>> lines = {
        {"import"},
        {"import", "detect"},
        {"import", "detect", "f", "--mask"},
        {"import", "detect", "f", "--mask", "x12"},
        {"import", "detect", "f", "--json"},
        {"import", "open", "f", "g"},
        {"import", "readers", "extra"},
        {"import", "unknown"},
    };
    // The same code stands for a malformed command line and, below, for a missing file. Note that
    // detect refuses --json although open takes it.
    for (const auto& line : lines) EXPECT_EQ(RunTool(line).code, kBadInput) << line.back();
    ToolRun missing = RunTool({"import", "open", m_folder / "none.pcb"});
    EXPECT_EQ(missing.code, kBadInput);
    // The / binds tighter than the +, so the text is appended to the full path and not to the file
    // name.
    EXPECT_EQ(missing.err, m_folder / "none.pcb" + ": no such file\n");
}

} // namespace
} // namespace marrowick::hosttool
