/*
 * Checks the default values of the routing job settings, the per-layer directions and costs
 * derived from the board's shape, and how setters treat values and layer numbers out of range.
 * Settings made without a board have no layers, so a test that needs some either passes a box with
 * a layer structure or calls setLayerCount first. The expected costs follow from the ratio of the
 * board's sides and the number of signal layers.
 */
#include "router/board/RoutingJobSettings.h"

#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

using namespace marrowick::board;
using marrowick::geometry::AxisBox;
using marrowick::geometry::DiagnosticsCapture;

namespace {

// Makes one layer per flag, true meaning a signal layer. The names L0, L1 and so on come from the
// number of layers added so far, so they match the layer index.
LayerStructure layersOf(std::initializer_list<bool> signalFlags) {
    std::vector<BoardLayer> layers;
    for (bool signal : signalFlags) {
        std::string name = "L";
        name += std::to_string(layers.size());
        layers.push_back({name, signal});
    }
    return LayerStructure(std::move(layers));
}

TEST(RoutingJobSettingsTest, DefaultsOfTheTable) {
    const RoutingJobSettings settings;
    EXPECT_EQ(settings.getViaCost(), 50);
    EXPECT_EQ(settings.getSecondViaCost(), 5);
    EXPECT_EQ(settings.getStartRipupCost(), 100);
    EXPECT_EQ(settings.getStartPassNumber(), 1);
    EXPECT_EQ(settings.getMaxOptimizerPasses(), 5);
    EXPECT_EQ(settings.getMaxRoutingPasses(), 10);
    EXPECT_EQ(settings.getMaxFanoutPasses(), 5);
    EXPECT_EQ(settings.getAngleRule(), AngleRule::DIAGONAL_45);
    EXPECT_FALSE(settings.isFanoutOn());
    EXPECT_TRUE(settings.isRoutingPassesOn());
    EXPECT_TRUE(settings.isOptimizerOn());
    EXPECT_TRUE(settings.isViasAllowed());
    EXPECT_FALSE(settings.isHostMonitored());
    EXPECT_FALSE(settings.isIntermediateExport());
    EXPECT_EQ(settings.layerCount(), 0);
}

// A board wider than high: the first signal layer is horizontal, plane
// layers repeat the direction of the signal layer before them, and with three
// signal layers the outer layers cost 0.6 more.
TEST(RoutingJobSettingsTest, PerLayerDefaultsOfAWideBoard) {
    // The extra cost against the preferred direction is the board's length along that direction
    // divided by its length across: 100 / 50 = 2 on horizontal layers, 50 / 100 = 0.5 on vertical
    // ones. Layer 0 is an outer layer, so it costs 1.6 along and 1.6 + 2 = 3.6 across.
    const RoutingJobSettings settings(AxisBox(0, 0, 100, 50), layersOf({true, false, true, true}));
    const struct {
        bool active;
        bool horizontal;
        double preferred;
        double against;
    } expected[] = {
        {true, true, 1.6, 3.6},
        {false, true, 1.0, 3.0},
        {true, false, 1.0, 1.5},
        {true, true, 1.6, 3.6},
    };
    ASSERT_EQ(settings.layerCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings.isLayerActive(i), expected[i].active);
        EXPECT_EQ(settings.isPreferredHorizontal(i), expected[i].horizontal);
        EXPECT_DOUBLE_EQ(settings.getPreferredCost(i), expected[i].preferred);
        EXPECT_DOUBLE_EQ(settings.getAgainstCost(i), expected[i].against);
    }
    // Layer 2 prefers vertical, so its horizontal cost is the one against the direction; on layer
    // 0 the roles are swapped.
    EXPECT_DOUBLE_EQ(settings.getHorizontalCost(2), 1.5);
    EXPECT_DOUBLE_EQ(settings.getVerticalCost(2), 1.0);
    EXPECT_DOUBLE_EQ(settings.getHorizontalCost(0), 1.6);
    EXPECT_DOUBLE_EQ(settings.getVerticalCost(0), 3.6);
}

TEST(RoutingJobSettingsTest, SquareAndDegenerateBoardsCostTwoAcross) {
    // A square, a single point and a default box must all act as ratio 1, so a board without
    // extent causes no division by zero. With two signal layers the outer ones carry no surcharge.
    for (const AxisBox& box : {AxisBox(-7, -7, 7, 7), AxisBox(0, 0, 0, 0), AxisBox()}) {
        const RoutingJobSettings settings(box, layersOf({true, true}));
        EXPECT_TRUE(settings.isPreferredHorizontal(0));
        EXPECT_FALSE(settings.isPreferredHorizontal(1));
        for (int i = 0; i < 2; ++i) {
            EXPECT_DOUBLE_EQ(settings.getPreferredCost(i), 1.0);
            EXPECT_DOUBLE_EQ(settings.getAgainstCost(i), 2.0);
        }
    }
    // Higher than wide: the first signal layer is vertical.
    const RoutingJobSettings tall(AxisBox(0, 0, 30, 100), layersOf({true, true}));
    EXPECT_FALSE(tall.isPreferredHorizontal(0));
    // 100 / 30 is expected as 3.3, rounded to one decimal; the horizontal layer below gets 30 /
    // 100 = 0.3.
    EXPECT_DOUBLE_EQ(tall.getAgainstCost(0), 1.0 + 3.3);
    EXPECT_DOUBLE_EQ(tall.getAgainstCost(1), 1.0 + 0.3);
}

TEST(RoutingJobSettingsTest, SettersClamp) {
    RoutingJobSettings settings;
    // Gives the per-layer setters further down a layer 0 to work on.
    settings.setLayerCount(1);
    const struct {
        int given;
        // The start pass is held between 1 and 99, while the costs have only the lower bound of 1:
        // 150 becomes 99 here but stays 150 as a cost.
        int startPass;
        int cost;
    } cases[] = {{0, 1, 1}, {-5, 1, 1}, {1, 1, 1}, {42, 42, 42}, {99, 99, 99}, {150, 99, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        settings.setStartPassNumber(c.given);
        settings.setViaCost(c.given);
        settings.setSecondViaCost(c.given);
        settings.setStartRipupCost(c.given);
        EXPECT_EQ(settings.getStartPassNumber(), c.startPass);
        EXPECT_EQ(settings.getViaCost(), c.cost);
        EXPECT_EQ(settings.getSecondViaCost(), c.cost);
        EXPECT_EQ(settings.getStartRipupCost(), c.cost);
    }
    settings.setStartPassNumber(99);
    // Incrementing is not held to the setter's upper bound, so 99 goes on to 100.
    settings.incrementStartPassNumber();
    EXPECT_EQ(settings.getStartPassNumber(), 100);

    // Layer costs have a floor of 0.1, which catches small positive values and negative ones
    // alike.
    settings.setPreferredCost(0, 0.01);
    settings.setAgainstCost(0, -3.0);
    EXPECT_DOUBLE_EQ(settings.getPreferredCost(0), 0.1);
    EXPECT_DOUBLE_EQ(settings.getAgainstCost(0), 0.1);
    settings.setPreferredCost(0, 2.5);
    EXPECT_DOUBLE_EQ(settings.getPreferredCost(0), 2.5);
    // Pass limits are stored as given, negative values included.
    settings.setMaxRoutingPasses(-3);
    EXPECT_EQ(settings.getMaxRoutingPasses(), -3);
}

TEST(RoutingJobSettingsTest, LayerOutsideTheArraysIsReportedAndIgnored) {
    RoutingJobSettings settings(AxisBox(0, 0, 10, 10), layersOf({true, true}));
    const RoutingJobSettings before = settings;
    DiagnosticsCapture capture;
    // With two layers, 2 is the first index past the end.
    for (int layer : {-1, 2, 1000}) {
        settings.setLayerActive(layer, false);
        settings.setPreferredCost(layer, 5.0);
        EXPECT_FALSE(settings.isLayerActive(layer));
        EXPECT_EQ(settings.getAgainstCost(layer), 0.0);
        EXPECT_EQ(settings.getHorizontalCost(layer), 0.0);
    }
    // Three layers times five calls: the getters report a bad layer as the setters do, then answer
    // false or 0.
    EXPECT_EQ(capture.count(), 15u);
    EXPECT_EQ(settings, before);
}

TEST(RoutingJobSettingsTest, SetLayerCountResetsTheLayers) {
    RoutingJobSettings settings(AxisBox(0, 0, 10, 10), layersOf({true, true}));
    // The two existing layers are not carried over. All three start inactive with cost 0, which is
    // below the 0.1 the cost setters would allow.
    settings.setLayerCount(3);
    ASSERT_EQ(settings.layerCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(settings.isLayerActive(i));
        EXPECT_FALSE(settings.isPreferredHorizontal(i));
        EXPECT_EQ(settings.getPreferredCost(i), 0.0);
    }
}

} // namespace
