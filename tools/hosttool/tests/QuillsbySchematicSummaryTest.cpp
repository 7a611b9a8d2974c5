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

// Entries are picked by position, so the order of components and parts in the summary is part of
// what is tested: U1 must be component 2 and DUAL part 1, counted from zero.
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
    // U1 is one component with two sub-parts of DUAL on the sheet, so it has one entry with two
    // instances, each with its own symbol and position.
    ASSERT_EQ(u1["instances"].size(), 2u);
    EXPECT_EQ(u1["instances"][1]["symbol"], "DUAL_2_n");
    EXPECT_EQ(u1["instances"][1]["x"], 2100.0);
    EXPECT_EQ(summary["components"][1]["instances"][0]["rotation"], 180.0);

    const SummaryJson& dual = summary["parts"][1];
    // The array is spelled out because braces around a single string may be read as the string
    // itself.
    EXPECT_EQ(dual["footprints"], SummaryJson::array({"SO8"}));
    ASSERT_EQ(dual["gates"].size(), 2u);
    // A pin of a gate is listed under that gate, while a pin that belongs to the whole package,
    // such as VCC below, stands in the part's own list.
    EXPECT_EQ(dual["gates"][1]["pins"][0], (SummaryJson{{"number", "3"}, {"name", "A"}, {"pcb", "3"}}));
    EXPECT_EQ(dual["pins"][0]["name"], "VCC");

    std::map<std::string, std::set<std::string>> nets;
    for (const SummaryJson& net : summary["nets"]) {
        // The flag is false for nets that nothing names, as in the next test; this sheet must have
        // none.
        EXPECT_TRUE(net["user"].get<bool>());
        for (const SummaryJson& pin : net["pins"]) nets[net["name"]].insert(pin.get<std::string>());
    }
    // Pin 3 belongs to the second gate of DUAL, so MID shows that pins of a later sub-part are
    // reported under the component's one name. VCC holds R1.1 alone: the package pin named VCC
    // isn't listed in it.
    const std::map<std::string, std::set<std::string>> expected = {{"MID", {"R1.2", "R2.2", "U1.2", "U1.3"}},
                                                                   {"VCC", {"R1.1"}},
                                                                   {"GND", {"U1.4"}},
                                                                   {"OUT", {"R2.1"}},
                                                                   {"IN", {"U1.1"}}};
    // The whole map is compared, so an extra net or pin fails just as a missing one does.
    EXPECT_EQ(nets, expected);
    EXPECT_EQ(summary["title"], "Two stage buffer");
    EXPECT_TRUE(summary["bitmaps"].empty());
    // Its fonts are among the tests' fonts; its colours are the design's.
    EXPECT_TRUE(summary["messages"].empty());
    // The colour types have numbers as keys, written as text because JSON object keys are strings.
    EXPECT_EQ(summary["colours"]["types"], (SummaryJson{{"0", 16317695}, {"1", 255}}));
    EXPECT_EQ(summary["colours"]["classes"]["CPad"], 128);
    EXPECT_EQ(summary["colours"]["attributes"].size(), 3u);
}

// A sheet in the shape the format's own writer gives, through the plug-in
// as the host loads it: every component, part and pin, and the nets drawn
// with labels, power ports and ports.
TEST(ImportSchematicSummary, WriterShapedSheetImportsWhole) {
    const std::string sheet = std::string(QUILLSBY_TEST_DATA) + "/../../schematic/tests/data/astable.sch";
    ToolRun run = RunTool({"import", "open", sheet, "--json"});
    ASSERT_EQ(run.code, kDone) << run.err;
    const SummaryJson summary = SummaryJson::parse(run.out);
    EXPECT_EQ(summary["result"], 2);
    EXPECT_TRUE(summary["messages"].empty()) << summary["messages"].dump();
    EXPECT_EQ(summary["title"], "555 astable");

    // Name, part, placed instances as (symbol, x, y, rotation).
    using Placed = std::vector<std::tuple<std::string, double, double, double>>;
    // Keyed by name, so the order of the summary doesn't matter here. If a name were reported
    // twice, the later entry would replace the earlier one.
    std::map<std::string, std::pair<std::string, Placed>> components;
    for (const SummaryJson& c : summary["components"]) {
        Placed placed;
        // Instances that aren't placed on the sheet are left out: 74HC14 has six gates, but just
        // the two that are drawn are expected for U2.
        for (const SummaryJson& i : c["instances"])
            if (i["placed"].get<bool>()) placed.emplace_back(i["symbol"], i["x"], i["y"], i["rotation"]);
        components[c["name"]] = {c["part"], placed};
    }
    const std::map<std::string, std::pair<std::string, Placed>> expectedComponents = {
        {"U1", {"NE555", {{"NE555", 3000, 3000, 0}}}},
        {"R1", {"RES", {{"RES", 2000, 3400, 0}}}},
        {"R2", {"RES", {{"RES", 2000, 2800, 0}}}},
        {"R3", {"RES", {{"RES", 4400, 3100, 90}}}},
        {"C1", {"CAP", {{"CAP", 2000, 2200, 0}}}},
        {"C2", {"CAP", {{"CAP", 4200, 2600, 0}}}},
        {"D1", {"LED", {{"LED", 5000, 2600, 0}}}},
        {"J1", {"CON2", {{"CON2", 1000, 3000, 0}}}},
        {"U2", {"74HC14", {{"74HC14_1_n", 6000, 3100, 0}, {"74HC14_2_n", 7000, 3100, 0}}}},
    };
    EXPECT_EQ(components, expectedComponents);

    // Per part: footprints, the pin numbers of each gate, the body's own.
    using Gates = std::vector<std::vector<std::string>>;
    std::map<std::string, std::tuple<SummaryJson, Gates, std::vector<std::string>>> parts;
    for (const SummaryJson& p : summary["parts"]) {
        Gates gates;
        for (const SummaryJson& g : p["gates"]) {
            // The gate is added before its pins are read, so a gate without pins would still
            // count, as an empty list.
            gates.emplace_back();
            for (const SummaryJson& pin : g["pins"]) gates.back().push_back(pin["number"]);
        }
        std::vector<std::string> body;
        for (const SummaryJson& pin : p["pins"]) body.push_back(pin["number"]);
        parts[p["name"]] = {p["footprints"], gates, body};
    }
    // The pins of a gate are compared in the order reported: the fourth gate of 74HC14 is 9 and
    // then 8. Pins 14 and 7 belong to no gate and form the body list, which is empty for the other
    // parts.
    const std::map<std::string, std::tuple<SummaryJson, Gates, std::vector<std::string>>> expectedParts = {
        {"NE555", {SummaryJson::array({"DIP-8"}), {{"1", "2", "3", "4", "5", "6", "7", "8"}}, {}}},
        {"RES", {SummaryJson::array({"AXIAL-0.4"}), {{"1", "2"}}, {}}},
        {"CAP", {SummaryJson::array({"RAD-0.1"}), {{"1", "2"}}, {}}},
        {"LED", {SummaryJson::array({"LED-0"}), {{"1", "2"}}, {}}},
        {"CON2", {SummaryJson::array({"SIP-2"}), {{"1", "2"}}, {}}},
        {"74HC14",
         {SummaryJson::array({"SO-14"}),
          {{"1", "2"}, {"3", "4"}, {"5", "6"}, {"9", "8"}, {"11", "10"}, {"13", "12"}},
          {"14", "7"}}},
    };
    EXPECT_EQ(parts, expectedParts);

    // Named nets by name; the two nets nothing names by their pins.
    std::map<std::string, std::set<std::string>> named;
    // A net that nothing on the sheet names is identified by its pins, so the test doesn't depend
    // on the name the summary gives it.
    std::set<std::set<std::string>> unnamed;
    for (const SummaryJson& net : summary["nets"]) {
        std::set<std::string> pins;
        for (const SummaryJson& pin : net["pins"]) pins.insert(pin.get<std::string>());
        if (net["user"].get<bool>()) named[net["name"]] = pins;
        else unnamed.insert(pins);
    }
    // A net may have a single pin, as CLK_N does, and may join two gates of one component, as
    // MIDCLK does. The gates of U2 that aren't drawn and its body pins 14 and 7 appear in no net.
    const std::map<std::string, std::set<std::string>> expectedNamed = {
        {"VCC", {"J1.1", "R1.1", "U1.4", "U1.8"}},
        {"GND", {"C1.2", "C2.2", "D1.2", "J1.2", "U1.1"}},
        {"DISCH", {"R1.2", "R2.1", "U1.7"}},
        {"TIMING", {"C1.1", "R2.2", "U1.2", "U1.6"}},
        {"CLK_OUT", {"R3.1", "U1.3", "U2.1"}},
        {"MIDCLK", {"U2.2", "U2.3"}},
        {"CLK_N", {"U2.4"}},
    };
    EXPECT_EQ(named, expectedNamed);
    EXPECT_EQ(unnamed, (std::set<std::set<std::string>>{{"C2.1", "U1.5"}, {"D1.1", "R3.2"}}));
}

// Components (name, part, instances where they stand) and nets (name and
// pins) of a summary.
struct SheetContent {
    // Name, part, x, y and rotation of an instance. The symbol name is left out, so two sheets
    // that differ just in that still compare equal.
    std::vector<std::tuple<std::string, std::string, double, double, double>> instances;
    std::map<std::string, std::set<std::string>> nets;
    // The instances are compared in sequence and the nets by name, so both summaries must list
    // their components in the same order.
    bool operator==(const SheetContent&) const = default;
};

SheetContent ContentOf(const SummaryJson& summary) {
    SheetContent content;
    // Unlike the test above, this takes in instances whether they are placed or not.
    for (const SummaryJson& c : summary["components"])
        for (const SummaryJson& i : c["instances"])
            content.instances.emplace_back(c["name"], c["part"], i["x"], i["y"], i["rotation"]);
    // A net without pins leaves no entry, so it can't make two sheets differ.
    for (const SummaryJson& net : summary["nets"])
        for (const SummaryJson& pin : net["pins"]) content.nets[net["name"]].insert(pin.get<std::string>());
    return content;
}

// The two files go through different readers: code 3 for the text form, and code 4 for
// two_stage.sch as the first test shows. Neither is compared with a stored result here, just one
// with the other.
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
    // Two empty contents would be equal as well; this net shows that something was read.
    EXPECT_EQ(fromText.nets.at("IN"), std::set<std::string>{"U1.1"});
}

} // namespace
} // namespace marrowick::hosttool
