// The structure scope read into records, before any board is built.

#include "router/designfile/FileShape.h"
#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

// Flattens a layer into one string so that whole lists compare at once, for example
// "Gnd/1/power/GND/+5V/12": name, index, kind, then the names in the order they were stored.
std::string layerText(const FileLayer& layer) {
    std::string text = layer.name + "/" + std::to_string(layer.index) + (layer.isSignal ? "/signal" : "/power");
    for (const std::string& name : layer.names) text += "/" + name;
    return text;
}

TEST(StructureReadTest, LayersAndTheirEntries) {
    DesignRecords records;
    std::vector<std::string> messages;
    ASSERT_TRUE(testing::readRecords(
        "(pcb b (structure\n"
        "(layer Top (type signal) (property (index 0)))\n"
        "(layer Gnd (type power) (use_net GND \"+5V\" 12 (x y)))\n"
        "(layer Mixed (type mixed) (rule (width 3) (clearance 2)))\n"
        "(layer Jump (type jumper))\n"
        "(layer Odd (type curious))\n"
        "(layer Plain)\n"
        "))",
        records, &messages));
    // ASSERT, since the next line indexes the vector and must not run when it is empty. The other
    // tests use it the same way.
    ASSERT_EQ(records.structures.size(), 1u);
    const StructureData& data = records.structures[0];
    std::vector<std::string> layers;
    for (const FileLayerPtr& layer : data.layers) layers.push_back(layerText(*layer));
    // Mixed and jumper layers count as signal. Odd is dropped before it takes an index, so Plain
    // gets 4 and the indexes stay without a gap. In Gnd the number 12 is taken as a net name, and
    // the bracketed (x y) is passed over without losing the names before it.
    EXPECT_EQ(layers, (std::vector<std::string>{"Top/0/signal", "Gnd/1/power/GND/+5V/12", "Mixed/2/signal",
                                                "Jump/3/signal", "Plain/4/signal"}));
    EXPECT_EQ(data.layerCount, 5);
    // Layers without a rule entry leave no element here; the width and the clearance of Mixed
    // become two rules of one element.
    ASSERT_EQ(data.layerRules.size(), 1u);
    EXPECT_EQ(data.layerRules[0].layerName, "Mixed");
    EXPECT_EQ(data.layerRules[0].rules.size(), 2u);
    // The full list is compared, so the property entry and the mixed and jumper types must pass
    // without a message.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "test.dsn:3: net name expected in the nets of layer 'Gnd', found '('; the entry is passed over",
                            "test.dsn:6: unknown type name 'curious' of layer 'Odd': power, signal, mixed or jumper "
                            "expected; the layer is left out"}));
}

// Broken bracket structure ends the read with false, unlike an unknown type name, which costs just
// that layer while the read goes on.
TEST(StructureReadTest, MalformedLayersFailTheRead) {
    const struct {
        const char* input;
        const char* message;
    } cases[] = {
        {"(pcb b (structure\n(layer)))", "test.dsn:2: layer name expected, found ')'"},
        {"(pcb b (structure\n(layer Top signal)))", "test.dsn:2: '(' or ')' expected in layer 'Top', found keyword 'signal'"},
        {"(pcb b (structure\n(layer Top (type signal extra))))",
         "test.dsn:2: closing bracket expected after the type of layer 'Top', found name 'extra'"},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(testing::readRecords(c.input, records, &messages)) << c.input;
        ASSERT_FALSE(messages.empty()) << c.input;
        // The first message is the one pinned, as it names the cause; further messages from the
        // enclosing scopes would not fail the test.
        EXPECT_EQ(messages.front(), c.message) << c.input;
    }
}

// A boundary or keepout before the layers looks its layer up among the
// layers read so far; every later layer entry extends the table.
TEST(StructureReadTest, EntriesBeforeTheLayersSeeTheLayersReadSoFar) {
    // The boundary on pcb needs no named layer and so may come first without a message. The
    // keepout k1 names Top one line before Top is declared and is lost; it is not looked up again
    // once Top is known.
    DesignRecords records;
    std::vector<std::string> messages;
    ASSERT_TRUE(testing::readRecords("(pcb b (structure\n"
                                     "(boundary (rect pcb 0 0 100 100))\n"
                                     "(keepout k1 (rect Top 1 1 2 2))\n"
                                     "(layer Top)\n"
                                     "(keepout k2 (rect Top 1 1 2 2))\n"
                                     "(router_settings (layer_rule Top (active off)) (layer_rule Bottom (active on)))\n"
                                     "(layer Bottom)\n"
                                     "(via_keepout (circle Bottom 10))\n"
                                     "))",
                                     records, &messages));
    const StructureData& data = records.structures[0];
    // Index 0 holds the plain keepouts and index 1 the via keepouts. The via keepout stays because
    // Bottom is declared just before it, though after the settings that named it too early.
    ASSERT_EQ(data.keepouts[0].size(), 1u);
    EXPECT_EQ(data.keepouts[0][0].name, "k2");
    EXPECT_EQ(data.keepouts[1].size(), 1u);
    // The settings name a layer not declared yet: dropped.
    EXPECT_FALSE(records.routerSettings);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "test.dsn:3: layer 'Top' of a rectangle not found: a layer of the structure expected",
                  "test.dsn:6: layer 'Bottom' of the router settings not found: a layer declared before the settings "
                  "expected"}));
}

TEST(StructureReadTest, BoundariesViasAndOptions) {
    DesignRecords records;
    std::vector<std::string> messages;
    ASSERT_TRUE(testing::readRecords("(pcb b (structure\n"
                                     "(layer Top) (layer Bottom)\n"
                                     "(boundary (rect pcb 0 0 100 100) (clearance_class edge) (extra 1))\n"
                                     "(boundary (path signal 0 0 0 100 0 100 100 0 0))\n"
                                     "(boundary (rect pcb 0 0 1 1))\n"
                                     "(boundary (rect Top 0 0 1 1))\n"
                                     "(boundary (flat))\n"
                                     "(via \"Via[0-1]_800:400_um\" v2 (spare s1 s2) 123)\n"
                                     "(control (via_at_smd on) (other 1))\n"
                                     "(flip_style rotate_first)\n"
                                     "(snap_angle ninety_degree)\n"
                                     "(snap_angle diagonal)\n"
                                     "))",
                                     records, &messages));
    const StructureData& data = records.structures[0];
    ASSERT_NE(data.boundingShape, nullptr);
    EXPECT_TRUE(data.boundingShape->layer().isAllLayers());
    EXPECT_EQ(data.boundingShape->boundingBox(), (FileBox{0, 0, 100, 100}));
    // A boundary on signal goes to the outlines instead. Its path has width 0 followed by the
    // points (0,0), (100,0), (100,100) and (0,0).
    ASSERT_EQ(data.outlines.size(), 1u);
    EXPECT_TRUE(data.outlines[0]->layer().isSignalLayers());
    // Taken from the entry behind the shape in the first boundary; the unknown (extra 1) beside it
    // is skipped without a message.
    EXPECT_EQ(data.outlineClearanceClass, "edge");
    // The spare vias go behind the direct ones even though the spare entry stands before 123 in
    // the text. The number is kept as a name.
    EXPECT_EQ(records.viaNames, (std::vector<std::string>{"Via[0-1]_800:400_um", "v2", "123", "s1", "s2"}));
    EXPECT_TRUE(records.viaAttachAllowed);
    EXPECT_TRUE(data.placementFlag);
    EXPECT_EQ(records.angleRule, board::AngleRule::ORTHOGONAL_90);
    // The flat boundary gives two messages, one from reading the shape and one from the boundary
    // that is left without it.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "test.dsn:5: a second boundary on all layers is left out: the board has one bounding shape (line 5)",
                  "test.dsn:6: boundary on layer 'Top' is left out: 'pcb' or 'signal' expected as its layer",
                  "test.dsn:7: shape expected (rect, circle, polygon or path), found name 'flat'",
                  "test.dsn:7: boundary without a usable shape is left out",
                  "test.dsn:12: snap angle name 'diagonal' is ignored: ninety_degree, fortyfive_degree or none "
                  "expected"}));
}

TEST(StructureReadTest, PlanesAndTheirHoles) {
    // The same text is read under two host names, so a difference in the result can come from the
    // host_cad entry alone.
    for (const char* host : {"\"Some CAD\"", "corlow"}) {
        DesignRecords records;
        ASSERT_TRUE(testing::readRecords(
            std::string("(pcb b (parser (host_cad ") + host + "))\n(structure (layer Top)\n"
            "(plane GND (polygon Top 0 0 0 100 0 100 100) (window (rect Top 10 10 20 20)))\n"
            "(plane (rect Top 0 0 1 1))))",
            records));
        // The second plane has no net name in front of its shape and leaves no record, yet the
        // read succeeds.
        ASSERT_EQ(records.planes.size(), 1u) << host;
        EXPECT_EQ(records.planes[0].netName, "GND");
        // The known host writes plane windows wrongly: they are left out.
        EXPECT_EQ(records.planes[0].area.shapes.size(), std::string(host) == "corlow" ? 1u : 2u) << host;
    }
}

// Wiring comes before the structure here, and the parser scope after both, so no reader may count
// on an earlier scope having set up its data.
TEST(StructureReadTest, ScopesMayComeInAnyOrderAndRepeat) {
    DesignRecords records;
    std::vector<std::string> messages;
    ASSERT_TRUE(testing::readRecords("(pcb \"board (1)\"\n"
                                     "(wiring (wire (path Top 1 0 0 1 1)))\n"
                                     "(structure (layer Top) (boundary (rect pcb 0 0 9 9)))\n"
                                     "(unit um)\n"
                                     "(resolution MM 1000)\n"
                                     "(structure (keepout (rect Top 1 1 2 2)))\n"
                                     "(parser (string_quote ') (host_cad \"CAD A\") (host_version 1.0)\n"
                                     "  (constant a b) (constant x) (write_resolution c 5) (written_by_router))\n"
                                     ")",
                                     records, &messages));
    // The quoted name arrives without its quotes, and the brackets in it neither open nor close a
    // scope.
    EXPECT_EQ(records.designName, "board (1)");
    // The wire before the structure keeps its layer name for the build.
    ASSERT_EQ(records.wiring.wires.size(), 1u);
    EXPECT_TRUE(records.wiring.wires[0].path->layer().isUnresolved());
    EXPECT_EQ(records.wiring.wires[0].path->layer().name, "Top");
    // A repeated structure scope adds a record of its own and is not merged into the first, so
    // whatever uses the records has to go through them all.
    ASSERT_EQ(records.structures.size(), 2u);
    // The later structure scope names the layers of the first.
    EXPECT_EQ(records.structures[1].keepouts[0].size(), 1u);
    // The unit of the resolution entry replaces the um of the unit entry before it, and its name
    // is accepted in upper case.
    EXPECT_EQ(records.unit, board::LengthUnit::MILLIMETER);
    EXPECT_EQ(records.resolution, 1000);
    const FormatOptions& options = records.formatOptions;
    // The single quote is read here as a plain character, not as the start of a quoted name. The
    // host name right after it still reads in double quotes.
    EXPECT_EQ(options.quoteChar, "'");
    EXPECT_EQ(options.hostProgram, "CAD A");
    // Kept as text: as a number, 1.0 could lose its final zero.
    EXPECT_EQ(options.hostVersion, "1.0");
    // The entry with a lone x is reported and adds no half-filled pair; the entries behind it are
    // still read.
    EXPECT_EQ(options.namePairs, (std::vector<std::array<std::string, 2>>{{"a", "b"}}));
    EXPECT_EQ(options.nameNumber, (board::NameNumberPair{"c", 5}));
    EXPECT_FALSE(options.formatFlag);
    EXPECT_EQ(messages, (std::vector<std::string>{"test.dsn:8: two names expected in a 'constant' entry, found ')'"}));
}

// Errors in the header or the resolution stop the read, so 2.5 is refused and not rounded, and a
// second number after the resolution is not ignored. The last two texts differ by one bracket:
// without it the structure scope is still open and is the one named, with it pcb is.
TEST(StructureReadTest, HeaderAndResolutionFailures) {
    const struct {
        const char* input;
        const char* message;
    } cases[] = {
        {"pcb x)", "test.dsn:1: '(pcb' expected at the start of a design file, found keyword 'pcb'"},
        {"(board x)", "test.dsn:1: 'pcb' expected at the start of a design file, found name 'board'"},
        {"(pcb (structure))", "test.dsn:1: design name expected after 'pcb', found '('"},
        {"(pcb x\n(resolution furlong 10))",
         "test.dsn:2: unknown length unit 'furlong' in the resolution entry: mil, inch, mm or um expected"},
        {"(pcb x\n(resolution um 2.5))", "test.dsn:2: resolution (an integer) expected in the resolution entry, found number 2.5"},
        {"(pcb x\n(resolution 10))", "test.dsn:2: length unit (mil, inch, mm or um) expected in the resolution entry, found integer 10"},
        {"(pcb x\n(resolution um 10 20))", "test.dsn:2: closing bracket after the resolution expected in the resolution entry, found integer 20"},
        {"(pcb x\n(parser (string_quote)))", "test.dsn:2: quote character expected after 'string_quote', found ')'"},
        {"(pcb x\n(structure (layer a)\n", "test.dsn:2: unexpected end of file inside the 'structure' scope: closing bracket expected"},
        {"(pcb x\n(structure (layer a))\n", "test.dsn:2: unexpected end of file inside the 'pcb' scope: closing bracket expected"},
    };
    for (const auto& c : cases) {
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(testing::readRecords(c.input, records, &messages)) << c.input;
        ASSERT_FALSE(messages.empty()) << c.input;
        // The last message is the one compared, where the layer test above takes the first.
        EXPECT_EQ(messages.back(), c.message) << c.input;
    }

    // A quote character the scanner cannot read is reported and not used.
    DesignRecords records;
    std::vector<std::string> messages;
    // An unsupported character costs a message while the read succeeds and keeps the double quote;
    // a string_quote entry with no character at all fails the read, as the table shows.
    ASSERT_TRUE(testing::readRecords("(pcb x (parser (string_quote $)))", records, &messages));
    EXPECT_EQ(records.formatOptions.quoteChar, "\"");
    EXPECT_EQ(messages, std::vector<std::string>{
                            "test.dsn:1: quote character '$' is not supported: '\"' or ''' expected; '\"' is used"});
    // Without a resolution entry: mil and 100.
    DesignRecords defaults;
    // Fresh records, so that the values can come from nowhere but the defaults. The messages
    // argument may be left out.
    ASSERT_TRUE(testing::readRecords("(pcb x)", defaults));
    EXPECT_EQ(defaults.unit, board::LengthUnit::MIL);
    EXPECT_EQ(defaults.resolution, 100);
}

} // namespace
} // namespace marrowick::designfile
