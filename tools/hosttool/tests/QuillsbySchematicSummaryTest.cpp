// hosttool import open --json on a record schematic: pages, components with
// their sub-part instances, parts with gates and pins, and the nets.
#include "tools/hosttool/tests/ToolRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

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
}

} // namespace
} // namespace marrowick::hosttool
