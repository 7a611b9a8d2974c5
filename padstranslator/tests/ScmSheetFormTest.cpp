// The schematic sheet of the JSON host form: what it refuses, with the
// line of the value.

#include "padstranslator/tests/ScmSheetFixture.h"

namespace {

using scmtest::Json;

// Feeds small schematic sheets in JSON form to the reader and checks which ones it refuses and how
// the message reads. A case gives only the keys that differ from the base sheet. scmtest::Sheet
// lays them over it, and ReadSheet turns the result to text, parses it and fills a design. One
// test walks a table of refusals, the other sets a pin name that resolves beside one that does
// not.
struct RefusedSheetCase {
    const char* what;
    Json keys;
    const char* message;
};

// Both components use the one-gate part type R, so their pins can be named plainly, as in "R1.1"
// and "R2.1". Nets A and B exist but nothing is wired, which lets a case add just the wires or
// labels it is about.
Json TwoResistors() {
    return {{"partTypes", {{{"name", "R"}, {"gates", {{{"symbol", "R2"}}}}}}},
            {"components", {{{"name", "R1"}, {"partType", "R"}, {"instances", {{{"symbol", "R2"}}}}},
                            {{"name", "R2"}, {"partType", "R"}, {"instances", {{{"symbol", "R2"}}}}}}},
            {"nets", {{{"name", "A"}}, {{"name", "B"}}}}};
}

// Takes the keys by value, so the caller's sheet stays as it was. A key already present is
// replaced, not merged.
Json With(Json keys, const char* key, Json value) {
    keys[key] = std::move(value);
    return keys;
}

TEST(ScmSheetForm, RefusalsNameTheLine) {
    const Json wire = {{"net", "A"}, {"from", "R1.1"}, {"to", "R2.1"}, {"outline", scmtest::Path({{0, 0}, {0, 100}})}};
    // Same ends as the first wire but on net B. With both in one sheet, R1.1 is already on net A
    // when the second wire is read, hence the refusal naming A.
    Json otherNet = wire;
    otherNet["net"] = "B";
    Json nowhere = wire;
    nowhere["to"] = "R3.1";
    const RefusedSheetCase cases[] = {
        {"an unknown key", {{"colour", 1}}, "unknown key \"colour\""},
        {"a missing part type", {{"components", {{{"name", "X"}, {"partType", "R"}}}}}, "no partType named \"R\""},
        {"a wire end naming nothing", With(TwoResistors(), "wires", {nowhere}), "no to named \"R3.1\""},
        {"a node on two nets", With(TwoResistors(), "wires", {wire, otherNet}), "the node is on net \"A\""},
        {"a net without name or key", {{"nets", {{{"name", ""}}}}}, "needs a \"key\""},
        {"a net given twice", {{"nets", {{{"name", "A"}}, {{"name", "A"}}}}}, "net \"A\" is given twice"},
        {"two pads of one number in an instance",
         {{"symbols", {{{"name", "S"}, {"pads", {{{"number", 1}, {"position", scmtest::Point(0, 0)}},
                                                {{"number", 1}, {"position", scmtest::Point(100, 0)}}}}}}},
          {"partTypes", {{{"name", "T"}, {"gates", {{{"symbol", "S"}}}}}}},
          {"components", {{{"name", "U1"}, {"partType", "T"}, {"instances", {{{"symbol", "S"}}}}}}}},
         "node \"U1-A.1\" is given twice"},
        {"a label on no net", With(TwoResistors(), "labels", {{{"node", "R1.1"}, {"at", scmtest::Point(0, 0)}}}),
         "needs a node on a net"},
    };
    for (const RefusedSheetCase& c : cases) {
        CScmSheetDesign design;
        std::string error;
        EXPECT_FALSE(scmtest::ReadSheet(scmtest::Sheet(c.keys), design, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message opens with the file name handed to the parser.
        EXPECT_EQ(error.rfind("sheet.json:", 0), 0u) << c.what << ": " << error;
    }
}

TEST(ScmSheetForm, PinsSharedByGatesAreNamedWithTheirGate) {
    // Two gates without a package both have pins 1 and 2: "R1.1" names
    // neither, "R1-B.1" the second gate's.
    Json keys = TwoResistors();
    keys["partTypes"][0]["gates"].push_back({{"symbol", "R2"}});
    // The gate and its instance are added together. This second instance is the one that "R1-B"
    // names.
    keys["components"][0]["instances"].push_back({{"symbol", "R2"}});
    const Json wire = {{"net", "A"}, {"from", "R1-B.1"}, {"to", "R2.1"}, {"outline", scmtest::Path({{0, 0}, {0, 100}})}};
    CScmSheetDesign design;
    std::string error;
    EXPECT_TRUE(scmtest::ReadSheet(scmtest::Sheet(With(keys, "wires", {wire})), design, error)) << error;
    Json ambiguous = wire;
    ambiguous["from"] = "R1.1";
    CScmSheetDesign other;
    EXPECT_FALSE(scmtest::ReadSheet(scmtest::Sheet(With(keys, "wires", {ambiguous})), other, error));
    EXPECT_NE(error.find("no from named \"R1.1\""), std::string::npos) << error;
}

} // namespace
