/*
 * Checks how the parameters for routing one net are worked out from three sources: the board's
 * rules, the net's class with its via policy, and the route settings. The tests build a small
 * four-layer board, adjust a class or the settings, construct the parameters and compare the
 * derived layers, widths, via sizes and costs with values worked by hand. The pass tests instead
 * change the built object through its setters and read the search limits that follow from them.
 * Each test builds its own board, so rule changes in one do not reach another.
 */
#include "router/routing/RouteParameters.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/tests/BoardBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace marrowick::routing {
namespace {

using board::testing::BoardBuilder;
using board::testing::TestBoard;

// A pair has equality built in, so one assertion can compare the horizontal and vertical cost
// together.
std::pair<double, double> costsOf(const board::LayerTraceCosts& c) { return {c.horizontalCost, c.verticalCost}; }

// Four layers, the second a plane; clearance 200 (compensation 100); nets
// N1..N3 in the default class (half width 1500, no via policy).
TestBoard planeBoard() { return BoardBuilder().layers({"top", "-gnd", "inner", "bottom"}).clearance(200).nets(3).build(); }

// A net class "narrow" of half width 300, without layer 2, whose policy has
// a through via of pads 800 wide (clearance class 1) and an attachable blind
// via of pads 1200 wide on layers 0..1; net 2 belongs to it.
void addNarrowClass(TestBoard& b) {
    board::RuleBook& rules = b->rules();
    board::NetClassPtr narrow = rules.addNetClass("narrow");
    narrow->setHalfWidthAllLayers(300);
    narrow->setLayerActive(2, false);
    auto through = std::make_shared<board::ViaType>("through", b.padstack(400, 0, 3), 1, false,
                                                    rules.sharedClearanceTable());
    auto blind = std::make_shared<board::ViaType>("blind", b.padstack(600, 0, 1), 1, true,
                                                  rules.sharedClearanceTable());
    rules.viaTypes().add(through);
    rules.viaTypes().add(blind);
    auto policy = std::make_shared<board::ViaPolicy>("narrow vias");
    // The append order matters to the tests: the spans are expected in policy order, through via
    // first and blind via second.
    policy->append(through);
    policy->append(blind);
    rules.appendViaPolicy(policy);
    narrow->setViaPolicy(policy);
    rules.netTable().getNet(2)->setNetClass(narrow);
}

TEST(RouteParametersTest, NetTheBoardDoesNotKnow) {
    TestBoard b = planeBoard();
    // The board has nets 1 to 3 only, so 99 has no net and no class of its own.
    const RouteParameters p(b.board(), 99, RouteSettings::forBoard(b.board()));
    EXPECT_EQ(p.net(), 99);
    EXPECT_EQ(p.clearanceClass(), 1);
    EXPECT_EQ(p.viaClearanceClass(), 1);
    EXPECT_TRUE(p.viaSpans().empty());
    EXPECT_EQ(p.viaPolicy()->count(), 0);
    EXPECT_FALSE(p.attachAllowed());
    // Layer 1 is the plane, which traces must not use.
    const bool active[] = {true, false, true, true};
    for (int layer = 0; layer < 4; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(p.isLayerActive(layer), active[layer]);
        // Net 1's class stands in.
        EXPECT_EQ(p.traceHalfWidth(layer), 1500);
        // The half width grows by half the clearance: 1500 + 200 / 2 = 1600.
        EXPECT_EQ(p.compensatedHalfWidth(layer), 1600);
        // With no via to measure, the radius falls back to the trace half width, without the
        // clearance compensation.
        EXPECT_DOUBLE_EQ(p.viaRadius(layer), 1500.0);
    }
    EXPECT_DOUBLE_EQ(p.maxViaRadius(), 1500.0);
    // The via cost scales with the largest via radius, here 1500 * 50 = 75000, and the reduced
    // cost is four fifths of it, 60000.
    EXPECT_DOUBLE_EQ(p.viaCost(), 1500.0 * 50);
    EXPECT_DOUBLE_EQ(p.reducedViaCost(), 0.8 * 1500.0 * 50);
}

TEST(RouteParametersTest, NetClassGivesWidthsLayersAndVias) {
    TestBoard b = planeBoard();
    addNarrowClass(b);
    RouteSettings settings = RouteSettings::forBoard(b.board());
    settings.viaCost = 7;
    const RouteParameters p(b.board(), 2, settings);
    // A layer has to be allowed by both sides: layer 1 drops out as the plane, layer 2 because the
    // class switches it off.
    const bool active[] = {true, false, false, true};
    // Each layer takes the largest pad among the vias that reach it. Both vias cover layers 0 and
    // 1, so 600 wins over 400; only the through via reaches layers 2 and 3.
    const double radii[] = {600, 600, 400, 400};
    for (int layer = 0; layer < 4; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(p.isLayerActive(layer), active[layer]);
        EXPECT_EQ(p.traceHalfWidth(layer), 300);
        EXPECT_EQ(p.compensatedHalfWidth(layer), 400);
        EXPECT_DOUBLE_EQ(p.viaRadius(layer), radii[layer]);
    }
    EXPECT_EQ(p.viaSpans().size(), 2u);
    EXPECT_EQ(p.viaSpans()[0], (ViaLayerSpan{0, 3, false}));
    EXPECT_EQ(p.viaSpans()[1], (ViaLayerSpan{0, 1, true}));
    // One attachable via in the policy is enough; the through via does not allow it.
    EXPECT_TRUE(p.attachAllowed());
    EXPECT_DOUBLE_EQ(p.maxViaRadius(), 600.0);
    EXPECT_DOUBLE_EQ(p.viaCost(), 600.0 * 7);
    // The other nets keep the default class.
    const RouteParameters q(b.board(), 1, settings);
    // Built from the same settings as the narrow net, so this also shows that the class's limits
    // stay in its own parameters and do not leak into the settings.
    EXPECT_EQ(q.traceHalfWidth(0), 1500);
    EXPECT_TRUE(q.isLayerActive(2));
}

TEST(RouteParametersTest, ViaCostOfATinyRadiusIsTheGivenCost) {
    TestBoard b = planeBoard();
    // The default class has no vias, so a zero half width makes the via radius zero too. A plain
    // product would then make vias free; the cost is expected to stay at 50, and the reduced one
    // at 0.8 * 50 = 40.
    b->rules().defaultNetClass()->setHalfWidthAllLayers(0);
    const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()), 50,
                            std::vector<board::LayerTraceCosts>(4, board::LayerTraceCosts(1.0, 1.0)));
    EXPECT_DOUBLE_EQ(p.maxViaRadius(), 0.0);
    EXPECT_DOUBLE_EQ(p.viaCost(), 50.0);
    EXPECT_DOUBLE_EQ(p.reducedViaCost(), 40.0);
}

TEST(RouteParametersTest, DefaultsAndTheSettingsThatAreCopied) {
    TestBoard b = planeBoard();
    RouteSettings settings;
    // Only two entries for four layers. Layer 1 is marked active here yet expected inactive below,
    // since it is the plane: the setting alone cannot open it.
    settings.layerActive = {1, 1};
    settings.layerTraceCosts = {{2.0, 3.0}};
    settings.viasAllowed = false;
    settings.neckDown = false;
    RouteParameters p(b.board(), 1, settings);
    EXPECT_EQ(p.layerCount(), 4);
    // Short arrays: missing layers inactive and of neutral cost.
    EXPECT_TRUE(p.isLayerActive(0));
    EXPECT_FALSE(p.isLayerActive(1));
    EXPECT_FALSE(p.isLayerActive(3));
    EXPECT_EQ(costsOf(p.layerTraceCosts(0)), std::make_pair(2.0, 3.0));
    EXPECT_EQ(costsOf(p.layerTraceCosts(3)), std::make_pair(1.0, 1.0));
    EXPECT_FALSE(p.viasAllowed());
    EXPECT_FALSE(p.neckDown());
    EXPECT_EQ(p.ripupCost(), 1000);
    EXPECT_EQ(p.ripupPass(), 1);
    EXPECT_FALSE(p.ripupAllowed());
    EXPECT_FALSE(p.fanoutMode());
    EXPECT_TRUE(p.noFanout());
    EXPECT_EQ(p.firstViaLayer(), 0);
    // This equals the layer count, one past the highest layer index, 3.
    EXPECT_EQ(p.lastViaLayer(), 4);
    EXPECT_EQ(p.tracePushDepth(), 20);
    EXPECT_EQ(p.viaPushDepth(), 5);
    EXPECT_EQ(p.bendBudget(), 5);
    EXPECT_EQ(p.tightenValue(), 500);
    EXPECT_EQ(p.unusedLimit(), 2147483647);
    EXPECT_EQ(p.viaCostRows().size(), 4u);
    EXPECT_EQ(p.viaRowCost(0, 3), 0);
    // Layer 9 does not exist; the lookup answers 0 instead of failing.
    EXPECT_EQ(p.viaRowCost(0, 9), 0);

    // The new values all differ from the defaults checked above, so a setter without effect would
    // show.
    p.setRipupCost(300);
    p.setRipupPass(4);
    p.setRipupAllowed(true);
    p.setFanoutMode(true);
    p.setNoFanout(false);
    EXPECT_EQ(p.ripupCost(), 300);
    EXPECT_EQ(p.ripupPass(), 4);
    EXPECT_TRUE(p.ripupAllowed());
    EXPECT_TRUE(p.fanoutMode());
    EXPECT_FALSE(p.noFanout());
}

// The search's effort bound by pass: early passes double it; late passes
// and the last-chance pass run without one unless the run has a deadline,
// where it doubles on up to LAST_GROWING_PASS and stays there.
TEST(RouteParametersTest, SearchStepLimitByPassAndDeadline) {
    TestBoard b = planeBoard();
    constexpr std::int64_t first = RouteParameters::FIRST_PASS_SEARCH_STEPS;
    constexpr int lastBounded = RouteParameters::LAST_BOUNDED_PASS;
    constexpr int lastGrowing = RouteParameters::LAST_GROWING_PASS;
    // The rows below need passes that are past the bounded range but still growing, which exist
    // only if this holds.
    static_assert(lastGrowing > lastBounded);
    struct Case {
        int pass;
        bool lastChance;
        bool deadline;
        std::int64_t firstPassSteps;
        std::int64_t steps; // expected bound, 0: none
        bool late;
    };
    // The bound in pass n is the first-pass value shifted left by n - 1: pass 1 gives it
    // unchanged, pass 2 twice as much. Thirty passes beyond the last growing one, the shift is
    // still that of the last growing pass.
    const Case cases[] = {
        {0, false, false, first, 0, true},
        {0, false, true, first, 0, true}, // outside the passes: never bounded
        {1, false, false, first, first, false},
        {1, false, true, first, first, false},
        {lastBounded - 1, false, false, first, first << (lastBounded - 2), false},
        {lastBounded - 1, false, true, first, first << (lastBounded - 2), false},
        {lastBounded, false, false, first, 0, true},
        {lastBounded, false, true, first, first << (lastBounded - 1), true},
        {lastGrowing, false, true, first, first << (lastGrowing - 1), true},
        {lastGrowing + 30, false, true, first, first << (lastGrowing - 1), true},
        {lastGrowing + 30, false, false, first, 0, true},
        {2, true, false, first, 0, true},
        {2, true, true, first, 2 * first, true},
        {lastBounded + 1, true, true, first, first << lastBounded, true},
        {2, false, true, 0, 0, true}, // no first-pass bound: none in any pass
        {2, false, true, -5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pass " << c.pass << (c.lastChance ? ", last chance" : "")
                                        << (c.deadline ? ", deadline" : "") << ", first " << c.firstPassSteps);
        // A fresh object for each row keeps the pass state of one case out of the next.
        RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
        p.setPassNumber(c.pass);
        p.setLastChancePass(c.lastChance);
        p.setHasDeadline(c.deadline);
        p.setFirstPassSearchSteps(c.firstPassSteps);
        EXPECT_EQ(p.searchStepLimit(), c.steps);
        EXPECT_EQ(p.latePass(), c.late);
        // The push limit follows the step limit but has a floor, so a small step bound still
        // leaves room for a minimum number of pushes.
        const std::int64_t pushes = std::max(c.steps, RouteParameters::MIN_FRONTIER_PUSH_STEPS) *
                                    RouteParameters::FRONTIER_PUSHES_PER_STEP;
        // Zero means no bound here as well. It needs its own branch, because the floor above would
        // turn zero steps into a real limit.
        EXPECT_EQ(p.frontierPushLimit(), c.steps > 0 ? pushes : 0);
    }
}

TEST(RouteParametersTest, LayerTraceCostsFollowThePreferredDirection) {
    // The flag says whether horizontal is preferred, and the first cost goes to the preferred
    // direction: true gives horizontal 1 and vertical 3, false swaps them.
    EXPECT_EQ(costsOf(RouteSettings::costsFromPreferred(true, 1.0, 3.0)), std::make_pair(1.0, 3.0));
    EXPECT_EQ(costsOf(RouteSettings::costsFromPreferred(false, 1.0, 3.0)), std::make_pair(3.0, 1.0));
}

} // namespace
} // namespace marrowick::routing
