/*
 * Tests how the router settings scope of a design file is read and written. The read tests pass
 * text that starts just after the scope's keyword and check the settings, the messages and the
 * place where the scanner stops. One helper does this for complete scopes, while the cut-off
 * inputs drive a scanner directly. The last test writes a settings object, reads the text back and
 * compares the two, allowing for what the text does not carry.
 */
#include "router/designfile/RouterSettingsScope.h"

#include "router/designfile/DesignScanner.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::designfile {
namespace {

using board::RoutingJobSettings;
using geometry::DiagnosticsCapture;

// Builds a layer structure in the order given; the tests use the position as layer number, so
// {"Top", "Bottom"} makes Top 0 and Bottom 1.
FileLayerStructure layersOf(std::initializer_list<const char*> names) {
    std::vector<FileLayerPtr> layers;
    for (const char* name : names) {
        // The size before the push is the number of the new layer, so numbers run from 0 without
        // gaps.
        layers.push_back(std::make_shared<const FileLayer>(FileLayer{name, {}, static_cast<int>(layers.size()), true}));
    }
    return FileLayerStructure(std::move(layers));
}

// Reads the entry after its keyword; the reader must stop right before
// "(next)".
std::optional<RoutingJobSettings> readSettings(const std::string& entry, const FileLayerStructure& layers,
                                               std::vector<std::string>* messages = nullptr) {
    // The entry has to bring the closing bracket of the scope itself: in "(fanout 3))" the first
    // bracket ends fanout and the second the settings.
    const std::string input = entry + " (next)";
    DesignScanner scanner(input, "settings.dsn");
    DiagnosticsCapture capture;
    std::optional<RoutingJobSettings> settings = RouterSettingsScope::read(&layers, scanner);
    if (messages) *messages = capture.lines();
    // These checks also run when no settings come back, so a rejected scope must still be consumed
    // up to its end.
    EXPECT_TRUE(scanner.nextToken().isOpen()) << entry;
    EXPECT_EQ(scanner.nextToken().nameView(), "next") << entry;
    return settings;
}

TEST(RouterSettingsScopeTest, PhasesAndCosts) {
    const FileLayerStructure layers = layersOf({"Top", "Bottom"});
    const struct {
        const char* name;
        const char* entry;
        bool fanout, routing, optimizer;
        // In these columns -1 stands for a phase that is off and 0 for one that is on without a
        // number. Without an entry fanout is off, while routing and the optimizer are on.
        int maxFanout, maxRouting, maxOptimizer;
    } cases[] = {
        {"only layer entries", "(layer_rule Top (active on)))", false, true, true, -1, 0, 0},
        {"fanout with a pass count", "(fanout 3))", true, true, true, 3, 0, 0},
        {"every phase off", "(fanout off) (autoroute off) (optimize off))", false, false, false, -1, -1, -1},
        {"on and other values give 0", "(fanout on) (autoroute x) (optimize 7 8 (y)))", true, true, true, 0, 0, 7},
    };
    // In the last case "(optimize 7 8 (y))" keeps 7: the first number counts, and the rest of the
    // entry is skipped, nested brackets included.
    for (const auto& c : cases) {
        const auto settings = readSettings(c.entry, layers);
        ASSERT_TRUE(settings) << c.name;
        EXPECT_EQ(settings->isFanoutOn(), c.fanout) << c.name;
        EXPECT_EQ(settings->isRoutingPassesOn(), c.routing) << c.name;
        EXPECT_EQ(settings->isOptimizerOn(), c.optimizer) << c.name;
        EXPECT_EQ(settings->getMaxFanoutPasses(), c.maxFanout) << c.name;
        EXPECT_EQ(settings->getMaxRoutingPasses(), c.maxRouting) << c.name;
        EXPECT_EQ(settings->getMaxOptimizerPasses(), c.maxOptimizer) << c.name;
        EXPECT_EQ(settings->layerCount(), 2) << c.name;
    }

    // The start pass is held within 1 to 99, so 0 becomes 1, 150 becomes 99 and 42 stays. Costs
    // below 1 are raised to 1, as 0 and -5 show. Only the first element names std::pair, which
    // fixes the element type for the braces after it.
    for (const auto& [given, stored] : {std::pair{0, 1}, {150, 99}, {42, 42}}) {
        const auto settings = readSettings("(start_pass " + std::to_string(given) + ") (via_cost 0) (plane_via_cost 7)"
                                           " (start_ripup_cost -5) (vias_allowed off))",
                                           layers);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->getStartPassNumber(), stored);
        EXPECT_EQ(settings->getViaCost(), 1);
        EXPECT_EQ(settings->getSecondViaCost(), 7);
        EXPECT_EQ(settings->getStartRipupCost(), 1);
        EXPECT_FALSE(settings->isViasAllowed());
    }
}

TEST(RouterSettingsScopeTest, LayerEntries) {
    const FileLayerStructure layers = layersOf({"Top", "Bottom"});
    const auto settings = readSettings("(layer_rule Bottom (active on) (preferred_direction horizontal)"
                                       " (preferred_cost 2.5) (against_cost 0.01) (unknown 1)))",
                                       layers);
    ASSERT_TRUE(settings);
    // Bottom is layer 1. The unknown entry after the costs is skipped and does not spoil the
    // layer's values.
    EXPECT_TRUE(settings->isLayerActive(1));
    EXPECT_TRUE(settings->isPreferredHorizontal(1));
    EXPECT_DOUBLE_EQ(settings->getPreferredCost(1), 2.5);
    // The 0.01 in the text is below the smallest cost kept and is raised to 0.1.
    EXPECT_DOUBLE_EQ(settings->getAgainstCost(1), 0.1);
    // Top has no entry in this scope and comes back inactive.
    EXPECT_FALSE(settings->isLayerActive(0));

    // One bad layer entry discards the settings as a whole, even though the via_cost beside it is
    // valid. Exactly one message is expected for each, so the entries that follow must not add
    // another.
    const struct {
        const char* name;
        const char* entry;
        const char* message;
    } dropped[] = {
        {"undeclared layer", "(via_cost 3) (layer_rule Inner (active on)) (start_pass 5))",
         "settings.dsn:1: layer 'Inner' of the router settings not found: a layer declared before the settings expected"},
        {"bad direction", "(layer_rule Top (preferred_direction diagonal) (active on)) (via_cost 3))",
         "settings.dsn:1: 'horizontal' or 'vertical' expected as preferred direction, found name 'diagonal'"},
        {"direction not closed", "(layer_rule Top (preferred_direction vertical x)) (via_cost 3))",
         "settings.dsn:1: closing bracket expected after the preferred direction, found name 'x'"},
    };
    for (const auto& c : dropped) {
        std::vector<std::string> messages;
        EXPECT_FALSE(readSettings(c.entry, layers, &messages)) << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST(RouterSettingsScopeTest, EndOfFile) {
    const FileLayerStructure layers = layersOf({"Top"});
    // The first text closes fanout but not the scope; the second ends inside the layer entry. The
    // helper is no use here, since the "(next)" it appends would supply more text.
    for (const char* input : {"(fanout 3)", "(layer_rule Top (active on)"}) {
        DesignScanner scanner(input, "cut.dsn");
        DiagnosticsCapture capture;
        EXPECT_FALSE(RouterSettingsScope::read(&layers, scanner)) << input;
        EXPECT_FALSE(capture.lines().empty()) << input;
        EXPECT_TRUE(scanner.nextToken().isEnd()) << input;
    }
}

TEST(RouterSettingsScopeTest, WrittenSettingsReadBack) {
    // The reader looks layers up in the file's structure and the writer takes names from the
    // board's, so both need the same names in the same order.
    const FileLayerStructure fileLayers = layersOf({"Top", "In 1", "Bottom"});
    const board::LayerStructure layers({{"Top", true}, {"In 1", true}, {"Bottom", true}});
    RoutingJobSettings settings(geometry::AxisBox(0, 0, 300, 100), layers);
    settings.setFanoutOn(true);
    settings.setMaxFanoutPasses(7);
    settings.setOptimizerOn(false);
    settings.setViasAllowed(false);
    settings.setViaCost(33);
    settings.setSecondViaCost(4);
    settings.setStartRipupCost(250);
    settings.setStartPassNumber(12);
    settings.setLayerActive(1, false);
    // Neither 1.1 nor 1/3 has an exact binary value, so these costs show how much precision
    // survives the text.
    settings.setPreferredCost(2, 1.1);
    settings.setAgainstCost(2, 1.0 / 3.0);

    const geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), "\"");
    std::ostringstream out;
    geometry::ScopedTextWriter writer(out);
    RouterSettingsScope::write(identifiers, layers, settings, writer);
    ASSERT_TRUE(writer.close());
    const std::string text = out.str();
    // The name holds a blank and must be quoted, or it would be read as two words.
    EXPECT_NE(text.find("(layer_rule \"In 1\"\n"), std::string::npos) << text;

    DesignScanner scanner(text, "written.dsn");
    // The reader expects the opening bracket and the keyword to be consumed already, so the test
    // takes them off first.
    ASSERT_TRUE(scanner.nextToken().isOpen());
    ASSERT_TRUE(scanner.nextToken().is(KeywordId::ROUTER_SETTINGS_KEYWORD));
    DiagnosticsCapture capture;
    const auto read = RouterSettingsScope::read(&fileLayers, scanner);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(capture.count(), 0u);

    // The flags come back; the pass counts of enabled phases as 0; the costs
    // to single precision.
    RoutingJobSettings expected = settings;
    // The 7 fanout passes set above come back as 0, because the text says only that the phase is
    // on. The optimizer is off and therefore reads as -1.
    expected.setMaxFanoutPasses(0);
    expected.setMaxRoutingPasses(0);
    expected.setMaxOptimizerPasses(-1);
    RoutingJobSettings readBack = *read;
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(static_cast<float>(read->getPreferredCost(layer)), static_cast<float>(settings.getPreferredCost(layer)));
        EXPECT_EQ(static_cast<float>(read->getAgainstCost(layer)), static_cast<float>(settings.getAgainstCost(layer)));
        // Once compared as floats, the original costs are copied over the ones read, so that the
        // exact comparison below can cover the remaining fields without failing on rounding.
        readBack.setPreferredCost(layer, settings.getPreferredCost(layer));
        readBack.setAgainstCost(layer, settings.getAgainstCost(layer));
    }
    EXPECT_TRUE(readBack == expected) << text;
}

} // namespace
} // namespace marrowick::designfile
