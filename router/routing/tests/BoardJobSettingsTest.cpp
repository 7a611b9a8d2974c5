/*
 * Checks how the settings kept for a board become the two structs the router works from.
 * routeSettings takes the settings and the board and gives the layer and via part; jobSettings
 * takes the settings alone and gives pass numbers, costs and switches. Within each struct the
 * numbers under test differ, so two swapped fields show up as a failure.
 */
#include "router/routing/BoardJobSettings.h"

#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/tests/BoardBuilder.h"

#include <gtest/gtest.h>

namespace marrowick::routing {
namespace {

using board::testing::BoardBuilder;

TEST(BoardJobSettings, SearchAndJobSettingsFollowTheBoardSettings) {
    board::testing::TestBoard b = BoardBuilder().layers(2).nets(1).build();
    board::RoutingJobSettings s;
    s.setLayerCount(2);
    s.setLayerActive(0, true);
    s.setLayerActive(1, false);
    s.setPreferredHorizontal(0, true);
    s.setPreferredCost(0, 1.5);
    s.setAgainstCost(0, 3.0);
    s.setPreferredHorizontal(1, false);
    s.setPreferredCost(1, 2.0);
    s.setAgainstCost(1, 4.0);
    s.setViaCost(70);
    s.setViasAllowed(false);
    s.setSecondViaCost(9);
    s.setStartRipupCost(200);
    s.setStartPassNumber(4);
    s.setMaxRoutingPasses(7);
    s.setMaxOptimizerPasses(-1);
    s.setMaxFanoutPasses(2);
    s.setFanoutOn(true);
    s.setOptimizerOn(false);

    const RouteSettings route = BoardJobSettings::routeSettings(s, b.board());
    EXPECT_EQ(route.layerActive, (std::vector<char>{1, 0}));
    ASSERT_EQ(route.layerTraceCosts.size(), 2u);
    // (horizontal, vertical): layer 0 prefers horizontal, layer 1 vertical.
    EXPECT_EQ(route.layerTraceCosts[0].horizontalCost, 1.5);
    EXPECT_EQ(route.layerTraceCosts[0].verticalCost, 3.0);
    // Layer 1 prefers vertical, so its cost against the preferred direction, 4.0, lands on
    // horizontal and its preferred cost, 2.0, on vertical.
    EXPECT_EQ(route.layerTraceCosts[1].horizontalCost, 4.0);
    EXPECT_EQ(route.layerTraceCosts[1].verticalCost, 2.0);
    EXPECT_EQ(route.viaCost, 70);
    EXPECT_FALSE(route.viasAllowed);

    const JobSettings job = BoardJobSettings::jobSettings(s);
    EXPECT_EQ(job.secondViaCost, 9);
    EXPECT_EQ(job.startRipupCost, 200);
    EXPECT_EQ(job.currentPass, 4);
    EXPECT_EQ(job.maxPasses, 7);
    EXPECT_EQ(job.optimizerPasses, -1);
    EXPECT_EQ(job.fanoutPasses, 2);
    EXPECT_TRUE(job.fanout);
    // No setter above touches this one: true is what the settings start with.
    EXPECT_TRUE(job.autoroute);
    EXPECT_FALSE(job.optimize);
    // The preferred-direction cost of each layer, whichever direction that is; the inactive layer
    // 1 keeps its entry.
    EXPECT_EQ(job.firstTraceCosts, (std::vector<double>{1.5, 2.0}));
}

// The settings have no layers but the board has two, so the active layers come from
// RouteSettings::forBoard. The via cost does not hang on the layer count, and the 80 still gets
// through.
TEST(BoardJobSettings, SettingsOfAnotherLayerCountKeepTheBoardDefaults) {
    board::testing::TestBoard b = BoardBuilder().layers(2).nets(1).build();
    board::RoutingJobSettings s; // no layers
    s.setViaCost(80);
    const RouteSettings route = BoardJobSettings::routeSettings(s, b.board());
    const RouteSettings defaults = RouteSettings::forBoard(b.board());
    EXPECT_EQ(route.layerActive, defaults.layerActive);
    EXPECT_EQ(route.viaCost, 80);
}

} // namespace
} // namespace marrowick::routing
