/*
 * Feeds short key and value texts to RoutingJobSettingsFile and compares the resulting
 * RoutingJobSettings getter by getter. The reader changes the settings object it is given, and
 * problems go to the diagnostics, which a DiagnosticsCapture collects while it is in scope. The
 * last test does not use the reader: it checks the trace costs that RoutingJobSettings derives
 * from the board's shape.
 */
#include "router/interaction/RoutingJobSettingsFile.h"

#include "router/board/RoutingJobSettings.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace marrowick::interaction {
namespace {

// Two signal layers on a square board.
board::RoutingJobSettings settingsOfABoard() {
    const board::LayerStructure layers({{"Top", true}, {"Bottom", true}});
    return board::RoutingJobSettings(geometry::AxisBox(0, 0, 1000, 1000), layers);
}

// The rows of the table below fill this by position, so the order of the members must not change
// without changing every row.
struct Expected {
    int routingPasses, optimizerPasses, fanoutPasses;
    bool routingOn, optimizerOn, fanoutOn;
    int startPass, viaCost, secondViaCost, ripupCost;
    board::AngleRule angle;
    bool intermediateExport;
};

// The row's name is streamed into each check, as a failure would otherwise not tell which text
// caused it.
void expectSettings(const board::RoutingJobSettings& s, const Expected& e, const char* name) {
    EXPECT_EQ(s.getMaxRoutingPasses(), e.routingPasses) << name;
    EXPECT_EQ(s.getMaxOptimizerPasses(), e.optimizerPasses) << name;
    EXPECT_EQ(s.getMaxFanoutPasses(), e.fanoutPasses) << name;
    EXPECT_EQ(s.isRoutingPassesOn(), e.routingOn) << name;
    EXPECT_EQ(s.isOptimizerOn(), e.optimizerOn) << name;
    EXPECT_EQ(s.isFanoutOn(), e.fanoutOn) << name;
    EXPECT_EQ(s.getStartPassNumber(), e.startPass) << name;
    EXPECT_EQ(s.getViaCost(), e.viaCost) << name;
    EXPECT_EQ(s.getSecondViaCost(), e.secondViaCost) << name;
    EXPECT_EQ(s.getStartRipupCost(), e.ripupCost) << name;
    EXPECT_EQ(s.getAngleRule(), e.angle) << name;
    EXPECT_EQ(s.isIntermediateExport(), e.intermediateExport) << name;
}

TEST(RoutingJobSettingsFileTest, KeysAndValues) {
    using board::AngleRule;
    // Some rules the rows fix: a pass count above 0 switches its stage on, and the word off
    // switches it off. Out of range numbers are clamped without a message, so start_pass 150
    // becomes 99 and via_cost 0 becomes 1. Keys are case sensitive, and unknown keys or keys
    // without a value are skipped silently. Only words that are no whole numbers are reported:
    // many, 2.5 and x give the 3 messages of their row.
    const struct {
        const char* name;
        const char* text;
        Expected expected;
        int messages;
    } cases[] = {
        {"empty file: the reset values", "", {0, 0, 0, true, false, false, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
        {"only routing passes", "routing_passes 3\n",
         {3, 0, 0, true, false, false, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
        {"every key",
         "routing_passes 7\noptimizer_passes 2\nfanout_passes 4\nstart_pass 3\nvia_cost 20\nsecond_via_cost 9\n"
         "ripup_cost 300\nangle 90\nintermediate_export on\n",
         {7, 2, 4, true, true, true, 3, 20, 9, 300, AngleRule::ORTHOGONAL_90, true}, 0},
        {"off words", "routing_passes off\noptimizer_passes off\nfanout_passes off\n",
         {0, 0, 0, false, false, false, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
        {"clamped values", "start_pass 150\nvia_cost 0\nripup_cost -4\nangle any\n",
         {0, 0, 0, true, false, false, 99, 1, 5, 1, AngleRule::ANY_ANGLE, false}, 0},
        {"a key without value, and a line of three words", "optimizer_passes\nfanout_passes 6 extra words\n",
         {0, 0, 6, true, false, true, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
        {"unknown keys, other case, blank lines and tabs", "ROUTING_PASSES 4\nfoo 1\n\n \t\nangle\t45\r\n",
         {0, 0, 0, true, false, false, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
        {"words that are no numbers are reported and ignored",
         "routing_passes many\nstart_pass 2.5\nvia_cost 12\nsecond_via_cost x\n",
         {0, 0, 0, true, false, false, 1, 12, 5, 100, AngleRule::DIAGONAL_45, false}, 3},
        {"intermediate export needs the on word", "intermediate_export yes\n",
         {0, 0, 0, true, false, false, 1, 50, 5, 100, AngleRule::DIAGONAL_45, false}, 0},
    };
    for (const auto& c : cases) {
        board::RoutingJobSettings settings = settingsOfABoard();
        // Differs from the 1 that most rows expect, the empty text included. This shows that
        // reading first resets the start pass instead of keeping the old number.
        settings.setStartPassNumber(5);
        // Starts off, so that the row with every key can only get its true from the text.
        settings.setIntermediateExport(false);
        // A new capture for each row, made before the read, so that its count holds the messages
        // of this text alone.
        geometry::DiagnosticsCapture capture;
        RoutingJobSettingsFile::readFromString(settings, c.text, "run.cfg");
        expectSettings(settings, c.expected, c.name);
        EXPECT_EQ(static_cast<int>(capture.count()), c.messages) << c.name;
    }
}

TEST(RoutingJobSettingsFileTest, ABadNumberNamesFileLineAndKey) {
    board::RoutingJobSettings settings = settingsOfABoard();
    geometry::DiagnosticsCapture capture;
    RoutingJobSettingsFile::readFromString(settings, "routing_passes 3\n\nripup_cost lots\n", "run.cfg");
    ASSERT_EQ(capture.count(), 1u);
    const std::string line = capture.lines()[0];
    // rfind with position 0 only matches at the start, so this is a prefix test.
    EXPECT_EQ(line.rfind("run.cfg:3:", 0), 0u) << line;
    EXPECT_NE(line.find("ripup_cost"), std::string::npos) << line;
    // The bad word leaves the cost at its reset value.
    EXPECT_EQ(settings.getStartRipupCost(), 100);
}

TEST(RoutingJobSettingsFileTest, AFileThatCannotBeOpenedIsNamedAndChangesNothing) {
    board::RoutingJobSettings settings = settingsOfABoard();
    // Not the reset value 1: if the reader reset the settings before it found that the file cannot
    // be opened, the comparison with the copy below would fail.
    settings.setStartPassNumber(4);
    const board::RoutingJobSettings before = settings;
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(RoutingJobSettingsFile::readFromText(settings, "/nonexistent-folder/run.cfg"));
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_NE(capture.lines()[0].find("/nonexistent-folder/run.cfg"), std::string::npos);
    EXPECT_EQ(settings, before);
}

TEST(RoutingJobSettingsFileTest, ReadsAFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "interaction_settings_test.cfg";
    {
        // The stream lives in its own block, so it is flushed and closed before the reader opens
        // the same path.
        std::ofstream out(path);
        out << "routing_passes 2\nfanout_passes 1\n";
    }
    board::RoutingJobSettings settings = settingsOfABoard();
    EXPECT_TRUE(RoutingJobSettingsFile::readFromText(settings, path.string()));
    EXPECT_EQ(settings.getMaxRoutingPasses(), 2);
    EXPECT_TRUE(settings.isFanoutOn());
    EXPECT_EQ(settings.getMaxFanoutPasses(), 1);
    std::filesystem::remove(path);
}

TEST(RoutingJobSettingsFileTest, LayerTraceCostsPerLayer) {
    // A wide board: the first signal layer horizontal, the second vertical.
    const board::LayerStructure layers({{"Top", true}, {"Bottom", true}});
    // The numbers fit a cost of 1 along the preferred direction and 1 plus a ratio of the box's
    // sides against it: 1 + 100 / 50 = 3 for vertical traces on the horizontal layer, and 1 + 50 /
    // 100 = 1.5 for horizontal traces on the vertical one.
    const board::RoutingJobSettings settings(geometry::AxisBox(0, 0, 100, 50), layers);
    const std::vector<board::LayerTraceCosts> costs = settings.getLayerTraceCosts();
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_DOUBLE_EQ(costs[0].horizontalCost, 1.0);
    EXPECT_DOUBLE_EQ(costs[0].verticalCost, 3.0);
    EXPECT_DOUBLE_EQ(costs[1].horizontalCost, 1.5);
    EXPECT_DOUBLE_EQ(costs[1].verticalCost, 1.0);
}

} // namespace
} // namespace marrowick::interaction
