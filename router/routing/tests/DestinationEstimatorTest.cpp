#include "router/routing/DestinationEstimator.h"

#include "router/geometry/AxisBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace marrowick::routing {
namespace {

using geometry::AxisBox;
using geometry::RealPoint;

// Four active layers: the outer ones dear across (layer 0 vertically, layer 3
// horizontally), the inner ones cheap both ways; a via costs 100.
DestinationEstimator fourLayers() {
    const std::vector<board::LayerTraceCosts> costs = {{1.0, 2.0}, {1.0, 1.0}, {1.0, 1.0}, {2.0, 1.0}};
    const std::vector<char> active = {1, 1, 1, 1};
    return DestinationEstimator(costs, active, 100.0);
}

TEST(DestinationEstimatorTest, CostFactorsFromTheActiveLayers) {
    struct Case {
        const char* name;
        std::vector<board::LayerTraceCosts> costs;
        std::vector<char> active;
        double firstMin, firstMax, lastMin, lastMax, cheapestMax, firstFactor, lastFactor, outerFactor;
        int activeCount;
    };
    const Case cases[] = {
        {"all active", {{1, 2}, {1, 1}, {1, 1}, {2, 1}}, {1, 1, 1, 1}, 1, 2, 1, 2, 1, 1, 1, 1, 4},
        {"dear inner layers", {{1, 3}, {4, 5}, {2, 6}}, {1, 1, 1}, 1, 3, 2, 6, 3, 1, 2, 1, 3},
        {"outer layer inactive", {{1, 2}, {1, 1}, {3, 4}}, {0, 1, 1}, 0, 0, 3, 4, 0, 0, 0, 0, 2},
        {"inner layer inactive", {{2, 3}, {1, 1}, {2, 5}}, {1, 0, 1}, 2, 3, 2, 5, 3, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DestinationEstimator e(c.costs, c.active, 10.0);
        EXPECT_DOUBLE_EQ(e.firstMinCost(), c.firstMin);
        EXPECT_DOUBLE_EQ(e.firstMaxCost(), c.firstMax);
        EXPECT_DOUBLE_EQ(e.lastMinCost(), c.lastMin);
        EXPECT_DOUBLE_EQ(e.lastMaxCost(), c.lastMax);
        EXPECT_DOUBLE_EQ(e.cheapestMaxCost(), c.cheapestMax);
        EXPECT_DOUBLE_EQ(e.firstViaFactor(), c.firstFactor);
        EXPECT_DOUBLE_EQ(e.lastViaFactor(), c.lastFactor);
        EXPECT_DOUBLE_EQ(e.outerViaFactor(), c.outerFactor);
        EXPECT_EQ(e.activeLayerCount(), c.activeCount);
    }
}

TEST(DestinationEstimatorTest, EstimatesOverLayersAndVias) {
    // Destination on the last layer only, 1000 to the right of the origin.
    DestinationEstimator e = fourLayers();
    e.addDestination(AxisBox(1000, 0, 1100, 100), 3);
    struct Case {
        const char* name;
        AxisBox query;
        int layer;
        double expected;
    };
    // Gaps to the destination from x 0: 1000 across, 0 or 400 up.
    const Case cases[] = {
        // One via to the last layer, then the cheaper direction there.
        {"layer 0, level", AxisBox(0, 0, 0, 0), 0, 1000 + 100},
        {"layer 0, 400 above", AxisBox(0, 500, 0, 500), 0, 1000 + 400 + 100},
        // Same layer but dear horizontally (2000): two vias through an inner
        // layer are cheaper.
        {"last layer, level", AxisBox(0, 0, 0, 0), 3, 1000 + 200},
        {"last layer, 400 above", AxisBox(0, 500, 0, 500), 3, 1000 + 400 + 200},
        {"inner layer", AxisBox(0, 0, 0, 0), 1, 1000 + 100},
        {"inner layer, 400 above", AxisBox(0, 500, 0, 500), 2, 1000 + 400 + 100},
        {"on the destination", AxisBox(1050, 50, 1060, 60), 3, 0},
        {"beside the destination", AxisBox(1050, 200, 1060, 210), 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(e.estimate(c.query, c.layer), c.expected);
    }
}

TEST(DestinationEstimatorTest, SameLayerTermWeighsTheDirections) {
    // Two layers, the last one dear horizontally; the query lies beside the
    // destination on the same layer.
    const std::vector<board::LayerTraceCosts> costs = {{1, 1}, {3, 1}};
    const std::vector<char> active = {1, 1};
    DestinationEstimator e(costs, active, 100000.0);
    e.addDestination(AxisBox(1000, 1000, 2000, 2000), 1);
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 0, 0, 0), 1), std::sqrt(3000.0 * 3000.0 + 1000.0 * 1000.0));
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(1500, 0, 1500, 0), 1), 1000.0);
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 1500, 0, 1500), 1), 3000.0);
}

TEST(DestinationEstimatorTest, PointsBecomeTheirIntegerBox) {
    DestinationEstimator e = fourLayers();
    e.addDestination(AxisBox(1000, 0, 1100, 100), 3);
    // (0.5, 0.5) stands for the box (0, 0) .. (1, 1): 999 to go.
    EXPECT_DOUBLE_EQ(e.estimateAtPoint(RealPoint(0.5, 0.5), 1), 999 + 100);
    EXPECT_DOUBLE_EQ(e.estimateAtPoint(RealPoint(-0.5, 0.0), 1), 1000 + 100);
}

TEST(DestinationEstimatorTest, OneActiveLayerUsesOnlyTheSameLayer) {
    const std::vector<board::LayerTraceCosts> costs = {{1, 1}};
    const std::vector<char> active = {1};
    DestinationEstimator e(costs, active, 50.0);
    e.addDestination(AxisBox(100, 0, 200, 0), 0);
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 0, 0, 0), 0), 100.0);
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(150, -10, 160, 10), 0), 0.0);

    // Two layers of which one is active: layer 0 sees only its own group.
    const std::vector<board::LayerTraceCosts> two = {{1, 1}, {1, 1}};
    const std::vector<char> oneActive = {1, 0};
    DestinationEstimator f(two, oneActive, 50.0);
    f.addDestination(AxisBox(100, 0, 200, 0), 1);
    EXPECT_DOUBLE_EQ(f.estimate(AxisBox(0, 0, 0, 0), 0), DestinationEstimator::NO_DESTINATION);
}

TEST(DestinationEstimatorTest, WithoutDestinationEverythingIsFarAway) {
    const DestinationEstimator e = fourLayers();
    EXPECT_FALSE(e.hasDestination());
    for (int layer = 0; layer < 4; ++layer)
        EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 0, 10, 10), layer), DestinationEstimator::NO_DESTINATION);
}

TEST(DestinationEstimatorTest, DestinationsOfAGroupAreUnited) {
    DestinationEstimator e = fourLayers();
    e.addDestination(AxisBox(1000, 0, 1100, 100), 1);
    e.addDestination(AxisBox(-600, 0, -500, 100), 2);
    e.addDestination(AxisBox::EMPTY, 0);
    // Inner group (-600 .. 1100): a query between the two pieces lies in it.
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 50, 0, 50), 2), 0.0);
    // Layer 0 has no destination of its own: one via to the inner group.
    EXPECT_DOUBLE_EQ(e.estimate(AxisBox(0, 50, 0, 50), 0), 0 + 1 * 0 + 100);
}

} // namespace
} // namespace marrowick::routing
