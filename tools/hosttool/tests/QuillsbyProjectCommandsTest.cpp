// hosttool import on a multi-sheet project and on a Protel netlist: pages,
// blocks and nets across pages; a netlist read with a library set, into a
// host design, and its part mapping pairs.
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace marrowick::hosttool {
namespace {

using Json = nlohmann::json;

// Each net's pins by net name.
std::map<std::string, std::set<std::string>> NetPinsOf(const Json& summary) {
    std::map<std::string, std::set<std::string>> nets;
    // A net without pins makes no entry, and nets of the same name are merged into one. A caller
    // that uses at() therefore gets an exception, and a failed test, for a net that is absent or
    // has no pins.
    for (const Json& net : summary["nets"])
        for (const Json& pin : net["pins"]) nets[net["name"].get<std::string>()].insert(pin.get<std::string>());
    return nets;
}

TEST(ImportProject, EverySheetOnAPageAndNetsJoinedAcrossPages) {
    const std::string project =
        std::string(QUILLSBY_TEST_DATA) + "/../../schematic/tests/data/project/Three.PrjPcb";
    ToolRun run = RunTool({"import", "open", project, "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    const Json summary = Json::parse(run.out);
    EXPECT_EQ(summary["reader"], 6);
    std::vector<std::string> pages;
    for (const Json& page : summary["pages"]) pages.push_back(page["name"]);
    // The order is checked too, with Amp between the two sheets. The same Amp is reported below as
    // the one block.
    EXPECT_EQ(pages, (std::vector<std::string>{"Sheet1", "Amp", "Sheet2"}));
    using Pins = std::set<std::string>;
    const auto nets = NetPinsOf(summary);
    EXPECT_EQ(nets.at("IN"), (Pins{"R1.1", "R2.2"}));
    EXPECT_EQ(nets.at("OUT"), (Pins{"R1.2", "R3.1"}));
    EXPECT_EQ(nets.at("LOAD"), (Pins{"R3.2", "R4.1"}));
    EXPECT_EQ(nets.at("VCC"), (Pins{"R2.1", "R4.2"}));
    // Reading past the end of a const Json array is undefined, so the size is asserted before the
    // first element is used.
    ASSERT_EQ(summary["blocks"].size(), 1u);
    EXPECT_EQ(summary["blocks"][0]["block"], "Amp");
    EXPECT_EQ(summary["counts"]["blocks"], 1);
    EXPECT_TRUE(summary["messages"].empty());
}

class ImportNetlist : public ::testing::Test {
protected:
    void SetUp() override {
        m_netlist = m_folder / "board.net";
        // A component is a bracketed block with its designator, footprint and part type in that
        // order. A net is a parenthesised block with its name and then its nodes, written as
        // designator, dash and pin.
        ScratchFolder::WriteFile(m_netlist, "[\r\nR5\r\nAXIAL\r\nRES\r\n\r\n\r\n\r\n]\r\n"
                                            "[\r\nQ2\r\nSOT23\r\nBC857\r\n\r\n\r\n\r\n]\r\n"
                                            "(\r\nB\r\nR5-2\r\nQ2-1\r\n)\r\n(\r\nGND\r\nR5-1\r\nQ2-3\r\n)\r\n");
    }
    ScratchFolder m_folder;
    std::string m_netlist;
    const std::string m_library = std::string(QUILLSBY_TEST_DATA) + "/small_board.pcb";
};

TEST_F(ImportNetlist, ComponentsAndNodesWithALibrarySet) {
    using Pins = std::set<std::string>;
    // The netlist is read once by itself and once into a host design, and both runs must give the
    // same result. The component list is compared whole, so nothing of the host design may turn up
    // in it.
    for (const bool into : {false, true}) {
        std::vector<std::string> args = {"import", "open", m_netlist, "--mask", "0x8", "--library-from", m_library,
                                         "--json"};
        if (into) {
            args.push_back("--into");
            args.push_back(std::string(TEST_DATA_DIR) + "/custom_pads_test.json");
        }
        ToolRun run = RunTool(args);
        ASSERT_EQ(run.code, kDone) << run.err;
        const Json summary = Json::parse(run.out);
        EXPECT_EQ(summary["reader"], 5);
        std::vector<std::string> components;
        for (const Json& c : summary["components"]) components.push_back(c["name"]);
        EXPECT_EQ(components, (std::vector<std::string>{"R5", "Q2"})) << into;
        const auto nets = NetPinsOf(summary);
        // The node R5-2 of the file is reported as R5.2.
        EXPECT_EQ(nets.at("B"), (Pins{"R5.2", "Q2.1"})) << into;
        EXPECT_EQ(nets.at("GND"), (Pins{"R5.1", "Q2.3"})) << into;
    }
}

TEST_F(ImportNetlist, WithoutTheLibrarySetThePartIsMissing) {
    // The same run as above without --library-from. R5 comes first in the file, so its part RES is
    // the one named in the error.
    ToolRun run = RunTool({"import", "open", m_netlist, "--mask", "0x8"});
    EXPECT_EQ(run.code, kFailed);
    EXPECT_NE(run.err.find("error 21653: Cannot find part \"RES\" in the current library set."), std::string::npos)
        << run.err;
}

TEST_F(ImportNetlist, MappingsArePrintedInFileOrder) {
    // This command is given neither a mask nor a library set. A pair holds the part type and then
    // the footprint, the reverse of their order in the block; RES before BC857 shows that the
    // pairs aren't sorted by name.
    ToolRun run = RunTool({"import", "mappings", m_netlist});
    ASSERT_EQ(run.code, kDone) << run.err;
    EXPECT_EQ(Json::parse(run.out), Json::parse(R"({"mappings": [["RES", "AXIAL"], ["BC857", "SOT23"]]})"));
}

} // namespace
} // namespace marrowick::hosttool
