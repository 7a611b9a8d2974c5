// hosttool import open --json on a record schematic: pages, components with
// their sub-part instances, parts with gates and pins, and the nets; and
// the same sheet in the text schematic format.
#include "tools/hosttool/tests/ToolRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace marrowick::hosttool {
namespace {

using SummaryJson = nlohmann::json;

TEST(ImportSchematicSummary, RecordSchematicSheetIsReportedWhole) {
    const std::string sheet = std::string(QUILLSBY_TEST_DATA) + "/../../schematic/tests/data/two_stage.sch";
    ToolRun run = RunTool({"import", "open", sheet, "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    const SummaryJson summary = SummaryJson::parse(run.out);
    EXPECT_EQ(summary["reader"], 4);
    EXPECT_EQ(summary["pages"].size(), 1u);
    ASSERT_EQ(summary["components"].size(), 3u);
    const SummaryJson& u1 = summary["components"][2];
    EXPECT_EQ(u1["name"], "U1");
    EXPECT_EQ(u1["part"], "DUAL");
    ASSERT_EQ(u1["instances"].size(), 2u);
    EXPECT_EQ(u1["instances"][1]["symbol"], "DUAL_2_n");
    EXPECT_EQ(u1["instances"][1]["x"], 2100.0);
    EXPECT_EQ(summary["components"][1]["instances"][0]["rotation"], 180.0);

    const SummaryJson& dual = summary["parts"][1];
    EXPECT_EQ(dual["footprints"], SummaryJson::array({"SO8"}));
    ASSERT_EQ(dual["gates"].size(), 2u);
    EXPECT_EQ(dual["gates"][1]["pins"][0], (SummaryJson{{"number", "3"}, {"name", "A"}, {"pcb", "3"}}));
    EXPECT_EQ(dual["pins"][0]["name"], "VCC");

    std::map<std::string, std::set<std::string>> nets;
    for (const SummaryJson& net : summary["nets"]) {
        EXPECT_TRUE(net["user"].get<bool>());
        for (const SummaryJson& pin : net["pins"]) nets[net["name"]].insert(pin.get<std::string>());
    }
    const std::map<std::string, std::set<std::string>> expected = {{"MID", {"R1.2", "R2.2", "U1.2", "U1.3"}},
                                                                   {"VCC", {"R1.1"}},
                                                                   {"GND", {"U1.4"}},
                                                                   {"OUT", {"R2.1"}},
                                                                   {"IN", {"U1.1"}}};
    EXPECT_EQ(nets, expected);
    EXPECT_EQ(summary["title"], "Two stage buffer");
    EXPECT_TRUE(summary["bitmaps"].empty());
    // Its fonts are among the tests' fonts; its colours are the design's.
    EXPECT_TRUE(summary["messages"].empty());
    EXPECT_EQ(summary["colours"]["types"], (SummaryJson{{"0", 16317695}, {"1", 255}}));
    EXPECT_EQ(summary["colours"]["classes"]["CPad"], 128);
    EXPECT_EQ(summary["colours"]["attributes"].size(), 3u);
}

// Components (name, part, instances where they stand) and nets (name and
// pins) of a summary.
struct SheetContent {
    std::vector<std::tuple<std::string, std::string, double, double, double>> instances;
    std::map<std::string, std::set<std::string>> nets;
    bool operator==(const SheetContent&) const = default;
};

SheetContent ContentOf(const SummaryJson& summary) {
    SheetContent content;
    for (const SummaryJson& c : summary["components"])
        for (const SummaryJson& i : c["instances"])
            content.instances.emplace_back(c["name"], c["part"], i["x"], i["y"], i["rotation"]);
    for (const SummaryJson& net : summary["nets"])
        for (const SummaryJson& pin : net["pins"]) content.nets[net["name"]].insert(pin.get<std::string>());
    return content;
}

TEST(ImportSchematicSummary, TextAndRecordFormatsOfOneSheetAgree) {
    const std::string data = std::string(QUILLSBY_TEST_DATA) + "/../../schematic/tests/data/";
    ToolRun text = RunTool({"import", "open", data + "two_stage_text.sch", "--json"});
    ToolRun record = RunTool({"import", "open", data + "two_stage.sch", "--json"});
    ASSERT_EQ(text.code, kDone) << text.err;
    ASSERT_EQ(record.code, kDone) << record.err;
    const SummaryJson textSummary = SummaryJson::parse(text.out);
    EXPECT_EQ(textSummary["reader"], 3);
    EXPECT_TRUE(textSummary["messages"].empty());
    EXPECT_EQ(textSummary["title"], "Two stage buffer");
    const SheetContent fromText = ContentOf(textSummary);
    EXPECT_EQ(fromText, ContentOf(SummaryJson::parse(record.out)));
    EXPECT_EQ(fromText.nets.at("IN"), std::set<std::string>{"U1.1"});
}

} // namespace
} // namespace marrowick::hosttool
